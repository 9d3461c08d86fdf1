#include "platform/folder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace velan::platform {

namespace {

// Whether the kernel resolves below a folder itself (openat2): learnt once,
// by opening "/" with it. A kernel without it says ENOSYS; a sandbox (the
// seccomp filter of a container) may refuse the call, whatever it names,
// with EPERM or another error: then no open takes that road.
bool kernelResolves() {
#ifdef SYS_openat2
  static const bool resolves = [] {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    long fd = -1;
    do fd = ::syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how);
    while (fd < 0 && (errno == EAGAIN || errno == EINTR));
    if (fd < 0) return false;
    ::close(static_cast<int>(fd));
    return true;
  }();
  return resolves;
#else
  return false;
#endif
}
// Tests: the component-at-a-time road taken all the same.
std::atomic<bool> stepwiseForced{false};

// openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS: no component may be a
// link nor lead out of `at`. -1 with errno ENOSYS where the kernel does not
// resolve, and where the call is refused as a sandbox refuses it (EPERM):
// that is no answer of the file's own; the component-at-a-time road gives
// it (where EPERM is the file's, that road says so too).
int openBeneath(int at, const char* relative, int flags, mode_t mode) {
  const bool kernel = !stepwiseForced.load(std::memory_order_relaxed) && kernelResolves();
#ifdef SYS_openat2
  if (kernel) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    long fd = -1;
    // A rename elsewhere on the system while resolving: tried again.
    do fd = ::syscall(SYS_openat2, at, relative, &how, sizeof how);
    while (fd < 0 && (errno == EAGAIN || errno == EINTR));
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
  }
#else
  (void)at, (void)relative, (void)flags, (void)mode, (void)kernel;
#endif
  errno = ENOSYS;
  return -1;
}

// The same, a component at a time: each folder opened through the one
// before it, never through a link (a name that does not stay below the
// folder is refused before: openBelow).
int openStepwise(int at, const fs::path& relative, int flags, mode_t mode) {
  std::vector<std::string> parts;
  for (const fs::path& part : relative)
    if (!part.empty() && part != ".") parts.push_back(part.string());
  if (parts.empty()) return ::openat(at, ".", flags & ~(O_CREAT | O_EXCL), mode);
  Descriptor way;
  int from = at;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    Descriptor below(::openat(from, parts[i].c_str(), kFolderOnTheWayFlags));
    if (!below.isOpen()) return -1;
    way = std::move(below);
    from = way.fd();
  }
  return ::openat(from, parts.back().c_str(), flags | O_NOFOLLOW, mode);
}

FolderObserver folderObserver = nullptr;

}  // namespace

bool staysBelow(const fs::path& relative) {
  if (relative.has_root_path()) return false;
  for (const fs::path& part : relative)
    if (part == "..") return false;
  return true;
}

bool forceStepwiseResolution(bool force) { return stepwiseForced.exchange(force); }

FolderObserver setFolderObserver(FolderObserver observer) { return std::exchange(folderObserver, observer); }

void tellFolderObserver(const fs::path& p, FolderStep step) {
  if (folderObserver) folderObserver(p, step);
}

Folder::Folder(Descriptor fd, fs::path shown, std::optional<Sharing> sharing)
    : fd_(std::make_shared<Descriptor>(std::move(fd))), shown_(std::move(shown)), sharing_(sharing) {}

Folder Folder::sharedAs(std::optional<Sharing> sharing) const {
  Folder copy = *this;
  copy.sharing_ = sharing;
  return copy;
}

Folder Folder::shownAs(fs::path shown) const {
  Folder copy = *this;
  copy.shown_ = std::move(shown);
  return copy;
}

Location Folder::operator/(const fs::path& relative) const { return Location(*this, relative); }

Location Folder::here() const { return Location(*this, fs::path()); }

Location::Location(Folder base, fs::path relative) : base_(std::move(base)), relative_(std::move(relative)) {
  // "a/./b/" and "a/b" alike.
  relative_ = relative_.lexically_normal();
  if (relative_ == ".") relative_.clear();
  while (relative_.has_relative_path() && relative_.filename().empty()) relative_ = relative_.parent_path();
}

fs::path Location::path() const {
  if (!anchored()) return relative_;
  return relative_.empty() ? base_.path() : base_.path() / relative_;
}

fs::path Location::filename() const { return anchored() && relative_.empty() ? base_.path().filename() : relative_.filename(); }

Location Location::parent_path() const {
  if (!anchored()) return Location(relative_.parent_path());
  if (relative_.empty()) return Location(base_.path().parent_path());
  return Location(base_, relative_.parent_path());
}

Location Location::operator/(const fs::path& name) const {
  if (!anchored()) return Location(relative_ / name);
  return Location(base_, relative_ / name);
}

int openBelow(const Folder& base, const fs::path& relative, int flags, mode_t mode) {
  if (!base.isOpen()) {
    errno = EBADF;
    return -1;
  }
  if (!staysBelow(relative)) {
    errno = EXDEV;
    return -1;
  }
  flags |= O_CLOEXEC;
  if (relative.empty() || relative == ".") return ::openat(base.fd(), ".", flags & ~(O_CREAT | O_EXCL), mode);
  const int fd = openBeneath(base.fd(), relative.c_str(), flags | O_NOFOLLOW, mode);
  if (fd >= 0 || errno != ENOSYS) {
    // RESOLVE_NO_SYMLINKS says a link on the way as ELOOP, as O_NOFOLLOW
    // says the last one.
    return fd;
  }
  return openStepwise(base.fd(), relative, flags, mode);
}

Descriptor openFolderBelow(const Folder& base, const fs::path& relative, int& error) {
  Descriptor fd(openBelow(base, relative, kFolderBelowFlags));
  error = fd.isOpen() ? 0 : errno;
  return fd;
}

Folder openFolderByPath(const fs::path& p, int& error, bool shareItsOwn) {
  Descriptor fd(::open(p.empty() ? "." : p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  error = fd.isOpen() ? 0 : errno;
  if (!fd.isOpen()) return {};
  std::optional<Sharing> sharing;
  struct stat st {};
  if (shareItsOwn && ::fstat(fd.fd(), &st) == 0) sharing = Sharing{st.st_mode, st.st_gid};
  return Folder(std::move(fd), p, sharing);
}

}  // namespace velan::platform
