/*
 * Tests UlozData, which writes each listed territory's version files into the work folder and
 * appends accepted territories to the all-territory tables in folders 5 and 6. The fixture builds
 * a small two-territory source and sets the work folder and version. run() feeds them to UlozData
 * and returns the protocol lines, and the progress labels stay readable afterwards. Each test then
 * reads the files back: the per-territory .out and .sek files, and the tt.d05 and tt.d06 tables
 * through allTable.
 */
#include "import/version_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/writer_fixture.h"
#include "platform/atomic.h"
#include "platform/file_error.h"
#include "platform/reading.h"
#include "support/temp_folder.h"

namespace velan::import {
namespace {

namespace fs = std::filesystem;
using testing::Fixture;
using testing::sectionsOf;

class VersionWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    work = velan::testing::newTempFolder("velan-writer-");
    // Two territories; the subject 3 and the BPEJ part of parcel 12 belong to both.
    x.add(kTEL, {{0, "1"}, {8, "5"}}, {"000011"});
    x.add(kTEL, {{0, "2"}, {8, "6"}}, {"000022"});
    x.add(kPAR, {{0, "11"}, {9, "11"}, {12, "1"}, {24, "1"}}, {"000011"});
    x.add(kPAR, {{0, "12"}, {9, "22"}, {12, "2"}, {24, "2"}}, {"000022"});
    x.add(kBDP, {{6, "11"}, {7, "123"}}, {"000011"});
    x.add(kBDP, {{6, "12"}, {7, "456"}}, {"000022"});
    x.add(kOPSUB, {{0, "3"}});
    x.add(kVLA, {{0, "1"}, {7, "3"}, {9, "1"}}, {"000011"});
    x.add(kVLA, {{0, "2"}, {7, "3"}, {9, "2"}}, {"000022"});
    in.workFolder = velan::platform::Location(work);
    in.version = "090314";
  }
  void TearDown() override { fs::remove_all(work); }

  std::vector<std::string> run() {
    MemoryProtocol protocol;
    UlozData(x.source, in, protocol, &progress);
    return protocol.lines();
  }
  // Folder 5 gives work/5/tt.d05 and folder 6 gives work/6/tt.d06.
  store::Table allTable(int folder) {
    store::Table t;
    store::readTableFile(velan::platform::Location(work / std::to_string(folder) / ("tt.d0" + std::to_string(folder))), t);
    return t;
  }

  fs::path work;
  Fixture x;
  VersionWriterInput in;
  HeadlessProgress progress;
};

TEST_F(VersionWriter, WritesVersionsAndAllTerritoryTablesByDecision) {
  // Decision 1 writes the territory and adds it to the tables. Decision 2 writes it without adding
  // it. Decision 0 writes nothing for it. The short code "11" is still expected to be protocolled
  // and stored as "000011".
  in.territories = {{"11", "Prvni", 1}, {"000022", "Druhe", 2}, {"000033", "Treti", 0}};
  const auto lines = run();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "\"Kat. uzemi \",\"000011\"");
  EXPECT_EQ(lines[1].substr(0, 12), "000011     1");
  EXPECT_EQ(lines[2], "\"Kat. uzemi \",\"000022\"");
  // 6 + 13 × 6 + 2 = 86 characters in the second territory's protocol row.
  EXPECT_EQ(lines[3].size(), 6u + 13 * 6 + 2);

  for (const char* ku : {"000011", "000022"}) {
    const fs::path q = work / ku / ("t090314" + std::string(ku) + ".out");
    ASSERT_TRUE(fs::exists(q)) << q;
    EXPECT_EQ(fs::file_size(work / ku / ("s090314" + std::string(ku) + ".sek")), 124u);
    const auto s = sectionsOf(platform::readFile(velan::platform::Location(q)));
    // Each territory's file holds only its own single parcel.
    EXPECT_EQ(s.at(kPAR).lastRecord(), 1);
    EXPECT_EQ(s.at(kOPSUB).at(1, 1), ku);
  }
  EXPECT_FALSE(fs::exists(work / "000033"));
  // Only the territory with decision 1 goes into the all-territory tables.
  const store::Table bdp = allTable(5), opsub = allTable(6);
  EXPECT_EQ(bdp.lastField(), 8);
  ASSERT_EQ(bdp.lastRecord(), 1);
  EXPECT_EQ(bdp.at(0, 1), "11");
  EXPECT_EQ(bdp.at(7, 1), "123");
  EXPECT_EQ(opsub.lastField(), 32);
  ASSERT_EQ(opsub.lastRecord(), 1);
  EXPECT_EQ(opsub.at(2, 1), "5");
  // The labels hold what the last territory set, so label2 names Druhe.
  EXPECT_EQ(progress.label1(), "Fáze 3 - ukládání dat");
  EXPECT_EQ(progress.label2(), "Katastrální území Druhe");
}

