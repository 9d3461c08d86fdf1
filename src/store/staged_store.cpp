#include "store/staged_store.h"

#include "store/places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdio.h>

#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/held_folder.h"
#include "platform/links.h"
#include "platform/rights.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/store_layout.h"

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

}  // namespace

namespace {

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

// The data folder of the open data root as a run reaches it. Throws
// StagingError: another user's link on the way, a way that cannot be
// followed.
Site siteOf(const platform::Folder& root) {
  const std::string name = dataNameIn(root);
  return siteFrom(platform::followOwnLinks(root, name), root.path() / name);
}

using platform::statusAt;

// Whether an entry stands under `name` beside the data folder.
bool presentAt(const Site& site, const std::string& name) { return !platform::nothingAt(site.at(name)); }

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
// umask, and get no more (the importing user keeps every right to it).
void makeFolder(const platform::Location& to, int from) {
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
}

// Whether the entry `relative` of the data folder (`folder`: a folder) is
// one that a store holds: the folders of the tables and the territories
// (named by digits) and the files the store names (isStoreFileName()),
// but the program's marks and temporary files. Anything else a user put
// there, a file named by digits too (but one in place of a territory's
// folder: inPlaceOfStoreEntry()).
bool isStoreEntry(const fs::path& relative, bool folder) {
  const std::string name = relative.filename().string();
  if (isMarkFile(name) || platform::isTempFileName(name)) return false;
  if (!relative.has_parent_path() && platform::isDigits(name)) return folder;
  return !folder && isStoreFileName(relative);
}

// Whether the entry `relative` of the data folder stands where the store
// keeps one of the other kind: a file in place of a territory's folder, a
// folder under the name of a store file. What the store holds there cannot
// be told: the entry is refused, as a territory that cannot be read is,
// never set aside nor copied.
bool inPlaceOfStoreEntry(const fs::path& relative, bool folder) {
  const std::string name = relative.filename().string();
  if (isMarkFile(name) || platform::isTempFileName(name)) return false;
  if (!folder) return !relative.has_parent_path() && isTerritoryFolderName(name);
  return isStoreFileName(relative);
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
void cloneTree(const platform::Folder& from, const fs::path& relative, const platform::Location& to) {
  for (const StoreEntry& e : entriesOf(from)) {
    if (inPlaceOfStoreEntry(relative / e.name, e.folder))
      throw platform::FileError(e.folder ? platform::missingFileText(from / e.name)
                                         : notAFolderText(from / e.name, S_IFREG, true));
    if (leftOut(relative / e.name, e.folder)) continue;
    if (e.folder) {
      const platform::Folder below = openStoreFolder(from, e.name);
      makeFolder(to / e.name, below.fd());
      cloneTree(below, relative / e.name, to / e.name);
    } else {
      linkOrCopy(from, e.name, to / e.name);
    }
  }
}

// What a message says of a store that is not under the data folder's name.
constexpr const char* kPutBackLater =
    "Až na místě adresáře {} nebude nic, program při dalším spuštění vrátí databázi na místo.";
std::string putBackLater(const fs::path& data) {
  std::string text = kPutBackLater;
  text.replace(text.find("{}"), 2, data.string());
  return text;
}

// The files whose presence makes a store whole: the code lists and, in a
// database, the territory and right-type tables.
constexpr const char* kWholeStoreFiles[][2] = {
    {nullptr, "cisel.dat"}, {nullptr, "cisel1.dat"}, {"16", "tt16.dat"}, {"18", "tt18.dat"}};

// Whether the folder `folder` beside the data folder holds a regular file
// `file` (in its folder `below`, when given), reached without following a
// link.
bool holdsFile(const Site& site, const std::string& folder, const char* below, const char* file) {
  struct stat st {};
  return platform::statusOf(site.at((below ? fs::path(folder) / below : fs::path(folder)) / file), st) &&
         S_ISREG(st.st_mode);
}

// Whether the data folder holds a whole store of the program's in place of
// the old state `retired`: a real folder of the user's or root's own, or one
// that a swap of the program's put there (whoever of the users imported),
// that holds each file of a whole store that the old state held.
bool wholeStoreInPlace(const Site& site, const std::string& retired) {
  const struct stat data = statusAt(site.fd(), site.name);
  if (!S_ISDIR(data.st_mode) || !(platform::mayLeadTheProgram(data.st_uid) || markedAt(site.at(site.name))))
    return false;
  for (const auto& [below, file] : kWholeStoreFiles)
    if (holdsFile(site, retired, below, file) && !holdsFile(site, site.name, below, file)) return false;
  return true;
}

// Whether the old state `retired` is a store (a real folder that holds
// a code list).
bool holdsAStore(const Site& site, const std::string& retired) {
  return S_ISDIR(statusAt(site.fd(), retired).st_mode) &&
         (holdsFile(site, retired, nullptr, "cisel.dat") || holdsFile(site, retired, nullptr, "cisel1.dat"));
}

// Whether the folder `name` beside the data folder holds the mark that a
// swap gives the staging folder just before it goes in: complete, and to be
// the data folder.
bool markedForData(const Site& site, const std::string& name) {
  int error = 0;
  const platform::Folder folder = platform::folderAt(site.at(name), error);
  const auto names = folder.isOpen() ? markedNames(folder) : std::nullopt;
  return names && std::find(names->begin(), names->end(), name) != names->end() &&
         std::find(names->begin(), names->end(), site.name) != names->end();
}

// Renames the entry `from` beside the data folder to `to` where nothing of
// that name stands (a file system without renameat2's flags takes a plain
// rename). 0, or the system's error number.
int renameBeside(const Site& site, const std::string& from, const std::string& to) {
  return platform::renameWhereFree(site.at(from), site.at(to));
}

// The folder `name` beside the data folder, open, when it is the old store
// that a swap took out: the mark of the new state names it
// (replacesLine()), in place, or staged to go in where the data folder's
// name is free (a swap cut between its two renames). Where a folder stands
// under the data folder's name that the new state is not, the store was
// never swapped out: a clerk renamed it. Not open otherwise. `by`: the
// writers of the mark that names it.
struct SwappedOut {
  platform::Folder folder;
  Writers by;
};
SwappedOut swappedOutAt(const Site& site, const std::string& name) {
  int error = 0;
  platform::Folder folder = platform::folderAt(site.at(name), error);
  struct stat st {};
  if (!folder.isOpen() || !platform::statusOf(folder.here(), st)) return {};
  const bool dataFree = !presentAt(site, site.name);
  for (const std::string& by : {site.name, site.staging()}) {
    if (by == name || (by == site.staging() && !dataFree)) continue;
    const platform::Folder newState = platform::folderAt(site.at(by), error);
    const auto names = newState.isOpen() ? markedNames(newState) : std::nullopt;
    if (names && namesReplaced(*names, st)) return {std::move(folder), markWriters(newState)};
  }
  return {};
}

// Whether the data folder holds a mark of the program's (one that names this
// very folder) that gives it another name than its own, or names the old
// store it replaced: a swap cut before it marked the one it swapped in as
// the data folder alone.
bool dataMarkStale(const Site& site, const platform::Folder& data) {
  const auto names = markedNames(data);
  return names && *names != std::vector<std::string>{site.name};
}

// The mark of the data folder set right (it names the data folder alone).
void settleDataMark(const Site& site) {
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  if (data.isOpen() && dataMarkStale(site, data)) (void)markFolder(data, {site.name});
}

// Where a swap without the exchange renamed the old store away: a name set
// aside whose folder holds a store and is marked for the data folder's name
// as well (until the swap is done); else the old state's name, as an
// earlier build named it.
std::string oldStoreName(const Site& site) {
  if (presentAt(site, site.retired())) return site.retired();
  for (const std::string& aside : asideFolders(site)) {
    int error = 0;
    const platform::Folder folder = platform::folderAt(site.at(aside), error);
    const auto names = folder.isOpen() ? markedNames(folder) : std::nullopt;
    if (names && std::find(names->begin(), names->end(), site.name) != names->end() && holdsAStore(site, aside))
      return aside;
  }
  return site.retired();
}

// Brings the data folder to a whole state after an interrupted run (see
// recoverStagedStore()). Returns false when the old state is left where it
// is as the store (`notes` says where and why). A staging folder left that
// could not be removed is said in `leftovers`, when given.
bool recoverAt(const Site& site, std::vector<std::string>& notes, std::vector<std::string>* leftovers = nullptr) {
  const std::string staging = site.staging(), retired = oldStoreName(site);
  bool kept = false;
  if (!presentAt(site, site.name)) {
    // The swap without exchange was cut after the store was renamed away:
    // the staging folder goes in where it was marked to go in (it is
    // complete then), else the old store comes back.
    int error = markedForData(site, staging) ? renameBeside(site, staging, site.name) : ENOENT;
    if (error != 0 && (programsFolder(site, retired) || swappedOutAt(site, retired).folder.isOpen())) {
      error = renameBeside(site, retired, site.name);
      if (error != 0 && holdsAStore(site, retired)) {
        notes.push_back("Databáze je po přerušené výměně dat v adresáři " + site.pathOf(retired).string() +
                        "; zpět na " + site.data.string() + " ji nelze přejmenovat: " +
                        platform::failureReason(platform::FileAction::Remove, site.at(retired), error) +
                        ".\r\nPřejmenujte ji jako uživatel, který k tomu má právo (nebo jako správce).");
        kept = true;
      }
    }
  }
  // The old store a swap took out, told by the new state's mark (settled
  // only once it is gone); what was kept of a folder found marked is said.
  std::vector<std::string>& keptNotes = leftovers ? *leftovers : notes;
  const SwappedOut outStaging = swappedOutAt(site, staging), outRetired = swappedOutAt(site, retired);
  // What is left of a folder cleared here is said once: the folders set
  // aside are not cleared again in the same run, and an import does not
  // say again what could not be removed of a folder set aside (start-up
  // does).
  std::vector<std::string> handled;
  if (outStaging.folder.isOpen())
    handled.push_back(clearNotingKept(site, staging, keptNotes, &outStaging.folder, &outStaging.by));
  else handled.push_back(clearLeftover(site, staging, keptNotes, leftovers != nullptr));
  // The old state goes only when a whole store of the program's stands in
  // its place: one that another user put there in the midst of a swap never
  // takes the store's place for good.
  if (!kept && presentAt(site, retired)) {
    const bool programs = outRetired.folder.isOpen() || programsFolder(site, retired);
    if (!programs || wholeStoreInPlace(site, retired)) {
      // An empty folder, or the program's (the old store swapped out, as it
      // was opened).
      if (outRetired.folder.isOpen())
        handled.push_back(clearNotingKept(site, retired, keptNotes, &outRetired.folder, &outRetired.by));
      else handled.push_back(clearNotingKept(site, retired, keptNotes));
    } else if (holdsAStore(site, retired)) {
      const struct stat data = statusAt(site.fd(), site.name);
      const std::string standing = S_ISDIR(data.st_mode) && platform::mayLeadTheProgram(data.st_uid)
                                       ? "adresář, který neobsahuje celou databázi"
                                       : platform::standingText(data);
      notes.push_back("Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                      site.pathOf(retired).string() + "; program jej neodstranil, protože na místě adresáře " +
                      site.data.string() + " je " + standing + ".\r\n" + putBackLater(site.data));
      kept = true;
    }
  }
  settleDataMark(site);
  handled.push_back(retired);
  for (const std::string& aside : asideFolders(site))
    if (std::find(handled.begin(), handled.end(), aside) == handled.end())
      (void)clearNotingKept(site, aside, keptNotes, nullptr, nullptr, leftovers == nullptr);
  return !kept;
}

// Whether an interrupted run left something beside the data folder that
// start-up is to bring in order.
bool leftoversAt(const Site& site) {
  const std::string retired = oldStoreName(site);
  if (!presentAt(site, site.name))
    return markedForData(site, site.staging()) || programsFolder(site, retired) ||
           swappedOutAt(site, retired).folder.isOpen();
  int error = 0;
  const platform::Folder data = platform::folderAt(site.at(site.name), error);
  return clearable(site, site.staging()) || clearable(site, retired) || !asideFolders(site).empty() ||
         (data.isOpen() && dataMarkStale(site, data));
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

void recoverStagedStore(const platform::Folder& root, std::vector<std::string>* notes) {
  std::vector<std::string> said;
  (void)recoverAt(siteOf(root), said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
}

bool recoverInterruptedImport(const platform::Folder& root, std::vector<std::string>* notes) {
  const Site site = siteOf(root);
  if (!leftoversAt(site)) return true;
  const ImportLock lock(root);
  if (!lock.held()) return false;
  std::vector<std::string> said;
  (void)recoverAt(site, said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
  return true;
}

StagedStore::StagedStore(const platform::Folder& root, Start start, std::vector<std::string>* clearingNotes)
    : clearingNotes_(clearingNotes) {
  Site site = siteOf(root);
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
  if (!recoverAt(site, kept, &notes_)) throw StoreElsewhereError(kept.front());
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
      cloneTree(data, {}, to);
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
  const Cleared d = clearAway(site, held_->name(), &held_->folder());
  std::vector<std::string> said;
  if (!d.mistaken.empty())
    said.push_back(mistakenText(site, "Adresář " + staging_.string() + ", ve kterém import připravoval nová data,", d));
  else if (!d.kept.empty())
    said.push_back(keptStateText(site, d, staging_, "v adresáři, ve kterém import připravoval nová data; ten"));
  else if (d.failure && !d.failure->foreign)
    said.push_back(notRemovedText(site, "Adresář " + staging_.string() + ", ve kterém import připravoval nová data,", d));
  if (clearingNotes_) clearingNotes_->insert(clearingNotes_->end(), said.begin(), said.end());
}

std::vector<std::string> StagedStore::takeNotes() { return std::exchange(notes_, {}); }

std::optional<platform::Sharing> StagedStore::sharing() const { return held_->sharing(); }

namespace {

using platform::sameEntry;

SwapHook swapHook = nullptr;

// Takes the step `step` of the swap: `rename` runs unless the test hook
// refuses it. 0, or the system's error number (as the system would say it).
template <typename Rename>
int swapStep(SwapStep step, Rename rename) {
  if (swapHook)
    if (const int refused = swapHook(step)) return refused;
  return rename();
}

}  // namespace

SwapHook setSwapHook(SwapHook hook) { return std::exchange(swapHook, hook); }

void StagedStore::commit() {
  platform::HeldFolder& held = *held_;
  // Every file was written beside its name and renamed in; each file and
  // folder of the staging folder is made durable before the swap, which is
  // the last step, so that a power cut never leaves a store of empty files.
  // It is synced through its descriptor: a link put in its place leads the
  // sync nowhere.
  try {
    platform::syncFolderTree(here());
  } catch (const StagingError&) {
    throw;
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  const int root = held.holderFd();
  const std::string dataName = name_, stagingName = held.name();
  const Site site{held.holder(), name_, data_};
  auto stagingRenamed = [this](const struct stat& standing) {
    const std::string moved =
        "Adresář " + staging_.string() + ", ve kterém import připravil nová data, byl během importu přejmenován";
    if (standing.st_mode == 0) return StagingError(moved + ".\r\nNová data proto do databáze nepřešla.");
    return StagingError(moved + "; na jeho místě je nyní " + platform::standingText(standing) +
                        ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.");
  };
  auto dataHoldsNewState = [&] { return held.is(statusAt(root, dataName)); };
  // Why the data folder cannot be replaced (the system's error number of
  // the step refused, `target` the name it was to take): what stands there,
  // or the missing right.
  auto cannotReplace = [&](int error, const std::string& target) {
    const struct stat standing = statusAt(root, target);
    std::string why;
    if ((error == EEXIST || error == ENOTEMPTY) && standing.st_mode != 0)
      why = target == dataName ? "během výměny se na jeho místě objevil " + platform::standingText(standing)
                               : "na místě adresáře " + (data_.parent_path() / target).string() + " stojí " +
                                     platform::standingText(standing);
    else
      why = platform::failureReason(platform::FileAction::Remove, site.at(dataName), error);
    return "Adresář " + data_.string() + " nelze nahradit novými daty: " + why + ".";
  };
  // The old data folder, held by its descriptor while it is swapped out: the
  // one the run copied, or nothing when there was none.
  int openError = 0;
  const platform::Folder old = platform::folderAt(site.at(dataName), openError);
  struct stat oldStatus {};
  if (!old.isOpen() && openError != ENOENT) {
    const struct stat standing = statusAt(root, dataName);
    if (standing.st_mode != 0 && !S_ISDIR(standing.st_mode)) throw StagingError(replacedDataText(standing));
    throw StagingError(cannotReplace(openError, dataName));
  }
  if (old.isOpen() && !platform::statusOf(old.here(), oldStatus)) throw StagingError(cannotReplace(errno, dataName));
  if ((old.isOpen() || dataStatus_.st_mode != 0) && !sameEntry(oldStatus, dataStatus_))
    throw StagingError(replacedDataText(statusAt(root, dataName)));
  // The new data folder takes the mode and group of the one it replaces (a
  // group the user is not in stays the user's own); a first data folder
  // those that the folder that holds it gives (platform::Sharing).
  if (old.isOpen()) {
    (void)::fchown(held.fd(), static_cast<uid_t>(-1), oldStatus.st_gid);
    (void)::fchmod(held.fd(), oldStatus.st_mode & 07777);
  } else if (held.sharing()) {
    platform::giveShared(held.fd(), *held.sharing(), true);
  }
  // Marks tell what the swap leaves at each step, so that a run cut at any
  // of them leaves nothing its next run cannot clear: the new state, about
  // to go in, is marked for its own name and the data folder's, and names
  // the store it replaces (unless that holds what a user put there, which
  // stays); the store swapped out is marked for the name it took only once
  // it is no longer the data folder. No mark lets a folder count as the
  // program's under a name it does not give (a clerk's copy of the store
  // renamed to "data-stara", say).
  const bool oldGoes = old.isOpen();
  std::vector<std::string> newNames{stagingName, dataName};
  if (oldGoes) newNames.push_back(replacesLine(oldStatus));
  (void)markFolder(held.folder(), newNames, held.sharing());
  // Where the old store goes on a file system without the exchange.
  std::string retiredName;
  fs::path retired;
  auto markOld = [&](const std::string& as) {
    if (oldGoes) (void)markFolder(old, {as}, platform::sharingOf(oldStatus));
  };
  // The old store, renamed away to `retired`, comes back under the data
  // folder's name, and `failure` is said; where it cannot come back, the
  // run says where it is.
  auto putBack = [&](const std::string& failure) {
    if (renameBeside(site, retiredName, dataName) == 0) {
      markOld(dataName);
      throw StagingError(failure);
    }
    throw StoreElsewhereError(failure + "\r\nDatabáze (bez nových dat) je nyní v adresáři " + retired.string() +
                              "; co stojí na místě adresáře " + data_.string() + ", program nezměnil. " +
                              putBackLater(data_));
  };

  struct stat standing {};
  if (!held.inPlace(&standing)) throw stagingRenamed(standing);

  // The swap itself is made durable before the run reports success; the
  // old store now stands as `oldName`: it is marked for that name, then the
  // data folder's mark names it alone.
  auto swapped = [&](const std::string& oldName) {
    committed_ = true;
    try {
      platform::syncFolder(root, data_.parent_path());
    } catch (const platform::FileError& e) {
      notes_.push_back(std::string(e.what()) + "\r\nNová data jsou v databázi, ale nemusí přečkat výpadek napájení.");
    }
    if (!oldName.empty()) markOld(oldName);
    (void)markFolder(held.folder(), {dataName}, held.sharing());
  };
  // The old state that this run swapped out (`name` in the root) is the
  // program's, whoever imported it: set aside and emptied through its
  // descriptor of what the rule of every folder the program removes lets
  // it remove; what it kept, or could not remove, is said.
  auto clearOldState = [&](const std::string& name) {
    const Cleared d = clearAway(site, name, &old);
    if (!d.mistaken.empty())
      notes_.push_back(mistakenText(site, "Starý stav databáze v adresáři " + (data_.parent_path() / name).string(), d));
    else if (!d.kept.empty())
      notes_.push_back(keptStateText(site, d, data_, "ve starém stavu databáze, který"));
    else if (d.failure && !d.failure->foreign)
      notes_.push_back(
          notRemovedText(site, "Starý stav databáze v adresáři " + (data_.parent_path() / name).string(), d));
  };
  // What another user put under the staging folder's name between the look
  // and the rename never stays in place of the data folder: it goes back,
  // and the run says what it is.
  auto stagingRenamedNow = [&] { return stagingRenamed(statusAt(root, stagingName)); };
  auto renameIn = [&] {
    return swapStep(SwapStep::RenameIn, [&] { return renameBeside(site, stagingName, dataName); });
  };

  if (!old.isOpen()) {
    if (renameIn() != 0) throw StagingError("Adresář " + data_.string() + " nelze vytvořit.");
    if (!dataHoldsNewState()) {
      (void)renameBeside(site, dataName, stagingName);
      throw stagingRenamedNow();
    }
    swapped({});
    return;
  }
  auto exchange = [&] { return platform::exchangeEntries(site.at(stagingName), site.at(dataName)); };
  if (swapStep(SwapStep::Exchange, exchange) == 0) {
    if (!dataHoldsNewState()) {
      (void)exchange();
      throw stagingRenamedNow();
    }
    swapped(stagingName);
    clearOldState(stagingName);
    return;
  }
  // A file system without the exchange: the store is renamed away, to a
  // name of the program's own under which nothing stands (marked for it
  // before, so that a cut leaves nothing a later run cannot clear; a
  // clerk's folder under any other name is never in the way), and the
  // staging folder renamed in (recoverStagedStore() completes a swap cut
  // between the two). Whatever another user puts under the data folder's
  // name in between, the old store comes back under it, or the run says
  // where it is.
  retiredName = freeAsideName(site);
  if (retiredName.empty()) throw StagingError(cannotReplace(ENOENT, dataName));
  retired = data_.parent_path() / retiredName;
  if (oldGoes) (void)markFolder(old, {dataName, retiredName}, platform::sharingOf(oldStatus));
  if (const int error = swapStep(SwapStep::RenameAway, [&] { return renameBeside(site, dataName, retiredName); })) {
    markOld(dataName);
    throw StagingError(cannotReplace(error, retiredName));
  }
  if (const int error = renameIn()) putBack(cannotReplace(error, dataName));
  if (!dataHoldsNewState()) {
    // What stood under the staging folder's name goes back there.
    if (renameBeside(site, dataName, stagingName) != 0) putBack(cannotReplace(EEXIST, dataName));
    putBack(stagingRenamedNow().what());
  }
  swapped({});  // marked for its new name before the new state went in
  clearOldState(retiredName);
}

std::string keptStateText(const Site& site, const Cleared& d, const fs::path& was, const std::string& keptIn) {
  std::vector<std::string> foreign, store;
  for (const Kept& k : d.kept) {
    const fs::path inside = k.entry.lexically_relative(site.pathOf(d.standsAs));
    const std::string name = inside.empty() || *inside.begin() == ".." ? k.entry.string() : inside.string();
    if (k.storeFile) store.push_back(name + ": " + k.why);
    else foreign.push_back(name + " (" + platform::kindText(k.status.st_mode) + " uživatele " +
                           platform::userName(k.status.st_uid) + ")");
  }
  std::sort(foreign.begin(), foreign.end());
  std::sort(store.begin(), store.end());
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
  if (d.failure) text += "\r\n" + notRemovedText(site, "Adresář " + kept, d);
  return text + "\r\n" + whatToDoWithKept(d.kept, d.clearedLater);
}

}  // namespace velan::store
