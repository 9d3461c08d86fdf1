#pragma once
// What another user of a shared folder may do while the program removes a
// folder there: rename the folder away once the removal has begun (before
// its first entry goes) and put a link to a folder of that user's choice in
// its place. While the object lives, the first entry platform::removeTree()
// removes triggers the swap; the folder itself lies at "<folder>-moved"
// afterwards.
//
//   velan::testing::SwapOnFirstRemoval swap(data / "data-nova", another);
//   platform::removeTree(data / "data-nova");
//   EXPECT_TRUE(swap.done());
//   EXPECT_EQ(velan::testing::treeOf(another), before);
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"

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

 private:
  static std::filesystem::path& folder_() {
    static std::filesystem::path p;
    return p;
  }
  static std::filesystem::path& target_() {
    static std::filesystem::path p;
    return p;
  }
  static int swap(const std::filesystem::path&) {
    if (folder_().empty()) return 0;
    std::filesystem::rename(folder_(), folder_().string() + "-moved");
    std::filesystem::create_directory_symlink(target_(), folder_());
    folder_().clear();
    return 0;
  }
  platform::RemovalRefusal previous_ = nullptr;
};

// Every file below a folder with its bytes, and every folder ("<folder>").
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    out[std::filesystem::relative(e.path(), dir).string()] =
        e.is_regular_file() ? platform::readFile(e.path()) : "<folder>";
  return out;
}

}  // namespace velan::testing
