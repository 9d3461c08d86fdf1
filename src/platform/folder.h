#pragma once
// Open folders: what the program reaches its own files through.
//
// A Folder is a folder opened once (the program folder, the data root, the
// data folder, the user's own folders, a folder the program has just made):
// its descriptor, the path that messages show for it, and what an entry
// made in it takes (the group and rights of a folder that several users
// share, or nothing: the umask rules). Copies share the one descriptor.
//
// Below a Folder an entry is reached by a relative name, resolved one
// component at a time from the folder's descriptor and never through a link
// (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel has
// it and no sandbox refuses it, else openat with O_NOFOLLOW, a component at
// a time): a folder on the
// way that another user renamed away, and a link put in its place, lead
// nothing elsewhere. A name that would lead above the folder ("..") or is
// a whole path is refused (EXDEV, as the kernel says it).
//
// A Location is where a file call of the platform (platform/*.h) goes: an entry
// below an open folder, or, for what the user names (an exchange file, an
// export, a parcel list), a plain path taken as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/descriptor.h"

namespace velan::platform {

namespace fs = std::filesystem;

// What an entry made in a folder that the members of a group may share
// takes (sharing.h: sharedFileMode, sharedFolderMode, giveShared).
struct Sharing {
  mode_t mode = 0;  // the rights of the folder followed (its st_mode)
  gid_t group = 0;  // its group
};

// A folder opened below an open folder by its name there: for reading its
// entries (and syncing), never through a link, never waiting on a named
// pipe put in its place.
inline constexpr int kFolderBelowFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// A folder on the way to an entry below an open folder: only passed
// through, never through a link.
inline constexpr int kFolderOnTheWayFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether `relative` names an entry below a folder: not a whole path, and
// no component ".." (a name may hold ".", which stays where it is).
bool staysBelow(const fs::path& relative);

class Location;

class Folder {
 public:
  Folder() = default;
  // Takes over the open descriptor `fd`; `shown` names the folder in
  // messages.
  Folder(Descriptor fd, fs::path shown, std::optional<Sharing> sharing = std::nullopt);

  bool isOpen() const { return fd_ && fd_->isOpen(); }
  int fd() const { return fd_ ? fd_->fd() : -1; }
  const fs::path& path() const { return shown_; }
  // What an entry made below it takes; nothing: the umask rules.
  const std::optional<Sharing>& sharing() const { return sharing_; }
  // The same folder, what is made below it taking `sharing`.
  Folder sharedAs(std::optional<Sharing> sharing) const;
  // The same folder, named `shown` in messages (where it stands now).
  Folder shownAs(fs::path shown) const;

  // The entry `relative` below it (a name, or names joined by "/"; never
  // "..", never absolute).
  Location operator/(const fs::path& relative) const;
  // The folder itself as a place of file calls.
  Location here() const;

 private:
  std::shared_ptr<Descriptor> fd_;
  fs::path shown_;
  std::optional<Sharing> sharing_;
};

class Location {
 public:
  Location() = default;
  // A plain path, taken as it is (what the user names).
  explicit Location(fs::path plain) : relative_(std::move(plain)) {}
  explicit Location(const char* plain) : relative_(plain) {}
  explicit Location(const std::string& plain) : relative_(plain) {}
  // The entry `relative` below the open folder `base`.
  Location(Folder base, fs::path relative);

  // Whether it lies below an open folder.
  bool anchored() const { return base_.isOpen(); }
  const Folder& base() const { return base_; }
  // Below its folder: the relative name; a plain path: the path.
  const fs::path& relative() const { return relative_; }

  // The path as messages show it.
  fs::path path() const;
  std::string string() const { return path().string(); }
  fs::path filename() const;
  // The folder that holds it, anchored as it is (the folder itself holds an
  // entry of one name; the folder of an empty name is its base's path).
  Location parent_path() const;
  bool empty() const { return !anchored() && relative_.empty(); }
  Location operator/(const fs::path& name) const;

 private:
  Folder base_;
  fs::path relative_;
};

// Opens the folder `relative` below `base` for reading (and syncing),
// never through a link; the folder itself for an empty name. Not open, with
// `error` set to the system's error number, when it cannot be opened.
Descriptor openFolderBelow(const Folder& base, const fs::path& relative, int& error);
// Opens the entry `relative` below `base` with `flags` (and `mode` when it
// is made), every component resolved below the folder and never through a
// link (the last one neither: O_NOFOLLOW). -1 with errno set when it fails
// (ELOOP, or ENOTDIR, for a link on the way; EXDEV for a name that does
// not stay below: staysBelow()).
int openBelow(const Folder& base, const fs::path& relative, int flags, mode_t mode = 0);

// Tests: resolves below open folders a component at a time, as where the
// kernel has no openat2, also where it has (true); back to the kernel's
// own resolution where it has it (false). Returns the previous setting.
bool forceStepwiseResolution(bool force);

// Opens the folder `p` by its path, as it is (links followed): for the
// folders that are opened once, after their links were judged (links.h).
// The folder's own group and rights are what an entry made in it takes when
// `shareItsOwn`. Not open, with `error` set, when it cannot be opened.
Folder openFolderByPath(const fs::path& p, int& error, bool shareItsOwn = false);

// Tests: told of each folder the program makes below an open folder (and
// of the folders it holds: held_folder.h): just before it is made, and just
// after (before it is opened). Returns the previous one.
enum class FolderStep { AboutToMake, Made };
using FolderObserver = void (*)(const fs::path&, FolderStep);
FolderObserver setFolderObserver(FolderObserver observer);
// Tells the observer (for the platform's own folder makers).
void tellFolderObserver(const fs::path& p, FolderStep step);

}  // namespace velan::platform
