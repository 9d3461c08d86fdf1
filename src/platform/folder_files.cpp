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
  if (!folder.isOpen()) return std::nullopt;
  const auto found = findNoCase(folder.here(), name);
  if (!found) return std::nullopt;
  return found->filename().string();
}

Folder folderIn(const Folder& folder, const std::string& name, int* error) {
  int failed = 0;
  Descriptor fd = openFolderBelow(folder, name, failed);
  if (error) *error = failed;
  if (!fd.isOpen()) return {};
  return Folder(std::move(fd), folder.path() / name, folder.sharing());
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
  struct stat file {};
  if (!statusOf(folder / name, file)) file = {};
  return "chybí právo odstranit soubor " + shown.string() + " " + ownerText(file);
}

}  // namespace velan::platform
