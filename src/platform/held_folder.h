#pragma once
// Folders that the program makes where other users write (the data root,
// the program folder) and from then on reaches only through their
// descriptors.
//
// A HeldFolder is made with mkdirat in the folder that holds it: an entry
// already standing under its name stands in the way and is never taken as
// found. It is opened at once without following a link and checked to be
// what was just made (an empty folder of the user's own), and it is private
// while the program works in it (mode 0700, whatever the umask or a default
// ACL), so that no other user can enter it or rename anything in it.
//
// While it is held, every path below it that the platform's file functions
// (files.h) are given is reached from its descriptor, one folder at a time
// and never through a link: the folder renamed away by another user and a
// link put in its place leads nothing elsewhere. Its name is used again only
// to remove it (while the name still leads to it) and to swap it into place
// (by its owner, who checks the swap: inPlace(), release()).
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/descriptor.h"
#include "platform/files.h"

namespace velan::platform {

class HeldFolder {
 public:
  // Makes the folder `p`. Throws FileError: inTheWayText() for an entry
  // that stood under its name; replacedFolderText() for one that stands
  // there once the folder was made (another user renamed it away and put a
  // folder of theirs or a link in its place); folderNotMadeText() when the
  // folder cannot be made.
  explicit HeldFolder(const fs::path& p);
  // The same in the open folder `holder` (which `p`'s folder names in
  // messages), reached through its descriptor, not by its path.
  HeldFolder(int holder, const fs::path& p);
  // Stops holding the folder, which stays as it is.
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  const fs::path& path() const { return path_; }
  const std::string& name() const { return name_; }
  int fd() const { return folder_.fd(); }
  // The folder that holds it (opened by its path when it was made, unless
  // it was given: the data root may be reached through links).
  int holderFd() const { return holder_.fd(); }

  // Whether its name still leads to it; `standing` (when given) gets the
  // status of what stands under the name (a zero st_mode when nothing does).
  bool inPlace(struct stat* standing = nullptr) const;
  // Whether `status` is this folder's.
  bool is(const struct stat& status) const;
  // Paths below it are no longer reached through its descriptor: before its
  // name comes to lead elsewhere (a swap). Its descriptor stays open.
  void release();
  // What is made below it from now on takes the group and rights of a
  // folder that several users may share (files.h): the store's staging
  // folder and the import's work folder take those of the data folder, so
  // that what they bring into the store is every member's. Below a held
  // folder that was not told, the umask rules. The folder itself stays
  // private while it is held.
  void shareLike(const Sharing& sharing);
  const std::optional<Sharing>& sharing() const { return sharing_; }
  // Removes everything in it through its descriptor, then the folder itself
  // while its name still leads to it (else it stays, empty, wherever another
  // user moved it, and what stands under its name is left alone). nullopt
  // when nothing is left of it.
  std::optional<RemovalFailure> remove();

 private:
  void make();

  fs::path path_;
  std::string name_;
  Descriptor holder_, folder_;
  struct stat status_ {};
  std::optional<Sharing> sharing_;
  bool registered_ = false;
};

// Where a path leads, for the calls relative to a folder's descriptor
// (openat, mkdirat, renameat, linkat, unlinkat, fstatat): below a held
// folder, `at` is the folder that holds the entry, reached from the held
// folder's descriptor one folder at a time and never through a link, and
// `name` is the entry's own name; anywhere else `at` is AT_FDCWD and `name`
// the path as it is. `error` is the system's error number when a folder on
// the way cannot be opened (then `at` is -1). `sharing`: what an entry made
// there takes, below a held folder that was told (shareLike()).
struct Place {
  Descriptor holder;
  int at = -1;
  std::string name;
  int error = 0;
  std::optional<Sharing> sharing;
};
Place placeOf(const fs::path& p);
// The folder `p` opened for reading and syncing: a held folder through its
// descriptor, a folder below one as placeOf() reaches it (never through a
// link), any other by its path. Not open when it cannot be opened; `error`
// then gets the system's error number.
Descriptor openFolder(const fs::path& p, int& error);

// Tests: told of each folder the program makes in a folder that other users
// write and below a held folder: just before it is made, and just after
// (before it is opened). Returns the previous one.
enum class FolderStep { AboutToMake, Made };
using FolderObserver = void (*)(const fs::path&, FolderStep);
FolderObserver setFolderObserver(FolderObserver observer);
// Tells the observer (for the platform's own folder makers).
void tellFolderObserver(const fs::path& p, FolderStep step);

}  // namespace velan::platform
