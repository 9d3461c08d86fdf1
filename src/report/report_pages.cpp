// Pagination: the line file is cut into pages, each with three blank lines at
// the top, the page-header block, the header rows of a table that continues
// from the page before, the body lines and blank lines at the bottom. A run
// of lines that stands on one page (ReportWriter::keptTogether) and does not
// fit the rest of a page begins the next one, the rest filled with blank
// lines; a run longer than a page is cut where the page ends. The pages go
// one after another into the page file, each as a record of a
// 32-bit little-endian byte length and the page's text in code page 1250;
// an in-memory index holds where every page begins.
#include <algorithm>
#include <array>

#include "platform/file_error.h"
#include "platform/text.h"
#include "report/report_writer.h"

namespace velan::report {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlankLine = "\\pard\\par";

bool isTableRow(std::string_view line) { return line.find("\\trowd") != std::string_view::npos; }

}  // namespace

// The line file is read back through the descriptor that wrote it (never by
// its name, where another user may have put a link or a pipe meanwhile), and
// no line longer than the longest one written: such a line is damage.
void ReportWriter::OpenLineReader() {
  lineFile_.rewind();
  strLookahead.clear();
  lngLineNo = 0;
  readerStarted_ = false;
  blnLinesEnd = false;
}

std::string ReportWriter::ReadLineRaw() {
  std::string line;
  const platform::WorkFile::LineRead read = lineReadFailed_ ? platform::WorkFile::LineRead::Failed
                                                            : lineFile_.readLine(line, longestLine_);
  if (read == platform::WorkFile::LineRead::Line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return platform::cp1250ToUtf8(line);
  }
  if (read != platform::WorkFile::LineRead::End) lineReadFailed_ = true;
  blnLinesEnd = true;
  return std::string(kBlankLine);
}

std::string ReportWriter::NextLine() {
  std::string out;
  if (!readerStarted_) {
    readerStarted_ = true;
    out = ReadLineRaw();
  } else {
    out = std::move(strLookahead);
  }
  strLookahead = ReadLineRaw();
  ++lngLineNo;
  return out;
}

void ReportWriter::SkipLines(long n) {
  for (long i = 0; i < n; ++i) NextLine();
}

std::string ReportWriter::CollectBlock(const LineBlock& block) {
  if (block.lineCount <= 0) return {};
  std::string line;
  while (lngLineNo < block.firstLine) {
    line = NextLine();
    if (blnLinesEnd && lngLineNo < block.firstLine) return {};
  }
  std::string out = line;
  for (long i = 1; i < block.lineCount; ++i) out += NextLine();
  return out;
}

void ReportWriter::AddBlankLines(std::string& page, int n) {
  for (int i = 0; i < n; ++i) page += kBlankLine;
}

long ReportWriter::nextBodyLine() const {
  const LineBlock& header = lngBlocks[0];
  const long next = lngLineNo + 1;
  return header.lineCount > 0 && next == header.firstLine ? next + header.lineCount : next;
}

void ReportWriter::BuildPageBody(std::string& page, long capacity, std::string& repeated, long& collected,
                                 long& blockSize) {
  const LineBlock header = lngBlocks[0];
  bool blanking = false;
  for (long n = 0; n < capacity;) {
    // A run that does not fit the rest of the page moves whole to the next
    // one, when a page like this one can hold it.
    const long next = nextBodyLine();
    while (keepAt_ < keeps_.size() && keeps_[keepAt_].firstLine + keeps_[keepAt_].lineCount <= next) ++keepAt_;
    if (!blanking && n > 0 && keepAt_ < keeps_.size() && keeps_[keepAt_].firstLine == next &&
        n + keeps_[keepAt_].lineCount > capacity && keeps_[keepAt_].lineCount <= capacity) {
      AddBlankLines(page, static_cast<int>(capacity - n));
      return;
    }
    std::string line = NextLine();
    ++n;
    if (header.lineCount > 0 && lngLineNo == header.firstLine) {
      SkipLines(header.lineCount - 1);
      line = NextLine();
    }
    for (std::size_t b = 1; b < lngBlocks.size(); ++b) {
      const LineBlock& block = lngBlocks[b];
      if (block.lineCount <= 0) continue;
      if (lngLineNo == block.firstLine) {
        repeated += line;
        ++collected;
        blockSize = block.lineCount;
        // A header that leaves no room for a row below it moves to the next page.
        if (n + blockSize > capacity) blanking = true;
      } else if (lngLineNo == block.firstLine + collected && collected < blockSize) {
        repeated += line;
        ++collected;
      }
    }
    if (!isTableRow(line)) {
      repeated.clear();
      collected = 0;
      blockSize = 0;
    }
    page += blanking ? std::string(kBlankLine) : line;
  }
}

