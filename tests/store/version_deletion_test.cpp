// Deleting old versions by count, by ids and by the marked list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/version_deletion.h"

namespace fs = std::filesystem;
using namespace velan::store;

namespace {

struct VersionDeletion : ::testing::Test {
  fs::path data = fs::temp_directory_path() /
                  ("velan-deletion-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::remove_all(data);
    // Alfa 610001 with three versions, Beta 610002 with two.
    addVersions("610001", {"230105", "240210", "250315"});
    addVersions("610002", {"240210", "250101"});
    Table katuze;
    katuze.dimension(2, 2);
    katuze.at(0, 1) = "610001";
    katuze.at(2, 1) = "Alfa";
    katuze.at(0, 2) = "610002";
    katuze.at(2, 2) = "Beta";
    fs::create_directories(data / "18");
    writeTableFile(data / "18" / "tt18.dat", katuze);
  }
  void TearDown() override { fs::remove_all(data); }
  void addVersions(const std::string& code, const std::vector<std::string>& ids) {
    fs::create_directories(data / code);
    for (const auto& id : ids) {
      velan::platform::writeFileAtomic(data / code / ("t" + id + code + ".out"), "q");
      velan::platform::writeFileAtomic(data / code / ("s" + id + code + ".sek"), "s");
    }
  }
  std::vector<std::string> versions(const std::string& code) {
    std::vector<std::string> ids;
    ZjistiVerze(data / code, ids);
    return ids;
  }
  void writeList(const std::string& bytes) { velan::platform::writeFileAtomic(data / "SeznamKU.txt", bytes); }
};

}  // namespace

TEST_F(VersionDeletion, ByCountKeepsTheNewestOfEveryTerritory) {
  EXPECT_FALSE(ZrusStarsi(data, 3));
  EXPECT_TRUE(ZrusStarsi(data, 2));
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"240210", "250315"}));
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"240210", "250101"}));
  EXPECT_FALSE(fs::exists(data / "610001" / "s230105610001.sek"));
  EXPECT_TRUE(ZrusStarsi(data, 1));
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

TEST_F(VersionDeletion, ByIdsNeverDeletesANewestVersion) {
  // 250101 is Beta's newest; 240210 is old in both.
  EXPECT_FALSE(ZrusOznacene(data, ""));
  EXPECT_FALSE(ZrusOznacene(data, "250101;250315"));
  EXPECT_TRUE(ZrusOznacene(data, "250101;240210"));
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "250315"}));
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

TEST_F(VersionDeletion, ByTheWrittenListWithMarks) {
  EXPECT_EQ(ZrusPodleSeznamu(data), 0);
  ASSERT_TRUE(ZapisSeznamKU(data, 1));
  const auto lines = velan::platform::splitLines(velan::platform::readFile(data / "SeznamKU.txt"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "610001 15.03.25 3 Alfa");
  EXPECT_EQ(lines[1], "610001 10.02.24   Alfa");
  // Marked: the newest of Alfa (protected), its 10.02.24 with "x ", its
  // 05.01.23 with "X" before the code; Beta's old one with a separate "X"
  // (not a mark).
  writeList("x 610001 15.03.25 3 Alfa\r\nx 610001 10.02.24   Alfa\r\nX610001 05.01.23   Alfa\r\n"
            "610002 01.01.25 2 Beta\r\nX 610002 10.02.24   Beta\r\n");
  EXPECT_EQ(ZrusPodleSeznamu(data), 2);
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"240210", "250101"}));
  EXPECT_EQ(ZrusPodleSeznamu(data), 1);  // nothing left to delete
}

TEST_F(VersionDeletion, ListSavedAsUtf8WithImpossibleDatesAndUnsafeCodes) {
  addVersions("610001", {"240229"});
  // A Linux editor: byte order mark, LF line ends, UTF-8 names. 31.02.24 is
  // no date and must not become a file name; a code with a path is no code.
  writeList("\xEF\xBB\xBFx 610001 29.02.24   Čáslav\nx 610001 31.02.24   Čáslav\nx ../610 10.02.24   Čáslav\n"
            "x 610001 10.02.24   Čáslav\n");
  EXPECT_EQ(ZrusPodleSeznamu(data), 2);
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "250315"}));
  EXPECT_EQ(versionIdOfListDate("29.02.24"), "240229");
  EXPECT_EQ(versionIdOfListDate("29.02.23"), "");
  EXPECT_EQ(versionIdOfListDate("1.2.24"), "");
  EXPECT_EQ(versionIdOfListDate("aa.bb.cc"), "");
}

// A territory folder of the shared store swapped for a link: the files of
// the folder it names are never deleted through it.
TEST_F(VersionDeletion, ATerritoryFolderSwappedForALinkLeadsNowhereElse) {
  const fs::path outside = data.string() + "-outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  fs::rename(data / "610001", outside / "610001");
  fs::create_directory_symlink(outside / "610001", data / "610001");
  EXPECT_TRUE(ZrusStarsi(data, 1));  // 610002 loses its older version
  EXPECT_EQ(versions("610002"), (std::vector<std::string>{"250101"}));
  for (const char* id : {"230105", "240210", "250315"}) {
    EXPECT_TRUE(fs::exists(outside / "610001" / ("t" + std::string(id) + "610001.out"))) << id;
    EXPECT_TRUE(fs::exists(outside / "610001" / ("s" + std::string(id) + "610001.sek"))) << id;
  }
  fs::remove_all(outside);
}
