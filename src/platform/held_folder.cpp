#include "platform/held_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/file_error.h"
#include "platform/files_internal.h"
#include "platform/own_files.h"
#include "platform/removal.h"

namespace velan::platform {

namespace {

// Whether the open folder `fd` holds nothing; `error` gets why it could not
// be read (0 where it was).
bool isEmpty(int fd, int& error) {
  bool empty = true;
  eachNameIn(fd, error, [&](std::string_view) { return empty = false; });
  return empty;
}

// `p` in its plain form ("a/./b/" and "a/b" alike).
fs::path plainForm(const fs::path& p) {
  fs::path n = p.lexically_normal();
  while (n.has_relative_path() && n.filename().empty()) n = n.parent_path();
  return n;
}

Folder holderByPath(const fs::path& p) {
  const fs::path plain = plainForm(p);
  const fs::path holder = plain.has_parent_path() ? plain.parent_path() : fs::path(".");
  int error = 0;
  Folder folder = openFolderByPath(holder, error);
  if (!folder.isOpen()) throw FileError(folderNotMadeText(Location(plain), error));
  return folder;
}

}  // namespace

HeldFolder::HeldFolder(const fs::path& p) : HeldFolder(holderByPath(p), plainForm(p).filename().string()) {}

HeldFolder::HeldFolder(const Folder& holder, const std::string& name, const std::function<void(const Folder&)>& prepare,
                       mode_t mode)
    : holder_(holder), name_(name) {
  const Location shown = holder_ / name_;
  if (!holder_.isOpen()) throw FileError(folderNotMadeText(shown, EBADF));
  auto inTheWay = [&](bool made) -> FileError {
    struct stat standing {};
    if (::fstatat(holder_.fd(), name_.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0)
      return FileError(made ? replacedFolderText(shown, standing) : inTheWayText(shown, standing));
    if (made && errno == ENOENT)
      return FileError("Adresář " + shown.string() +
                       ", který import právě vytvořil, mezitím přejmenoval nebo odstranil jiný uživatel.");
    return FileError(folderNotMadeText(shown, errno));
  };
  tellFolderObserver(shown.path(), FolderStep::AboutToMake);
  // Only for its owner while the program works in it: a default ACL of the
  // folder that holds it gives no other user a way in either (the group
  // class of a mode of 0700 is empty).
  if (::mkdirat(holder_.fd(), name_.c_str(), 0700) != 0) {
    if (errno == EEXIST) throw inTheWay(false);
    throw FileError(folderNotMadeText(shown, errno));
  }
  tellFolderObserver(shown.path(), FolderStep::Made);
  Descriptor folder(::openat(holder_.fd(), name_.c_str(), kFolderBelowFlags));
  // No descriptor to spare is no folder of another user's in its place.
  if (!folder.isOpen() && (errno == EMFILE || errno == ENFILE)) throw FileError(folderNotMadeText(shown, errno));
  // What is opened must be what was made: a folder of the user's own that
  // holds nothing. Another user may have renamed it away and put a link or
  // a folder of theirs in its place; that is left as it stands.
  if (!folder.isOpen() || ::fstat(folder.fd(), &status_) != 0 || !madeByProgram(status_, S_IFDIR))
    throw inTheWay(true);
  int listError = 0;
  if (!isEmpty(folder.fd(), listError)) {
    if (listError == EMFILE || listError == ENFILE) throw FileError(folderNotMadeText(shown, listError));
    throw inTheWay(true);
  }
  if (::fchmod(folder.fd(), mode & 07700) != 0) throw FileError(folderNotMadeText(shown, errno));
  folder_ = Folder(std::move(folder), shown.path());
  if (prepare) prepare(folder_);
}

void HeldFolder::shareLike(const Sharing& sharing) { folder_ = folder_.sharedAs(sharing); }

bool HeldFolder::is(const struct stat& status) const { return sameEntry(status, status_); }

bool HeldFolder::inPlace(struct stat* standing) const {
  struct stat st {};
  const bool there = ::fstatat(holder_.fd(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!there) st = {};
  if (standing) *standing = st;
  return there && is(st);
}

std::optional<RemovalFailure> HeldFolder::remove() {
  return removeOpenTree(holder_.fd(), name_, folder_.fd(), folder_.path());
}

}  // namespace velan::platform
