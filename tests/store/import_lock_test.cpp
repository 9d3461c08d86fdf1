// The import lock of a data root that the members of a group share: a run
// refused the lock is told what the run holding it does (an import, a
// deletion of versions, the list of versions being written, the statistics
// workbook being saved, the start-up's repair of a cut import), whoever made
// the lock file and under whatever umask; a holder of a build that says
// nothing reads as an import, and a holder killed leaves no word behind.
#include "store/import_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/reading.h"
#include "support/other_user.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;
using velan::testing::kAlice;
using velan::testing::kBob;
using velan::testing::kGroupOfTwo;
using velan::testing::TestUser;
using velan::testing::WhileAsUser;

struct SharedRoot : ::testing::Test {
  const velan::testing::TempFolder tmp;
  fs::path root = tmp.path() / "root";
  fs::path lockFile = root / kImportLockFileName;

  // The group's data root, as the README sets it up.
  void SetUp() override {
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    fs::create_directories(root);
    ASSERT_EQ(::chown(root.c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
  }
  // The lock taken by `member` for `work`, held until the result goes
  // ("held" where it was taken).
  std::unique_ptr<WhileAsUser> holding(const TestUser& member, LockWork work) const {
    return std::make_unique<WhileAsUser>(member, [this, work] {
      const auto* lock = new ImportLock(testing::heldOpen(root), work);  // held until the child ends
      return std::string(lock->held() ? "held" : "refused");
    });
  }
  // What `member` is told where the lock is refused, or "held".
  std::string refusedTo(const TestUser& member) const {
    return velan::testing::asUser(member, [this] {
      const ImportLock lock(testing::heldOpen(root));
      if (lock.held()) return std::string("held");
      return importLockRefusal(lock, platform::Location(root), "Zkuste to znovu, až skončí.");
    });
  }
  std::string said(const std::string& holder) const {
    return holder + " (zámek " + lockFile.string() + ").\r\nZkuste to znovu, až skončí.";
  }
};

// Each work, held by one member who made the lock file under umask 077,
// is named to the other member refused the lock; once the holder is done,
// the other member takes it.
TEST_F(SharedRoot, ARunRefusedTheLockIsToldWhatTheRunHoldingItDoes) {
  const struct {
    LockWork work;
    const char* holder;
  } cases[] = {
      {LockWork::Import, "Do databáze právě importuje data jiný běh programu"},
      {LockWork::VersionDeletion, "Z databáze právě ruší staré verze jiný běh programu"},
      {LockWork::VersionList, "Do databáze právě zapisuje seznam verzí SeznamKU.txt jiný běh programu"},
      {LockWork::Statistics, "Do databáze právě ukládá statistiku parcel StatistikaParcel.xlsx jiný běh programu"},
      {LockWork::Recovery, "Databázi právě uvádí do pořádku po přerušeném importu jiný běh programu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    fs::remove(lockFile);
    {
      const auto alice = holding(kAlice, c.work);
      ASSERT_EQ(alice->said(), "held");
      EXPECT_EQ(refusedTo(kBob), said(c.holder));
      EXPECT_EQ(fs::file_size(lockFile), 0u) << "nothing is written into the lock file";
    }
    EXPECT_EQ(refusedTo(kBob), "held");
  }
}

// A holder of a build that holds no byte of its work (the lock on the whole
// file alone) is an import, as that build's runs said; so is a holder that
// a killed run of a deletion left the lock file to: the killed run's work
// went with it.
TEST_F(SharedRoot, AHolderThatSaysNothingIsAnImportAndAKilledHolderLeavesNoWordBehind) {
  const auto deleting = holding(kAlice, LockWork::VersionDeletion);
  ASSERT_EQ(deleting->said(), "held");
  EXPECT_EQ(refusedTo(kBob), said("Z databáze právě ruší staré verze jiný běh programu"));
  deleting->kill();

  const WhileAsUser earlierBuild(kAlice, [this] {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    return std::string(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? "held" : "refused");
  });
  ASSERT_EQ(earlierBuild.said(), "held");
  EXPECT_EQ(refusedTo(kBob), said("Do databáze právě importuje data jiný běh programu"));
}

}  // namespace
}  // namespace velan::store
