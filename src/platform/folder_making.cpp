#include "platform/folder_making.h"

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/descriptor.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/own_files.h"
#include "platform/sharing.h"

namespace velan::platform {

namespace {

// A plain path as a place below the deepest folder of it that exists,
// opened by its path (a path the user names may lead through links), what
// that folder shares taken by what is made below it. Nothing to make:
// nullopt (the folder is there, or something else is: `standing`).
std::optional<Location> anchoredPlain(const fs::path& given, struct stat& standing) {
  fs::path shown = given.lexically_normal();
  while (shown.has_relative_path() && shown.filename().empty()) shown = shown.parent_path();
  fs::path below;
  while (!shown.empty() && ::stat(shown.c_str(), &standing) != 0) {
    below = below.empty() ? shown.filename() : shown.filename() / below;
    if (shown == shown.parent_path()) break;
    shown = shown.parent_path();
  }
  if (below.empty()) return std::nullopt;
  Descriptor top(::open(shown.empty() ? "." : shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!top.isOpen() || ::fstat(top.fd(), &st) != 0) throw FileError(folderNotMadeText(Location(given), errno));
  return Folder(std::move(top), shown, sharingOf(st)) / below;
}

}  // namespace

void makeFolders(const Location& given) {
  Location p = given;
  if (!given.anchored()) {
    struct stat standing {};
    auto anchored = anchoredPlain(given.relative(), standing);
    if (!anchored) {
      if (!S_ISDIR(standing.st_mode)) throw FileError(folderNotMadeText(given, EEXIST));
      return;
    }
    p = std::move(*anchored);
  }
  // Each folder made (or found) and opened through the one that holds it,
  // never through a link, never above the open folder; what is made takes
  // what the open folder shares.
  if (!staysBelow(p.relative())) throw FileError(folderNotMadeText(p, EXDEV));
  const std::optional<Sharing>& sharing = p.base().sharing();
  Descriptor at(::fcntl(p.base().fd(), F_DUPFD_CLOEXEC, 0));
  fs::path done;
  for (const fs::path& part : p.relative()) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    done /= name;
    const Location shown = p.base() / done;
    Descriptor below(::openat(at.fd(), name.c_str(), kFolderBelowFlags));
    if (!below.isOpen() && errno == ENOENT) {
      tellFolderObserver(shown.path(), FolderStep::AboutToMake);
      if (::mkdirat(at.fd(), name.c_str(), 0777) != 0 && errno != EEXIST) throw FileError(folderNotMadeText(shown, errno));
      tellFolderObserver(shown.path(), FolderStep::Made);
      below.reset(::openat(at.fd(), name.c_str(), kFolderBelowFlags));
      struct stat made {};
      if (below.isOpen() && sharing && ::fstat(below.fd(), &made) == 0 && madeByProgram(made, S_IFDIR))
        giveShared(below.fd(), *sharing, true);
    }
    if (!below.isOpen()) {
      const int error = errno;
      struct stat standing {};
      if ((error == ENOTDIR || error == ELOOP) &&
          ::fstatat(at.fd(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0)
        throw FileError("Adresář " + shown.string() + " nelze vytvořit: stojí tam " +
                        kindText(standing.st_mode) + ".");
      throw FileError(folderNotMadeText(shown, error));
    }
    at = std::move(below);
  }
}

}  // namespace velan::platform
