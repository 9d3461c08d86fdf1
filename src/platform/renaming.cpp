/*
 * Renames entries resolved by placeOf relative to their folders' descriptors, with renameat or
 * renameat2. A test switch makes every flagged rename fail with EINVAL, which drives
 * renameWhereFree to its plain-rename fallback.
 */
#include "platform/renaming.h"
#include "platform/resolve.h"

#include <cerrno>
#include <utility>

namespace velan::platform {

int renameEntry(const Location& from, const Location& to) {
  const Place a = placeOf(from), b = placeOf(to);
  if (a.error || b.error) return a.error ? a.error : b.error;
  return ::renameat(a.at, a.name.c_str(), b.at, b.name.c_str()) == 0 ? 0 : errno;
}

namespace {

bool renameFlagsMissing = false;

// renameat2 of the entries `from` and `to` with `flags`.
int renameWithFlags(const Location& from, const Location& to, unsigned flags) {
  const Place a = placeOf(from), b = placeOf(to);
  if (a.error || b.error) return a.error ? a.error : b.error;
  if (renameFlagsMissing) return EINVAL;
  return ::renameat2(a.at, a.name.c_str(), b.at, b.name.c_str(), flags) == 0 ? 0 : errno;
}

}  // namespace

bool forceRenameWithoutFlags(bool force) { return std::exchange(renameFlagsMissing, force); }

int renameWhereFree(const Location& from, const Location& to) {
  const int error = renameWithFlags(from, to, RENAME_NOREPLACE);
  // EEXIST and other errors come back as they are. Only these three mean the flag is unsupported,
  // and the fallback may then replace an existing entry.
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  return renameEntry(from, to);
}

int exchangeEntries(const Location& a, const Location& b) { return renameWithFlags(a, b, RENAME_EXCHANGE); }

}  // namespace velan::platform
