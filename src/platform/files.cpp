#include "platform/files.h"
#include "platform/rights.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/text.h"
#include "platform/values.h"

namespace velan::platform {

namespace {

// The names in the open folder `fd` (without "." and ".."), sorted, read
// through a copy of its descriptor; `fd` stays open. `error` gets the
// system's error number when the folder cannot be read.
std::vector<std::string> namesIn(int fd, int& error) {
  std::vector<std::string> names;
  error = 0;
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!dir) {
    error = errno;
    if (copy >= 0) ::close(copy);
    return names;
  }
  ::rewinddir(dir);
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      error = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The name of an entry made beside the one that `place` names.
std::string besideName(const Place& place, const std::string& leaf) {
  if (place.at != AT_FDCWD) return leaf;
  return (fs::path(place.name).parent_path() / leaf).string();
}

}  // namespace

Place placeOf(const Location& p) {
  Place place;
  if (!p.anchored()) {
    place.at = AT_FDCWD;
    place.name = p.relative().string();
    return place;
  }
  place.sharing = p.base().sharing();
  const fs::path& relative = p.relative();
  // Nothing above the folder, nor a whole path (".." alone would be the
  // folder above).
  if (!staysBelow(relative)) {
    place.error = EXDEV;
    return place;
  }
  if (relative.empty()) {
    place.at = p.base().fd();
    place.name = ".";
    return place;
  }
  place.name = relative.filename().string();
  if (!relative.has_parent_path()) {
    place.at = p.base().fd();
    return place;
  }
  place.holder.reset(openBelow(p.base(), relative.parent_path(), kFolderOnTheWayFlags));
  if (!place.holder.isOpen()) {
    place.error = errno;
    return place;
  }
  place.at = place.holder.fd();
  return place;
}

namespace {
// placeOf() with a folder held for the entry also where `p` is a plain
// path: its folder opened by its path (with `flags`), the entry reached
// through that descriptor.
Place heldPlaceOf(const Location& p, int flags) {
  Place place = placeOf(p);
  if (place.error != 0 || place.at != AT_FDCWD) return place;
  const fs::path& plain = p.relative();
  place.holder.reset(::open(plain.has_parent_path() ? plain.parent_path().c_str() : ".", flags | O_DIRECTORY | O_CLOEXEC));
  place.error = place.holder.isOpen() ? 0 : errno;
  place.at = place.holder.fd();
  place.name = plain.filename().string();
  return place;
}
}  // namespace

bool statusOf(const Location& p, struct stat& status, bool follow) {
  const Place place = placeOf(p);
  if (place.error) {
    errno = place.error;
    return false;
  }
  return ::fstatat(place.at, place.name.c_str(), &status, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

Descriptor openFolder(const Location& p, int& error) {
  if (p.anchored()) return openFolderBelow(p.base(), p.relative(), error);
  error = 0;
  const fs::path& plain = p.relative();
  Descriptor folder(::open(plain.empty() ? "." : plain.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  if (!folder.isOpen()) error = errno;
  return folder;
}

struct stat statusAt(int folder, const std::string& name) {
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
  return st;
}

bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool sameStamp(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Folder folderAt(const Location& p, int& error) {
  Descriptor fd = openFolder(p, error);
  if (!fd.isOpen()) return {};
  return Folder(std::move(fd), p.path(), p.anchored() ? p.base().sharing() : std::nullopt);
}

Folder folderAt(const Location& p) {
  int error = 0;
  Folder folder = folderAt(p, error);
  if (!folder.isOpen())
    throw FileError("Adresář " + p.string() + " nelze otevřít: " + failureReason(FileAction::List, p, error) + ".");
  return folder;
}

std::optional<Location> findNoCase(const Location& dir, std::string_view name) {
  const Location exact = dir / fs::path(std::string(name));
  struct stat st {};
  if (statusOf(exact, st, true)) return exact;
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return std::nullopt;
  std::optional<std::string> found;
  for (const std::string& entry : namesIn(folder.fd(), error))
    if (equalsNoCase(entry, name) && (!found || entry < *found)) found = entry;
  if (!found) return std::nullopt;
  return dir / *found;
}

Location resolveNoCase(const Location& dir, std::string_view name) {
  if (auto p = findNoCase(dir, name)) return *p;
  return dir / fs::path(std::string(name));
}

std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name) {
  if (auto found = findNoCase(Location(dir), name)) return found->path();
  return std::nullopt;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name) { return resolveNoCase(Location(dir), name).path(); }

namespace {
std::vector<std::string> listEntries(const Location& dir, bool folders) {
  std::vector<std::string> names;
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return names;
  for (std::string& name : namesIn(folder.fd(), error)) {
    struct stat st {};
    const bool isDir = ::fstatat(folder.fd(), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    if (isDir == folders) names.push_back(std::move(name));
  }
  return names;
}
}  // namespace

std::vector<std::string> listFiles(const Location& dir) { return listEntries(dir, false); }
std::vector<std::string> listFolders(const Location& dir) { return listEntries(dir, true); }

std::vector<std::string> entriesIn(const Location& dir, EntryKind kind, int* error) {
  EntriesByKind all = entriesByKind(dir, error);
  return std::move(kind == EntryKind::File ? all.files : kind == EntryKind::Folder ? all.folders : all.links);
}

EntriesByKind entriesByKind(const Location& dir, int* error) {
  int listed = 0;
  EntriesByKind names;
  Descriptor opened;
  int folder = -1;
  if (dir.anchored() && dir.relative().empty()) {
    folder = dir.base().fd();
  } else if (!dir.empty()) {
    opened = openFolder(dir, listed);
    folder = opened.isOpen() ? opened.fd() : -1;
  }
  if (folder < 0) {
    if (listed == 0) listed = EBADF;
  } else {
    for (FolderEntry& e : listAsTheyStand(folder, listed)) {
      // An entry that may not be looked at: the folder is not read whole.
      if (e.statusError != 0 && listed == 0) listed = e.statusError;
      if (e.statusError != 0) continue;
      switch (e.status.st_mode & S_IFMT) {
        case S_IFREG: names.files.push_back(std::move(e.name)); break;
        case S_IFDIR: names.folders.push_back(std::move(e.name)); break;
        case S_IFLNK: names.links.push_back(std::move(e.name)); break;
        default: names.others.push_back(std::move(e.name)); break;
      }
    }
  }
  if (error) *error = listed;
  return names;  // listAsTheyStand() gives them sorted
}

bool fileExists(const Location& p) {
  struct stat st {};
  return statusOf(p, st, true) && S_ISREG(st.st_mode);
}

bool nothingAt(const Location& p) {
  struct stat st {};
  const Place place = placeOf(p);
  if (place.error) return place.error == ENOENT;
  return ::fstatat(place.at, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

bool folderExists(const Location& p) {
  struct stat st {};
  return statusOf(p, st, true) && S_ISDIR(st.st_mode);
}

std::string readFile(const Location& p) { return readFile(p, ReadRules{}); }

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

namespace {
RemovalRefusal removalRefusal = nullptr;

void noteFailure(std::optional<RemovalFailure>& first, RemovalFailure failure) {
  if (!first) first = std::move(failure);
}

// A folder below one opened: through its descriptor, never through a link,
// without waiting on a named pipe put in its place.
int openFolderAt(int dirFd, const std::string& name) { return ::openat(dirFd, name.c_str(), kFolderBelowFlags); }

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

bool ownedBySelf(const struct stat& status) { return status.st_uid == ::geteuid(); }

bool madeByProgram(const struct stat& status, mode_t kind) {
  return (status.st_mode & S_IFMT) == kind && ownedBySelf(status);
}

std::vector<FolderEntry> listAsTheyStand(int folder, int& error) {
  std::vector<FolderEntry> entries;
  for (std::string& name : namesIn(folder, error)) {
    FolderEntry e{std::move(name), {}};
    if (::fstatat(folder, e.name.c_str(), &e.status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      e.statusError = errno;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<FolderEntry> listAsTheyStand(const Location& dir) {
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return {};
  std::vector<FolderEntry> entries = listAsTheyStand(folder.fd(), error);
  std::erase_if(entries, [](const FolderEntry& e) { return e.statusError != 0; });
  return entries;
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

int writeAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void writeAll(int fd, std::string_view bytes, const Location& shown) {
  if (const int error = writeAllBytes(fd, bytes)) throw FileError(cannotWriteText(shown, error));
}

namespace {
SyncObserver syncObserver = nullptr;
}

SyncObserver setSyncObserver(SyncObserver observer) {
  const SyncObserver previous = syncObserver;
  syncObserver = observer;
  return previous;
}

namespace {
FileError syncFailure(const fs::path& folder, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return FileError("Data ve složce " + folder.string() + " nelze uložit na disk: na disku není dost místa.");
  return FileError("Data ve složce " + folder.string() + " nelze uložit na disk.");
}
}  // namespace

void syncFolder(const Location& folder) {
  int error = 0;
  const Descriptor fd = openFolder(folder, error);
  if (error != 0) throw syncFailure(folder.path(), error);
  syncFolder(fd.fd(), folder.path());
}

void syncFolder(int folder, const fs::path& shown) {
  if (::fsync(folder) != 0) throw syncFailure(shown, errno);
  if (syncObserver) syncObserver(shown);
}

namespace {
// The regular files and folders below the open folder `folder` (as paths
// relative to it, `below` before each), every folder read through the
// descriptor of the one that holds it and never through a link. Returns 0
// or the system's error number of a folder that cannot be read.
int collectBelow(int folder, const std::string& below, std::vector<std::string>& entries) {
  int error = 0;
  for (const std::string& name : namesIn(folder, error)) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return errno;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    entries.push_back(below + name);
    if (!S_ISDIR(st.st_mode)) continue;
    const Descriptor sub(openFolderAt(folder, name));
    if (!sub.isOpen()) return errno;
    if (const int failed = collectBelow(sub.fd(), below + name + "/", entries)) return failed;
  }
  return error;
}
}  // namespace

void syncFolderTree(const Location& folder) {
  const fs::path shown = folder.path();
  auto failure = [&shown](int error) { return syncFailure(shown, error); };
  int error = 0;
  Descriptor opened = openFolder(folder, error);
  if (!opened.isOpen()) throw failure(error);
  const Folder top(std::move(opened), shown);
  // Everything below is reached from the folder's descriptor: the folders
  // on the way one by one while they are listed, and each entry then by its
  // name below the folder, never through a link.
  std::vector<std::string> entries;
  if (const int failed = collectBelow(top.fd(), "", entries)) throw failure(failed);
  entries.emplace_back(".");
  // Each sync waits for the disk: several run at once.
  std::atomic<std::size_t> next{0};
  std::atomic<int> firstError{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < entries.size() && firstError.load() == 0;) {
      const int fd = openBelow(top, entries[i], O_RDONLY | O_NOCTTY | O_NONBLOCK);
      int error = fd < 0 ? errno : ::fsync(fd) != 0 ? errno : 0;
      if (fd >= 0) ::close(fd);
      if (error != 0) {
        int none = 0;
        firstError.compare_exchange_strong(none, error);
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(4, entries.size());
  std::vector<std::thread> workers;
  try {
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // fewer threads: this one syncs the rest
  }
  work();
  for (std::thread& w : workers) w.join();
  if (const int error = firstError.load()) throw failure(error);
  if (syncObserver) syncObserver(shown);
}

void startWriteOut(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

std::string randomHex(std::size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<unsigned char> random(bytes);
  if (::getentropy(random.data(), random.size()) != 0) return {};
  std::string hex;
  for (unsigned char b : random) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0xF];
  }
  return hex;
}

bool endsInHex(std::string_view name, std::size_t from, std::size_t digits) {
  return name.size() == from + digits && name.find_first_not_of("0123456789abcdef", from) == std::string_view::npos;
}

namespace {
constexpr std::string_view kTempEnd = ".tmp~";
constexpr std::size_t kTempRandomBytes = 6;
}  // namespace

std::string tempFileName(std::string_view name, std::string_view hex) {
  return std::string(name) + "." + std::string(hex) + std::string(kTempEnd);
}

std::string_view tempFileTarget(std::string_view name) {
  if (!isTempFileName(name)) return name;
  return name.substr(0, name.size() - kTempEnd.size() - 2 * kTempRandomBytes - 1);
}

bool isTempFileName(std::string_view name) {
  if (!name.ends_with(kTempEnd)) return false;
  name.remove_suffix(kTempEnd.size());
  const std::size_t digits = 2 * kTempRandomBytes;
  // "<name>." before the digits, the name not empty.
  if (name.size() < digits + 2 || name[name.size() - digits - 1] != '.') return false;
  return endsInHex(name, name.size() - digits, digits);
}

namespace {

// What an entry made at `place` (`p`) takes: below an open folder that
// shares, what it shares; for the program's own file (`own`), the group and
// rights of the folder it is made in; else nothing (the umask rules).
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
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hex = randomHex(kTempRandomBytes);
    if (hex.empty()) throwCannotWrite(target, errno);
    const std::string name = tempFileName(target.filename().string(), hex);
    const int fd = ::openat(place.at, besideName(place, name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0644);
    if (fd >= 0) {
      if (const auto sharing = sharingAt(place, target, ownFile)) giveShared(fd, *sharing, false);
      return {fd, target.parent_path() / name};
    }
    if (errno != EEXIST) throwCannotWrite(target, errno);
  }
  throw FileError(cannotWriteText(target, EEXIST));
}

}  // namespace

TempFile createTempBeside(const Location& target) { return makeTempBeside(target, false); }

bool removeFile(const Location& p) {
  const Place place = placeOf(p);
  if (place.error != 0) {
    errno = place.error;
    return false;
  }
  return ::unlinkat(place.at, place.name.c_str(), 0) == 0;
}

int renameEntry(const Location& from, const Location& to) {
  const Place a = placeOf(from), b = placeOf(to);
  if (a.error || b.error) return a.error ? a.error : b.error;
  return ::renameat(a.at, a.name.c_str(), b.at, b.name.c_str()) == 0 ? 0 : errno;
}

namespace {
bool renameFlagsMissing = false;

// renameat2 of the entries `from` and `to` with `flags`.
int renameWithFlags(const Location& from, const Location& to, unsigned flags) {
  const Place a = placeOf(from), b = placeOf(to);
  if (a.error || b.error) return a.error ? a.error : b.error;
  if (renameFlagsMissing) return EINVAL;
  return ::renameat2(a.at, a.name.c_str(), b.at, b.name.c_str(), flags) == 0 ? 0 : errno;
}
}  // namespace

bool forceRenameWithoutFlags(bool force) { return std::exchange(renameFlagsMissing, force); }

int renameWhereFree(const Location& from, const Location& to) {
  const int error = renameWithFlags(from, to, RENAME_NOREPLACE);
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  return renameEntry(from, to);
}

int exchangeEntries(const Location& a, const Location& b) { return renameWithFlags(a, b, RENAME_EXCHANGE); }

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
  int error = ::fsync(tmp.fd) != 0 ? errno : 0;
  if (::close(tmp.fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    removeFile(tmp.path);
    throw FileError(cannotWriteText(p, error));
  }
  renameOver(tmp.path, p);
}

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

namespace {
// A plain path as a place below the deepest folder of it that exists,
// opened by its path (a path the user names may lead through links), what
// that folder shares taken by what is made below it. Nothing to make:
// nullopt (the folder is there, or something else is: `standing`).
std::optional<Location> anchoredPlain(const fs::path& given, struct stat& standing) {
  fs::path shown = given.lexically_normal();
  while (shown.has_relative_path() && shown.filename().empty()) shown = shown.parent_path();
  fs::path below;
  while (!shown.empty() && ::stat(shown.c_str(), &standing) != 0) {
    below = below.empty() ? shown.filename() : shown.filename() / below;
    if (shown == shown.parent_path()) break;
    shown = shown.parent_path();
  }
  if (below.empty()) return std::nullopt;
  Descriptor top(::open(shown.empty() ? "." : shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!top.isOpen() || ::fstat(top.fd(), &st) != 0) throw FileError(folderNotMadeText(Location(given), errno));
  return Folder(std::move(top), shown, sharingOf(st)) / below;
}
}  // namespace

void makeFolders(const Location& given) {
  Location p = given;
  if (!given.anchored()) {
    struct stat standing {};
    auto anchored = anchoredPlain(given.relative(), standing);
    if (!anchored) {
      if (!S_ISDIR(standing.st_mode)) throw FileError(folderNotMadeText(given, EEXIST));
      return;
    }
    p = std::move(*anchored);
  }
  // Each folder made (or found) and opened through the one that holds it,
  // never through a link, never above the open folder; what is made takes
  // what the open folder shares.
  if (!staysBelow(p.relative())) throw FileError(folderNotMadeText(p, EXDEV));
  const std::optional<Sharing>& sharing = p.base().sharing();
  Descriptor at(::fcntl(p.base().fd(), F_DUPFD_CLOEXEC, 0));
  fs::path done;
  for (const fs::path& part : p.relative()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    done /= name;
    const Location shown = p.base() / done;
    Descriptor below(::openat(at.fd(), name.c_str(), kFolderBelowFlags));
    if (!below.isOpen() && errno == ENOENT) {
      tellFolderObserver(shown.path(), FolderStep::AboutToMake);
      if (::mkdirat(at.fd(), name.c_str(), 0777) != 0 && errno != EEXIST) throw FileError(folderNotMadeText(shown, errno));
      tellFolderObserver(shown.path(), FolderStep::Made);
      below.reset(::openat(at.fd(), name.c_str(), kFolderBelowFlags));
      struct stat made {};
      if (below.isOpen() && sharing && ::fstat(below.fd(), &made) == 0 && madeByProgram(made, S_IFDIR))
        giveShared(below.fd(), *sharing, true);
    }
    if (!below.isOpen()) {
      const int error = errno;
      struct stat standing {};
      if ((error == ENOTDIR || error == ELOOP) &&
          ::fstatat(at.fd(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0)
        throw FileError("Adresář " + shown.string() + " nelze vytvořit: stojí tam " +
                        kindText(standing.st_mode) + ".");
      throw FileError(folderNotMadeText(shown, error));
    }
    at = std::move(below);
  }
}

void prefaultMemory(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

Sharing sharingOf(const struct stat& folder) { return {folder.st_mode, folder.st_gid}; }

mode_t sharedFileMode(const Sharing& sharing) {
  return S_IRUSR | S_IWUSR | (sharing.mode & (S_IRGRP | S_IWGRP | S_IROTH));
}

mode_t sharedFolderMode(const Sharing& sharing) {
  return S_IRWXU | (sharing.mode & (S_IRWXG | S_IROTH | S_IXOTH | S_ISGID));
}

namespace {
// Whether the user may give an entry of theirs the group `gid`.
bool mayGiveGroup(gid_t gid) { return ::geteuid() == 0 || inOwnGroups(gid); }
}  // namespace

bool inOwnGroups(gid_t gid) {
  if (::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int n = count > 0 ? ::getgroups(count, groups.data()) : 0;
  return std::find(groups.begin(), groups.begin() + std::max(n, 0), gid) != groups.begin() + std::max(n, 0);
}

void giveShared(int fd, const Sharing& sharing, bool folder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  if (st.st_gid != sharing.group) (void)::fchown(fd, static_cast<uid_t>(-1), sharing.group);
  (void)::fchmod(fd, folder ? sharedFolderMode(sharing) : sharedFileMode(sharing));
}

bool isShared(const struct stat& file, const Sharing& sharing) {
  const mode_t wanted = sharedFileMode(sharing);
  if ((file.st_mode & wanted) != wanted) return false;
  return file.st_gid == sharing.group || !mayGiveGroup(sharing.group);
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace velan::platform

// ---- Files read by a fixed name in folders that other users write ----

namespace velan::platform {

namespace {

// Reads up to `length` bytes at `offset` (pread, or read from where the
// file stands when offset is negative); the bytes read, -1 on an error.
ssize_t readSome(int fd, char* to, std::size_t length, off_t offset) {
  for (;;) {
    const ssize_t n = offset < 0 ? ::read(fd, to, length) : ::pread(fd, to, length, offset);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

}  // namespace

int openForReading(const Location& p, Links links, std::uint64_t maxBytes) {
  // Without waiting: a named pipe would hold the program until another
  // opened it for writing.
  const Place place = placeOf(p);
  if (place.error) errno = place.error;
  const int fd = place.error ? -1
                             : ::openat(place.at, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                                                          (links == Links::Refuse ? O_NOFOLLOW : 0));
  return checkedForReading(fd, fd < 0 ? errno : 0, p, links, maxBytes);
}

int checkedForReading(int fd, int error, const Location& p, Links links, std::uint64_t maxBytes) {
  if (fd < 0) {
    if (error == ELOOP && links == Links::Refuse) throw FileError(linkNotReadText(p));
    throw FileError(cannotOpenText(p, error));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    throw FileError("Soubor " + p.string() + " nelze přečíst: " + (folder ? "je to adresář" : "není to obyčejný soubor") +
                    ".");
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    throw FileError("Soubor " + p.string() + " nelze přečíst: je příliš velký (" +
                    countedNoun(static_cast<std::int64_t>(size), "bajt", "bajty", "bajtů") + ", nejvýše " +
                    std::to_string(maxBytes) + ").");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string readFile(const Location& p, const ReadRules& rules) {
  return readOpened(openForReading(p, rules.links, rules.maxBytes), p);
}

std::string readOpened(int fd, const Location& p) {
  struct stat st {};
  std::string data;
  bool read = ::fstat(fd, &st) == 0;
  const auto size = read ? static_cast<std::uint64_t>(st.st_size) : 0;
  try {
    data.resize(static_cast<std::size_t>(size));
  } catch (const std::exception&) {
    read = false;  // more than the memory holds
  }
  // No further than the length it had: a file that grows is not followed.
  for (std::size_t done = 0; read && done < data.size();) {
    const ssize_t n = readSome(fd, data.data() + done, data.size() - done, -1);
    read = n > 0;
    done += read ? static_cast<std::size_t>(n) : 0;
  }
  ::close(fd);
  if (!read) throw FileError(cannotReadText(p));
  return data;
}

WorkFile::WorkFile(const fs::path& p) : path_(p) {
  // The file is made without a name in the folder of `p` (or under a name
  // of its own that is removed at once, where the file system cannot make
  // a file without one): nothing another user plants under a name is ever
  // opened, and two reports at once - two users, or two runs of one user -
  // never share a file.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int attempt = 0; dir >= 0 && fd_ < 0 && attempt < 100; ++attempt) {
      const std::string hex = randomHex(kTempRandomBytes);
      if (hex.empty()) break;
      const std::string name = tempFileName(p.filename().string(), hex);
      fd_ = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        // Removed only while the name still leads to the file just made.
        struct stat made {}, named {};
        if (::fstat(fd_, &made) == 0 && ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            made.st_dev == named.st_dev && made.st_ino == named.st_ino)
          ::unlinkat(dir, name.c_str(), 0);
      } else if (errno != EEXIST) {
        break;
      }
    }
    const int error = errno;
    if (dir >= 0) ::close(dir);
    errno = error;
  }
  if (fd_ < 0) {
    const int error = errno;
    // What failed is the folder: the file, which has no name, never was
    // (a folder that takes no file made in it, as /proc, is said so).
    const bool missing = error == ENOENT || error == ENOTDIR;
    const std::string why = failureReason(missing ? FileAction::Open : FileAction::Remove, Location(p), error);
    if (why.find(folder.string()) != std::string::npos) throw FileError("Pracovní soubor nelze založit: " + why + ".");
    throw FileError("Pracovní soubor nelze založit v adresáři " + folder.string() + ": " + why + ".");
  }
}

WorkFile::~WorkFile() { close(); }

WorkFile::WorkFile(WorkFile&& other) noexcept { *this = std::move(other); }

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    pending_ = std::move(other.pending_);
    written_ = other.written_;
    readBuffer_ = std::move(other.readBuffer_);
    readFrom_ = other.readFrom_;
    readEnd_ = other.readEnd_;
    error_ = other.error_;
  }
  return *this;
}

void WorkFile::write(std::string_view bytes) {
  if (fd_ < 0) throw FileError(cannotWriteText(Location(path_), error_ = EBADF));
  pending_.append(bytes);
  written_ += bytes.size();
  if (pending_.size() >= (std::size_t{1} << 16)) flush();
}

void WorkFile::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  const std::string bytes = std::exchange(pending_, {});
  if ((error_ = writeAllBytes(fd_, bytes)) != 0) throw FileError(cannotWriteText(Location(path_), error_));
}

void WorkFile::rewind() {
  flush();
  if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
  readBuffer_.clear();
  readFrom_ = 0;
  readEnd_ = fd_ < 0;
}

WorkFile::LineRead WorkFile::readLine(std::string& line, std::size_t maxBytes) {
  line.clear();
  for (;;) {
    const std::size_t lf = readBuffer_.find('\n', readFrom_);
    const std::size_t length = (lf == std::string::npos ? readBuffer_.size() : lf) - readFrom_;
    if (length > maxBytes) return LineRead::TooLong;
    if (lf != std::string::npos || (readEnd_ && length > 0)) {
      line.assign(readBuffer_, readFrom_, length);
      readFrom_ += length + (lf != std::string::npos ? 1 : 0);
      return LineRead::Line;
    }
    if (readEnd_) return LineRead::End;
    // The line goes on past the buffer: the rest of the buffer is kept and
    // more is read behind it, never more than the bound allows.
    readBuffer_.erase(0, readFrom_);
    readFrom_ = 0;
    const std::size_t kept = readBuffer_.size();
    readBuffer_.resize(kept + (std::size_t{1} << 16));
    const ssize_t n = readSome(fd_, readBuffer_.data() + kept, readBuffer_.size() - kept, -1);
    readBuffer_.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) return LineRead::Failed;
    readEnd_ = n == 0;
  }
}

std::string WorkFile::contents() const {
  std::string out;
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return out;
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = readSome(fd_, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return out;
}

bool WorkFile::readAt(std::uint64_t offset, std::size_t length, std::string& out) {
  flush();
  out.assign(length, '\0');
  for (std::size_t done = 0; done < length;) {
    const ssize_t n =
        fd_ < 0 ? -1 : readSome(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void WorkFile::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  pending_.clear();
  readBuffer_.clear();
}

}  // namespace velan::platform
