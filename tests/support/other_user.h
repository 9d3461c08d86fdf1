#pragma once
// Another user of a shared folder, for tests that run as root, whom
// permissions would not stop and who owns everything the test makes:
// entries handed to that user (chown), and a piece of a test run with that
// user's rights, in a child process that gives back what the piece says.
//
//   velan::testing::giveToOtherUser(root / "data-stara-0123456789ab");
//   const std::string said = velan::testing::asOtherUser([&] { return message(); });
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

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

// Runs `piece` as the other user in a child process and returns what it
// returned ("výjimka: <what>" when it threw; "" with a note when the child
// could not be run or take the user's ids).
inline std::string asOtherUser(const std::function<std::string()>& piece) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child < 0) return "(no child)";
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string said;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      said = "(no other user)";
    } else {
      try {
        said = piece();
      } catch (const std::exception& e) {
        said = std::string("výjimka: ") + e.what();
      }
    }
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t n = ::write(pipeEnds[1], said.data() + done, said.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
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

}  // namespace velan::testing