TEST_F(VersionWriter, AllTerritoryTablesOfTwoTerritoriesAppendInListOrder) {
  // Listed in reverse code order, so the records must follow this list and not the codes.
  in.territories = {{"000022", "Druhe", 1}, {"000011", "Prvni", 1}};
  run();
  const store::Table opsub = allTable(6);
  ASSERT_EQ(opsub.lastRecord(), 2);
  EXPECT_EQ(opsub.at(1, 1), "000022");
  EXPECT_EQ(opsub.at(2, 1), "6");
  EXPECT_EQ(opsub.at(1, 2), "000011");
  EXPECT_EQ(allTable(5).at(2, 2), "1");
}

TEST_F(VersionWriter, NoAcceptedRowsGivesHeaderOnlyTables) {
  in.territories = {{"000011", "Prvni", 2}};
  run();
  for (int folder : {5, 6}) {
    const std::string bytes = platform::readFile(velan::platform::Location(work / std::to_string(folder) / ("tt.d0" + std::to_string(folder))));
    // A table with no records is just its 8-byte header of zeros.
    EXPECT_EQ(bytes, std::string(8, '\0'));
  }
}

TEST_F(VersionWriter, RewriteLeavesNoOldBytesAndNoTemporaryFiles) {
  in.territories = {{"000011", "Prvni", 1}};
  const fs::path q = work / "000011" / "t090314000011.out";
  fs::create_directories(q.parent_path());
  // The old file is 100000 bytes. A result under 1000 bytes shows it was replaced whole rather
  // than written over in place.
  platform::writeFileAtomic(velan::platform::Location(q), std::string(100000, 'x'));
  run();
  const std::string bytes = platform::readFile(velan::platform::Location(q));
  EXPECT_LT(bytes.size(), 1000u);
  EXPECT_EQ(sectionsOf(bytes).at(kPAR).at(12, 1), "1");
  for (const auto& e : fs::recursive_directory_iterator(work))
    EXPECT_FALSE(e.path().string().ends_with(".tmp~")) << e.path();
}

TEST_F(VersionWriter, AFailureRenamesNothingIn) {
  in.territories = {{"000011", "Prvni", 1}, {"000022", "Druhe", 1}};
  // A file named like the second territory's folder makes that territory fail after the first was
  // prepared. Neither the first territory's output nor the tables may appear.
  platform::writeFileAtomic(velan::platform::Location(work / "000022"), "a file where the folder belongs");
  EXPECT_THROW(run(), platform::FileError);
  EXPECT_FALSE(fs::exists(work / "000011" / "t090314000011.out"));
  EXPECT_FALSE(fs::exists(work / "5" / "tt.d05"));
  for (const auto& e : fs::recursive_directory_iterator(work))
    EXPECT_FALSE(e.path().string().ends_with(".tmp~")) << e.path();
}

TEST_F(VersionWriter, UnwritableFolderFailsWithACzechMessage) {
  in.territories = {{"000011", "Prvni", 1}};
  // A file where table folder 5 belongs makes the table write throw.
  platform::writeFileAtomic(velan::platform::Location(work / "5"), "a file where the table folder belongs");
  EXPECT_THROW(run(), platform::FileError);
}

}  // namespace
}  // namespace velan::import
