#include "store/remover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/removal.h"
#include "platform/renaming.h"
#include "platform/resolve.h"
#include "platform/rights.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/leftover_steps.h"
#include "store/marks.h"
#include "store/store_names.h"
#include "store/whose_folder.h"

namespace velan::store {

namespace {

using platform::sameEntry;
using platform::statusAt;

// Whether the user the program runs as may move the entry (its status
// `entry`) out of the open folder `parent` into another, as the kernel
// judges it: a right to write into the folder, with the sticky bit only as
// the folder's or the entry's owner; a folder moved so has its ".."
// rewritten, which takes a right to write it (judged by its mode).
bool mayMoveOut(const platform::Folder& parent, const struct stat& entry) {
  const Writer self = thisUser();
  if (self.uid == 0) return true;
  struct stat holder {};
  if (!parent.isOpen() || !platform::statusOf(parent.here(), holder)) return false;
  if (!platform::userMay(platform::accessRightsOf(parent.fd(), holder), self.uid, self.groups, S_IWOTH | S_IXOTH))
    return false;
  if ((holder.st_mode & S_ISVTX) && self.uid != holder.st_uid && self.uid != entry.st_uid) return false;
  return !S_ISDIR(entry.st_mode) || platform::userMay(platform::modeRightsOf(entry), self.uid, self.groups, S_IWOTH);
}

// ---- What a run removes from a folder of the program's ----
//
// Whoever may have written into the folder (its mark's writer, and everyone
// who may write into it now) may have put there what the program must not
// remove: so it removes only what each of them could remove by hand, and of
// that only the store's own files (by their names and kinds, or the very
// files that the data folder holds under the same names). Everything else
// is kept and named.

// Empties a folder of the program's: what it removes, what it keeps and
// why, and the first removal the system refused.
struct Sweep {
  Writers base;           // the writers of the mark that makes it the program's
  // Whether the only copies of versions are kept (onlyCopy()): in an old
  // state kept beside the data folder for want of rights (set aside, and
  // marked for the name it stands under alone, as a run marks what it keeps
  // for later; or a member's former data folder); not in the folder a run
  // holds (the old store it swapped out, its staging folder), nor in what a
  // cut run left (under the staging folder's name, or marked for it or for
  // the data folder's name as well), whose versions that run dropped on
  // purpose (a new database) or never put in.
  bool keepOnlyCopies = false;
  gid_t shared = 0;       // the group of the folder that holds the data folder
  platform::Folder data;  // the data folder, when it can be opened
  std::vector<Kept> kept;
  std::optional<platform::RemovalFailure> failure;

