// The staging folder of the store: copies that never change the store, the
// swap, and an interrupted swap completed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_messages.h"
#include "platform/renaming.h"
#include "platform/sync.h"
#include "store/import_lock.h"
#include "store/leftover_steps.h"
#include "store/staged_store.h"
#include "store/store_names.h"
#include "support/locked_folder.h"
#include "support/other_user.h"
#include "support/program_mark.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace velan::store;
using velan::platform::readFile;
using velan::platform::writeFileAtomic;

namespace {

struct StagedStoreRoot : ::testing::Test {
  fs::path root = velan::testing::newTempFolder("velan-staged-");
  fs::path data = root / "data";
  // Beside the data folder: the staging folder and the old state.
  fs::path stagingFolder() const { return root / "data-nova"; }
  fs::path retiredFolder() const { return root / "data-stara"; }
  // The data root as a run holds it open.
  velan::platform::Folder held() const { return velan::store::testing::heldOpen(root); }
  void SetUp() override {
    fs::create_directories(data / "610001");
    fs::create_directories(data / "18");
    fs::create_directories(data / "17");
    writeFileAtomic(velan::platform::Location(data / "610001" / "t250101610001.out"), "old version");
    writeFileAtomic(velan::platform::Location(data / "18" / "tt18.dat"), "old table");
    writeFileAtomic(velan::platform::Location(data / "cisel.dat"), "installed");
    writeFileAtomic(velan::platform::Location(data / "cisel1.dat"), "imported");
    writeFileAtomic(velan::platform::Location(data / "17" / "tt17.dat"), "kept");
  }
  void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(StagedStoreRoot, ACopyIsChangedOnlyByReplacingFilesAndSwappedInWhole) {
  {
    StagedStore s(held(), StagedStore::Start::Copy);
    EXPECT_EQ(readFile(velan::platform::Location(s.folder() / "610001" / "t250101610001.out")), "old version");
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
    EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "old table");
    // Not committed: the staging folder goes, the store stays.
  }
  EXPECT_FALSE(fs::exists(stagingFolder()));
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "old table");

  StagedStore s(held(), StagedStore::Start::Copy);
  writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
  s.commit();
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
  EXPECT_EQ(readFile(velan::platform::Location(data / "610001" / "t250101610001.out")), "old version");
  EXPECT_FALSE(fs::exists(stagingFolder()));
}

// A copy of the store cut short because the program holds as many files
// open as it may is said as such wherever it runs out of them (the folder
// that cannot be made, the file that cannot be opened), never as a bare
// refusal or an error number; the store stays as it was.
TEST_F(StagedStoreRoot, ACopyThatRunsOutOfFilesItMayHoldOpenIsSaidAsSuch) {
  const auto before = velan::testing::treeOf(data);
  int cut = 0;
  for (int spare = 0; spare < 24; ++spare) {
    SCOPED_TRACE(spare);
    // What a run cut so leaves (the test holds the files it used up, so the
    // run cannot clear its own staging folder) is no part of the case.
    fs::remove_all(stagingFolder());
    const velan::platform::Folder holder = held();
    const std::string said = velan::testing::asUser({::geteuid(), ::getegid(), {}, -1}, [&] {
      const rlimit most{64, 64};
      if (::setrlimit(RLIMIT_NOFILE, &most) != 0) return std::string("(no limit)");
      std::vector<int> held;
      for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
      for (int i = 0; i < spare && !held.empty(); ++i, held.pop_back()) ::close(held.back());
      StagedStore s(holder, StagedStore::Start::Copy);
      return std::string("copied");
    });
    if (said == "copied") break;
    ++cut;
    EXPECT_NE(said.find("program má otevřeno příliš mnoho souborů najednou (smí jich mít nejvýše 64)"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("chyba systému"), std::string::npos) << said;
  }
  EXPECT_GT(cut, 2);
  EXPECT_EQ(velan::testing::treeOf(data), before);
}

TEST_F(StagedStoreRoot, ANewDatabaseKeepsOnlyTheFolderOwnFiles) {
  StagedStore s(held(), StagedStore::Start::NewDatabase);
  EXPECT_TRUE(fs::exists(s.folder() / "cisel.dat"));
  EXPECT_FALSE(fs::exists(s.folder() / "17"));
  EXPECT_FALSE(fs::exists(s.folder() / "cisel1.dat"));
  EXPECT_FALSE(fs::exists(s.folder() / "18"));
  EXPECT_FALSE(fs::exists(s.folder() / "610001"));
  s.commit();
  EXPECT_FALSE(fs::exists(data / "610001"));
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "installed");
}

namespace {
// Each folder synced, with the store's table as it was at that moment.
fs::path syncedRoot;
std::vector<std::pair<fs::path, std::string>> syncs;
void noteSync(const fs::path& p) {
  syncs.emplace_back(p, readFile(velan::platform::Location(syncedRoot / "data" / "18" / "tt18.dat")));
}
}  // namespace

TEST_F(StagedStoreRoot, TheNewStateIsMadeDurableBeforeItIsSwappedInAndTheSwapBeforeTheRunGoesOn) {
  velan::testing::ScopedHook syncObserver(velan::platform::setSyncObserver, noteSync);
  syncedRoot = root;
  syncs.clear();
  StagedStore s(held(), StagedStore::Start::Copy);
  writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
  s.commit();
  syncObserver.restore();
  const std::vector<std::pair<fs::path, std::string>> expected{
      {stagingFolder(), "old table"},  // synced while the store was still the old one
      {root, "new table"},                   // the folder that holds the data folder, once the new state is in
  };
  EXPECT_EQ(syncs, expected);
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
  EXPECT_TRUE(s.takeNotes().empty());
}

TEST_F(StagedStoreRoot, ALinkBelowTheDataFolderIsRefusedNamedAndNothingIsLeft) {
  const fs::path secret = root / "secret";
  writeFileAtomic(velan::platform::Location(secret), "kept");
  fs::create_directories(data / "6");
  struct Case {
    fs::path link, to;
  };
  const Case cases[] = {
      {data / "6" / "tt.d06.tmp~", secret},          // planted where a temporary file was once named
      {data / "610001" / "s250101610001.sek", secret},  // a store file
      {data / "16", root},                              // a folder
      {data / "6" / "tt.d06", data / "6" / "tt.d06"},   // a link to itself
  };
  for (const Case& c : cases)
    for (const auto start : {StagedStore::Start::Copy, StagedStore::Start::NewDatabase}) {
      if (start == StagedStore::Start::NewDatabase && c.link.parent_path() != data) continue;
      fs::create_symlink(c.to, c.link);
      try {
        StagedStore s(held(), start);
        ADD_FAILURE() << "copied " << c.link;
      } catch (const velan::platform::FileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("symbolický odkaz " + c.link.string() + "."), std::string::npos) << text;
      }
      EXPECT_FALSE(fs::exists(stagingFolder())) << c.link;
      EXPECT_EQ(readFile(velan::platform::Location(secret)), "kept");
      fs::remove(c.link);
    }
}

TEST_F(StagedStoreRoot, TheDataFolderAndTheRootMayBeLinks) {
  const fs::path real = root / "disk" / "kn-data";
  fs::create_directories(real.parent_path());
  fs::rename(data, real);
  fs::create_directory_symlink(real, data);
  const fs::path linkedRoot = root / "linked-root";
  fs::create_directory_symlink(root, linkedRoot);
  StagedStore s(velan::store::testing::heldOpen(linkedRoot), StagedStore::Start::Copy);
  writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
  s.commit();
  EXPECT_TRUE(fs::is_symlink(data));
  EXPECT_EQ(readFile(velan::platform::Location(real / "18" / "tt18.dat")), "new table");
  EXPECT_EQ(readFile(velan::platform::Location(data / "610001" / "t250101610001.out")), "old version");
  EXPECT_FALSE(fs::exists(root / "disk" / "kn-data-nova"));
}

// The staging folder lies beside the folder that the data folder leads to;
// a message names it as the data folder itself, as the user knows it.
TEST(StagedStoreMessages, TheStagingFolderIsNamedAsTheDataFolder) {
  const velan::testing::TempFolder tmp;
  const fs::path root = tmp.path() / "kn", real = tmp.path() / "disk" / "kn-data";
  fs::create_directories(root / "data");
  fs::create_directories(real);
  const std::string data = (root / "data").string();
  struct Case {
    const char* what;
    fs::path staging;  // where the staging folder lies
  };
  const Case cases[] = {
      {"a folder", root / "data-nova"},
      {"a link", real.parent_path() / "kn-data-nova"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.staging != root / "data-nova") {
      fs::remove(root / "data");
      fs::create_directory_symlink(real, root / "data");
    }
    const velan::platform::Folder held = velan::store::testing::heldOpen(root);
    const std::string staging = c.staging.string();
    EXPECT_EQ(shownWithDataFolder("Soubor " + staging + "/610001/t.out a " + staging + "/5 nelze zapsat.", held),
              "Soubor " + data + "/610001/t.out a " + data + "/5 nelze zapsat.");
    EXPECT_EQ(shownWithDataFolder("Soubor " + data + "/5/tt.d05", held), "Soubor " + data + "/5/tt.d05");
  }
}

// The same, where the swap renamed the store away to a name of its own
// (as it does now, marked for that name and the data folder's): the new
// state goes in and the old store goes; with no new state the old store
// comes back, and is never cleared away as a folder set aside; with
// another user's folder in the data folder's place it stays and is said.
TEST_F(StagedStoreRoot, AnInterruptedSwapIsCompletedOrUndoneWhereTheStoreWasRenamedToANameOfItsOwn) {
  using velan::testing::markAsPrograms;
  const fs::path away = root / "data-stara-0123456789ab";
  fs::copy(data, stagingFolder(), fs::copy_options::recursive);
  writeFileAtomic(velan::platform::Location(stagingFolder() / "cisel.dat"), "new");
  ASSERT_TRUE(markAsPrograms(stagingFolder(), {"data-nova", "data"}) && markAsPrograms(data, {"data", away.filename().string()}));
  fs::rename(data, away);
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_FALSE(fs::exists(away));

  ASSERT_TRUE(markAsPrograms(data, {"data", away.filename().string()}));
  fs::rename(data, away);
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_FALSE(fs::exists(away));

  ASSERT_TRUE(markAsPrograms(data, {"data", away.filename().string()}));
  fs::rename(data, away);
  fs::create_directory(data);
  velan::testing::giveToOtherUser(data);
  std::vector<std::string> notes;
  recoverStagedStore(held(), &notes);
  EXPECT_EQ(readFile(velan::platform::Location(away / "cisel.dat")), "new");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " + away.string(), 0),
            0u)
      << notes[0];
}

TEST_F(StagedStoreRoot, AnInterruptedSwapIsCompletedOrUndone) {
  using velan::testing::markAsPrograms;
  // Cut after the store was renamed away, with the new state complete.
  fs::copy(data, stagingFolder(), fs::copy_options::recursive);  // the new state is whole
  writeFileAtomic(velan::platform::Location(stagingFolder() / "cisel.dat"), "new");
  // As the swap marks them: the new state to go in, the store it renamed
  // away as the old state.
  ASSERT_TRUE(markAsPrograms(stagingFolder(), {"data-nova", "data"}) && markAsPrograms(data, {"data-stara"}));
  fs::rename(data, retiredFolder());
  recoverStagedStore(held());
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_FALSE(fs::exists(retiredFolder()));

  // Cut with no new state: the old store comes back.
  ASSERT_TRUE(markAsPrograms(data, {"data-stara"}));
  fs::rename(data, retiredFolder());
  recoverStagedStore(held());
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_FALSE(fs::exists(stagingFolder()));

  // A folder that another user put in place of the new state never becomes
  // the data folder: the old store comes back, and that folder stays.
  fs::create_directories(stagingFolder());
  writeFileAtomic(velan::platform::Location(stagingFolder() / "cisel.dat"), "another user's");
  velan::testing::giveToOtherUser(stagingFolder());
  ASSERT_TRUE(markAsPrograms(data, {"data-stara"}));
  fs::rename(data, retiredFolder());
  recoverStagedStore(held());
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_EQ(readFile(velan::platform::Location(stagingFolder() / "cisel.dat")), "another user's");
}

TEST_F(StagedStoreRoot, StartUpRepairsWhatAStoppedImportLeftUnlessAnImportRuns) {
  // A clean store: nothing is touched, not even a lock file made.
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_FALSE(fs::exists((root / kImportLockFileName)));

  // Cut between the two renames of the swap.
  fs::copy(data, stagingFolder(), fs::copy_options::recursive);  // the new state is whole
  writeFileAtomic(velan::platform::Location(stagingFolder() / "cisel.dat"), "new");
  ASSERT_TRUE(velan::testing::markAsPrograms(stagingFolder(), {"data-nova", "data"}) &&
              velan::testing::markAsPrograms(data, {"data-stara"}));
  fs::rename(data, retiredFolder());
  {
    // While an import holds the lock nothing is touched.
    ImportLock running(held());
    ASSERT_TRUE(running.held());
    EXPECT_FALSE(ImportLock(held()).held());
    EXPECT_TRUE(ImportLock(held()).busy());
    EXPECT_FALSE(recoverInterruptedImport(held()));
    EXPECT_FALSE(fs::exists(data));
  }
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
  EXPECT_FALSE(fs::exists(stagingFolder()));
  EXPECT_FALSE(fs::exists(retiredFolder()));
}


namespace {
fs::path piped;
void swapForAPipe(const fs::path& p) {
  if (p != piped) return;
  fs::remove(p);
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);  // opened for reading, it would wait for a writer
}
}  // namespace

TEST_F(StagedStoreRoot, AnEntrySwappedForAPipeWhileTheStoreIsCopiedIsRefusedNotWaitedOn) {
  piped = data / "610001" / "t250101610001.out";
  velan::testing::ScopedHook copyObserver(setCopyObserver, swapForAPipe);
  try {
    StagedStore s(held(), StagedStore::Start::Copy);
    ADD_FAILURE() << "copied";
  } catch (const StagingError& e) {
    EXPECT_EQ(std::string(e.what()), "V databázi je místo souboru " + piped.string() +
                                         " pojmenovaná roura.\r\nDatabáze smí obsahovat jen obyčejné soubory a "
                                         "adresáře.");
  }
  copyObserver.restore();
  EXPECT_FALSE(fs::exists(stagingFolder()));
}

namespace {
fs::path swapRoot, swapWhat;
bool swapped = false;
// As the first file of folder 18 is copied, the folder `swapWhat` of the
// store is swapped for a link to a folder elsewhere that holds a file of
// the same name.
void swapFolderForALink(const fs::path& p) {
  const fs::path data = swapRoot / "data";
  if (swapped || p.parent_path() != data / "18") return;
  swapped = true;
  fs::rename(swapWhat, swapRoot / ("moved-" + swapWhat.filename().string()));
  fs::create_directory_symlink(swapRoot / "secret", swapWhat);
}
}  // namespace

