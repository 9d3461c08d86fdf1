#include "parcels/parcel_list_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_set>

#include "platform/file_messages.h"
#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "store/parcel_lookup.h"

namespace velan::parcels {

namespace {

std::string missingOrEmpty(const std::filesystem::path& file) {
  return "Soubor " + file.string() + " neexistuje nebo je prazdny.";
}

std::string tooManyEntries(const std::filesystem::path& file) {
  const std::string limit = platform::groupedDigits(kMaxListEntries);
  return "Seznam v souboru " + file.string() + " má více než " + limit + " různých položek.\r\nZpracovat lze nejvýše " +
         limit + " položek; rozdělte seznam na menší části.";
}

// An over-long entry cut to its start (at a letter) and marked.
std::string cutEntry(std::string entry) {
  std::size_t end = std::min(kMaxEntryBytes, entry.size());
  while (end > 0 && (static_cast<unsigned char>(entry[end]) & 0xC0) == 0x80) --end;
  entry.resize(end);
  return entry + "…";
}

}  // namespace

ParcelListEntries readParcelListFile(const std::filesystem::path& file) {
  ParcelListEntries out;
  if (file.empty()) {
    out.message = platform::kNoFileGiven;
    return out;
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A file behind a folder the user may not enter is there, but cannot be
  // opened: which right is missing, and whose the folder is.
  if (ec == std::errc::permission_denied) {
    out.message = platform::cannotOpenText(platform::Location(file), EACCES);
    return out;
  }
  if (!std::filesystem::is_regular_file(status)) {
    out.message = missingOrEmpty(file);
    return out;
  }
  std::unordered_set<std::string> seen;
  bool tooMany = false;
  const platform::ColumnRead read = platform::scanFirstColumn(file, [&](const platform::ColumnValue& v) {
    if (v.kind != platform::WorkbookKind::Text) {
      // Column A from row 2 down to the first empty cell.
      if (v.row == 0) return true;
      if (v.text.empty()) return false;
    }
    std::string entry = platform::trim(v.text);
    if (entry.empty()) return true;
    if (v.cut || entry.size() > kMaxEntryBytes) entry = cutEntry(std::move(entry));
    if (!seen.insert(entry).second) return true;
    if (out.entries.size() == static_cast<std::size_t>(kMaxListEntries)) {
      tooMany = true;
      return false;
    }
    out.entries.push_back(std::move(entry));
    return true;
  });
  if (!read.ok) {
    out.message = read.error;
  } else if (tooMany) {
    out.message = tooManyEntries(file);
  } else if (out.entries.empty()) {
    // Blank lines (or blank cells) only: the file holds no entry.
    out.message = missingOrEmpty(file);
  } else {
    out.ok = true;
    return out;
  }
  out.entries.clear();
  return out;
}

ParcelListMatch matchParcelList(const std::vector<std::string>& entries, const store::TableSet& set) {
  ParcelListMatch m;
  m.lngParcelyXls = store::HledejParcely(entries, set, nullptr, &m.unmatched, &m.skipped);
  return m;
}

namespace {

// "<what> byly vynechány (<count>): " and the first five entries, ", …"
// after them when there are more; "" without an entry.
std::string leftOutMessage(const std::string& what, const std::vector<std::string>& entries) {
  if (entries.empty()) return {};
  std::string text = what + " byly vynechány (" + std::to_string(entries.size()) + "): ";
  for (std::size_t i = 0; i < entries.size() && i < 5; ++i) text += (i ? ", " : "") + entries[i];
  if (entries.size() > 5) text += ", …";
  return text;
}

}  // namespace

std::string skippedMessage(const std::vector<std::string>& skipped) {
  return leftOutMessage("Položky seznamu, které nejsou čísly parcel,", skipped);
}

std::string unmatchedMessage(const std::vector<std::string>& unmatched) {
  return leftOutMessage("Položky seznamu, které neoznačují žádnou parcelu KÚ,", unmatched);
}

bool namesParcels(const ParcelListMatch& match) {
  return std::any_of(match.lngParcelyXls.begin(), match.lngParcelyXls.end(), [](int row) { return row > 0; });
}

std::string listMessage(const ParcelListMatch& match) {
  const std::string skipped = skippedMessage(match.skipped), unmatched = unmatchedMessage(match.unmatched);
  if (skipped.empty() || unmatched.empty()) return skipped + unmatched;
  return skipped + "\r\n" + unmatched;
}

}  // namespace velan::parcels
