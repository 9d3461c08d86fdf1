#pragma once
// The lock an import holds in the data root for its whole run: a lock on the
// file "import.lock", which the system releases when the process ends, also
// when it is killed. The commands that change the store (the imports, the
// deletions of versions) hold it; start-up repairs what a cut run left only
// when no run holds it, and what the program writes into the store outside
// an import goes in under it too.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/folder.h"

namespace velan::store {

namespace fs = std::filesystem;

inline constexpr const char* kImportLockFileName = "import.lock";

class ImportLock {
 public:
  // Tries to take the lock of the open data root `root`; held() says
  // whether it was taken (false: another run holds it, or the file cannot
  // be made).
  explicit ImportLock(const platform::Folder& root);
  ~ImportLock();
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // True when another run holds the lock.
  bool busy() const { return busy_; }
  // Why the lock file could not be opened (the system's error number; 0
  // when it was, or when another run holds the lock).
  int error() const { return error_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  int error_ = 0;
};

// What a command that changes the store says when it cannot hold the
// import lock `lock` of the data root `root`: another run holds it, or the
// lock file cannot be opened or made; `after` (on a line of its own) says
// what the user is to do when another run holds it.
std::string importLockRefusal(const ImportLock& lock, const platform::Location& root, std::string_view after);

}  // namespace velan::store