TEST_F(StagedStoreRoot, AFolderSwappedForALinkWhileItIsCopiedLeadsTheCopyNowhereElse) {
  fs::create_directories(root / "secret");
  writeFileAtomic(velan::platform::Location(root / "secret" / "tt18.dat"), "secret");
  writeFileAtomic(velan::platform::Location(root / "secret" / "t250101610001.out"), "secret");
  swapRoot = root;
  // Folder 18 is open when it is swapped: it is read through what was
  // opened, not through its name. Folder 610001 is not yet reached (the
  // entries go in the order of their names): it is found a link, refused.
  for (const char* folder : {"18", "610001"}) {
    swapWhat = data / folder;
    swapped = false;
    velan::testing::ScopedHook copyObserver(setCopyObserver, swapFolderForALink);
    try {
      StagedStore s(held(), StagedStore::Start::Copy);
      EXPECT_EQ(std::string(folder), "18") << "copied through the link";
      EXPECT_EQ(readFile(velan::platform::Location(s.folder() / "18" / "tt18.dat")), "old table");
    } catch (const velan::platform::FileError& e) {
      EXPECT_EQ(std::string(folder), "610001") << e.what();
      EXPECT_NE(std::string(e.what()).find("symbolický odkaz " + swapWhat.string() + "."), std::string::npos)
          << e.what();
    }
    copyObserver.restore();
    EXPECT_TRUE(swapped);
    for (const char* file : {"tt18.dat", "t250101610001.out"}) {
      struct stat st {};
      ASSERT_EQ(::stat((root / "secret" / file).c_str(), &st), 0);
      EXPECT_EQ(st.st_nlink, 1u) << folder;  // never linked into the copy
      EXPECT_EQ(readFile(velan::platform::Location(root / "secret" / file)), "secret");
    }
    EXPECT_FALSE(fs::exists(stagingFolder())) << folder;
    fs::remove(swapWhat);
    fs::rename(root / ("moved-" + std::string(folder)), swapWhat);
  }
}

// The same against a thread that keeps swapping the store's folders for
// links, at moments the copy cannot foresee: the copy either refuses (a
// link found, a folder gone for a moment) or copies the store, never what a
// link names.
TEST_F(StagedStoreRoot, ACopyRacedBySwapsOfTheStoreFoldersNeverTakesWhatTheLinksName) {
  const fs::path secret = root / "secret";
  std::vector<fs::path> folders;
  for (int n = 0; n < 30; ++n) {
    const std::string name = std::to_string(610010 + n);
    fs::create_directories(data / name);
    fs::create_directories(secret / name);
    writeFileAtomic(velan::platform::Location(data / name / ("t250101" + name + ".out")), "old version");
    writeFileAtomic(velan::platform::Location(secret / name / ("t250101" + name + ".out")), "secret");
    folders.push_back(data / name);
  }
  long flips = 0;
  for (int round = 0; round < 30; ++round) {
    const velan::testing::FlippingFolders race(folders, secret, std::chrono::microseconds(300));
    try {
      StagedStore s(held(), StagedStore::Start::Copy);
      for (const fs::path& f : folders) {
        if (!fs::exists(s.folder() / f.filename())) continue;
        for (const auto& e : fs::directory_iterator(s.folder() / f.filename())) {
          EXPECT_EQ(readFile(velan::platform::Location(e.path())), "old version") << e.path();
        }
      }
    } catch (const velan::platform::FileError&) {
      // a link found, or a folder gone for a moment: refused
    }
    flips += race.flips();
  }
  EXPECT_GT(flips, 0);
  for (const auto& e : fs::recursive_directory_iterator(secret)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(readFile(velan::platform::Location(e.path())), "secret");
    EXPECT_EQ(fs::hard_link_count(e.path()), 1u) << e.path();
  }
}

namespace {
std::vector<fs::path> foldersSetAside(const fs::path& root) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename().string().starts_with("data-stara-")) out.push_back(e.path());
  return out;
}
}  // namespace

// The old state swapped out holds a folder that the importing user may not
// change: it is set aside with a note, and the next run is not blocked.
TEST_F(StagedStoreRoot, AnOldStateThatCannotBeRemovedIsSetAsideAndSaid) {
  std::optional<velan::testing::LockedFolder> locked(std::in_place, data / "610001");
  fs::path setAside;
  {
    StagedStore s(held(), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
    s.commit();
    const auto notes = s.takeNotes();
    const auto aside = foldersSetAside(root);
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(notes.size(), 1u);
    // Set aside before it was emptied: the folder refused lies there.
    const fs::path refusedFolder = aside[0] / "610001";
    EXPECT_EQ(notes[0], "Starý stav databáze v adresáři " + stagingFolder().string() +
                            " nelze odstranit: chybí právo zápisu do adresáře " + refusedFolder.string() +
                            ".\r\nAdresář byl přejmenován na " + aside[0].string() +
                            "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).");
    EXPECT_TRUE(fs::exists(aside[0] / "610001" / "t250101610001.out"));
    setAside = aside[0];
  }
  EXPECT_FALSE(fs::exists(stagingFolder()));
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");

  // Start-up says what it still could not remove.
  {
    std::vector<std::string> notes;
    EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("Adresář " + setAside.string() + ", který zůstal po předchozím importu, nelze odstranit", 0),
              0u)
        << notes[0];
  }
  // The next run copies the store as if nothing had been left; what it
  // swaps out is its own and goes.
  {
    StagedStore s(held(), StagedStore::Start::Copy);
    EXPECT_TRUE(s.takeNotes().empty());
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "newer table");
    s.commit();
    EXPECT_TRUE(s.takeNotes().empty());
  }
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "newer table");
  EXPECT_EQ(readFile(velan::platform::Location(data / "610001" / "t250101610001.out")), "old version");
  EXPECT_FALSE(fs::exists(stagingFolder()));
  EXPECT_EQ(foldersSetAside(root).size(), 1u);

  // Once it can be removed, start-up removes it.
  locked.reset();
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_TRUE(foldersSetAside(root).empty());
}

// A staging folder that an earlier run could not remove (another member's
// run, whose folder holds the program's mark).
TEST_F(StagedStoreRoot, ALeftoverStagingFolderThatCannotBeRemovedIsSetAsideAndSaid) {
  const fs::path left = stagingFolder();
  fs::create_directories(left / "610001");
  writeFileAtomic(velan::platform::Location(left / "610001" / "t250101610001.out"), "older version");
  ASSERT_TRUE(velan::testing::markAsPrograms(left));
  std::optional<velan::testing::LockedFolder> locked(std::in_place, left / "610001");
  StagedStore s(held(), StagedStore::Start::Copy);
  locked.reset();
  const auto notes = s.takeNotes();
  const auto aside = foldersSetAside(root);
  ASSERT_EQ(aside.size(), 1u);
  ASSERT_EQ(notes.size(), 1u);
  const fs::path refusedFolder = aside[0] / "610001";  // set aside before it was emptied
  EXPECT_EQ(notes[0], "Adresář " + left.string() +
                          ", který zůstal po předchozím importu, nelze odstranit: chybí právo zápisu do adresáře " +
                          refusedFolder.string() + ".\r\nAdresář byl přejmenován na " + aside[0].string() +
                          "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).");
  // The staging folder is a fresh copy of the store.
  EXPECT_EQ(readFile(velan::platform::Location(s.folder() / "610001" / "t250101610001.out")), "old version");
  EXPECT_EQ(readFile(velan::platform::Location(aside[0] / "610001" / "t250101610001.out")), "older version");
}

namespace {
using velan::testing::treeOf;

void putState(const fs::path& folder, const std::string& text) {
  fs::create_directories(folder / "610001");
  writeFileAtomic(velan::platform::Location(folder / "610001" / "t250101610001.out"), text);
  writeFileAtomic(velan::platform::Location(folder / "cisel.dat"), text);
}
}  // namespace

// Anyone may make a folder of the program's names in the data root: start-up
// removes only the old states set aside that the program made (those that
// hold its mark, whoever's run made them), never a user's own folder of such
// a name nor a copy of one.
TEST_F(StagedStoreRoot, StartUpRemovesOnlyTheOldStatesSetAsideThatItMade) {
  const fs::path outside = root / "outside";
  putState(outside, "another user's");
  const fs::path own = root / "data-stara-00112233aabb", others = root / "data-stara-0123456789ab",
                 link = root / "data-stara-abcdefabcdef", notOfItsName = root / "data-stara-kopie",
                 othersRun = root / "data-stara-aaaaaaaaaaaa", unmarked = root / "data-stara-bbbbbbbbbbbb",
                 copied = root / "data-stara-cccccccccccc";
  putState(own, "old state");
  ASSERT_TRUE(velan::testing::markAsPrograms(own));
  putState(othersRun, "old state of another member's run");
  velan::testing::giveToOtherUser(othersRun);
  // Marked by that member's run: the mark names its writer.
  ASSERT_EQ(velan::testing::asOtherUser([&] {
              return std::string(velan::testing::markAsPrograms(othersRun) ? "" : "unmarked");
            }),
            "");
  putState(others, "another user's");
  velan::testing::giveToOtherUser(others);
  fs::create_directory_symlink(outside, link);
  putState(notOfItsName, "a user's copy");
  putState(unmarked, "a user's own folder");
  fs::copy(own, copied, fs::copy_options::recursive);  // with the mark, which names another folder
  const auto outsideBefore = treeOf(outside), othersBefore = treeOf(others), copyBefore = treeOf(notOfItsName),
             unmarkedBefore = treeOf(unmarked), copiedBefore = treeOf(copied);

  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_FALSE(fs::exists(own));
  EXPECT_FALSE(fs::exists(othersRun));
  EXPECT_EQ(treeOf(unmarked), unmarkedBefore);
  EXPECT_EQ(treeOf(copied), copiedBefore);
  EXPECT_EQ(treeOf(others), othersBefore);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(treeOf(outside), outsideBefore);
  EXPECT_EQ(treeOf(notOfItsName), copyBefore);
  // What is left is no leftover of this program's: the next start-up finds
  // a clean store (not even the lock file is made).
  fs::remove((root / kImportLockFileName));
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_FALSE(fs::exists((root / kImportLockFileName)));
  // Nor does an import touch them.
  StagedStore s(held(), StagedStore::Start::Copy);
  s.commit();
  EXPECT_TRUE(s.takeNotes().empty());
  EXPECT_EQ(treeOf(others), othersBefore);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(treeOf(outside), outsideBefore);
}

// A folder of the program's own, swapped for a link by another user once
// its removal has begun: the removal never goes where the link leads.
TEST_F(StagedStoreRoot, AnOldStateSwappedForALinkWhileStartUpRemovesItLeavesWhatTheLinkNames) {
  const fs::path another = root / "another" / "data";
  putState(another, "another store");
  fs::create_directories(another / "18");
  writeFileAtomic(velan::platform::Location(another / "18" / "tt18.dat"), "another table");
  const auto anotherBefore = treeOf(another);
  for (const fs::path& left : {root / "data-stara-00112233aabb", stagingFolder(), retiredFolder()}) {
    putState(left, "old state");
    ASSERT_TRUE(velan::testing::markAsPrograms(left));
    fs::path link;
    {
      const velan::testing::SwapOnFirstRemoval swap(left, another);
      EXPECT_TRUE(recoverInterruptedImport(held()));
      EXPECT_TRUE(swap.done()) << left;
      link = swap.at();
    }
    EXPECT_EQ(treeOf(another), anotherBefore) << left;
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    fs::remove(link);
    fs::remove_all(left.string() + "-moved");
  }
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "old table");
}

// A staging or retired folder that the program did not make (another
// user's folder, a link, a file) is left as it is and named when it stands
// in the way of an import: a staging folder always; an old state
// ("data-stara", which a clerk may call a copy of old data, as the README
// does) never: a swap without the exchange renames the store away to a
// name of its own.
TEST_F(StagedStoreRoot, ALeftoverThatTheProgramDidNotMakeIsLeftAndNamedWhenItBlocksTheImport) {
  const fs::path outside = root / "outside";
  putState(outside, "another user's");
  const auto outsideBefore = treeOf(outside), dataBefore = treeOf(data);
  struct Case {
    fs::path left;
    const char* what;
    std::string said;  // after the folder's name
  };
  // Another user's leftover that holds no mark of the program's is not the
  // program's to remove.
  const std::string othersFolder =
      ": program jej nevytvořil (patří jinému uživateli (nobody)), a proto jej neodstraní.\r\nOdstraňte jej jako "
      "uživatel, který k tomu má právo (nebo jako správce).";
  auto notMade = [](const std::string& reason) {
    return ": program jej nevytvořil (" + reason +
           "), a proto jej neodstraní.\r\nOdstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  };
  const Case cases[] = {
      {stagingFolder(), "folder", othersFolder},
      {stagingFolder(), "link", notMade("je to symbolický odkaz")},
      {stagingFolder(), "file", notMade("je to soubor")},
      {retiredFolder(), "folder", othersFolder},
      {retiredFolder(), "link", notMade("je to symbolický odkaz")},
  };
  for (const Case& c : cases) {
    const std::string what = c.what;
    if (what == "folder") {
      putState(c.left, "another user's");
      velan::testing::giveToOtherUser(c.left);
    }
    if (what == "link") fs::create_directory_symlink(outside, c.left);
    if (what == "file") writeFileAtomic(velan::platform::Location(c.left), "a user's file");
    const auto leftBefore = what == "folder" ? treeOf(c.left) : std::map<std::string, std::string>{};
    EXPECT_TRUE(recoverInterruptedImport(held()));
    const bool retired = c.left == retiredFolder();
    for (const bool exchange : {true, false}) {
      if (!retired && !exchange) continue;
      const velan::testing::ScopedHook hook(setSwapHook, exchange ? nullptr : +[](SwapStep step) {
        return step == SwapStep::Exchange ? EINVAL : 0;
      });
      try {
        StagedStore s(held(), StagedStore::Start::Copy);
        s.commit();
        EXPECT_TRUE(retired) << "swapped over " << c.left << " " << what;
      } catch (const StagingError& e) {
        EXPECT_FALSE(retired) << e.what();
        EXPECT_EQ(std::string(e.what()), "Importu stojí v cestě " + c.left.string() + c.said);
      }
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(c.left))) << c.left << " " << what;
    if (what == "folder") {
      EXPECT_EQ(treeOf(c.left), leftBefore);
    }
    if (what == "link") {
      EXPECT_TRUE(fs::is_symlink(c.left));
    }
    EXPECT_EQ(treeOf(outside), outsideBefore);
    EXPECT_EQ(treeOf(data), dataBefore);
    fs::remove_all(c.left);
  }
}

// The old state this run swapped out is the program's, whoever imported it.
TEST_F(StagedStoreRoot, TheOldStateSwappedOutGoesWhoeverImportedIt) {
  velan::testing::giveToOtherUser(data);
  StagedStore s(held(), StagedStore::Start::Copy);
  writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
  s.commit();
  EXPECT_TRUE(s.takeNotes().empty());
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
  EXPECT_FALSE(fs::exists(stagingFolder()));
  for (const auto& e : fs::directory_iterator(root)) EXPECT_EQ(e.path(), data);
}

