#include "platform/held_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace velan::platform {

namespace {

// A folder opened below one opened before: never through a link, never
// waiting on a named pipe put in its place.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// `p` in its plain form ("a/./b/" and "a/b" alike).
fs::path plainForm(const fs::path& p) {
  fs::path n = p.lexically_normal();
  while (n.has_relative_path() && n.filename().empty()) n = n.parent_path();
  return n;
}

struct Held {
  fs::path path;
  int fd;
  std::optional<Sharing> sharing;
};

std::mutex heldLock;
std::vector<Held> held;

FolderObserver folderObserver = nullptr;

// The held folder that `p` lies in (a copy of its descriptor), the longest
// one when several do, and the names of `p` below it (none when `p` is the
// held folder itself); `sharing` (when given) gets what is made below it.
// Not open when `p` lies in none.
Descriptor heldAbove(const fs::path& p, std::vector<std::string>& parts, std::optional<Sharing>* sharing = nullptr) {
  parts.clear();
  if (sharing) sharing->reset();
  if (p.empty()) return {};
  const fs::path n = plainForm(p);
  std::lock_guard<std::mutex> guard(heldLock);
  const Held* best = nullptr;
  std::size_t bestDepth = 0;
  for (const Held& h : held) {
    auto at = n.begin();
    std::size_t depth = 0;
    bool within = true;
    for (auto b = h.path.begin(); b != h.path.end(); ++b, ++at, ++depth)
      if (at == n.end() || *at != *b) {
        within = false;
        break;
      }
    if (within && (!best || depth > bestDepth)) {
      best = &h;
      bestDepth = depth;
    }
  }
  if (!best) return {};
  if (sharing) *sharing = best->sharing;
  auto at = n.begin();
  for (std::size_t i = 0; i < bestDepth; ++i) ++at;
  for (; at != n.end(); ++at) parts.push_back(at->string());
  return Descriptor(::fcntl(best->fd, F_DUPFD_CLOEXEC, 0));
}

// Opens the folders `parts[0]` … `parts[count - 1]` one below the other from
// `from`; the last one opened, or not open with `error` set.
Descriptor walkDown(Descriptor from, const std::vector<std::string>& parts, std::size_t count, int& error) {
  error = from.isOpen() ? 0 : errno;
  for (std::size_t i = 0; i < count && from.isOpen(); ++i) {
    Descriptor below(::openat(from.fd(), parts[i].c_str(), kFolderFlags));
    if (!below.isOpen()) error = errno;
    from = std::move(below);
  }
  return from;
}

// Whether the open folder `fd` holds nothing.
bool isEmpty(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!dir) {
    if (copy >= 0) ::close(copy);
    return false;
  }
  bool empty = true;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FolderObserver setFolderObserver(FolderObserver observer) { return std::exchange(folderObserver, observer); }

void tellFolderObserver(const fs::path& p, FolderStep step) {
  if (folderObserver) folderObserver(p, step);
}

Place placeOf(const fs::path& p) {
  Place place;
  std::vector<std::string> parts;
  Descriptor top = heldAbove(p, parts, &place.sharing);
  if (!top.isOpen() || parts.empty()) {
    place.at = AT_FDCWD;
    place.name = p.string();
    return place;
  }
  place.holder = walkDown(std::move(top), parts, parts.size() - 1, place.error);
  place.name = parts.back();
  place.at = place.holder.isOpen() ? place.holder.fd() : -1;
  if (!place.holder.isOpen() && place.error == 0) place.error = EBADF;
  return place;
}

Descriptor openFolder(const fs::path& p, int& error) {
  error = 0;
  std::vector<std::string> parts;
  Descriptor top = heldAbove(p, parts);
  if (top.isOpen()) return walkDown(std::move(top), parts, parts.size(), error);
  Descriptor folder(::open(p.empty() ? "." : p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.isOpen()) error = errno;
  return folder;
}

void makeFolders(const fs::path& p) {
  std::vector<std::string> parts;
  std::optional<Sharing> sharing;
  Descriptor top = heldAbove(p, parts, &sharing);
  fs::path shown = plainForm(p);
  if (!top.isOpen()) {
    // Outside the held folders: the deepest folder of `p` that exists is
    // opened by its path (it may be reached through links, as the program
    // folder and the data root may), and what it shares (files.h) each
    // folder made below it takes.
    struct stat st {};
    while (!shown.empty() && ::stat(shown.c_str(), &st) != 0) {
      parts.insert(parts.begin(), shown.filename().string());
      if (shown == shown.parent_path()) break;
      shown = shown.parent_path();
    }
    if (parts.empty()) {
      if (!S_ISDIR(st.st_mode)) throw FileError(folderNotMadeText(p, EEXIST));
      return;
    }
    top.reset(::open(shown.empty() ? "." : shown.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top.isOpen() || ::fstat(top.fd(), &st) != 0) throw FileError(folderNotMadeText(p, errno));
    sharing = sharingOf(st);
  } else {
    for (std::size_t i = 0; i < parts.size(); ++i) shown = shown.parent_path();
  }
  // Each folder made (or found: below a held folder, what is there the
  // program made) and opened through the one that holds it, never through
  // a link.
  for (const std::string& name : parts) {
    shown /= name;
    Descriptor below(::openat(top.fd(), name.c_str(), kFolderFlags));
    if (!below.isOpen() && errno == ENOENT) {
      tellFolderObserver(shown, FolderStep::AboutToMake);
      if (::mkdirat(top.fd(), name.c_str(), 0777) != 0 && errno != EEXIST)
        throw FileError(folderNotMadeText(shown, errno));
      tellFolderObserver(shown, FolderStep::Made);
      below.reset(::openat(top.fd(), name.c_str(), kFolderFlags));
      struct stat made {};
      if (below.isOpen() && sharing && ::fstat(below.fd(), &made) == 0 && madeByProgram(made, S_IFDIR))
        giveShared(below.fd(), *sharing, true);
    }
    if (!below.isOpen()) {
      const int error = errno;
      struct stat standing {};
      if ((error == ENOTDIR || error == ELOOP) &&
          ::fstatat(top.fd(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0)
        throw FileError("Adresář " + shown.string() + " nelze vytvořit: stojí tam " +
                        (S_ISREG(standing.st_mode) ? "soubor" : kindText(standing.st_mode)) + ".");
      throw FileError(folderNotMadeText(shown, error));
    }
    top = std::move(below);
  }
}

HeldFolder::HeldFolder(const fs::path& p) : path_(plainForm(p)), name_(path_.filename().string()) {
  int error = 0;
  holder_ = openFolder(path_.has_parent_path() ? path_.parent_path() : fs::path("."), error);
  if (!holder_.isOpen()) throw FileError(folderNotMadeText(path_, error));
  make();
}

HeldFolder::HeldFolder(int holder, const fs::path& p)
    : path_(plainForm(p)), name_(path_.filename().string()), holder_(::fcntl(holder, F_DUPFD_CLOEXEC, 0)) {
  if (!holder_.isOpen()) throw FileError(folderNotMadeText(path_, errno));
  make();
}

void HeldFolder::make() {
  auto inTheWay = [this](bool made) -> FileError {
    struct stat standing {};
    if (::fstatat(holder_.fd(), name_.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0)
      return FileError(made ? replacedFolderText(path_, standing) : inTheWayText(path_, standing));
    if (made && errno == ENOENT)
      return FileError("Adresář " + path_.string() +
                       ", který import právě vytvořil, mezitím přejmenoval nebo odstranil jiný uživatel.");
    return FileError(folderNotMadeText(path_, errno));
  };
  tellFolderObserver(path_, FolderStep::AboutToMake);
  // Only for its owner while the program works in it: a default ACL of the
  // folder that holds it gives no other user a way in either (the group
  // class of a mode of 0700 is empty).
  if (::mkdirat(holder_.fd(), name_.c_str(), 0700) != 0) {
    if (errno == EEXIST) throw inTheWay(false);
    throw FileError(folderNotMadeText(path_, errno));
  }
  tellFolderObserver(path_, FolderStep::Made);
  folder_.reset(::openat(holder_.fd(), name_.c_str(), kFolderFlags));
  // What is opened must be what was made: a folder of the user's own that
  // holds nothing. Another user may have renamed it away and put a link or
  // a folder of theirs in its place; that is left as it stands.
  if (!folder_.isOpen() || ::fstat(folder_.fd(), &status_) != 0 || !madeByProgram(status_, S_IFDIR) ||
      !isEmpty(folder_.fd())) {
    folder_.reset();
    throw inTheWay(true);
  }
  if (::fchmod(folder_.fd(), 0700) != 0) throw FileError(folderNotMadeText(path_, errno));
  std::lock_guard<std::mutex> guard(heldLock);
  held.push_back({path_, folder_.fd(), sharing_});
  registered_ = true;
}

HeldFolder::~HeldFolder() { release(); }

void HeldFolder::release() {
  if (!registered_) return;
  std::lock_guard<std::mutex> guard(heldLock);
  std::erase_if(held, [this](const Held& h) { return h.fd == folder_.fd() && h.path == path_; });
  registered_ = false;
}

void HeldFolder::shareLike(const Sharing& sharing) {
  sharing_ = sharing;
  std::lock_guard<std::mutex> guard(heldLock);
  for (Held& h : held)
    if (h.fd == folder_.fd() && h.path == path_) h.sharing = sharing;
}

bool HeldFolder::is(const struct stat& status) const { return sameEntry(status, status_); }

bool HeldFolder::inPlace(struct stat* standing) const {
  struct stat st {};
  const bool there = ::fstatat(holder_.fd(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!there) st = {};
  if (standing) *standing = st;
  return there && is(st);
}

std::optional<RemovalFailure> HeldFolder::remove() {
  release();
  return removeOpenTree(holder_.fd(), name_, folder_.fd(), path_);
}

}  // namespace velan::platform