  // `parent`: the open folder that holds the entry.
  void keep(const platform::Folder& parent, const platform::Location& entry, const std::string& why,
            const struct stat& status, bool store = false) {
    kept.push_back({entry.path(), why, status, store, false, mayMoveOut(parent, status), {}});
  }
  // Whether the data folder holds a regular file under the name `relative`.
  bool dataHolds(const fs::path& relative) const {
    struct stat there {};
    return data.isOpen() && platform::statusOf(data / relative, there) && S_ISREG(there.st_mode);
  }
  // The version (its id) whose query file or section index `relative` is,
  // where the data folder no longer holds that file but holds a newer
  // version of the territory: a version deleted from the store since this
  // folder was set aside (an old state is a copy of the store), of which
  // this is the only copy. A version the data folder never held (a cut
  // import's new one, the versions a new database leaves behind, a
  // territory removed) is no such copy.
  std::optional<std::string> onlyCopy(const fs::path& relative) const {
    if (!keepOnlyCopies || !data.isOpen() || std::distance(relative.begin(), relative.end()) != 2) return std::nullopt;
    const std::string territory = relative.begin()->string(), name = relative.filename().string();
    const bool versionFile = name.size() > 7 && ((name[0] == 't' && name.ends_with(".out")) ||
                                                 (name[0] == 's' && name.ends_with(".sek")));
    if (!isTerritoryFolderName(territory) || !versionFile || !isVersionId(name.substr(1, 6))) return std::nullopt;
    const std::string id = name.substr(1, 6);
    struct stat there {};
    if (platform::statusOf(data / relative, there) || errno != ENOENT) return std::nullopt;
    int error = 0;
    const platform::Folder folder = platform::folderAt(data / territory, error);
    if (!folder.isOpen()) return std::nullopt;
    for (const platform::FolderEntry& e : platform::listAsTheyStand(folder.fd(), error)) {
      const auto newer = queryFileVersion(e.name);
      if (newer && !newer->empty() && *newer > id) return id;
    }
    return std::nullopt;
  }
  // A folder of this user's own that its owner may not write (a clerk's
  // "chmod a-w", which each copy of the store takes on), swept for this
  // user alone: where the data folder holds every file of the store's in
  // it under the same name (nothing of the store is lost with it), the
  // user gives themself the right to empty it, as its owner may.
  void mayEmptyOwn(const platform::Folder& folder, const fs::path& relative,
                   const std::vector<platform::FolderEntry>& entries) const {
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0 || !platform::ownedBySelf(st) || (st.st_mode & S_IRWXU) == S_IRWXU) return;
    if (base.size() != 1 || base[0].kind != Writer::Kind::User || base[0].uid != ::geteuid()) return;
    for (const platform::FolderEntry& e : entries)
      if (S_ISREG(e.status.st_mode) && !isMarkFile(e.name) && !dataHolds(relative / e.name)) return;
    (void)::fchmod(folder.fd(), (st.st_mode & 07777) | S_IRWXU);
  }
  // Whether the data folder holds this very file under the same name (a
  // copy of the store links it): removing it here loses nothing.
  bool inTheStore(const fs::path& relative, const struct stat& file) const {
    struct stat there {};
    return data.isOpen() && platform::statusOf(data / relative, there) && platform::sameEntry(there, file);
  }
  // The first of those who may have written into a folder (its rights `r`,
  // its status `st`, the owners of its entries `owners`) that may not empty
  // it; nullopt when each of them may. Who may have written into it is
  // judged by write rights alone, folder by folder: the mark's writers and
  // everyone its rights let write into it now.
  std::optional<Writer> mayNotEmpty(const platform::AccessRights& r, const struct stat& st,
                                    const std::optional<std::vector<uid_t>>& owners) const {
    Writers writers = base;
    for (const Writer& w : writersNow(r)) addWriter(writers, w);
    for (const Writer& w : writers) {
      if (writerMayEmpty(w, r, st, shared, owners)) continue;
      // The members of another group who may: it is those of the group
      // that shares the data root who may not.
      if (w.kind == Writer::Kind::Members && w.gid != shared && platform::everyMemberMay(r, w.gid, S_IRWXO))
        return Writer{Writer::Kind::Members, 0, shared, {}};
      return w;
    }
    return std::nullopt;
  }
  std::optional<Writer> mayNotEmpty(int fd, const struct stat& st) const {
    return mayNotEmpty(platform::accessRightsOf(fd, st), st, entryOwners(fd, st));
  }
  // The owners of the entries of a folder with the sticky bit (nullopt for
  // another, or where they cannot be read).
  static std::optional<std::vector<uid_t>> entryOwners(int fd, const struct stat& st) {
    std::optional<std::vector<uid_t>> owners;
    if (st.st_mode & S_ISVTX) {
      int error = 0;
      const auto entries = platform::listAsTheyStand(fd, error);
      if (error == 0) {
        owners.emplace();
        for (const platform::FolderEntry& e : entries) owners->push_back(e.status.st_uid);
      }
    }
    return owners;
  }

