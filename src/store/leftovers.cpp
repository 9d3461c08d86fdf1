#include "store/leftovers.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cerrno>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "platform/text.h"
#include "store/staged_store.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

// The files the store keeps in the data folder itself.
constexpr std::string_view kDataFolderFiles[] = {kCodeListFileName,         kImportedCodeListFileName,
                                                 kVersionListFileName,      kVersionMarksFileName,
                                                 kParcelStatisticsFileName, "StatistikaParcel.xls"};

// What a cut run may leave of a mark being written.
constexpr const char* kMarkBeingWritten = ".velan-kn~";

// The largest mark read (a few names).
constexpr off_t kMarkMaxBytes = 4096;

LeftoverHook leftoverHook = nullptr;

// Whether the step `step` may be taken (the test hook refuses it with an
// error number, which errno then holds).
bool stepAllowed(LeftoverStep step) {
  if (!leftoverHook) return true;
  if (const int refused = leftoverHook(step)) {
    errno = refused;
    return false;
  }
  return true;
}

using platform::sameEntry;
using platform::statusAt;

// A line of a mark that names a folder: "<lead><device> <inode>". The
// device number is written as well (marks have always had it), but only the
// inode is read back: every client of a shared disk sees the folder under
// the inode the server gives it, each under a device number of its own (and
// another after a remount), while a copy of the folder (cp -a, an archive
// unpacked) is another folder with an inode of its own.
std::string deviceAndInodeLine(std::string_view lead, const struct stat& folder) {
  return std::string(lead) + std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(folder.st_ino));
}
bool lineNames(std::string_view line, std::string_view lead, const struct stat& folder) {
  if (!line.starts_with(lead)) return false;
  line.remove_prefix(lead.size());
  const std::size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return false;
  const std::string_view device = line.substr(0, blank), inode = line.substr(blank + 1);
  return platform::isDigits(device) && platform::isDigits(inode) &&
         inode == std::to_string(static_cast<unsigned long long>(folder.st_ino));
}

constexpr std::string_view kHeadLead = "VELAN-KN ", kReplacesLead = "replaces ", kWriterLead = "writer ";

// The line that names the writer of a mark: "writer <uid> <group> ...".
std::string writerLine() {
  std::string line(kWriterLead);
  line += std::to_string(static_cast<unsigned long long>(::geteuid()));
  for (const gid_t g : platform::ownGroups()) line += " " + std::to_string(static_cast<unsigned long long>(g));
  return line + "\n";
}
// The writer a writer line names: its uid, and the groups it said it is a
// member of; nullopt for a line of another kind.
std::optional<Writer> namedWriter(std::string_view line) {
  if (!line.starts_with(kWriterLead)) return std::nullopt;
  Writer w;
  bool first = true;
  for (std::string_view field : platform::split(line.substr(kWriterLead.size()), ' ')) {
    if (!platform::isDigits(field) || field.size() > 10) return Writer{Writer::Kind::Anyone, 0, 0, {}};  // no user: counts as anyone
    const unsigned long long id = std::stoull(std::string(field));
    if (first) w.uid = static_cast<uid_t>(id);
    else w.groups.push_back(static_cast<gid_t>(id));
    first = false;
  }
  if (first) return Writer{Writer::Kind::Anyone, 0, 0, {}};
  return w;
}

// The mark's first line: what it says of the folder it lies in.
std::string markHead(const struct stat& folder) { return deviceAndInodeLine(kHeadLead, folder) + "\n"; }

// Whether the first line of a mark, `head` (without its line end), names the
// folder `folder`: "VELAN-KN <device> <inode>", the inode the folder's.
bool namesFolder(std::string_view head, const struct stat& folder) { return lineNames(head, kHeadLead, folder); }

// Whether the open folder `folder` holds nothing but what a mark leaves (a
// run cut just after it made the folder, while it marked it); false when it
// cannot be read.
bool holdsNothing(const platform::Folder& folder) {
  int error = 0;
  const auto entries = platform::listAsTheyStand(folder.fd(), error);
  return error == 0 && std::all_of(entries.begin(), entries.end(), [](const platform::FolderEntry& e) {
           return isMarkFile(e.name) && S_ISREG(e.status.st_mode);
         });
}

