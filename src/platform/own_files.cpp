#include "platform/own_files.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/sharing.h"

namespace velan::platform {

int openOrMakeShared(const Location& p, int flags, bool readOnlyToo) {
  // The folder that holds it, through its open folder's descriptor (a plain
  // path: opened by its path); the file itself only through it.
  Place place = heldPlaceOf(p, O_PATH);
  if (place.error) {
    errno = place.error;
    return -1;
  }
  const char* name = place.name.c_str();
  auto asItStands = [&] {
    const int fd = ::openat(place.at, name, flags | O_NOFOLLOW);
    if (fd < 0 && readOnlyToo && (errno == EACCES || errno == EPERM))
      return ::openat(place.at, name, (flags & ~O_ACCMODE) | O_RDONLY | O_NOFOLLOW);
    return fd;
  };
  int fd = asItStands();
  for (int attempt = 0; fd < 0 && errno == ENOENT && attempt < 3; ++attempt) {
    fd = ::openat(place.at, name, flags | O_NOFOLLOW | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      struct stat folder {};
      if (place.sharing) giveShared(fd, *place.sharing, false);
      else if (::fstat(place.at, &folder) == 0) giveShared(fd, sharingOf(folder), false);
    } else if (errno == EEXIST) {
      fd = asItStands();
    }
  }
  const int error = errno;
  place.holder.reset();
  errno = error;
  return fd;
}

OwnFile::OwnFile(const Location& p, Mode mode) : path_(p) {
  // Without waiting: a named pipe in the file's place would hold the
  // program until another opened it for reading. Emptied only once it is
  // known to be the program's own file (a hard link to another user's file
  // is refused, not emptied). Opened as it stands, made (shared with its
  // folder) only where nothing stands, so that the next member of a group
  // may write it too.
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : 0);
  fd_ = openOrMakeShared(p, flags, false);
  int error = fd_ < 0 ? errno : 0;
  struct stat st {};
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) error = ENXIO;
  const bool otherName = error == 0 && st.st_nlink > 1;
  if (error == 0 && !otherName && mode == Mode::Replace && ::ftruncate(fd_, 0) != 0) error = errno;
  if (error == 0 && !otherName) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    if (mode == Mode::Append) written_ = static_cast<std::uint64_t>(st.st_size);
    return;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (otherName) throw FileError(hardLinkNotWrittenText(p));
  if (error == ELOOP) throw FileError(linkNotWrittenText(p));
  throw FileError("Soubor " + p.string() + " nelze otevřít pro zápis: " + failureReason(FileAction::Open, p, error) +
                  ".");
}

OwnFile::~OwnFile() {
  try {
    close();
  } catch (const FileError&) {
    // said by close() to those who call it
  }
}

OwnFile::OwnFile(OwnFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      written_(other.written_) {}

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
  if (this != &other) {
    try {
      close();
    } catch (const FileError&) {
      // as in the destructor
    }
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    written_ = other.written_;
  }
  return *this;
}

void OwnFile::write(std::string_view bytes) {
  if (fd_ < 0) throw FileError(cannotWriteText(path_, EBADF));
  constexpr std::size_t kBuffer = 1 << 16;
  buffer_ += bytes;
  written_ += bytes.size();
  if (buffer_.size() >= kBuffer) flush();
}

void OwnFile::flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  std::string pending;
  pending.swap(buffer_);
  writeAll(fd_, pending, path_);
}

void OwnFile::close() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (const FileError&) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int error = ::close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  if (error != 0 && error != EINTR) throw FileError(cannotWriteText(path_, error));
}

bool ownedBySelf(const struct stat& status) { return status.st_uid == ::geteuid(); }

bool madeByProgram(const struct stat& status, mode_t kind) {
  return (status.st_mode & S_IFMT) == kind && ownedBySelf(status);
}

}  // namespace velan::platform
