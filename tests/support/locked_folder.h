#pragma once
// A folder whose entries the importing user may not remove (a folder without
// write permission for that user), for tests that run as root, whom
// permissions would not stop: while the object lives, every removal
// (platform::setRemovalRefusal) refuses every entry of the folder, wherever
// the folder is renamed to.
//
//   const velan::testing::LockedFolder locked(data / "610001");
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/removal.h"

namespace velan::testing {

class LockedFolder {
 public:
  explicit LockedFolder(const std::filesystem::path& folder) {
    if (::stat(folder.c_str(), &locked()) != 0) locked() = {};
    previous_ = platform::setRemovalRefusal(refuse);
  }
  ~LockedFolder() { platform::setRemovalRefusal(previous_); }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

 private:
  static struct stat& locked() {
    static struct stat folder {};
    return folder;
  }
  static int refuse(const std::filesystem::path& p) {
    struct stat parent {};
    if (::stat(p.parent_path().c_str(), &parent) != 0) return 0;
    return parent.st_ino != 0 && parent.st_dev == locked().st_dev && parent.st_ino == locked().st_ino ? EACCES : 0;
  }
  platform::RemovalRefusal previous_ = nullptr;
};

}  // namespace velan::testing
