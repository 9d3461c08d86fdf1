#pragma once
// The entries of a folder: sorted, by kind, as they stand.
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Names of the files (or folders) of a folder, sorted by name; empty when the
// folder does not exist.
std::vector<std::string> listFiles(const Location& dir);
std::vector<std::string> listFolders(const Location& dir);
// The regular files, the real folders, or the symbolic links of the folder
// `dir` as they stand (a link is never followed), sorted by name. An open
// folder itself (Folder::here()) is read through its own descriptor, which
// needs no right to enter it. `error` (when given) gets the system's error
// number when the folder cannot be read, or an entry of it cannot be looked
// at (the user may read the folder but not enter it): the names are then
// not all there are; EBADF for a place that names no folder (empty()).
enum class EntryKind { File, Folder, Link };
std::vector<std::string> entriesIn(const Location& dir, EntryKind kind, int* error = nullptr);
// The same of each kind from one reading of the folder; `others`: every
// other entry (a named pipe, a socket, a device).
struct EntriesByKind {
  std::vector<std::string> files, folders, links, others;
};
EntriesByKind entriesByKind(const Location& dir, int* error = nullptr);

// The entries of a folder as they stand (a link is not followed), read
// through the folder's descriptor; empty when it cannot be read.
struct FolderEntry {
  std::string name;
  struct stat status {};
  int statusError = 0;  // why its status could not be read (the fd form only)
};
std::vector<FolderEntry> listAsTheyStand(const Location& dir);
// The same of the open folder `folder`, which stays open; an entry gone
// meanwhile is left out, one whose status cannot be read is kept with
// `statusError`; `error` gets the system's error number when the folder
// cannot be read.
std::vector<FolderEntry> listAsTheyStand(int folder, int& error);

}  // namespace velan::platform
