// A read of a territory (the start-up, the choice of the territory, the
// load of its newest version) while an import swaps a new state of the
// store in and removes the old one: at each place where the read reaches
// the data folder in turn, the store is swapped (the old state emptied
// under the read). The read shows the old version whole or the new one
// whole, and says nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs_fake.h"
#include "platform/files.h"
#include "session/session.h"
#include "session/startup.h"
#include "session/territory_choice.h"
#include "store/catalogue.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/store_layout.h"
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

// The swap: armed to happen at the `at`-th reach of the data folder.
namespace swap {
fs::path root;
int reaches = 0, at = 0;
void whenReached(const velan::platform::Folder&) {
  if (++reaches != at) return;
  // An import that adds a later version of the territory, with one parcel
  // more, and swaps it in.
  store::StagedStore staged(store::testing::heldOpen(root), store::StagedStore::Start::Copy);
  const fs::path into = staged.folder();
  store::testing::writeVersion(into, kTerritory, "100715", version(4));
  staged.commit();
}
}  // namespace swap

// One read: "<version> <parcels>", else what was said.
std::string readOnce(const StoreFixture& f) {
  velan::ui::Session s;
  FakeDialogs dialogs;
  velan::ui::StartupHooks hooks;
  hooks.najdiPoslVerzi = [](const velan::platform::Location& file) { return store::NajdiPoslVerzi(file); };
  std::string said;
  if (velan::ui::runStartup(s, f.program, dialogs, hooks) == velan::ui::StartupOutcome::Database) {
    velan::ui::NoVersionDialogs versions;
    if (velan::ui::makeTerritoryCurrent(s, kTerritory, dialogs, versions, {}, {}) && dialogs.shown().empty())
      return s.strVerze1 + " " + std::to_string(s.sada1.matTabPAR.lastRecord());
  }
  for (const auto& m : dialogs.shown()) said += (said.empty() ? "" : " | ") + m.text;
  return said.empty() ? "no database" : said;
}

// A store with a database and version 090715 of the territory (three
// parcels); `elsewhere`: the data root is not the program folder.
void prepare(StoreFixture& f, bool elsewhere, int swapAt) {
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

}  // namespace