  // Removes from the open folder `folder` (`relative` below the folder
  // swept) what is the program's to remove; true when nothing but the mark
  // is left in it. `top`: the folder swept, whose mark goes last. `removed`
  // counts what went.
  bool empty(const platform::Folder& folder, const fs::path& relative, bool top, std::size_t& removed) {
    int error = 0;
    bool left = false;
    const std::vector<platform::FolderEntry> entries = platform::listAsTheyStand(folder.fd(), error);
    if (error == 0) mayEmptyOwn(folder, relative, entries);
    for (const platform::FolderEntry& e : entries) {
      if (top && isMarkFile(e.name)) continue;
      const platform::Location entry = folder / e.name;
      const fs::path below = relative / e.name;
      const mode_t mode = e.status.st_mode;
      if (e.statusError) {
        noteFailure({entry.path(), e.statusError, true});
        left = true;
      } else if (S_ISDIR(mode)) {
        left = !emptyFolder(folder, entry, below, e.status, removed) || left;
      } else if (const auto id = S_ISREG(mode) ? onlyCopy(below) : std::nullopt) {
        keep(folder, entry, "je to jediná kopie verze " + versionText(*id) + ", kterou databáze už nemá", e.status);
        kept.back().version = true;
        left = true;
      } else if (S_ISREG(mode) && (isStoreFileName(below) || inTheStore(below, e.status))) {
        if (const int refused = platform::removeEntry(entry, false)) {
          noteFailure({entry.path(), refused});
          left = true;
        } else {
          ++removed;
        }
      } else {
        keep(folder, entry, S_ISREG(mode) ? "není to soubor databáze"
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

  // What is said of a folder (its rights `r`) whose files not each of the
  // writers may remove.
  void keepFolder(const platform::Folder& parent, const platform::Location& entry, const struct stat& status,
                  const platform::AccessRights& r, const Writer& mayNot, bool store) {
    keep(parent, entry, "adresář " + platform::ownerText(status) + ", ve kterém " + whoMayNot(mayNot) +
                    " odstraňovat soubory",
         status, store);
    if (store) kept.back().officeChange = officeChangeFor(status, r);
  }
  // What the office changes where its set-up takes the right to remove
  // from every member but the folder's owner: the sticky bit, an ACL mask
  // without the right to write.
  static std::string officeChangeFor(const struct stat& status, const platform::AccessRights& r) {
    if (status.st_mode & S_ISVTX) return "chmod -t";
    if (r.mask && !(*r.mask & S_IWOTH)) return "setfacl -m m::rwx";
    return {};
  }

  // The folder `entry` (its status as listed), emptied and removed where
  // each of the writers could do that by hand. A folder of no name the
  // store gives from which nothing went is named whole.
  bool emptyFolder(const platform::Folder& parent, const platform::Location& entry, const fs::path& relative,
                   const struct stat& listed,
                   std::size_t& removed) {
    int error = 0;
    platform::Folder below = platform::folderAt(entry, error);
    struct stat opened {};
    if (!below.isOpen() || !platform::statusOf(below.here(), opened) || !platform::sameEntry(opened, listed)) {
      // One the program may not look into, judged by its mode (its ACL
      // cannot be read).
      if (error == EACCES || error == EPERM)
        if (const auto mayNot = mayNotEmpty(platform::modeRightsOf(listed), listed, std::nullopt)) {
          keepFolder(parent, entry, listed, platform::modeRightsOf(listed), *mayNot, isStoreFolderName(relative));
          return false;
        }
      // Gone meanwhile, or swapped for something else: left as it stands.
      if (error != ENOENT) noteFailure({entry.path(), error ? error : EAGAIN, true});
      return error == ENOENT;
    }
    if (const auto mayNot = mayNotEmpty(below.fd(), opened)) {
      keepFolder(parent, entry, listed, platform::accessRightsOf(below.fd(), opened), *mayNot,
                 isStoreFolderName(relative));
      return false;
    }
    const std::size_t keptBefore = kept.size(), removedBefore = removed;
    if (!empty(below, relative, false, removed)) {
      if (removed == removedBefore && !isStoreFolderName(relative) && kept.size() > keptBefore) {
        kept.resize(keptBefore);
        keep(parent, entry, "je to adresář, který do databáze nepatří", listed);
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

// The name the entry `st` (device, inode) stands under beside the data
// folder; empty where it is not found there.
std::string nameBeside(const Site& site, const struct stat& st) {
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error))
    if (!e.statusError && sameEntry(e.status, st)) return e.name;
  return {};
}

}  // namespace

bool setAside(const Site& site, const std::string& name, FolderRemoval& d, const platform::Folder& held) {
  // The folder judged, by its descriptor (one opened by its place alone
  // may be looked at so, not into).
  struct stat judged {};
  if (!held.isOpen() || ::fstat(held.fd(), &judged) != 0) {
    d.asideError = held.isOpen() ? errno : EBADF;
    return false;
  }
  d.aside = freeAsideName(site);
  if (d.aside.empty()) {
    d.asideError = ENOENT;
    return false;
  }
  // A member's former data folder is recorded in the data folder's mark
  // before it takes the name (whose_folder.h): the proof by which that
  // member's run clears it. Where the mark cannot be written, the folder
  // is set aside all the same: it is out of the way of the next run.
  (void)recordSetAside(site, held, d.aside);
  (void)markFolder(held, {name, d.aside});
  const int error = leftoverStepAllowed(LeftoverStep::SetAside) ? platform::renameWhereFree(site.at(name), site.at(d.aside)) : errno;
  if (error != 0) {
    d.asideError = error;
    return false;
  }
  // What was renamed is to be the folder judged: another put under its
  // name meanwhile is left as it is, named, and so is the folder judged.
  if (!sameEntry(statusAt(site.fd(), d.aside), judged)) {
    d.mistaken = d.aside;
    d.judgedAs = nameBeside(site, judged);
    return false;
  }
  d.standsAs = d.aside;
  return true;
}

FolderRemoval removeFolder(const Site& site, const std::string& name, const platform::Folder* held, const Writers* heldBy) {
  FolderRemoval d;
  d.standsAs = name;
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
  // It is opened once; whatever stands under its name later is never
  // taken for the folder judged.
  int error = 0;
  const platform::Folder folder = held ? *held : platform::folderAt(site.at(name), error);
  (void)leftoverStepAllowed(LeftoverStep::Judge);
  struct stat st {};
  if (!folder.isOpen() || !platform::statusOf(folder.here(), st)) {
    if (folder.isOpen()) error = errno;
    // Another user's private folder: the program's when it has the mode of
    // a staging folder at work; it goes out of the way.
    if (!S_ISDIR(standing.st_mode) || whoseFolder(site, name, folder, error).kind != Whose::Kind::RunAtWork)
      return foreign();
    return failed(error, true);
  }
  // Whose it is to empty (whose_folder.h): the caller's, for a folder it
  // holds; else as judged through what was opened.
  const Whose whose = held ? Whose{Whose::Kind::Marked, heldBy ? *heldBy : Writers{thisUser()}}
                           : whoseFolder(site, name, folder, 0);
  // Who may have written into it: those for whom it is emptied (the
  // writers of the mark that makes it the program's, this run for a folder
  // it holds, the user whose former data folder it is), and everyone who
  // may write into it now.
  Sweep sweep;
  sweep.base = whose.writers;
  const auto names = held ? std::nullopt : markedNames(folder);
  sweep.keepOnlyCopies = !held && aside &&
                         (whose.kind == Whose::Kind::FormerData ||
                          (names && namesButRecords(*names) == std::vector<std::string>{name}));
  struct stat root {};
  if (platform::statusOf(site.holder.here(), root)) sweep.shared = root.st_gid;
  int dataError = 0;
  sweep.data = platform::folderAt(site.at(site.name), dataError);
  std::size_t removed = 0;
  // The folder opened is to be what stands under the name. The one held
  // open that stands there no longer (another user renamed it, or put
  // another folder in its place before the run renamed it there) is left
  // whole wherever it stands, and so is what stands under the name; the
  // report says where each is.
  if (!sameEntry(st, standing)) {
    if (held) {
      d.heldMoved = true;
      d.inItsPlace = standing;
      d.judgedAs = nameBeside(site, st);
    }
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
  if (!held && (whose.kind == Whose::Kind::None || sweep.base.empty())) return foreign();
  // Set aside under a name of its own before it is emptied, marked for both
  // names, so that whatever a cut leaves of it is never in the way of a run
  // and is cleared by the next. What was renamed is to be the folder
  // judged: another put under its name meanwhile is left as it is, named;
  // and the folder judged, where it no longer stands under its name
  // (another user renamed it meanwhile), is left whole wherever it stands.
  if (!aside && !setAside(site, name, d, folder)) {
    if (!d.mistaken.empty()) return d;
    const struct stat now = statusAt(site.fd(), name);
    if (!sameEntry(now, st)) {
      d.heldMoved = true;
      d.inItsPlace = now;
      d.judgedAs = nameBeside(site, st);
      return d;
    }
  }
  const std::string current = d.standsAs;
  // The folder as it stands now, named so in what is said of it.
  d.within = folder.shownAs(site.pathOf(current));
  // Only what each of the writers could remove by hand; the mark goes last,
  // once nothing else is left, then the folder while its name still leads
  // to it.
  if (const auto mayNot = sweep.mayNotEmpty(folder.fd(), st)) {
    sweep.keepFolder(site.holder, site.at(current), st, platform::accessRightsOf(folder.fd(), st), *mayNot, true);
  } else if (sweep.empty(d.within, {}, true, removed)) {
    for (const char* mark : kMarkFiles)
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
  // What was kept that is not the store's is not the program's: the folder
  // is no longer marked as its own, and stays as it is. One that holds
  // only the store's own files, kept for want of rights, keeps its mark:
  // the first run that may clear it does.
  const bool foreignKept = std::any_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return !k.storeFile; });
  if (foreignKept) {
    (void)unmark(folder);
    return d;
  }
  if (!d.kept.empty()) {
    // Another member's former data folder, proved so (whose_folder.h): that
    // member's first run clears it. Where it is not proved (the record
    // could not be written), it is said, and left to the user.
    if (st.st_uid != ::geteuid() &&
        whoseFolder(site, current, folder, 0, st.st_uid).kind == Whose::Kind::FormerData) {
      d.clearedLater = true;
      return d;
    }
    // Where the office's set-up lets no member's run clear it, it is said
    // with what the office changes, and no longer taken for the program's.
    for (const Kept& k : d.kept) {
      if (k.officeChange.empty()) continue;
      const fs::path inside = k.entry.lexically_relative(site.pathOf(current));
      const fs::path there = inside.empty() || inside == "." ? site.data : site.data / inside;
      const std::string change = k.officeChange + " " + there.string();
      if (std::find(d.officeChanges.begin(), d.officeChanges.end(), change) == d.officeChanges.end())
        d.officeChanges.push_back(change);
    }
    // A mark counts only as far as its writer: the folder stays the
    // program's only where this run's user is the one it was removed for
    // (the mark it writes names that user).
    const bool forThisUser = sweep.base.size() == 1 && sweep.base[0].kind == Writer::Kind::User &&
                             sweep.base[0].uid == ::geteuid();
    if (!forThisUser || !d.officeChanges.empty()) (void)unmark(folder);
    else if (isAsideName(site, current) && sameEntry(statusAt(site.fd(), current), st))
      d.clearedLater = markedNames(folder) == std::vector<std::string>{current} || markFolder(folder, {current});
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
platform::Location judged(const Site& site, const FolderRemoval& d, const fs::path& shown) {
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
std::string reasonOf(const Site& site, const FolderRemoval& d) {
  const platform::RemovalFailure& f = *d.failure;
  if (f.foreign) return platform::removalReason(f);
  const platform::Location entry = judged(site, d, f.entry);
  const auto action = f.listing ? platform::FileAction::List : platform::FileAction::Remove;
  return platform::failureReason(action, entry, f.error);
}

}  // namespace

namespace {
// What the user may do with the only copies of versions kept.
const std::string kVersionsKept =
    "Verze, které databáze už nemá, program neodstraňuje: nepotřebujete-li je, adresář odstraňte.";
// What the user may do with the rest of what was kept (empty where only
// such copies were kept).
std::string whatToDoWithKeptBesideVersions(const FolderRemoval& d);
}  // namespace

std::string notRemovedText(const Site& site, const std::string& subject, const FolderRemoval& d) {
  const std::string cause = subject + " nelze odstranit: " + reasonOf(site, d) + ".\r\n";
  const std::string remedy = "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  if (isAsideName(site, d.standsAs)) return cause + "Adresář byl přejmenován na " + site.pathOf(d.standsAs).string() + remedy;
  if (d.aside.empty() && d.asideError == 0)
    return cause + "Odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  if (d.aside.empty()) return cause + "Adresář nelze ani přejmenovat" + remedy;
  return cause + "Adresář nelze ani přejmenovat na " + site.pathOf(d.aside).string() + ": " +
         platform::failureReason(platform::FileAction::Remove, site.at(d.aside), d.asideError) + remedy;
}

std::string keptText(const Site& site, const std::string& name, const FolderRemoval& d) {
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
  if (d.clearedLater) return text + "\r\n" + whatToDoWithKept(d);
  const bool storeOnly = std::all_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return k.storeFile; });
  if (storeOnly) return text + "\r\nAdresář už program nepovažuje za svůj. " + whatToDoWithKept(d);
  const bool versionsOnly = std::all_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return k.storeFile || k.version; });
  if (versionsOnly) return text + "\r\nAdresář už program nepovažuje za svůj. " + whatToDoWithKept(d);
  text += "\r\nAdresář už program nepovažuje za svůj; co v něm zůstalo, nechává tomu, kdo to tam uložil.";
  if (std::any_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return k.version; })) text += " " + kVersionsKept;
  return text;
}

std::string whatToDoWithKept(const FolderRemoval& d) {
  // The only copies of versions the store no longer holds are the user's
  // to keep or remove.
  const bool versions = std::any_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return k.version; });
  const std::string advice = whatToDoWithKeptBesideVersions(d);
  if (!versions) return advice;
  return advice.empty() ? kVersionsKept : advice + " " + kVersionsKept;
}

