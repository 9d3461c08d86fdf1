#include "import/vfk_data.h"

#include <algorithm>

#include "import/vfk_codepage.h"
#include "import/vfk_file.h"
#include "import/vfk_messages.h"
#include "platform/files.h"
#include "platform/text.h"

namespace velan::import {

VfkData::VfkData(std::string fileName, std::unique_ptr<Source> source)
    : source_(std::move(source)), bytes_(source_->bytes()), keys_(std::make_unique<KeyPool>()),
      fileName_(std::move(fileName)) {
  blocks_.reserve(block::kCount + 1);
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
  if (source_ && !source_->unchanged())
    failVfk("Soubor " + source_->mapped->path().string() + " se během importu změnil nebo přestal být dostupný.");
}

void VfkData::writeCodeListFile(const std::filesystem::path& folder) const {
  platform::writeFileAtomic(folder / "cisel1.dat", codeList_);
}

}  // namespace velan::import
