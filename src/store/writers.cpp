#include "store/writers.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/file_messages.h"
#include "platform/text.h"

namespace velan::store {

// Whether `w` may do what emptying a folder takes (read, write and enter
// it, as its owner may always make it). With the sticky bit, as the kernel
// judges it: a user removes another's entries only as the folder's owner,
// and the members of a group, or anyone, could have written there only
// entries of their own, which each may remove (`owners`: the owners of the
// folder's entries; nullopt where they cannot be read). The members of a
// group are judged by what its entry gives them, as the kernel judges them;
// those of another group than `shared` (the group that shares the data
// root) may be any member of the office, so it must hold for the members
// of `shared` as well (an office's second group that an ACL gives every
// right, beside the office's own, may empty what it may write; a folder of
// another office's group is not emptied).
bool writerMayEmpty(const Writer& w, const platform::AccessRights& r, const struct stat& folder, gid_t shared,
                    const std::optional<std::vector<uid_t>>& owners) {
  constexpr mode_t kAll = S_IRWXO;
  const bool sticky = folder.st_mode & S_ISVTX;
  switch (w.kind) {
    case Writer::Kind::Anyone: return sticky || platform::anyoneMay(r, kAll);
    case Writer::Kind::Members:
      return sticky || (platform::everyMemberMay(r, w.gid, kAll) &&
                        (w.gid == shared || platform::everyMemberMay(r, shared, kAll)));
    case Writer::Kind::User: {
      // The owner of a folder may give themselves every right to it.
      if (w.uid == 0 || w.uid == folder.st_uid) return true;
      const bool ownEntries = owners && std::all_of(owners->begin(), owners->end(), [&](uid_t u) { return u == w.uid; });
      return (!sticky || ownEntries) && platform::userMay(r, w.uid, w.groups, kAll);
    }
  }
  return false;
}

// A user as a writer, with the groups the system's accounts give it; one
// with no account here is believed on no group (what a mark says of its
// writer's groups would widen what is removed for it).
Writer userWriter(uid_t uid) { return {Writer::Kind::User, uid, 0, platform::groupsOfUser(uid).value_or(std::vector<gid_t>{})}; }

void addWriter(Writers& all, Writer w) {
  const bool known = std::any_of(all.begin(), all.end(), [&](const Writer& o) {
    return o.kind == w.kind && (w.kind != Writer::Kind::User || o.uid == w.uid) &&
           (w.kind != Writer::Kind::Members || o.gid == w.gid);
  });
  if (!known) all.push_back(std::move(w));
  // Those who say most about who may not come first: anyone, the members
  // of a group, a user.
  std::stable_sort(all.begin(), all.end(), [](const Writer& a, const Writer& b) { return a.kind < b.kind; });
}

// Who may write into the folder now (its rights `r`): the members of each
// group and each user its rights let write and enter it, or anyone; its
// owner where no one else may.
Writers writersNow(const platform::AccessRights& r, mode_t want) {
  const platform::WritersOf now = platform::writersOf(r, want);
  Writers out;
  if (now.anyone) addWriter(out, {Writer::Kind::Anyone, 0, 0, {}});
  for (const gid_t g : now.groups) addWriter(out, {Writer::Kind::Members, 0, g, {}});
  for (const uid_t u : now.users) addWriter(out, userWriter(u));
  if (out.empty() && now.owner) addWriter(out, userWriter(r.owner));
  return out;
}

// Who the writers are, as a message says it ("ne všichni členové skupiny
// katastr smějí ...").
std::string whoMayNot(const Writer& w) {
  switch (w.kind) {
    case Writer::Kind::Anyone: return "ne všichni uživatelé smějí";
    case Writer::Kind::Members: return "ne všichni členové skupiny " + platform::groupName(w.gid) + " smějí";
    case Writer::Kind::User: return "uživatel " + platform::userName(w.uid) + " nesmí";
  }
  return {};
}

Writer thisUser() { return userWriter(::geteuid()); }

}  // namespace velan::store