namespace {

std::string whatToDoWithKeptBesideVersions(const FolderRemoval& d) {
  // The store's own files kept for want of rights go with the first run
  // that may remove them.
  std::vector<const Kept*> foreign;
  for (const Kept& k : d.kept)
    if (!k.storeFile && !k.version) foreign.push_back(&k);
  if (foreign.empty() && std::none_of(d.kept.begin(), d.kept.end(), [](const Kept& k) { return k.storeFile; }))
    return {};
  if (foreign.empty() && d.clearedLater)
    return "Jsou to jen soubory databáze: program je odstraní při prvním spuštění nebo importu, který je smí "
           "odstranit (nebo je odstraňte jako uživatel, který k tomu má právo, či jako správce).";
  if (foreign.empty() && !d.officeChanges.empty()) {
    // Who alone may remove them: the owners of the folders kept.
    std::vector<uid_t> owners;
    for (const Kept& k : d.kept)
      if (!k.officeChange.empty() && std::find(owners.begin(), owners.end(), k.status.st_uid) == owners.end())
        owners.push_back(k.status.st_uid);
    std::string whose, changes;
    for (std::size_t i = 0; i < owners.size(); ++i)
      whose += (i == 0 ? "" : i + 1 == owners.size() ? " a " : ", ") + platform::userName(owners[i]);
    for (std::size_t i = 0; i < d.officeChanges.size(); ++i) changes += (i == 0 ? "" : "; ") + d.officeChanges[i];
    return "Jsou to jen soubory databáze a z těch, kdo do adresáře smějí zapisovat, je smí odstranit jen jeho "
           "vlastník (" + whose + "): odstraňte je jako vlastník (nebo jako správce). Aby staré stavy databáze "
           "nezůstávaly, ať správce změní nastavení adresáře databáze: " + changes + ".";
  }
  if (foreign.empty())
    return "Jsou to jen soubory databáze: odstraňte je jako uživatel, který k tomu má právo (nebo jako správce).";
  // What the user may not move out: whose it is, and of what kind.
  bool movable = false, folders = false, files = false;
  std::vector<uid_t> others;
  for (const Kept* k : foreign) {
    if (k->movable) {
      movable = true;
      continue;
    }
    (S_ISDIR(k->status.st_mode) ? folders : files) = true;
    if (std::find(others.begin(), others.end(), k->status.st_uid) == others.end()) others.push_back(k->status.st_uid);
  }
  if (others.empty()) return "Přesuňte to, kam patří, a adresář pak odstraňte.";
  std::string whose;
  for (std::size_t i = 0; i < others.size(); ++i)
    whose += (i == 0 ? "" : i + 1 == others.size() ? " a " : ", ") + platform::userName(others[i]);
  const std::string what = folders && files ? "adresář ani soubor" : folders ? "adresář" : "soubor";
  const std::string theirs = what + " jiného uživatele přesunout nemůžete, to může jen jeho vlastník (nebo správce "
                                    "systému); požádejte proto uživatele " + whose + ", ať si to přesune, kam patří";
  if (movable) return "Co smíte, přesuňte, kam patří; " + theirs + ". Adresář pak odstraňte.";
  return "Patří to uživateli " + whose + ": " + theirs + ". Adresář pak odstraňte.";
}

}  // namespace

