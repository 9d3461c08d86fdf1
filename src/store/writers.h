#pragma once
// Who may have written into a folder of the program's, and so who may have
// put there what the program must not remove: the writer a mark names, and
// everyone the folder's rights (an ACL included, platform/rights.h) let
// write into it now. The program removes from such a folder only what each
// of them could remove by hand.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/rights.h"

namespace velan::store {

// Who may have written into a folder the program removes from: a user (of
// these groups), every member of a group, or anyone.
struct Writer {
  enum class Kind { Anyone, Members, User } kind = Kind::User;
  uid_t uid = 0;              // User
  gid_t gid = 0;              // Members
  std::vector<gid_t> groups;  // User: the groups it is a member of
};
using Writers = std::vector<Writer>;
// The user the program runs as.
Writer thisUser();

// A user as a writer, with the groups the system's accounts give it (none
// where it has no account here).
Writer userWriter(uid_t uid);
// Adds `w` to `all` unless it is there already; those who say most about
// who may not come first: anyone, the members of a group, a user.
void addWriter(Writers& all, Writer w);
// Who may write into the folder now (its rights `r`): the members of each
// group and each user its rights let write and enter it, or anyone; its
// owner where no one else may.
Writers writersNow(const platform::AccessRights& r, mode_t want = S_IWOTH | S_IXOTH);
// Whether `w` may do what emptying a folder takes (read, write and enter
// it, as its owner may always make it). With the sticky bit, as the kernel
// judges it: a user removes another's entries only as the folder's owner,
// and the members of a group, or anyone, could have written there only
// entries of their own, which each may remove (`owners`: the owners of the
// folder's entries; nullopt where they cannot be read). The members of a
// group are judged by what its entry gives them; those of another group than
// `shared` (the group that shares the data root) may be any member of the
// office, so it must hold for the members of `shared` as well.
bool writerMayEmpty(const Writer& w, const platform::AccessRights& r, const struct stat& folder, gid_t shared,
                    const std::optional<std::vector<uid_t>>& owners);
// Who the writers are, as a message says it ("ne všichni členové skupiny
// katastr smějí ...").
std::string whoMayNot(const Writer& w);

}  // namespace velan::store
