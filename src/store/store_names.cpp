#include "store/store_names.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/temp_names.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/marks.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

// The files the store keeps in the data folder itself.
constexpr std::string_view kDataFolderFiles[] = {kCodeListFileName,         kImportedCodeListFileName,
                                                 kVersionListFileName,      kVersionMarksFileName,
                                                 kParcelStatisticsFileName, "StatistikaParcel.xls"};

}  // namespace

// The names the store gives its files: the code lists and version lists
// in the data folder, the query files, section indexes and tables in its
// numbered folders, and what a cut write leaves of any of them.
bool isDataFolderFileName(std::string_view name) {
  return std::any_of(std::begin(kDataFolderFiles), std::end(kDataFolderFiles),
                     [&](std::string_view f) { return platform::equalsNoCase(name, f); });
}

bool isStoreFileName(const fs::path& relative) {
  const std::string name(platform::tempFileTarget(relative.filename().string()));
  const std::string lower = platform::toLower(name);
  auto digitsBetween = [&](std::string_view lead, std::string_view end) {
    return lower.size() > lead.size() + end.size() && lower.starts_with(lead) && lower.ends_with(end) &&
           platform::isDigits(std::string_view(lower).substr(lead.size(), lower.size() - lead.size() - end.size()));
  };
  const auto parts = std::distance(relative.begin(), relative.end());
  if (parts == 1) return isMarkFile(name) || isDataFolderFileName(name);
  if (parts != 2 || !platform::isDigits(relative.begin()->string())) return false;
  if (digitsBetween("t", ".out") || digitsBetween("s", ".sek") || digitsBetween("tt", ".dat")) return true;
  // A part file of a territory that an import of the system the store
  // comes from left with the tables it moved in: "t" + six digits + ".d" +
  // the block's two digits.
  if (lower.size() == 11 && lower[0] == 't' && lower.compare(7, 2, ".d") == 0 &&
      platform::isDigits(std::string_view(lower).substr(1, 6)) && platform::isDigits(std::string_view(lower).substr(9)))
    return true;
  // The all-territory tables: "tt" + version (none for the newest) + ".d05"
  // or ".d06".
  if (lower.size() < 6 || !lower.starts_with("tt") || lower[lower.size() - 4] != '.' || lower[lower.size() - 3] != 'd')
    return false;
  const std::string_view version = std::string_view(lower).substr(2, lower.size() - 6);
  return platform::isDigits(std::string_view(lower).substr(lower.size() - 2)) &&
         (version.empty() || platform::isDigits(version));
}

// Whether a folder at `relative` (below the folder swept) has a name the
// store gives its folders: a territory's or a table folder's, by digits.
bool isStoreFolderName(const fs::path& relative) {
  return std::distance(relative.begin(), relative.end()) == 1 && platform::isDigits(relative.string());
}

bool isStoreEntry(const fs::path& relative, bool folder) {
  const std::string name = relative.filename().string();
  if (isMarkFile(name) || platform::isTempFileName(name)) return false;
  if (!relative.has_parent_path() && platform::isDigits(name)) return folder;
  return !folder && isStoreFileName(relative);
}

bool inPlaceOfStoreEntry(const fs::path& relative, bool folder) {
  const std::string name = relative.filename().string();
  if (isMarkFile(name) || platform::isTempFileName(name)) return false;
  if (!folder) return !relative.has_parent_path() && isTerritoryFolderName(name);
  return isStoreFileName(relative);
}

}  // namespace velan::store
