#include "store/store_layout.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"
#include "store/read_limits.h"
#include "store/text_detail.h"

namespace velan::store {

namespace {
// kTableNames split at its commas: names()[number - 1].
const std::vector<std::string_view>& names() {
  static const auto n = detail::split(kTableNames, ',');
  return n;
}

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The path as comparable text: separators unified, trailing ones dropped.
std::string comparableFolder(const fs::path& p) {
  std::error_code ec;
  const fs::path full = fs::absolute(p, ec);
  std::string s = (ec ? p : full).lexically_normal().generic_string();
  for (char& c : s)
    if (c == '\\') c = '/';
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace

std::string_view tableName(int number) {
  if (number < 1 || number > kTableCount) return {};
  return names()[static_cast<std::size_t>(number - 1)];
}

int tableNumber(std::string_view name) {
  for (int i = 1; i <= kTableCount; ++i)
    if (platform::equalsNoCase(names()[static_cast<std::size_t>(i - 1)], name)) return i;
  return 0;
}

bool sectionWrittenWhenEmpty(int code) {
  using namespace table_no;
  return code == PAR || code == BUD || code == RZO || code == VLA || code == JPV || code == LISTIN;
}

std::string territoryCodeText(std::int64_t code) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(code));
  return buf;
}

std::string queryFileName(std::string_view version, std::int64_t territoryCode) {
  return "t" + std::string(version) + territoryCodeText(territoryCode) + ".out";
}

std::string sectionIndexFileName(std::string_view version, std::int64_t territoryCode) {
  return "s" + std::string(version) + territoryCodeText(territoryCode) + ".sek";
}

std::string allTerritoryTableName(int folder, std::string_view version) {
  return "tt" + std::string(version) + ".d" + twoDigits(folder);
}

std::string commonTableName(int number) { return "tt" + twoDigits(number) + ".dat"; }

fs::path dataFolderOf(const fs::path& root) { return platform::resolveNoCase(root, kDataFolderName); }

fs::path territoryFolder(const fs::path& dataFolder, std::int64_t territoryCode) {
  return platform::resolveNoCase(dataFolder, territoryCodeText(territoryCode));
}

fs::path queryFilePath(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version) {
  return platform::resolveNoCase(territoryFolder(dataFolder, territoryCode), queryFileName(version, territoryCode));
}

fs::path sectionIndexPath(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version) {
  return platform::resolveNoCase(territoryFolder(dataFolder, territoryCode),
                                 sectionIndexFileName(version, territoryCode));
}

fs::path sectionIndexBeside(const fs::path& queryFile) {
  const std::string name = queryFile.filename().string();
  const std::string indexName = name.size() > 5 ? "s" + name.substr(1, name.size() - 5) + ".sek" : name + ".sek";
  return platform::resolveNoCase(queryFile.parent_path(), indexName);
}

bool sectionIndexLost(const fs::path& index) {
  std::error_code ec;
  return fs::symlink_status(index, ec).type() == fs::file_type::not_found;
}

fs::path allTerritoryTablePath(const fs::path& dataFolder, int folder, std::string_view version) {
  return platform::resolveNoCase(platform::resolveNoCase(dataFolder, std::to_string(folder)),
                                 allTerritoryTableName(folder, version));
}

fs::path commonTablePath(const fs::path& dataFolder, int number) {
  return platform::resolveNoCase(platform::resolveNoCase(dataFolder, std::to_string(number)),
                                 commonTableName(number));
}

fs::path dataFilePath(const fs::path& dataFolder, std::string_view name) {
  return platform::resolveNoCase(dataFolder, name);
}

bool databaseExists(const fs::path& dataFolder) {
  return platform::fileExists(commonTablePath(dataFolder, table_no::TYPRAV)) &&
         platform::fileExists(commonTablePath(dataFolder, table_no::KATUZE));
}

fs::path programDataFolder(const fs::path& programFolder) {
  return platform::resolveNoCase(programFolder, kDataFolderName);
}

fs::path cacheFolder(const fs::path& programFolder) {
  return platform::resolveNoCase(programDataFolder(programFolder), kCacheFolderName);
}

fs::path importWorkFolder(const fs::path& programFolder) {
  return platform::resolveNoCase(programFolder, kImportWorkFolderName);
}

bool isServerMode(const fs::path& programFolder, const fs::path& root) {
  return !platform::equalsNoCase(comparableFolder(programFolder), comparableFolder(root));
}

fs::path refreshCacheCopy(const fs::path& source, const fs::path& cacheDir, std::uint64_t maxBytes, bool copyAgain) {
  std::error_code ec;
  const auto sourceSize = fs::file_size(source, ec);
  if (ec) {
    // A file in a folder that the user may not enter is said as it is.
    if (ec.value() == EACCES || ec.value() == EPERM) throw platform::FileError(platform::missingFileText(source));
    throw platform::FileError("Soubor " + source.string() + " neexistuje nebo jej nelze číst.");
  }
  const auto sourceTime = fs::last_write_time(source, ec);
  if (ec) throw platform::FileError(platform::cannotReadText(source));

  // The cache of a program folder that the members of a group share takes
  // its group and rights (platform::Sharing), as the copies in it do.
  if (!platform::folderExists(cacheDir)) {
    platform::makeFolders(cacheDir);
  }
  const fs::path copy = platform::resolveNoCase(cacheDir, source.filename().string());
  // A copy is taken as it stands only when it is a regular file: a link or
  // a pipe of that name is copied over, never read.
  struct stat st {};
  if (!copyAgain && ::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::error_code e1, e2;
    const auto copySize = fs::file_size(copy, e1);
    const auto copyTime = fs::last_write_time(copy, e2);
    if (!e1 && !e2 && copySize == sourceSize && copyTime == sourceTime) return copy;
  }
  platform::copyFileOver(source, copy, maxBytes);
  // A copy whose time cannot be set is simply copied again next time.
  fs::last_write_time(copy, sourceTime, ec);
  return copy;
}

fs::path queryFileToRead(const fs::path& programFolder, const fs::path& root, std::int64_t territoryCode,
                         std::string_view version, bool copyAgain) {
  const fs::path data = dataFolderOf(root);
  const fs::path query = queryFilePath(data, territoryCode, version);
  if (!platform::fileExists(query)) throw platform::FileError(platform::missingFileText(query));
  if (!isServerMode(programFolder, root)) return query;
  const fs::path cache = cacheFolder(programFolder);
  const fs::path index = sectionIndexPath(data, territoryCode, version);
  const fs::path cachedQuery = refreshCacheCopy(query, cache, kQueryFileReadLimit, copyAgain);
  if (!sectionIndexLost(index)) {
    if (!platform::fileExists(index)) throw platform::FileError(platform::missingFileText(index));
    refreshCacheCopy(index, cache, kSectionIndexReadLimit, copyAgain);
  } else if (const auto stale = platform::findNoCase(cache, index.filename().string())) {
    // A copy left from before would be read with the new query file and
    // refuse it as damaged: what cannot be removed is said as it is. A
    // folder of that name is not emptied, a link or another user's file
    // there is left alone.
    const auto failure = platform::removeOwnFileBelow(programFolder, stale->lexically_relative(programFolder));
    if (failure)
      throw platform::FileError("Soubor " + query.string() + " nelze načíst: v mezipaměti zůstala stará kopie jeho " +
                                "indexu sekcí " + stale->string() + ", kterou nelze odstranit: " +
                                platform::removalReason(*failure) + ".");
  }
  return cachedQuery;
}

}  // namespace velan::store
