#include "parcels/parcel_list_file.h"

#include "platform/workbook.h"
#include "store/parcel_lookup.h"

namespace velan::parcels {

namespace {

std::string missingOrEmpty(const std::filesystem::path& file) {
  return "Soubor " + file.string() + " neexistuje nebo je prazdny.";
}

}  // namespace

ParcelListEntries readParcelListFile(const std::filesystem::path& file) {
  ParcelListEntries out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    out.message = missingOrEmpty(file);
    return out;
  }
  platform::ColumnRead read = platform::readFirstColumn(file);
  if (!read.ok) {
    out.message = read.error;
    return out;
  }
  if (read.kind == platform::WorkbookKind::Text) {
    out.entries = std::move(read.values);
  } else {
    // Column A from row 2 down to the first empty cell.
    for (std::size_t r = 1; r < read.values.size() && !read.values[r].empty(); ++r)
      out.entries.push_back(std::move(read.values[r]));
  }
  if (out.entries.empty()) {
    out.message = missingOrEmpty(file);
    return out;
  }
  out.ok = true;
  return out;
}

ParcelListMatch matchParcelList(const std::vector<std::string>& entries, const store::TableSet& set) {
  ParcelListMatch m;
  m.lngParcelyXls = store::HledejParcely(entries, set, &m.skipped);
  return m;
}

std::string skippedMessage(int skipped) {
  if (skipped <= 0) return {};
  return "Položky seznamu, které nejsou čísly parcel, byly vynechány (" + std::to_string(skipped) + ").";
}

}  // namespace velan::parcels
