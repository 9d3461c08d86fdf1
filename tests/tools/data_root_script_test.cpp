// scripts/data-root.sh, the README's way to a database in a folder of one's
// own: it prepares the data root and points a program folder at it; the
// import then fills it, and running the script again leaves the database as
// it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "vfkgen.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::readWholeFile;
using velan::testing::runTool;

int dataRoot(const std::string& args) {
  return runTool("bash " + (fs::path(VELAN_SOURCE_DIR) / "scripts" / "data-root.sh").string() + " " + args +
                 " >/dev/null 2>&1")
      .status;
}

TEST(DataRootScript, PreparesAnEmptyDatabaseThatTheImportFillsAndKeeps) {
  const velan::testing::TempFolder folder;
  const fs::path& base = folder.path();
  const fs::path root = base / "můj katastr";
  const fs::path program = base / "program";
  ASSERT_EQ(dataRoot("'" + root.string() + "' '" + program.string() + "'"), 0);
  EXPECT_EQ(readWholeFile(program / "cesty.dat"), root.string() + "\r\n");
  EXPECT_EQ(readWholeFile(root / "data" / "cisel.dat"),
            readWholeFile(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat"));
  ASSERT_TRUE(fs::exists(root / "data" / "cisel1.dat"));
  EXPECT_EQ(fs::file_size(root / "data" / "cisel1.dat"), 0u);

  // A new database imported there.
  velan::vfkgen::Options o;
  o.out = (base / "gen.vfk").string();
  o.territories = 2;
  o.parcels = 60;
  velan::vfkgen::generate(o);
  const std::string build = (fs::path(VELAN_BIN_DIR) / "build-store").string() + " --program-dir '" +
                            program.string() + "' --new " + o.out + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0);
  ASSERT_TRUE(fs::exists(root / "data" / "18" / "tt18.dat"));
  const std::string codeLists = readWholeFile(root / "data" / "cisel1.dat");
  ASSERT_FALSE(codeLists.empty());

  // Run again: the database and its code lists stay.
  ASSERT_EQ(dataRoot("'" + root.string() + "' '" + program.string() + "'"), 0);
  EXPECT_EQ(readWholeFile(root / "data" / "cisel1.dat"), codeLists);
  EXPECT_TRUE(fs::exists(root / "data" / "18" / "tt18.dat"));
  // Wrong use.
  EXPECT_EQ(dataRoot(""), 2);
}

}  // namespace
