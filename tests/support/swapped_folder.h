#pragma once
// What another user of a shared folder may do while the program removes a
// folder there: rename the folder away once the removal has begun (before
// its first entry goes) and put a link to a folder of that user's choice in
// its place. While the object lives, the first entry a removal
// removes triggers the swap; the folder itself lies at "<folder>-moved"
// afterwards.
//
//   velan::testing::SwapOnFirstRemoval swap(data / "data-nova", another);
//   platform::removeOwnTree(data / "data-nova");
//   EXPECT_TRUE(swap.done());
//   EXPECT_EQ(velan::testing::treeOf(another), before);
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/reading.h"
#include "platform/removal.h"

namespace velan::testing {

class SwapOnFirstRemoval {
 public:
  SwapOnFirstRemoval(const std::filesystem::path& folder, const std::filesystem::path& linkTarget) {
    folder_() = folder;
    target_() = linkTarget;
    previous_ = platform::setRemovalRefusal(swap);
  }
  ~SwapOnFirstRemoval() { platform::setRemovalRefusal(previous_); }
  SwapOnFirstRemoval(const SwapOnFirstRemoval&) = delete;
  SwapOnFirstRemoval& operator=(const SwapOnFirstRemoval&) = delete;

  bool done() const { return folder_().empty(); }
  // Where the link was put: the folder's place, or the name the program had
  // given the folder (set aside) when its removal began.
  const std::filesystem::path& at() const { return at_(); }

 private:
  static std::filesystem::path& folder_() {
    static std::filesystem::path p;
    return p;
  }
  static std::filesystem::path& target_() {
    static std::filesystem::path p;
    return p;
  }
  static std::filesystem::path& at_() {
    static std::filesystem::path p;
    return p;
  }
  static int swap(const std::filesystem::path& removed) {
    if (folder_().empty()) return 0;
    // The folder as it stands now: the entry beside it that holds what is
    // removed.
    const std::filesystem::path beside = folder_().parent_path(), rel = removed.lexically_relative(beside);
    at_() = rel.empty() || *rel.begin() == ".." ? folder_() : beside / *rel.begin();
    std::filesystem::rename(at_(), folder_().string() + "-moved");
    std::filesystem::create_directory_symlink(target_(), at_());
    folder_().clear();
    return 0;
  }
  platform::RemovalRefusal previous_ = nullptr;
};

// Another thread of the same user racing the program: while the object
// lives, each of `folders` is again and again renamed away ("<folder>-moved")
// with a link to `linkTarget` / its name put in its place for `hold`, then
// put back, so that the program finds the link in place at moments it
// cannot foresee.
//
//   velan::testing::FlippingFolders race({tree / "18", tree / "5"}, other);
class FlippingFolders {
 public:
  FlippingFolders(std::vector<std::filesystem::path> folders, const std::filesystem::path& linkTarget,
                  std::chrono::microseconds hold = {})
      : folders_(std::move(folders)), target_(linkTarget), hold_(hold), thread_([this] { run(); }) {}
  ~FlippingFolders() {
    stop_ = true;
    thread_.join();
  }
  FlippingFolders(const FlippingFolders&) = delete;
  FlippingFolders& operator=(const FlippingFolders&) = delete;
  // How many times a link stood in a folder's place.
  long flips() const { return flips_; }

 private:
  void run() {
    while (!stop_)
      for (const std::filesystem::path& f : folders_) {
        const std::string moved = f.string() + "-moved", link = (target_ / f.filename()).string();
        if (::rename(f.c_str(), moved.c_str()) != 0) continue;
        if (::symlink(link.c_str(), f.c_str()) == 0) {
          ++flips_;
          if (hold_.count() > 0) std::this_thread::sleep_for(hold_);
          else std::this_thread::yield();
          ::unlink(f.c_str());
        }
        ::rename(moved.c_str(), f.c_str());
      }
  }
  std::vector<std::filesystem::path> folders_;
  std::filesystem::path target_;
  std::chrono::microseconds hold_;
  std::atomic<bool> stop_{false};
  std::atomic<long> flips_{0};
  std::thread thread_;
};

// Another user racing the program from a process of that user's (the user
// "nobody", tests/support/other_user.h; the test runs as root): while the
// object lives, each of `folders` that stands as a real folder is renamed
// away ("<folder>-moved-<n>") the moment it appears, and a link to
// `linkTarget` is put in its place. A folder that user may not rename
// (below a private folder) stays as it is.
class OtherUserSwaps {
 public:
  OtherUserSwaps(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& linkTarget) {
    std::vector<std::string> names;
    std::vector<std::string> moved;
    for (const auto& f : folders) {
      names.push_back(f.string());
      moved.push_back(f.string() + "-moved-" + std::string(24, '\0'));
    }
    const std::string target = linkTarget.string();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ends[1]);
      if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
          ::setresuid(65534, 65534, 65534) != 0)
        ::_exit(1);
      // Until the test closes its end of the pipe.
      for (unsigned long n = 0;; ++n) {
        if (n % 64 == 0) {
          pollfd told{ends[0], POLLIN, 0};
          if (::poll(&told, 1, 0) != 0) ::_exit(0);
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
          struct stat st {};
          if (::lstat(names[i].c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
          // "<folder>-moved-<n>", made without taking memory (the child of
          // a process that may have other threads).
          char* end = moved[i].data() + names[i].size() + 7;
          for (unsigned long k = n;; k /= 10) {
            *end++ = static_cast<char>('0' + k % 10);
            if (k < 10) break;
          }
          *end = '\0';
          if (::rename(names[i].c_str(), moved[i].c_str()) == 0) (void)::symlink(target.c_str(), names[i].c_str());
        }
      }
    }
    ::close(ends[0]);
    stop_ = ends[1];
  }
  ~OtherUserSwaps() {
    if (stop_ >= 0) ::close(stop_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  OtherUserSwaps(const OtherUserSwaps&) = delete;
  OtherUserSwaps& operator=(const OtherUserSwaps&) = delete;

 private:
  pid_t child_ = -1;
  int stop_ = -1;
};

// Every file below a folder with its bytes, and every folder ("<folder>").
// The program's mark (".velan-kn", in the folders it makes beside the data
// folder) names the folder it lies in, not what the folder holds: it is left
// out.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.path().filename() != ".velan-kn")
      out[std::filesystem::relative(e.path(), dir).string()] =
          e.is_regular_file() ? platform::readFile(velan::platform::Location(e.path())) : "<folder>";
  return out;
}

}  // namespace velan::testing
