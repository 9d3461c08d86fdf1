#pragma once
// A new state of the store's data folder is prepared beside it and swapped in
// at once, so that the data folder is always either the old store or the
// complete new one, whatever stops the work (a refused file, a full disk, a
// killed process).
//
//   <root>/data        the store
//   <root>/data-nova   the state being prepared (the staging folder)
//   <root>/data-stara-<12 hex digits>  the old state while it is being removed
//
// The staging folder starts either empty but for the data folder's own file
// that a new database keeps (the installed code list "cisel.dat"), or as a
// copy of the whole store. Only the store's own files are copied: what a
// user put in the data folder (a file or folder that no store holds, before
// the run or while it works) is not carried over; the old state swapped out
// (and the staging folder of a run that fails) loses only what is the
// program's by the rule of every folder it removes (store/remover.h), and
// is kept aside with the rest (notes() names it, what it holds and whose).
// A copy never gives a file or folder more rights than it had, by its mode
// or its ACL (platform::narrowCopy), nor its owner, the importing user, more
// than that user had on it (a folder as it goes in: commit()).
// Copies are hard links where the file system allows them, so a copy of a
// large store costs nothing; a file of the staging folder is therefore never
// changed in place: it is replaced (written beside and renamed, or moved
// over), which leaves the store's own file as it was.
//
// The staging folder is made by the run itself where nothing stands under
// its name, and held by its descriptor (platform::HeldFolder): private while
// the run works, everything below it is reached through the descriptor, so
// another user who renames it away and puts a link in its place leads
// nothing elsewhere.
//
// The data folder may be a link (set up by whoever installed the program),
// followed only when it, and each link on the way to the folder it leads
// to, belongs to the user who runs the program or to root
// (platform::followOwnLinks); another user's link is refused, naming it and
// its owner. Where it is followed, everything beside the folder it leads to
// is done as beside a real data folder: through the descriptor of the
// folder that holds it, never through a link.
//
// commit() gives the staging folder the mode and group of the data folder it
// replaces and exchanges the two folders in one step (renameat2 with
// RENAME_EXCHANGE, relative to the descriptor of the folder that holds
// them); where the file system cannot do that, the store is renamed away and
// the staging folder renamed in, and recoverStagedStore() completes such a
// swap that was cut between the two renames (also where start-up lacks
// renameat2's flags as well). The store in place never carries a mark that
// names it for another name (a clerk who renames it to keep it keeps it):
// the new state's mark names the store it replaces (device and inode), which
// tells that store as the program's once it is swapped out, until it is
// marked for the name it then stands under. Before and after the swap the
// data folder's name is checked to lead to the folder that was made: what
// another user put in its place never becomes the data folder. A swap that
// is refused or cut leaves the store under the data folder's name, or says
// where it is (StoreElsewhereError); start-up removes the old state only
// when a whole store of the program's stands in its place.
//
// An old state that cannot be removed (a folder in it that the importing
// user may not change) never stands in the way of a later run: it is renamed
// aside, to <root>/data-stara-<12 hex digits>, and the user is told which
// folder could not be removed and why (notes()).
//
// What a run leaves beside the data folder, and how the program tells its
// own folders there from a user's: store/leftovers.h. Start-up removes what
// a cut run left only when a whole store of the program's stands in place of
// an old state.
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "platform/folder.h"
#include "platform/sharing.h"
#include "store/leftovers.h"

namespace velan::platform {
class HeldFolder;
}

