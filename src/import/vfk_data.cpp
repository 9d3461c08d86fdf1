/*
 * Holds one input file's bytes and all that was read from them. Each record's place points into
 * the input or, with its top bit set, into a side buffer of rebuilt or copied lines.
 * keepInMemory() copies chosen lines into that buffer with few large reads. checkUnchanged() turns
 * a failed or stale read into an error. Code-list lines are gathered as code page 1250 text.
 */
#include "import/vfk_data.h"

#include <algorithm>

#include "import/vfk_codepage.h"
#include "import/vfk_file.h"
#include "import/vfk_messages.h"
#include "platform/atomic.h"
#include "platform/text.h"
#include "store/codelists.h"

namespace velan::import {

// bytes_ reads source_ here, which works only because source_ is declared before bytes_;
// reordering those members would read an unconstructed pointer.
VfkData::VfkData(std::string fileName, std::unique_ptr<Source> source)
    : source_(std::move(source)), bytes_(source_->bytes()), keys_(std::make_unique<KeyPool>()),
      fileName_(std::move(fileName)) {
  blocks_.reserve(block::kCount + 1);
  // One block per number, slot 0 included, so block(n) indexes directly.
  for (int b = 0; b <= block::kCount; ++b) blocks_.emplace_back(*this, b);
}

VfkData::~VfkData() = default;

void VfkData::addCodeListLine(std::string_view line) {
  switch (encoding_) {
    case VfkEncoding::Cp1250:
      codeList_ += line;
      break;
    case VfkEncoding::Latin2:
      for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        // ISO 8859-2 bytes at or above 0x80 become their single code page 1250 byte, or '?' where
        // none exists.
        codeList_ += b < 0x80 ? c : codecs().latin2ToCp1250[b];
      }
      break;
    case VfkEncoding::Utf8:
      codeList_ += platform::utf8ToCp1250(line);
      break;
  }
  codeList_ += "\r\n";
}

std::string_view VfkData::line(std::uint64_t place, std::uint32_t length) const {
  if (place & kSideBit) return std::string_view(side_).substr(place & ~kSideBit, length);
  return bytes_.substr(place, length);
}

void VfkData::keepInMemory(int blk, std::span<const std::uint32_t> records) {
  VfkBlock& b = blocks_.at(static_cast<std::size_t>(blk));
  std::size_t bytes = 0;
  for (std::uint32_t r : records)
    if (r < b.size() && !inMemory(b.lineOffset(r))) bytes += b.lineLength(r);
  // Reserving the total first keeps side_ from growing inside the loop.
  side_.reserve(side_.size() + bytes);
  // The lines are read past the mapping, those close together in one call:
  // through the mapping each would bring in the pages about it.
  constexpr std::uint64_t kGap = std::uint64_t{64} << 10, kStretch = std::uint64_t{4} << 20;
  auto inFile = [&](std::size_t k) { return records[k] < b.size() && !inMemory(b.lineOffset(records[k])); };
  std::string stretch;
  for (std::size_t i = 0, j; i < records.size(); i = j) {
    j = i + 1;
    if (!inFile(i)) continue;
    const std::uint64_t from = b.lineOffset(records[i]);
    std::uint64_t to = from + b.lineLength(records[i]);
    for (; j < records.size(); ++j) {
      if (!inFile(j)) continue;
      const std::uint64_t at = b.lineOffset(records[j]), end = at + b.lineLength(records[j]);
      // A run ends when the next line starts before the run's end, lies more than 64 KiB past it,
      // or would stretch the run beyond 4 MiB; e.g. lines at 1000 (100 bytes) and 1150 (50 bytes)
      // become one read of 1000 to 1200.
      if (at < to || at - to > kGap || end - from > kStretch) break;
      to = end;
    }
    // Bytes the file no longer holds or that cannot be read: checkUnchanged()
    // refuses the import when the records are read.
    if (!source_->copy(static_cast<std::size_t>(from), static_cast<std::size_t>(to), stretch)) {
      // The lines are still moved, as zeros, so the records point at the copy, not the file;
      // readFailed_ makes checkUnchanged() throw.
      std::fill(stretch.begin(), stretch.end(), '\0');
      readFailed_ = true;
    }
    for (std::size_t k = i; k < j; ++k) {
      if (!inFile(k)) continue;
      const std::uint64_t at = b.lineOffset(records[k]);
      b.moveLine(records[k], keepLine(std::string_view(stretch).substr(at - from, b.lineLength(records[k])), true),
                 at);
    }
  }
}

std::uint32_t VfkData::lineNumberAt(std::uint64_t offset) const {
  const std::string_view before = bytes_.substr(0, offset);
  return static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n')) + 1;
}

void VfkData::releasePages() const {
  if (source_) source_->release(0, bytes_.size());
}

void VfkData::releasePages(std::uint64_t from, std::uint64_t to) const {
  if (source_ && from < to) source_->release(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void VfkData::holdPages(std::uint64_t from, std::uint64_t to) const {
  if (source_ && from < to) source_->populate(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

void VfkData::checkUnchanged() const {
  if (readFailed_ || (source_ && !source_->unchanged()))
    failVfk("Soubor " + source_->mapped->path().string() + " se během importu změnil nebo přestal být dostupný.");
}

std::string VfkData::codeListText() const { return store::importedCodeListText(codeList_); }

void VfkData::writeCodeListFile(const platform::Location& folder) const {
  platform::writeFileAtomic(folder / "cisel1.dat", codeListText());
}

}  // namespace velan::import
