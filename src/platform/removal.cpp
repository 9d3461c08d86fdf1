#include "platform/removal.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/files_internal.h"
#include "platform/own_files.h"

namespace velan::platform {

namespace {

RemovalRefusal removalRefusal = nullptr;

void noteFailure(std::optional<RemovalFailure>& first, RemovalFailure failure) {
  if (!first) first = std::move(failure);
}

}  // namespace

int openFolderAt(int dirFd, const std::string& name) { return ::openat(dirFd, name.c_str(), kFolderBelowFlags); }

namespace {

int unlinkEntry(int dirFd, const std::string& name, const fs::path& shown, bool folder) {
  if (removalRefusal)
    if (const int refused = removalRefusal(shown)) return refused;
  const int rc = ::unlinkat(dirFd, name.c_str(), folder ? AT_REMOVEDIR : 0);
  return rc == 0 || errno == ENOENT ? 0 : errno;
}

void removeAt(int dirFd, const std::string& name, const fs::path& shown, std::optional<RemovalFailure>& first);

// Removes what the open folder `folder` holds, then the folder itself (the
// entry `name` of `dirFd`) while that name still leads to it: what stands
// there instead (a link, another user's folder put in its place) is left
// alone and said as it is.
void removeFolderAt(int dirFd, const std::string& name, int folder, const fs::path& shown,
                    std::optional<RemovalFailure>& first) {
  int error = 0;
  for (const std::string& entry : namesIn(folder, error)) removeAt(folder, entry, shown / entry, first);
  if (error != 0) noteFailure(first, RemovalFailure{shown, error, true});
  struct stat opened {}, standing {};
  auto standsElse = [&] {
    return ::fstatat(dirFd, name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
           (standing.st_dev != opened.st_dev || standing.st_ino != opened.st_ino);
  };
  if (::fstat(folder, &opened) == 0 && standsElse()) {
    noteFailure(first, RemovalFailure{shown, 0, false, true, standing});
    return;
  }
  const int refused = unlinkEntry(dirFd, name, shown, true);
  // Swapped between the look and the removal: a link there is no folder.
  if (refused == ENOTDIR && standsElse()) noteFailure(first, RemovalFailure{shown, 0, false, true, standing});
  else if (refused != 0) noteFailure(first, RemovalFailure{shown, refused});
}

void removeAt(int dirFd, const std::string& name, const fs::path& shown, std::optional<RemovalFailure>& first) {
  const Descriptor folder(openFolderAt(dirFd, name));
  if (folder.isOpen()) return removeFolderAt(dirFd, name, folder.fd(), shown, first);
  const int error = errno;
  if (error == ENOENT) return;
  // Not a folder (a link among them, removed itself), or a folder that
  // cannot be read, which goes when it is empty.
  const bool readable = error == ENOTDIR || error == ELOOP;
  if (!readable) noteFailure(first, RemovalFailure{shown, error, true});
  if (const int refused = unlinkEntry(dirFd, name, shown, !readable))
    noteFailure(first, RemovalFailure{shown, refused});
}

// The folder `name` of the open folder `holder` (`p` names it), removed
// when `ours` takes it for a folder that this program made: as it stands,
// and again as it is opened.
std::optional<RemovalFailure> removeOwnIn(int holder, const std::string& name, const fs::path& p,
                                          const OursTest& ours) {
  std::optional<RemovalFailure> first;
  struct stat st {};
  if (::fstatat(holder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) first = RemovalFailure{p, errno, true};
    return first;
  }
  if (!ours(holder, name, st)) return RemovalFailure{p, 0, false, true, st};
  const Descriptor folder(openFolderAt(holder, name));
  if (!folder.isOpen()) {
    const int error = errno;
    if (error == ENOENT) return first;
    // Swapped since it was looked at.
    if (error == ELOOP || error == ENOTDIR) {
      if (::fstatat(holder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return first;
      return RemovalFailure{p, 0, false, true, st};
    }
    // A folder of its own that cannot be read goes when it is empty.
    first = RemovalFailure{p, error, true};
    (void)unlinkEntry(holder, name, p, true);
    return first;
  }
  // What is opened is what is judged.
  struct stat opened {};
  if (::fstat(folder.fd(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino ||
      !ours(holder, name, opened))
    return RemovalFailure{p, 0, false, true, opened};
  removeFolderAt(holder, name, folder.fd(), p, first);
  return first;
}

// The folder that holds `p` and its name there; nullopt (with `failure` set
// unless nothing is there) when it cannot be opened.
std::optional<std::pair<Place, std::string>> holderOf(const Location& p, std::optional<RemovalFailure>& failure) {
  Place place = heldPlaceOf(p, O_RDONLY | O_NONBLOCK);
  if (place.error != 0) {
    if (place.error != ENOENT) failure = RemovalFailure{p.path(), place.error, true};
    return std::nullopt;
  }
  std::string name = place.name;
  return std::make_pair(std::move(place), std::move(name));
}

}  // namespace

RemovalRefusal setRemovalRefusal(RemovalRefusal refusal) { return std::exchange(removalRefusal, refusal); }

std::optional<RemovalFailure> removeOwnTree(const Location& p, const OursTest& ours) {
  std::optional<RemovalFailure> first;
  const auto holder = holderOf(p, first);
  if (!holder) return first;
  static const OursTest madeHere = [](int, const std::string&, const struct stat& st) {
    return madeByProgram(st, S_IFDIR);
  };
  return removeOwnIn(holder->first.at, holder->second, p.path(), ours ? ours : madeHere);
}

std::optional<RemovalFailure> removeOpenTree(int holder, const std::string& name, int folder, const fs::path& shown) {
  std::optional<RemovalFailure> first;
  removeFolderAt(holder, name, folder, shown, first);
  return first;
}

int removeEntry(const Location& p, bool folder) {
  const Place place = placeOf(p);
  if (place.error != 0) return place.error == ENOENT ? 0 : place.error;
  return unlinkEntry(place.at, place.name, p.path(), folder);
}

void removeOwnFiles(const Location& dir,
                    const std::function<bool(std::string_view name, const struct stat& status)>& pick) {
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return;
  for (const std::string& name : namesIn(folder.fd(), error)) {
    struct stat st {};
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (madeByProgram(st, S_IFREG) && pick(name, st)) ::unlinkat(folder.fd(), name.c_str(), 0);
  }
}

std::optional<RemovalFailure> removeOwnFile(const Location& p) {
  const fs::path shown = p.path();
  const Place place = placeOf(p);
  if (place.error) return RemovalFailure{shown, place.error};
  struct stat status {};
  if (::fstatat(place.at, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::nullopt : std::optional(RemovalFailure{shown, errno});
  if (S_ISDIR(status.st_mode)) return RemovalFailure{shown, EISDIR};
  if (!madeByProgram(status, S_IFREG)) return RemovalFailure{shown, 0, false, true, status};
  if (const int error = unlinkEntry(place.at, place.name, shown, false)) return RemovalFailure{shown, error};
  return std::nullopt;
}

bool removeFile(const Location& p) {
  const Place place = placeOf(p);
  if (place.error != 0) {
    errno = place.error;
    return false;
  }
  return ::unlinkat(place.at, place.name.c_str(), 0) == 0;
}

}  // namespace velan::platform
