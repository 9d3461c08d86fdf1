#include "platform/copying.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/own_files.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/renaming.h"
#include "platform/rights.h"
#include "platform/sharing.h"

namespace velan::platform {

namespace {

// Copies the rest of the open file `in` into the open file `out`. Returns
// the number of bytes copied; `error` gets 0 or the system's error number.
std::uint64_t copyRest(int in, int out, int& error) {
  error = 0;
  std::uint64_t copied = 0;
  bool kernelCopy = true;
  for (;;) {
    ssize_t n = 0;
    if (kernelCopy) {
      n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        kernelCopy = false;  // read and write below
        continue;
      }
    } else {
      char buffer[1 << 16];
      n = ::read(in, buffer, sizeof buffer);
      for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          error = w < 0 ? errno : ENOSPC;
          break;
        }
        done += w;
      }
      if (error != 0) break;
    }
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    copied += static_cast<std::uint64_t>(n);
  }
  return copied;
}

}  // namespace

int copyBytes(int in, const Location& to) {
  const Place place = placeOf(to);
  if (place.error) return place.error;
  const int out = ::openat(place.at, place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) return errno;
  if (const auto sharing = sharingAt(place, to, true)) giveShared(out, *sharing, false);
  narrowCopy(out, in);
  // Its owner, the user who copies, gets no right that user did not have
  // on the file copied (it is written through the descriptor open now).
  struct stat source {}, made {};
  if (::fstat(in, &source) == 0 && ::fstat(out, &made) == 0) {
    const mode_t owner = (made.st_mode >> 6) & 07 & ownRightsOn(in, source);
    if (owner != ((made.st_mode >> 6) & 07)) (void)::fchmod(out, (made.st_mode & 07077) | (owner << 6));
  }
  int error = 0;
  copyRest(in, out, error);
  if (::close(out) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(place.at, place.name.c_str(), 0);
  return error;
}

Descriptor copyDatedOver(int in, const Location& from, const Location& to) {
  struct stat source {};
  if (::fstat(in, &source) != 0 || ::lseek(in, 0, SEEK_SET) != 0) throw FileError(cannotReadText(from));
  const TempFile tmp = makeTempBeside(to, true);
  Descriptor copy(tmp.fd);
  int error = 0;
  const std::uint64_t copied = copyRest(in, copy.fd(), error);
  // All of it, as it was when the copy began: a file written meanwhile is
  // not taken for its copy.
  struct stat after {};
  const bool asItWas =
      ::fstat(in, &after) == 0 && copied == static_cast<std::uint64_t>(source.st_size) && sameStamp(after, source);
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  if (error == 0 && asItWas && (::futimens(copy.fd(), times) != 0 || ::lseek(copy.fd(), 0, SEEK_SET) != 0))
    error = errno;
  if (error != 0 || !asItWas) {
    copy.reset();
    removeFile(tmp.path);
    throw FileError(error != 0 ? cannotWriteText(to, error) : cannotReadText(from));
  }
  renameOver(tmp.path, to);
  return copy;
}

void copyFileOver(const Location& from, const Location& to, std::uint64_t maxBytes) {
  writeFileAtomic(to, readFile(from, ReadRules{Links::Refuse, maxBytes}));
}

void moveFile(const Location& from, const Location& to) {
  if (renameEntry(from, to) == 0) {
    // A file renamed in takes what its new folder shares, as one made there.
    const Place place = placeOf(to);
    if (place.error == 0 && place.sharing) {
      const Descriptor moved(::openat(place.at, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
      struct stat st {};
      if (moved.isOpen() && ::fstat(moved.fd(), &st) == 0 && S_ISREG(st.st_mode) && ownedBySelf(st) &&
          !isShared(st, *place.sharing))
        giveShared(moved.fd(), *place.sharing, false);
    }
    return;
  }
  copyFileOver(from, to);
  removeFile(from);
}

}  // namespace velan::platform