namespace velan::store {

namespace fs = std::filesystem;

// A failure of the staging folder itself (making it, copying the store into
// it, clearing what an earlier run left, the swap). Its message names the
// folders as they are: shownWithDataFolder() is not for it (nor for any
// platform::FolderError).
class StagingError : public platform::FolderError {
 public:
  using platform::FolderError::FolderError;
};
// A failure after which the store is not under the data folder's name (the
// swap could neither be completed nor undone: another user put something in
// its place): its message says where the store is, and the store is not
// "unchanged".
class StoreElsewhereError : public StagingError {
 public:
  using StagingError::StagingError;
};

// A message as the user is to read it: the staging folder of the data
// folder of the open data root `root` named as the data folder itself (the
// user knows "data", never the folder that is swapped in).
std::string shownWithDataFolder(std::string text, const platform::Folder& root);

// Brings the data folder to a whole state after an interrupted run: a swap
// cut between its two renames is completed (the staging folder is complete
// by then) or undone; leftover staging folders and old states set aside
// that this program made are removed as far as they can be, and so is the
// retired folder, but only where a whole store of the program's stands
// under the data folder's name (a real folder of the user's or root's own
// that holds each code list and table of a whole store that the old state
// holds); else an old state that is a store is left where it is, and
// `notes` (when given) says where and why. Throws StagingError for a data
// folder that is another user's link (or leads through one).
void recoverStagedStore(const platform::Folder& root, std::vector<std::string>* notes = nullptr);

// Start-up: when a run left something behind beside the data folder (a swap
// cut between its two renames, staging or retired folders, old states set
// aside, each of them a folder that this program made) and no import holds
// the lock of `root`, the swap is completed or undone and the
// leftovers are removed (recoverStagedStore(), whose notes go to `notes`). A
// clean store is not touched (not even the lock file is made), nor is what
// another user left. Returns false when an import holds the lock. Throws
// StagingError for a data folder that is another user's link (or leads
// through one): nothing beside it is touched.
// The import's work folders are not the data root's: each run's is its own
// (store/work_folders.h).
bool recoverInterruptedImport(const platform::Folder& root, std::vector<std::string>* notes = nullptr);

class StagedStore {
 public:
  enum class Start {
    NewDatabase,  // only the files a new database keeps (no tables, no territories, no version lists)
    Copy,         // the whole store
  };
  // A staging folder or retired folder that an earlier run left is removed
  // first, or set aside (a note says so); one that this program did not
  // make is left as it is and refused. Throws StagingError, or
  // platform::FileError for a link in the store (Czech), when the staging
  // folder cannot be made; a named pipe, socket or device in the store is
  // refused too, and so is a data folder that is another user's link (or
  // leads through one). StoreElsewhereError when an old state is the store
  // (recoverStagedStore()). The data folder is "data" of the open data root
  // `root`, matched without regard to letter case.
  // `clearingNotes` (when given) gets what is said of the staging folder
  // when it is removed because the run did not commit (what it kept).
  StagedStore(const platform::Folder& root, Start start, std::vector<std::string>* clearingNotes = nullptr);
  // Removes the staging folder unless it was committed (clearStaging()).
  ~StagedStore();
  StagedStore(const StagedStore&) = delete;
  StagedStore& operator=(const StagedStore&) = delete;

  // The staging folder as messages name it.
  const fs::path& folder() const { return staging_; }
  // The staging folder as the run reaches it: through its descriptor.
  platform::Location here() const;
  const fs::path& dataFolder() const { return data_; }
  // The group and rights that what the run makes for the store takes: the
  // data folder's (platform::Sharing).
  std::optional<platform::Sharing> sharing() const;

  // Makes the staging folder durable (each of its files and folders
  // synced), then swaps it in and makes the swap durable (the folder that
  // holds the data folder synced); the old state is removed afterwards, or
  // set aside when it cannot be (a note says so). Throws StagingError when
  // the swap cannot be done, also when another user renamed the staging
  // folder away or replaced the data folder since it was copied (naming
  // what stands in its place); the store is then unchanged.
  // StoreElsewhereError when the store could not be brought back under the
  // data folder's name (saying where it is).
  void commit();
  bool committed() const { return committed_; }

  // What the user is to be told although the run goes on (an old state that
  // could not be removed, naming the folder and the missing right); taken
  // once.
  std::vector<std::string> takeNotes();

 private:
  // The data folder replaced by `standing` (nothing: a zero st_mode) since
  // the run copied it.
  std::string replacedDataText(const struct stat& standing) const;

  void start(Site& site, Start start);
  // The folders copied whose owner had less on the folder of the store
  // they copy than every right, which the run's user keeps while it works,
  // take what their owner had there (by mode, an ACL's too), so that the
  // new state's folders give no more than the ones they replace: a
  // territory's folder a clerk protected with "chmod a-w" stays protected.
  void narrowOwnRights();
  // Removes the staging folder of a run that did not commit by the rule of
  // every folder the program removes (removeFolder()); what it kept goes to the
  // clearing notes.
  void clearStaging();

  fs::path data_, staging_;
  std::string name_;  // of the data folder in the folder that holds it
  struct stat dataStatus_ {};  // the data folder copied (a zero st_mode: none)
  std::unique_ptr<platform::HeldFolder> held_;
  bool committed_ = false;
  std::vector<std::string> notes_;
  bool cleared_ = false;
  std::vector<std::string>* clearingNotes_ = nullptr;
  // The folders narrowOwnRights() narrows (in the staging folder) and the
  // rights their owner is to have.
  std::vector<std::pair<fs::path, mode_t>> ownRights_;
};

// Tests: asked just before each step of the swap in commit(): the exchange
// of the two folders, and, where the exchange is refused or a first data
// folder is made, renaming the store away and the staging folder in. A
// non-zero error number refuses that step as the system would. Returns the
// previous one.
enum class SwapStep { Exchange, RenameAway, RenameIn };
using SwapHook = int (*)(SwapStep step);
SwapHook setSwapHook(SwapHook hook);

// Tests: called with each entry of the store just before the staging copy
// opens it. Returns the previous one.
using CopyObserver = void (*)(const fs::path&);
CopyObserver setCopyObserver(CopyObserver observer);

// Files of a data folder that a new database does not take over: the code
// list of the import, the version lists, the parcel statistics.
bool replacedByNewDatabase(const std::string& fileName);

}  // namespace velan::store