// A named pipe, a socket or a device is no part of the store: the copy
// refuses it, naming it, and never leaves it out in silence (a pipe in place
// of a query file would make that territory vanish).
TEST_F(StagedStoreRoot, ANamedPipeOrSocketInTheStoreIsRefusedAndNamed) {
  struct Case {
    fs::path entry;
    bool socket;
    const char* kind;
  };
  const Case cases[] = {
      {data / "610001" / "t250301610001.out", false, "pojmenovaná roura"},
      {data / "17" / "s", true, "soket"},
      {data / "cisel2.dat", false, "pojmenovaná roura"},
  };
  for (const Case& c : cases)
    for (const auto start : {StagedStore::Start::Copy, StagedStore::Start::NewDatabase}) {
      if (start == StagedStore::Start::NewDatabase && c.entry.parent_path() != data) continue;  // not copied
      int sock = -1;
      if (c.socket) {
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, c.entry.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << c.entry;
      } else {
        ASSERT_EQ(::mkfifo(c.entry.c_str(), 0600), 0);
      }
      try {
        StagedStore s(held(), start);
        ADD_FAILURE() << "copied without " << c.entry;
      } catch (const StagingError& e) {
        EXPECT_EQ(std::string(e.what()), "V databázi je místo souboru " + c.entry.string() + " " + c.kind +
                                             ".\r\nDatabáze smí obsahovat jen obyčejné soubory a adresáře.");
      }
      EXPECT_FALSE(fs::exists(stagingFolder())) << c.entry;
      if (sock >= 0) ::close(sock);
      fs::remove(c.entry);
    }
}

namespace {
const std::string kDataLinkRule =
    "\r\nProgram pracuje s databází přes symbolický odkaz jen tehdy, když odkaz (i každý další na cestě k ní) patří "
    "uživateli, který program spouští, nebo správci systému (root).";
}  // namespace

// Another user renames "data" away and puts a link in its place (or in the
// way of a link of root's) that leads to a private store of root's: neither
// an import nor start-up follows it; what it leads to and the folders of
// the program's names beside that are left as they are.
TEST_F(StagedStoreRoot, ADataFolderLedThroughAnotherUsersLinkIsRefusedAndNothingWhereItLeadsIsTouched) {
  const fs::path hidden = root / "private", target = hidden / "data";
  putState(target, "private store");
  fs::create_directories(target / "18");
  writeFileAtomic(velan::platform::Location(target / "18" / "tt18.dat"), "private table");
  for (const char* beside : {"data-nova", "data-stara", "data-stara-00112233aabb"})
    putState(hidden / beside, std::string("root's ") + beside);
  // Those of the program's names that a run of it left.
  ASSERT_TRUE(velan::testing::markAsPrograms(hidden / "data-nova") &&
              velan::testing::markAsPrograms(hidden / "data-stara"));
  ::chmod(hidden.c_str(), 0700);
  const auto hiddenBefore = treeOf(hidden);
  fs::rename(data, root / "data.x");  // as the other user did

  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;  // after "Adresář <data>"
  };
  const fs::path way = root / "way", door = root / "door";
  const Case cases[] = {
      {"another user's link",
       [&] {
         velan::testing::putOtherUsersLink(target, data);
       },
       " je symbolický odkaz uživatele nobody."},
      {"root's link to another user's link",
       [&] {
         velan::testing::putOtherUsersLink(target, way);
         fs::create_directory_symlink(way, data);
       },
       " vede k symbolickému odkazu " + way.string() + " uživatele nobody."},
      {"root's link through another user's link on the way",
       [&] {
         velan::testing::putOtherUsersLink(hidden, door);
         fs::create_directory_symlink(door / "data", data);
       },
       " vede k symbolickému odkazu " + door.string() + " uživatele nobody."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    const std::string refusal = "Adresář " + data.string() + c.said + kDataLinkRule;
    for (const auto start : {StagedStore::Start::Copy, StagedStore::Start::NewDatabase}) {
      try {
        StagedStore s(held(), start);
        s.commit();
        ADD_FAILURE() << "imported through the link";
      } catch (const StagingError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
    }
    try {
      recoverInterruptedImport(held());
      ADD_FAILURE() << "started through the link";
    } catch (const StagingError& e) {
      EXPECT_EQ(std::string(e.what()), refusal);
    }
    EXPECT_FALSE(fs::exists((root / kImportLockFileName)));
    EXPECT_TRUE(fs::is_symlink(data));
    EXPECT_EQ(treeOf(hidden), hiddenBefore);
    fs::remove(data);
    fs::remove(way);
    fs::remove(door);
  }
  // The link of root's own leads there: what beside it the program made is
  // cleared away, the rest left.
  fs::create_directory_symlink(target, data);
  velan::testing::giveToOtherUser(hidden / "data-stara-00112233aabb");
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_FALSE(fs::exists(hidden / "data-nova"));
  EXPECT_FALSE(fs::exists(hidden / "data-stara"));
  EXPECT_TRUE(fs::exists(hidden / "data-stara-00112233aabb"));
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "private table");
}

namespace {
int refuseEveryStep(SwapStep) { return EIO; }
void noteEveryCopy(const fs::path&) {}
// A test that fails midway with the swap hook and the copy observer set:
// an ASSERT returns from it at once.
void failWithTheHooksSet() {
  const velan::testing::ScopedHook swapHook(setSwapHook, refuseEveryStep);
  const velan::testing::ScopedHook copyObserver(setCopyObserver, noteEveryCopy);
  ASSERT_TRUE(false) << "a failure midway";
}
}  // namespace

// Whatever ends a test that set a hook (a failed ASSERT, an exception), the
// hook is reset: the runs of the other tests are as the program's.
TEST(StagedStoreHooks, AHookATestSetsIsResetWhateverEndsTheTest) {
  EXPECT_FATAL_FAILURE(failWithTheHooksSet(), "a failure midway");
  EXPECT_EQ(setSwapHook(nullptr), nullptr);
  EXPECT_EQ(setCopyObserver(nullptr), nullptr);
  try {
    const velan::testing::ScopedHook swapHook(setSwapHook, refuseEveryStep);
    throw std::runtime_error("thrown midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(setSwapHook(nullptr), nullptr);
}

namespace {
// The swap as a file system without the exchange makes it, and another
// user who makes a folder of theirs under the data folder's name the moment
// the store was renamed away.
bool plantInTheGap = false;
fs::path gapData;
int noExchangeAndAFolderInTheGap(SwapStep step) {
  if (step == SwapStep::Exchange) return EINVAL;
  if (step == SwapStep::RenameIn && plantInTheGap) {
    fs::create_directory(gapData);
    writeFileAtomic(velan::platform::Location(gapData / "planted.txt"), "another user's");
    velan::testing::giveToOtherUser(gapData);
  }
  return 0;
}
}  // namespace

TEST_F(StagedStoreRoot, ASwapWithoutTheExchangeNeverLosesTheStoreToAFolderPutInItsPlace) {
  velan::testing::ScopedHook swapHook(setSwapHook, noExchangeAndAFolderInTheGap);
  gapData = data;
  // Undisturbed, the store is renamed away and the new state renamed in.
  plantInTheGap = false;
  {
    StagedStore s(held(), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
    s.commit();
  }
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
  EXPECT_FALSE(fs::exists(retiredFolder()));

  // Another user's folder in the gap: the store stays whole where it was
  // renamed to, and the run says so.
  const auto storeBefore = treeOf(data);
  fs::path retired;
  plantInTheGap = true;
  try {
    StagedStore s(held(), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "newer table");
    s.commit();
    ADD_FAILURE() << "swapped";
  } catch (const StoreElsewhereError& e) {
    // The store was renamed away to a name of the program's own.
    const std::vector<fs::path> aside = foldersSetAside(root);
    ASSERT_EQ(aside.size(), 1u);
    retired = aside[0];
    EXPECT_EQ(std::string(e.what()),
              "Adresář " + data.string() +
                  " nelze nahradit novými daty: během výměny se na jeho místě objevil adresář, který patří jinému "
                  "uživateli (nobody).\r\nDatabáze (bez nových dat) je nyní v adresáři " + retired.string() +
                  "; co stojí na místě adresáře " + data.string() + ", program nezměnil. Až na místě adresáře " +
                  data.string() + " nebude nic, program při dalším spuštění vrátí databázi na místo.");
  }
  swapHook.restore();
  EXPECT_EQ(treeOf(retired), storeBefore);
  EXPECT_EQ(treeOf(data), (std::map<std::string, std::string>{{"planted.txt", "another user's"}}));
  EXPECT_FALSE(fs::exists(stagingFolder()));

  // Start-up does not take the other user's folder for the store: the old
  // state stays, and it says where.
  const std::string kept = "Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                           retired.string() + "; program jej neodstranil, protože na místě adresáře " +
                           data.string() + " je adresář, který patří jinému uživateli (nobody).\r\nAž na místě "
                           "adresáře " + data.string() + " nebude nic, program při dalším spuštění vrátí databázi na "
                           "místo.";
  std::vector<std::string> notes;
  EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
  EXPECT_EQ(notes, std::vector<std::string>{kept});
  EXPECT_EQ(treeOf(retired), storeBefore);
  // Nor does an import clear it away.
  try {
    StagedStore s(held(), StagedStore::Start::Copy);
    ADD_FAILURE() << "began over the old state";
  } catch (const StoreElsewhereError& e) {
    EXPECT_EQ(std::string(e.what()), kept);
  }
  EXPECT_EQ(treeOf(retired), storeBefore);

  // Once the folder is gone, start-up puts the store back.
  fs::remove_all(data);
  EXPECT_TRUE(recoverInterruptedImport(held()));
  EXPECT_EQ(treeOf(data), storeBefore);
  EXPECT_FALSE(fs::exists(retired));
}

namespace {
// Another user renames the staging folder away and puts a link of theirs
// in its place, at the step of the swap that `swapAt` names (or before the
// swap, when none), and whether a step of the swap was taken.
struct StagingSwap {
  fs::path staging, elsewhere;
  std::optional<SwapStep> at;
  bool refuseExchange = false;
  int steps = 0;
  void swap() const {
    fs::rename(staging, staging.string() + "-moved");
    velan::testing::putOtherUsersLink(elsewhere, staging);
  }
};
StagingSwap stagingSwap;
int swapTheStagingFolder(SwapStep step) {
  ++stagingSwap.steps;
  if (stagingSwap.at == step) stagingSwap.swap();
  return step == SwapStep::Exchange && stagingSwap.refuseExchange ? EINVAL : 0;
}
}  // namespace

// Before the swap, what stands under the staging folder's name is looked at;
// after it, what stands under the data folder's name: a link another user
// put in place of the staging folder in the moment between the look and the
// swap goes back, and never stays the data folder; one put there before the
// swap never takes the data folder's name, not even for a moment.
TEST_F(StagedStoreRoot, WhatAnotherUserPutsInPlaceOfTheStagingFolderNeverBecomesTheDataFolder) {
  const fs::path elsewhere = root / "elsewhere", staging = stagingFolder();
  putState(elsewhere, "another user's");
  const auto elsewhereBefore = treeOf(elsewhere), storeBefore = treeOf(data);
  struct Case {
    const char* what;
    std::optional<SwapStep> at;
    bool refuseExchange, firstStore;
  };
  const Case cases[] = {
      {"before the swap", std::nullopt, false, false},
      {"at the exchange", SwapStep::Exchange, false, false},
      {"at the rename, without the exchange", SwapStep::RenameIn, true, false},
      {"at the rename of a first data folder", SwapStep::RenameIn, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.firstStore) fs::rename(data, root / "kept");
    stagingSwap = {staging, elsewhere, c.at, c.refuseExchange, 0};
    velan::testing::ScopedHook swapHook(setSwapHook, swapTheStagingFolder);
    try {
      StagedStore s(held(), StagedStore::Start::Copy);
      writeFileAtomic(velan::platform::Location(s.folder() / "cisel.dat"), "new");
      if (!c.at) stagingSwap.swap();
      s.commit();
      ADD_FAILURE() << "swapped in";
    } catch (const StagingError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Adresář " + staging.string() +
                    ", ve kterém import připravil nová data, byl během importu přejmenován; na jeho místě je nyní "
                    "symbolický odkaz, který patří jinému uživateli (nobody).\r\nNová data proto do databáze "
                    "nepřešla; co na jeho místě stojí, program nezměnil.");
    }
    swapHook.restore();
    if (!c.at) {
      EXPECT_EQ(stagingSwap.steps, 0);
    }
    EXPECT_TRUE(fs::is_symlink(staging));
    EXPECT_FALSE(fs::exists(retiredFolder()));
    if (c.firstStore) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(data)));
      fs::rename(root / "kept", data);
    }
    EXPECT_FALSE(fs::is_symlink(data));
    EXPECT_EQ(treeOf(data), storeBefore);
    EXPECT_EQ(treeOf(elsewhere), elsewhereBefore);
    fs::remove(staging);
    fs::remove_all(staging.string() + "-moved");
  }
}

// The data folder renamed away after the run copied it, and something
// else put in its place: the run says what stands there, and the new data
// never replace it.
TEST_F(StagedStoreRoot, ADataFolderReplacedAfterTheCopyIsSaidAsWhatStandsThere) {
  const fs::path elsewhere = root / "elsewhere", moved = root / "data.x";
  putState(elsewhere, "another user's");
  const auto elsewhereBefore = treeOf(elsewhere), storeBefore = treeOf(data);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string standing;
  };
  const Case cases[] = {
      {"another user's link",
       [&] {
         velan::testing::putOtherUsersLink(elsewhere, data);
       },
       "symbolický odkaz, který patří jinému uživateli (nobody)"},
      {"another user's folder",
       [&] {
         putState(data, "another user's");
         velan::testing::giveToOtherUser(data);
       },
       "adresář, který patří jinému uživateli (nobody)"},
      {"another folder", [&] { putState(data, "another copy"); }, "jiný adresář"},
      {"nothing", [] {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> planted;
    try {
      StagedStore s(held(), StagedStore::Start::Copy);
      writeFileAtomic(velan::platform::Location(s.folder() / "cisel.dat"), "new");
      fs::rename(data, moved);
      c.plant();
      if (fs::exists(fs::symlink_status(data))) planted = treeOf(data);
      s.commit();
      ADD_FAILURE() << "swapped in";
    } catch (const StagingError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Adresář " + data.string() +
                    (c.standing.empty() ? " byl během importu přejmenován nebo odstraněn.\r\nNová data proto do "
                                          "databáze nepřešla."
                                        : " byl během importu nahrazen: na jeho místě je nyní " + c.standing +
                                              ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, "
                                              "program nezměnil."));
    }
    if (c.standing.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(data)));
    } else {
      EXPECT_EQ(treeOf(data), planted);
    }
    EXPECT_EQ(treeOf(moved), storeBefore);
    EXPECT_EQ(treeOf(elsewhere), elsewhereBefore);
    EXPECT_FALSE(fs::exists(stagingFolder()));
    fs::remove_all(data);
    fs::rename(moved, data);
  }
}

