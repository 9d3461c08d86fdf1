// The LV extract on small hand-made rows: the mended rules (building lines
// below their entry, grouped soil-quality parts after sorting, document
// lines that are never empty, B1 and clamped links) and the link keys.
#include <gtest/gtest.h>

#include "lv/lv_extract.h"
#include "lv/lv_links.h"
#include "results/links.h"
#include "support/store_testing.h"

namespace velan::lv {
namespace {

using store::Table;

struct Small {
  store::TableSet set;
  store::LvIndexes ix;
  Table typy;
  store::CodeListCollection lists;
  platform::FixedWidthMeasurer m;
  LvExtract x{m, LvLayout{}, LinkTargets::all()};
  store::LvSections s;
  Small() {
    typy.dimension(11, 100);
    typy.at(2, 32) = "Věcné břemeno";
    typy.at(8, 32) = "C";
    typy.at(2, 40) = "Věcné břemeno cesty";
    typy.at(8, 40) = "C";
    // Parcels (stem 12, 14 subdivision, 15 part, 11 kind).
    set.matTabPAR = store::testing::makeTable(26, {{}, {}});
    for (int r = 1; r <= 2; ++r) set.matTabPAR.at(11, r) = "2";
    set.matTabPAR.at(12, 1) = "7";
    set.matTabPAR.at(12, 2) = "5";
    set.matTabPAR.at(14, 2) = "1";
    s.matRadkyA = Table::emptyTable();
    s.matParcelyLV = Table::emptyTable();
    s.matRadkyE = Table::emptyTable();
    s.matJednotkyLV = Table::emptyTable();
    s.matDilyBPEJ = Table::emptyTable();
    s.matRadkyBCD = Table::emptyTable();
  }
  void fill(int index) { x.gridinit(index, s, LvSources{set, ix, typy, lists}); }
};

TEST(LvExtractRows, BuildingLinesStandBelowTheirEntryAndUnitsLikeThem) {
  Small t;
  t.s.matRadkyBCD.dimension(13, 0);
  t.s.matRadkyBCD.at(1, 0) = "32";
  t.s.matRadkyBCD.at(7, 0) = "č.p. 12,č.e. 3,č.p. 14,bez čp/če";
  t.s.matRadkyBCD.at(9, 0) = "26/1|1|2";
  t.fill(4);
  const platform::GridModel& g = t.x.grid(4);
  EXPECT_EQ(g.text(1, 0), "*  Věcné břemeno");
  EXPECT_EQ(g.text(1, 3), "");  // the heading keeps its row
  EXPECT_EQ(g.text(2, 3), "budova č.p. 12, č.e. 3, č.p. 14");
  EXPECT_EQ(g.text(3, 3), "budova bez čp/če");
  EXPECT_EQ(g.text(4, 3), "jednotka 26/1");
  EXPECT_EQ(g.text(4, 4), "jednotka 26/1");
  EXPECT_EQ(g.rows(), 7);  // two empty rows after object lines
  // Nothing of section B1 or D.
  t.fill(3);
  EXPECT_EQ(t.x.grid(3).text(1, 0), kBezZapisu);
  EXPECT_EQ(t.x.grid(3).rows(), 2);
}

TEST(LvExtractRows, DocumentLineNamesTypeNumberMakerAndDates) {
  Small t;
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118", "popis", "", "", "14.11.2007 00:00:00",
                                                       "Okresní soud", "23 D-508", "01.01.2007 00:00:00", "",
                                                       "", "", "", "20.11.2007 00:00:00", "9"}});
  store::CodeList typlis, dul;
  typlis.add("118", "Smlouva kupní");
  dul.add("9", "oprávnění pro");
  t.lists.add("TYPLIS", typlis);
  t.lists.add("DUL", dul);
  EXPECT_EQ(documentLine(t.set, 1, t.lists),
            "   Listina:   Smlouva kupní oprávnění pro 23 D-508/07 Okresní soud ze dne 14.11.2007. Právní moc ke dni "
            "20.11.2007");
  // A bare record still names its type; a row outside the table gives nothing.
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118"}});
  EXPECT_EQ(documentLine(t.set, 1, t.lists), "   Listina:   Smlouva kupní");
  EXPECT_EQ(documentLine(t.set, 2, t.lists), "");
  // In section C every document of a right gets its line.
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118"}, {"2", "118", "", "", "", "", "", "7"}});
  t.s.matRadkyBCD.dimension(13, 0);
  t.s.matRadkyBCD.at(0, 0) = "1,2";
  t.s.matRadkyBCD.at(1, 0) = "32";
  t.fill(4);
  EXPECT_EQ(t.x.grid(4).text(2, 0), "   Listina:   Smlouva kupní");
  EXPECT_EQ(t.x.grid(4).text(3, 0), "   Listina:   Smlouva kupní 7");
}

