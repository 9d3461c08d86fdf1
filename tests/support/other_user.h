#pragma once
// Another user of a shared folder, for tests that run as root, whom
// permissions would not stop and who owns everything the test makes:
// entries handed to that user (chown), and a piece of a test run with that
// user's rights, in a child process that gives back what the piece says.
//
//   velan::testing::giveToOtherUser(root / "data-stara-0123456789ab");
//   const std::string said = velan::testing::asOtherUser([&] { return message(); });
//   const std::string read = velan::testing::asUser(velan::testing::groupMember(4242, 077), [&] { ... });
//   velan::testing::WhileAsUser holding(member, [&] { new Lock(...); return std::string(); });
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic.h"

namespace velan::testing {

// The user "nobody".
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// The entry (a link itself, not what it names) and everything below it
// belong to the other user.
inline void giveToOtherUser(const std::filesystem::path& p) {
  (void)::lchown(p.c_str(), kOtherUser, kOtherGroup);
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return;
  for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
    (void)::lchown(e.path().c_str(), kOtherUser, kOtherGroup);
}

// A link of the other user's at `link` that leads to the folder `target`.
inline void putOtherUsersLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::filesystem::create_directory_symlink(target, link);
  giveToOtherUser(link);
}

// A default ACL on the folder `folder` that gives the other user every right
// to what is made in it (as an administrator may set on a shared folder).
// False when the file system refuses it.
inline bool grantOtherUserByDefault(const std::filesystem::path& folder) {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  // The owner, the other user, the owning group, the mask, everyone else.
  const Entry entries[] = {{0x01, 7, kNone}, {0x02, 7, kOtherUser}, {0x04, 7, kNone}, {0x10, 7, kNone}, {0x20, 7, kNone}};
  std::string blob(4, '\0');
  blob[0] = 2;  // the version of the format
  for (const Entry& e : entries) blob.append(reinterpret_cast<const char*>(&e), sizeof e);
  return ::setxattr(folder.c_str(), "system.posix_acl_default", blob.data(), blob.size(), 0) == 0;
}

// An entry of an access ACL as the kernel keeps it: a tag (0x01 the owner,
// 0x02 a user, 0x04 the owning group, 0x08 a group, 0x10 the mask, 0x20
// everyone else), the rights (read 4, write 2, enter 1) and the id of a
// named user or group.
struct AclEntry {
  std::uint16_t tag, perm;
  std::uint32_t id = 0xFFFFFFFF;
};
// Sets the ACL of `p` kept in the extended attribute `attribute`
// (entries in the kernel's order: the owner, users, the owning group,
// groups, the mask, everyone else). False when the file system refuses it.
inline bool setAcl(const std::filesystem::path& p, const char* attribute, const std::vector<AclEntry>& entries) {
  std::string blob(4, '\0');
  blob[0] = 2;  // the version of the format
  for (const AclEntry& e : entries) {
    for (int i = 0; i < 2; ++i) blob.push_back(static_cast<char>((e.tag >> (8 * i)) & 0xFF));
    for (int i = 0; i < 2; ++i) blob.push_back(static_cast<char>((e.perm >> (8 * i)) & 0xFF));
    for (int i = 0; i < 4; ++i) blob.push_back(static_cast<char>((e.id >> (8 * i)) & 0xFF));
  }
  return ::setxattr(p.c_str(), attribute, blob.data(), blob.size(), 0) == 0;
}
// The access ACL of `p`.
inline bool setAccessAcl(const std::filesystem::path& p, const std::vector<AclEntry>& entries) {
  return setAcl(p, "system.posix_acl_access", entries);
}
// The default ACL of the folder `p`: what is made in it takes it (as
// "setfacl -d -m" sets it).
inline bool setDefaultAcl(const std::filesystem::path& p, const std::vector<AclEntry>& entries) {
  return setAcl(p, "system.posix_acl_default", entries);
}

