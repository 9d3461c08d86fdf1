#pragma once
// Helpers that the file code of this folder shares among its files; not for
// use outside src/platform.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/atomic.h"
#include "platform/resolve.h"

namespace velan::platform {

// The end and the random part of a temporary file's name (tempFileName).
inline constexpr std::string_view kTempEnd = ".tmp~";
inline constexpr std::size_t kTempRandomBytes = 6;

// placeOf() with a folder held for the entry also where `p` is a plain
// path: its folder opened by its path (with `flags`), the entry reached
// through that descriptor.
Place heldPlaceOf(const Location& p, int flags);

// Walks the names in the open folder `fd` (without "." and ".."), in the
// order the folder gives them, through a copy of its descriptor; `fd` stays
// open. Stops early where `take` returns false. `error` gets the system's
// error number when the folder cannot be read.
void eachNameIn(int fd, int& error, const std::function<bool(std::string_view)>& take);

// The names in the open folder `fd` (without "." and ".."), sorted, as
// eachNameIn walks them.
std::vector<std::string> namesIn(int fd, int& error);

// A folder below one opened: through its descriptor, never through a link,
// without waiting on a named pipe put in its place.
int openFolderAt(int dirFd, const std::string& name);

// What an entry made at `place` (`p`) takes: below an open folder that
// shares, what it shares; for the program's own file (`own`), the group and
// rights of the folder it is made in; else nothing (the umask rules).
std::optional<Sharing> sharingAt(const Place& place, const Location& p, bool own);

TempFile makeTempBeside(const Location& target, bool ownFile);

// Reads up to `length` bytes at `offset` (pread, or read from where the
// file stands when offset is negative); the bytes read, -1 on an error.
ssize_t readSome(int fd, char* to, std::size_t length, off_t offset);

}  // namespace velan::platform
