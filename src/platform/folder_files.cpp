#include "platform/folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_messages.h"
#include "platform/text.h"

namespace velan::platform {

std::vector<std::string> entriesIn(const Folder& folder, EntryKind kind, int* error) {
  int listed = 0;
  std::vector<std::string> names;
  if (!folder.isOpen()) {
    listed = EBADF;
  } else {
    const mode_t wanted = kind == EntryKind::Folder ? S_IFDIR : kind == EntryKind::Link ? S_IFLNK : S_IFREG;
    for (FolderEntry& e : listAsTheyStand(folder.fd(), listed)) {
      // An entry that may not be looked at: the folder is not read whole.
      if (e.statusError != 0 && listed == 0) listed = e.statusError;
      if (e.statusError == 0 && (e.status.st_mode & S_IFMT) == wanted) names.push_back(std::move(e.name));
    }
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

namespace {

// The right to the folder `at` (the open folder itself for ".") that the
// user the program runs as lacks to `want` (R_OK, W_OK, X_OK in the order
// given), said with whose the folder is ("chybí právo zápisu do adresáře X
// (vlastník ...)"); nullopt when none is lacking.
std::optional<std::string> folderRightLacking(int at, const std::string& name, const fs::path& shown,
                                              std::initializer_list<int> want) {
  // The open folder itself is judged without a look-up of "." in it (which
  // needs the right to enter it).
  const bool itself = name == ".";
  const char* entry = itself ? "" : name.c_str();
  const int flags = itself ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
  struct stat st {};
  if (::fstatat(at, entry, &st, flags) != 0) return std::nullopt;
  for (const int right : want) {
    if (::faccessat(at, entry, right, AT_EACCESS | flags) == 0 || (errno != EACCES && errno != EPERM)) continue;
    const char* lacking = right == R_OK   ? "čtení adresáře "
                          : right == W_OK ? "zápisu do adresáře "
                                          : "vstupu do adresáře ";
    return std::string("chybí právo ") + lacking + shown.string() + " " + ownerText(st);
  }
  return std::nullopt;
}

}  // namespace

std::string removalRefusedIn(const Folder& folder, const std::string& name, int error) {
  const fs::path shown = folder.path() / name;
  if (!folder.isOpen() || (error != EACCES && error != EPERM)) return failureReason(FileAction::Remove, shown, error);
  // The folder as it is held (its path may lead elsewhere by now).
  struct stat held {};
  if (::fstat(folder.fd(), &held) != 0) return failureReason(FileAction::Remove, shown, error);
  if (auto lacking = folderRightLacking(folder.fd(), ".", folder.path(), {X_OK, W_OK})) return *lacking;
  struct stat file {};
  const bool there = ::fstatat(folder.fd(), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0;
  if (there && stickyKeepsFrom(held, file)) return stickyRefusalText(shown, file, folder.path(), held);
  if (!there) file = {};
  return "chybí právo odstranit soubor " + shown.string() + " " + ownerText(file);
}

std::string listingRefusedIn(const Folder& folder, const std::string& name, int error) {
  const fs::path shown = name == "." ? folder.path() : folder.path() / name;
  if (error != EACCES && error != EPERM) return failureReason(FileAction::List, shown, error);
  if (folder.isOpen())
    if (auto lacking = folderRightLacking(folder.fd(), name, shown, {R_OK, X_OK})) return *lacking;
  return "chybí právo čtení adresáře " + shown.string();
}

}  // namespace velan::platform
