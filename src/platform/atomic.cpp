/*
 * Writes files atomically: a uniquely named temporary file is made beside the target, written,
 * synced and then renamed over it, and on any failure the temporary file is removed before the
 * error is thrown. makeTempBeside resolves the target's folder once with placeOf and opens names
 * relative to it, while sharingAt decides which group and rights the new file takes.
 */
#include "platform/atomic.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/removal.h"
#include "platform/renaming.h"
#include "platform/sharing.h"
#include "platform/temp_names.h"

namespace velan::platform {

namespace {

// The name of an entry made beside the one that `place` names.
std::string besideName(const Place& place, const std::string& leaf) {
  // When the folder is open as a descriptor, openat resolves the bare leaf against it, so only a
  // plain path needs its folder's part put in front.
  if (place.at != AT_FDCWD) return leaf;
  return (fs::path(place.name).parent_path() / leaf).string();
}

}  // namespace

// A sharing already set on the place wins. Otherwise it is read from the folder's status, but only
// for a file the program owns: through the open folder, or through the path's parent ("." for a
// bare name). A failed stat gives no sharing.
std::optional<Sharing> sharingAt(const Place& place, const Location& p, bool own) {
  if (place.sharing) return place.sharing;
  if (!own) return std::nullopt;
  struct stat folder {};
  if (place.at != AT_FDCWD) {
    if (::fstat(place.at, &folder) != 0) return std::nullopt;
  } else {
    const fs::path& plain = p.relative();
    if (::stat(plain.has_parent_path() ? plain.parent_path().c_str() : ".", &folder) != 0) return std::nullopt;
  }
  return sharingOf(folder);
}

TempFile makeTempBeside(const Location& target, bool ownFile) {
  const Place place = placeOf(target);
  if (place.error) throwCannotWrite(target, place.error);
  // O_EXCL makes a taken name fail with EEXIST, so a fresh random name is tried, up to 100 times.
  // Any other error throws at once, and 100 collisions throw with EEXIST.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hex = randomHex(kTempRandomBytes);
    // An empty result means no random bytes could be had, and errno then holds the reason.
    if (hex.empty()) throwCannotWrite(target, errno);
    const std::string name = tempFileName(target.filename().string(), hex);
    const int fd = ::openat(place.at, besideName(place, name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0644);
    if (fd >= 0) {
      if (const auto sharing = sharingAt(place, target, ownFile)) giveShared(fd, *sharing, false);
      // The returned path is built from the target's own folder, so it names the file for the
      // later rename or removal.
      return {fd, target.parent_path() / name};
    }
    if (errno != EEXIST) throwCannotWrite(target, errno);
  }
  throw FileError(cannotWriteText(target, EEXIST));
}

TempFile createTempBeside(const Location& target) { return makeTempBeside(target, false); }

void renameOver(const Location& temp, const Location& target) {
  const int error = renameEntry(temp, target);
  if (error == 0) return;
  removeFile(temp);
  throwCannotWrite(target, error);
}

void writeFileAtomic(const Location& p, std::string_view bytes) {
  const TempFile tmp = makeTempBeside(p, true);
  try {
    writeAll(tmp.fd, bytes, p);
  } catch (const FileError&) {
    ::close(tmp.fd);
    removeFile(tmp.path);
    throw;
  }
  // The content is synced before the rename, so the target's name never points to unwritten data.
  // The first error from fsync or close is the one kept.
  int error = ::fsync(tmp.fd) != 0 ? errno : 0;
  if (::close(tmp.fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    removeFile(tmp.path);
    throw FileError(cannotWriteText(p, error));
  }
  renameOver(tmp.path, p);
}

int writeAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a full disk (ENOSPC) rather than looping forever, and EINTR
    // retries the same remaining slice.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void writeAll(int fd, std::string_view bytes, const Location& shown) {
  if (const int error = writeAllBytes(fd, bytes)) throw FileError(cannotWriteText(shown, error));
}

}  // namespace velan::platform
