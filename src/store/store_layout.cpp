#include "store/store_layout.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/atomic.h"
#include "platform/copying.h"
#include "platform/file_messages.h"
#include "platform/links.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/resolve.h"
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

bool isServerMode(const fs::path& programFolder, const fs::path& root) {
  return !platform::equalsNoCase(comparableFolder(programFolder), comparableFolder(root));
}

namespace {

// The store's file `source` as it stands now, never through a link: a link
// in its place is damage of the store, said as a link in place of a
// territory folder is; thrown as the Czech message when it cannot be
// looked at.
struct stat sourceStatus(const platform::Location& source) {
  struct stat from {};
  if (!platform::statusOf(source, from)) {
    // A file in a folder that the user may not enter is said as it is.
    if (errno == EACCES || errno == EPERM) throw platform::FileError(platform::missingFileText(source));
    throw platform::FileError("Soubor " + source.string() + " neexistuje nebo jej nelze číst.");
  }
  if (S_ISLNK(from.st_mode)) throw platform::FileError(*territoryLinkText(source, "Soubor"));
  return from;
}

CacheCopyObserver cacheCopyObserver = nullptr;

using platform::sameEntry;
using platform::sameStamp;

// What a copy records of the store's file it was taken of, beside it in the
// user's own cache ("<copy>.zdroj"): the file itself (device, inode) and its
// change time, which no user can set (the owner of a file may put other
// bytes in it under the same size and modification time), and the copy it
// belongs to (device, inode), so that a record never vouches for a copy
// another run put in place meanwhile.
std::string recordName(const std::string& copyName) { return copyName + ".zdroj"; }

std::string recordOf(const struct stat& source, const struct stat& copy) {
  char text[256];
  std::snprintf(text, sizeof text, "%llu %llu %lld %ld %lld %llu %llu\n",
                static_cast<unsigned long long>(source.st_dev), static_cast<unsigned long long>(source.st_ino),
                static_cast<long long>(source.st_ctim.tv_sec), static_cast<long>(source.st_ctim.tv_nsec),
                static_cast<long long>(source.st_size), static_cast<unsigned long long>(copy.st_dev),
                static_cast<unsigned long long>(copy.st_ino));
  return text;
}

// Whether the open copy is of the very file `source` as it stands: a regular
// file of its size and modification time whose record names that file, its
// change time and this copy.
bool copyOf(const platform::Descriptor& copy, const struct stat& source, const platform::Location& record) {
  struct stat st {};
  if (::fstat(copy.fd(), &st) != 0 || !S_ISREG(st.st_mode) || !sameStamp(st, source)) return false;
  std::string recorded;
  try {
    recorded = platform::readFile(record, {platform::Links::Refuse, 256});
  } catch (const platform::FileError&) {
    return false;
  }
  return recorded == recordOf(source, st);
}

// openCacheCopy() without its observer.
CacheCopy openCopy(const platform::Location& source, const platform::Folder& cache, std::uint64_t maxBytes,
                   bool copyAgain) {
  const struct stat from = sourceStatus(source);
  CacheCopy copy{{}, platform::resolveNoCase(cache.here(), source.filename().string()), from};
  const platform::Location record = cache.here() / recordName(copy.at.filename().string());
  // A copy is taken as it stands only when it is a regular file: a link or
  // a pipe of that name is copied over, never read.
  if (!copyAgain) {
    const platform::Place place = platform::placeOf(copy.at);
    if (place.error == 0)
      copy.file.reset(::openat(place.at, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (copy.file.isOpen() && copyOf(copy.file, from, record)) {
      ::fcntl(copy.file.fd(), F_SETFL, ::fcntl(copy.file.fd(), F_GETFL) & ~O_NONBLOCK);
      return copy;
    }
  }
  // Copied from the source as it is open, dated as that file is.
  const platform::Descriptor in(platform::openForReading(source, platform::Links::Refuse, maxBytes));
  if (::fstat(in.fd(), &copy.source) != 0) throw platform::FileError(platform::cannotReadText(source));
  copy.file = platform::copyDatedOver(in.fd(), source, copy.at);
  // The record of the copy: the file as it was when the copy began (a
  // change meanwhile leaves a record that the next read finds stale).
  struct stat made {};
  if (::fstat(copy.file.fd(), &made) == 0) {
    try {
      platform::writeFileAtomic(record, recordOf(copy.source, made));
    } catch (const platform::FileError&) {
      // without a record the next read copies again
    }
  }
  return copy;
}
// The query file of a version in the data folder `data`, read in place or
// copied: a territory folder that is a link, or a missing file, is said.
platform::Location storedQueryFile(const platform::Folder& data, std::int64_t territoryCode, std::string_view version) {
  if (auto link = territoryLinkText(territoryFolder(data.here(), territoryCode))) throw platform::FileError(*link);
  const platform::Location query = queryFilePath(data.here(), territoryCode, version);
  if (auto link = territoryLinkText(query, "Soubor")) throw platform::FileError(*link);
  if (!platform::fileExists(query)) throw platform::FileError(platform::missingFileText(query));
  return query;
}

}  // namespace

CacheCopyObserver setCacheCopyObserver(CacheCopyObserver observer) {
  return std::exchange(cacheCopyObserver, observer);
}

CacheCopy openCacheCopy(const platform::Location& source, const platform::Folder& cache, std::uint64_t maxBytes,
                        bool copyAgain) {
  CacheCopy copy = openCopy(source, cache, maxBytes, copyAgain);
  if (cacheCopyObserver) cacheCopyObserver(copy.at);
  return copy;
}

platform::Location refreshCacheCopy(const platform::Location& source, const platform::Folder& cache,
                                    std::uint64_t maxBytes, bool copyAgain) {
  return openCacheCopy(source, cache, maxBytes, copyAgain).at;
}

QueryFileCopies openQueryFileCopies(const Places& places, std::int64_t territoryCode, std::string_view version,
                                    bool copyAgain) {
  return openQueryFileCopies(places, places.data(), territoryCode, version, copyAgain);
}

QueryFileCopies openQueryFileCopies(const Places& places, const platform::Folder& data, std::int64_t territoryCode,
                                    std::string_view version, bool copyAgain) {
  const platform::Location query = storedQueryFile(data, territoryCode, version);
  const platform::Folder cache = places.cache();
  const platform::Location index = sectionIndexPath(data.here(), territoryCode, version);
  // An import that puts a new version in place between the two copies
  // leaves a pair of two versions: they are taken again.
  constexpr int kTries = 3;
  for (int tries = 1;; ++tries) {
    QueryFileCopies copies{openCacheCopy(query, cache, kQueryFileReadLimit, copyAgain), std::nullopt};
    if (!sectionIndexLost(index)) {
      if (!platform::fileExists(index)) throw platform::FileError(platform::missingFileText(index));
      copies.index = openCacheCopy(index, cache, kSectionIndexReadLimit, copyAgain);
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
    auto same = [](const struct stat& a, const struct stat& b) { return sameEntry(a, b) && sameStamp(a, b); };
    const bool pair = same(copies.query.source, sourceStatus(query)) &&
                      (!copies.index ||
                       (!platform::nothingAt(index) && same(copies.index->source, sourceStatus(index))));
    if (pair) return copies;
    if (tries == kTries)
      throw platform::FileError("Soubor " + query.string() + " se během čtení změnil nebo přestal být dostupný.");
  }
}

platform::Location queryFileToRead(const Places& places, std::int64_t territoryCode, std::string_view version,
                                   bool copyAgain) {
  return queryFileToRead(places, places.data(), territoryCode, version, copyAgain);
}

platform::Location queryFileToRead(const Places& places, const platform::Folder& data, std::int64_t territoryCode,
                                   std::string_view version, bool copyAgain) {
  if (!places.serverMode()) return storedQueryFile(data, territoryCode, version);
  return openQueryFileCopies(places, data, territoryCode, version, copyAgain).query.at;
}

}  // namespace velan::store
