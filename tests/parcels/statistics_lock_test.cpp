// While the statistics workbook is being saved into the store, the import
// lock of the data root is held for that: another member's deletion of
// versions is refused and told so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/deletion_commands.h"
#include "parcels/database_statistics.h"
#include "platform/dialogs_fake.h"
#include "support/import_testing.h"
#include "support/lock_probe.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::parcels {
namespace {

namespace fs = std::filesystem;

TEST(StatisticsLock, AnotherRunIsToldThatTheStatisticsAreBeingSaved) {
  velan::testing::TempFolder tmp;
  vfkgen::Options o;
  o.territories = 1;
  o.parcels = 40;
  o.out = (tmp.path() / "v.vfk").string();
  vfkgen::generate(o);
  const store::testing::BuiltStore built = store::testing::buildStoreFromVfk(tmp.path() / "v.vfk", tmp.path() / "root");
  // overwrite_existing lets the copy replace a cisel.dat already in the data folder.
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", built.dataFolder / "cisel.dat",
                fs::copy_options::overwrite_existing);
  const auto places = store::testing::openPlaces(built.root);
  // The lambda plays another member who deletes versions: it answers "1" to the input and Yes to
  // the message, and it returns the last shown text only when the deletion is Refused, so any
  // other outcome leaves an empty string.
  store::testing::LockProbeAtReach probe(built.root, [&] {
    platform::FakeDialogs member;
    member.answerInput("1");
    member.answerMessage(platform::MessageAnswer::Yes);
    const auto outcome = import::rusAzNaPocet({places, member, {}});
    return outcome == import::MaintenanceOutcome::Refused ? member.shown().back().text : std::string();
  });
  const StatistikaParcelResult res = StatistikaParcel({places, {}});
  ASSERT_TRUE(res.ok) << res.message;
  // The expected text names import.lock under the data root, so the save holds the same lock the
  // deletion asks for.
  EXPECT_EQ(probe.said(), "Do databáze právě ukládá statistiku parcel StatistikaParcel.xlsx jiný běh programu (zámek " +
                              (built.root / "import.lock").string() +
                              ").\r\nVerze nebyly zrušeny; zrušte je, až skončí.");
}

}  // namespace
}  // namespace velan::parcels
