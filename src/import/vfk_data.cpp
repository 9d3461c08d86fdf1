#include "import/vfk_reader.h"

#include "import/vfk_file.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/columns.h"

namespace velan::import {

const std::array<std::string_view, block::kCount + 1> kBlockNames = [] {
  std::array<std::string_view, block::kCount + 1> names{};
  for (int b = 1; b <= block::kCount; ++b) names[static_cast<std::size_t>(b)] = store::tableName(b);
  return names;
}();

int blockNumber(std::string_view name) {
  for (int b = 1; b <= block::kCount; ++b)
    if (kBlockNames[static_cast<std::size_t>(b)] == name) return b;
  return 0;
}

bool validTerritoryCode(std::string_view code) {
  if (code.empty() || code.size() > 6) return false;
  bool nonZero = false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line) {
  return "Soubor .VFK obsahuje katastrální území s chybným kódem \"" + std::string(code.substr(0, 40)) + "\" (řádek " +
         std::to_string(line) + ").\r\nKód katastrálního území musí mít nejvýše šest číslic.";
}

std::string missingLduQuestion() {
  return "V souboru .VFK chybí datový blok Listiny_další_údaje\r\nÚdaje o listinách nemusí být úplné\r\n"
         "Pokračovat v importu? ";
}

std::string missingBdpQuestion() {
  return "V souboru .VFK chybí datový blok Bonitní_díly_parcel\r\nInformace o bonitách nebudou zobrazovány ve "
         "výpise LV\r\nPokračovat v importu? ";
}

std::function<bool(std::string_view, std::string_view)> askWithDialogs(platform::Dialogs& dialogs) {
  return [&dialogs](std::string_view title, std::string_view text) {
    return dialogs.message(text, title, platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
  };
}

void failVfk(const std::string& message) {
  throw VfkError(std::string(kFileErrorTitle), message + "\r\nV importu nelze pokračovat.");
}

VfkData::VfkData() : keys_(std::make_unique<KeyPool>()) {
  for (int b = 1; b <= block::kCount; ++b) {
    auto& blk = blocks_[static_cast<std::size_t>(b)];
    blk.data_ = this;
    blk.number_ = b;
    blk.name_ = kBlockNames[static_cast<std::size_t>(b)];
  }
}

VfkData::~VfkData() = default;

std::string_view VfkData::text(std::uint64_t offset, std::uint32_t length) const {
  if (offset & kSideBit) return std::string_view(side_).substr(offset & ~kSideBit, length);
  return bytes_.substr(offset, length);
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