// The copy of the store keeps the rights of its folders whatever the
// importing user's umask (a folder of the common tables stays as open as
// it was) and take the group of the data folder, and what the run makes
// takes its group and rights; but a copy gains no right: a folder or file
// that only its owner may enter or read stays so (the members of the data
// folder's group had, on a folder of another group, what everyone had).
TEST_F(StagedStoreRoot, TheCopiedFoldersKeepTheirRightsWhateverTheUmaskAndGainNone) {
  constexpr gid_t kGroup = velan::testing::kGroupOfTwo;
  fs::create_directories(data / "16");
  writeFileAtomic(velan::platform::Location(data / "16" / "tt16.dat"), "common table");
  ASSERT_EQ(::chown(data.c_str(), 0, kGroup), 0);
  const std::pair<fs::path, mode_t> rights[] = {
      {data, 02750}, {data / "16", 0755}, {data / "18", 0711}, {data / "17", 02750}, {data / "610001", 0700}};
  for (const auto& [folder, mode] : rights) ASSERT_EQ(::chmod(folder.c_str(), mode), 0) << folder;
  const fs::path version = data / "610001" / "t250101610001.out";
  ASSERT_EQ(::chmod(version.c_str(), 0600), 0);
  const mode_t umask = ::umask(077);
  StagedStore s(held(), StagedStore::Start::Copy);
  writeFileAtomic(velan::platform::Location(s.folder() / "610001" / "t250303610001.out"), "new version");
  ::umask(umask);
  auto status = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
  };
  const std::pair<std::string, mode_t> expected[] = {
      {"16", 02755},       // its own rights and the data folder's
      {"18", 02711},
      {"17", 02700},       // of another group: its members may not enter
      {"610001", 02700},   // private, as it was
  };
  for (const auto& [name, mode] : expected) {
    const struct stat st = status(s.folder() / name);
    EXPECT_EQ(st.st_mode & 07777, mode) << name;
    EXPECT_EQ(st.st_gid, kGroup) << name;
  }
  const std::pair<fs::path, mode_t> files[] = {
      {s.folder() / "610001" / "t250101610001.out", 0600},  // its owner's alone, as it was
      {s.folder() / "610001" / "t250303610001.out", 0600},  // made by the run in that folder
      {s.folder() / "16" / "tt16.dat", 0640},               // everyone read it
  };
  for (const auto& [file, mode] : files) {
    const struct stat st = status(file);
    EXPECT_EQ(st.st_mode & 07777, mode) << file;
    EXPECT_EQ(st.st_gid, kGroup) << file;
  }
  // The store's own file is copied, not changed.
  EXPECT_NE(status(version).st_ino, status(s.folder() / "610001" / "t250101610001.out").st_ino);
  EXPECT_EQ(status(version).st_mode & 07777, 0600u);
  s.commit();
  EXPECT_EQ(status(data).st_mode & 07777, 02750u);
  EXPECT_EQ(status(data / "610001").st_mode & 07777, 02700u);
  EXPECT_EQ(readFile(velan::platform::Location(data / "610001" / "t250101610001.out")), "old version");
}

// A file of the store is linked into the copy only when it has what a file
// made there now gets: the data folder's group and the rights that folder
// gives its group. Any other (one that an older run left private, or of
// another group) is copied into that group, with no right that it did not
// give before; the store's own file stays as it was.
TEST_F(StagedStoreRoot, AFileIsLinkedIntoTheCopyOnlyWhenItIsSharedAsTheDataFolderShares) {
  constexpr gid_t kGroup = velan::testing::kGroupOfTwo;
  ASSERT_EQ(::chown(data.c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod(data.c_str(), 02770), 0);
  struct Case {
    const char* file;
    gid_t group;
    mode_t mode;
    bool linked;
    mode_t copyMode;
  };
  const Case cases[] = {
      {"610001/t250101610001.out", kGroup, 0660, true, 0660},
      {"17/tt17.dat", kGroup, 0664, true, 0664},
      {"18/tt18.dat", kGroup, 0600, false, 0600},  // the group's, but its owner's alone
      {"cisel.dat", kGroup, 0640, false, 0640},    // the group may not write it
      {"cisel1.dat", 0, 0664, false, 0640},        // of another group: its members read it as anyone did
  };
  auto status = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::chown((data / c.file).c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod((data / c.file).c_str(), c.mode), 0);
  }
  StagedStore s(held(), StagedStore::Start::Copy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const struct stat store = status(data / c.file), copy = status(s.folder() / c.file);
    EXPECT_EQ(copy.st_ino == store.st_ino, c.linked);
    EXPECT_EQ(copy.st_gid, kGroup);
    EXPECT_EQ(copy.st_mode & 07777, c.copyMode);
    EXPECT_EQ(store.st_mode & 07777, c.mode);
    EXPECT_EQ(store.st_gid, c.group);
    EXPECT_EQ(readFile(velan::platform::Location(s.folder() / c.file)), readFile(velan::platform::Location(data / c.file)));
  }
}

// In an office's data root (the group's, where each member may rename) a
// member moves another member's private files (one named by digits, as no
// store file is), and a folder that holds a private folder, into the data
// folder. The owner's import, a new database
// or added territories, neither carries them into the new state nor gives
// anyone a right to them: they stay as they were in the old state, which is
// kept beside the store (start-up leaves it too) and named. A file of the
// store that only its owner may read stays so in the copy.
TEST_F(StagedStoreRoot, WhatAMemberPutInTheDataFolderIsNeitherCarriedOverNorPublishedButKeptAndNamed) {
  constexpr gid_t kGroup = velan::testing::kGroupOfTwo;
  constexpr uid_t kOwner = 4241, kMember = 4242;
  // The group's, as the README sets the store up.
  for (const fs::path& folder : {root, data, data / "610001", data / "17", data / "18"}) {
    ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  }
  auto own = [&](const fs::path& p, mode_t mode) {
    ASSERT_EQ(::chown(p.c_str(), kOwner, kOwner), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
  };
  const fs::path version = data / "610001" / "t250101610001.out";
  own(version, 0600);
  auto asMember = [&](const fs::path& p) {
    return velan::testing::asUser(velan::testing::groupMember(kMember, 022), [&] {
      return std::string(::access(p.c_str(), R_OK) == 0 ? "reads " : "may not read ") + p.filename().string();
    });
  };
  for (const auto start : {StagedStore::Start::Copy, StagedStore::Start::NewDatabase}) {
    fs::create_directories(data / "osobni" / "tajne");
    writeFileAtomic(velan::platform::Location(data / "poznamky.txt"), "soukromé");
    writeFileAtomic(velan::platform::Location(data / "4711"), "čísla");
    writeFileAtomic(velan::platform::Location(data / "osobni" / "tajne" / "dopis.txt"), "dopis");
    own(data / "poznamky.txt", 0600);
    own(data / "4711", 0600);
    own(data / "osobni", 0755);
    own(data / "osobni" / "tajne", 0700);
    own(data / "osobni" / "tajne" / "dopis.txt", 0600);
    StagedStore s(held(), start);
    s.commit();
    EXPECT_FALSE(fs::exists(data / "poznamky.txt"));
    EXPECT_FALSE(fs::exists(data / "4711"));
    EXPECT_FALSE(fs::exists(data / "osobni"));
    if (start == StagedStore::Start::Copy) {
      EXPECT_EQ(readFile(velan::platform::Location(version)), "old version");
      EXPECT_EQ(fs::status(version).permissions(), fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(asMember(version), "may not read t250101610001.out");
    }
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(root))
      if (e.path().filename().string().starts_with("data-stara-")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<std::string> notes = s.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    // Whose each entry is, and what the user may do about what is another
    // member's.
    EXPECT_EQ(notes[0], "V adresáři " + data.string() +
                            " bylo, co do databáze nepatří: 4711 (soubor uživatele č. 4241), osobni (adresář uživatele č. 4241), poznamky.txt (soubor "
                            "uživatele č. 4241).\r\nImport to do nové databáze nepřenesl; zůstalo to ve starém stavu "
                            "databáze, který program ponechal v adresáři " + kept[0].string() +
                            ".\r\nPřesuňte to, kam patří, a adresář pak odstraňte.");
    // Of the old state only what is no store file stays.
    for (const auto& e : fs::directory_iterator(kept[0]))
      EXPECT_TRUE(e.path().filename() == "4711" || e.path().filename() == "osobni" ||
                  e.path().filename() == "poznamky.txt") << e.path();
    recoverStagedStore(held());  // start-up
    EXPECT_EQ(readFile(velan::platform::Location(kept[0] / "poznamky.txt")), "soukromé");
    EXPECT_EQ(readFile(velan::platform::Location(kept[0] / "4711")), "čísla");
    EXPECT_EQ(asMember(kept[0] / "poznamky.txt"), "may not read poznamky.txt");
    struct stat st {};
    ASSERT_EQ(::stat((kept[0] / "osobni" / "tajne").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, kOwner);
    fs::remove_all(kept[0]);
  }
}

namespace {
// The office's set-up: the data root a folder of the group's with the
// setgid bit, the store every member's; two members of the group.
using velan::testing::kAlice;
using velan::testing::kBob;

// The folder and everything below it the group's, every folder one the
// group may write (as the program leaves what it makes there).
void givenToTheGroup(const fs::path& p) {
  ASSERT_EQ(::chown(p.c_str(), static_cast<uid_t>(-1), velan::testing::kGroupOfTwo), 0) << p;
  ASSERT_EQ(::chmod(p.c_str(), fs::is_directory(p) ? 02770 : 0660), 0) << p;
  if (fs::is_directory(p))
    for (const auto& e : fs::directory_iterator(p)) givenToTheGroup(e.path());
}

// The members' start-up as `user`: what it says.
std::string startUpAs(const velan::testing::TestUser& user, const fs::path& root) {
  return velan::testing::asUser(user, [&] {
    std::vector<std::string> notes;
    if (!recoverInterruptedImport(velan::store::testing::heldOpen(root), &notes))
      return std::string("(not recovered)");
    std::string said;
    for (const std::string& n : notes) said += n + "\n";
    return said;
  });
}
}  // namespace

// A file that a member put into a folder that a run of the program set
// aside is no file of the store: start-up removes the store's files, keeps
// the member's and names it, once.
TEST_F(StagedStoreRoot, AFileAMemberPutIntoAFolderTheProgramSetAsideIsKeptAndNamed) {
  givenToTheGroup(root);
  const fs::path aside = root / "data-stara-00112233aabb";
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              putState(aside, "old state");
              givenToTheGroup(aside);
              return velan::testing::markAsPrograms(aside) ? std::string() : std::string("unmarked");
            }),
            "");
  ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
              std::ofstream(aside / "poznamky.txt") << "moje";
              std::ofstream(aside / "610001" / "mapa.txt") << "moje";
              return std::string();
            }),
            "");
  const std::string said = startUpAs(kAlice, root);
  EXPECT_EQ(said, "Adresář " + aside.string() +
                      ", který zůstal po předchozím importu, program neodstranil celý.\r\nOdstranil z něj jen soubory "
                      "databáze, a to jen z adresářů, ve kterých je smí odstranit každý, kdo do něj smí zapisovat (a "
                      "mohl tedy napsat i jeho značku .velan-kn). Ponechal:\r\n" +
                      (aside / "610001" / "mapa.txt").string() + ": není to soubor databáze\r\n" +
                      (aside / "poznamky.txt").string() +
                      ": není to soubor databáze\r\nAdresář už program nepovažuje za svůj; co v něm zůstalo, "
                      "nechává tomu, kdo to tam uložil.\n");
  EXPECT_EQ(readFile(velan::platform::Location(aside / "poznamky.txt")), "moje");
  EXPECT_EQ(readFile(velan::platform::Location(aside / "610001" / "mapa.txt")), "moje");
  EXPECT_FALSE(fs::exists(aside / "610001" / "t250101610001.out"));
  EXPECT_FALSE(fs::exists(aside / "cisel.dat"));
  EXPECT_FALSE(fs::exists(aside / kProgramMark));
  EXPECT_EQ(startUpAs(kAlice, root), "");
  EXPECT_TRUE(fs::exists(aside / "poznamky.txt"));
}

// Each client of a shared disk numbers its device for itself: a mark that
// another member's workstation wrote (another device number, the folder's
// inode) is still the program's, and the other member's cut import never
// stops this member's.
TEST_F(StagedStoreRoot, AMarkWrittenOnAnotherClientOfTheDiskIsStillTheProgramsOwn) {
  givenToTheGroup(root);
  const fs::path left = stagingFolder();
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              putState(left, "half a copy");
              givenToTheGroup(left);
              struct stat st {};
              if (::stat(left.c_str(), &st) != 0) return std::string("no folder");
              std::ofstream(left / kProgramMark)
                  << "VELAN-KN " << st.st_dev + 1 << " " << st.st_ino << "\n" << left.filename().string() << "\n";
              return std::string();
            }),
            "");
  const std::string said = velan::testing::asUser(kAlice, [&] {
    StagedStore s(velan::store::testing::heldOpen(root), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
    s.commit();
    std::string notes;
    for (const std::string& n : s.takeNotes()) notes += n + "\n";
    return notes;
  });
  EXPECT_EQ(said, "");
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
  for (const auto& e : fs::directory_iterator(root)) EXPECT_EQ(e.path(), data);
}

// A swap cut right after the exchange, recovered on another client of the
// disk: the new state's mark names the old store it replaced under the
// device number of the client that wrote it. The old store, now under the
// staging folder's name, is still told by it and cleared.
TEST_F(StagedStoreRoot, TheOldStoreAMarkWrittenOnAnotherClientNamesIsStillCleared) {
  const fs::path old = stagingFolder();
  putState(data, "new");
  putState(old, "old");
  struct stat oldStatus {}, dataStatus {};
  ASSERT_EQ(::stat(old.c_str(), &oldStatus), 0);
  ASSERT_EQ(::stat(data.c_str(), &dataStatus), 0);
  // The old store keeps the mark it had as the data folder.
  ASSERT_TRUE(velan::testing::markAsPrograms(old, {"data"}));
  std::ofstream(data / kProgramMark) << "VELAN-KN " << dataStatus.st_dev + 1 << " " << dataStatus.st_ino
                                     << "\ndata-nova\ndata\nreplaces " << oldStatus.st_dev + 1 << " "
                                     << oldStatus.st_ino << "\n";
  std::vector<std::string> notes;
  EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
  EXPECT_TRUE(notes.empty()) << notes.front();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(readFile(velan::platform::Location(data / "cisel.dat")), "new");
}

// A folder of another group's, moved in beside the data folder and marked
// (by a member of both groups): the members of the group that shares the
// data root may not empty it, so nothing of it is removed, and that is what
// is said (the members of the other group may).
TEST_F(StagedStoreRoot, AMarkedFolderOfAnotherGroupLosesNothing) {
  givenToTheGroup(root);
  const fs::path moved = root / "data-stara-00112233aabb";
  putState(moved, "another office's");
  givenToTheGroup(moved);
  for (const auto& e : fs::recursive_directory_iterator(moved))
    ASSERT_EQ(::chown(e.path().c_str(), static_cast<uid_t>(-1), velan::testing::kGroupOfTwo + 1), 0);
  ASSERT_EQ(::chown(moved.c_str(), static_cast<uid_t>(-1), velan::testing::kGroupOfTwo + 1), 0);
  ASSERT_TRUE(velan::testing::markAsPrograms(moved));
  const auto before = treeOf(moved);
  std::vector<std::string> notes;
  EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find(moved.string() + ": adresář (vlastník root, skupina č. 4241, práva rwxrws---), ve kterém "
                                           "ne všichni členové skupiny č. 4240 smějí odstraňovat soubory"),
            std::string::npos)
      << notes[0];
  EXPECT_EQ(treeOf(moved), before);
  // Kept only for want of rights, it stays the program's: a later run that
  // may empty it does, as is said; this one still empties nothing of it.
  EXPECT_NE(notes[0].find("program je odstraní při prvním spuštění nebo importu, který je smí odstranit"),
            std::string::npos)
      << notes[0];
  EXPECT_TRUE(fs::exists(moved / kProgramMark));
  EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
  EXPECT_EQ(treeOf(moved), before);
}