// Old states set aside: "<data>-stara-" and twelve hex digits.
constexpr std::size_t kAsideRandomBytes = 6;
std::string asidePrefix(const Site& site) { return site.nameOf("-stara-"); }
bool isAsideName(const Site& site, const std::string& name) {
  const std::string prefix = asidePrefix(site);
  return name.starts_with(prefix) && platform::endsInHex(name, prefix.size(), 2 * kAsideRandomBytes);
}

// Renames the folder `name` beside the data folder to a new aside name
// (`d` gets where it stands, or why it could not be renamed); when it is
// held open (`held`), it is marked for both names first.
bool setAside(const Site& site, const std::string& name, Cleared& d, const platform::Folder* held = nullptr) {
  d.aside = freeAsideName(site);
  if (d.aside.empty()) {
    d.asideError = ENOENT;
    return false;
  }
  // Where the mark cannot be written, the folder is set aside all the same:
  // it is out of the way of the next run.
  if (held) (void)markFolder(*held, {name, d.aside});
  const int error = stepAllowed(LeftoverStep::SetAside) ? platform::renameWhereFree(site.at(name), site.at(d.aside)) : errno;
  if (error == 0) {
    d.standsAs = d.aside;
    return true;
  }
  d.asideError = error;
  return false;
}

// ---- What a run removes from a folder of the program's ----
//
// Whoever may have written into the folder (its mark's writer, and everyone
// who may write into it now) may have put there what the program must not
// remove: so it removes only what each of them could remove by hand, and of
// that only the store's own files (by their names and kinds, or the very
// files that the data folder holds under the same names). Everything else
// is kept and named.

// Whether `w` may do what emptying a folder takes (read, write and enter
// it, as its owner may always make it; with the sticky bit, remove
// another's entries only as the folder's owner). `shared`: the group that shares the data root; the members of
// another group count as anyone (their members are not the office's).
bool writerMayEmpty(const Writer& w, const platform::AccessRights& r, const struct stat& folder, gid_t shared) {
  constexpr mode_t kAll = S_IRWXO;
  const bool sticky = folder.st_mode & S_ISVTX;
  switch (w.kind) {
    case Writer::Kind::Anyone: return !sticky && platform::anyoneMay(r, kAll);
    case Writer::Kind::Members:
      return !sticky && (w.gid == shared ? platform::everyMemberMay(r, w.gid, kAll) : platform::anyoneMay(r, kAll));
    case Writer::Kind::User:
      // The owner of a folder may give themselves every right to it.
      return w.uid == 0 || w.uid == folder.st_uid || (!sticky && platform::userMay(r, w.uid, w.groups, kAll));
  }
  return false;
}

// A user as a writer, with the groups the system's accounts give it (those
// `said` where it has no account here: all that can be known of it).
Writer userWriter(uid_t uid, const std::vector<gid_t>& said = {}) {
  return {Writer::Kind::User, uid, 0, platform::groupsOfUser(uid).value_or(said)};
}

void addWriter(Writers& all, Writer w) {
  const bool known = std::any_of(all.begin(), all.end(), [&](const Writer& o) {
    return o.kind == w.kind && (w.kind != Writer::Kind::User || o.uid == w.uid) &&
           (w.kind != Writer::Kind::Members || o.gid == w.gid);
  });
  if (!known) all.push_back(std::move(w));
  // Those who say most about who may not come first: anyone, the members
  // of a group, a user.
  std::stable_sort(all.begin(), all.end(), [](const Writer& a, const Writer& b) { return a.kind < b.kind; });
}

