#pragma once
// What the program makes where several users share it: its group and rights.
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// ---- What the program makes where several users share it ----
//
// The store, its data root and the program folder may be shared by the
// members of a group (a folder of the group's with the setgid bit). A file
// or folder that the program makes there for itself takes, from the moment
// it is made and through its descriptor, the group of the folder it follows
// and the rights that folder gives: its group the rights to read and write
// (a folder also to enter, and the setgid bit), everyone else the right to
// read (and to enter a folder) where the folder gives it, never to write.
// The user keeps every right; the umask narrows none of them, so whichever
// member makes a file, every member reads it. What the system refuses (a
// group the user is not in) stays as it was made.
Sharing sharingOf(const struct stat& folder);
mode_t sharedFileMode(const Sharing& sharing);
mode_t sharedFolderMode(const Sharing& sharing);
// Gives the entry just made, open as `fd`, the group and the rights.
void giveShared(int fd, const Sharing& sharing, bool folder);
// Whether a file (its status) has what a file made now would get: at least
// those rights, and the group where the user may give it.
bool isShared(const struct stat& file, const Sharing& sharing);
// Whether the group `gid` is one of the user's the program runs as (its
// effective group or a supplementary one).
bool inOwnGroups(gid_t gid);

}  // namespace velan::platform