namespace {
// The swap without the exchange (a file system that lacks it).
int refuseTheExchange(SwapStep step) { return step == SwapStep::Exchange ? EINVAL : 0; }
}  // namespace

// The old state an import keeps because it holds what a member put in the
// data folder is left for the clerk to sort out: it bears no mark that makes
// it the program's, so no later start-up or import removes anything of it
// or says anything of it again, on either road of the swap.
TEST_F(StagedStoreRoot, AnOldStateKeptForWhatAMemberPutInTheStoreStaysWholeThroughLaterRuns) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchanged" : "renamed away and in");
    const velan::testing::ScopedHook hook(setSwapHook, exchange ? nullptr : refuseTheExchange);
    writeFileAtomic(velan::platform::Location(data / "poznamky.txt"), "moje");
    {
      StagedStore s(held(), StagedStore::Start::Copy);
      writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
      s.commit();
      ASSERT_EQ(s.takeNotes().size(), 1u);
    }
    const std::vector<fs::path> kept = foldersSetAside(root);
    ASSERT_EQ(kept.size(), 1u);
    const auto before = treeOf(kept[0]);
    EXPECT_EQ(before.at("poznamky.txt"), "moje");
    // Of the store's files it holds none: each went as the program's own.
    EXPECT_EQ(before.count("610001/t250101610001.out"), 0u);
    std::vector<std::string> notes;
    EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
    EXPECT_TRUE(notes.empty()) << notes.front();
    {
      StagedStore s(held(), StagedStore::Start::Copy);
      s.commit();
      EXPECT_TRUE(s.takeNotes().empty());
    }
    EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(foldersSetAside(root), kept);
    EXPECT_EQ(treeOf(kept[0]), before);
    fs::remove_all(kept[0]);
  }
}

// Another member's private folder under the staging folder's or the old
// state's name, which the user may not look into: only its mode tells a
// run's staging folder (private, with the sticky bit, as a run makes it)
// from the member's own. With the sticky bit it is taken for a run's: set
// aside, said, and the import goes on. A private folder without it is left
// where it stands, whole, and named as standing in the way.
TEST_F(StagedStoreRoot, AnotherMembersPrivateFolderIsTakenForARunsOnlyWithTheStickyBit) {
  givenToTheGroup(root);
  struct Case {
    fs::path left;
    bool exchange;  // the swap's road (without the exchange, no old state's name is needed)
    mode_t mode;
  };
  const Case cases[] = {
      {stagingFolder(), true, 0700},
      {stagingFolder(), true, kStagingMode},
      {retiredFolder(), false, 0700},
      {retiredFolder(), false, kStagingMode},
  };
  // Under the old state's name, neither is in the way: the import goes on
  // and the folder stays as it is (one taken for a run's is said).
  for (const Case& c : cases) {
    const bool sticky = (c.mode & S_ISVTX) != 0;
    SCOPED_TRACE(c.left.filename().string() + (sticky ? " with the sticky bit" : " without the sticky bit"));
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                putState(c.left, "Bob's own");
                return std::string(::chmod(c.left.c_str(), c.mode) == 0 ? "" : "no mode");
              }),
              "");
    const auto before = treeOf(c.left);
    const std::string said = velan::testing::asUser(kAlice, [&] {
      const velan::testing::ScopedHook hook(setSwapHook, c.exchange ? nullptr : refuseTheExchange);
      StagedStore s(velan::store::testing::heldOpen(root), StagedStore::Start::Copy);
      writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
      s.commit();
      std::string notes = "imported";
      for (const std::string& n : s.takeNotes()) notes += "\n" + n;
      return notes;
    });
    if (c.left == retiredFolder()) {
      EXPECT_EQ(said.rfind("imported", 0), 0u) << said;
      EXPECT_EQ(said.find("nelze odstranit") != std::string::npos, sticky) << said;
      ASSERT_TRUE(fs::exists(c.left));
      EXPECT_EQ(treeOf(c.left), before);
      EXPECT_TRUE(foldersSetAside(root).empty());
      EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
      fs::remove_all(c.left);
    } else if (sticky) {
      EXPECT_EQ(said.rfind("imported\nAdresář " + c.left.string() +
                               ", který zůstal po předchozím importu, nelze odstranit",
                           0),
                0u)
          << said;
      EXPECT_FALSE(fs::exists(c.left));
      const std::vector<fs::path> aside = foldersSetAside(root);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(treeOf(aside[0]), before);
      EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
      fs::remove_all(aside[0]);
    } else {
      EXPECT_EQ(said.rfind("výjimka: Importu stojí v cestě " + c.left.string() + ": adresář uživatele ", 0), 0u)
          << said;
      EXPECT_NE(said.find("do kterého nelze nahlédnout"), std::string::npos) << said;
      ASSERT_TRUE(fs::exists(c.left));
      EXPECT_EQ(treeOf(c.left), before);
      struct stat st {};
      ASSERT_EQ(::stat(c.left.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.mode);
      EXPECT_TRUE(foldersSetAside(root).empty());
      EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "old table");
      fs::remove_all(c.left);
    }
    writeFileAtomic(velan::platform::Location(data / "18" / "tt18.dat"), "old table");
  }
}
namespace {
// The store's files and what they hold below `folder` (marks left out).
std::map<std::string, std::string> storeFilesOf(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && !isMarkFile(e.path().filename().string()))
      out[fs::relative(e.path(), folder).string()] = readFile(velan::platform::Location(e.path()));
  return out;
}
// The folder beside the store that holds `file` (where start-up left it).
fs::path holding(const fs::path& root, const fs::path& file) {
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename() != "data" && fs::exists(e.path() / file)) return e.path();
  return {};
}
}  // namespace

// A member's backup as the README recommends ("mv data data-stara; cp -a
// data-stara data"), or under a name of the member's own that another
// member renames later: while the group may write it, another member
// replaces its mark with one naming the backup as the program's (the mark
// the program wrote only its writer may change); the owner then closes it
// to the group ("chmod -R g-w"). The owner's start-up empties nothing of it:
// the mark counts only as far as its writer, who may not remove anything
// from the backup now.
TEST_F(StagedStoreRoot, AMarkAnotherMemberWroteOverABackupRemovesNothingOnceTheOwnerClosedIt) {
  givenToTheGroup(root);
  struct Case {
    const char* what;
    const char* name;      // of the backup as the member keeps it
    const char* renamed;   // as the other member renames it after it was closed (or nullptr)
  };
  const Case cases[] = {
      {"the README's backup", "data-stara", nullptr},
      {"a backup the other member renames", "zaloha", "data-stara-0123456789ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path backup = root / c.name, marked = root / (c.renamed ? c.renamed : c.name);
    ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
                fs::remove_all(data);
                putState(data, "alice's store");
                givenToTheGroup(data);
                if (!velan::testing::markAsPrograms(data)) return std::string("unmarked");
                fs::rename(data, backup);
                fs::copy(backup, data, fs::copy_options::recursive);
                return std::string();
              }),
              "");
    // The program's mark is its writer's alone: the other member may not
    // write it in place, only put another in its place.
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                const int fd = ::open((backup / kProgramMark).c_str(), O_WRONLY);
                if (fd >= 0) {
                  ::close(fd);
                  return std::string("the mark could be written in place");
                }
                fs::remove(backup / kProgramMark);
                return std::string(velan::testing::markAsPrograms(backup, {marked.filename().string()}) ? "" : "unmarked");
              }),
              "");
    const auto before = storeFilesOf(backup);
    ASSERT_EQ(std::system(("chmod -R g-w " + backup.string()).c_str()), 0);
    if (c.renamed) {
      ASSERT_EQ(velan::testing::asUser(
                    kBob, [&] { return std::string(::rename(backup.c_str(), marked.c_str()) == 0 ? "" : "not renamed"); }),
                "");
    }
    (void)startUpAs(kAlice, root);
    const fs::path now = holding(root, fs::path("610001") / "t250101610001.out");
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(storeFilesOf(now), before);
    fs::remove_all(now);
  }
}

// Where an ACL stands, rights are judged by it, and who could have written
// into a folder by write rights alone. A folder whose mode shows the group
// every right, but whose ACL shuts out the member the mark names (by a
// named entry, by the owning group's entry with a named user's open, or by
// a mask that refuses), is not emptied for that member; a member or an
// auditor outside the group whose entry lets them only read wrote nothing
// there, and the folder is emptied.
TEST_F(StagedStoreRoot, AFolderAnAclShutsToTheMarksWriterIsNotEmptiedButOneOthersMayOnlyReadIs) {
  givenToTheGroup(root);
  using velan::testing::AclEntry;
  struct Case {
    const char* what;
    std::vector<AclEntry> acl;
    bool emptied;
    std::string said;  // of the folder kept (that the user may not look into is judged by its mode)
  };
  const std::string shut = ": chybí právo čtení adresáře ", kept = ": adresář";
  const Case cases[] = {
      {"the member shut", {{0x01, 7}, {0x02, 0, kAlice.uid}, {0x04, 7}, {0x10, 7}, {0x20, 0}}, false, shut},
      {"the owning group shut, the mask open", {{0x01, 7}, {0x02, 7, kBob.uid}, {0x04, 0}, {0x10, 7}, {0x20, 0}}, false,
       shut},
      {"the member's entry open, the mask refusing", {{0x01, 7}, {0x02, 7, kAlice.uid}, {0x04, 5}, {0x10, 5}, {0x20, 0}},
       false, kept},
      {"another member who may only read", {{0x01, 7}, {0x02, 5, kBob.uid}, {0x04, 7}, {0x10, 7}, {0x20, 0}}, true, ""},
      {"an auditor outside the group who may only read",
       {{0x01, 7}, {0x02, 5, velan::testing::kOtherUser}, {0x04, 7}, {0x10, 7}, {0x20, 0}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path left = root / "data-stara-00112233aabb";
    ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
                putState(left, "old state");
                givenToTheGroup(left);
                return std::string(velan::testing::markAsPrograms(left) ? "" : "unmarked");
              }),
              "");
    ASSERT_EQ(::chown((left / "610001").c_str(), 0, velan::testing::kGroupOfTwo), 0);
    ASSERT_TRUE(velan::testing::setAccessAcl(left / "610001", c.acl));
    const std::string said = startUpAs(kAlice, root);
    EXPECT_FALSE(fs::exists(left / "cisel.dat"));
    if (c.emptied) {
      EXPECT_EQ(said, "");
      EXPECT_FALSE(fs::exists(left));
    } else {
      EXPECT_EQ(readFile(velan::platform::Location(left / "610001" / "t250101610001.out")), "old state");
      const std::string folder = (left / "610001").string();
      EXPECT_TRUE(said.find(folder + c.said) != std::string::npos || said.find(c.said + folder) != std::string::npos)
          << said;
    }
    fs::remove_all(left);
  }
}

namespace {
// An import by `user`: a copy of the store with one table changed, swapped
// in; what it says.
std::string importAs(const velan::testing::TestUser& user, const fs::path& root, const std::string& table) {
  return velan::testing::asUser(user, [&] {
    StagedStore s(velan::store::testing::heldOpen(root), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), table);
    s.commit();
    std::string said;
    for (const std::string& n : s.takeNotes()) said += n + "\n";
    return said;
  });
}

// A data root of the office's (the group's, its folders the group may
// write) that holds a copy of the data folder `data`, every entry of it
// `owner`'s; empty where it could not be made.
fs::path officeCopy(const fs::path& data, uid_t owner) {
  const fs::path place = velan::testing::newTempFolder("velan-office-");
  fs::create_directories(place / "data");
  std::error_code ec;
  fs::copy(data, place / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return {};
  givenToTheGroup(place);
  for (const auto& e : fs::recursive_directory_iterator(place / "data"))
    if (::lchown(e.path().c_str(), owner, static_cast<gid_t>(-1)) != 0) return {};
  if (::chown((place / "data").c_str(), owner, static_cast<gid_t>(-1)) != 0) return {};
  return place;
}
}  // namespace

// The office's set-ups that once made every import keep the whole old
// store beside the data folder: a default ACL on the data root that lets an
// auditor outside the group read (he wrote nothing); the data folder made
// open to anyone (its territory folders are the group's alone, and anyone
// wrote nothing there), or given the sticky bit, by the member who imports.
// Five imports leave no old state beside the store, and say nothing.
TEST_F(StagedStoreRoot, FiveImportsInTheOfficesSetUpsLeaveNoOldStateBehind) {
  using velan::testing::AclEntry;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setUp;
    bool twoMembers;  // alternately, else one member
  };
  const Case cases[] = {
      {"an auditor's default ACL on the data root",
       [](const fs::path& root) {
         ASSERT_TRUE(velan::testing::setDefaultAcl(
             root, {{0x01, 7}, {0x02, 5, velan::testing::kOtherUser}, {0x04, 7}, {0x10, 7}, {0x20, 0}}));
       },
       true},
      {"chmod 2777 data", [](const fs::path& root) { ASSERT_EQ(::chmod((root / "data").c_str(), 02777), 0); }, true},
      {"chmod +t data", [](const fs::path& root) { ASSERT_EQ(::chmod((root / "data").c_str(), 03770), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data folder the last importer's, as an import leaves it.
    const fs::path place = officeCopy(data, kAlice.uid);
    ASSERT_FALSE(place.empty());
    c.setUp(place);
    for (int i = 0; i < 5; ++i) {
      const velan::testing::TestUser& user = c.twoMembers && i % 2 ? kBob : kAlice;
      EXPECT_EQ(importAs(user, place, "table " + std::to_string(i)), "") << i;
      EXPECT_EQ(readFile(velan::platform::Location(place / "data" / "18" / "tt18.dat")), "table " + std::to_string(i));
      EXPECT_TRUE(foldersSetAside(place).empty()) << i;
    }
    fs::remove_all(place);
  }
}

namespace {
// The folders beside the data folder that hold a file of a store (marks
// left out).
std::vector<fs::path> statesBeside(const fs::path& root) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.path().filename() == "data" || !fs::is_directory(e.path())) continue;
    for (const auto& f : fs::recursive_directory_iterator(e.path()))
      if (f.is_regular_file() && !isMarkFile(f.path().filename().string())) {
        out.push_back(e.path());
        break;
      }
  }
  return out;
}
}  // namespace

