#include "store/import_lock.h"
#include "platform/file_messages.h"
#include "platform/own_files.h"
#include "platform/resolve.h"
#include "store/store_layout.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

namespace velan::store {

namespace {

// The bytes of the lock file that stand for the works (LockWork).
constexpr off_t kFirstWorkByte = static_cast<off_t>(LockWork::Import);
constexpr off_t kWorkBytes = static_cast<off_t>(LockWork::Recovery) - kFirstWorkByte + 1;
// How many times, and how long apart, a run refused the lock looks again
// where the holder's byte is not held (yet): a holder takes it just after
// the lock, and gives it up just before the lock.
constexpr int kLooks = 10;
constexpr auto kLookApart = std::chrono::milliseconds(10);

// A lock of the bytes from `first` on (or their release) by the open file
// description `fd`.
bool lockBytes(int fd, off_t first, off_t count, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = first;
  range.l_len = count;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// The work whose byte another open file description holds; nothing where
// none is held, or where what the system reports is not one of those bytes
// alone (a lock of the whole file is no word of the program's).
std::optional<LockWork> heldWork(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kFirstWorkByte;
  probe.l_len = kWorkBytes;
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
  if (probe.l_len != 1 || probe.l_start < kFirstWorkByte || probe.l_start >= kFirstWorkByte + kWorkBytes)
    return std::nullopt;
  return static_cast<LockWork>(probe.l_start);
}

}  // namespace

ImportLock::ImportLock(const platform::Folder& root, LockWork work) {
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
  for (int look = 1;; ++look) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      busy_ = false;
      // What it holds the lock for: where the system keeps no such locks,
      // a refused run says an import.
      (void)lockBytes(fd_, static_cast<off_t>(work), 1, F_RDLCK);
      return;
    }
    if (errno != EWOULDBLOCK) {
      error_ = errno;
      break;
    }
    busy_ = true;
    if (const std::optional<LockWork> held = heldWork(fd_)) {
      holder_ = *held;
      break;
    }
    // No byte held: a holder between taking the lock and its byte (or
    // between giving up its byte and the lock), or one of a build that
    // holds none, which is an import.
    if (look == kLooks) break;
    std::this_thread::sleep_for(kLookApart);
  }
  ::close(fd_);
  fd_ = -1;
}

ImportLock::~ImportLock() {
  if (fd_ < 0) return;
  // The byte goes first: no run refused the lock reads this run's work
  // once another run holds it.
  (void)lockBytes(fd_, kFirstWorkByte, kWorkBytes, F_UNLCK);
  ::close(fd_);  // closing releases the lock
}

std::string lockHolderText(LockWork work) {
  switch (work) {
    case LockWork::Import: break;
    case LockWork::VersionDeletion: return "Z databáze právě ruší staré verze jiný běh programu";
    case LockWork::VersionList:
      return "Do databáze právě zapisuje seznam verzí " + std::string(kVersionMarksFileName) + " jiný běh programu";
    case LockWork::Statistics:
      return "Do databáze právě ukládá statistiku parcel StatistikaParcel.xlsx jiný běh programu";
    case LockWork::Recovery: return "Databázi právě uvádí do pořádku po přerušeném importu jiný běh programu";
  }
  return "Do databáze právě importuje data jiný běh programu";
}

std::string importLockRefusal(const ImportLock& lock, const platform::Location& root,
                              std::string_view after) {
  const platform::Location file = root / kImportLockFileName;
  if (lock.busy()) return lockHolderText(lock.holder()) + " (zámek " + file.string() + ").\r\n" + std::string(after);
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
