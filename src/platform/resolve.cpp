/*
 * Resolves a Location to a Place for the descriptor-relative calls. A plain path stays relative to
 * the working folder, and an anchored one goes below its base folder's descriptor, with the
 * holding folder opened by openBelow and kept in the Place. Status checks, folder opening and
 * existence tests go through that Place or openFolder. Case-insensitive lookup tries the exact
 * name first, then lists the folder.
 */
#include "platform/resolve.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/files_internal.h"
#include "platform/rights.h"
#include "platform/text.h"

namespace velan::platform {

Place placeOf(const Location& p) {
  Place place;
  // A plain path is handed whole to the system as the name.
  if (!p.anchored()) {
    place.at = AT_FDCWD;
    place.name = p.relative().string();
    return place;
  }
  place.sharing = p.base().sharing();
  const fs::path& relative = p.relative();
  // Nothing above the folder, nor a whole path (".." alone would be the
  // folder above).
  if (!staysBelow(relative)) {
    place.error = EXDEV;
    return place;
  }
  if (relative.empty()) {
    place.at = p.base().fd();
    place.name = ".";
    return place;
  }
  place.name = relative.filename().string();
  if (!relative.has_parent_path()) {
    place.at = p.base().fd();
    return place;
  }
  // For "a/b/c.txt" the holder is "a/b", opened below the base, and the name is "c.txt". The Place
  // owns the holder, so `at` is valid only while the Place lives.
  place.holder.reset(openBelow(p.base(), relative.parent_path(), kFolderOnTheWayFlags));
  if (!place.holder.isOpen()) {
    place.error = errno;
    return place;
  }
  place.at = place.holder.fd();
  return place;
}

Place heldPlaceOf(const Location& p, int flags) {
  Place place = placeOf(p);
  // Only a plain path gets a held folder here, because an anchored Place already has a descriptor.
  if (place.error != 0 || place.at != AT_FDCWD) return place;
  const fs::path& plain = p.relative();
  // For "x/y" it opens "x", and for "y" alone it opens "."; the name becomes the last component.
  place.holder.reset(::open(plain.has_parent_path() ? plain.parent_path().c_str() : ".", flags | O_DIRECTORY | O_CLOEXEC));
  place.error = place.holder.isOpen() ? 0 : errno;
  place.at = place.holder.fd();
  place.name = plain.filename().string();
  return place;
}

bool statusOf(const Location& p, struct stat& status, bool follow) {
  const Place place = placeOf(p);
  if (place.error) {
    errno = place.error;
    return false;
  }
  return ::fstatat(place.at, place.name.c_str(), &status, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

Descriptor openFolder(const Location& p, int& error) {
  if (p.anchored()) return openFolderBelow(p.base(), p.relative(), error);
  error = 0;
  const fs::path& plain = p.relative();
  Descriptor folder(::open(plain.empty() ? "." : plain.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  if (!folder.isOpen()) error = errno;
  return folder;
}

struct stat statusAt(int folder, const std::string& name) {
  struct stat st {};
  // Zeroed on failure, so an st_mode of 0 says nothing usable stands there.
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
  return st;
}

bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Nanoseconds count too: the same size and seconds with a different nanosecond is another stamp.
bool sameStamp(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

Folder folderAt(const Location& p, int& error) {
  Descriptor fd = openFolder(p, error);
  if (!fd.isOpen()) return {};
  // Only a folder below an open folder carries its sharing; a plain path gets none.
  return Folder(std::move(fd), p.path(), p.anchored() ? p.base().sharing() : std::nullopt);
}

Folder folderAt(const Location& p) {
  int error = 0;
  Folder folder = folderAt(p, error);
  if (!folder.isOpen())
    throw FileError("Adresář " + p.string() + " nelze otevřít: " + failureReason(FileAction::List, p, error) + ".");
  return folder;
}

std::optional<Location> findNoCase(const Location& dir, std::string_view name) {
  const Location exact = dir / fs::path(std::string(name));
  struct stat st {};
  // An exact name found with links followed returns without listing the folder.
  if (statusOf(exact, st, true)) return exact;
  int error = 0;
  const Descriptor folder = openFolder(dir, error);
  if (!folder.isOpen()) return std::nullopt;
  std::optional<std::string> found;
  for (const std::string& entry : namesIn(folder.fd(), error))
    if (equalsNoCase(entry, name) && (!found || entry < *found)) found = entry;
  if (!found) return std::nullopt;
  return dir / *found;
}

Location resolveNoCase(const Location& dir, std::string_view name) {
  if (auto p = findNoCase(dir, name)) return *p;
  return dir / fs::path(std::string(name));
}

std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name) {
  if (auto found = findNoCase(Location(dir), name)) return found->path();
  return std::nullopt;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name) { return resolveNoCase(Location(dir), name).path(); }

bool fileExists(const Location& p) {
  struct stat st {};
  // Links are followed, so a link to a regular file counts.
  return statusOf(p, st, true) && S_ISREG(st.st_mode);
}

bool nothingAt(const Location& p) {
  struct stat st {};
  const Place place = placeOf(p);
  if (place.error) return place.error == ENOENT;
  // Any failure other than ENOENT, such as EACCES, counts as something being there. A place error
  // of ENOENT counts as nothing.
  return ::fstatat(place.at, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

bool folderExists(const Location& p) {
  struct stat st {};
  return statusOf(p, st, true) && S_ISDIR(st.st_mode);
}

}  // namespace velan::platform