// The office's set-ups in which a member may not remove what another
// member's import made, two members importing in turn: the data folder with
// the sticky bit; a second group given every right by the data root's
// default ACL; a territory folder with the sticky bit (which every copy
// takes on: the member who does not own it may remove its files only where
// they are all his own); the data folder's ACL mask without the right to
// write. An import keeps at most the one old state the importer may not
// clear, and says, as it is, that the first run that may remove its files
// does; the first run of the member whose former data folder it is clears
// it, the other member's leaves it.
TEST_F(StagedStoreRoot, SixImportsByTwoMembersInTurnKeepAtMostOneOldStateWhichItsOwnersRunClears) {
  constexpr gid_t kSecondGroup = 4250;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setUp;
    bool keptByAlice, keptByBob;  // the other's former data folder, by each one's import
  };
  const Case cases[] = {
      {"chmod +t data", [](const fs::path& root) { ASSERT_EQ(::chmod((root / "data").c_str(), 03770), 0); }, true,
       true},
      {"a second group's rwx in the data root's default ACL",
       [](const fs::path& root) {
         ASSERT_TRUE(velan::testing::setDefaultAcl(
             root, {{0x01, 7}, {0x04, 7}, {0x08, 7, kSecondGroup}, {0x10, 7}, {0x20, 0}}));
       },
       false, false},
      {"chmod +t data/610001",
       [](const fs::path& root) { ASSERT_EQ(::chmod((root / "data" / "610001").c_str(), 03770), 0); }, false, true},
      {"the data folder's ACL mask without write",
       [](const fs::path& root) {
         ASSERT_TRUE(velan::testing::setAccessAcl(root / "data", {{0x01, 7}, {0x04, 7}, {0x10, 5}, {0x20, 0}}));
       },
       true, true},
  };
  const std::string promise =
      "Jsou to jen soubory databáze: program je odstraní při prvním spuštění nebo importu, který je smí odstranit";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The data folder the last importer's, as an import leaves it.
    const fs::path place = officeCopy(data, kAlice.uid);
    ASSERT_FALSE(place.empty());
    c.setUp(place);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const bool bob = i % 2;
      const std::string said = importAs(bob ? kBob : kAlice, place, "table " + std::to_string(i));
      EXPECT_EQ(readFile(velan::platform::Location(place / "data" / "18" / "tt18.dat")), "table " + std::to_string(i));
      const bool keeps = i > 0 && (bob ? c.keptByBob : c.keptByAlice);
      EXPECT_EQ(statesBeside(place).size(), keeps ? 1u : 0u) << said;
      if (keeps) {
        EXPECT_NE(said.find(promise), std::string::npos) << said;
        EXPECT_NE(said.find(bob ? "uživatel č. 4243 nesmí odstraňovat soubory" : "uživatel č. 4242 nesmí odstraňovat "
                                                                                "soubory"),
                  std::string::npos)
            << said;
      } else {
        EXPECT_EQ(said, "");
      }
    }
    // Bob's import kept what was Alice's: his start-up leaves it, hers
    // clears it.
    (void)startUpAs(kBob, place);
    EXPECT_EQ(statesBeside(place).size(), c.keptByBob ? 1u : 0u);
    EXPECT_EQ(startUpAs(kAlice, place), "");
    EXPECT_TRUE(statesBeside(place).empty());
    fs::remove_all(place);
  }
}

// Where the office's set-up lets no member's run clear what an import kept
// (the data folder of a user who runs no import, root's, say, and no mark
// of its owner's in it; with the sticky bit, or an ACL mask without the
// right to write), the import says so once: who alone may remove it, and
// what the office changes. The state is no longer taken for the program's:
// later runs say nothing of it.
TEST_F(StagedStoreRoot, AnOldStateNoMembersRunMayClearIsSaidOnceWithWhatTheOfficeChanges) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setUp;
    std::string change;
  };
  const Case cases[] = {
      {"chmod +t data", [](const fs::path& data) { ASSERT_EQ(::chmod(data.c_str(), 03770), 0); }, "chmod -t "},
      {"the data folder's ACL mask without write",
       [](const fs::path& data) {
         ASSERT_TRUE(velan::testing::setAccessAcl(data, {{0x01, 7}, {0x04, 7}, {0x10, 5}, {0x20, 0}}));
       },
       "setfacl -m m::rwx "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = officeCopy(data, velan::testing::kOtherUser);
    ASSERT_FALSE(place.empty());
    c.setUp(place / "data");
    const std::string said = importAs(kAlice, place, "new table");
    EXPECT_NE(said.find("je smí odstranit jen jeho vlastník (" + velan::platform::userName(velan::testing::kOtherUser) +
                        "): odstraňte je jako vlastník (nebo jako správce). Aby staré stavy databáze nezůstávaly, ať "
                        "správce změní nastavení adresáře databáze: " + c.change + (place / "data").string() + ".\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("program je odstraní"), std::string::npos) << said;
    EXPECT_EQ(statesBeside(place).size(), 1u);
    EXPECT_EQ(startUpAs(kAlice, place), "");
    EXPECT_EQ(startUpAs(kBob, place), "");
    EXPECT_EQ(statesBeside(place).size(), 1u);
    fs::remove_all(place);
  }
}

namespace {
// A member who exchanges two folders beside the data folder (renameat2 with
// RENAME_EXCHANGE) at a step of a run that removes a folder there.
struct Exchanger {
  LeftoverStep at = LeftoverStep::Judge;
  fs::path a, b;
  bool done = false;
  int passOver = 0;  // times the step is taken before the exchange
};
Exchanger& exchanger() {
  static Exchanger e;
  return e;
}
int exchangeAtTheStep(LeftoverStep step) {
  Exchanger& e = exchanger();
  if (step == e.at && !e.done && e.passOver > 0) {
    --e.passOver;
  } else if (step == e.at && !e.done) {
    e.done = true;
    EXPECT_EQ(velan::platform::exchangeEntries(velan::platform::Location(e.a), velan::platform::Location(e.b)), 0);
  }
  return 0;
}
}  // namespace

// A member exchanges a folder of his own, marked as a leftover staging
// folder, with the clerk's closed backup (a data folder renamed, its mark
// naming the data folder) while the clerk's start-up removes the leftover:
// between opening the folder and judging it, while marking it, just before
// setting it aside. Nothing of the backup is removed; what is judged is the
// folder opened, and a folder set aside that is not the one judged is left
// as it is and named.
TEST_F(StagedStoreRoot, AFolderExchangedForTheClerksBackupWhileItIsRemovedLosesTheBackupNothing) {
  const fs::path staging = stagingFolder(), backupName = retiredFolder();
  const fs::path emptyLeftover = root / "data-stara-aaaaaaaaaaaa";
  struct Case {
    const char* what;
    LeftoverStep at;
    bool backupUnderStagingName;  // where the backup stands as start-up begins
  };
  const Case cases[] = {
      {"between opening and judging", LeftoverStep::Judge, true},
      {"between opening and judging, the member's opened", LeftoverStep::Judge, false},
      {"while it is marked", LeftoverStep::Mark, false},
      {"just before it is set aside", LeftoverStep::SetAside, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path backup = c.backupUnderStagingName ? staging : backupName;
    const fs::path member = c.backupUnderStagingName ? backupName : staging;
    putState(backup, "the clerk's backup");
    ASSERT_TRUE(velan::testing::markAsPrograms(backup, {"data"}));
    putState(member, "the member's");
    ASSERT_TRUE(velan::testing::markAsPrograms(member, {"data-nova"}));
    fs::create_directory(emptyLeftover);  // something for start-up to clear
    const auto before = storeFilesOf(backup);
    exchanger() = {c.at, staging, backupName, false};
    std::vector<std::string> notes;
    {
      const velan::testing::ScopedHook hook(setLeftoverHook, exchangeAtTheStep);
      EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
    }
    EXPECT_TRUE(exchanger().done);
    std::string said;
    for (const std::string& n : notes) said += n + "\n";
    bool found = false;
    for (const auto& e : fs::directory_iterator(root)) {
      if (e.path() == data || !fs::is_directory(e.path()) || storeFilesOf(e.path()) != before) continue;
      found = true;
      // Where it is no longer under a name it stood under, it is named.
      if (e.path() != staging && e.path() != backupName) {
        EXPECT_NE(said.find("program přejmenoval na " + e.path().string() + " jiný adresář"), std::string::npos) << said;
      }
    }
    EXPECT_TRUE(found) << said;
    for (const auto& e : fs::directory_iterator(root))
      if (e.path() != data) fs::remove_all(e.path());
  }
}

// A mark's writer who has no account on this machine is believed on no
// group: the groups the mark names would widen what is removed for him. A
// folder of the group's that he does not own is not emptied for him.
TEST_F(StagedStoreRoot, AMarksWriterWithNoAccountHereIsBelievedOnNoGroup) {
  givenToTheGroup(root);
  const fs::path left = root / "data-stara-00112233aabb";
  putState(left, "old state");
  givenToTheGroup(left);
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              return std::string(velan::testing::markAsPrograms(left) ? "" : "unmarked");
            }),
            "");
  ASSERT_EQ(::getpwuid(kBob.uid), nullptr);  // no account
  const auto before = storeFilesOf(left);
  const std::string said = startUpAs(kAlice, root);
  EXPECT_EQ(storeFilesOf(left), before);
  EXPECT_NE(said.find(left.string() + ": adresář"), std::string::npos) << said;
  EXPECT_NE(said.find("uživatel č. 4243 nesmí odstraňovat soubory"), std::string::npos) << said;
}

// Another member's import cut off leaves its private staging folder (of
// the mode a run gives it) that this member may not look into: start-up
// sets it aside and says so, as an import does.
TEST_F(StagedStoreRoot, AnotherMembersCutRunsPrivateStagingFolderIsSetAsideAndSaidAtStartUp) {
  givenToTheGroup(root);
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              putState(stagingFolder(), "half a copy");
              if (!velan::testing::markAsPrograms(stagingFolder())) return std::string("unmarked");
              return std::string(::chmod(stagingFolder().c_str(), kStagingMode) == 0 ? "" : "no mode");
            }),
            "");
  const auto before = treeOf(stagingFolder());
  const std::string said = startUpAs(kAlice, root);
  EXPECT_FALSE(fs::exists(stagingFolder()));
  const std::vector<fs::path> aside = foldersSetAside(root);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(treeOf(aside[0]), before);
  EXPECT_EQ(said.rfind("Adresář " + stagingFolder().string() + ", který zůstal po předchozím importu, nelze odstranit", 0),
            0u)
      << said;
  EXPECT_NE(said.find("Adresář byl přejmenován na " + aside[0].string()), std::string::npos) << said;
}

// The same folder exchanged for the clerk's backup (a folder of another
// name) just before it is set aside, at start-up and by an import: the
// folder renamed aside is not the one judged, so both are left as they
// stand, whole, and each is named where it stands, with no advice to
// remove either.
TEST_F(StagedStoreRoot, AnotherMembersCutRunsFolderExchangedJustBeforeItIsSetAsideLeavesBothAsTheyStand) {
  givenToTheGroup(root);
  const fs::path backup = root / "zaloha";
  for (const bool import : {false, true}) {
    SCOPED_TRACE(import ? "an import" : "start-up");
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                putState(stagingFolder(), "half a copy");
                if (!velan::testing::markAsPrograms(stagingFolder())) return std::string("unmarked");
                return std::string(::chmod(stagingFolder().c_str(), kStagingMode) == 0 ? "" : "no mode");
              }),
              "");
    putState(backup, "the clerk's backup");
    givenToTheGroup(backup);
    const auto bobs = treeOf(stagingFolder()), backupBefore = treeOf(backup);
    exchanger() = {LeftoverStep::SetAside, stagingFolder(), backup, false};
    std::string said;
    {
      const velan::testing::ScopedHook hook(setLeftoverHook, exchangeAtTheStep);
      said = import ? importAs(kAlice, root, "new table") : startUpAs(kAlice, root);
    }
    // The member exchanged them: Bob's folder stands under the backup's name.
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kBob.uid);
    EXPECT_EQ(treeOf(backup), bobs);
    const std::vector<fs::path> aside = foldersSetAside(root);
    ASSERT_EQ(aside.size(), 1u) << said;
    EXPECT_EQ(treeOf(aside[0]), backupBefore);
    EXPECT_NE(said.find("Adresář " + stagingFolder().string() + ", který zůstal po předchozím importu, byl během "
                        "odstraňování zaměněn za jiný: program přejmenoval na " + aside[0].string() +
                        " jiný adresář, než který posoudil jako svůj, a nic z něj neodstranil.\r\nPřejmenujte jej "
                        "zpět, kam patří.\r\nAdresář, který program posoudil jako svůj, je nyní v adresáři " +
                        backup.string() + "."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("odstraňte"), std::string::npos) << said;
    EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), import ? "new table" : "old table");
    fs::remove_all(aside[0]);
    fs::remove_all(backup);
    fs::remove_all(stagingFolder());
  }
}

// What an import keeps of what another member put in the data folder is
// said with advice that holds: a file of his in a folder of the group's
// the clerk may move out; a folder of his that the clerk may not write
// only its owner may, and it is called a folder.
TEST_F(StagedStoreRoot, TheAdviceOnWhatIsKeptSaysWhatTheClerkMayMoveAndCallsAFileAFile) {
  givenToTheGroup(root);
  struct Case {
    const char* what;
    bool folder;  // a folder of his beside his file
    std::string advice;
  };
  const Case cases[] = {
      {"a file", false, "Přesuňte to, kam patří, a adresář pak odstraňte."},
      {"a file and a folder", true,
       "Co smíte, přesuňte, kam patří; adresář jiného uživatele přesunout nemůžete, to může jen jeho vlastník (nebo "
       "správce systému); požádejte proto uživatele č. 4243, ať si to přesune, kam patří. Adresář pak odstraňte."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                std::ofstream(data / "poznamky.txt") << "moje";
                ::chmod((data / "poznamky.txt").c_str(), 0600);
                if (c.folder) {
                  fs::create_directory(data / "osobni");
                  ::chmod((data / "osobni").c_str(), 0755);
                  std::ofstream(data / "osobni" / "dopis.txt") << "moje";
                }
                return std::string();
              }),
              "");
    const std::string said = importAs(kAlice, root, "new table");
    EXPECT_NE(said.find("poznamky.txt (soubor uživatele č. 4243)"), std::string::npos) << said;
    EXPECT_NE(said.find("\r\n" + c.advice + "\n"), std::string::npos) << said;
    for (const fs::path& kept : foldersSetAside(root)) fs::remove_all(kept);
  }
}

