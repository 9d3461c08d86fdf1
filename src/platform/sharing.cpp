/*
 * Works out the group and rights of entries made in a shared folder from that folder's status,
 * then applies or checks them. sharingOf keeps the folder's mode and group, and the two mode
 * functions mask that mode for a file or a folder. giveShared sets a fresh entry's group, only
 * where it differs, and then its mode. isShared tests a file against the same file mode.
 */
#include "platform/sharing.h"

#include <algorithm>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velan::platform {

Sharing sharingOf(const struct stat& folder) { return {folder.st_mode, folder.st_gid}; }

mode_t sharedFileMode(const Sharing& sharing) {
  // Folder mode 02775 gives 0600 | (02775 & 0064) = 0664: group write passes, other write never
  // does.
  return S_IRUSR | S_IWUSR | (sharing.mode & (S_IRGRP | S_IWGRP | S_IROTH));
}

mode_t sharedFolderMode(const Sharing& sharing) {
  // Folder mode 02775 gives 0700 | (02775 & 02075) = 02775, keeping the setgid bit so folders made
  // below inherit the group too.
  return S_IRWXU | (sharing.mode & (S_IRWXG | S_IROTH | S_IXOTH | S_ISGID));
}

namespace {

// Whether the user may give an entry of theirs the group `gid`.
bool mayGiveGroup(gid_t gid) { return ::geteuid() == 0 || inOwnGroups(gid); }

}  // namespace

bool inOwnGroups(gid_t gid) {
  if (::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int n = count > 0 ? ::getgroups(count, groups.data()) : 0;
  // n may come back smaller than count or negative, so the search stops at the clamped n, not at
  // the vector's end.
  return std::find(groups.begin(), groups.begin() + std::max(n, 0), gid) != groups.begin() + std::max(n, 0);
}

void giveShared(int fd, const Sharing& sharing, bool folder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  // A refused group change is ignored; the entry keeps the group it was made with.
  if (st.st_gid != sharing.group) (void)::fchown(fd, static_cast<uid_t>(-1), sharing.group);
  (void)::fchmod(fd, folder ? sharedFolderMode(sharing) : sharedFileMode(sharing));
}

bool isShared(const struct stat& file, const Sharing& sharing) {
  const mode_t wanted = sharedFileMode(sharing);
  if ((file.st_mode & wanted) != wanted) return false;
  // A group the user cannot give is excused, since giveShared could not have set it either.
  return file.st_gid == sharing.group || !mayGiveGroup(sharing.group);
}

}  // namespace velan::platform
