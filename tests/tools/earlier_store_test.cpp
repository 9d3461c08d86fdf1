// A store that an earlier build of the program wrote opens and takes
// additions as before. The fixture fixtures/earlier_store is the data
// folder (without the installed "cisel.dat") of such a store: a new
// database of one generated territory (610003), then an addition of another
// (610076), both of 1 April 2024, made by the earlier build's build-store.
// Its imported code lists ("cisel1.dat") are of the earlier form: neither
// the head line nor the end line "&K" that the program writes now.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/reading.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/table_set.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "vfkgen.h"

namespace {

namespace fs = std::filesystem;
using namespace velan;

// The start-up opens the database with its code lists, without a message,
// and every version named loads.
void opens(const fs::path& program, const std::vector<std::pair<std::int64_t, std::string>>& versions,
           store::CodeListCollection& lists) {
  ui::Session s;
  platform::FakeDialogs d;
  EXPECT_EQ(ui::runStartup(s, program, d), ui::StartupOutcome::Database);
  for (const auto& m : d.shown()) ADD_FAILURE() << m.text;
  EXPECT_TRUE(s.blnDatabaze);
  lists = s.colCiselniky1;
  for (const auto& [code, version] : versions) {
    SCOPED_TRACE(std::to_string(code) + " " + version);
    store::TableSet set;
    store::NactiVerziKU(set, 1, code, version, false, {program, program});
    EXPECT_GT(set.matTabPAR.lastRecord(), 0);
  }
}

TEST(EarlierStore, OpensAndTakesAdditions) {
  const velan::testing::TempFolder dir;
  const fs::path program = dir.path() / "program", data = program / "data";
  fs::create_directories(program);
  fs::copy(fs::path(VELAN_SOURCE_DIR) / "tests" / "tools" / "fixtures" / "earlier_store", data,
           fs::copy_options::recursive);
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data / "cisel.dat");
  platform::writeFileAtomic(platform::Location(program / "cesty.dat"), program.string() + "\r\n");
  const platform::Location codeLists(data / "cisel1.dat");
  const std::string earlier = platform::readFile(codeLists);
  ASSERT_EQ(earlier.find("&HZAKONCENI"), std::string::npos);
  ASSERT_NE(earlier.substr(earlier.size() - 4), "&K\r\n");

  store::CodeListCollection before, after;
  opens(program, {{610003, "240401"}, {610076, "240401"}}, before);
  EXPECT_TRUE(before.contains("TYPLIS"));
  EXPECT_TRUE(before.contains("DRUPOZ"));

  // An addition: a newer version of the first territory.
  vfkgen::Options o;
  o.out = (dir.path() / "nova.vfk").string();
  o.territories = 1;
  o.parcels = 20;
  o.seed = 1;
  o.version = 2;
  vfkgen::generate(o);
  const auto r = velan::testing::runTool("'" + (fs::path(VELAN_BIN_DIR) / "build-store").string() +
                                         "' --program-dir '" + program.string() + "' --add '" + o.out + "' 2>&1");
  ASSERT_EQ(r.status, 0) << (r.lines.empty() ? std::string() : r.lines.back());

  // The code lists merged and written in the form of today, every list of
  // the earlier file kept with its codes.
  const std::string merged = platform::readFile(codeLists);
  EXPECT_EQ(merged.rfind("&HZAKONCENI;\"&K\"\r\n", 0), 0u);
  EXPECT_EQ(merged.substr(merged.size() - 4), "&K\r\n");
  EXPECT_EQ(store::codeListCut(merged), "");
  opens(program, {{610003, "240401"}, {610003, "250303"}, {610076, "240401"}}, after);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& list : before.entries()) {
    SCOPED_TRACE(list.key);
    ASSERT_TRUE(after.contains(list.key));
    for (const auto& code : list.value.entries()) EXPECT_TRUE(after.list(list.key).contains(code.key)) << code.key;
  }
}

}  // namespace