// The rule of what a run removes from a folder of the program's, case by
// case: in a sticky folder the mark's writer removes only what is his or
// what lies in a folder of his; there anyone, or the members of a group,
// could have written only entries of their own, and stop nothing; a
// folder's owner may always empty it (he may give himself the right); a
// mark whose file is not its named writer's is no mark.
TEST_F(StagedStoreRoot, TheRemovalRuleCountsTheStickyBitTheFoldersOwnerAndTheMarksOwner) {
  givenToTheGroup(root);
  const fs::path left = root / "data-stara-00112233aabb";
  const fs::path territory = left / "610001", version = territory / "t250101610001.out";
  struct Case {
    const char* what;
    const velan::testing::TestUser* maker;  // makes and marks the folder
    std::function<void()> then;
    bool emptied;
  };
  const Case cases[] = {
      {"a sticky folder open to all, of the clerk's, not of the mark's writer, with another's file", &kBob,
       [&] {
         ASSERT_EQ(::chown(territory.c_str(), kAlice.uid, velan::testing::kGroupOfTwo), 0);
         ASSERT_EQ(::chown(version.c_str(), 0, velan::testing::kGroupOfTwo), 0);
         ASSERT_EQ(::chmod(territory.c_str(), 03777), 0);
       },
       false},
      {"a sticky folder of another member's whose entries are all the writer's", &kAlice,
       [&] {
         ASSERT_EQ(::chown(territory.c_str(), kBob.uid, velan::testing::kGroupOfTwo), 0);
         ASSERT_EQ(::chmod(territory.c_str(), 03770), 0);
       },
       true},
      {"a sticky folder of the writer's that anyone may write into but not list", &kAlice,
       [&] { ASSERT_EQ(::chmod(territory.c_str(), 01773), 0); }, true},
      {"a sticky folder of the writer's that the group may write into but not list", &kAlice,
       [&] { ASSERT_EQ(::chmod(territory.c_str(), 01730), 0); }, true},
      {"a folder of the writer's whose mode lets him only read it", &kBob,
       [&] { ASSERT_EQ(::chmod(territory.c_str(), 02570), 0); }, true},
      {"a mark another member wrote naming the writer", &kAlice,
       [&] {
         ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                     struct stat st {};
                     if (::stat(left.c_str(), &st) != 0) return std::string("no folder");
                     fs::remove(left / kProgramMark);
                     std::ofstream(left / kProgramMark) << "VELAN-KN " << st.st_dev << " " << st.st_ino << "\nwriter "
                                                        << kAlice.uid << " " << kAlice.gid << " "
                                                        << velan::testing::kGroupOfTwo << "\n"
                                                        << left.filename().string() << "\n";
                     return std::string(::chmod((left / kProgramMark).c_str(), 0644) == 0 ? "" : "no mode");
                   }),
                   "");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(velan::testing::asUser(*c.maker, [&] {
                putState(left, "old state");
                givenToTheGroup(left);
                return std::string(velan::testing::markAsPrograms(left) ? "" : "unmarked");
              }),
              "");
    c.then();
    (void)startUpAs(kAlice, root);
    EXPECT_EQ(fs::exists(version), !c.emptied);
    fs::remove_all(left);
  }
}

// A mark the program wrote is one that only its writer may write; one that
// others may write (made so since) is no mark, and the folder is left as
// it is. A mark of the earlier form, which named no writer and which the
// group could write, still clears what a cut run left where every member
// could remove it.
TEST_F(StagedStoreRoot, AMarkOthersMayWriteIsNoMarkButOneOfTheEarlierFormStillClearsACutRunsLeftover) {
  givenToTheGroup(root);
  const fs::path left = root / "data-stara-00112233aabb";
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              putState(left, "half a copy");
              givenToTheGroup(left);
              return std::string(velan::testing::markAsPrograms(left) ? "" : "unmarked");
            }),
            "");
  struct stat mark {};
  ASSERT_EQ(::stat((left / kProgramMark).c_str(), &mark), 0);
  EXPECT_EQ(mark.st_mode & (S_IWGRP | S_IWOTH), 0u);
  ASSERT_EQ(::chmod((left / kProgramMark).c_str(), 0660), 0);
  const auto before = treeOf(left);
  EXPECT_EQ(startUpAs(kAlice, root), "");
  EXPECT_EQ(treeOf(left), before);
  // The earlier form: the folder and the names, no writer, the group's to
  // write.
  ASSERT_EQ(velan::testing::asUser(kBob, [&] {
              struct stat st {};
              if (::stat(left.c_str(), &st) != 0) return std::string("no folder");
              fs::remove(left / kProgramMark);
              std::ofstream(left / kProgramMark) << "VELAN-KN " << st.st_dev << " " << st.st_ino << "\n"
                                                 << left.filename().string() << "\n";
              ::chmod((left / kProgramMark).c_str(), 0660);
              return std::string();
            }),
            "");
  EXPECT_EQ(startUpAs(kAlice, root), "");
  EXPECT_FALSE(fs::exists(left));
}

// A copy of a file that an ACL narrows (the mode shows its mask, which a
// named member's entry needs; the owning group may not read it) gives the
// group no right to it: the members read the copy as they read the file.
TEST_F(StagedStoreRoot, ACopyOfAFileAnAclNarrowsGivesTheGroupNoRightToIt) {
  for (const fs::path& folder : {root, data, data / "18"}) {
    ASSERT_EQ(::chown(folder.c_str(), 0, velan::testing::kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
  }
  const fs::path table = data / "18" / "tt18.dat";
  ASSERT_EQ(::chown(table.c_str(), 0, velan::testing::kGroupOfTwo), 0);
  ASSERT_TRUE(velan::testing::setAccessAcl(
      table, {{0x01, 6}, {0x02, 4, kAlice.uid}, {0x04, 0}, {0x10, 4}, {0x20, 0}}));
  StagedStore s(held(), StagedStore::Start::Copy);
  const fs::path copy = s.folder() / "18" / "tt18.dat";
  struct stat store {}, copied {};
  ASSERT_EQ(::stat(table.c_str(), &store), 0);
  ASSERT_EQ(::stat(copy.c_str(), &copied), 0);
  ASSERT_NE(copied.st_ino, store.st_ino);  // copied, not linked: the file is not shared as the store shares
  auto reads = [&](const velan::testing::TestUser& member, const fs::path& p) {
    return velan::testing::asUser(member, [&] { return std::string(::access(p.c_str(), R_OK) == 0 ? "reads" : "may not read"); });
  };
  // The staging folder is private while the run works: judged where it
  // will stand, once swapped in.
  s.commit();
  EXPECT_EQ(reads(kBob, table), "may not read");
  EXPECT_EQ(reads(kAlice, table), "reads");
  EXPECT_EQ(readFile(velan::platform::Location(table)), "old table");
}

// A part file of a territory (a block's rows of one territory) that an
// import of the system the store comes from left beside the tables it
// moved in is a file of the store's own kind: it goes into the new state as
// the store's files do, and its old state is no store of a user's to keep.
TEST_F(StagedStoreRoot, APartFileTheOriginalImportLeftIsAStoreFile) {
  fs::create_directories(data / "6");
  writeFileAtomic(velan::platform::Location(data / "6" / "t610001.d06"), "part of a block");
  writeFileAtomic(velan::platform::Location(data / "6" / "T610001.D13"), "another part");
  StagedStore s(held(), StagedStore::Start::Copy);
  s.commit();
  EXPECT_TRUE(s.takeNotes().empty());
  EXPECT_EQ(readFile(velan::platform::Location(data / "6" / "t610001.d06")), "part of a block");
  for (const auto& e : fs::directory_iterator(root)) EXPECT_EQ(e.path(), data);
  EXPECT_TRUE(isStoreFileName(fs::path("6") / "t610001.d06"));
  for (const char* notAPart : {"t61000.d06", "t610001.d6", "t610001.dat", "x610001.d06"})
    EXPECT_FALSE(isStoreFileName(fs::path("6") / notAPart)) << notAPart;
}

// A folder a member moved into the staging folder of a run that then
// fails goes by the same rule: the store's files go, the folder is kept and
// named, with whose it is.
TEST_F(StagedStoreRoot, AFolderMovedIntoTheStagingFolderOfARunThatFailsIsKeptAndNamed) {
  std::vector<std::string> said;
  {
    StagedStore s(held(), StagedStore::Start::Copy, &said);
    fs::create_directories(s.folder() / "cizi" / "soukrome");
    writeFileAtomic(velan::platform::Location(s.folder() / "cizi" / "soukrome" / "dopis.txt"), "jen pro mne");
  }  // not committed
  const auto aside = foldersSetAside(root);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(velan::platform::Location(aside[0] / "cizi" / "soukrome" / "dopis.txt")), "jen pro mne");
  for (const auto& e : fs::directory_iterator(aside[0])) EXPECT_EQ(e.path().filename(), "cizi");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "V adresáři " + stagingFolder().string() +
                         " bylo, co do databáze nepatří: cizi (adresář uživatele root).\r\nImport to do nové databáze "
                         "nepřenesl; zůstalo to v adresáři, ve kterém import připravoval nová data; ten program "
                         "ponechal v adresáři " + aside[0].string() + ".\r\nPřesuňte to, kam patří, a adresář pak "
                         "odstraňte.");
}

namespace {
// Runs a shell command as `user`; what went wrong, else "".
std::string shellAs(const velan::testing::TestUser& user, const std::string& command) {
  return velan::testing::asUser(user, [&] {
    const int status = std::system(command.c_str());
    return status == 0 ? std::string() : "failed: " + command;
  });
}
// The folder beside the data folder whose table "18/tt18.dat" reads
// `text` (where a run left it); empty where none does.
fs::path holdingTable(const fs::path& root, const std::string& text) {
  for (const auto& e : fs::directory_iterator(root)) {
    const fs::path file = e.path() / "18" / "tt18.dat";
    if (e.path().filename() != "data" && fs::exists(file) && readFile(velan::platform::Location(file)) == text)
      return e.path();
  }
  return {};
}
}  // namespace

// A backup made by renaming the data folder keeps the folder itself (its
// inode) and the mark the member's last import wrote in it: neither its
// name nor that mark makes it the member's former data folder. Made the
// README's way under a dated name, or the way the README once gave and
// renamed by a colleague to free the name (also once closed with
// "chmod -R g-w"), or with a colleague's mark put over the member's before
// it was closed: neither member's start-up nor the member's next import
// removes anything of it.
TEST_F(StagedStoreRoot, ABackupMadeByRenamingTheDataFolderIsNeverTakenForAFormerDataFolder) {
  struct Case {
    const char* what;
    std::string alice;  // the backup, as Alice makes it
    std::string bob;    // what Bob does to it then
    std::string closing;
    const char* name;   // where it stands then
    bool cutSwapsMark = false;
  };
  const Case cases[] = {
      {"a dated name, mv -T", "mv -T data data-stara-202612170600 && cp -a data-stara-202612170600 data", "", "",
       "data-stara-202612170600"},
      {"a dated name, plain mv", "mv data data-stara-202612170600 && cp -a data-stara-202612170600 data", "", "",
       "data-stara-202612170600"},
      {"renamed by a colleague to free the name", "mv data data-stara && cp -a data-stara data",
       "mv data-stara data-stara-202612170600", "", "data-stara-202612170600"},
      {"closed, then renamed by a colleague", "mv data data-stara && cp -a data-stara data",
       "mv data-stara data-stara-0123456789ab", "chmod -R g-w data-stara", "data-stara-0123456789ab"},
      {"a colleague's mark over the member's, then closed", "mv data data-stara && cp -a data-stara data", "mark",
       "chmod -R g-w data-stara 2>/dev/null || true", "data-stara"},
      // The mark a swap cut before its last step leaves in the data folder
      // (naming the staging folder too), before any start-up settled it.
      {"a dated name, the data folder's mark left by a cut swap", "mv -T data data-stara-202612170600 && cp -a "
       "data-stara-202612170600 data", "", "", "data-stara-202612170600", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = officeCopy(data, kAlice.uid);
    ASSERT_FALSE(place.empty());
    // The data folder as Alice's import leaves it, with her mark.
    ASSERT_EQ(importAs(kAlice, place, "alice's backup"), "");
    if (c.cutSwapsMark) {
      ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
                  const bool marked = velan::testing::markAsPrograms(place / "data", {"data-nova", "data"});
                  return std::string(marked ? "" : "unmarked");
                }),
                "");
    }
    ASSERT_EQ(shellAs(kAlice, "cd " + place.string() + " && " + c.alice), "");
    const fs::path backup = place / c.name;
    if (c.bob == "mark") {
      // The colleague's mark goes in place of hers, which is kept beside
      // (as the program keeps an owner's mark), naming the backup.
      ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                  return std::string(velan::testing::markAsPrograms(place / "data-stara", {"data-stara"}) ? "" : "unmarked");
                }),
                "");
      ASSERT_TRUE(fs::exists(place / "data-stara" / kOwnersMark));
    } else if (!c.bob.empty() && c.closing.empty()) {
      ASSERT_EQ(shellAs(kBob, "cd " + place.string() + " && " + c.bob), "");
    }
    if (!c.closing.empty()) {
      ASSERT_EQ(shellAs(kAlice, "cd " + place.string() + " && " + c.closing), "");
    }
    if (!c.bob.empty() && c.bob != "mark" && !c.closing.empty()) {
      ASSERT_EQ(shellAs(kBob, "cd " + place.string() + " && " + c.bob), "");
    }
    ASSERT_TRUE(fs::is_directory(backup));
    const auto before = storeFilesOf(backup);
    ASSERT_EQ(before.at("18/tt18.dat"), "alice's backup");
    (void)startUpAs(kAlice, place);
    (void)startUpAs(kBob, place);
    (void)importAs(kAlice, place, "after the backup");
    (void)startUpAs(kAlice, place);
    // Where it stands now (one the colleague marked is set aside first).
    const fs::path now = holdingTable(place, "alice's backup");
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(storeFilesOf(now), before);
    EXPECT_EQ(readFile(velan::platform::Location(place / "data" / "18" / "tt18.dat")), "after the backup");
    fs::remove_all(place);
  }
}

// What makes a folder a member's former data folder, to be cleared by that
// member's run: the record another member's import wrote in the data
// folder's mark (a mark only its writer may write) for that very folder
// under that very name, and the member's own mark in it naming it as the
// data folder. Without any of these, it is left whole.
TEST_F(StagedStoreRoot, OnlyTheRecordOfTheImportAndTheMembersOwnMarkMakeAFolderTheMembersFormerData) {
  givenToTheGroup(root);
  const std::string asideName = "data-stara-00112233aabb";
  const fs::path aside = root / asideName;
  struct Case {
    const char* what;
    const char* alicesMark;  // the name Alice's own mark in it gives (nullptr: none of hers)
    bool bobsMark;           // a mark of Bob's in it naming the data folder
    std::string recordedAs;  // the name the record gives it (empty: no record)
    bool recordOfAnother;    // the record names another folder (a copy's inode)
    bool markOthersMayWrite; // the data folder's mark made writable by the group
    bool cleared;
  };
  const Case cases[] = {
      {"as another member's import leaves it", "data", false, asideName, false, false, true},
      {"no record", "data", false, "", false, false, false},
      {"a record of another name", "data", false, "data-stara-0123456789ab", false, false, false},
      {"a record of another folder", "data", false, asideName, true, false, false},
      {"the record in a mark the group may write", "data", false, asideName, false, true, false},
      {"the data folder's mark in it another member's", nullptr, true, asideName, false, false, false},
      {"her own mark naming another name", "zaloha", false, asideName, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Alice's former data folder, closed to the group: no one but Alice
    // may empty it.
    ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
                putState(aside, "alice's former data");
                if (c.alicesMark && !velan::testing::markAsPrograms(aside, {c.alicesMark})) return std::string("unmarked");
                return std::string();
              }),
              "");
    if (c.bobsMark) {
      ASSERT_EQ(::chmod(aside.c_str(), 02770), 0);
      ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                  return std::string(velan::testing::markAsPrograms(aside, {"data"}) ? "" : "unmarked");
                }),
                "");
    }
    ASSERT_EQ(::chmod(aside.c_str(), 02750), 0);
    struct stat folder {}, other {};
    ASSERT_EQ(::stat(aside.c_str(), &folder), 0);
    ASSERT_EQ(::stat(data.c_str(), &other), 0);
    // The data folder as Bob's import leaves it: his mark, the record in it.
    std::vector<std::string> names{"data"};
    if (!c.recordedAs.empty()) names.push_back(asideLine(c.recordOfAnother ? other : folder, c.recordedAs));
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                return std::string(velan::testing::markAsPrograms(data, names) ? "" : "unmarked");
              }),
              "");
    if (c.markOthersMayWrite) {
      ASSERT_EQ(::chmod((data / kProgramMark).c_str(), 0664), 0);
    }
    // Bob's start-up leaves it (it is not his), Alice's clears it.
    (void)startUpAs(kBob, root);
    EXPECT_TRUE(fs::exists(aside / "610001" / "t250101610001.out"));
    (void)startUpAs(kAlice, root);
    EXPECT_EQ(!fs::exists(aside / "610001" / "t250101610001.out"), c.cleared);
    if (!c.cleared) {
      EXPECT_EQ(readFile(velan::platform::Location(aside / "cisel.dat")), "alice's former data");
    }
    fs::remove_all(aside);
    fs::remove(data / kProgramMark);
    fs::remove(data / kOwnersMark);
  }
}

