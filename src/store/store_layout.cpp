#include "store/store_layout.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/files.h"
#include "platform/links.h"
#include "platform/text.h"
#include "store/places.h"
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

platform::Location territoryFolder(const platform::Location& dataFolder, std::int64_t territoryCode) {
  return platform::resolveNoCase(dataFolder, territoryCodeText(territoryCode));
}

std::optional<std::string> territoryLinkText(const platform::Location& folder, std::string_view kind) {
  struct stat st {};
  if (!platform::statusOf(folder, st) || !S_ISLNK(st.st_mode)) return std::nullopt;
  return platform::foreignLinkText(kind, folder.path(), folder.path(), st,
                                   "Program v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen "
                                   "obyčejné soubory a adresáře.");
}

platform::Location queryFilePath(const platform::Location& dataFolder, std::int64_t territoryCode,
                                 std::string_view version) {
  return platform::resolveNoCase(territoryFolder(dataFolder, territoryCode), queryFileName(version, territoryCode));
}

platform::Location sectionIndexPath(const platform::Location& dataFolder, std::int64_t territoryCode,
                                    std::string_view version) {
  return platform::resolveNoCase(territoryFolder(dataFolder, territoryCode),
                                 sectionIndexFileName(version, territoryCode));
}

platform::Location sectionIndexBeside(const platform::Location& queryFile) {
  const std::string name = queryFile.filename().string();
  const std::string indexName = name.size() > 5 ? "s" + name.substr(1, name.size() - 5) + ".sek" : name + ".sek";
  return platform::resolveNoCase(queryFile.parent_path(), indexName);
}

bool sectionIndexLost(const platform::Location& index) {
  struct stat st {};
  return !platform::statusOf(index, st) && errno == ENOENT;
}

platform::Location allTerritoryTablePath(const platform::Location& dataFolder, int folder, std::string_view version) {
  return platform::resolveNoCase(platform::resolveNoCase(dataFolder, std::to_string(folder)),
                                 allTerritoryTableName(folder, version));
}

platform::Location commonTablePath(const platform::Location& dataFolder, int number) {
  return platform::resolveNoCase(platform::resolveNoCase(dataFolder, std::to_string(number)),
                                 commonTableName(number));
}

platform::Location dataFilePath(const platform::Location& dataFolder, std::string_view name) {
  return platform::resolveNoCase(dataFolder, name);
}

bool databaseExists(const platform::Location& dataFolder) {
  return platform::fileExists(commonTablePath(dataFolder, table_no::TYPRAV)) &&
         platform::fileExists(commonTablePath(dataFolder, table_no::KATUZE));
}

fs::path territoryFolder(const fs::path& dataFolder, std::int64_t territoryCode) {
  return territoryFolder(platform::Location(dataFolder), territoryCode).path();
}
fs::path queryFilePath(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version) {
  return queryFilePath(platform::Location(dataFolder), territoryCode, version).path();
}
fs::path sectionIndexPath(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version) {
  return sectionIndexPath(platform::Location(dataFolder), territoryCode, version).path();
}
fs::path sectionIndexBeside(const fs::path& queryFile) {
  return sectionIndexBeside(platform::Location(queryFile)).path();
}
fs::path allTerritoryTablePath(const fs::path& dataFolder, int folder, std::string_view version) {
  return allTerritoryTablePath(platform::Location(dataFolder), folder, version).path();
}
fs::path commonTablePath(const fs::path& dataFolder, int number) {
  return commonTablePath(platform::Location(dataFolder), number).path();
}
fs::path dataFilePath(const fs::path& dataFolder, std::string_view name) {
  return dataFilePath(platform::Location(dataFolder), name).path();
}

bool isServerMode(const fs::path& programFolder, const fs::path& root) {
  return !platform::equalsNoCase(comparableFolder(programFolder), comparableFolder(root));
}

platform::Location refreshCacheCopy(const platform::Location& source, const platform::Folder& cache,
                                    std::uint64_t maxBytes, bool copyAgain) {
  struct stat from {};
  if (!platform::statusOf(source, from, true)) {
    // A file in a folder that the user may not enter is said as it is.
    if (errno == EACCES || errno == EPERM) throw platform::FileError(platform::missingFileText(source));
    throw platform::FileError("Soubor " + source.string() + " neexistuje nebo jej nelze číst.");
  }
  const platform::Location copy = platform::resolveNoCase(cache.here(), source.filename().string());
  // A copy is taken as it stands only when it is a regular file: a link or
  // a pipe of that name is copied over, never read.
  struct stat st {};
  if (!copyAgain && platform::statusOf(copy, st) && S_ISREG(st.st_mode) && st.st_size == from.st_size &&
      st.st_mtim.tv_sec == from.st_mtim.tv_sec && st.st_mtim.tv_nsec == from.st_mtim.tv_nsec)
    return copy;
  platform::copyFileOver(source, copy, maxBytes);
  // The copy takes the source's modification time, through its folder's
  // descriptor; a copy whose time cannot be set is simply copied again next
  // time.
  const platform::Place place = platform::placeOf(copy);
  const struct timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
  if (place.error == 0) (void)::utimensat(place.at, place.name.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return copy;
}

platform::Location queryFileToRead(const Places& places, std::int64_t territoryCode, std::string_view version,
                                   bool copyAgain) {
  const platform::Folder data = places.data();
  if (auto link = territoryLinkText(territoryFolder(data.here(), territoryCode))) throw platform::FileError(*link);
  const platform::Location query = queryFilePath(data.here(), territoryCode, version);
  if (!platform::fileExists(query)) throw platform::FileError(platform::missingFileText(query));
  if (!places.serverMode()) return query;
  const platform::Folder cache = places.cache();
  const platform::Location index = sectionIndexPath(data.here(), territoryCode, version);
  const platform::Location cachedQuery = refreshCacheCopy(query, cache, kQueryFileReadLimit, copyAgain);
  if (!sectionIndexLost(index)) {
    if (!platform::fileExists(index)) throw platform::FileError(platform::missingFileText(index));
    refreshCacheCopy(index, cache, kSectionIndexReadLimit, copyAgain);
  } else if (const auto stale = platform::findNoCase(cache.here(), index.filename().string())) {
    // A copy left from before would be read with the new query file and
    // refuse it as damaged: what cannot be removed is said as it is. A
    // folder of that name is not emptied, a link or another user's file
    // there is left alone.
    const auto failure = platform::removeOwnFile(*stale);
    if (failure)
      throw platform::FileError("Soubor " + query.string() + " nelze načíst: v mezipaměti zůstala stará kopie jeho " +
                                "indexu sekcí " + stale->string() + ", kterou nelze odstranit: " +
                                platform::removalReason(*failure) + ".");
  }
  return cachedQuery;
}

fs::path queryFileToRead(const fs::path& programFolder, const fs::path& root, std::int64_t territoryCode,
                         std::string_view version, bool copyAgain) {
  return queryFileToRead(*Places::open(programFolder, root), territoryCode, version, copyAgain).path();
}

}  // namespace velan::store
