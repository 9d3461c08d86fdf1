#pragma once
// File calls in an open folder (folder.h) by an entry's own name, where the
// calls of files.h on `folder / name` do not fit: entries listed as they
// stand, a name found without regard to case, a folder below opened
// without throwing, and a removal that tells why it was refused. Every
// entry is reached through the folder's descriptor, never by a path and
// never through a link. Messages name the entries by the folder's shown
// path.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/folder.h"

namespace velan::platform {

// The regular files, the real folders, or the symbolic links of an open
// folder as they stand (a link is never followed), sorted by name. `error`
// (when given) gets the system's error number when the folder cannot be
// read, or an entry of it cannot be looked at (the user may read the
// folder but not enter it): the names are then not all there are.
enum class EntryKind { File, Folder, Link };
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

// Removes the file `name` of `folder` (a link as a link, never a folder):
// 0, or the system's error number.
int removeFileIn(const Folder& folder, const std::string& name);

// Why the file `name` of `folder` could not be removed (the system's error
// number `error`), as the messages say it after a colon: a right that the
// file system denies is named with the folder that denies it and whose the
// folder is ("chybí právo zápisu do adresáře X (vlastník alice, skupina
// katastr, práva rwxr-s---)"), and so is another user's file in a folder
// with the sticky bit; anything else as failureReason() says it. The folder
// is judged as it is held, through its descriptor, wherever its path leads
// by now.
std::string removalRefusedIn(const Folder& folder, const std::string& name, int error);

// Why the folder `name` of `folder` (the folder itself for ".") could not
// be opened or read (the system's error number `error`), as the messages
// say it after a colon: a right that the user lacks with whose the folder
// is ("chybí právo čtení adresáře X (vlastník ...)", "chybí právo vstupu do
// adresáře X (vlastník ...)"), judged through the descriptor of `folder`;
// anything else as failureReason() says it.
std::string listingRefusedIn(const Folder& folder, const std::string& name, int error);

}  // namespace velan::platform