// The record of a member's former data folder goes on in the mark of each
// new data folder while that folder stands under its name (the other
// member importing again and again meanwhile), and goes once it is gone
// (also where the import that wrote it cleared the folder whole); on
// either road of the swap (a file system without the exchange renames
// the old store away, recorded before it takes its new name).
TEST_F(StagedStoreRoot, TheRecordGoesOnThroughTheOtherMembersImportsWhileItsFolderStands) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "the exchange" : "without the exchange");
    const velan::testing::ScopedHook hook(setSwapHook, exchange ? nullptr : +[](SwapStep step) {
      return step == SwapStep::Exchange ? EINVAL : 0;
    });
    const fs::path place = officeCopy(data, kAlice.uid);
    ASSERT_FALSE(place.empty());
    ASSERT_EQ(importAs(kAlice, place, "alice's"), "");
    ASSERT_EQ(::chmod((place / "data").c_str(), 03770), 0);
    for (int i = 0; i < 3; ++i) {
      (void)importAs(kBob, place, "bob's " + std::to_string(i));
      EXPECT_EQ(statesBeside(place).size(), 1u) << i;
    }
    EXPECT_EQ(startUpAs(kAlice, place), "");
    EXPECT_TRUE(statesBeside(place).empty());
    (void)importAs(kBob, place, "bob's again");
    EXPECT_EQ(readFile(velan::platform::Location(place / "data" / kProgramMark)).find("\naside "), std::string::npos);
    // Where the other member's former data folder goes whole at once (no
    // sticky bit), no record of it stays.
    ASSERT_EQ(::chmod((place / "data").c_str(), 02770), 0);
    EXPECT_EQ(importAs(kAlice, place, "alice's again"), "");
    EXPECT_TRUE(statesBeside(place).empty());
    EXPECT_EQ(readFile(velan::platform::Location(place / "data" / kProgramMark)).find("\naside "), std::string::npos);
    fs::remove_all(place);
  }
}

// A member may forge what the program takes for proof: rename another
// member's backup that stands in the data root to a name of the program's
// and write the record in the mark of the data folder (his own import's
// mark, his to write). The owner's next start-up then clears it. A backup
// kept in a folder of the owner's own in the data root (one that only its
// owner may write) cannot be renamed out of it, and stays whole.
TEST_F(StagedStoreRoot, AForgedRecordReachesABackupInTheDataRootButNotOneInAFolderOfTheOwnersOwn) {
  givenToTheGroup(root);
  const std::string asideName = "data-stara-0123456789ab";
  for (const bool ownFolder : {false, true}) {
    SCOPED_TRACE(ownFolder ? "in a folder of her own" : "in the data root");
    const fs::path holder = ownFolder ? root / "alice" : root;
    const fs::path backup = holder / "data-zaloha-20261217";
    ASSERT_EQ(velan::testing::asUser(kAlice, [&] {
                fs::create_directories(holder);
                if (ownFolder) ::chmod(holder.c_str(), 02755);
                putState(backup, "alice's backup");
                return std::string(velan::testing::markAsPrograms(backup, {"data"}) ? "" : "unmarked");
              }),
              "");
    struct stat folder {};
    ASSERT_EQ(::stat(backup.c_str(), &folder), 0);
    const std::string renamed = velan::testing::asUser(kBob, [&] {
      const bool moved = ::rename(backup.c_str(), (root / asideName).c_str()) == 0;
      const bool marked = velan::testing::markAsPrograms(data, {"data", asideLine(folder, asideName)});
      return std::string(moved ? "moved" : "not moved") + (marked ? "" : " unmarked");
    });
    EXPECT_EQ(renamed, ownFolder ? "not moved" : "moved");
    (void)startUpAs(kAlice, root);
    const fs::path now = ownFolder ? backup : root / asideName;
    EXPECT_EQ(fs::exists(now / "610001" / "t250101610001.out"), ownFolder);
    fs::remove_all(now);
    if (ownFolder) fs::remove_all(holder);
    fs::remove(data / kProgramMark);
    fs::remove(data / kOwnersMark);
  }
}

// Start-up leaves whole a folder that it set aside in place of the one it
// judged (another member exchanged them just before), though that folder
// is one of the program's (a staging folder of the clerk's, marked as
// such): its sweep of the folders set aside passes it over. And where it
// could not set aside another member's cut run's private folder, it opens
// what stands under that name again and judges that: another member's
// private folder put there meanwhile is left where it stands.
TEST_F(StagedStoreRoot, StartUpNeitherSweepsAFolderSetAsideInAnothersPlaceNorSetsAsideWhatItDidNotJudge) {
  givenToTheGroup(root);
  const fs::path other = root / "moje";
  struct Case {
    const char* what;
    int passOver;        // Judge steps taken before the exchange
    LeftoverStep at;
  };
  const Case cases[] = {
      {"exchanged just before it is set aside", 0, LeftoverStep::SetAside},
      {"exchanged before it is opened again", 1, LeftoverStep::Judge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(velan::testing::asUser(kBob, [&] {
                putState(stagingFolder(), "half a copy");
                if (!velan::testing::markAsPrograms(stagingFolder())) return std::string("unmarked");
                return std::string(::chmod(stagingFolder().c_str(), kStagingMode) == 0 ? "" : "no mode");
              }),
              "");
    const bool set = c.at == LeftoverStep::SetAside;
    // The folder that takes its place: Alice's own copy of a staging
    // folder (marked as one), or Bob's own private folder.
    ASSERT_EQ(velan::testing::asUser(set ? kAlice : kBob, [&] {
                putState(other, "in its place");
                if (set && !velan::testing::markAsPrograms(other, {"data-nova"})) return std::string("unmarked");
                return std::string(::chmod(other.c_str(), set ? 02770 : 0700) == 0 ? "" : "no mode");
              }),
              "");
    struct stat theOther {};
    ASSERT_EQ(::stat(other.c_str(), &theOther), 0);
    exchanger() = {c.at, stagingFolder(), other, false, c.passOver};
    std::string said;
    {
      const velan::testing::ScopedHook hook(setLeftoverHook, exchangeAtTheStep);
      said = startUpAs(kAlice, root);
    }
    // Where the other folder stands now: whole.
    fs::path now;
    for (const auto& e : fs::directory_iterator(root)) {
      struct stat st {};
      if (::stat(e.path().c_str(), &st) == 0 && st.st_ino == theOther.st_ino) now = e.path();
    }
    ASSERT_FALSE(now.empty()) << said;
    EXPECT_EQ(now, set ? foldersSetAside(root).at(0) : stagingFolder()) << said;
    EXPECT_TRUE(fs::exists(now / "610001" / "t250101610001.out")) << said;
    for (const auto& e : fs::directory_iterator(root))
      if (e.path() != data) fs::remove_all(e.path());
  }
}

namespace {
// Renames the entry `from` to `to` at the step `at`, once: another user who
// renames a folder the run holds open just before the run sets it aside.
struct Renamer {
  LeftoverStep at = LeftoverStep::SetAside;
  fs::path from, to;
  bool done = false;
};
Renamer& renamer() {
  static Renamer r;
  return r;
}
int renameAtTheStep(LeftoverStep step) {
  Renamer& r = renamer();
  if (step == r.at && !r.done) {
    r.done = true;
    EXPECT_EQ(::rename(r.from.c_str(), r.to.c_str()), 0);
  }
  return 0;
}
}  // namespace

// The old state an import swapped out, renamed by another user just before
// the import sets it aside: the import removes nothing of it wherever it
// went, and says where it stands.
TEST_F(StagedStoreRoot, TheOldStateRenamedJustBeforeItIsSetAsideIsLeftWholeAndSaidWhereItStands) {
  const fs::path moved = root / "zaloha";
  const auto before = storeFilesOf(data);
  renamer() = {LeftoverStep::SetAside, stagingFolder(), moved, false};
  std::vector<std::string> notes;
  {
    const velan::testing::ScopedHook hook(setLeftoverHook, renameAtTheStep);
    StagedStore s(held(), StagedStore::Start::Copy);
    writeFileAtomic(velan::platform::Location(s.folder() / "18" / "tt18.dat"), "new table");
    s.commit();
    notes = s.takeNotes();
  }
  ASSERT_TRUE(renamer().done);
  EXPECT_EQ(storeFilesOf(moved), before);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "Starý stav databáze, ze kterého import vycházel, mezitím někdo přejmenoval na " +
                          moved.string() + ": program z něj nic neodstranil.");
  EXPECT_EQ(readFile(velan::platform::Location(data / "18" / "tt18.dat")), "new table");
}

// A territory's folder a clerk protected ("chmod a-w", by mode or by the
// owner's entry of an ACL) stays protected in every new state, whoever
// imports: the new state's folder gives its owner no more than that user
// had on the one it replaces. The old state, whose files the new state
// holds, goes all the same: by the import where it is the importer's (who
// gives himself the right to empty it, as its owner may), else by its
// owner's next start-up.
TEST_F(StagedStoreRoot, AFolderTheClerkProtectedStaysProtectedAndItsOldStateGoes) {
  using velan::testing::AclEntry;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> protect;
    bool bobImports;
    bool filesToo = false;  // its files protected as well
  };
  const Case cases[] = {
      {"chmod a-w", [](const fs::path& f) { ASSERT_EQ(::chmod(f.c_str(), 02555), 0); }, false},
      {"chmod a-w, another member imports", [](const fs::path& f) { ASSERT_EQ(::chmod(f.c_str(), 02555), 0); }, true},
      {"chmod -R a-w", [](const fs::path& f) { ASSERT_EQ(std::system(("chmod -R a-w " + f.string()).c_str()), 0); },
       false, true},
      {"an ACL whose owner's entry may not write",
       [](const fs::path& f) {
         ASSERT_TRUE(velan::testing::setAccessAcl(f, {{0x01, 5}, {0x02, 5, kBob.uid}, {0x04, 5}, {0x10, 5}, {0x20, 5}}));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = officeCopy(data, kAlice.uid);
    ASSERT_FALSE(place.empty());
    // The data folder as Alice's import leaves it, then protected.
    ASSERT_EQ(importAs(kAlice, place, "before"), "");
    c.protect(place / "data" / "610001");
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      (void)importAs(c.bobImports ? kBob : kAlice, place, "table " + std::to_string(i));
      for (const char* entry : {"610001", "610001/t250101610001.out"}) {
        struct stat st {};
        ASSERT_EQ(::stat((place / "data" / entry).c_str(), &st), 0);
        if (S_ISDIR(st.st_mode) || c.filesToo) {
          EXPECT_EQ(st.st_mode & 0222, 0u) << entry << " " << std::oct << st.st_mode;
        }
      }
      // Nobody may remove its version.
      const std::string removed = velan::testing::asUser(c.bobImports ? kBob : kAlice, [&] {
        return std::string(::unlink((place / "data" / "610001" / "t250101610001.out").c_str()) == 0 ? "removed" : "");
      });
      EXPECT_EQ(removed, "");
      if (c.bobImports) (void)startUpAs(kAlice, place);
      EXPECT_TRUE(statesBeside(place).empty());
    }
    fs::remove_all(place);
  }
}

// An old state kept beside the data folder that holds a version the store
// no longer holds (deleted from the store since, while the store holds a
// newer one) keeps that version, and says so, whoever clears the rest: it
// is the version's only copy. A version the store never held (a cut
// import's newer one), a territory the store no longer has, or a version
// in what a cut import left (marked for the staging folder's name too: the
// old store of a new database, say, whose versions it drops on purpose) is
// no such copy.
TEST_F(StagedStoreRoot, AnOldStateKeepsTheOnlyCopyOfAVersionTheStoreNoLongerHoldsAndSaysSo) {
  const fs::path aside = root / "data-stara-00112233aabb";
  struct Case {
    const char* what;
    std::string territory, version;  // of the version in the old state
    bool kept;
    std::vector<std::string> marked = {};  // the names its mark gives (none: its own)
  };
  const Case cases[] = {
      {"an older version the store no longer holds", "610001", "250101", true},
      {"a newer version the store never held", "610001", "260101", false},
      {"a version of a territory the store no longer has", "610002", "250101", false},
      {"what a cut import left", "610001", "250101", false, {"data-nova", "data-stara-00112233aabb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store holds only a newer version of the territory.
    fs::remove(data / "610001" / "t250101610001.out");
    writeFileAtomic(velan::platform::Location(data / "610001" / "t250303610001.out"), "newer");
    const fs::path version = aside / c.territory / ("t" + c.version + c.territory + ".out");
    const fs::path index = aside / c.territory / ("s" + c.version + c.territory + ".sek");
    fs::create_directories(aside / c.territory);
    writeFileAtomic(velan::platform::Location(version), "the only copy");
    writeFileAtomic(velan::platform::Location(index), "its index");
    writeFileAtomic(velan::platform::Location(aside / "cisel.dat"), "installed");
    ASSERT_TRUE(velan::testing::markAsPrograms(aside, c.marked));
    std::vector<std::string> notes;
    EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
    std::string said;
    for (const std::string& n : notes) said += n + "\n";
    EXPECT_FALSE(fs::exists(aside / "cisel.dat"));
    EXPECT_EQ(fs::exists(version), c.kept) << said;
    EXPECT_EQ(fs::exists(index), c.kept) << said;
    if (c.kept) {
      EXPECT_EQ(said, "Adresář " + aside.string() +
                          ", který zůstal po předchozím importu, program neodstranil celý.\r\nOdstranil z něj jen "
                          "soubory databáze, a to jen z adresářů, ve kterých je smí odstranit každý, kdo do něj smí "
                          "zapisovat (a mohl tedy napsat i jeho značku .velan-kn). Ponechal:\r\n" +
                          index.string() + ": je to jediná kopie verze 01.01.25, kterou databáze už nemá\r\n" +
                          version.string() + ": je to jediná kopie verze 01.01.25, kterou databáze už nemá\r\n"
                          "Adresář už program nepovažuje za svůj. Verze, které databáze už nemá, program "
                          "neodstraňuje: nepotřebujete-li je, adresář odstraňte.\n");
      // Said once: the folder is no longer the program's.
      notes.clear();
      EXPECT_TRUE(recoverInterruptedImport(held(), &notes));
      EXPECT_TRUE(notes.empty());
      EXPECT_TRUE(fs::exists(version));
    } else {
      EXPECT_EQ(said, "");
      EXPECT_FALSE(fs::exists(aside));
    }
    fs::remove_all(aside);
  }
}
