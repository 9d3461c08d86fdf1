#pragma once
// A new state of the store's data folder is prepared beside it and swapped in
// at once, so that the data folder is always either the old store or the
// complete new one, whatever stops the work (a refused file, a full disk, a
// killed process).
//
//   <root>/data        the store
//   <root>/data-nova   the state being prepared (the staging folder)
//   <root>/data-stara  the old state while it is being removed
//
// The staging folder starts either empty but for the data folder's own files
// that a new database keeps (the installed code list "cisel.dat" and other
// files that are not part of a database), or as a copy of the whole store.
// Copies are hard links where the file system allows them, so a copy of a
// large store costs nothing; a file of the staging folder is therefore never
// changed in place: it is replaced (written beside and renamed, or moved
// over), which leaves the store's own file as it was.
//
// commit() exchanges the two folders in one step (renameat2 with
// RENAME_EXCHANGE); where the file system cannot do that, the store is renamed
// away and the staging folder renamed in, and recoverStagedStore() completes
// such a swap that was cut between the two renames.
#include <filesystem>
#include <string>

namespace velan::store {

namespace fs = std::filesystem;

fs::path stagingFolderOf(const fs::path& dataFolder);
fs::path retiredFolderOf(const fs::path& dataFolder);

// A message as the user is to read it: the staging folder of `dataFolder`
// named as the data folder itself (the user knows "data", never the folder
// that is swapped in).
std::string shownWithDataFolder(std::string text, const fs::path& dataFolder);

// Brings the data folder to a whole state after an interrupted run: a swap
// cut between its two renames is completed (the staging folder is complete
// by then) or undone; leftover staging and retired folders are removed.
void recoverStagedStore(const fs::path& dataFolder);

// The lock an import holds in the data root for its whole run (a lock on the
// file "import.lock", which the system releases when the process ends, also
// when it is killed). Start-up repairs the store only when no import holds it.
fs::path importLockPath(const fs::path& root);

class ImportLock {
 public:
  // Tries to take the lock of the data root `root`; held() says whether it
  // was taken (false: another run holds it, or the file cannot be made).
  explicit ImportLock(const fs::path& root);
  ~ImportLock();
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // True when another run holds the lock.
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// Start-up: when a run left something behind (a swap cut between its two
// renames, staging or retired folders, the work folder `workFolder`) and no
// import holds the lock of `root`, the swap is completed or undone and the
// leftovers are removed. A clean store is not touched (not even the lock
// file is made). Returns false when an import holds the lock.
bool recoverInterruptedImport(const fs::path& root, const fs::path& workFolder);

class StagedStore {
 public:
  enum class Start {
    NewDatabase,  // only the files a new database keeps (no tables, no territories, no version lists)
    Copy,         // the whole store
  };
  // Throws platform::FileError (Czech) when the staging folder cannot be made.
  StagedStore(const fs::path& dataFolder, Start start);
  // Removes the staging folder unless it was committed.
  ~StagedStore();
  StagedStore(const StagedStore&) = delete;
  StagedStore& operator=(const StagedStore&) = delete;

  const fs::path& folder() const { return staging_; }
  const fs::path& dataFolder() const { return data_; }

  // Makes the staging folder durable (each of its files and folders
  // synced), then swaps it in; the old state is removed afterwards (a failure to
  // remove it is ignored). Throws platform::FileError when the
  // swap cannot be done; the store is then unchanged.
  void commit();
  bool committed() const { return committed_; }

 private:
  fs::path data_, staging_;
  bool committed_ = false;
};

// Files of a data folder that a new database does not take over: the code
// list of the import, the version lists, the parcel statistics.
bool replacedByNewDatabase(const std::string& fileName);

}  // namespace velan::store
