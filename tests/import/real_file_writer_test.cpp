// The real export of territory 789160 (format 6.0, UTF-8, anonymised person
// IDs that are long texts) written as a version: the stored tables agree
// with the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "import/writer_fixture.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/temp_folder.h"

namespace velan::import {
namespace {

namespace fs = std::filesystem;
using testing::rowsById;

TEST(RealFileVersion, StoredVersionAgreesWithTheFile) {
  const fs::path file = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(file)) GTEST_SKIP() << "no real exchange file";
  const velan::testing::TempFolder tmp("velan-real-version-");
  const fs::path dir = tmp.path() / "data";
  HeadlessProgress progress(nullptr, false);
  MemoryProtocol protocol;
  auto data = readVfkFile(file, progress, protocol);
  TerritorySplit split(*data, progress, protocol);
  SplitSource source(*data, split);
  // Phases 1 to 3 run here in the order the writer needs them: the reader builds the blocks, the
  // split assigns them to territories, and the source feeds the split to UlozData. The stored
  // version is then read back from the query file of territory 789160.
  UlozData(source, {velan::platform::Location(dir), data->versionId(), territoryChoices(split)}, protocol, &progress);
  const auto s = store::readQuerySections(store::queryFilePath(velan::platform::Location(dir), 789160, data->versionId()));

  const VfkBlock &par = data->block(block::PAR), &tel = data->block(block::TEL), &vla = data->block(block::VLA),
                 &jpv = data->block(block::JPV), &opsub = data->block(block::OPSUB), &rl = data->block(block::RL),
                 &bdp = data->block(block::BDP);
  // Each section's last record equals the size of the block it is paired with, so every file
  // record became exactly one stored row. The loops below use row r + 1 for record r, so rows
  // count from 1.
  ASSERT_EQ(s.at(1).lastRecord(), static_cast<int>(par.size()));
  ASSERT_EQ(s.at(8).lastRecord(), static_cast<int>(tel.size()));
  ASSERT_EQ(s.at(7).lastRecord(), static_cast<int>(vla.size()));
  ASSERT_EQ(s.at(9).lastRecord(), static_cast<int>(jpv.size()));
  ASSERT_EQ(s.at(12).lastRecord(), static_cast<int>(rl.size()));
  ASSERT_GT(par.size(), 100u);

  // Maps each TEL ID (field 0) to its field 8. lv() gives "0" for an ID absent from the map, such
  // as an empty link, so a parcel without a TEL must be stored with LV "0".
  std::map<std::string, std::string> lvOfTel;
  for (std::size_t r = 0; r < tel.size(); ++r) lvOfTel[tel.field(r, 0)] = tel.field(r, 8);
  auto lv = [&](const std::string& telId) { return lvOfTel.count(telId) ? lvOfTel[telId] : std::string("0"); };

  // Parcels: number, LV, and the BPEJ codes of their parts without leading zeros.
  std::map<std::string, std::string> codes;
  // Builds, for each parcel ID in BDP field 6, the comma list of its field 7 codes in file order,
  // with leading zeros dropped but one digit kept: "007" becomes "7" and "000" becomes "0".
  for (std::size_t r = 0; r < bdp.size(); ++r) {
    std::string c = bdp.field(r, 7);
    while (c.size() > 1 && c[0] == '0') c.erase(0, 1);
    std::string& list = codes[bdp.field(r, 6)];
    list += (list.empty() ? "" : ",") + c;
  }
  const auto parRows = rowsById(s.at(1));
  for (std::size_t r = 0; r < par.size(); ++r) {
    const int row = parRows.at(par.field(r, 0));
    // Stored PAR field 24 holds the LV reached through the parcel's TEL link, field 12 is copied
    // unchanged, and field 23 holds the BPEJ list built above.
    EXPECT_EQ(s.at(1).at(24, row), lv(par.field(r, 24)));
    EXPECT_EQ(s.at(1).at(12, row), par.field(r, 12));
    EXPECT_EQ(s.at(1).at(23, row), codes[par.field(r, 0)]) << par.field(r, 0);
  }
  // Owners: the subject row leads back to the file's text ID.
  const store::Table &sv = s.at(7), &so = s.at(6);
  // Stored VLA field 7 holds the OPSUB row number. Reading field 0 of that row must give back the
  // file's full text ID, and the length check shows the long ID was stored whole.
  for (std::size_t r = 0; r < vla.size(); ++r) {
    const int row = static_cast<int>(r + 1);
    ASSERT_FALSE(sv.at(7, row).empty());
    const int o = std::stoi(sv.at(7, row));
    EXPECT_EQ(so.at(0, o), vla.field(r, 7));
    EXPECT_GT(so.at(0, o).size(), 20u);  // a text ID
    EXPECT_EQ(sv.at(9, row), lv(vla.field(r, 9)));
    EXPECT_EQ(sv.at(10, row), vla.field(r, 10));
  }
  // Rights: parcels and persons on both sides; a parcel's LV on its side.
  const store::Table& sj = s.at(9);
  // JPV fields 16 and 17 link to subjects, and fields 7 and 10 link to stored parcel rows.
  for (std::size_t r = 0; r < jpv.size(); ++r) {
    const int row = static_cast<int>(r + 1);
    for (int f : {16, 17}) {
      if (jpv.field(r, f).empty()) continue;
      ASSERT_FALSE(sj.at(f, row).empty()) << jpv.field(r, f);
      EXPECT_EQ(so.at(0, std::stoi(sj.at(f, row))), jpv.field(r, f));
    }
    for (int f : {7, 10}) {
      if (jpv.field(r, f).empty()) continue;
      ASSERT_FALSE(sj.at(f, row).empty());
      const int p = std::stoi(sj.at(f, row));
      EXPECT_EQ(s.at(1).at(0, p), jpv.field(r, f));
      // The side list in field 5 or 6 is wrapped in ';' so the LV matches only a whole item: with
      // a side list "12;34", LV "3" is looked up as ";3;" and does not match inside "34".
      const std::string side = ";" + sj.at(f == 7 ? 5 : 6, row) + ";";
      EXPECT_NE(side.find(";" + s.at(1).at(24, p) + ";"), std::string::npos) << side;
    }
    EXPECT_NE(sj.at(4, row), "3");
  }
  // An RL record with an empty field 11 has no subject to check. Otherwise stored field 11 is the
  // OPSUB row holding the same text ID.
  for (std::size_t r = 0; r < rl.size(); ++r) {
    if (rl.field(r, 11).empty()) continue;
    EXPECT_EQ(so.at(0, std::stoi(s.at(12).at(11, static_cast<int>(r + 1)))), rl.field(r, 11));
  }
  // Czech letters come through.
  EXPECT_EQ(s.at(13).at(4, 1), "Řízení ukončeno");
  // Every subject carries the territory.
  ASSERT_EQ(so.lastRecord(), static_cast<int>(opsub.size()));
  // OPSUB field 1 carries the territory list, and with one territory it is exactly "789160".
  for (int r = 1; r <= so.lastRecord(); ++r) EXPECT_EQ(so.at(1, r), "789160");
}

}  // namespace
}  // namespace velan::import