// A user for a piece of a test: the ids it runs with, the further groups
// it is a member of, and its umask (-1: the test's own). No account is
// needed.
struct TestUser {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
  int umask = -1;
};
// The other user "nobody", of no group of the test's.
inline const TestUser kNobody{kOtherUser, kOtherGroup, {}, -1};
// Two members of an office's group kGroupOfTwo (each with a primary group
// of their own, as accounts usually have).
inline constexpr gid_t kGroupOfTwo = 4240;
inline TestUser groupMember(uid_t uid, mode_t umask) { return {uid, uid, {kGroupOfTwo}, static_cast<int>(umask)}; }
// The two members the office tests run as: alice under a narrow umask, bob
// under the usual one.
inline const TestUser kAlice = groupMember(4242, 077);
inline const TestUser kBob = groupMember(4243, 022);

// Runs `piece` in a child process after `enter` has set the child up (it
// returns false where it could not: `refused` is said then) and returns what
// `piece` returned ("výjimka: <what>" when it threw; "" with a note when the
// child could not be run).
inline std::string saidInChild(const std::function<bool()>& enter, const char* refused,
                               const std::function<std::string()>& piece) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child < 0) return "(no child)";
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string said;
    if (!enter()) {
      said = refused;
    } else {
      try {
        said = piece();
      } catch (const std::exception& e) {
        said = std::string("výjimka: ") + e.what();
      }
    }
    (void)velan::platform::writeAllBytes(pipeEnds[1], said);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

// Takes the ids (and the umask) of `user` in a child process; false where
// it could not.
inline bool becomeUser(const TestUser& user) {
  if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
      ::setresuid(user.uid, user.uid, user.uid) != 0)
    return false;
  if (user.umask >= 0) ::umask(static_cast<mode_t>(user.umask));
  return true;
}

// Runs `piece` as `user` in a child process and returns what it returned
// ("výjimka: <what>" when it threw; "" with a note when the child could not
// be run or take the user's ids).
inline std::string asUser(const TestUser& user, const std::function<std::string()>& piece) {
  return saidInChild([&] { return becomeUser(user); }, "(no other user)", piece);
}

// Runs `piece` as `user` in a child process that then stays, holding what
// the piece took (a lock, an open file), until the object ends it or kill()
// kills it. said() is what the piece returned, as asUser gives it.
class WhileAsUser {
 public:
  WhileAsUser(const TestUser& user, const std::function<std::string()>& piece) {
    int told[2], stay[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return;
    if (::pipe2(stay, O_CLOEXEC) != 0) {
      ::close(told[0]);
      ::close(told[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(told[0]);
      ::close(stay[1]);
      std::string said = "(no other user)";
      if (becomeUser(user)) {
        try {
          said = piece();
        } catch (const std::exception& e) {
          said = std::string("výjimka: ") + e.what();
        }
      }
      (void)velan::platform::writeAllBytes(told[1], said);
      ::close(told[1]);
      char end;
      while (::read(stay[0], &end, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(told[1]);
    ::close(stay[0]);
    stay_ = stay[1];
    char buffer[4096];
    for (ssize_t n; child_ > 0 && (n = ::read(told[0], buffer, sizeof buffer)) > 0;)
      said_.append(buffer, static_cast<std::size_t>(n));
    ::close(told[0]);
    if (child_ < 0) said_ = "(no child)";
  }
  ~WhileAsUser() { end(false); }
  WhileAsUser(const WhileAsUser&) = delete;
  WhileAsUser& operator=(const WhileAsUser&) = delete;
  const std::string& said() const { return said_; }
  // Kills the child (SIGKILL), as a run is killed, and waits for its end.
  void kill() { end(true); }

 private:
  void end(bool killed) {
    if (stay_ >= 0) ::close(stay_);
    stay_ = -1;
    if (child_ <= 0) return;
    if (killed) ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
  }
  pid_t child_ = -1;
  int stay_ = -1;
  std::string said_;
};

// Runs `piece` as the other user ("nobody").
inline std::string asOtherUser(const std::function<std::string()>& piece) { return asUser(kNobody, piece); }

// Runs `piece` as the test's own user in a child process that may hold 64
// files open and holds all but `spare` of them already, so that what the
// piece opens runs out at a place of its own ("(no limit)" where the limit
// cannot be set).
inline std::string withFilesLeft(int spare, const std::function<std::string()>& piece) {
  return asUser({::geteuid(), ::getegid(), {}, -1}, [&] {
    const rlimit most{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &most) != 0) return std::string("(no limit)");
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    for (int i = 0; i < spare && !held.empty(); ++i, held.pop_back()) ::close(held.back());
    return piece();
  });
}

}  // namespace velan::testing
