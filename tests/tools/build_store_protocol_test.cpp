// The headless store builder on a full disk under the import protocol: the
// first or the second line of prot.lst cannot be written (write(2) refused
// with ENOSPC through the write-fault library). Both commands refuse with
// the same message and exit code 1; the store stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "import/vfk_fixture.h"
#include "platform/atomic.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"

namespace {

namespace fs = std::filesystem;
using namespace velan;

std::map<std::string, std::string> storeFiles(const fs::path& data) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(data))
    if (e.is_regular_file()) out[e.path().string()] = platform::readFile(velan::platform::Location(e.path()));
  return out;
}

TEST(BuildStoreProtocol, AProtocolThatCannotBeWrittenRefusesBothCommandsAlike) {
  const velan::testing::TempFolder dir;
  const fs::path program = dir.path() / "program", data = program / "data", file = dir.path() / "dva.vfk";
  fs::create_directories(data);
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data / "cisel.dat");
  platform::writeFileAtomic(velan::platform::Location(data / "cisel1.dat"), "");
  platform::writeFileAtomic(velan::platform::Location(program / "cesty.dat"), program.string() + "\r\n");
  platform::writeFileAtomic(velan::platform::Location(file), platform::utf8ToCp1250(import::test::twoTerritoryFile()));
  const std::string builder = "'" + (fs::path(VELAN_BIN_DIR) / "build-store").string() + "' --program-dir '" +
                              program.string() + "' ";
  ASSERT_EQ(velan::testing::runTool(builder + "--new '" + file.string() + "' >/dev/null 2>&1").status, 0);

  const auto before = storeFiles(data);
  const fs::path prot = program / "prot.lst";
  const std::string refusal = "Soubor " + prot.string() + " nelze zapsat: na disku není dost místa.";
  for (const char* command : {"--new", "--add"})
    for (int write : {1, 2}) {
      SCOPED_TRACE(std::string(command) + ", write " + std::to_string(write));
      const std::string protocol = platform::readFile(velan::platform::Location(prot));
      // What the builder says on the standard error output, then its exit code.
      const auto r = velan::testing::runTool("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" +
                                      std::string(VELAN_WRITE_FAULTS) + "' VELAN_WRITE_FAULT=prot.lst:" +
                                      std::to_string(write) + " " + builder + command + " '" + file.string() +
                                      "' 2>&1 >/dev/null; echo $?");
      ASSERT_EQ(r.status, 0);
      EXPECT_EQ(r.lines, (std::vector<std::string>{refusal, "Databáze zůstala beze změny.", "1"}));
      EXPECT_TRUE(storeFiles(data) == before);
      const std::string now = platform::readFile(velan::platform::Location(prot));
      EXPECT_EQ(now.substr(0, protocol.size()), protocol);
      EXPECT_EQ(now.size() > protocol.size(), write == 2);
    }
}

}  // namespace
