// The LV extract of every LV of the real exchange file (skipped when the
// shared folder is absent): every section fills, section A shows every
// ownership row of the file with its share (counted from the file's own
// lines), every right of B1, C and D carries a document line that
// is never empty, section E has one head row per document, every parcel
// that a right or a document lists is shown, section B lists a parcel's
// protections as the parcel window does (in code order, joined by commas:
// the file's parcels carry up to four), and the printout (measured in
// Qt's font) draws every line of parcels on one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "lv/lv_extract.h"
#include "parcel_lists_testing.h"
#include "parcels/parcel_info.h"
#include "platform/qt/qt_text_measurer.h"
#include "support/qt_application.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/lv_sections.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "support/vfk_lines_testing.h"

namespace velan::lv {
namespace {

namespace fs = std::filesystem;

TEST(LvExtractRealFile, EveryLvOfTheFileFillsEverySection) {
  const fs::path vfk = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(vfk)) GTEST_SKIP() << "no real exchange file";
  const velan::testing::TempFolder tmp("velan-lv-real-");
  const fs::path& dir = tmp.path();
  const auto built = store::testing::buildStoreFromVfk(vfk, dir);
  store::Table typy;
  ASSERT_EQ(store::NactiTypyPrav(velan::platform::Location(built.dataFolder), typy), 0);
  store::CodeListCollection lists;
  store::NactiCiselniky(velan::platform::Location(built.dataFolder / "cisel1.dat"), lists, store::CodeListFile::Imported);
  velan::testing::testApplication();
  platform::QtTextMeasurer qtMeasurer;
  // The shares of the file's ownership records by LV, read from its lines.
  std::map<std::string, std::string> lvOfTel;
  for (const auto& t : velan::testing::vfkRecords(vfk, "TEL")) lvOfTel[t.at("ID")] = t.at("CISLO_TEL");
  std::map<std::string, std::multiset<std::string>> sharesOf;
  std::size_t ownerships = 0, shown = 0;
  for (const auto& v : velan::testing::vfkRecords(vfk, "VLA")) {
    sharesOf[lvOfTel[v.at("TEL_ID")]].insert(v.at("PODIL_CITATEL") + "/" + v.at("PODIL_JMENOVATEL"));
    ++ownerships;
  }
  int lvs = 0, rights = 0, documents = 0, parcels = 0, parcelLines = 0, protected_ = 0;
  for (std::int64_t ku : built.territories) {
    store::TableSet set;
    store::NactiVerziKU(set, 1, ku, built.version, false, {built.root, built.root});
    const store::LvIndexes ix = store::buildLvIndexes(set);
    platform::FixedWidthMeasurer m;
    LvExtract x(m, LvLayout{}, LinkTargets::all());
    for (const std::string& lv : ix.lvNumbers) {
      SCOPED_TRACE("LV " + lv);
      const store::LvSections s = store::VyberSekceLV(lv, set, ix, typy, lists);
      x.NactiLV(lv, s, LvSources{set, ix, typy, lists});
      ++lvs;
      // Section A: one line with its share for every ownership record of
      // the LV, though the anonymised file names no one.
      std::multiset<std::string> shares;
      for (int r = 1; r < x.grid(1).rows(); ++r)
        if (!x.grid(1).text(r, 3).empty()) shares.insert(x.grid(1).text(r, 3));
      EXPECT_EQ(shares, sharesOf[lv]);
      shown += shares.size();
      for (int k = 3; k <= 5; ++k) {
        const platform::GridModel& g = x.grid(k);
        if (g.text(1, 0) == kBezZapisu) continue;
        for (int r = 1; r < g.rows(); ++r) {
          const std::string& t = g.text(r, 0);
          if (t.rfind("*  ", 0) == 0) ++rights;
          if (t.rfind("   Listina:   ", 0) == 0) {
            EXPECT_GT(t.size(), std::string("   Listina:   ").size());
            ++documents;
          }
        }
      }
      // Section B: every parcel's protections as its parcel window shows them.
      const platform::GridModel& b = x.grid(2);
      for (int r = 1; r < b.rows(); ++r) {
        if (!b.isLink(r, 0)) continue;
        std::string d = b.text(r, 0);
        if (d.rfind("P ", 0) == 0) d.erase(0, 2);
        if (!d.empty() && d[0] == '*') d.erase(0, 1);
        const parcels::ParcelInfo info = parcels::parcelInfo(d, set, ix, typy, lists);
        ASSERT_TRUE(info.found) << d;
        EXPECT_EQ(b.text(r, 4), info.boxes.ochrana) << d;
        protected_ += info.boxes.ochrana.find(", ") != std::string::npos;
      }
      int heads = 0;
      for (int r = 1; r < x.grid(6).rows(); ++r)
        if (x.grid(6).text(r, 0).rfind("*  ", 0) == 0) ++heads;
      EXPECT_EQ(heads, s.rowsE());
      parcels += testing::expectEveryListedParcelShown(x, s, typy);
      // Printed on A4 in the program's font, no line of parcels wraps.
      std::array<int, 9> all{};
      all[1] = 1;
      parcelLines += testing::expectParcelLinesOnOneLine(lvPrintoutSections(x, all), qtMeasurer,
                                                          results::PageArea{}.areaWidth - 1000.0);
      EXPECT_GE(x.grid(2).rows(), 2);
      EXPECT_GE(x.grid(7).rows(), 2);
    }
  }
  EXPECT_GT(lvs, 10);
  EXPECT_EQ(shown, ownerships);
  EXPECT_GT(rights, 0);
  EXPECT_GT(documents, 0);
  EXPECT_GT(parcels, 40);
  EXPECT_GT(parcelLines, 10);
  EXPECT_GT(protected_, 100) << "parcels with several protections";
  std::printf("LVs %d, rights %d, document lines %d, listed parcels %d\n", lvs, rights, documents, parcels);
}

}  // namespace
}  // namespace velan::lv