// Who may write into the folder now (its rights `r`): the members of each
// group and each user its rights let write and enter it, or anyone; its
// owner where no one else may.
Writers writersNow(const platform::AccessRights& r, mode_t want = S_IWOTH | S_IXOTH) {
  const platform::WritersOf now = platform::writersOf(r, want);
  Writers out;
  if (now.anyone) addWriter(out, {Writer::Kind::Anyone, 0, 0, {}});
  for (const gid_t g : now.groups) addWriter(out, {Writer::Kind::Members, 0, g, {}});
  for (const uid_t u : now.users) addWriter(out, userWriter(u));
  if (out.empty() && now.owner) addWriter(out, userWriter(r.owner));
  return out;
}

// Who the writers are, as a message says it ("ne všichni členové skupiny
// katastr smějí ...").
std::string whoMayNot(const Writer& w) {
  switch (w.kind) {
    case Writer::Kind::Anyone: return "ne všichni uživatelé smějí";
    case Writer::Kind::Members: return "ne všichni členové skupiny " + platform::groupName(w.gid) + " smějí";
    case Writer::Kind::User: return "uživatel " + platform::userName(w.uid) + " nesmí";
  }
  return {};
}

// Whether a folder at `relative` (below the folder swept) has a name the
// store gives its folders: a territory's or a table folder's, by digits.
bool isStoreFolderName(const fs::path& relative) {
  return std::distance(relative.begin(), relative.end()) == 1 && platform::isDigits(relative.string());
}

// Empties a folder of the program's: what it removes, what it keeps and
// why, and the first removal the system refused.
struct Sweep {
  Writers writers;
  gid_t shared = 0;       // the group of the folder that holds the data folder
  platform::Folder data;  // the data folder, when it can be opened
  std::vector<Kept> kept;
  std::optional<platform::RemovalFailure> failure;

  void keep(const platform::Location& entry, const std::string& why, const struct stat& status, bool store = false) {
    kept.push_back({entry.path(), why, status, store});
  }
  // Whether the data folder holds this very file under the same name (a
  // copy of the store links it): removing it here loses nothing.
  bool inTheStore(const fs::path& relative, const struct stat& file) const {
    struct stat there {};
    return data.isOpen() && platform::statusOf(data / relative, there) && platform::sameEntry(there, file);
  }
  // The first of the writers that may not empty the open folder `fd` (its
  // status `st`); nullptr when each of them may.
  const Writer* mayNotEmpty(const platform::AccessRights& r, const struct stat& st) const {
    for (const Writer& w : writers)
      if (!writerMayEmpty(w, r, st, shared)) return &w;
    return nullptr;
  }
  const Writer* mayNotEmpty(int fd, const struct stat& st) const {
    return mayNotEmpty(platform::accessRightsOf(fd, st), st);
  }

  // Removes from the open folder `folder` (`relative` below the folder
  // swept) what is the program's to remove; true when nothing but the mark
  // is left in it. `top`: the folder swept, whose mark goes last. `removed`
  // counts what went.
  bool empty(const platform::Folder& folder, const fs::path& relative, bool top, std::size_t& removed) {
    int error = 0;
    bool left = false;
    for (const platform::FolderEntry& e : platform::listAsTheyStand(folder.fd(), error)) {
      if (top && isMarkFile(e.name)) continue;
      const platform::Location entry = folder / e.name;
      const fs::path below = relative / e.name;
      const mode_t mode = e.status.st_mode;
      if (e.statusError) {
        noteFailure({entry.path(), e.statusError, true});
        left = true;
      } else if (S_ISDIR(mode)) {
        left = !emptyFolder(entry, below, e.status, removed) || left;
      } else if (S_ISREG(mode) && (isStoreFileName(below) || inTheStore(below, e.status))) {
        if (const int refused = platform::removeEntry(entry, false)) {
          noteFailure({entry.path(), refused});
          left = true;
        } else {
          ++removed;
        }
      } else {
        keep(entry, S_ISREG(mode) ? "není to soubor databáze"
                                  : "je to " + std::string(platform::kindText(mode)) + ", ne soubor databáze",
             e.status);
        left = true;
      }
    }
    if (error != 0) {
      noteFailure({folder.path(), error, true});
      return false;
    }
    return !left;
  }