TEST(LvExtractRows, SoilPartsOfOneParcelAreGroupedAfterSorting) {
  Small t;
  // Parts of parcel 7 (row 1) stored apart, with a part of 5/1 between.
  t.s.flagF = 0;
  t.s.matDilyBPEJ = store::testing::makeTable(8, {{"2", "", "", "", "50100", "10", "1"},
                                                   {"2", "", "", "", "30100", "20", "2"},
                                                   {"2", "", "", "", "40100", "30", "1"}});
  // makeTable counts records from 1; the section rows count from 0.
  Table rows;
  rows.dimension(8, 2);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c <= 8; ++c) rows.at(c, r) = t.s.matDilyBPEJ.get(c, r + 1);
  t.s.matDilyBPEJ = rows;
  t.fill(7);
  const platform::GridModel& g = t.x.grid(7);
  ASSERT_EQ(g.rows(), 4);
  EXPECT_EQ(g.text(1, 1), "5/1");
  EXPECT_EQ(g.text(2, 1), "7");
  EXPECT_EQ(g.text(2, 2), "40100");
  EXPECT_EQ(g.text(3, 1), "");
  EXPECT_EQ(g.text(3, 2), "50100");
  EXPECT_TRUE(g.isLink(2, 1));
  EXPECT_FALSE(g.isLink(3, 1));
  EXPECT_TRUE(g.isLink(3, 2));
  EXPECT_EQ(g.colAlignment(3), platform::HAlign::Right);
}

TEST(LvExtractRows, SectionAListsEveryOwnershipRowByRightType) {
  Small t;
  t.typy.at(2, 24) = "Věcné právo užívání";
  t.typy.at(2, 31) = "Správa nemovitostí ve vlastnictví obce";
  // 3 text, 5 identity, 7 share, 8 partner's identity, 9 type, 10, 11 partners.
  const std::vector<std::vector<std::string>> rows = {
      {"", "", "", "Obec X", "", "00250001", "", "1/2", "", "31"},
      {"", "", "", "Jan Novák", "", "701231/1234", "", "1/4", "", "30"},
      {"", "", "", "Stát", "", "1/01", "", "1/8", "", "30"},
      {"", "", "", "SJM Novák Jan a Nováková Eva", "", "701231/1234", "", "1/8", "755101/2222", "30"},
      {"", "", "", "Eva Nováková", "", "755101/2222", "", "", "", "24"},
      {"", "", "", "SJM A a B", "", "1", "", "1/8", "2", "24", "A, Dlouhá 1", "B, Krátká 2"}};
  t.s.matRadkyA.dimension(11, static_cast<int>(rows.size()) - 1);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) t.s.matRadkyA.at(c, r) = rows[r][c];
  t.fill(1);
  const platform::GridModel& g = t.x.grid(1);
  const std::vector<std::vector<std::string>> want = {
      {"Jan Novák", "701231/1234", "1/4"},
      {"SJM Novák Jan a Nováková Eva", "701231/1234", "1/8"},  // identical partner names: two lines
      {"", "755101/2222", ""},
      {"Věcné právo užívání", "", ""},
      {"Eva Nováková", "755101/2222", ""},
      {"SJM A a B", "", "1/8"},  // different names: three lines
      {"A, Dlouhá 1", "1", ""},
      {"B, Krátká 2", "2", ""},
      {"Správa nemovitostí ve vlastnictví obce", "", ""},  // a type outside the list comes last
      {"Obec X", "00250001", "1/2"}};
  ASSERT_EQ(g.rows(), static_cast<int>(want.size()) + 1);
  for (int r = 1; r < g.rows(); ++r)
    EXPECT_EQ((std::vector<std::string>{g.text(r, 1), g.text(r, 2), g.text(r, 3)}), want[r - 1]) << r;
  // An LV without ownership rows shows one empty line.
  t.s.matRadkyA = Table::emptyTable();
  t.fill(1);
  EXPECT_EQ(t.x.grid(1).rows(), 2);
  EXPECT_EQ(t.x.grid(1).text(1, 1), "");
}

TEST(LvExtractRows, RozdelSeznamLaysKeysOutThreeALine) {
  Small t;
  const auto lines = t.x.RozdelSeznam("2000050000,2000070000,1000120000,2000010000,2000030000", 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("st.12"), std::string::npos);
  EXPECT_LT(lines[0].find("st.12"), lines[0].find("1"));
  EXPECT_NE(lines[1].find("5"), std::string::npos);
  EXPECT_NE(lines[1].find("7"), std::string::npos);
}

