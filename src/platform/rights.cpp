#include "platform/rights.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace velan::platform {

namespace {

// The access ACL as the kernel keeps it in its extended attribute: a
// version (2), then entries of a tag, the rights and an id, each little
// endian.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr std::size_t kEntryBytes = 8;

std::uint32_t readLe(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
void putLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The ACL's bytes of the entry open as `fd`; empty where none stands (or
// the system keeps none).
std::string aclBytes(int fd) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const ssize_t size = ::fgetxattr(fd, kAccessAcl, nullptr, 0);
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(fd, kAccessAcl, bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return {};
  }
  return {};
}

// Whether `may` gives all of `want`.
bool gives(mode_t may, mode_t want) { return (may & want) == want; }

mode_t masked(const AccessRights& r, mode_t may) { return r.mask ? may & *r.mask : may; }

bool inGroups(const std::vector<gid_t>& groups, gid_t gid) {
  return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// What a member of `gid` whom no entry names as a user may: the entry of
// that group (the owning group's or a named one), else what everyone may.
mode_t asMemberOf(const AccessRights& r, gid_t gid) {
  if (gid == r.group) return masked(r, r.groupMay);
  for (const AccessRights::Named& n : r.named)
    if (!n.user && n.id == gid) return masked(r, n.may);
  return r.otherMay;
}

// Whether those whom the rights `may` give are nobody who could have
// written into the entry (no right to write into it and enter it), or may
// do all of `want`: a user who may only read wrote nothing there.
bool wroteNothingOrMay(mode_t may, mode_t want) {
  constexpr mode_t kWrite = S_IWOTH | S_IXOTH;
  return !gives(may, kWrite) || gives(may, want);
}

// Each named user's entry that lets its user write gives all of `want`: a
// member may be one of them.
bool eachNamedUserMay(const AccessRights& r, mode_t want) {
  return std::all_of(r.named.begin(), r.named.end(), [&](const AccessRights::Named& n) {
    return !n.user || wroteNothingOrMay(masked(r, n.may), want);
  });
}

}  // namespace

AccessRights modeRightsOf(const struct stat& st) {
  AccessRights r;
  r.owner = st.st_uid;
  r.group = st.st_gid;
  r.ownerMay = (st.st_mode >> 6) & 07;
  r.groupMay = (st.st_mode >> 3) & 07;
  r.otherMay = st.st_mode & 07;
  return r;
}

AccessRights accessRightsOf(int fd, const struct stat& st) {
  AccessRights r = modeRightsOf(st);
  const std::string bytes = aclBytes(fd);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 4 || (bytes.size() - 4) % kEntryBytes != 0 || readLe(p, 4) != kAclVersion) return r;
  for (std::size_t at = 4; at < bytes.size(); at += kEntryBytes) {
    const std::uint16_t tag = static_cast<std::uint16_t>(readLe(p + at, 2));
    const mode_t may = readLe(p + at + 2, 2) & 07;
    const std::uint32_t id = readLe(p + at + 4, 4);
    switch (tag) {
      case kUserObj: r.ownerMay = may; break;
      case kGroupObj: r.groupMay = may; break;
      case kOther: r.otherMay = may; break;
      case kMask: r.mask = may; break;
      case kUser: r.named.push_back({true, id, may}); break;
      case kGroup: r.named.push_back({false, id, may}); break;
      default: break;
    }
  }
  return r;
}

bool userMay(const AccessRights& r, uid_t uid, const std::vector<gid_t>& groups, mode_t want) {
  if (uid == 0) return true;
  if (uid == r.owner) return gives(r.ownerMay, want);
  for (const AccessRights::Named& n : r.named)
    if (n.user && n.id == uid) return gives(masked(r, n.may), want);
  // Of the group entries that match, one must give it all; where one
  // matches and none does, the user may not.
  bool matched = false;
  if (inGroups(groups, r.group)) {
    matched = true;
    if (gives(masked(r, r.groupMay), want)) return true;
  }
  for (const AccessRights::Named& n : r.named)
    if (!n.user && inGroups(groups, n.id)) {
      matched = true;
      if (gives(masked(r, n.may), want)) return true;
    }
  return !matched && gives(r.otherMay, want);
}

bool everyMemberMay(const AccessRights& r, gid_t gid, mode_t want) {
  return eachNamedUserMay(r, want) && gives(asMemberOf(r, gid), want);
}

bool anyoneMay(const AccessRights& r, mode_t want) {
  if (!eachNamedUserMay(r, want) || !gives(r.otherMay, want) || !wroteNothingOrMay(masked(r, r.groupMay), want))
    return false;
  return std::all_of(r.named.begin(), r.named.end(),
                     [&](const AccessRights::Named& n) { return n.user || wroteNothingOrMay(masked(r, n.may), want); });
}