  // What is said of a folder whose files not each of the writers may
  // remove.
  void keepFolder(const platform::Location& entry, const struct stat& status, const Writer& mayNot, bool store) {
    keep(entry, "adresář " + platform::ownerText(status) + ", ve kterém " + whoMayNot(mayNot) +
                    " odstraňovat soubory",
         status, store);
  }

  // The folder `entry` (its status as listed), emptied and removed where
  // each of the writers could do that by hand. A folder of no name the
  // store gives from which nothing went is named whole.
  bool emptyFolder(const platform::Location& entry, const fs::path& relative, const struct stat& listed,
                   std::size_t& removed) {
    int error = 0;
    platform::Folder below = platform::folderAt(entry, error);
    struct stat opened {};
    if (!below.isOpen() || !platform::statusOf(below.here(), opened) || !platform::sameEntry(opened, listed)) {
      // One the program may not look into, judged by its mode (its ACL
      // cannot be read).
      if (error == EACCES || error == EPERM)
        if (const Writer* mayNot = mayNotEmpty(platform::modeRightsOf(listed), listed)) {
          keepFolder(entry, listed, *mayNot, isStoreFolderName(relative));
          return false;
        }
      // Gone meanwhile, or swapped for something else: left as it stands.
      if (error != ENOENT) noteFailure({entry.path(), error ? error : EAGAIN, true});
      return error == ENOENT;
    }
    if (const Writer* mayNot = mayNotEmpty(below.fd(), opened)) {
      keepFolder(entry, listed, *mayNot, isStoreFolderName(relative));
      return false;
    }
    const std::size_t keptBefore = kept.size(), removedBefore = removed;
    if (!empty(below, relative, false, removed)) {
      if (removed == removedBefore && !isStoreFolderName(relative) && kept.size() > keptBefore) {
        kept.resize(keptBefore);
        keep(entry, "je to adresář, který do databáze nepatří", listed);
      }
      return false;
    }
    if (const int refused = platform::removeEntry(entry, true)) {
      noteFailure({entry.path(), refused});
      return false;
    }
    ++removed;
    return true;
  }

  void noteFailure(platform::RemovalFailure f) {
    if (!failure) failure = std::move(f);
  }
};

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


LeftoverHook setLeftoverHook(LeftoverHook hook) { return std::exchange(leftoverHook, hook); }

bool isMarkFile(std::string_view name) { return name == kProgramMark || name == kMarkBeingWritten; }

bool markFolder(const platform::Folder& folder, const std::vector<std::string>& names,
                const std::optional<platform::Sharing>& sharing) {
  struct stat st {};
  if (!platform::statusOf(folder.here(), st) || !S_ISDIR(st.st_mode)) return false;
  std::string text = markHead(st) + writerLine();
  for (const std::string& name : names) text += name + "\n";
  // Written beside the mark and renamed over it: a run cut meanwhile leaves
  // the mark that stood (or none), never half of one. Never through a link.
  const platform::Location being = folder / kMarkBeingWritten;
  (void)platform::removeFile(being);
  const int fd = platform::openBelow(folder, kMarkBeingWritten,
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  bool written = platform::writeAllBytes(fd, text) == 0 && ::fsync(fd) == 0;
  // Every user who may look into the folder may read it, whatever the
  // umask; only its writer may write it (an ACL the folder passes on to it
  // gives no one more than that either).
  platform::giveShared(fd, sharing ? *sharing : platform::sharingOf(st), false);
  struct stat mark {};
  if (::fstat(fd, &mark) == 0) (void)::fchmod(fd, mark.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH));
  written = ::close(fd) == 0 && written;
  if (!written || !stepAllowed(LeftoverStep::Mark) || platform::renameEntry(being, folder / kProgramMark) != 0) {
    (void)platform::removeFile(being);
    return false;
  }
  return true;
}