TEST(LvExtractLayout, ColumnsShrinkToFitTheWindow) {
  // Digits 100 twips wide: section E's 129 digits would not fit.
  platform::FixedWidthMeasurer wide(platform::FontSpec{"MS Sans Serif", 10.0});
  LvExtract x(wide);
  const LvLayout& l = x.layout();
  for (int k = 1; k <= LvExtract::kSections; ++k)
    EXPECT_LE(x.grid(k).totalWidth(), l.innerWidth - l.gridLeft - 400 + 4) << k;
  EXPECT_EQ(x.grid(1).colWidth(0), 0);
  EXPECT_EQ(x.grid(2).colWidth(6), 0);
  EXPECT_EQ(x.grid(6).text(0, 0), " Listina");
  EXPECT_EQ(x.grid(5).text(0, 1), "Vztah pro");
  // Narrow digits: each column is its number of "9" digits wide.
  platform::FixedWidthMeasurer narrow(platform::FontSpec{"MS Sans Serif", 4.0});
  LvExtract y(narrow);
  EXPECT_DOUBLE_EQ(y.grid(1).colWidth(1), 98 * 40.0);
  // The button row: "Nový výběr" after "Náhled" with the gap between
  // "Tisk" at the grids' edge and "Náhled".
  EXPECT_DOUBLE_EQ(l.vyberLeft(), 2520 + 1212 + (2520 - 240 - 1452));
}

TEST(LvLinks, KeysOfOwnersAndParcels) {
  EXPECT_EQ(KlicVlastnika("Ing. Jan Novák, Hlavní 1", "701231/1234"), "Novák,");
  EXPECT_EQ(KlicVlastnika("Obec Ředhošť, č.p. 1", "00250001"), "Obec Ředhošť");
  EXPECT_EQ(KlicVlastnika("Jan Novák", ""), "Novák");
  EXPECT_EQ(PrvniPolozka(",a"), ",a");
  EXPECT_EQ(PrvniPolozka("abc"), "abc");
  EXPECT_EQ(SpojPredpony("st. 12 45/1"), "st.12 45/1");
  EXPECT_EQ(SpojPredpony("PK 3 x"), "PK3 x");
  EXPECT_EQ(SpojPredpony("12"), "12");
  EXPECT_EQ(parcelWords("   st. 12    45/1  "), (std::vector<std::string>{"st.12", "45/1"}));
  // Only words that are parcel numbers are offered.
  EXPECT_EQ(parcelWords("budova č.p. 12"), (std::vector<std::string>{"12"}));
  EXPECT_TRUE(parcelWords("bez zápisu").empty());
}

TEST(LvLinks, RequestsFollowTheSectionAndColumnAndAreClamped) {
  platform::GridModel g(3, 6);
  g.setText(1, 1, "          st.12          45/1");
  results::OznacOdkaz(g, 1, 1);
  g.setText(2, 1, " OS: Jan Novák, Hlavní 1");
  g.setText(2, 3, "701231/1234");
  results::OznacOdkaz(g, 2, 1);
  results::OznacOdkaz(g, 2, 3);
  const LinkTargets all = LinkTargets::all();
  // B1 acts like C and D.
  for (int index : {3, 4, 5}) {
    const auto q = linkRequest(g, index, 1, 1, all);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->target, LinkTarget::Parcel);
    EXPECT_EQ(q->choices, (std::vector<std::string>{"st.12", "45/1"}));
  }
  const auto owner = linkRequest(g, 6, 2, 1, all);
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->target, LinkTarget::Owner);
  EXPECT_EQ(owner->mode, 1);
  EXPECT_EQ(owner->key, "Novák,");
  const auto rc = linkRequest(g, 6, 2, 3, all);
  ASSERT_TRUE(rc);
  EXPECT_EQ(rc->mode, 2);
  EXPECT_EQ(rc->key, "7012311234");
  // Outside the grid: the nearest cell; a switched-off target: nothing.
  EXPECT_FALSE(linkRequest(g, 6, 99, 99, all));
  const auto clamped = linkRequest(g, 6, 99, 3, all);
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->key, "7012311234");
  EXPECT_FALSE(linkRequest(g, 4, 1, 1, LinkTargets{}));
  EXPECT_FALSE(linkRequest(g, 4, 0, 0, all));
}

}  // namespace
}  // namespace velan::lv
