#pragma once
// File calls in an open folder (folder.h): every entry is reached through
// the folder's descriptor by its own name, never by a path and never
// through a link, so that a folder renamed away by another user, and a link
// put in its place, lead nothing elsewhere. Messages name the entries by
// the folder's shown path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/folder.h"

namespace velan::platform {

// The regular files, or the real folders, of an open folder as they stand
// (a link is neither), sorted by name. `error` (when given) gets the
// system's error number when the folder cannot be read.
enum class EntryKind { File, Folder };
std::vector<std::string> entriesIn(const Folder& folder, EntryKind kind, int* error = nullptr);

// The entry of `folder` named `name` without regard to letter case (an
// exact match wins); nullopt when there is none.
std::optional<std::string> findNoCaseIn(const Folder& folder, std::string_view name);

// The folder `name` of `folder`, opened through its descriptor and never
// through a link; what is made in it takes what `folder` shares. Not open,
// with `error` (when given) set to the system's error number, when it
// cannot be opened (ENOTDIR or ELOOP: something else than a folder stands
// there).
Folder folderIn(const Folder& folder, const std::string& name, int* error = nullptr);

// The status of the entry `name` as it stands (a link not followed); a
// zero st_mode when nothing stands there.
struct stat statusIn(const Folder& folder, const std::string& name);

// The whole file `name` of `folder`, opened as openForReading() opens a
// file (a link refused, nothing waited on, no more than `maxBytes`). Throws
// FileError naming the file.
std::string readFileIn(const Folder& folder, const std::string& name, std::uint64_t maxBytes);

// Writes the bytes to a new file made in `folder` under a name of its own
// (never through a link; it takes what the folder shares), puts it on the
// disk and renames it over `name`, so the file is either the old or the new
// content. Throws FileError (a FolderError when the folder refused).
void writeFileIn(const Folder& folder, const std::string& name, std::string_view bytes);

// Removes the file `name` of `folder` (a link as a link, never a folder):
// 0, or the system's error number.
int removeFileIn(const Folder& folder, const std::string& name);

// Why the file `name` of `folder` could not be removed (the system's error
// number `error`), as the messages say it after a colon: a right that the
// file system denies is named with the folder that denies it and whose the
// folder is ("chybí právo zápisu do adresáře X (vlastník alice, skupina
// katastr, práva rwxr-s---)"), and so is another user's file in a folder
// with the sticky bit; anything else as failureReason() says it.
std::string removalRefusedIn(const Folder& folder, const std::string& name, int error);

}  // namespace velan::platform
