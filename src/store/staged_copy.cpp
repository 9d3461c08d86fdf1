#include "store/staged_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/copying.h"
#include "platform/descriptor.h"
#include "platform/folder_making.h"
#include "platform/held_folder.h"
#include "platform/links.h"
#include "platform/listing.h"
#include "platform/resolve.h"
#include "platform/rights.h"
#include "platform/temp_names.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/marks.h"
#include "store/places.h"
#include "store/remover.h"
#include "store/staged_internal.h"
#include "store/store_layout.h"
#include "store/store_names.h"

namespace velan::store {

namespace {

// The refusal of a data folder that is, or leads through, a link of
// another user's (`at`, as it stands).
std::string foreignDataLinkText(const fs::path& data, const fs::path& at, const struct stat& st) {
  return platform::foreignLinkText("Adresář", data, at, st,
                                   "Program pracuje s databází přes symbolický odkaz jen tehdy, když odkaz (i každý "
                                   "další na cestě k ní) patří uživateli, který program spouští, nebo správci "
                                   "systému (root).");
}

Site siteFrom(platform::LinkEnd end, const fs::path& given) {
  if (end.foreign) throw StagingError(foreignDataLinkText(given, end.shown, end.status));
  if (!end.holder.isOpen())
    throw StagingError("Adresář " + given.string() + " nelze otevřít: " + platform::wayFailureReason(end) + ".");
  const fs::path shown = end.shown;
  return Site{platform::Folder(std::move(end.holder), shown.parent_path()), end.name, shown};
}

// The name of the data folder in the open data root: "data", matched
// without regard to letter case.
std::string dataNameIn(const platform::Folder& root) {
  const auto found = platform::findNoCase(root.here(), "data");
  return found ? found->filename().string() : std::string("data");
}

}  // namespace

// The data folder of the open data root as a run reaches it. Throws
// StagingError: another user's link on the way, a way that cannot be
// followed.
Site staged::siteOf(const platform::Folder& root) {
  const std::string name = dataNameIn(root);
  return siteFrom(platform::followOwnLinks(root, name), root.path() / name);
}

namespace {

using platform::statusAt;

CopyObserver copyObserver = nullptr;

// A folder of the store that cannot be opened or listed (the system's error
// number `error`), said with why.
[[noreturn]] void cannotList(const platform::Location& folder, int error) {
  throw platform::FileError(unreadFolderText(folder, error, true) + ".");
}

// Below the data folder the store holds folders and regular files only; a
// link there (also one that points at itself) is damage or was planted, and
// is never copied or followed. It is judged through the folder it was found
// in.
[[noreturn]] void linkInStore(const platform::Location& link) {
  throw platform::FileError(platform::linkRefusedText("V databázi je místo souboru nebo adresáře", link,
                                                      "Databáze smí obsahovat jen obyčejné soubory a adresáře"));
}

[[noreturn]] void cannotCopy(const fs::path& from, const fs::path& to, const std::string& why) {
  throw StagingError("Soubor " + from.string() + " nelze zkopírovat do " + to.string() + ": " + why + ".");
}

// Below the data folder the store holds folders and regular files only; a
// named pipe, socket or device there is damage or was planted, and is
// neither opened nor left out of the copy in silence.
[[noreturn]] void noFileInStore(const fs::path& entry, mode_t mode) {
  throw StagingError("V databázi je místo souboru " + entry.string() + " " + platform::kindText(mode) +
                     ".\r\nDatabáze smí obsahovat jen obyčejné soubory a adresáře.");
}

// Links (or copies) the store's file `name` of the open folder `folder` as
// `to`. The file is opened relative to its folder, never through a link and
// without waiting (an entry swapped for a named pipe since the folder was
// listed would wait for a writer for ever), and only a regular file is
// taken; the hard link is kept only when it names the file that was opened.
void linkOrCopy(const platform::Folder& folder, const std::string& name, const platform::Location& to) {
  const platform::Location from = folder / name;
  if (copyObserver) copyObserver(from.path());
  const platform::Descriptor in(
      platform::openBelow(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!in.isOpen()) {
    const int error = errno;
    if (error == ELOOP) linkInStore(from);
    if (error == ENOENT) cannotCopy(from.path(), to.path(), "soubor mezitím přestal existovat");
    cannotCopy(from.path(), to.path(), platform::failureReason(platform::FileAction::Read, from, error));
  }
  struct stat st {};
  if (::fstat(in.fd(), &st) != 0 || !S_ISREG(st.st_mode)) noFileInStore(from.path(), st.st_mode);
  // The copy lies in the staging folder, which the run holds: it is reached
  // through its descriptor. A file without the group and rights that the
  // store's files get is copied into that group, with no right that it did
  // not give (platform::copyBytes).
  const platform::Place target = platform::placeOf(to);
  const bool shared = !target.sharing || platform::isShared(st, *target.sharing);
  if (shared && target.error == 0 && ::linkat(folder.fd(), name.c_str(), target.at, target.name.c_str(), 0) == 0) {
    if (platform::sameEntry(statusAt(target.at, target.name), st)) return;
    (void)platform::removeFile(to);  // the entry changed meanwhile: what was opened is copied
  }
  if (const int error = platform::copyBytes(in.fd(), to)) {
    if (error == ENOSPC || error == EDQUOT) throw StagingError(platform::cannotWriteText(to, error));
    cannotCopy(from.path(), to.path(), platform::failureReason(platform::FileAction::Open, to, error));
  }
}

// An entry of an open folder of the store as it stands (a link is not
// followed): a link is refused, and so is anything that is neither a folder
// nor a regular file. Its name and whether it is a folder.
struct StoreEntry {
  std::string name;
  bool folder = false;
};

// The entries of the open folder `folder`, each looked at relative to the
// folder's descriptor; an entry gone meanwhile is left out.
std::vector<StoreEntry> entriesOf(const platform::Folder& folder) {
  int error = 0;
  std::vector<StoreEntry> entries;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(folder.fd(), error)) {
    const platform::Location entry = folder / e.name;
    // No right to enter the folder: said of the folder, with whose it is.
    if (e.statusError == EACCES) cannotList(folder.here(), e.statusError);
    if (e.statusError) throw platform::FileError(platform::cannotReadText(entry));
    const mode_t mode = e.status.st_mode;
    if (S_ISLNK(mode)) linkInStore(entry);
    if (!S_ISDIR(mode) && !S_ISREG(mode)) noFileInStore(entry.path(), mode);
    entries.push_back({e.name, S_ISDIR(mode)});
  }
  if (error) cannotList(folder.here(), error);
  return entries;
}

// Opens the folder `name` of the open folder `folder`, never through a link
// (an entry swapped for a link since it was listed is refused as one).
platform::Folder openStoreFolder(const platform::Folder& folder, const std::string& name) {
  const platform::Location entry = folder / name;
  int error = 0;
  platform::Folder below = platform::folderAt(entry, error);
  if (below.isOpen()) return below;
  if (error == ELOOP) linkInStore(entry);
  if (error == ENOTDIR) {
    struct stat st {};
    (void)platform::statusOf(entry, st);
    if (S_ISLNK(st.st_mode)) linkInStore(entry);
    noFileInStore(entry.path(), st.st_mode);
  }
  cannotList(entry, error);
}

// Makes the folder `to` of the staging folder (through the staging folder's
// descriptor), with the group that the store's folders get (that of the
// data folder) and the rights of the store's folder `from` that it copies,
// so that other users keep what they had whatever the importing user's
// umask, and get no more. The importing user keeps every right to it while
// the run works; where that user had less on the folder copied (a clerk's
// "chmod a-w"), what that user had is noted in `owner` (its place in the
// staging folder, and those rights), for the copy to take before it goes in
// (StagedStore::narrowOwnRights()).
void makeFolder(const platform::Location& to, const fs::path& relative, int from,
                std::vector<std::pair<fs::path, mode_t>>& owner) {
  try {
    platform::makeFolders(to);
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  struct stat source {}, made {};
  int error = 0;
  const platform::Descriptor folder = platform::openFolder(to, error);
  if (!folder.isOpen() || ::fstat(from, &source) != 0 || ::fstat(folder.fd(), &made) != 0) return;
  (void)::fchmod(folder.fd(), (made.st_mode | source.st_mode | S_IRWXU) & 07777);
  platform::narrowCopy(folder.fd(), from);
  if (const mode_t had = platform::ownRightsOn(from, source); had != 07) owner.emplace_back(relative, had);
}

// What the copy of the store leaves where it is: an entry that is no store
// file is not carried over into the new state (a file a user put there
// keeps its rights and its place, in the old state, which keeps it), and
// neither is the program's mark, nor its own temporary file that a cut run
// left.
bool leftOut(const fs::path& relative, bool folder) { return !isStoreEntry(relative, folder); }

// Copies the store's folders and files of the open folder `from`
// (`relative` in the data folder) into the folder `to`, every folder below
// it opened through the one that holds it; anything else below the data
// folder (a link, a device, a named pipe) is refused, and so is an entry
// in place of a store entry of the other kind (inPlaceOfStoreEntry()).
// What is no store file is left where it is (leftOut()).
void cloneTree(const platform::Folder& from, const fs::path& relative, const platform::Location& to,
               std::vector<std::pair<fs::path, mode_t>>& owner) {
  for (const StoreEntry& e : entriesOf(from)) {
    if (inPlaceOfStoreEntry(relative / e.name, e.folder))
      throw platform::FileError(e.folder ? platform::missingFileText(from / e.name)
                                         : notAFolderText(from / e.name, S_IFREG, true));
    if (leftOut(relative / e.name, e.folder)) continue;
    if (e.folder) {
      const platform::Folder below = openStoreFolder(from, e.name);
      makeFolder(to / e.name, relative / e.name, below.fd(), owner);
      cloneTree(below, relative / e.name, to / e.name, owner);
    } else {
      linkOrCopy(from, e.name, to / e.name);
    }
  }
}

}  // namespace

CopyObserver setCopyObserver(CopyObserver observer) { return std::exchange(copyObserver, observer); }

bool replacedByNewDatabase(const std::string& fileName) {
  return (isDataFolderFileName(fileName) && !platform::equalsNoCase(fileName, kCodeListFileName)) ||
         isMarkFile(fileName);
}

std::string shownWithDataFolder(std::string text, const platform::Folder& root) {
  // The staging folder lies beside the folder the data folder leads to
  // (where a run would reach it), else beside the data folder as it is.
  const std::string name = dataNameIn(root);
  const fs::path given = root.path() / name;
  const platform::LinkEnd end = platform::followOwnLinks(root, name);
  const fs::path reached = end.holder.isOpen() ? end.shown : given;
  const std::string staging = (reached.parent_path() / (reached.filename().string() + "-nova")).string();
  const std::string data = given.string();
  for (std::size_t at = text.find(staging); at != std::string::npos; at = text.find(staging, at + data.size()))
    text.replace(at, staging.size(), data);
  return text;
}

StagedStore::StagedStore(const platform::Folder& root, Start start, std::vector<std::string>* clearingNotes)
    : clearingNotes_(clearingNotes) {
  Site site = staged::siteOf(root);
  this->start(site, start);
}

void StagedStore::start(Site& site, Start start) {
  data_ = site.data;
  name_ = site.name;
  staging_ = site.pathOf(site.nameOf("-nova"));
  // An old state left where it is as the store stops the run: it is not
  // cleared away as a leftover.
  // What could not be removed of a staging folder left is set aside, or
  // stops the run; an old state that the program did not make (a clerk's
  // copy of old data) stays where it is, and is in the way only of a swap
  // that needs its name.
  std::vector<std::string> kept;
  if (!staged::recoverAt(site, kept, &notes_)) throw StoreElsewhereError(kept.front());
  // The staging folder is made by this run, held by its descriptor and
  // private until it is swapped in; whatever stands under its name (put
  // there by another user since it was cleared away) stops the run. It
  // holds the program's mark from the moment it is made.
  try {
    held_ = std::make_unique<platform::HeldFolder>(
        site.holder, site.staging(), [&](const platform::Folder& folder) { (void)markFolder(folder, {site.staging()}); }, kStagingMode);
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  // What was made of a copy that fails (a refused link, a full disk) goes
  // with it.
  try {
    // The store, opened through the folder that holds it and never through
    // a link: the one that commit() swaps out is this one.
    int error = 0;
    const platform::Folder data = platform::folderAt(site.at(name_), error);
    // What the run makes there takes the group and rights of the data folder
    // (of the folder that holds it, for a first data folder), so that the
    // store stays every member's whoever imports, whatever the umask.
    if (!data.isOpen()) {
      if (error == ENOENT) {  // a first store
        struct stat holder {};
        if (::fstat(site.fd(), &holder) == 0) {
          held_->shareLike(platform::sharingOf(holder));
          (void)markFolder(held_->folder(), {site.staging()}, platform::sharingOf(holder));
        }
        return;
      }
      const struct stat standing = statusAt(site.fd(), name_);
      if (standing.st_mode != 0 && !S_ISDIR(standing.st_mode)) throw StagingError(replacedDataText(standing));
      cannotList(site.at(name_), error);
    }
    if (!platform::statusOf(data.here(), dataStatus_)) cannotList(data.here(), errno);
    held_->shareLike(platform::sharingOf(dataStatus_));
    (void)markFolder(held_->folder(), {site.staging()}, platform::sharingOf(dataStatus_));
    const platform::Location to = here();
    if (start == Start::Copy) {
      cloneTree(data, {}, to, ownRights_);
      return;
    }
    // A new database keeps the data folder's own files (the installed code
    // list), without the tables, the territories and what described the
    // old database.
    for (const StoreEntry& e : entriesOf(data))
      if (!leftOut(e.name, e.folder) && !e.folder && !replacedByNewDatabase(e.name))
        linkOrCopy(data, e.name, to / e.name);
  } catch (...) {
    clearStaging();
    throw;
  }
}

platform::Location StagedStore::here() const { return held_->folder().here(); }

void StagedStore::narrowOwnRights() {
  for (const auto& [relative, had] : ownRights_) {
    int error = 0;
    const platform::Folder folder = platform::folderAt(held_->folder() / relative, error);
    struct stat st {};
    if (!folder.isOpen() || ::fstat(folder.fd(), &st) != 0) continue;
    (void)::fchmod(folder.fd(), (st.st_mode & 07077) | ((((st.st_mode >> 6) & 07) & had) << 6));
  }
}

std::string StagedStore::replacedDataText(const struct stat& standing) const {
  if (standing.st_mode == 0)
    return "Adresář " + data_.string() +
           " byl během importu přejmenován nebo odstraněn.\r\nNová data proto do databáze nepřešla.";
  return "Adresář " + data_.string() + " byl během importu nahrazen: na jeho místě je nyní " +
         platform::standingText(standing) +
         ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.";
}

StagedStore::~StagedStore() {
  if (!committed_) clearStaging();
}

void StagedStore::clearStaging() {
  if (!held_ || cleared_) return;
  cleared_ = true;
  // Open to the members of the data folder's group once the swap gave it
  // the data folder's rights: it goes by the rule of every folder the
  // program removes, and what it kept is said.
  const Site site{held_->holder(), name_, data_};
  const FolderRemoval r = removeFolder(site, held_->name(), &held_->folder());
  const std::string note =
      removalNote(site, "Adresář " + staging_.string() + ", ve kterém import připravoval nová data,", r, [&] {
        return keptStateText(site, r, staging_, "v adresáři, ve kterém import připravoval nová data; ten");
      });
  if (note.empty()) return;
  if (clearingNotes_) clearingNotes_->push_back(note);
}

std::vector<std::string> StagedStore::takeNotes() { return std::exchange(notes_, {}); }

std::optional<platform::Sharing> StagedStore::sharing() const { return held_->sharing(); }

}  // namespace velan::store