namespace {

// A mark as read: the names it gives and who wrote it.
struct MarkRead {
  std::vector<std::string> names;
  Writers writers;
};

// The mark of the open folder `folder`, where it names this very folder and
// counts: written by the owner of the mark file, whom alone it lets write
// it (one of the earlier form, which named no writer: by its owner and the
// members of its group, who could write it).
std::optional<MarkRead> readMark(const platform::Folder& folder) {
  struct stat st {};
  if (!platform::statusOf(folder.here(), st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  const platform::Descriptor mark(
      platform::openBelow(folder, kProgramMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat file {};
  if (!mark.isOpen() || ::fstat(mark.fd(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size > kMarkMaxBytes)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(file.st_size), '\0');
  const ssize_t n = ::pread(mark.fd(), text.data(), text.size(), 0);
  if (n != static_cast<ssize_t>(text.size())) return std::nullopt;
  // A mark of this folder names at least one name, each on a line of its
  // own; one copied with another folder's files names that folder.
  const std::size_t headEnd = text.find('\n');
  if (headEnd == std::string::npos || !namesFolder(std::string_view(text).substr(0, headEnd), st) ||
      text.size() == headEnd + 1 || !text.ends_with('\n'))
    return std::nullopt;
  MarkRead read;
  std::optional<Writer> writer;
  for (std::string& line : platform::splitLines(std::string_view(text).substr(headEnd + 1))) {
    if (line.empty()) continue;
    if (const auto named = namedWriter(line)) {
      if (writer) return std::nullopt;  // two writers: no mark of the program's
      writer = named;
    } else {
      read.names.push_back(std::move(line));
    }
  }
  if (read.names.empty()) return std::nullopt;
  const platform::AccessRights rights = platform::accessRightsOf(mark.fd(), file);
  if (writer) {
    // A mark that others than its writer may write, or whose file is not
    // its writer's, is no mark.
    const platform::WritersOf may = platform::writersOf(rights, S_IWOTH);
    if (writer->kind != Writer::Kind::User || writer->uid != file.st_uid || may.anyone || !may.groups.empty() ||
        !may.users.empty())
      return std::nullopt;
    read.writers.push_back(userWriter(writer->uid, writer->groups));
    return read;
  }
  // The earlier form: the program made it writable by the members of the
  // group of the folder it marked.
  addWriter(read.writers, userWriter(file.st_uid));
  if (platform::groupHoldsOthers(file.st_gid, file.st_uid)) addWriter(read.writers, {Writer::Kind::Members, 0, file.st_gid, {}});
  for (const Writer& w : writersNow(rights, S_IWOTH)) addWriter(read.writers, w);
  return read;
}

}  // namespace

std::optional<std::vector<std::string>> markedNames(const platform::Folder& folder) {
  auto read = readMark(folder);
  if (!read) return std::nullopt;
  return std::move(read->names);
}

Writers markWriters(const platform::Folder& folder) {
  auto read = readMark(folder);
  return read ? std::move(read->writers) : Writers{};
}

Writer thisUser() { return userWriter(::geteuid()); }

bool markedAs(const platform::Folder& folder, const std::string& name) {
  const auto names = markedNames(folder);
  return names && std::find(names->begin(), names->end(), name) != names->end();
}

bool markedAt(const platform::Location& folder) {
  int error = 0;
  const platform::Folder opened = platform::folderAt(folder, error);
  return opened.isOpen() && markedAs(opened, folder.filename().string());
}

bool unmark(const platform::Folder& folder) {
  // A folder not open is no place below which a name is removed.
  if (!folder.isOpen()) {
    errno = EBADF;
    return false;
  }
  (void)platform::removeFile(folder / kMarkBeingWritten);
  return platform::removeFile(folder / kProgramMark) || errno == ENOENT;
}

namespace {
// Whether a staging folder marked with `names` is still the one a swap put
// there: where its mark names the store it replaces ("replaces <device>
// <inode>", told by the inode alone, as marks are), that store still stands
// under the data folder's name, or nothing does. Once the new state has gone
// in, the live store bears the staging folder's name in its mark until it is
// marked anew; a clerk who renamed it so after a cut (a copy of it put in
// its place) keeps it whole.
bool replacedStoreStands(const Site& site, const std::vector<std::string>& names) {
  const bool replaces =
      std::any_of(names.begin(), names.end(), [](const std::string& line) { return line.starts_with(kReplacesLead); });
  if (!replaces) return true;
  const struct stat data = statusAt(site.fd(), site.name);
  return data.st_mode == 0 || namesReplaced(names, data);
}
}  // namespace

std::string replacesLine(const struct stat& old) { return deviceAndInodeLine(kReplacesLead, old); }

bool namesReplaced(const std::vector<std::string>& names, const struct stat& old) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& line) { return lineNames(line, kReplacesLead, old); });
}

bool programsFolder(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  if (folder.isOpen()) {
    if (name == site.staging()) {
      const auto names = markedNames(folder);
      return names && std::find(names->begin(), names->end(), name) != names->end() &&
             replacedStoreStands(site, *names);
    }
    if (!isAsideName(site, name)) return markedAs(folder, name);
    // Set aside by another user's run, which could not mark it for its new
    // name: marked as a staging folder or an old state of the program's.
    const auto names = markedNames(folder);
    return names && std::any_of(names->begin(), names->end(), [&](const std::string& n) {
             return n == name || n == site.staging() || n == site.retired();
           });
  }
  if (error != EACCES && error != EPERM) return false;
  struct stat st {};
  return platform::statusOf(site.at(name), st) && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == kStagingMode &&
         !platform::ownedBySelf(st);
}

bool clearable(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  if (folder.isOpen() && holdsNothing(folder)) return true;
  return programsFolder(site, name);
}

std::vector<std::string> asideFolders(const Site& site) {
  std::vector<std::string> found;
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error))
    if (!e.statusError && S_ISDIR(e.status.st_mode) && isAsideName(site, e.name) && clearable(site, e.name))
      found.push_back(e.name);
  return found;
}

