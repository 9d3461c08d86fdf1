// A read of a territory (the start-up, the choice of the territory, the
// load of its newest version) while an import swaps a new state of the
// store in and removes the old one: at each place where the read reaches
// the data folder in turn, the store is swapped (the old state emptied
// under the read). The read shows the old version whole or the new one
// whole, and says nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/territory_choice.h"
#include "store/catalogue.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/store_layout.h"
#include "store/import_lock.h"
#include "support/cut_steps.h"
#include "support/program_fixture.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"

namespace {

namespace fs = std::filesystem;
using velan::platform::FakeDialogs;
using velan::testing::StoreFixture;
namespace store = velan::store;

constexpr std::int64_t kTerritory = 789160;

// The parcels of a version: `count` records.
std::vector<store::testing::Section> version(int count) {
  std::vector<std::vector<std::string>> parcels;
  for (int r = 1; r <= count; ++r) parcels.push_back({std::to_string(1000 + r)});
  using namespace store::table_no;
  std::vector<store::testing::Section> sections{{PAR, store::testing::makeTable(27, parcels)}};
  for (int code : {BUD, RZO, VLA, JPV, LISTIN}) sections.push_back({code, store::testing::makeTable(14, {})});
  return sections;
}

// The swaps: armed to happen at the `at`-th reach of the data folder and
// at each of the `count` - 1 reaches after it (a reach that a swap met is
// followed by another: the read made again), or at each reach `atEach`
// names.
namespace swap {
fs::path root;
int reaches = 0, at = 0, count = 1, done = 0;
std::vector<int> atEach;
void whenReached(const velan::platform::Folder&) {
  ++reaches;
  const bool named = std::find(atEach.begin(), atEach.end(), reaches) != atEach.end();
  if (!named && (reaches < at || done >= count || at == 0)) return;
  // An import that adds a later version of the territory, with one parcel
  // more than the one before, and swaps it in.
  ++done;
  store::StagedStore staged(store::testing::heldOpen(root), store::StagedStore::Start::Copy);
  const fs::path into = staged.folder();
  store::testing::writeVersion(into, kTerritory, std::to_string(9 + done) + "0715", version(3 + done));
  staged.commit();
}
}  // namespace swap

// One read: "<version> <parcels>", else what was said. `newest` (when
// given) gets the newest version's date as the start-up took it (its id, or
// what is said of a date that cannot be told).
std::string readOnce(const StoreFixture& f, std::string* newest = nullptr) {
  velan::ui::Session s;
  FakeDialogs dialogs;
  velan::ui::StartupHooks hooks;
  hooks.najdiPoslVerzi = [](const velan::platform::Location& file) { return store::NajdiPoslVerzi(file); };
  std::string said;
  if (velan::ui::runStartup(s, f.program, dialogs, hooks) == velan::ui::StartupOutcome::Database) {
    if (newest) *newest = s.newestDateUnknown.empty() ? s.strPoslVerze : s.newestDateUnknown;
    velan::ui::NoVersionDialogs versions;
    if (velan::ui::makeTerritoryCurrent(s, kTerritory, dialogs, versions, {}, {}) && dialogs.shown().empty())
      return s.strVerze1 + " " + std::to_string(s.sada1.matTabPAR.lastRecord());
  }
  for (const auto& m : dialogs.shown()) said += (said.empty() ? "" : " | ") + m.text;
  return said.empty() ? "no database" : said;
}

// A store with a database and version 090715 of the territory (three
// parcels); `elsewhere`: the data root is not the program folder. Armed to
// be swapped `swaps` times from the `swapAt`-th reach of the data folder on
// (never at 0).
void prepare(StoreFixture& f, bool elsewhere, int swapAt, int swaps = 1) {
  if (!elsewhere) {
    fs::create_directories(f.program / "data");
    fs::copy(f.data, f.program / "data", fs::copy_options::recursive);
    f.root = f.program;
    f.data = f.program / "data";
    f.writeCesty(f.program.string() + "\r\n");
  }
  f.writeDatabase();
  store::testing::writeVersion(f.data, kTerritory, "090715", version(3));
  swap::root = f.root;
  swap::reaches = 0;
  swap::at = swapAt;
  swap::count = swaps;
  swap::done = 0;
  swap::atEach.clear();
}

TEST(ReadDuringSwap, AtEachReachOfTheDataFolderTheReadShowsOneVersionWhole) {
  velan::testing::ScopedHook observer(store::setDataFolderObserver, swap::whenReached);
  for (const bool elsewhere : {true, false}) {
    SCOPED_TRACE(elsewhere ? "data root elsewhere" : "data root the program folder");
    // How often an undisturbed read reaches the data folder.
    int reaches = 0;
    {
      StoreFixture f;
      prepare(f, elsewhere, 0);
      ASSERT_EQ(readOnce(f), "090715 3");
      reaches = swap::reaches;
    }
    ASSERT_GE(reaches, 3);
    for (int at = 1; at <= reaches; ++at) {
      SCOPED_TRACE("swapped at reach " + std::to_string(at));
      StoreFixture f;
      prepare(f, elsewhere, at);
      const std::string read = readOnce(f);
      EXPECT_TRUE(read == "090715 3" || read == "100715 4") << read;
      EXPECT_GE(swap::reaches, at);
    }
  }
}

// How often an undisturbed read reaches the data folder, where the data root
// lies elsewhere and where it is the program folder.
int undisturbedReaches(bool elsewhere) {
  StoreFixture f;
  prepare(f, elsewhere, 0);
  EXPECT_EQ(readOnce(f), "090715 3");
  return swap::reaches;
}

// Two imports, one after the other, each swapping the store in under one
// read: the read that the second swap met is made again too, and the read
// shows one state whole, whichever reach the first swap met.
TEST(ReadDuringSwap, TwoSwapsDuringOneReadStillShowOneVersionWhole) {
  velan::testing::ScopedHook observer(store::setDataFolderObserver, swap::whenReached);
  for (const bool elsewhere : {true, false}) {
    SCOPED_TRACE(elsewhere ? "data root elsewhere" : "data root the program folder");
    const int reaches = undisturbedReaches(elsewhere);
    ASSERT_GE(reaches, 3);
    for (int at = 1; at <= reaches; ++at) {
      SCOPED_TRACE("swapped at reaches " + std::to_string(at) + " and " + std::to_string(at + 1));
      StoreFixture f;
      prepare(f, elsewhere, at, 2);
      const std::string read = readOnce(f);
      EXPECT_TRUE(read == "090715 3" || read == "100715 4" || read == "110715 5") << read;
      EXPECT_EQ(swap::done, 2);
    }
  }
}

// Two imports that swap the store in at reaches that are not one after the
// other, the second also after as many reaches as an undisturbed read
// makes (the read made again reaches the data folder more often): the read
// shows one state whole and says nothing of a state on its way out.
TEST(ReadDuringSwap, SwapsAtReachesApartAndAfterTheCountStillShowOneVersionWhole) {
  velan::testing::ScopedHook observer(store::setDataFolderObserver, swap::whenReached);
  for (const bool elsewhere : {true, false}) {
    SCOPED_TRACE(elsewhere ? "data root elsewhere" : "data root the program folder");
    const int reaches = undisturbedReaches(elsewhere);
    ASSERT_GE(reaches, 3);
    for (int first = 1; first <= reaches; ++first)
      for (int second = first + 2; second <= 2 * reaches + 1; ++second) {
        SCOPED_TRACE("swapped at reaches " + std::to_string(first) + " and " + std::to_string(second));
        StoreFixture f;
        prepare(f, elsewhere, 0);
        swap::atEach = {first, second};
        const std::string read = readOnce(f);
        EXPECT_TRUE(read == "090715 3" || read == "100715 4" || read == "110715 5") << read;
      }
  }
}

// Imports that swap the store in under every try of one read: the read ends
// saying that an import is changing the store, which is not damaged, and
// nothing of a state on its way out (a missing code list, a territory that
// "neexistuje", a version file that is gone).
TEST(ReadDuringSwap, AReadSwappedAtEveryTrySaysTheStoreIsBusyNotDamaged) {
  velan::testing::ScopedHook observer(store::setDataFolderObserver, swap::whenReached);
  for (const bool elsewhere : {true, false}) {
    SCOPED_TRACE(elsewhere ? "data root elsewhere" : "data root the program folder");
    const int reaches = undisturbedReaches(elsewhere);
    for (int at = 1; at <= reaches; ++at) {
      SCOPED_TRACE("swapped at every reach from " + std::to_string(at));
      StoreFixture f;
      prepare(f, elsewhere, at, 1000);
      const std::string read = readOnce(f);
      EXPECT_NE(read.find(store::storeBusyText(f.data, store::kStoreReadTries)), std::string::npos) << read;
      EXPECT_EQ(read.find("neexistuje"), std::string::npos) << read;
      EXPECT_EQ(read.find("nejsou potřebné"), std::string::npos) << read;
    }
  }
}

// An import that swapped the store in under a read and has begun to remove
// the old state, file by file: at the reach of the data folder, the store
// (versions 090715 and 100715, the version list naming 100715) is swapped
// for a new state with version 110715, of whose old state some files are
// gone already. The read that meets that old state reads again in the new
// one: what is left of the old state, a version in part passed over for an
// older one, an older version alone, no version list, is no damage and no
// state of the store. The read shows one version whole, says nothing, and
// its start-up takes the newest date of one state.
void addLaterVersion(const fs::path& next) {
  store::testing::writeVersion(next, kTerritory, "110715", version(5));
  velan::platform::writeFileAtomic(velan::platform::Location(next / "VerzeKU.txt"), "789160 110715\r\n");
}

TEST(ReadDuringSwap, AReadOfTheOldStateRemovedPartWayReadsTheNewState) {
  const std::string folder = store::territoryCodeText(kTerritory) + "/";
  const std::string query = folder + store::queryFileName("100715", kTerritory),
                    index = folder + store::sectionIndexFileName("100715", kTerritory);
  const struct {
    const char* name;
    std::vector<std::string> taken;
  } cases[] = {
      {"the newest version's query file", {query}},
      {"the version list", {"VerzeKU.txt"}},
      {"the newest version and the version list", {query, index, "VerzeKU.txt"}},
  };
  for (const bool elsewhere : {true, false})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(elsewhere ? "data root elsewhere, " : "data root the program folder, ") + c.name +
                   " gone");
      auto prepareTwo = [&](StoreFixture& f) {
        prepare(f, elsewhere, 0);
        store::testing::writeVersion(f.data, kTerritory, "100715", version(4));
        velan::platform::writeFileAtomic(velan::platform::Location(f.data / "VerzeKU.txt"), "789160 100715\r\n");
      };
      int reaches = 0;
      {
        StoreFixture f;
        prepareTwo(f);
        store::testing::StoreSwapsPartWay swaps(f.root, c.taken, addLaterVersion);
        std::string newest;
        ASSERT_EQ(readOnce(f, &newest), "100715 4");
        ASSERT_EQ(newest, "100715");
        reaches = swaps.reaches();
      }
      ASSERT_GE(reaches, 3);
      for (int at = 1; at <= reaches; ++at) {
        SCOPED_TRACE("swapped at reach " + std::to_string(at));
        StoreFixture f;
        prepareTwo(f);
        store::testing::StoreSwapsPartWay swaps(f.root, c.taken, addLaterVersion);
        swaps.arm(at);
        std::string newest;
        const std::string read = readOnce(f, &newest);
        EXPECT_TRUE(read == "100715 4" || read == "110715 5") << read;
        EXPECT_TRUE(newest == "100715" || newest == "110715") << newest;
        EXPECT_TRUE(swaps.done()) << "no swap at reach " << at;
      }
    }
}

