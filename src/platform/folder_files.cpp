#include "platform/folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/text.h"

namespace velan::platform {

std::vector<std::string> entriesIn(const Folder& folder, EntryKind kind, int* error) {
  int listed = 0;
  std::vector<std::string> names;
  if (!folder.isOpen()) {
    listed = EBADF;
  } else {
    for (FolderEntry& e : listAsTheyStand(folder.fd(), listed))
      if (e.statusError == 0 && (kind == EntryKind::Folder ? S_ISDIR(e.status.st_mode) : S_ISREG(e.status.st_mode)))
        names.push_back(std::move(e.name));
  }
  if (error) *error = listed;
  return names;  // listAsTheyStand() gives them sorted
}

std::optional<std::string> findNoCaseIn(const Folder& folder, std::string_view name) {
  const std::string exact(name);
  if (statusIn(folder, exact).st_mode != 0) return exact;
  int error = 0;
  std::optional<std::string> found;
  for (FolderEntry& e : listAsTheyStand(folder.fd(), error))
    if (equalsNoCase(e.name, name) && (!found || e.name < *found)) found = std::move(e.name);
  return found;
}

Folder folderIn(const Folder& folder, const std::string& name, int* error) {
  int failed = 0;
  Descriptor fd = openFolderBelow(folder, name, failed);
  if (error) *error = failed;
  if (!fd.isOpen()) return {};
  return Folder(std::move(fd), folder.path() / name, folder.sharing());
}

struct stat statusIn(const Folder& folder, const std::string& name) {
  struct stat st {};
  if (!folder.isOpen() || ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
  return st;
}

std::string readFileIn(const Folder& folder, const std::string& name, std::uint64_t maxBytes) {
  const fs::path shown = folder.path() / name;
  const int fd = openBelow(folder, name, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  return readOpened(checkedForReading(fd, fd < 0 ? errno : 0, shown, Links::Refuse, maxBytes), shown);
}

void writeFileIn(const Folder& folder, const std::string& name, std::string_view bytes) {
  const fs::path shown = folder.path() / name;
  if (!folder.isOpen()) throwCannotWrite(shown, EBADF);
  constexpr std::size_t kRandomBytes = 6;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    const std::string hex = randomHex(kRandomBytes);
    if (hex.empty()) throwCannotWrite(shown, errno);
    temp = tempFileName(name, hex);
    fd = ::openat(folder.fd(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) throwCannotWrite(shown, errno);
  }
  if (fd < 0) throwCannotWrite(shown, EEXIST);
  if (folder.sharing()) giveShared(fd, *folder.sharing(), false);
  int error = writeAllBytes(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folder.fd(), temp.c_str(), folder.fd(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder.fd(), temp.c_str(), 0);
    throwCannotWrite(shown, error);
  }
}

int removeFileIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen()) return EBADF;
  return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 ? 0 : errno;
}

std::string removalRefusedIn(const Folder& folder, const std::string& name, int error) {
  const fs::path shown = folder.path() / name;
  struct stat held {}, named {};
  const bool open = folder.isOpen() && ::fstat(folder.fd(), &held) == 0;
  // Said in the readers' words where the folder's path still leads to the
  // folder held (they look at the entries by their paths).
  if (!open || (::stat(folder.path().c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino))
    return failureReason(FileAction::Remove, shown, error);
  if (error != EACCES && error != EPERM) return failureReason(FileAction::Remove, shown, error);
  if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
    return "chybí právo zápisu do adresáře " + folder.path().string() + " " + ownerText(held);
  return "chybí právo odstranit soubor " + shown.string() + " " + ownerText(statusIn(folder, name));
}

}  // namespace velan::platform
