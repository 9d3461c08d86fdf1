#pragma once
// Atomic writes: a temporary file beside the target, renamed over it.
#include <string_view>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// A new, empty file beside `target` (in its folder) under a name of its own
// (tempFileName), created only when no entry of that name exists
// and never through a link (O_CREAT | O_EXCL | O_NOFOLLOW), open for
// writing and reading back. Whatever another user planted in the folder is never written
// through, and two runs never share a temporary file. Throws FileError
// (cannotWriteText of `target`; a FolderError when the folder refused).
struct TempFile {
  int fd = -1;
  Location path;
};
TempFile createTempBeside(const Location& target);
// Renames a finished temporary file over its target (a link planted under
// the target's name is replaced, never followed); the temporary file is
// removed when that fails. Throws FileError (cannotWriteText of `target`; a
// FolderError when the folder refused).
void renameOver(const Location& temp, const Location& target);

// Writes the bytes to a new file beside the target (createTempBeside),
// flushes it and renames it over the target, so the target is either the
// old or the new content. The file takes what its open folder shares (a
// plain path: the group and rights of the folder it is made in).
void writeFileAtomic(const Location& p, std::string_view bytes);

// Writes all bytes to an open file; throws FileError (cannotWriteText of
// `shown`) when the system refuses.
void writeAll(int fd, std::string_view bytes, const Location& shown);
// The same without a message: 0, or the system's error number.
int writeAllBytes(int fd, std::string_view bytes);

}  // namespace velan::platform
