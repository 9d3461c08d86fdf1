#pragma once
// Who may do what to an entry, judged as the kernel judges it: by the
// entry's access ACL where one stands (the extended attribute
// "system.posix_acl_access"), else by its mode. The mode alone misleads
// where an ACL stands: its group bits are then the ACL's mask, the most any
// named user or group may, not what the owning group may.
//
// Rights are told as the mode tells them: read 4, write 2, enter 1.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace velan::platform {

struct AccessRights {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t ownerMay = 0, groupMay = 0, otherMay = 0;  // groupMay: the owning group's own entry
  std::optional<mode_t> mask;                        // where an ACL names users or groups
  struct Named {
    bool user = true;  // else a group
    std::uint32_t id = 0;
    mode_t may = 0;  // as the entry says, before the mask
  };
  std::vector<Named> named;
};

// The rights of the entry open as `fd` (its status `st`): its ACL where one
// stands and can be read, else its mode.
AccessRights accessRightsOf(int fd, const struct stat& st);
// The rights the mode alone gives (no ACL).
AccessRights modeRightsOf(const struct stat& st);

// Whether the user `uid`, a member of `groups`, may do all of `want`.
bool userMay(const AccessRights& r, uid_t uid, const std::vector<gid_t>& groups, mode_t want);
// Whether every member of the group `gid` but the entry's owner who may
// write into the entry (write and enter it) may do all of `want` (a member
// named in the ACL gets what that entry gives; one whose entry gives no
// right to write wrote nothing there).
bool everyMemberMay(const AccessRights& r, gid_t gid, mode_t want);
// Whether everyone but the entry's owner who may write into it may do all
// of `want`.
bool anyoneMay(const AccessRights& r, mode_t want);

// Who may do all of `want` to an entry (a folder: write into it and enter
// it; a file: write it): its owner, the members of the groups and the
// users its ACL names so, everyone.
struct WritersOf {
  bool owner = false;
  std::vector<gid_t> groups;
  std::vector<uid_t> users;
  bool anyone = false;
};
WritersOf writersOf(const AccessRights& r, mode_t want = S_IWOTH | S_IXOTH);

// The groups of the user the program runs as (its effective group and the
// further ones).
std::vector<gid_t> ownGroups();
// The groups of the user `uid` as the system's accounts give them (its
// own, or the program's user's groups where it is that user); nullopt for
// a user the system knows no account of.
std::optional<std::vector<gid_t>> groupsOfUser(uid_t uid);
// Whether the group `gid` may hold another user than `uid` (its account's
// members and the accounts whose own group it is; true where the system
// cannot tell).
bool groupHoldsOthers(gid_t gid, uid_t uid);

// The rights (read 4, write 2, enter 1) that the user the program runs as
// has on the entry open as `fd` (its status `st`), as its ACL or mode gives
// them: the owner's where that user owns it, or is root (who acts for the
// owner here, whatever the kernel would let root do).
mode_t ownRightsOn(int fd, const struct stat& st);

// Gives the copy open as `copy` of the entry open as `source` no right that
// the source did not give to anyone: the members of its group and everyone
// else get no more than they had on the source (the members of a group
// other than the source's had what everyone had), and so does each user
// and group the source's ACL names, whose entries the copy takes; an ACL
// the copy inherited from its folder goes. The copy's owner keeps its own
// rights, and a folder its setgid bit.
void narrowCopy(int copy, int source);

}  // namespace velan::platform
