// The building and unit lists on small tables: each building once with its
// identifying parcel and its own LV, the part of town and the number kind,
// the use texts, the keys, the row cap in display order, the units'
// designations and building names, missing codes.
#include "bpej_buildings/building_lists.h"

#include <gtest/gtest.h>

#include <functional>

#include "bpej_buildings/frames.h"
#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "platform/text_measurer.h"
#include "results/list_frame.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "support/store_testing.h"

namespace velan::bpej_buildings {
namespace {

using store::testing::makeTable;
using Par = store::col::PAR;
using Bud = store::col::BUD;
using Jed = store::col::JED;

// A KN parcel: numbering kind 1 (building) or 2 (land), stem/sub, LV,
// building row, IDENT_BUD, land use.
std::vector<std::string> parcel(const char* numbering, const char* stem, const char* sub, const char* lv,
                                const char* bud, const char* ident = "a", const char* use = "") {
  std::vector<std::string> r(Par::kCount);
  r[Par::PAR_TYPE] = "PKN";
  r[Par::DRUH_CISLOVANI_PAR] = numbering;
  r[Par::KMENOVE_CISLO_PAR] = stem;
  r[Par::PODDELENI_CISLA_PAR] = sub;
  r[Par::CISLO_LV] = lv;
  r[Par::RADEK_BUD] = bud;
  r[Par::IDENT_BUD] = ident;
  r[Par::ZPVYPA_KOD] = use;
  return r;
}

std::vector<std::string> building(const char* typ, const char* number, const char* part, const char* use,
                                  const char* lv) {
  std::vector<std::string> r(Bud::kCount);
  r[Bud::TYPBUD_KOD] = typ;
  r[Bud::CISLO_DOMOVNI] = number;
  r[Bud::CAOBCE_KOD] = part;
  r[Bud::ZPVYBU_KOD] = use;
  r[Bud::CISLO_LV] = lv;
  return r;
}

std::vector<std::string> unit(const char* bud, const char* number, const char* typ, const char* use,
                              const char* lv, const char* num = "1", const char* den = "2") {
  std::vector<std::string> r(Jed::kCount);
  r[Jed::RADEK_BUD] = bud;
  r[Jed::CISLO_JEDNOTKY] = number;
  r[Jed::TYPJED_KOD] = typ;
  r[Jed::ZPVYJE_KOD] = use;
  r[Jed::CISLO_LV] = lv;
  r[Jed::PODIL_CITATEL] = num;
  r[Jed::PODIL_JMENOVATEL] = den;
  return r;
}

struct Lists : ::testing::Test {
  store::TableSet set;
  store::CodeListCollection lists;
  PartsOfTown parts{{"400007", "Horní Lhota"}, {"400018", ""}};
  platform::GridModel grid;

