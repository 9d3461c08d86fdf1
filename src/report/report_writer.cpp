#include "report/report_writer.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <sys/stat.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/text.h"

namespace velan::report {

namespace fs = std::filesystem;


fs::path reportScratchFolder() {
  if (const char* own = std::getenv("TMPDIR"); own && *own) return own;
  std::error_code ec;
  const fs::path system = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : system;
}

namespace {

// What a message about the scratch folder adds where the folder is the
// user's $TMPDIR: that it comes from there, and what to do about it (a
// folder that is there takes no file of the user's: another one).
std::string tmpdirHint(const fs::path& folder) {
  const char* own = std::getenv("TMPDIR");
  if (!own || !*own || folder != fs::path(own)) return {};
  struct stat st {};
  const bool folderThere = folder.is_absolute() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return std::string("\r\nAdresář pro pracovní soubory sestav určuje proměnná prostředí TMPDIR; nastavte ji na "
                     "úplnou cestu ") +
         (folderThere ? "k adresáři, do kterého smíte zapisovat" : "k existujícímu adresáři") +
         " (nebo ji zrušte, pak se použije adresář /tmp).";
}

}  // namespace

std::string scratchFolderProblem(const fs::path& folder) {
  const std::string lead = "Pracovní soubor nelze založit: ";
  if (!folder.empty() && folder.is_relative())
    return lead + "adresář " + folder.string() + " není zadán úplnou cestou (od kořenového adresáře /)." +
           tmpdirHint(folder);
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return {};  // said when the file is made
    return lead + "adresář " + folder.string() + " neexistuje." + tmpdirHint(folder);
  }
  if (S_ISDIR(st.st_mode)) return {};
  return lead + folder.string() + " není adresář, je to " +
         (S_ISREG(st.st_mode) ? std::string("soubor") : std::string(platform::kindText(st.st_mode))) + "." +
         tmpdirHint(folder);
}

std::string workFileWriteText(const fs::path& folder, int error) {
  const std::string shown = folder.empty() ? std::string(".") : folder.string();
  if (error == ENOSPC || error == EDQUOT)
    return "Sestavu nelze dokončit: na disku s adresářem " + shown +
           ", do kterého se zapisují pracovní soubory sestavy, není dost místa.";
  return "Sestavu nelze dokončit: pracovní soubor sestavy v adresáři " + shown + " nelze zapsat (" +
         platform::failureReason(platform::FileAction::Open, platform::Location(fs::path(shown) / ""), error) + ").";
}

