#pragma once
// Renames of entries: in place of another, only where free, exchanged.
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Renames the entry `from` to `to` only where no entry of that name stands
// (renameat2 with RENAME_NOREPLACE); where the file system cannot tell (an
// older kernel, a network share), a plain rename. 0, or the system's error
// number.
int renameWhereFree(const Location& from, const Location& to);
// Renames the entry `from` to `to` in place of whatever entry of that name
// stands (a link there is replaced, never followed). 0, or the system's
// error number.
int renameEntry(const Location& from, const Location& to);
// Exchanges the two entries in one step (RENAME_EXCHANGE). 0, or the
// system's error number (EINVAL where the file system cannot do it).
int exchangeEntries(const Location& a, const Location& b);
// Tests: every rename with renameat2's flags fails as on a file system
// without them (EINVAL). Returns the previous setting.
bool forceRenameWithoutFlags(bool force);

}  // namespace velan::platform