Cleared clearAway(const Site& site, const std::string& name, const platform::Folder* held, const Writers* heldBy) {
  Cleared d{std::nullopt, name, {}, 0, {}, {}};
  const struct stat standing = statusAt(site.fd(), name);
  if (standing.st_mode == 0 && !held) return d;
  const bool aside = isAsideName(site, name);
  auto failed = [&](int error, bool listing = false) {
    d.failure = platform::RemovalFailure{site.pathOf(d.standsAs), error, listing};
    return d;
  };
  auto foreign = [&] {
    d.failure = platform::RemovalFailure{site.pathOf(name), 0, false, true, standing};
    return d;
  };
  // A folder the caller holds open is the program's (the old store a swap
  // took out, a staging folder); else what is opened is judged.
  int error = 0;
  const platform::Folder folder = held ? *held : platform::folderAt(site.at(name), error);
  struct stat st {};
  if (!folder.isOpen() || !platform::statusOf(folder.here(), st)) {
    if (folder.isOpen()) error = errno;
    // Another user's private folder: the program's when it has the mode of
    // a staging folder at work; it goes out of the way.
    if (!S_ISDIR(standing.st_mode) || !programsFolder(site, name)) return foreign();
    return failed(error, true);
  }
  // Who may have written into it: the writers of the mark that makes it
  // the program's (this run, for a folder it holds), and everyone who may
  // write into it now.
  Sweep sweep;
  sweep.writers = held ? (heldBy ? *heldBy : Writers{thisUser()}) : markWriters(folder);
  for (const Writer& w : writersNow(platform::accessRightsOf(folder.fd(), st))) addWriter(sweep.writers, w);
  struct stat root {};
  if (platform::statusOf(site.holder.here(), root)) sweep.shared = root.st_gid;
  int dataError = 0;
  sweep.data = platform::folderAt(site.at(site.name), dataError);
  std::size_t removed = 0;
  // The folder opened is to be what stands under the name; the one held
  // open that another user renamed away is emptied of the store's files
  // where it is, and stays there.
  if (!sameEntry(st, standing)) {
    if (held && sweep.mayNotEmpty(folder.fd(), st) == nullptr && sweep.empty(folder, {}, true, removed))
      for (const char* mark : {kMarkBeingWritten, kProgramMark}) (void)platform::removeEntry(folder / mark, false);
    return d;
  }
  // An empty folder loses nothing when removed, whoever made it; where it
  // may not be removed, it goes out of the way.
  if (holdsNothing(folder)) {
    (void)unmark(folder);
    const int refused = platform::removeEntry(site.at(name), true);
    if (refused == 0) return d;
    if (refused != ENOTEMPTY && refused != EEXIST) return failed(refused);
  }
  if (!held && (!programsFolder(site, name) || sweep.writers.empty())) return foreign();
  // Set aside under a name of its own before it is emptied, marked for both
  // names, so that whatever a cut leaves of it is never in the way of a run
  // and is cleared by the next.
  if (!aside) (void)setAside(site, name, d, &folder);
  const std::string current = d.standsAs;
  // The folder as it stands now, named so in what is said of it.
  d.within = folder.shownAs(site.pathOf(current));
  // Only what each of the writers could remove by hand; the mark goes last,
  // once nothing else is left, then the folder while its name still leads
  // to it.
  if (const Writer* mayNot = sweep.mayNotEmpty(folder.fd(), st)) {
    sweep.keepFolder(site.at(current), st, *mayNot, true);
  } else if (sweep.empty(d.within, {}, true, removed)) {
    for (const char* mark : {kMarkBeingWritten, kProgramMark})
      if (const int refused = platform::removeEntry(folder / mark, false)) sweep.noteFailure({(d.within / mark).path(), refused});
    if (!sweep.failure) {
      if (!sameEntry(statusAt(site.fd(), current), st))
        sweep.noteFailure({site.pathOf(current), 0, false, true, statusAt(site.fd(), current)});
      else if (const int refused = platform::removeEntry(site.at(current), true))
        sweep.noteFailure({site.pathOf(current), refused});
    }
  }
  d.failure = std::move(sweep.failure);
  d.kept = std::move(sweep.kept);
  // What was kept is not the program's: the folder is no longer marked as
  // its own, and stays as it is.
  if (!d.kept.empty()) {
    (void)unmark(folder);
    return d;
  }
  // What is left keeps its mark (it went last, or not at all), naming the
  // name it stands under.
  if (d.failure && !d.failure->foreign && sameEntry(statusAt(site.fd(), current), st) && !markedAs(folder, current))
    (void)markFolder(folder, {current});
  return d;
}