std::string mistakenText(const Site& site, const std::string& subject, const FolderRemoval& d) {
  return subject + " byl během odstraňování zaměněn za jiný: program přejmenoval na " +
         site.pathOf(d.mistaken).string() +
         " jiný adresář, než který posoudil jako svůj, a nic z něj neodstranil.\r\nPřejmenujte jej zpět, kam "
         "patří." +
         (d.judgedAs.empty() || d.judgedAs == d.mistaken
              ? std::string()
              : "\r\nAdresář, který program posoudil jako svůj, je nyní v adresáři " + site.pathOf(d.judgedAs).string() +
                    ".");
}

std::string heldMovedText(const Site& site, const std::string& subject, const FolderRemoval& d) {
  std::string text = subject + (d.judgedAs.empty() ? " mezitím někdo přesunul jinam nebo odstranil"
                                                   : " mezitím někdo přejmenoval na " + site.pathOf(d.judgedAs).string()) +
                     ": program z něj nic neodstranil.";
  if (d.inItsPlace.st_mode != 0)
    text += "\r\nNa místě adresáře " + site.pathOf(d.standsAs).string() + ", kde jej program hledal, je nyní " +
            platform::standingText(d.inItsPlace) + "; ani to program nezměnil.";
  return text;
}

std::string leftoverSubject(const Site& site, const std::string& name) {
  return "Adresář " + site.pathOf(name).string() + ", který zůstal po předchozím importu,";
}

