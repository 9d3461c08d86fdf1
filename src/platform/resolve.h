#pragma once
// Where a Location leads: its place, its status, folders opened, names
// matched without regard to letter case.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Where a Location leads, for the calls relative to a folder's descriptor
// (openat, mkdirat, renameat, linkat, unlinkat, fstatat): below an open
// folder, `at` is the folder that holds the entry, reached from the open
// folder one component at a time and never through a link, and `name` is
// the entry's own name ("." for the open folder itself); for a plain path
// `at` is AT_FDCWD and `name` the path as it is. `error` is the system's
// error number when a folder on the way cannot be opened (then `at` is -1).
// `sharing`: what an entry made there takes (the open folder's).
struct Place {
  Descriptor holder;
  int at = -1;
  std::string name;
  int error = 0;
  std::optional<Sharing> sharing;
};
Place placeOf(const Location& p);
// The status of the entry (a link not followed: `follow` false); false with
// errno set when there is none or it cannot be looked at.
bool statusOf(const Location& p, struct stat& status, bool follow = false);
// The entry `name` of the open folder `folder` as it stands (a link not
// followed); a zero st_mode when nothing stands there or it cannot be
// looked at.
struct stat statusAt(int folder, const std::string& name);
// Whether two statuses are of one entry (its device and inode).
bool sameEntry(const struct stat& a, const struct stat& b);
// Whether two states of a file have one size and modification time.
bool sameStamp(const struct stat& a, const struct stat& b);
// The folder `p` opened for reading and syncing, never through a link below
// its open folder; a plain path as it is. Not open when it cannot be opened;
// `error` then gets the system's error number.
Descriptor openFolder(const Location& p, int& error);
// The folder `p` as an open folder (Folder) that what is made below it
// shares as `p`'s folder does. Throws FileError ("Adresář X nelze otevřít:
// <reason>.") when it cannot be opened.
Folder folderAt(const Location& p);
// The same without a message: not open, with `error` set to the system's
// error number, when it cannot be opened (ENOTDIR or ELOOP: something else
// than a folder stands there).
Folder folderAt(const Location& p, int& error);

// The entry of `dir` whose name equals `name` ignoring letter case (an exact
// match wins); nullopt when there is none or the folder does not exist.
std::optional<Location> findNoCase(const Location& dir, std::string_view name);
// `dir / name`, resolved case-insensitively when a matching entry exists,
// else the plain join (for files about to be created).
Location resolveNoCase(const Location& dir, std::string_view name);
// The plain path forms, for paths the user names.
std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name);
fs::path resolveNoCase(const fs::path& dir, std::string_view name);

bool fileExists(const Location& p);
// Whether no entry at all stands under the name, not even a link that
// leads nowhere.
bool nothingAt(const Location& p);
bool folderExists(const Location& p);

}  // namespace velan::platform
