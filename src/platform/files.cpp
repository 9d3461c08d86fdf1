#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/held_folder.h"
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

// The status of what `p` names (a link followed with `flags` 0, not with
// AT_SYMLINK_NOFOLLOW), found as placeOf() finds it.
bool statusOf(const fs::path& p, struct stat& status, int flags) {
  const Place place = placeOf(p);
  return place.error == 0 && ::fstatat(place.at, place.name.c_str(), &status, flags) == 0;
}

// The name of an entry made beside the one that `place` names.
std::string besideName(const Place& place, const std::string& leaf) {
  if (place.at != AT_FDCWD) return leaf;
  return (fs::path(place.name).parent_path() / leaf).string();
}

}  // namespace

std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name) {
  const fs::path exact = dir / fs::path(std::string(name));
  struct stat st {};
  if (statusOf(exact, st, 0)) return exact;
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return std::nullopt;
  std::optional<fs::path> found;
  for (const std::string& entry : namesIn(folder.fd(), error))
    if (equalsNoCase(entry, name) && (!found || entry < found->filename().string())) found = dir / entry;
  return found;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name) {
  if (auto p = findNoCase(dir, name)) return *p;
  return dir / fs::path(std::string(name));
}

fs::path resolvePathNoCase(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path out = path.root_path();
  for (const auto& part : path.relative_path()) out = resolveNoCase(out.empty() ? fs::path(".") : out, part.string());
  return out;
}

