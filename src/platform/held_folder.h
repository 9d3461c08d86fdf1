#pragma once
// Folders that the program makes where other users write (the data root,
// the user's own folders) and from then on reaches only through their
// descriptors.
//
// A HeldFolder is made with mkdirat in the open folder that holds it: an
// entry already standing under its name stands in the way and is never
// taken as found. It is opened at once without following a link and checked
// to be what was just made (an empty folder of the user's own), and it is
// private while the program works in it (mode 0700, whatever the umask or a
// default ACL), so that no other user can enter it or rename anything in it.
//
// What is done below it goes through folder(), an open folder (folder.h):
// the folder renamed away by another user and a link put in its place lead
// nothing elsewhere. Its name is used again only to remove it (while the
// name still leads to it) and to swap it into place (by its owner, who
// checks the swap: inPlace()).
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "platform/folder.h"

namespace velan::platform {

class HeldFolder {
 public:
  // Makes the folder `name` in the open folder `holder`. `prepare` is called
  // with the folder just made (open, still empty and private) before it
  // counts as made (it may leave a mark in it). Throws FileError:
  // inTheWayText() for an entry that stood under its name;
  // replacedFolderText() for one that stands there once the folder was made
  // (another user renamed it away and put a folder of theirs or a link in
  // its place); folderNotMadeText() when the folder cannot be made.
  // `mode`: its private mode while it is held (0700, or with the sticky bit
  // as a sign that others may see from outside: 01700).
  HeldFolder(const Folder& holder, const std::string& name, const std::function<void(const Folder&)>& prepare = {},
             mode_t mode = 0700);
  // The same of the folder `p`, in the folder that holds it opened by its
  // path.
  explicit HeldFolder(const fs::path& p);
  // Stops holding the folder, which stays as it is.
  ~HeldFolder() = default;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  fs::path path() const { return folder_.path(); }
  const std::string& name() const { return name_; }
  int fd() const { return folder_.fd(); }
  // The folder as an open folder: what is made below it takes what it
  // shares (shareLike()).
  const Folder& folder() const { return folder_; }
  // The folder that holds it.
  const Folder& holder() const { return holder_; }
  int holderFd() const { return holder_.fd(); }

  // Whether its name still leads to it; `standing` (when given) gets the
  // status of what stands under the name (a zero st_mode when nothing does).
  bool inPlace(struct stat* standing = nullptr) const;
  // Whether `status` is this folder's.
  bool is(const struct stat& status) const;
  // What is made below it from now on takes the group and rights of a
  // folder that several users may share (sharing.h): the store's staging
  // folder and the import's work folder take those of the data folder, so
  // that what they bring into the store is every member's. Below a held
  // folder that was not told, the umask rules. The folder itself stays
  // private while it is held.
  void shareLike(const Sharing& sharing);
  const std::optional<Sharing>& sharing() const { return folder_.sharing(); }
  // Removes everything in it through its descriptor, then the folder itself
  // while its name still leads to it (else it stays, empty, wherever another
  // user moved it, and what stands under its name is left alone). nullopt
  // when nothing is left of it. Only for a folder no one else may write
  // into (the user's own); one beside the data folder goes by the rule of
  // store/remover.h.
  std::optional<RemovalFailure> remove();

 private:
  Folder holder_, folder_;
  std::string name_;
  struct stat status_ {};
};

}  // namespace velan::platform
