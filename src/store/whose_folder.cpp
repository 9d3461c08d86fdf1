#include "store/whose_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/own_files.h"
#include "platform/resolve.h"
#include "store/marks.h"

namespace velan::store {

using platform::statusAt;

namespace {

// The most records a data folder's mark carries on (the newest): a mark is
// small, and with members importing in turn no more than one or two folders
// await their owners.
constexpr std::size_t kRecordsCarried = 16;

bool holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the folder's owner `owner` wrote a mark in the open folder
// `folder` (the program's, or the one kept beside as the owner's) that
// names this very folder as the data folder `dataName`: what the mark of a
// data folder says, which a former data folder keeps, and a backup made by
// renaming one keeps too. Only the owner's own mark counts: another
// member's is that member's word.
bool ownersDataMark(const platform::Folder& folder, uid_t owner, const std::string& dataName) {
  for (const char* file : {kProgramMark, kOwnersMark}) {
    const auto mark = markIn(folder, file);
    if (mark && mark->writers.size() == 1 && mark->writers[0].kind == Writer::Kind::User &&
        mark->writers[0].uid == owner && holds(mark->names, dataName))
      return true;
  }
  return false;
}

// The records of the mark of the open folder `data` whose folders still
// stand beside it under their names (by their inodes).
std::vector<std::string> recordsStanding(const Site& site, const platform::Folder& data) {
  std::vector<std::string> kept;
  const auto mark = data.isOpen() ? markIn(data) : std::nullopt;
  if (!mark) return kept;
  for (const std::string& line : mark->names) {
    const auto record = asideRecord(line);
    if (!record || holds(kept, line)) continue;
    const struct stat standing = statusAt(site.fd(), record->name);
    if (S_ISDIR(standing.st_mode) && record->names(standing)) kept.push_back(line);
  }
  if (kept.size() > kRecordsCarried) kept.erase(kept.begin(), kept.end() - kRecordsCarried);
  return kept;
}

// Whether the mark of the data folder as it stands holds the record of the
// folder `folder` set aside under `name`.
bool recordedAside(const Site& site, const std::string& name, const struct stat& folder) {
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  const auto mark = data.isOpen() ? markIn(data) : std::nullopt;
  return mark && std::any_of(mark->names.begin(), mark->names.end(), [&](const std::string& line) {
           const auto record = asideRecord(line);
           return record && record->name == name && record->names(folder);
         });
}

// Whether a staging folder marked with `names` is still the one a swap put
// there: where its mark names the store it replaces ("replaces <device>
// <inode>", told by the inode alone, as marks are), that store still stands
// under the data folder's name, or nothing does. Once the new state has
// gone in, the live store bears the staging folder's name in its mark
// until it is marked anew; a clerk who renamed it so after a cut (a copy of
// it put in its place) keeps it whole.
bool replacedStoreStands(const Site& site, const std::vector<std::string>& names) {
  if (!replacesAny(names)) return true;
  const struct stat data = statusAt(site.fd(), site.name);
  return data.st_mode == 0 || namesReplaced(names, data);
}

// Whether a folder the user may not look into (its status `st`) is another
// user's of the mode a staging folder has while its run works.
bool othersRunAtWork(const struct stat& st) {
  return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == kStagingMode && !platform::ownedBySelf(st);
}

}  // namespace

Whose whoseFolder(const Site& site, const std::string& name, const platform::Folder& folder, int openError,
                  std::optional<uid_t> user) {
  const uid_t self = ::geteuid(), as = user.value_or(self);
  // A folder the user may not look into shows nothing but its mode: another
  // user's private folder of the mode a staging folder has while its run
  // works is taken for that run's (at work, or cut), to be set aside only;
  // any other is a user's own.
  if (!folder.isOpen() || openError != 0) {
    struct stat st {};
    const bool seen = folder.isOpen() ? ::fstat(folder.fd(), &st) == 0 : platform::statusOf(site.at(name), st);
    const bool atWork = (openError == EACCES || openError == EPERM) && seen && othersRunAtWork(st);
    return {atWork ? Whose::Kind::RunAtWork : Whose::Kind::None, {}};
  }
  struct stat st {};
  if (!platform::statusOf(folder.here(), st) || !S_ISDIR(st.st_mode)) return {};
  // The program's mark, where it names this very folder and counts.
  const std::optional<Mark> mark = markIn(folder);
  auto marked = [&](const std::string& n) { return mark && holds(mark->names, n); };
  // The staging folder: marked as such, and only while the store its mark
  // says it replaces is still the data folder (or nothing is).
  if (name == site.staging())
    return marked(name) && replacedStoreStands(site, mark->names) ? Whose{Whose::Kind::Marked, mark->writers} : Whose{};
  // The user's own former data folder, set aside by another member's
  // import that could not empty it. Neither its name nor the user's own
  // mark in it proves that: a backup made by renaming the data folder
  // keeps both. The proof is the record that import wrote in the data
  // folder's mark (only its writer may write it) before it set this very
  // folder (its inode) aside under this very name; and the folder is the
  // user's, whose own mark in it names it as the data folder.
  if (st.st_uid == as && recordedAside(site, name, st) && ownersDataMark(folder, as, site.name))
    return {Whose::Kind::FormerData, {as == self ? thisUser() : userWriter(as)}};
  // Marked under the name it stands under, by the run that made it or set
  // it aside: as far as that run's user could empty it by hand.
  if (marked(name)) return {Whose::Kind::Marked, mark->writers};
  // Set aside by another user's run that could not mark it for its new
  // name: a staging folder, or an old state as an earlier build named it,
  // marked as such. Never a mark that names the data folder: the store's
  // own mark names it, and a backup keeps that.
  if (isAsideName(site, name) && !marked(site.name) && (marked(site.staging()) || marked(site.retired())))
    return {Whose::Kind::Marked, mark->writers};
  return {};
}

std::optional<std::string> asideRecordFor(const Site& site, const platform::Folder& folder, const std::string& aside) {
  struct stat st {};
  if (!folder.isOpen() || ::fstat(folder.fd(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid == ::geteuid() ||
      !ownersDataMark(folder, st.st_uid, site.name))
    return std::nullopt;
  return asideLine(st, aside);
}

bool recordSetAside(const Site& site, const platform::Folder& folder, const std::string& aside) {
  const auto record = asideRecordFor(site, folder, aside);
  if (!record) return false;
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  if (!data.isOpen()) return false;
  const auto mark = markIn(data);
  std::vector<std::string> names = mark ? namesButRecords(mark->names) : std::vector<std::string>{site.name};
  for (std::string& line : recordsStanding(site, data)) names.push_back(std::move(line));
  names.push_back(*record);
  return markFolder(data, names);
}

bool markDataFolder(const Site& site, const platform::Folder& data, std::vector<std::string> names,
                    const platform::Folder& from, const std::optional<platform::Sharing>& sharing) {
  for (std::string& line : recordsStanding(site, from))
    if (!holds(names, line)) names.push_back(std::move(line));
  return markFolder(data, names, sharing);
}

void dropRecordsGone(const Site& site, const platform::Folder& data) {
  const auto mark = data.isOpen() ? markIn(data) : std::nullopt;
  if (!mark) return;
  const std::vector<std::string> standing = recordsStanding(site, data);
  std::vector<std::string> names = namesButRecords(mark->names);
  if (names.size() + standing.size() == mark->names.size()) return;
  names.insert(names.end(), standing.begin(), standing.end());
  (void)markFolder(data, names);
}

std::vector<std::string> namesButRecords(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names)
    if (!asideRecord(n)) out.push_back(n);
  return out;
}

}  // namespace velan::store
