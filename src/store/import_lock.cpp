#include "store/import_lock.h"
#include "platform/own_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velan::store {

ImportLock::ImportLock(const platform::Folder& root) {
  if (!root.isOpen()) {
    error_ = ENOENT;
    return;
  }
  // Never through a link. A lock file that stands there is opened as it
  // stands, for reading only where the user may not write it (the lock
  // holds as well); one is made only where nothing stands, and takes the
  // group and rights of the data root, so that the next member of the
  // group may take the lock too (platform::openOrMakeShared).
  fd_ = platform::openOrMakeShared(root / kImportLockFileName, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, true);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;
    error_ = busy_ ? 0 : errno;
    ::close(fd_);
    fd_ = -1;
  }
}

ImportLock::~ImportLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace velan::store