std::string lineBreaksToBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += ' ';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string rtfEscape(std::string_view text) {
  const std::string plain = lineBreaksToBlanks(text);
  std::string out;
  out.reserve(plain.size() + 8);
  for (const char c : plain) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::string rtfTwips(double v) { return std::to_string(static_cast<long long>(std::nearbyint(v))); }

ReportWriter::ReportWriter(ReportHost& host, fs::path scratchFolder)
    : host_(host), scratchFolder_(std::move(scratchFolder)) {
  lngBlocks.push_back(LineBlock{1, 0});
}

ReportWriter::~ReportWriter() = default;

void ReportWriter::InitReport(int kind) {
  int orientation = 1;
  InitReport(kind, orientation);
}

void ReportWriter::InitReport(int kind, int& orientation) {
  // Row mode from the platform code: 0 and 1 tab-stop rows, 2 plain rows.
  const std::string code = platform::trimSpaces(platformCode_);
  if (code == "0" || code == "1")
    intRowMode = 2;
  else if (code == "2")
    intRowMode = 0;
  intReportKind = kind == 0 ? 1 : kind;
  printer_ = &host_.printerMeasurer();
  objMeasure = (intReportKind == 1 || intOutputTarget == 2) ? &host_.previewMeasurer() : printer_;
  if (orientation == 0) orientation = 1;
  intOrientation = orientation;
  blnTableAbort = false;
  // The preview window is loaded for every report: from its first load on the
  // later reports measure on its canvas, and its print settings start afresh.
  if (intOutputTarget == 0) intOutputTarget = 2;
  intCurrentPage = 1;
  intPageStep = 1;
  intPrintRange = 1;
  strPageList.clear();
  intPageList.clear();
  platform::FontSpec font;
  font.name = kReportFontName;
  font.size = kReportFontSize;
  printer_->setFont(font);
  objMeasure->setFont(font);
  lngLineNo = 0;

  printerPage_ = host_.printerPage(intOrientation);
  sngPrinterWidth = printerPage_.scaleWidth;
  sngPrinterHeight = printerPage_.scaleHeight;
  // The line budget of a page: the lines that the printable height holds
  // down to a blank line above the page number, so the body fills the page
  // as far as the printer's margins let it, and no line of a page is ever
  // cut off; 68 (plain rows) or 70 (tab-stop rows) when the height is not
  // known.
  const int nominal = intRowMode == 2 ? 70 : 68;
  const double lineHeight = printer_->textHeight();
  int fits = nominal;
  if (lineHeight > 0 && sngPrinterHeight > 0)
    fits = static_cast<int>(std::floor(sngPrinterHeight / lineHeight)) + 2;
  intLinesPerPage = std::max(11, fits);
  sngMargin = kReportMargin;
  sngPageWidth = sngPrinterWidth - 2 * sngMargin;
  sngBlankWidth = objMeasure->textWidth(" ");
  sngPrinterBlankWidth = printer_->textWidth(" ");
  // Whole twips; and a fifth of a blank and a twip spared, for the
  // rounding of the cells' edges and for the printer's device, which may
  // measure a text a little wider than the measuring surfaces.
  const double blank = std::max(sngBlankWidth, sngPrinterBlankWidth);
  cellSpare_ = std::ceil(0.2 * blank) + 1;
  cellRoom_ = std::ceil(kCellBlanks * blank) + cellSpare_;
  lngBlocks.assign(1, LineBlock{1, 0});
  keeps_.clear();
  headingFrom_ = 0;

  lineFile_ = platform::WorkFile();
  longestLine_ = 0;
  strLineFile = scratchFolder_ / "nahled1.txt";
  strPageFile = scratchFolder_ / "nahled2.txt";
  // The work files lie in a folder that other users write too: made there
  // without a name, so nothing planted under one is touched and two reports
  // at once never meet, and read back through the descriptor that wrote
  // them. The folder is never made: one that is missing (or no folder)
  // is the user's $TMPDIR gone wrong, and is said.
  lineWriteFailed_ = false;
  lineReadFailed_ = false;
  try {
    if (const std::string problem = scratchFolderProblem(scratchFolder_); !problem.empty())
      throw platform::FileError(problem);
    try {
      lineFile_ = platform::WorkFile(strLineFile);
    } catch (const platform::FileError& e) {
      // A folder that is there but takes no file (one of the kernel's own,
      // as /proc, or another user's): where it is the user's $TMPDIR, so
      // said.
      throw platform::FileError(e.what() + tmpdirHint(scratchFolder_));
    }
    lineFileOk_ = true;
  } catch (const platform::FileError& e) {
    lineFileOk_ = false;
    host_.message(e.what());
  }
}

void ReportWriter::WriteLine(std::string_view rtf) {
  if (!lineFileOk_ || lineWriteFailed_) return;
  try {
    const std::string line = platform::utf8ToCp1250(rtf) + "\r\n";
    longestLine_ = std::max(longestLine_, line.size());
    lineFile_.write(line);
  } catch (const platform::FileError&) {
    lineWriteFailed_ = true;  // said when the file is closed
  }
}

void ReportWriter::writeCountedLine(std::string_view rtf) {
  WriteLine(rtf);
  ++lngLineNo;
}

void ReportWriter::BeginPageHeader() { lngBlocks[0].firstLine = lngLineNo + 1; }

void ReportWriter::EndPageHeader() {
  lngBlocks[0].lineCount = lngLineNo - lngBlocks[0].firstLine + 1;
  // The page header stands on every page whole; its lines are no body.
  while (!keeps_.empty() && keeps_.back().firstLine >= lngBlocks[0].firstLine) keeps_.pop_back();
  headingFrom_ = 0;
}

void ReportWriter::keepTogether(long first, long last) {
  if (last <= first) return;
  // A run that reaches back over earlier runs takes them in.
  while (!keeps_.empty() && keeps_.back().firstLine + keeps_.back().lineCount - 1 >= first) {
    first = std::min(first, keeps_.back().firstLine);
    last = std::max(last, keeps_.back().firstLine + keeps_.back().lineCount - 1);
    keeps_.pop_back();
  }
  keeps_.push_back(LineBlock{first, last - first + 1});
}

void ReportWriter::heading(long first, long last) {
  if (last < first) return;
  if (headingFrom_ == 0) headingFrom_ = first;
  keepTogether(headingFrom_, last);
}

void ReportWriter::content(long first, long last) {
  if (last < first) return;
  keepTogether(headingFrom_ > 0 ? headingFrom_ : first, last);
  headingFrom_ = 0;
}

void ReportWriter::AddTitle(std::string_view text) {
  writeCountedLine("\\pard\\qc\\b " + rtfEscape(text) + "\\b0\\par\\ql");
  heading(lngLineNo, lngLineNo);
}

void ReportWriter::AddParagraph(std::string_view text) {
  if (text.empty()) {
    writeCountedLine("\\pard\\par");
    return;
  }
  const long first = lngLineNo + 1;
  for (const std::string& line : WrapText(lineBreaksToBlanks(text), sngPageWidth)) {
    std::string out = "\\pard";
    if (strAlign == "\\qc")
      out += "\\qc";
    else if (strAlign == "\\ql")
      out += "\\li" + rtfTwips(sngMargin) + "\\ql";
    else
      out += "\\ri" + rtfTwips(sngMargin) + "\\qr";
    out += boldOpen_ + " " + rtfEscape(line) + boldClose_ + "\\par";
    writeCountedLine(out);
  }
  // A bold paragraph heads what follows it.
  if (!boldOpen_.empty())
    heading(first, lngLineNo);
  else
    content(first, lngLineNo);
}

void ReportWriter::SetAlignment(std::string_view text) {
  const std::string word = platform::toLower(platform::trimSpaces(text));
  if (word == "right")
    strAlign = "\\qr";
  else if (word == "center")
    strAlign = "\\qc";
  else
    strAlign = "\\ql";
}

void ReportWriter::SetBold(int flag) {
  if (flag == -1) {
    boldOpen_ = "\\b";
    boldClose_ = "\\b0";
    if (objMeasure) objMeasure->setBold(true);
  } else if (flag == 0) {
    boldOpen_.clear();
    boldClose_.clear();
    if (objMeasure) objMeasure->setBold(false);
  }
}

void ReportWriter::CloseLineFile() {
  // The file stays open: the pagination reads it back through it.
  if (!lineFileOk_ || !lineFile_.isOpen()) return;
  try {
    lineFile_.flush();
  } catch (const platform::FileError&) {
    lineWriteFailed_ = true;
  }
  if (lineWriteFailed_) {
    host_.message(workFileWriteText(scratchFolder_, lineFile_.error()));
    lineFileOk_ = false;
    lineFile_.close();
  }
}

void ReportWriter::EndReport() {
  CloseLineFile();
  // A report whose line file could not be made or written stops with the
  // message that said so: nothing else stands in its place.
  if (!lineFileOk_) return;
  if (intReportKind == 1) {
    host_.showPreview(*this);
    return;
  }
  if (!Paginate()) return;
  host_.printPages(*this);
  ClearPages();
  ClosePageFile(false);
}

std::vector<std::string> captionPieces(std::string_view word) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < word.size(); ++i)
    if (word[i] == '.' && word[i + 1] != '.') {
      pieces.emplace_back(word.substr(start, i + 1 - start));
      start = i + 1;
    }
  pieces.emplace_back(word.substr(start));
  return pieces;
}