// An import on a file system without the exchange renames the store away,
// then the new state in. A read that reaches the data folder in between
// (another member's start-up) finds nothing under its name beside the
// import's staging folder: it waits for the new state and reads it, never
// saying that no database was founded. The import, held between its two
// renames, goes on once the read waits.
namespace between {
std::mutex m;
bool held = false, goOn = false;
void set(bool& flag) {
  const std::lock_guard<std::mutex> lock(m);
  flag = true;
}
void waitFor(const bool& flag) {
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(m);
      if (flag) return;
    }
    std::this_thread::yield();
  }
}
void letGoOn() { set(goOn); }
}  // namespace between

TEST(ReadDuringSwap, AReadBetweenTheTwoRenamesOfASwapReadsTheNewState) {
  for (const bool elsewhere : {true, false}) {
    SCOPED_TRACE(elsewhere ? "data root elsewhere" : "data root the program folder");
    StoreFixture f;
    prepare(f, elsewhere, 0);
    between::held = between::goOn = false;
    velan::testing::CutHooks hooks;
    velan::testing::CutSteps& steps = velan::testing::cutSteps();
    steps.refuseExchange = true;
    steps.onStep = [](int, const std::string& name) {
      if (name != "swap: rename in") return;
      between::set(between::held);
      between::waitFor(between::goOn);
    };
    std::string failed;
    std::thread importing([&] {
      try {
        const store::ImportLock lock(store::testing::heldOpen(f.root));
        store::StagedStore staged(store::testing::heldOpen(f.root), store::StagedStore::Start::Copy);
        store::testing::writeVersion(staged.folder(), kTerritory, "100715", version(4));
        staged.commit();
      } catch (const std::exception& e) {
        failed = e.what();
      }
      between::set(between::held);  // also where it failed before the step
    });
    between::waitFor(between::held);
    const bool missing = !fs::exists(f.data);
    std::string read;
    {
      velan::testing::ScopedHook waits(store::setSwapWaitObserver, between::letGoOn);
      read = readOnce(f);
    }
    between::letGoOn();
    importing.join();
    steps.onStep = nullptr;
    steps.refuseExchange = false;
    EXPECT_EQ(failed, "");
    EXPECT_TRUE(missing) << "the swap went without the two renames";
    EXPECT_EQ(read, "100715 4");
  }
}

}  // namespace
