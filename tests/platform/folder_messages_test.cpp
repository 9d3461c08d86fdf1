// What is said where another user's rights stand in the way: who may
// remove an entry in the way of the program ("Odstranit jej může jen
// uživatel N (nebo správce)." only where the sticky bit keeps the user from
// it), and why a file of an open folder could not be removed. Each is
// judged on the folder as the program holds it open, wherever its path
// leads by now.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_messages.h"
#include "platform/removal.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace velan::platform;
using velan::testing::kOtherGroup;
using velan::testing::kOtherUser;

// The user the pieces run as: of no group of the folders'.
constexpr uid_t kUser = 4242;
const velan::testing::TestUser kTheUser{kUser, kUser, {}, -1};

// A folder of `owner` with the rights `mode`, holding the entry `name` of
// the other user's (a folder or a file).
void folderWithForeignEntry(const fs::path& at, uid_t owner, mode_t mode, const std::string& name, bool folder) {
  fs::create_directories(at);
  if (folder) fs::create_directory(at / name);
  else writeFileAtomic(velan::platform::Location(at / name), "x");
  ASSERT_EQ(::lchown((at / name).c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chown(at.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(at.c_str(), mode), 0);
}

// The folder `at` opened as the program holds it; with `swapped`, renamed
// away afterwards and another folder put at its path: of the same owner,
// holding the same entry, with the sticky bit the other way round.
Folder heldThenSwapped(const fs::path& at, uid_t owner, mode_t mode, const std::string& name, bool folder,
                       bool swapped) {
  int error = 0;
  Folder held = openFolderByPath(at, error);
  if (swapped) {
    fs::rename(at, at.string() + "-pryc");
    folderWithForeignEntry(at, owner, mode ^ S_ISVTX, name, folder);
  }
  return held;
}

}  // namespace

TEST(FolderMessages, WhoMayRemoveAnEntryInTheWayIsSaidOfTheFolderAsItIsHeld) {
  const velan::testing::TempFolder tmp;
  const std::string onlyOwner = "Odstranit jej může jen uživatel " + userName(kOtherUser) + " (nebo správce).";
  const std::string anyEntitled = "Odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  const struct {
    const char* what;
    uid_t owner;
    mode_t mode;
    bool swapped;
    std::string said;
  } cases[] = {
      {"a folder of root's with the sticky bit", 0, 01777, false, onlyOwner},
      {"a folder of root's without it", 0, 0777, false, anyEntitled},
      {"a folder of the user's own with the sticky bit", kUser, 01777, false, anyEntitled},
      {"a folder without the sticky bit, one with it now at its path", 0, 0777, true, anyEntitled},
      {"a folder with the sticky bit, one without it now at its path", 0, 01777, true, onlyOwner},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path at = tmp.path() / ("f" + std::to_string(++n));
    ASSERT_NO_FATAL_FAILURE(folderWithForeignEntry(at, c.owner, c.mode, "data", true));
    const Folder held = heldThenSwapped(at, c.owner, c.mode, "data", true, c.swapped);
    ASSERT_TRUE(held.isOpen()) << c.what;
    struct stat standing {};
    ASSERT_EQ(::fstatat(held.fd(), "data", &standing, AT_SYMLINK_NOFOLLOW), 0);
    const std::string said = velan::testing::asUser(kTheUser, [&] {
      const std::string text = inTheWayText(held / "data", standing);
      return text.substr(text.find("\r\n") + 2);
    });
    EXPECT_EQ(said, c.said) << c.what;
  }
}

TEST(FolderMessages, ARemovalRefusedInAnOpenFolderIsSaidOfTheFolderAsItIsHeld) {
  const velan::testing::TempFolder tmp;
  int n = 0;
  for (const bool swapped : {false, true})
    for (const mode_t mode : {mode_t{01777}, mode_t{0755}}) {
      const fs::path at = tmp.path() / ("f" + std::to_string(++n));
      ASSERT_NO_FATAL_FAILURE(folderWithForeignEntry(at, 0, mode, "t.out", false));
      const Folder held = heldThenSwapped(at, 0, mode, "t.out", false, swapped);
      ASSERT_TRUE(held.isOpen());
      struct stat folder {}, file {};
      ASSERT_EQ(::fstat(held.fd(), &folder), 0);
      ASSERT_EQ(::fstatat(held.fd(), "t.out", &file, AT_SYMLINK_NOFOLLOW), 0);
      // Said by the removal's own words and by the reason any message
      // gives for a failed removal.
      const std::string said = velan::testing::asUser(kTheUser, [&] {
        const Location file = held / "t.out";
        if (removeFile(file)) return std::string("odstraněno");
        const int error = errno;
        return removalRefused(file, error) + " | " + failureReason(FileAction::Remove, file, error);
      });
      const std::string wanted =
          (mode & S_ISVTX)
              ? stickyRefusalText(at / "t.out", file, at, folder)
              : "chybí právo zápisu do adresáře " + at.string() + " " + ownerText(folder);
      EXPECT_EQ(said, wanted + " | " + wanted) << mode << " " << swapped;
      EXPECT_TRUE(fs::exists(fs::path(at.string() + (swapped ? "-pryc" : "")) / "t.out"));
    }
}

// An entry below a folder of the open one that the user may not enter: the
// reason names that folder and whose it is, found through the folders as
// they are held.
TEST(FolderMessages, AFolderOnTheWayBelowAnOpenFolderThatMayNotBeEnteredIsNamed) {
  const velan::testing::TempFolder tmp;
  const fs::path at = tmp.path() / "f";
  fs::create_directories(at / "sub" / "inner" / "deeper");
  writeFileAtomic(velan::platform::Location(at / "sub" / "inner" / "t.out"), "x");
  writeFileAtomic(velan::platform::Location(at / "sub" / "inner" / "deeper" / "t.out"), "x");
  ASSERT_EQ(::chmod(at.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((at / "sub").c_str(), 0755), 0);
  ASSERT_EQ(::chmod((at / "sub" / "inner").c_str(), 0700), 0);
  int error = 0;
  const Folder held = openFolderByPath(at, error);
  ASSERT_TRUE(held.isOpen());
  struct stat inner {};
  ASSERT_EQ(::stat((at / "sub" / "inner").c_str(), &inner), 0);
  // In the folder that may not be entered, and deeper below it.
  const std::string said = velan::testing::asUser(kTheUser, [&] {
    std::string all;
    for (const char* name : {"sub/inner/t.out", "sub/inner/deeper/t.out"}) {
      const Location file = held / name;
      all += failureReason(FileAction::Read, file, EACCES) + " | " + failureReason(FileAction::Remove, file, EACCES) +
             "\n";
    }
    return all;
  });
  const std::string closed = "chybí právo vstupu do adresáře " + (at / "sub" / "inner").string() + " " + ownerText(inner);
  const std::string both = closed + " | " + closed + "\n";
  EXPECT_EQ(said, both + both);
}