  void SetUp() override {
    store::NactiCiselnikyText(platform::utf8ToCp1250(
        "&BZPVYBU;KOD N4;NAZEV T60\r\n&DZPVYBU;7;\"rodinný dům\"\r\n&DZPVYBU;8;\"stavba pro rodinnou rekreaci\"\r\n"
        "&BZPVYPO;KOD N4;NAZEV T60\r\n&DZPVYPO;13;\"zastavěná plocha\"\r\n"
        "&BTYPJED;KOD N2;NAZEV T60\r\n&DTYPJED;3;\"byt\"\r\n&DTYPJED;4;\"jiný nebytový prostor\"\r\n"
        "&BZPVYJE;KOD N4;NAZEV T60\r\n&DZPVYJE;1;\"byt\"\r\n"),
        lists);
  }
  ListSources sources() { return {set, lists, parts, "Lhota"}; }
  void setUpGrid(const results::ListFrameConfig& c) {
    const platform::FixedWidthMeasurer m;
    results::setupFrameGrid(grid, c, m);
  }
  std::vector<std::string> row(int r) const { return grid.rowTexts(r); }
};

TEST_F(Lists, EachBuildingOnceWithItsOwnLvPartOfTownAndNumberKind) {
  set.matTabBUD = makeTable(Bud::kCount - 1, {building("1", "12", "400007", "7", "30"),  // 1: č.p. 12, own LV
                                              building("2", "3", "400099", "8", ""),     // 2: č.e. 3, no LV
                                              building("3", "", "400007", "99", "")});   // 3: no number
  set.matTabPAR = makeTable(Par::kCount - 1, {
                                                 parcel("1", "40", "", "7", "1", "n"),  // building 1, second parcel
                                                 parcel("1", "5", "", "7", "1", "a"),   // identifies building 1
                                                 parcel("1", "7", "2", "8", "2", "n"),  // building 2 only here
                                                 parcel("2", "9", "", "", ""),          // no building
                                                 parcel("1", "11", "", "9", "3", "a", "13"),
                                                 parcel("1", "2", "", "6", "77"),  // a link to no building
                                             });
  setUpGrid(soupBudConfig(1));
  const ListFill f = fillBuildingList(grid, 1, sources());
  EXPECT_EQ(f.rows, 4);
  EXPECT_FALSE(f.capped);
  // Unnumbered first (by parcel), then by house number.
  EXPECT_EQ(row(1), (std::vector<std::string>{"Na parcele st.2", "bez čp/če", "st.2", "", "6",
                                               "0000000000" "0000000001000020000"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"Na parcele st.11", "bez čp/če", "st.11", "zastavěná plocha", "9",
                                               "0000000000" "0000000001000110000"}));
  // č.e. 3 in a part of town that the table lacks: the municipality; the
  // building has no LV: the parcel's.
  EXPECT_EQ(row(3), (std::vector<std::string>{"Lhota,č.e.3", "č.e.", "st.7/2", "stavba pro rodinnou rekreaci", "8",
                                               "0000000003" "0000000001000070020"}));
  // č.p. 12 once, with the parcel that identifies it and its own LV.
  EXPECT_EQ(row(4), (std::vector<std::string>{"Horní Lhota,č.p.12", "č.p.", "st.5", "rodinný dům", "30",
                                               "0000000012" "0000000001000050000"}));
  // The list window aligns its columns after the fill: LV numbers right.
  results::alignNumberColumns(grid, soupBudConfig(1).textColumns);
  EXPECT_EQ(grid.colAlignment(4), platform::HAlign::Right);
  EXPECT_EQ(grid.colAlignment(2), platform::HAlign::Left);

  // The register: by LV first.
  setUpGrid(soupBudConfig(2));
  fillBuildingList(grid, 2, sources());
  std::vector<std::string> lvs;
  for (int r = 1; r < grid.rows(); ++r) lvs.push_back(grid.text(r, 4));
  EXPECT_EQ(lvs, (std::vector<std::string>{"6", "8", "9", "30"}));
}

TEST_F(Lists, KeysAreWideEnoughForEveryValue) {
  EXPECT_EQ(numberKey("12"), "0000000012");
  EXPECT_EQ(numberKey("2147483647"), "2147483647");
  EXPECT_EQ(numberKey("0099999999999"), "9999999999");
  EXPECT_EQ(numberKey("x12"), "0000000000");
  EXPECT_EQ(numberKey(""), "0000000000");
  EXPECT_LT(TridKlicBudovy(1, "", "9999", "1", "5", "", ""), TridKlicBudovy(1, "", "10000", "1", "5", "", ""));
  EXPECT_EQ(TridKlicBudovy(2, "12", "3", "2", "7", "1", "2"), "0000000012" "0000000003" "0000000002000070012");
  EXPECT_EQ(TridKlicJednotky(1, "5", "12", "12/3"), "0000000012" "0000000003");
  EXPECT_EQ(TridKlicJednotky(2, "5", "12", "12"), "0000000005" "0000000012" "0000000000");
}

TEST_F(Lists, TheCapKeepsTheFirstRowsInDisplayOrder) {
  store::testing::Rows pars, buds;
  const int n = kRowCap + 5;
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(i + 1);
    // House numbers falling in table order: the last buildings sort first.
    buds.push_back(building("1", std::to_string(n - i).c_str(), "400007", "7", "1"));
    pars.push_back(parcel("1", row.c_str(), "", "1", row.c_str()));
  }
  set.matTabBUD = makeTable(Bud::kCount - 1, buds);
  set.matTabPAR = makeTable(Par::kCount - 1, pars);
  setUpGrid(soupBudConfig(1));
  const ListFill f = fillBuildingList(grid, 1, sources());
  EXPECT_TRUE(f.capped);
  EXPECT_EQ(f.rows, kRowCap);
  EXPECT_EQ(grid.rows(), kRowCap + 1);
  EXPECT_EQ(grid.text(1, 0), "Horní Lhota,č.p.1");
  EXPECT_EQ(grid.text(kRowCap, 0), "Horní Lhota,č.p." + std::to_string(kRowCap));
}

TEST_F(Lists, UnitsWithTheirBuildingsOrderedByHouseAndUnit) {
  set.matTabBUD = makeTable(Bud::kCount - 1, {building("1", "12", "400007", "7", "30"),
                                              building("2", "9", "400007", "8", ""), building("3", "", "", "", "")});
  set.matTabJED = makeTable(Jed::kCount - 1, {
                                                 unit("1", "120010", "3", "1", "40"),  // 12/10
                                                 unit("", "5", "3", "1", "41"),        // no building: not listed
                                                 unit("1", "120003", "4", "9", ""),    // 12/3, use missing
                                                 unit("2", "90001", "77", "1", "42"),  // 9/1, type missing
                                                 unit("3", "7", "3", "1", "43"),        // unnumbered building
                                                 unit("99", "5002", "3", "1", "44"),   // no such building
                                             });
  setUpGrid(soupJedConfig(1));
  const ListFill f = fillUnitList(grid, 1, sources());
  EXPECT_EQ(f.rows, 5);
  // A building without a number: "bez čp/če", house 0 in the key; it cannot
  // split the unit number, which shows as stored.
  EXPECT_EQ(row(1), (std::vector<std::string>{"7", "bez čp/če", "byt", "byt", "1/2", "43", "0000000000" "0000000000"}));
  EXPECT_EQ(row(2), (std::vector<std::string>{"5/2", "Lhota,č.p.", "byt", "byt", "1/2", "44", "0000000000" "0000000002"}));
  EXPECT_EQ(row(3), (std::vector<std::string>{"9/1", "Horní Lhota,č.e.9", "", "byt", "1/2", "42",
                                               "0000000009" "0000000001"}));
  EXPECT_EQ(row(4), (std::vector<std::string>{"12/3", "Horní Lhota,č.p.12", "jiný nebytový prostor", "", "1/2", "",
                                               "0000000012" "0000000003"}));
  EXPECT_EQ(row(5)[0], "12/10");
  results::alignNumberColumns(grid, soupJedConfig(1).textColumns);
  EXPECT_EQ(grid.colAlignment(5), platform::HAlign::Right);
  EXPECT_EQ(grid.colAlignment(0), platform::HAlign::Left) << "unit numbers such as 12/3";

  // The register: units without an LV first.
  setUpGrid(soupJedConfig(2));
  fillUnitList(grid, 2, sources());
  EXPECT_EQ(grid.text(1, 0), "12/3");
  EXPECT_EQ(grid.text(2, 0), "12/10");
}

TEST(PartsOfTown, AMissingOrDamagedTableOpensNoListWhereAnEmptyOneDoes) {
  // Each way the table is spoilt, from its whole bytes: the list does not
  // open, the message names the file. An empty table (an exchange file
  // without parts of municipalities) is no damage.
  const store::Table table = makeTable(2, {{"400007", "500001", "Horní Lhota"}, {"400008", "500001", "Dolní Lhota"}});
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&, std::string&)> spoil;
    std::string message;  // the start of the message; empty: opens
  };
  const std::string damaged = "Soubor tabulky {file} je poškozen: ";
  const Case cases[] = {
      {"whole", [](const auto&, std::string&) {}, ""},
      {"empty table", [](const auto&, std::string& b) { b = std::string("\x02\0\0\0\0\0\0\0", 8); }, ""},
      {"missing",
       [](const auto& f, std::string& b) {
         b.clear();
         std::filesystem::remove(f);
       },
       "Soubor {file} neexistuje."},
      {"emptied", [](const auto&, std::string& b) { b.clear(); }, damaged + "chybí hlavička tabulky"},
      {"zeroed", [](const auto&, std::string& b) { b.assign(b.size(), '\0'); },
       damaged + "hlavička neuvádí žádné záznamy"},
      {"cut", [](const auto&, std::string& b) { b.resize(b.size() - 3); }, damaged + "záznamy jsou kratší"},
      {"appended", [](const auto&, std::string& b) { b += "xyz"; }, damaged},
      {"huge count", [](const auto&, std::string& b) { b.replace(4, 4, "\xff\xff\xff\x7f"); }, damaged},
      {"broken link",
       [](const auto& f, std::string& b) {
         b.clear();
         std::filesystem::remove(f);
         std::filesystem::create_symlink(f.parent_path() / "gone.dat", f);
       },
       "Soubor {file} je symbolický odkaz, který nevede k souboru"},
  };
  for (const Case& c : cases) {
    store::testing::TempFolder tmp;
    const auto file = store::testing::writeCommonTable(tmp.path() / "data", store::table_no::CASOBC, table);
    std::string bytes = platform::readFile(velan::platform::Location(file));
    c.spoil(file, bytes);
    if (std::filesystem::exists(std::filesystem::symlink_status(file)) && !std::filesystem::is_symlink(file))
      platform::writeFileAtomic(velan::platform::Location(file), bytes);
    platform::FakeDialogs d;
    const auto parts = checkedPartsOfTown(*store::testing::openPlaces(tmp.path()), d);
    if (c.message.empty()) {
      ASSERT_TRUE(parts) << c.what;
      EXPECT_TRUE(d.shown().empty()) << c.what;
      if (bytes.size() > 8) EXPECT_EQ(parts->at("400007"), "Horní Lhota") << c.what;
      else EXPECT_TRUE(parts->empty()) << c.what;
      continue;
    }
    EXPECT_FALSE(parts) << c.what;
    ASSERT_EQ(d.shown().size(), 1u) << c.what;
    std::string expected = c.message;
    expected.replace(expected.find("{file}"), 6, file.string());
    EXPECT_EQ(d.shown()[0].text.rfind(expected, 0), 0u) << c.what << ": " << d.shown()[0].text;
  }
}

}  // namespace
}  // namespace velan::bpej_buildings
