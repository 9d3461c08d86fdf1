// Folders the program makes where other users write: made only where
// nothing stands, private while the program works in them, and reached
// through their descriptors whatever another user puts under their names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/copying.h"
#include "platform/file_error.h"
#include "platform/folder_making.h"
#include "platform/held_folder.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/resolve.h"
#include "platform/sharing.h"
#include "platform/sync.h"
#include "support/other_user.h"
#include "support/scoped_hook.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace velan::platform;
using velan::testing::treeOf;

namespace {

// Whether the other user can make a file in `folder`.
bool otherUserCanWriteIn(const fs::path& folder) {
  return velan::testing::asOtherUser([&] {
           const int fd = ::open((folder / "planted").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
           if (fd < 0) return std::string("refused");
           ::close(fd);
           return std::string("made");
         }) == "made";
}

fs::path swapAt;
std::function<void(const fs::path&)> planted;
// Another user renames the folder away the moment it is made (between
// mkdirat and openat) and puts something of theirs in its place.
void swapWhenMade(const fs::path& p, FolderStep step) {
  if (step != FolderStep::Made || p != swapAt) return;
  fs::rename(p, p.string() + "-moved");
  planted(p);
}

}  // namespace

TEST(HeldFolder, IsPrivateWhateverTheUmaskOrADefaultAclAndMadeOnlyWhereNothingStands) {
  const velan::testing::TempFolder t;
  ASSERT_TRUE(velan::testing::grantOtherUserByDefault(t.path()));
  ::chmod(t.path().c_str(), 0777);
  const mode_t umask = ::umask(0);
  {
    const HeldFolder held(t.path() / "pom");
    struct stat st {};
    ASSERT_EQ(::stat((t.path() / "pom").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_FALSE(otherUserCanWriteIn(t.path() / "pom"));
    // What the platform makes below it is as private.
    makeFolders(held.folder() / "16");
    EXPECT_FALSE(otherUserCanWriteIn(t.path() / "pom" / "16"));
  }
  ::umask(umask);
  fs::remove_all(t.path() / "pom");

  const fs::path p = t.path() / "data-nova", elsewhere = t.path() / "elsewhere";
  fs::create_directories(elsewhere);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;  // after "Importu stojí v cestě <p>"
  };
  const std::string notMade = "), a proto jej neodstraní.\r\nOdstraňte jej jako uživatel, který k tomu má právo (nebo "
                              "jako správce).";
  const Case cases[] = {
      {"another user's folder",
       [&] {
         fs::create_directories(p);
         velan::testing::giveToOtherUser(p);
       },
       ": program jej nevytvořil (patří jinému uživateli (nobody)" + notMade},
      {"a link", [&] { fs::create_directory_symlink(elsewhere, p); }, ": program jej nevytvořil (je to symbolický odkaz" + notMade},
      {"a file", [&] { std::ofstream(p) << "x"; }, ": program jej nevytvořil (je to soubor" + notMade},
      // Never taken as found, even the user's own.
      {"an own folder", [&] { fs::create_directories(p / "16"); }, ": program jej nevytvořil (je to adresář" + notMade},
  };
  for (const Case& c : cases) {
    c.plant();
    const auto before = fs::symlink_status(p).type();
    try {
      const HeldFolder held(p);
      ADD_FAILURE() << "made over " << c.what;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Importu stojí v cestě " + p.string() + c.said) << c.what;
    }
    EXPECT_EQ(fs::symlink_status(p).type(), before) << c.what;
    fs::remove_all(p);
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));

  // Renamed away and replaced the moment it is made: what is opened is not
  // what was made (another user's link or folder, or a folder that holds
  // something), and what stands there is left as it stands.
  const std::string byOther = ".\r\nProgram jej nezměnil ani neodstraní; odstraňte jej jako uživatel, který k tomu "
                              "má právo (nebo jako správce).";
  const Case replaced[] = {
      {"another user's link",
       [&] {
         velan::testing::putOtherUsersLink(elsewhere, p);
       },
       ", který import právě vytvořil, mezitím nahradil jiný uživatel: na jeho místě je nyní symbolický odkaz, "
       "který patří jinému uživateli (nobody)" + byOther},
      {"another user's empty folder",
       [&] {
         fs::create_directory(p);
         velan::testing::giveToOtherUser(p);
       },
       ", který import právě vytvořil, mezitím nahradil jiný uživatel: na jeho místě je nyní adresář, který patří "
       "jinému uživateli (nobody)" + byOther},
      {"an own folder that holds something",
       [&] {
         fs::create_directories(p / "16");
         std::ofstream(p / "16" / "tt16.dat") << "kept";
       },
       ", který import právě vytvořil, byl mezitím nahrazen: na jeho místě je nyní jiný adresář.\r\nProgram jej "
       "nezměnil ani neodstraní; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce)."},
  };
  for (const Case& c : replaced) {
    swapAt = p;
    planted = [&c](const fs::path&) { c.plant(); };
    velan::testing::ScopedHook folderObserver(setFolderObserver, swapWhenMade);
    try {
      const HeldFolder held(p);
      ADD_FAILURE() << "held " << c.what;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Adresář " + p.string() + c.said) << c.what;
    }
    folderObserver.restore();
    struct stat st {};
    ASSERT_EQ(::lstat(p.c_str(), &st), 0) << c.what;
    // Left as it stands.
    const bool own = std::string(c.what).starts_with("an own");
    EXPECT_EQ(st.st_uid == ::geteuid(), own) << c.what;
    if (S_ISDIR(st.st_mode)) {
      EXPECT_EQ(treeOf(p).size(), own ? 2u : 0u) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(p.string() + "-moved")) << c.what;  // what was made, renamed away
    fs::remove_all(p);
    fs::remove_all(p.string() + "-moved");
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(HeldFolder, WhatIsReachedThroughItLeadsThroughItsDescriptorWhateverStandsUnderItsName) {
  const velan::testing::TempFolder t;
  const fs::path p = t.path() / "data-nova", moved = t.path() / "moved", other = t.path() / "other";
  fs::create_directories(other / "16");
  std::ofstream(other / "16" / "tt16.dat") << "another user's";
  const auto otherBefore = treeOf(other);
  HeldFolder held(p);
  const Folder& f = held.folder();
  writeFileAtomic(f / "cisel1.dat", "codes");
  // Another user renames it away and puts a link to a folder of theirs in
  // its place.
  fs::rename(p, moved);
  fs::create_directory_symlink(other, p);
  EXPECT_FALSE(held.inPlace());

  makeFolders(f / "16");
  writeFileAtomic(f / "16" / "tt16.dat", "table");
  copyFileOver(f / "cisel1.dat", f / "16" / "copy.dat");
  moveFile(f / "16" / "copy.dat", f / "16" / "moved.dat");
  EXPECT_EQ(readFile(f / "16" / "tt16.dat"), "table");
  EXPECT_TRUE(fileExists(f / "16" / "moved.dat"));
  EXPECT_EQ(listFiles(f / "16"), (std::vector<std::string>{"moved.dat", "tt16.dat"}));
  EXPECT_EQ(listFolders(f.here()), std::vector<std::string>{"16"});
  EXPECT_EQ(resolveNoCase(f.here(), "CISEL1.DAT").path(), p / "cisel1.dat");
  syncFolderTree(f.here());
  EXPECT_TRUE(removeFile(f / "16" / "moved.dat"));
  EXPECT_EQ(treeOf(moved), (std::map<std::string, std::string>{
                               {"16", "<folder>"}, {"16/tt16.dat", "table"}, {"cisel1.dat", "codes"}}));
  EXPECT_EQ(treeOf(other), otherBefore);

  // Removed through its descriptor; the link under its name stays.
  const auto failure = held.remove();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(removalReason(*failure), "je to symbolický odkaz");
  EXPECT_TRUE(fs::is_empty(moved));
  EXPECT_TRUE(fs::is_symlink(p));
  EXPECT_EQ(treeOf(other), otherBefore);
}

namespace {
// The rights (without the kind) and the group of an entry.
std::string rightsAndGroup(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "missing";
  char text[32];
  std::snprintf(text, sizeof text, "%04o %u", static_cast<unsigned>(st.st_mode & 07777),
                static_cast<unsigned>(st.st_gid));
  return text;
}
}  // namespace

// What the program makes for a store that the members of a group share
// takes the group and rights of the folder it follows from the moment it is
// made, whatever the umask: below a held folder told to share those of the
// data folder, and, by its path, those of the folder it is made in. The
// held folder itself stays private while it is held.
TEST(HeldFolder, WhatIsMadeForASharedStoreTakesTheGroupAndRightsOfTheFolderItFollowsWhateverTheUmask) {
  const velan::testing::TempFolder t;
  constexpr gid_t kGroup = velan::testing::kGroupOfTwo;
  struct Case {
    mode_t folder;            // the rights of the folder followed
    std::string file, made;   // what a file and a folder made get
  };
  const Case cases[] = {
      {02770, "0660", "2770"},  // the group's folder: read and write for the group, nothing for others
      {0755, "0644", "0755"},   // read for all
      {02750, "0640", "2750"},  // the group reads
  };
  const std::string group = " " + std::to_string(kGroup);
  for (const Case& c : cases) {
    const fs::path data = t.path() / "data", source = t.path() / "source";
    fs::create_directories(data);
    ASSERT_EQ(::chown(data.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(data.c_str(), c.folder), 0);
    std::ofstream(source) << "bytes";
    // A source that gives everyone every right it may: its copy is not
    // narrowed (a copy gains no right its source did not give).
    ASSERT_EQ(::chown(source.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(source.c_str(), 0666), 0);
    const mode_t umask = ::umask(077);
    {
      HeldFolder held(t.path() / "data-nova");
      struct stat followed {};
      ASSERT_EQ(::stat(data.c_str(), &followed), 0);
      held.shareLike(sharingOf(followed));
      const Folder& f = held.folder();
      makeFolders(f / "16" / "x");
      writeFileAtomic(f / "16" / "tt16.dat", "table");
      const TempFile temp = createTempBeside(f / "cisel1.dat");
      ::close(temp.fd);
      const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(copyBytes(in, f / "cisel.dat"), 0);
      ::close(in);
      // In the shared folder itself: through it as an open folder, and by
      // path.
      int error = 0;
      makeFolders(openFolderByPath(data, error, true) / "tmp");
      writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), "list");
      OwnFile(velan::platform::Location(data / "prot.lst"), OwnFile::Mode::Append).write("line");

      EXPECT_EQ(rightsAndGroup(held.path()).substr(0, 4), "0700") << c.folder;
      for (const fs::path& folder : {held.path() / "16", held.path() / "16" / "x", data / "tmp"})
        EXPECT_EQ(rightsAndGroup(folder), c.made + group) << folder << " " << c.folder;
      for (const fs::path& file : {held.path() / "16" / "tt16.dat", temp.path.path(), held.path() / "cisel.dat",
                                   data / "VerzeKU.txt", data / "prot.lst"})
        EXPECT_EQ(rightsAndGroup(file), c.file + group) << file << " " << c.folder;
      (void)held.remove();
    }
    ::umask(umask);
    fs::remove_all(data);
  }
  // Below a held folder that was not told, the umask rules: the import's
  // work stays private unless it is bound for the store.
  const mode_t umask = ::umask(077);
  {
    HeldFolder held(t.path() / "pom");
    writeFileAtomic(held.folder() / "work.dat", "work");
    EXPECT_EQ(rightsAndGroup(held.path() / "work.dat").substr(0, 4), "0600");
    (void)held.remove();
  }
  ::umask(umask);
}
