// The headless store builder's arguments: what it says when they cannot be
// used.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tool_testing.h"

namespace {

namespace fs = std::filesystem;

TEST(BuildStoreArguments, AnEmptyFileArgumentSaysThatNoFileWasGiven) {
  const fs::path builder = fs::path(VELAN_BIN_DIR) / "build-store";
  for (const char* command : {"--new", "--add"}) {
    const auto r = velan::testing::runTool("'" + builder.string() + "' --program-dir /nonexistent " + command +
                                           " '' 2>&1");
    EXPECT_EQ(r.status, 2) << command;
    ASSERT_FALSE(r.lines.empty()) << command;
    EXPECT_EQ(r.lines[0], "Nebyl zadán žádný soubor.") << command;
  }
}

}  // namespace
