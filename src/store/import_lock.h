#pragma once
// The lock an import holds in the data root for its whole run: a lock on the
// file "import.lock", which the system releases when the process ends, also
// when it is killed. The commands that change the store (the imports, the
// deletions of versions) hold it; start-up repairs what a cut run left only
// when no run holds it, and what the program writes into the store outside
// an import goes in under it too.
//
// The holder also says what it holds the lock for, so that a run refused
// the lock tells the user what runs: beside the lock on the whole file
// (flock) it holds a read lock on one byte of the file (an open file
// description's fcntl lock), the byte of its work (LockWork). Nothing is
// written into the file, so it does not matter who made it, under what
// umask, or whether the holder may write it; the system drops both locks
// with the holder, so a killed holder leaves no word behind. A run refused
// the lock asks the system which byte is held and believes no more than
// the wording; where none is (a build before this one holds it, or a file
// system that keeps no such locks), it says an import, as before.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/folder.h"

namespace velan::store {

namespace fs = std::filesystem;

inline constexpr const char* kImportLockFileName = "import.lock";

// What a run holds the import lock for. The values are the bytes of the
// lock file that stand for them: they stay as they are, so that runs of
// different builds understand each other.
enum class LockWork : int {
  Import = 1,           // an import (a new database, added territories)
  VersionDeletion = 2,  // a deletion of versions
  VersionList = 3,      // the list of versions SeznamKU.txt being written
  Statistics = 4,       // the statistics workbook StatistikaParcel.xlsx being saved
  Recovery = 5,         // the start-up completing or undoing a cut import
};

class ImportLock {
 public:
  // Tries to take the lock of the open data root `root` for `work`; held()
  // says whether it was taken (false: another run holds it, or the file
  // cannot be made).
  explicit ImportLock(const platform::Folder& root, LockWork work = LockWork::Import);
  ~ImportLock();
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // True when another run holds the lock.
  bool busy() const { return busy_; }
  // What the run that holds it does (busy() only): what its byte says, an
  // import where it says nothing.
  LockWork holder() const { return holder_; }
  // Why the lock file could not be opened (the system's error number; 0
  // when it was, or when another run holds the lock).
  int error() const { return error_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  LockWork holder_ = LockWork::Import;
  int error_ = 0;
};

// What a command that changes the store says when it cannot hold the
// import lock `lock` of the data root `root`: what the run that holds it
// does ("Do databáze právě importuje data jiný běh programu (zámek X)."),
// or why the lock file cannot be opened or made; `after` (on a line of its
// own) says what the user is to do when another run holds it, in words
// that fit whatever that run does ("…, až skončí.").
std::string importLockRefusal(const ImportLock& lock, const platform::Location& root, std::string_view after);

// The sentence of importLockRefusal that says what the run holding the
// lock does, without the lock's name and the full stop.
std::string lockHolderText(LockWork work);

}  // namespace velan::store
