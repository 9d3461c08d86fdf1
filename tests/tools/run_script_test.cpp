// scripts/run.sh, the README's first command: it builds every program that
// the README then tells the user to run from build/bin, so that none of the
// README's commands fails for a program that was never built.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/tool_testing.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::readWholeFile;

// The programs a text names as build/bin/NAME.
std::set<std::string> programsNamed(const std::string& text) {
  std::set<std::string> out;
  // (A file of the program folder, "build/bin/cesty.dat", is no program.)
  const std::regex program(R"(build/bin/([A-Za-z0-9_-]+)(?![.\w/-]))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), program); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str());
  return out;
}

// The targets of the run command's build line ("bash scripts/build.sh ...").
std::set<std::string> targetsBuilt(const std::string& script) {
  std::set<std::string> out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("scripts/build.sh");
    if (at == std::string::npos || line.find('#') < at) continue;
    std::istringstream words(line.substr(at + std::string("scripts/build.sh").size()));
    for (std::string w; words >> w;) out.insert(w);
  }
  return out;
}

TEST(RunScript, BuildsEveryProgramThatTheReadmeRuns) {
  const fs::path source(VELAN_SOURCE_DIR);
  const std::set<std::string> named = programsNamed(readWholeFile(source / "README.md"));
  const std::set<std::string> built = targetsBuilt(readWholeFile(source / "scripts" / "run.sh"));
  ASSERT_TRUE(named.count("window-dump")) << "the README names its tools";
  ASSERT_FALSE(built.empty()) << "scripts/run.sh builds through scripts/build.sh";
  for (const std::string& p : named) EXPECT_TRUE(built.count(p)) << "build/bin/" << p << " is not built by scripts/run.sh";
}

}  // namespace