namespace {
std::vector<std::string> listEntries(const fs::path& dir, bool folders) {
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

std::vector<std::string> listFiles(const fs::path& dir) { return listEntries(dir, false); }
std::vector<std::string> listFolders(const fs::path& dir) { return listEntries(dir, true); }

bool fileExists(const fs::path& p) {
  struct stat st {};
  return statusOf(p, st, 0) && S_ISREG(st.st_mode);
}

bool nothingAt(const fs::path& p) {
  struct stat st {};
  const Place place = placeOf(p);
  if (place.error) return place.error == ENOENT;
  return ::fstatat(place.at, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

std::string missingFileText(const fs::path& p) {
  if (p.empty()) return kNoFileGiven;
  struct stat st {};
  const bool there = ::lstat(p.c_str(), &st) == 0;
  // A file in a folder that the user may not enter is there all the same.
  if (!there && (errno == EACCES || errno == EPERM)) return cannotOpenText(p, errno);
  if (there && S_ISLNK(st.st_mode)) {
    const std::string lead = "Soubor " + p.string() + " je symbolický odkaz, který nevede k souboru";
    struct stat target {};
    std::error_code ec;
    const fs::path leads = fs::canonical(p, ec);
    if (ec || ::stat(p.c_str(), &target) != 0) return lead + " (vede nikam nebo v kruhu).";
    return lead + ": vede k " + leads.string() + ", a tam je " +
           (S_ISREG(target.st_mode) ? "soubor" : kindText(target.st_mode)) + ".";
  }
  if (there && !S_ISREG(st.st_mode))
    return "Místo souboru " + p.string() + " je " + kindText(st.st_mode) + "; není to obyčejný soubor.";
  return "Soubor " + p.string() + " neexistuje.";
}

const char* kindText(mode_t mode) {
  return S_ISDIR(mode)                      ? "adresář"
         : S_ISFIFO(mode)                   ? "pojmenovaná roura"
         : S_ISSOCK(mode)                   ? "soket"
         : (S_ISCHR(mode) || S_ISBLK(mode)) ? "zařízení"
         : S_ISLNK(mode)                    ? "symbolický odkaz"
                                            : "zvláštní soubor";
}

std::string cannotReadText(const fs::path& p) { return "Soubor " + p.string() + " nelze přečíst."; }

std::string cannotOpenText(const fs::path& p, int error) {
  if (error == EACCES || error == EPERM)
    return "Soubor " + p.string() + " nelze otevřít: " + failureReason(FileAction::Read, p, error) + ".";
  return "Soubor " + p.string() + " nelze otevřít.";
}

bool folderExists(const fs::path& p) {
  struct stat st {};
  return statusOf(p, st, 0) && S_ISDIR(st.st_mode);
}

std::string readFile(const fs::path& p) { return readFile(p, ReadRules{}); }

bool folderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

std::string cannotWriteText(const fs::path& p, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return "Soubor " + p.string() + " nelze zapsat: na disku není dost místa.";
  // A file is made and renamed in by its folder's leave: which folder
  // refused, and why.
  if (folderRefused(error))
    return "Soubor " + p.string() + " nelze zapsat: " + failureReason(FileAction::Remove, p, error) + ".";
  return "Soubor " + p.string() + " nelze zapsat.";
}

void throwCannotWrite(const fs::path& p, int error) {
  if (folderRefused(error)) throw FolderError(cannotWriteText(p, error));
  throw FileError(cannotWriteText(p, error));
}

namespace {

// "rwxr-s---" of a mode, as a listing shows it.
std::string rightsText(mode_t mode) {
  std::string r = "---------";
  const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  for (int i = 0; i < 9; ++i)
    if (mode & bits[i]) r[static_cast<std::size_t>(i)] = "rwx"[i % 3];
  if (mode & S_ISUID) r[2] = (mode & S_IXUSR) ? 's' : 'S';
  if (mode & S_ISGID) r[5] = (mode & S_IXGRP) ? 's' : 'S';
  if (mode & S_ISVTX) r[8] = (mode & S_IXOTH) ? 't' : 'T';
  return r;
}

// Whether the user the program runs as is denied `right` (R_OK, W_OK, X_OK)
// to the entry `p`, as the file system judges it.
bool denied(const fs::path& p, int right) {
  return ::faccessat(AT_FDCWD, p.c_str(), right, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

// The first folder on the way to `p` (not `p` itself) that the user may not
// enter, said with its owner.
std::optional<std::string> closedOnTheWay(const fs::path& p) {
  fs::path at;
  for (const fs::path& part : p.parent_path()) {
    at /= part;
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    if (denied(at, X_OK)) return "chybí právo vstupu do adresáře " + at.string() + " " + ownerText(st);
  }
  return std::nullopt;
}

// The right that the file system denies the user for `action` on `p`, said
// with the entry that denies it and its owner; nullopt when the user's
// rights deny nothing.
std::optional<std::string> deniedRight(FileAction action, const fs::path& p) {
  if (auto closed = closedOnTheWay(p)) return closed;
  struct stat st {}, held {};
  const bool there = ::lstat(p.c_str(), &st) == 0;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  switch (action) {
    case FileAction::Read:
      if (there && denied(p, R_OK)) return "chybí právo čtení souboru " + p.string() + " " + ownerText(st);
      break;
    case FileAction::List:
      if (there && denied(p, R_OK)) return "chybí právo čtení adresáře " + p.string() + " " + ownerText(st);
      if (there && denied(p, X_OK)) return "chybí právo vstupu do adresáře " + p.string() + " " + ownerText(st);
      break;
    case FileAction::Open:
      if (there) {
        if (denied(p, W_OK)) return "chybí právo zápisu do souboru " + p.string() + " " + ownerText(st);
        break;
      }
      [[fallthrough]];
    case FileAction::Remove:
      if (::stat(folder.c_str(), &held) != 0) break;
      if (denied(folder, W_OK)) return "chybí právo zápisu do adresáře " + folder.string() + " " + ownerText(held);
      // The sticky bit: another user's entry is renamed or removed only by
      // its owner, the folder's owner or the administrator.
      if (action == FileAction::Remove && there && (held.st_mode & S_ISVTX) && ::geteuid() != 0 &&
          st.st_uid != ::geteuid() && held.st_uid != ::geteuid())
        return "chybí právo přejmenovat nebo odstranit " + p.string() + " " + ownerText(st) + ": adresář " +
               folder.string() + " " + ownerText(held) +
               " má bit sticky, takže cizí položky v něm smí přejmenovat nebo odstranit jen jejich vlastník, "
               "vlastník adresáře nebo správce";
      break;
  }
  return std::nullopt;
}

}  // namespace

namespace {
// The name that the system's users or groups give an id, or "č. N".
template <typename Entry, typename Id>
std::string nameOf(Id id, int (*lookup)(Id, Entry*, char*, std::size_t, Entry**), char* Entry::*name) {
  Entry entry{};
  Entry* found = nullptr;
  std::vector<char> buffer(16384);
  if (lookup(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->*name) return found->*name;
  return "č. " + std::to_string(id);
}
}  // namespace

std::string userName(uid_t uid) { return nameOf(uid, ::getpwuid_r, &passwd::pw_name); }

std::string groupName(gid_t gid) { return nameOf(gid, ::getgrgid_r, &group::gr_name); }

std::string ownerText(const struct stat& status) {
  return "(vlastník " + userName(status.st_uid) + ", skupina " + groupName(status.st_gid) + ", práva " +
         rightsText(status.st_mode) + ")";
}

std::string failureReason(FileAction action, const fs::path& p, int error) {
  const std::string folder = p.parent_path().string();
  switch (error) {
    case EACCES:
    case EPERM: {
      if (auto why = deniedRight(action, p)) return *why;
      if (action == FileAction::List) return "chybí právo čtení adresáře " + p.string();
      if (action == FileAction::Read) return "chybí právo čtení souboru " + p.string();
      struct stat st {};
      if (action == FileAction::Open && ::lstat(p.c_str(), &st) == 0)
        return "chybí právo zápisu do souboru " + p.string();
      return "chybí právo zápisu do adresáře " + folder;
    }
    case ENOSPC:
    case EDQUOT: return "na disku není dost místa";
    case EROFS: return "disk je připojen jen pro čtení";
    case ELOOP: return "je to symbolický odkaz";
    case EISDIR: return "je to adresář";
    case ENXIO: return "není to obyčejný soubor";
    case ENOENT:
    case ENOTDIR: return "adresář " + folder + " neexistuje";
    case EBUSY: return "je právě používán";
    case ENAMETOOLONG: return "cesta je příliš dlouhá";
    default: return "chyba systému č. " + std::to_string(error);
  }
}

std::string linkRefusedText(std::string_view lead, const fs::path& link, std::string_view rule) {
  return std::string(lead) + " symbolický odkaz " + link.string() + ".\r\n" + std::string(rule) +
         "; odkaz odstraňte (nebo jej nahraďte souborem, na který ukazuje).";
}

namespace {
constexpr const char* kNoWritesThroughLinks = "Program do svých souborů přes odkazy nezapisuje";
}

std::string linkNotWrittenText(const fs::path& link) {
  return linkRefusedText("Místo souboru je", link, kNoWritesThroughLinks);
}

std::string hardLinkNotWrittenText(const fs::path& file) {
  return "Místo souboru je pevný odkaz " + file.string() + " (soubor má i jiné jméno).\r\n" + kNoWritesThroughLinks +
         "; odkaz odstraňte (soubor pod svým jiným jménem zůstane).";
}

int openOrMakeShared(const fs::path& p, int flags, bool readOnlyToo) {
  // The folder that holds it: a held folder through its descriptor, any
  // other opened by its path (it may be reached through links, as the
  // program folder and the data root may); the file itself only through it.
  Place place = placeOf(p);
  if (place.error) {
    errno = place.error;
    return -1;
  }
  if (place.at == AT_FDCWD) {
    place.holder.reset(::open(p.has_parent_path() ? p.parent_path().c_str() : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!place.holder.isOpen()) return -1;
    place.at = place.holder.fd();
    place.name = p.filename().string();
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

OwnFile::OwnFile(const fs::path& p, Mode mode) : path_(p) {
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
int openFolderAt(int dirFd, const std::string& name) {
  return ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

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

// `p` without a separator at its end.
fs::path withoutTrailingSeparator(fs::path p) {
  while (p.filename().empty() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// The folder `name` of the open folder `holder` (`p` names it), removed
// when it is a folder that this program made.
std::optional<RemovalFailure> removeOwnIn(int holder, const std::string& name, const fs::path& p) {
  std::optional<RemovalFailure> first;
  struct stat st {};
  if (::fstatat(holder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) first = RemovalFailure{p, errno, true};
    return first;
  }
  if (!madeByProgram(st, S_IFDIR)) return RemovalFailure{p, 0, false, true, st};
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
  if (::fstat(folder.fd(), &st) != 0 || !madeByProgram(st, S_IFDIR)) return RemovalFailure{p, 0, false, true, st};
  removeFolderAt(holder, name, folder.fd(), p, first);
  return first;
}

std::optional<RemovalFailure> removeBelowHolder(const fs::path& given, bool ownFolderOnly) {
  const fs::path p = withoutTrailingSeparator(given);
  const std::string name = p.filename().string();
  std::optional<RemovalFailure> first;
  // The folder that holds `p`: by its path (it may be reached through links,
  // as the data root may), or through the descriptors of a held folder.
  int error = 0;
  const Descriptor holder = openFolder(p.parent_path().empty() ? fs::path(".") : p.parent_path(), error);
  if (!holder.isOpen()) {
    if (error != ENOENT) first = RemovalFailure{p, error, true};
    return first;
  }
  if (ownFolderOnly) return removeOwnIn(holder.fd(), name, p);
  removeAt(holder.fd(), name, p, first);
  return first;
}

}  // namespace

namespace {
constexpr const char* kRemoveAsEntitled = "Odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
}  // namespace

RemovalRefusal setRemovalRefusal(RemovalRefusal refusal) { return std::exchange(removalRefusal, refusal); }

std::optional<RemovalFailure> removeTree(const fs::path& p) { return removeBelowHolder(p, false); }

std::optional<RemovalFailure> removeOwnTree(const fs::path& p) { return removeBelowHolder(p, true); }

std::optional<RemovalFailure> removeOwnTree(int holder, const std::string& name, const fs::path& shown) {
  return removeOwnIn(holder, name, shown);
}

std::optional<RemovalFailure> removeOpenTree(int holder, const std::string& name, int folder, const fs::path& shown) {
  std::optional<RemovalFailure> first;
  removeFolderAt(holder, name, folder, shown, first);
  return first;
}

std::string removalReason(const RemovalFailure& failure) {
  if (failure.foreign) {
    const mode_t mode = failure.status.st_mode;
    if ((S_ISDIR(mode) || S_ISREG(mode)) && !ownedBySelf(failure.status))
      return "patří jinému uživateli (" + userName(failure.status.st_uid) + ")";
    return std::string("je to ") + (S_ISREG(mode) ? "soubor" : kindText(mode));
  }
  return failureReason(failure.listing ? FileAction::List : FileAction::Remove, failure.entry, failure.error);
}

std::string inTheWayText(const fs::path& p, const struct stat& standing) {
  const RemovalFailure foreign{p, 0, false, true, standing};
  // Another user's folder or file: that user's (or the administrator's) to remove.
  if ((S_ISDIR(standing.st_mode) || S_ISREG(standing.st_mode)) && !ownedBySelf(standing)) {
    const std::string user = userName(standing.st_uid);
    return "Importu stojí v cestě " + p.string() + ": " + removalReason(foreign) +
           ", a proto jej program neodstraní.\r\nOdstranit jej může jen uživatel " + user + " (nebo správce).";
  }
  return "Importu stojí v cestě " + p.string() + ": program jej nevytvořil (" + removalReason(foreign) +
         "), a proto jej neodstraní.\r\n" + kRemoveAsEntitled;
}

std::string standingText(const struct stat& standing) {
  const mode_t mode = standing.st_mode;
  const std::string kind = S_ISREG(mode) ? "soubor" : kindText(mode);
  if (!S_ISDIR(mode) && !S_ISREG(mode) && !S_ISLNK(mode)) return kind;
  if (!ownedBySelf(standing)) return kind + ", který patří jinému uživateli (" + userName(standing.st_uid) + ")";
  return S_ISDIR(mode) ? "jiný adresář" : kind;
}

std::string replacedFolderText(const fs::path& p, const struct stat& standing) {
  if (ownedBySelf(standing))
    return "Adresář " + p.string() + ", který import právě vytvořil, byl mezitím nahrazen: na jeho místě je nyní " +
           standingText(standing) + ".\r\nProgram jej nezměnil ani neodstraní; odstraňte jej jako uživatel, který k "
           "tomu má právo (nebo jako správce).";
  return "Adresář " + p.string() + ", který import právě vytvořil, mezitím nahradil jiný uživatel: na jeho místě je "
         "nyní " + standingText(standing) + ".\r\nProgram jej nezměnil ani neodstraní; odstranit jej může jen uživatel " +
         userName(standing.st_uid) + " (nebo správce).";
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

std::vector<FolderEntry> listAsTheyStand(const fs::path& dir) {
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return {};
  std::vector<FolderEntry> entries = listAsTheyStand(folder.fd(), error);
  std::erase_if(entries, [](const FolderEntry& e) { return e.statusError != 0; });
  return entries;
}

void removeOwnFiles(const fs::path& dir,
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

namespace {
// The names of `relative`'s components.
std::vector<std::string> partsOf(const fs::path& relative) {
  std::vector<std::string> parts;
  for (const fs::path& part : relative.relative_path()) parts.push_back(part.string());
  return parts;
}

// The folder that holds the last of `parts` below `base`: `base` opened as
// openFolder() opens it, each folder below it through the one before, never
// through a link; not open, with errno set, when one cannot be opened.
Descriptor openHolderBelow(const fs::path& base, const std::vector<std::string>& parts) {
  int error = 0;
  Descriptor fd = openFolder(base, error);
  errno = error;
  for (std::size_t i = 0; i + 1 < parts.size() && fd.isOpen(); ++i) {
    Descriptor below(openFolderAt(fd.fd(), parts[i]));
    error = errno;
    fd = std::move(below);
    errno = error;
  }
  return fd;
}
}  // namespace

bool removeFileBelow(const fs::path& base, const fs::path& relative) {
  const std::vector<std::string> parts = partsOf(relative);
  if (parts.empty() || parts.back().empty()) return false;
  const Descriptor folder = openHolderBelow(base, parts);
  return folder.isOpen() && ::unlinkat(folder.fd(), parts.back().c_str(), 0) == 0;
}

std::optional<RemovalFailure> removeOwnFileBelow(const fs::path& base, const fs::path& relative) {
  const std::vector<std::string> parts = partsOf(relative);
  const fs::path shown = base / relative;
  if (parts.empty() || parts.back().empty()) return RemovalFailure{shown, ENOENT};
  const Descriptor folder = openHolderBelow(base, parts);
  if (!folder.isOpen()) return RemovalFailure{shown, errno};
  struct stat status {};
  if (::fstatat(folder.fd(), parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::nullopt : std::optional(RemovalFailure{shown, errno});
  if (S_ISDIR(status.st_mode)) return RemovalFailure{shown, EISDIR};
  if (!madeByProgram(status, S_IFREG)) return RemovalFailure{shown, 0, false, true, status};
  if (const int error = unlinkEntry(folder.fd(), parts.back(), shown, false)) return RemovalFailure{shown, error};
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

void writeAll(int fd, std::string_view bytes, const fs::path& shown) {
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

void syncFolder(const fs::path& folder) {
  int error = 0;
  const Descriptor fd = openFolder(folder, error);
  if (error != 0) throw syncFailure(folder, error);
  syncFolder(fd.fd(), folder);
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

void syncFolderTree(const fs::path& folder) {
  auto failure = [&folder](int error) { return syncFailure(folder, error); };
  int error = 0;
  const Descriptor top = openFolder(folder, error);
  if (!top.isOpen()) throw failure(error);
  // Everything below is reached from the folder's descriptor: the folders
  // on the way one by one while they are listed, and each entry then by its
  // path below the folder (the folders that the program syncs are its own,
  // private while it works).
  std::vector<std::string> entries;
  if (const int failed = collectBelow(top.fd(), "", entries)) throw failure(failed);
  entries.emplace_back(".");
  // Each sync waits for the disk: several run at once.
  std::atomic<std::size_t> next{0};
  std::atomic<int> firstError{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < entries.size() && firstError.load() == 0;) {
      const int fd = ::openat(top.fd(), entries[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
  if (syncObserver) syncObserver(folder);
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

bool isTempFileName(std::string_view name) {
  if (!name.ends_with(kTempEnd)) return false;
  name.remove_suffix(kTempEnd.size());
  const std::size_t digits = 2 * kTempRandomBytes;
  // "<name>." before the digits, the name not empty.
  if (name.size() < digits + 2 || name[name.size() - digits - 1] != '.') return false;
  return endsInHex(name, name.size() - digits, digits);
}

namespace {

// What an entry made at `place` (the path `p`) takes: below a held folder
// that was told, what it shares; for the program's own file or folder made
// by its path (`ownByPath`), the group and rights of the folder it is made
// in; else nothing (the umask rules).
std::optional<Sharing> sharingAt(const Place& place, const fs::path& p, bool ownByPath) {
  if (place.sharing) return place.sharing;
  if (!ownByPath || place.at != AT_FDCWD) return std::nullopt;
  struct stat folder {};
  if (::stat(p.has_parent_path() ? p.parent_path().c_str() : ".", &folder) != 0) return std::nullopt;
  return sharingOf(folder);
}

TempFile makeTempBeside(const fs::path& target, bool ownFile) {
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

TempFile createTempBeside(const fs::path& target) { return makeTempBeside(target, false); }

bool removeFile(const fs::path& p) {
  const Place place = placeOf(p);
  return place.error == 0 && ::unlinkat(place.at, place.name.c_str(), 0) == 0;
}

namespace {
// Renames `from` to `to` (each found as placeOf() finds it); 0 or the
// system's error number.
int renameEntry(const fs::path& from, const fs::path& to) {
  const Place a = placeOf(from), b = placeOf(to);
  if (a.error || b.error) return a.error ? a.error : b.error;
  return ::renameat(a.at, a.name.c_str(), b.at, b.name.c_str()) == 0 ? 0 : errno;
}
}  // namespace

void renameOver(const fs::path& temp, const fs::path& target) {
  const int error = renameEntry(temp, target);
  if (error == 0) return;
  removeFile(temp);
  throwCannotWrite(target, error);
}

void writeFileAtomic(const fs::path& p, std::string_view bytes) {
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

int copyBytes(int in, const fs::path& to) {
  const Place place = placeOf(to);
  if (place.error) return place.error;
  const int out = ::openat(place.at, place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) return errno;
  if (const auto sharing = sharingAt(place, to, true)) giveShared(out, *sharing, false);
  int error = 0;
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
  }
  if (::close(out) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(place.at, place.name.c_str(), 0);
  return error;
}

void copyFileOver(const fs::path& from, const fs::path& to, std::uint64_t maxBytes) {
  writeFileAtomic(to, readFile(from, ReadRules{Links::Refuse, maxBytes}));
}

void moveFile(const fs::path& from, const fs::path& to) {
  if (renameEntry(from, to) == 0) return;
  copyFileOver(from, to);
  removeFile(from);
}

std::string folderNotMadeText(const fs::path& p, int error) {
  // A folder it may not be made in is named with whose it is.
  if (error == EACCES || error == EPERM)
    return "Adresář " + p.string() + " nelze vytvořit: " + failureReason(FileAction::Open, p, error) + ".";
  return "Adresář " + p.string() + " nelze vytvořit" +
         (error == ENOSPC || error == EDQUOT ? ": na disku není dost místa." : ".");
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
bool mayGiveGroup(gid_t gid) {
  if (::geteuid() == 0 || ::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int n = count > 0 ? ::getgroups(count, groups.data()) : 0;
  return std::find(groups.begin(), groups.begin() + std::max(n, 0), gid) != groups.begin() + std::max(n, 0);
}
}  // namespace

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

std::string linkNotReadText(const fs::path& link) {
  return linkRefusedText("Místo souboru je", link, "Program své soubory přes odkazy nečte");
}

int openForReading(const fs::path& p, Links links, std::uint64_t maxBytes) {
  // Without waiting: a named pipe would hold the program until another
  // opened it for writing.
  const Place place = placeOf(p);
  if (place.error) errno = place.error;
  const int fd = place.error ? -1
                             : ::openat(place.at, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                                                          (links == Links::Refuse ? O_NOFOLLOW : 0));
  return checkedForReading(fd, fd < 0 ? errno : 0, p, links, maxBytes);
}

int checkedForReading(int fd, int error, const fs::path& p, Links links, std::uint64_t maxBytes) {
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

std::string readFile(const fs::path& p, const ReadRules& rules) {
  return readOpened(openForReading(p, rules.links, rules.maxBytes), p);
}

std::string readOpened(int fd, const fs::path& p) {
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
    // What failed is the folder: the file, which has no name, never was.
    const std::string why = failureReason(FileAction::Remove, p, error);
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
  if (fd_ < 0) throw FileError(cannotWriteText(path_, error_ = EBADF));
  pending_.append(bytes);
  written_ += bytes.size();
  if (pending_.size() >= (std::size_t{1} << 16)) flush();
}

void WorkFile::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  const std::string bytes = std::exchange(pending_, {});
  if ((error_ = writeAllBytes(fd_, bytes)) != 0) throw FileError(cannotWriteText(path_, error_));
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
