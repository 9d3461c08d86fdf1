#include "store/import_lock.h"
#include "platform/file_messages.h"
#include "platform/own_files.h"
#include "platform/resolve.h"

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

std::string importLockRefusal(const ImportLock& lock, const platform::Location& root,
                              std::string_view after) {
  const platform::Location file = root / "import.lock";
  if (lock.busy())
    return "Do databáze právě importuje data jiný běh programu (zámek " + file.string() + ").\r\n" +
           std::string(after);
  // A lock refused as unsupported (flock gives EOPNOTSUPP where the file
  // system has no locks at all, ENOLCK where its lock service is missing) is
  // the file system's.
  const bool noLocks = lock.error() == ENOLCK || lock.error() == EOPNOTSUPP;
  const int error = noLocks ? ENOLCK : lock.error();
  // A lock file that stands there and may not be read is another user's.
  const bool standing = (error == EACCES || error == EPERM) && !platform::nothingAt(file);
  std::string why =
      platform::failureReason(standing ? platform::FileAction::Read : platform::FileAction::Open, file, error) + ".";
  if (error == ELOOP) why += "\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte.";
  if (noLocks)
    why += "\r\nBez zámku nelze zajistit, aby databázi neměnily dva běhy programu najednou, a proto ji program "
           "nemění. Připojte disk se zamykáním souborů, nebo dejte datový adresář " +
           root.string() + " na systém souborů, který zámky podporuje (a uveďte jej v souboru cesty.dat).";
  return "Zámek importu " + file.string() + (standing ? " nelze otevřít: " : " nelze vytvořit: ") + why;
}

}  // namespace velan::store