namespace {

// The entry `shown` as a message judges it: in the folder that was emptied,
// through the descriptor it was held by (wherever it stands by now); else
// below the folder that holds the data folder, through its descriptor; else
// as its path.
platform::Location judged(const Site& site, const Cleared& d, const fs::path& shown) {
  if (d.within.isOpen()) {
    const fs::path inside = shown.lexically_relative(d.within.path());
    if (!inside.empty() && *inside.begin() != ".." && inside != ".") return d.within / inside;
  }
  const fs::path relative = shown.lexically_relative(site.data.parent_path());
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return platform::Location(shown);
  return site.holder / relative;
}

// Why the entry of `d.failure` could not be removed, judged through the
// open folders.
std::string reasonOf(const Site& site, const Cleared& d) {
  const platform::RemovalFailure& f = *d.failure;
  if (f.foreign) return platform::removalReason(f);
  const platform::Location entry = judged(site, d, f.entry);
  const auto action = f.listing ? platform::FileAction::List : platform::FileAction::Remove;
  return platform::failureReason(action, entry, f.error);
}

}  // namespace

std::string notRemovedText(const Site& site, const std::string& subject, const Cleared& d) {
  const std::string cause = subject + " nelze odstranit: " + reasonOf(site, d) + ".\r\n";
  const std::string remedy = "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  if (isAsideName(site, d.standsAs)) return cause + "Adresář byl přejmenován na " + site.pathOf(d.standsAs).string() + remedy;
  if (d.aside.empty()) return cause + "Adresář nelze ani přejmenovat" + remedy;
  return cause + "Adresář nelze ani přejmenovat na " + site.pathOf(d.aside).string() + ": " +
         platform::failureReason(platform::FileAction::Remove, site.at(d.aside), d.asideError) + remedy;
}

