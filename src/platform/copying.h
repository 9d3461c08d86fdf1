#pragma once
// Copies and moves of files.
#include <cstdint>

#include "platform/descriptor.h"
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Copies with overwrite, through a temporary file beside the target. The
// program copies its own files only: a link in the source's place is
// refused (readFile with Links::Refuse), and so is a source of more than
// `maxBytes` bytes.
void copyFileOver(const Location& from, const Location& to, std::uint64_t maxBytes = UINT64_MAX);
// Copies the open regular file `in` (`from` names it in messages) from its
// start to `to`, through a temporary file of its own beside the target (as
// writeFileAtomic makes it), which takes `in`'s modification time before it
// is renamed in: the target's name never holds a copy that is not whole or
// not yet dated, and copies made at once by several runs never meet. Not
// synced: for a copy that can be made again. Returns the copy, open at its
// start. Throws
// FileError: cannotReadText of `from` when it changed while it was copied,
// cannotWriteText of `to` when the copy cannot be written.
Descriptor copyDatedOver(int in, const Location& from, const Location& to);
// Moves a file, across devices as copy and delete.
void moveFile(const Location& from, const Location& to);

// Copies the bytes of the open file `in` into the new file `to`, made only
// when no entry of that name exists and never through a link; the copy
// takes what its folder shares, but no right that `in` did not give
// (narrowCopy, rights.h), its owner (the user who copies) none that this
// user did not have on `in` (ownRightsOn). Returns 0, or
// the system's error number; a file it made is then removed again.
int copyBytes(int in, const Location& to);

}  // namespace velan::platform
