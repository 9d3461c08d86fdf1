// The LV routines on the store built from the real exchange file: every LV
// lists the parcels and the owners that the file itself gives it, and every
// section of every LV can be collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_reader.h"
#include "store/codelists.h"
#include "store/easements.h"
#include "store/loader.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "support/import_testing.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

namespace fs = std::filesystem;

TEST(RealFileLv, EveryLvHoldsTheParcelsAndOwnersOfTheFile) {
  const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(vfk)) GTEST_SKIP() << "no " << vfk;
  testing::TempFolder tmp;
  const testing::BuiltStore built = testing::buildStoreFromVfk(vfk, tmp.path());
  ASSERT_EQ(built.territories, (std::vector<std::int64_t>{789160}));

  // What the file gives each LV, from its own records.
  import::HeadlessProgress progress(nullptr, false);
  import::MemoryProtocol protocol;
  const auto data = import::readVfkFile(vfk, progress, protocol);
  const import::VfkBlock& tel = data->block(import::block::TEL);
  const import::VfkBlock& par = data->block(import::block::PAR);
  const import::VfkBlock& bud = data->block(import::block::BUD);
  const import::VfkBlock& vla = data->block(import::block::VLA);
  std::map<std::string, std::string> lvOfTel, lvOfBud;
  for (std::size_t r = 0; r < tel.size(); ++r) lvOfTel[tel.field(r, "ID")] = tel.field(r, "CISLO_TEL");
  for (std::size_t r = 0; r < bud.size(); ++r) lvOfBud[bud.field(r, "ID")] = lvOfTel[bud.field(r, "TEL_ID")];
  std::map<std::string, std::set<std::string>> parcels;
  std::map<std::string, int> owners;
  int onBuildingsOfOthers = 0;
  for (std::size_t r = 0; r < par.size(); ++r) {
    const std::string own = lvOfTel[par.field(r, "TEL_ID")];
    if (!own.empty()) parcels[own].insert(par.field(r, "ID"));
    const std::string b = par.field(r, "BUD_ID");
    if (!b.empty() && par.field(r, "IDENT_BUD") != "n" && lvOfBud.count(b) && lvOfBud[b] != own) {
      parcels[lvOfBud[b]].insert(par.field(r, "ID"));
      ++onBuildingsOfOthers;
    }
  }
  for (std::size_t r = 0; r < vla.size(); ++r) ++owners[lvOfTel[vla.field(r, "TEL_ID")]];

  TableSet set;
  NactiVerziKU(set, 1, 789160, built.version, false, {built.root, built.root});
  Table typy;
  ASSERT_EQ(NactiTypyPrav(velan::platform::Location(built.dataFolder), typy), 0);
  CodeListCollection lists;
  NactiCiselniky(velan::platform::Location(built.dataFolder / "cisel1.dat"), lists, CodeListFile::Imported);
  const LvIndexes ix = buildLvIndexes(set);
  ASSERT_EQ(ix.lvNumbers.size(), lvOfTel.size());
  int rights = 0, documents = 0;
  for (const std::string& lv : ix.lvNumbers) {
    SCOPED_TRACE("LV " + lv);
    const LvSections s = VyberSekceLV(lv, set, ix, typy, lists);
    // Every right whose objects lie on the LV stands in a row of its type
    // and proceedings (alone or merged with its like).
    std::set<std::string> groups;
    for (int r = 0; s.matRadkyBCD.lastField() == 13 && r <= s.matRadkyBCD.lastRecord(); ++r)
      groups.insert(s.matRadkyBCD.at(1, r) + "|" + s.matRadkyBCD.at(3, r));
    for (int j : ix.of(ix.rights, lv)) {
      const std::string& type = set.matTabJPV.at(13, j);
      const std::string sekce = typy.get(8, std::atoi(type.c_str()));
      if (sekce == "B" || sekce == "C" || sekce == "D") {
        EXPECT_TRUE(groups.count(type + "|" + set.matTabJPV.at(4, j))) << "right " << set.matTabJPV.at(0, j);
      }
    }
    EXPECT_EQ(s.rowsB(), static_cast<int>(parcels[lv].size()));
    EXPECT_EQ(s.rowsA(), owners[lv]);
    std::set<std::string> ids;
    for (int r = 0; r < s.rowsB(); ++r) ids.insert(set.matTabPAR.at(0, std::stoi(s.matParcelyLV.at(11, r))));
    EXPECT_EQ(ids, parcels[lv]);
    // Every owner row names a person of the file.
    for (int r = 0; r < s.rowsA(); ++r) EXPECT_FALSE(s.matRadkyA.at(4, r).empty()) << r;
    rights += s.matRadkyBCD.lastField() == 13 ? s.matRadkyBCD.lastRecord() + 1 : 0;
    documents += s.rowsE();
  }
  EXPECT_GT(rights, 0);
  EXPECT_GT(documents, 0);
  // The territory's easements carry their documents.
  const Table c = PravaCKU(set, ix, typy);
  for (int r = 0; c.lastField() == 15 && r <= c.lastRecord(); ++r) EXPECT_FALSE(c.at(0, r).empty());
  RecordProperty("parcelsOnBuildingsOfOtherLvs", onBuildingsOfOthers);
}

}  // namespace
}  // namespace velan::store