WritersOf writersOf(const AccessRights& r, mode_t kWrite) {
  WritersOf w;
  w.owner = gives(r.ownerMay, kWrite);
  if (gives(masked(r, r.groupMay), kWrite)) w.groups.push_back(r.group);
  for (const AccessRights::Named& n : r.named)
    if (gives(masked(r, n.may), kWrite)) (n.user ? w.users : w.groups).push_back(n.id);
  w.anyone = gives(r.otherMay, kWrite);
  return w;
}

std::vector<gid_t> ownGroups() {
  std::vector<gid_t> groups{::getegid()};
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> more(static_cast<std::size_t>(count));
    const int n = ::getgroups(count, more.data());
    groups.insert(groups.end(), more.begin(), more.begin() + std::max(n, 0));
  }
  return groups;
}

namespace {
// The account of `uid`, through a buffer the caller keeps.
struct passwd* accountOf(uid_t uid, struct passwd& entry, std::vector<char>& buffer) {
  buffer.assign(16384, '\0');
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0) return nullptr;
  return found;
}
}  // namespace

std::optional<std::vector<gid_t>> groupsOfUser(uid_t uid) {
  if (uid == ::geteuid()) return ownGroups();
  struct passwd entry {};
  std::vector<char> buffer;
  const struct passwd* account = accountOf(uid, entry, buffer);
  if (!account) return std::nullopt;
  int count = 32;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0 || ::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0)
      return std::vector<gid_t>{account->pw_gid};
  }
  groups.resize(static_cast<std::size_t>(count));
  return groups;
}

bool groupHoldsOthers(gid_t gid, uid_t uid) {
  struct group entry {};
  std::vector<char> buffer(65536);
  struct group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return true;
  struct passwd own {};
  std::vector<char> ownBuffer;
  const struct passwd* account = accountOf(uid, own, ownBuffer);
  for (char** member = found->gr_mem; member && *member; ++member)
    if (!account || std::strcmp(*member, account->pw_name) != 0) return true;
  bool others = false;
  ::setpwent();
  while (const struct passwd* p = ::getpwent())
    if (p->pw_gid == gid && p->pw_uid != uid) {
      others = true;
      break;
    }
  ::endpwent();
  return others;
}

mode_t ownRightsOn(int fd, const struct stat& st) {
  const AccessRights r = accessRightsOf(fd, st);
  const uid_t self = ::geteuid();
  if (self == 0 || self == r.owner) return r.ownerMay & 07;
  const std::vector<gid_t> groups = ownGroups();
  mode_t may = 0;
  for (const mode_t right : {S_IROTH, S_IWOTH, S_IXOTH})
    if (userMay(r, self, groups, right)) may |= right;
  return may;
}

void narrowCopy(int copy, int source) {
  struct stat made {}, from {};
  if (::fstat(copy, &made) != 0 || ::fstat(source, &from) != 0) return;
  const AccessRights was = accessRightsOf(source, from);
  // What the members of the copy's group had on the source, and everyone.
  const mode_t group = asMemberOf(was, made.st_gid) & ((made.st_mode >> 3) & 07);
  const mode_t other = was.otherMay & made.st_mode & 07;
  const mode_t keep = made.st_mode & (S_IRWXU | S_ISGID | S_ISVTX);
  if (!was.mask) {
    (void)::fremovexattr(copy, kAccessAcl);  // one inherited from the copy's folder
    (void)::fchmod(copy, keep | (group << 3) | other);
    return;
  }
  // The source's ACL, its owning group's entry as the copy's group had it.
  std::string acl;
  putLe(acl, kAclVersion, 4);
  auto entry = [&](std::uint16_t tag, mode_t may, std::uint32_t id) {
    putLe(acl, tag, 2);
    putLe(acl, may & 07, 2);
    putLe(acl, id, 4);
  };
  entry(kUserObj, (made.st_mode >> 6) & 07, kNoId);
  for (const AccessRights::Named& n : was.named)
    if (n.user) entry(kUser, n.may, n.id);
  entry(kGroupObj, group, kNoId);
  for (const AccessRights::Named& n : was.named)
    if (!n.user && n.id != made.st_gid) entry(kGroup, n.may, n.id);
  entry(kMask, *was.mask, kNoId);
  entry(kOther, other, kNoId);
  (void)::fchmod(copy, keep | (group << 3) | other);
  if (::fsetxattr(copy, kAccessAcl, acl.data(), acl.size(), 0) != 0) {
    // Where the copy takes no ACL, each named entry's rights are lost with
    // it: the copy gives less, never more.
    (void)::fremovexattr(copy, kAccessAcl);
    (void)::fchmod(copy, keep | (group << 3) | other);
  }
}

}  // namespace velan::platform