bool ReportWriter::Paginate() {
  ClosePageFile(false);
  // Without its line file the report stopped with the message that said why.
  if (!lineFileOk_ || !lineFile_.isOpen()) return false;
  platform::WorkFile& out = pageFile_;
  try {
    out = platform::WorkFile(strPageFile);
  } catch (const platform::FileError& e) {
    host_.message(e.what());
    lineFile_.close();
    return false;
  }
  bool written = true;
  intPageCount = 0;
  lngPageOffsets.clear();
  strPageText.clear();
  keepAt_ = 0;

  OpenLineReader();
  const LineBlock header = lngBlocks[0];
  const std::string headerText = CollectBlock(header);
  const long headerLines = std::max(0L, header.lineCount);
  OpenLineReader();

  std::string repeated;
  long collected = 0, blockSize = 0;
  for (;;) {
    std::string page;
    AddBlankLines(page, kPageTopBlanks);
    page += headerText;
    if (!repeated.empty()) {
      if (isTableRow(PeekLine())) {
        page += repeated;
      } else {
        repeated.clear();
        collected = 0;
        blockSize = 0;
      }
    }
    // A page always takes at least one body line, so pagination ends.
    const long capacity = std::max(1L, intLinesPerPage - 10 - headerLines - collected);
    BuildPageBody(page, capacity, repeated, collected, blockSize);
    AddBlankLines(page, 3);
    AddBlankLines(page, kPageBottomBlanks - 3);

    const std::string bytes = platform::utf8ToCp1250(page);
    const auto len = static_cast<std::uint32_t>(bytes.size());
    const std::array<char, 4> prefix{static_cast<char>(len & 0xFF), static_cast<char>((len >> 8) & 0xFF),
                                     static_cast<char>((len >> 16) & 0xFF), static_cast<char>(len >> 24)};
    lngPageOffsets.push_back(out.written());
    try {
      if (written) {
        out.write(std::string_view(prefix.data(), prefix.size()));
        out.write(bytes);
      }
    } catch (const platform::FileError&) {
      written = false;
    }
    ++intPageCount;
    if (blnLinesEnd) break;
  }
  lineFile_.close();
  if (lineReadFailed_) {
    host_.message("Pomocný soubor sestavy " + strLineFile.string() +
                  " je poškozen: má řádek delší, než jaký sestava zapsala, nebo jej nelze přečíst.");
    ClosePageFile(true);
    return false;
  }
  try {
    out.flush();
  } catch (const platform::FileError&) {
    written = false;
  }
  if (!written) {
    host_.message(workFileWriteText(scratchFolder_, out.error()));
    ClosePageFile(true);
    return false;
  }
  return true;
}

// A page is read back through the descriptor that wrote the page file, and
// only as long as it was written (up to where the next page begins).
bool ReportWriter::ReadPage(int page) {
  if (page < 1 || page > intPageCount || !pageFile_.isOpen()) return false;
  const auto p = static_cast<std::size_t>(page - 1);
  const std::uint64_t from = lngPageOffsets[p];
  const std::uint64_t to = p + 1 < lngPageOffsets.size() ? lngPageOffsets[p + 1] : pageFile_.written();
  std::string prefix;
  if (to < from + 4 || !pageFile_.readAt(from, 4, prefix)) return false;
  const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(prefix[i])); };
  const std::uint32_t len = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
  std::string bytes;
  if (len != to - from - 4 || !pageFile_.readAt(from + 4, len, bytes)) return false;
  strPageText = platform::cp1250ToUtf8(bytes);
  return true;
}

void ReportWriter::ClosePageFile(bool /*deleteFile*/) {
  // The page file has no name that could be kept: closed, it is gone.
  strPageText.clear();
  pageFile_.close();
}

}  // namespace velan::report