std::vector<std::string> ReportWriter::WrapText(std::string_view text, double width, bool caption) const {
  return wrapLines(text, width - 2 * sngBlankWidth, width - 2 * sngPrinterBlankWidth, caption, false);
}

std::vector<std::string> ReportWriter::WrapCell(std::string_view text, double width, bool caption) const {
  return wrapLines(text, width - cellRoom_, width - cellRoom_, caption, true);
}

std::vector<std::string> ReportWriter::wrapLines(std::string_view text, double room1, double room2, bool caption,
                                                 bool breakWords) const {
  const auto fitsRoom = [&](std::string_view line) {
    return !(objMeasure && objMeasure->textWidth(line) > room1) && !(printer_ && printer_->textWidth(line) > room2);
  };
  const std::vector<std::string> words = platform::splitCopies(platform::trimSpaces(text), ' ');
  // The pieces of the text, each with what joins it to the piece before: a
  // blank between words, nothing after a full stop inside a caption's word.
  std::vector<std::pair<std::string, bool>> pieces;
  for (const std::string& word : words) {
    if (!caption) {
      pieces.emplace_back(word, true);
      continue;
    }
    bool first = true;
    for (std::string& p : captionPieces(word)) {
      pieces.emplace_back(std::move(p), first);
      first = false;
    }
  }
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& word = pieces[i].first;
    const std::string piece = i == 0 || !pieces[i].second ? word : " " + word;
    const std::string candidate = current + piece;
    if (fitsRoom(candidate)) {
      current = candidate;
      continue;
    }
    if (!current.empty()) lines.push_back(platform::trimSpaces(current));
    current = word;
    if (!breakWords) continue;
    // A word wider than the line: lines of as many of its characters as
    // fit (the longest such beginning, found by halving), at least one.
    while (!fitsRoom(current)) {
      std::vector<std::size_t> ends;  // the byte after each character
      for (std::size_t pos = 0; pos < current.size();) {
        platform::utf8Next(current, pos);
        ends.push_back(pos);
      }
      if (ends.size() < 2) break;
      std::size_t low = 0, high = ends.size() - 1;  // ends[low] fits (one character always stays), ends[high] not
      while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        (fitsRoom(std::string_view(current).substr(0, ends[mid])) ? low : high) = mid;
      }
      lines.push_back(current.substr(0, ends[low]));
      current.erase(0, ends[low]);
    }
  }
  lines.push_back(current);
  return lines;
}

}  // namespace velan::report