std::string keptText(const Site& site, const std::string& name, const Cleared& d) {
  std::string text = "Adresář " + site.pathOf(name).string() +
                     ", který zůstal po předchozím importu, program neodstranil celý";
  if (d.standsAs != name) text += "; je nyní v adresáři " + site.pathOf(d.standsAs).string();
  text += ".\r\nOdstranil z něj jen soubory databáze, a to jen z adresářů, ve kterých je smí odstranit každý, kdo "
          "do něj smí zapisovat (a mohl tedy napsat i jeho značku " + std::string(kProgramMark) + "). Ponechal:";
  std::vector<std::string> kept;
  for (const Kept& k : d.kept) kept.push_back(k.entry.string() + ": " + k.why);
  std::sort(kept.begin(), kept.end());
  for (const std::string& line : kept) text += "\r\n" + line;
  if (d.failure) text += "\r\nNelze odstranit " + d.failure->entry.string() + ": " + reasonOf(site, d) + ".";
  return text + "\r\nAdresář už program nepovažuje za svůj; co v něm zůstalo, nechává tomu, kdo to tam uložil.";
}

std::string whatToDoWithKept(const std::vector<Kept>& kept) {
  bool own = false;
  std::vector<uid_t> others;
  for (const Kept& k : kept) {
    if (platform::ownedBySelf(k.status)) own = true;
    else if (std::find(others.begin(), others.end(), k.status.st_uid) == others.end()) others.push_back(k.status.st_uid);
  }
  if (others.empty()) return "Přesuňte to, kam patří, a adresář pak odstraňte.";
  std::string whose;
  for (std::size_t i = 0; i < others.size(); ++i)
    whose += (i == 0 ? "" : i + 1 == others.size() ? " a " : ", ") + platform::userName(others[i]);
  const std::string theirs = "adresář jiného uživatele přesunout nemůžete, to může jen jeho vlastník (nebo správce "
                             "systému); požádejte proto uživatele " + whose + ", ať si to přesune, kam patří";
  if (own) return "Své položky přesuňte, kam patří; u položek jiného uživatele: " + theirs + ". Adresář pak odstraňte.";
  return "Patří to uživateli " + whose + ": " + theirs + ". Adresář pak odstraňte.";
}

void clearNotingKept(const Site& site, const std::string& name, std::vector<std::string>& notes,
                     const platform::Folder* held, const Writers* heldBy) {
  const Cleared d = clearAway(site, name, held, heldBy);
  if (!d.kept.empty()) notes.push_back(keptText(site, name, d));
}

void clearLeftover(const Site& site, const std::string& name, std::vector<std::string>& notes) {
  Cleared d = clearAway(site, name);
  if (!d.kept.empty()) {
    notes.push_back(keptText(site, name, d));
    if (!platform::nothingAt(site.at(name))) throw StagingError(notes.back());
    return;
  }
  if (!d.failure) return;
  if (d.failure->foreign) throw StagingError(platform::inTheWayText(site.at(name), d.failure->status));
  // Where it could not even be set aside to be emptied (another user's,
  // which the user may not look into), it goes out of the way now.
  if (d.standsAs == name) (void)setAside(site, name, d);
  const std::string note =
      notRemovedText(site, "Adresář " + site.pathOf(name).string() + ", který zůstal po předchozím importu,", d);
  if (!platform::nothingAt(site.at(name))) throw StagingError(note);
  notes.push_back(note);
}

std::string freeAsideName(const Site& site) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    if (hex.empty()) return {};
    const std::string name = asidePrefix(site) + hex;
    if (platform::nothingAt(site.at(name))) return name;
  }
}

}  // namespace velan::store