std::string removalNote(const Site& site, const std::string& subject, const FolderRemoval& r,
                        const std::function<std::string()>& keptSaid, bool sayRefused) {
  if (r.heldMoved) return heldMovedText(site, subject, r);
  if (!r.mistaken.empty()) return mistakenText(site, subject, r);
  if (!r.kept.empty()) return keptSaid();
  if (r.failure && !r.failure->foreign && sayRefused) return notRemovedText(site, subject, r);
  return {};
}

std::string keptStateText(const Site& site, const FolderRemoval& d, const fs::path& was, const std::string& keptIn) {
  std::vector<std::string> foreign, store, versions;
  for (const Kept& k : d.kept) {
    const fs::path inside = k.entry.lexically_relative(site.pathOf(d.standsAs));
    const std::string name = inside.empty() || *inside.begin() == ".." ? k.entry.string() : inside.string();
    if (k.storeFile) store.push_back(name + ": " + k.why);
    else if (k.version) versions.push_back(name + ": " + k.why);
    else foreign.push_back(name + " (" + platform::kindText(k.status.st_mode) + " uživatele " +
                           platform::userName(k.status.st_uid) + ")");
  }
  std::sort(foreign.begin(), foreign.end());
  std::sort(store.begin(), store.end());
  std::sort(versions.begin(), versions.end());
  constexpr std::size_t kListed = 10;
  auto listed = [&](const std::vector<std::string>& items, const char* between) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kListed; ++i) text += (i ? between : "") + items[i];
    if (items.size() > kListed) text += std::string(between) + "a další (celkem " + std::to_string(items.size()) + ")";
    return text;
  };
  const std::string kept = site.pathOf(d.standsAs).string();
  std::string text;
  if (!foreign.empty())
    text = "V adresáři " + was.string() + " bylo, co do databáze nepatří: " + listed(foreign, ", ") +
           ".\r\nImport to do nové databáze nepřenesl; zůstalo to " + keptIn + " program ponechal v adresáři " +
           kept + ".";
  else
    text = "Adresář " + was.string() + " program neodstranil celý; ponechal jej v adresáři " + kept + ".";
  if (!store.empty())
    text += "\r\nSoubory databáze z něj program neodstranil tam, kde je nesmí odstranit každý, kdo do něj smí "
            "zapisovat:\r\n" + listed(store, "\r\n");
  if (!versions.empty()) text += "\r\nVerze, které databáze už nemá, z něj program neodstranil:\r\n" + listed(versions, "\r\n");
  if (d.failure) text += "\r\n" + notRemovedText(site, "Adresář " + kept, d);
  return text + "\r\n" + whatToDoWithKept(d);
}

}  // namespace velan::store
