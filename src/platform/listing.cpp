/*
 * Reads the entry names of a folder through descriptors. eachNameIn walks a directory stream on a
 * copy of the descriptor, and namesIn gathers those names and sorts them. The listing functions
 * then look at each name through the folder's descriptor. listAsTheyStand never follows a link.
 */
#include "platform/listing.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/files_internal.h"

namespace velan::platform {

void eachNameIn(int fd, int& error, const std::function<bool(std::string_view)>& take) {
  error = 0;
  // fdopendir takes over the descriptor it is given, and closedir closes it, so a copy is used and
  // the caller's fd stays open.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!dir) {
    error = errno;
    if (copy >= 0) ::close(copy);
    return;
  }
  ::rewinddir(dir);
  for (;;) {
    // Cleared so that a null from readdir tells an error (errno set) from the end of the folder
    // (errno still 0).
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) {
      error = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name != "." && name != ".." && !take(name)) break;
  }
  ::closedir(dir);
}

std::vector<std::string> namesIn(int fd, int& error) {
  std::vector<std::string> names;
  eachNameIn(fd, error, [&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

std::vector<std::string> listEntries(const Location& dir, bool folders) {
  std::vector<std::string> names;
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return names;
  for (std::string& name : namesIn(folder.fd(), error)) {
    struct stat st {};
    // Flag 0 follows links: a link to a folder counts as a folder, and an entry whose status
    // cannot be read counts as a file.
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
  // The open folder itself is read through its own descriptor, which dir keeps; `opened` stays
  // empty, so nothing is closed here.
  if (dir.anchored() && dir.relative().empty()) {
    folder = dir.base().fd();
  } else if (!dir.empty()) {
    opened = openFolder(dir, listed);
    folder = opened.isOpen() ? opened.fd() : -1;
  }
  if (folder < 0) {
    // A place that names no folder leaves listed at 0, so EBADF stands for it.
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

std::vector<FolderEntry> listAsTheyStand(int folder, int& error) {
  std::vector<FolderEntry> entries;
  for (std::string& name : namesIn(folder, error)) {
    FolderEntry e{std::move(name), {}};
    if (::fstatat(folder, e.name.c_str(), &e.status, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry removed between reading the names and looking at it is left out without an error.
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

}  // namespace velan::platform
