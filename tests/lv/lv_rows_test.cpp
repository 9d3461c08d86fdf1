// The LV extract's section rows on small hand-made tables, as case tables:
// section A by right type, building and unit lines of B1, C and D, the
// document line field by field, section E's head, section F's parcels of
// every kind, the parcel lists (tab-separated items, any length), the
// columns sized to what they hold, and the keys of the link cells.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "lv/lv_extract.h"
#include "lv/lv_links.h"
#include "platform/item_columns.h"
#include "results/links.h"
#include "store/columns.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"
#include "support/store_testing.h"

namespace velan::lv {
namespace {

using platform::GridModel;
using store::Table;
namespace col = store::col;
namespace res = store::res;

// Rows counted from 0, as the section routines give them.
Table rowTable(int lastField, const std::vector<std::vector<std::string>>& rows) {
  Table t;
  t.dimension(lastField, static_cast<int>(rows.size()) - 1);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) t.at(c, r) = rows[r][c];
  return t;
}

struct Small {
  store::TableSet set;
  store::LvIndexes ix;
  Table typy;
  store::CodeListCollection lists;
  platform::FixedWidthMeasurer m;  // 80 twips a character
  LvExtract x{m, LvLayout{}, LinkTargets::all()};
  store::LvSections s;
  Small() {
    typy.dimension(11, 100);
    typy.at(2, 32) = "Věcné břemeno";
    typy.at(8, 32) = "C";
    typy.at(2, 40) = "Věcné břemeno cesty";
    typy.at(8, 40) = "C";
    // Parcels 7 and 5/1 (KN land parcels).
    set.matTabPAR = store::testing::makeTable(26, {{}, {}});
    for (int r = 1; r <= 2; ++r) set.matTabPAR.at(col::PAR::DRUH_CISLOVANI_PAR, r) = "2";
    set.matTabPAR.at(col::PAR::KMENOVE_CISLO_PAR, 1) = "7";
    set.matTabPAR.at(col::PAR::KMENOVE_CISLO_PAR, 2) = "5";
    set.matTabPAR.at(col::PAR::PODDELENI_CISLA_PAR, 2) = "1";
    s.matRadkyA = Table::emptyTable();
    s.matParcelyLV = Table::emptyTable();
    s.matRadkyE = Table::emptyTable();
    s.matJednotkyLV = Table::emptyTable();
    s.matDilyBPEJ = Table::emptyTable();
    s.matRadkyBCD = Table::emptyTable();
    store::CodeList typlis, dul;
    typlis.add("118", "Smlouva kupní");
    dul.add("9", "oprávnění pro");
    dul.add("7", "povinnost k");
    lists.add("TYPLIS", typlis);
    lists.add("DUL", dul);
  }
  void fill(int index) { x.gridinit(index, s, LvSources{set, ix, typy, lists}); }
  // A right of type 32 (section C) with the given cells of matD.
  void right(const std::map<int, std::string>& cells) {
    s.matRadkyBCD.dimension(res::D::kCount - 1, 0);
    s.matRadkyBCD.at(res::D::TYP_PRAVA, 0) = "32";
    for (const auto& [c, v] : cells) s.matRadkyBCD.at(c, 0) = v;
  }
};

// ---------------------------------------------------------------- section A

TEST(LvRows, SectionAListsEveryOwnershipRowByRightType) {
  Small t;
  t.typy.at(2, 24) = "Věcné právo užívání";
  t.typy.at(2, 31) = "Správa nemovitostí ve vlastnictví obce";
  // 3 text, 5 identity, 7 share, 8 partner's identity, 9 type, 10, 11 partners.
  t.s.matRadkyA = rowTable(11, {{"", "", "", "Obec X", "", "00250001", "", "1/2", "", "31"},
                                {"", "", "", "Jan Novák", "", "701231/1234", "", "1/4", "", "30"},
                                {"", "", "7", "", "OFO", "", "", "1/3", "", "30"},  // an owner without name or identifier
                                {"", "", "", "Stát", "", "1/01", "", "1/8", "", "30"},
                                {"", "", "", "SJM Novák Jan a Nováková Eva", "", "701231/1234", "", "1/8", "755101/2222", "30"},
                                {"", "", "", "Eva Nováková", "", "755101/2222", "", "", "", "24"},
                                {"", "", "", "SJM A a B", "", "1", "", "1/8", "2", "24", "A, Dlouhá 1", "B, Krátká 2"}});
  t.fill(1);
  const GridModel& g = t.x.grid(1);
  const std::vector<std::vector<std::string>> want = {
      {"Jan Novák", "701231/1234", "1/4"},
      {"", "", "1/3"},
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
  EXPECT_TRUE(g.isLink(2, 1)) << "the empty name cell of an owner";
  // A right type's name heads its rows: on paper it stands with the first.
  for (int r = 1; r < g.rows(); ++r) EXPECT_EQ(g.headingRow(r), r == 5 || r == 10) << r;
  // An LV without ownership rows shows one empty line: without any table,
  // or with the one row of empty cells that stands for none.
  for (const Table& none : {Table::emptyTable(), rowTable(11, {{}})}) {
    t.s.matRadkyA = none;
    t.fill(1);
    EXPECT_EQ(t.x.grid(1).rows(), 2);
    EXPECT_EQ(t.x.grid(1).rowTexts(1), std::vector<std::string>(4));
  }
}

// ------------------------------------------------------- sections B1, C, D

TEST(LvRows, BuildingLinesStandBelowTheirEntryAndUnitsLikeThem) {
  Small t;
  t.right({{res::D::BUDOVY_K, "č.p. 12,č.e. 3,č.p. 14,bez čp/če"}, {res::D::JEDNOTKY_K, "26/1|1|2"}});
  t.fill(4);
  const GridModel& g = t.x.grid(4);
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

TEST(LvRows, ParcelListsShowEveryParcelInColumnsOfItems) {
  // Sorted keys, three a line in B1, C and D, separated by tabs; the first
  // cell of each side's line is a link.
  Small t;
  t.right({{res::D::PARCELY_PRO, "2000050000,2000070000,1000120000,2000010000,2000030000"},
           {res::D::PARCELY_K, "2000450010"}});
  t.fill(4);
  const GridModel& g = t.x.grid(4);
  EXPECT_EQ(g.text(2, 1), "st.12\t1\t3");
  EXPECT_EQ(g.text(2, 2), "st.12\t1\t3");  // the pair of columns as one cell
  EXPECT_EQ(g.text(3, 1), "5\t7");
  EXPECT_EQ(g.text(2, 3), "45/1");
  EXPECT_TRUE(g.isLink(2, 1));
  EXPECT_TRUE(g.isLink(3, 1));
  EXPECT_TRUE(g.isLink(2, 3));
  EXPECT_FALSE(g.isLink(2, 2));
  // The columns hold a whole line of items: 3 items at the stop of the
  // widest ("st.12" and a gap of two digits).
  const double stop = platform::itemStop(g, t.m);
  EXPECT_DOUBLE_EQ(stop, 7 * 80.0);
  EXPECT_GE(g.colWidth(1) + g.colWidth(2), 2 * stop + 80.0);

  // RozdelSeznam: n items a line, as many lines as the list needs (no end
  // at 1001 lines): 3500 parcels in 1167 lines, every one of them there.
  std::string keys;
  for (int i = 1; i <= 3500; ++i) keys += (i > 1 ? "," : "") + store::ParKlic("2", std::to_string(i), "", "");
  const auto lines = t.x.RozdelSeznam(keys, 3);
  ASSERT_EQ(lines.size(), 1167u);
  std::size_t items = 0;
  for (const auto& l : lines) items += platform::itemsOf(l).size();
  EXPECT_EQ(items, 3500u);
  EXPECT_EQ(lines.back(), "3499\t3500");
  EXPECT_EQ(t.x.RozdelSeznam("2000050000", 4), std::vector<std::string>{"5"});
  // In E four a line, on the row of the label and below it.
  t.s.matRadkyE = rowTable(res::E::kCount - 1, {{"", "", "", "Smlouva kupní", "", "", "", ""}});
  t.s.matRadkyE.at(res::E::PARCELY, 0) = "2000010000,2000020000,2000030000,2000040000,2000050000";
  t.fill(6);
  const GridModel& e = t.x.grid(6);
  EXPECT_EQ(e.text(4, 0), "    parcely:  ");
  EXPECT_EQ(e.text(4, 1), "1\t2\t3\t4");
  EXPECT_EQ(e.text(5, 1), "5");
  EXPECT_TRUE(e.isLink(5, 1));
}

// ------------------------------------------------------------ documents

TEST(LvRows, DocumentLineNamesEachFieldItHas) {
  using L = col::LISTIN;
  constexpr int kPrefix = L::kCount;  // the register prefix the import appends
  struct Case {
    const char* what;
    std::map<int, std::string> fields;
    std::string rest;  // after "   Listina:   Smlouva kupní"
  };
  const std::vector<Case> cases = {
      {"type only", {}, ""},
      {"further data", {{L::KODY_LDU, "9;7"}}, " oprávnění pro, povinnost k"},
      {"unknown further data", {{L::KODY_LDU, "55"}}, ""},
      {"number", {{L::PORADOVE_CISLO_ZHOTOVITELE, "1065"}}, " 1065"},
      {"number and year", {{L::PORADOVE_CISLO_ZHOTOVITELE, "1065"}, {L::ROK_ZHOTOVITELE, "01.01.1991 00:00:00"}},
       " 1065/91"},
      {"register prefix",
       {{kPrefix, "RI"}, {L::PORADOVE_CISLO_ZHOTOVITELE, "1065"}, {L::ROK_ZHOTOVITELE, "01.01.1991 00:00:00"}},
       " RI 1065/91"},
      {"prefix of several words",
       {{kPrefix, "168 EX"}, {L::PORADOVE_CISLO_ZHOTOVITELE, "1787"}, {L::ROK_ZHOTOVITELE, "01.01.2016 00:00:00"}},
       " 168 EX 1787/16"},
      {"prefix alone", {{kPrefix, "13D"}}, " 13D"},
      {"year alone", {{L::ROK_ZHOTOVITELE, "01.01.1991 00:00:00"}}, ""},
      {"maker", {{L::ZHOTOVITEL, "Okresní soud"}}, " Okresní soud"},
      {"maker and note", {{L::ZHOTOVITEL, "Exekutorský úřad"}, {L::DOPLNENI_ZHOTOVITELE, "č.j. 12/3"}},
       " Exekutorský úřad č.j. 12/3"},
      {"PolVZ note", {{L::DOPLNENI_ZHOTOVITELE, "POLVZ:5732008  SPIS:123456"}}, " POLVZ:573/2008"},
      {"PolVZ note in small letters", {{L::DOPLNENI_ZHOTOVITELE, "polvz:12008"}}, " polvz:1/2008"},
      {"description on one line", {{L::POPIS, "Smlouva\r\no převodu\r\n"}}, " Smlouva o převodu"},
      {"date made", {{L::DATUM_VYHOTOVENI, "14.11.2007 00:00:00"}}, " ze dne 14.11.2007."},
      {"date of legal force", {{L::DATUM_PRAV_MOCI, "20.11.2007 00:00:00"}}, " Právní moc ke dni 20.11.2007"},
      {"dates that are none", {{L::DATUM_VYHOTOVENI, "x"}, {L::DATUM_PRAV_MOCI, "31.02.2007"}}, ""},
      {"everything, in order",
       {{L::KODY_LDU, "9"},
        {kPrefix, "RI"},
        {L::PORADOVE_CISLO_ZHOTOVITELE, "1065"},
        {L::ROK_ZHOTOVITELE, "01.01.1991 00:00:00"},
        {L::ZHOTOVITEL, "Okresní soud"},
        {L::DOPLNENI_ZHOTOVITELE, "POLVZ:5732008"},
        {L::POPIS, "o převodu"},
        {L::DATUM_VYHOTOVENI, "14.11.2007 00:00:00"},
        {L::DATUM_PRAV_MOCI, "20.11.2007 00:00:00"}},
       " oprávnění pro RI 1065/91 Okresní soud POLVZ:573/2008 o převodu ze dne 14.11.2007. Právní moc ke dni "
       "20.11.2007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Small t;
    t.set.matTabLISTIN = store::testing::makeTable(kPrefix, {{"1", "118"}});
    for (const auto& [f, v] : c.fields) t.set.matTabLISTIN.at(f, 1) = v;
    EXPECT_EQ(documentLine(t.set, 1, t.lists), "   Listina:   Smlouva kupní" + c.rest);
    // The number as section E shows it.
    const auto number = c.fields.find(L::PORADOVE_CISLO_ZHOTOVITELE);
    if (number != c.fields.end() || c.fields.count(kPrefix)) {
      EXPECT_NE(("   Listina:   Smlouva kupní" + c.rest).find(store::documentNumber(t.set.matTabLISTIN, 1)),
                std::string::npos);
    }
  }
  Small t;
  // A table without the appended column has no prefix (its last field is a
  // field of the file).
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118", "popis", "", "", "14.11.2007 00:00:00",
                                                       "Okresní soud", "23 D-508", "01.01.2007 00:00:00", "",
                                                       "", "", "", "20.11.2007 00:00:00", "9"}});
  EXPECT_EQ(documentLine(t.set, 1, t.lists),
            "   Listina:   Smlouva kupní oprávnění pro 23 D-508/07 Okresní soud popis ze dne 14.11.2007. Právní moc "
            "ke dni 20.11.2007");
  EXPECT_EQ(store::documentNumber(t.set.matTabLISTIN, 1), "23 D-508/07");
  // A bare record still names its type; a row outside the table gives nothing.
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118"}});
  EXPECT_EQ(documentLine(t.set, 1, t.lists), "   Listina:   Smlouva kupní");
  EXPECT_EQ(documentLine(t.set, 2, t.lists), "");
  EXPECT_EQ(store::documentNumber(t.set.matTabLISTIN, 2), "");
  // In section C every document of a right gets its line.
  t.set.matTabLISTIN = store::testing::makeTable(14, {{"1", "118"}, {"2", "118", "", "", "", "", "", "7"}});
  t.right({{res::D::RADKY_LISTIN, "1,2"}});
  t.fill(4);
  EXPECT_EQ(t.x.grid(4).text(2, 0), "   Listina:   Smlouva kupní");
  EXPECT_EQ(t.x.grid(4).text(3, 0), "   Listina:   Smlouva kupní 7");
}

TEST(LvRows, SectionEHeadShowsTheNumberAndThePolVzNumber) {
  using L = col::LISTIN;
  Small t;
  t.set.matTabLISTIN = store::testing::makeTable(L::kCount, {{"1", "118"}});
  t.set.matTabLISTIN.at(L::DOPLNENI_ZHOTOVITELE, 1) = "POLVZ:5732008";
  t.s.matRadkyE = rowTable(res::E::kCount - 1, {{"1", "", "", "Smlouva  kupní", "", "Z-15000001/1997-306", "RI 1065/91"},
                                                {"1", "", "", "Smlouva kupní", "", "V-12/2001-306\\druhý text", ""}});
  t.fill(6);
  const GridModel& g = t.x.grid(6);
  EXPECT_EQ(g.text(2, 0), "*  Smlouva  kupní  RI 1065/91");
  EXPECT_EQ(g.text(2, 1), g.text(2, 0));
  EXPECT_EQ(g.text(2, 2), "POLVZ:573/2008");  // only with two blanks in the type text
  EXPECT_EQ(g.text(2, 5), "Z-15000001/1997-306");
  EXPECT_EQ(g.text(5, 0), "*  Smlouva kupní");
  EXPECT_EQ(g.text(5, 2), "");
  EXPECT_EQ(g.text(5, 5), "V-12/2001-306");
  EXPECT_EQ(g.text(6, 0), "    druhý text");
  // The proceedings column holds its designation whole.
  EXPECT_GE(g.colWidth(5), t.m.textWidth("Z-15000001/1997-306"));
  EXPECT_EQ(results::polVzNumber("12 POLVZ:x"), "12");  // a first word of fewer than four characters
  EXPECT_EQ(results::polVzNumber("jiná poznámka"), "");
}

// ---------------------------------------------------------------- section F

TEST(LvRows, SoilPartsOfOneParcelAreGroupedAfterSorting) {
  Small t;
  // Parts of parcel 7 (row 1) stored apart, with a part of 5/1 between.
  t.s.flagF = 0;
  t.s.matDilyBPEJ = rowTable(8, {{"2", "", "", "", "50100", "10", "1"},
                                 {"2", "", "", "", "30100", "20", "2"},
                                 {"2", "", "", "", "40100", "30", "1"},
                                 {"2", "", "", "", "9999999999", "5", "1"}});
  t.fill(7);
  const GridModel& g = t.x.grid(7);
  ASSERT_EQ(g.rows(), 5);
  EXPECT_EQ(g.text(1, 1), "5/1");
  EXPECT_EQ(g.text(2, 1), "7");
  EXPECT_EQ(g.text(2, 2), "40100");
  EXPECT_EQ(g.text(3, 1), "");
  EXPECT_EQ(g.text(3, 2), "50100");
  EXPECT_TRUE(g.isLink(2, 1));
  EXPECT_FALSE(g.isLink(3, 1));
  EXPECT_TRUE(g.isLink(3, 2));
  // A code beyond 32 bits opens no list, so it is no link and asks for none.
  EXPECT_EQ(g.text(4, 2), "9999999999");
  EXPECT_FALSE(g.isLink(4, 2));
  EXPECT_FALSE(linkRequest(g, 7, 4, 2, LinkTargets::all()));
  EXPECT_EQ(linkRequest(g, 7, 3, 2, LinkTargets::all())->mode, 50100);
  EXPECT_EQ(g.colAlignment(3), platform::HAlign::Right);
}

// The section grids follow the lists' alignment rule, whatever an LV's rows
// hold: the areas of sections B and F stand right (also with one soil part,
// or none), every other column left (a parcel "7", a BPEJ code, an
// identifier of digits).
TEST(LvRows, SectionGridsAlignByTheListsRule) {
  using platform::HAlign;
  for (const int parts : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(parts) + " soil parts");
    Small t;
    std::vector<std::vector<std::string>> rows = {{"2", "", "", "", "50100", "10", "1"},
                                                  {"2", "", "", "", "30100", "20", "2"}};
    rows.resize(static_cast<std::size_t>(parts));
    t.s.flagF = 0;
    t.s.matDilyBPEJ = parts ? rowTable(8, rows) : Table::emptyTable();
    for (int k = 1; k <= LvExtract::kSections; ++k) t.fill(k);
    const std::vector<std::vector<HAlign>> want = {
        {},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Right, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Left},
        {HAlign::Left, HAlign::Left, HAlign::Left, HAlign::Right, HAlign::Left},
    };
    for (int k = 1; k <= LvExtract::kSections; ++k) {
      const GridModel& g = t.x.grid(k);
      ASSERT_EQ(static_cast<std::size_t>(g.cols()), want[static_cast<std::size_t>(k)].size()) << k;
      for (int c = 0; c < g.cols(); ++c)
        EXPECT_EQ(g.colAlignment(c), want[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)])
            << "section " << k << " column " << c;
    }
  }
}

TEST(LvRows, SectionFShowsParcelsOfEveryKindAndTheirKeys) {
  // A building parcel keeps its "st.": st. 12 is not parcel 12, and its
  // link opens st. 12.
  using P = col::PAR;
  struct Case {
    const char* what;
    std::map<int, std::string> par;
    std::string prefix, number, key;
  };
  const std::vector<Case> cases = {
      {"KN building", {{P::DRUH_CISLOVANI_PAR, "2"}, {P::DRUPOZ_KOD, "13"}}, " ", "st.12", "st.12"},
      {"KN land", {{P::DRUH_CISLOVANI_PAR, "2"}}, " ", "12", "12"},
      {"EN", {{P::PAR_TYPE, "PZE"}, {P::ZDPAZE_KOD, "3"}, {P::DRUH_CISLOVANI_PAR, "2"}}, "EN", "12", "EN12"},
      {"PK building", {{P::PAR_TYPE, "PZE"}, {P::ZDPAZE_KOD, "4"}, {P::DRUH_CISLOVANI_PAR, "1"}}, "PK", "st.12",
       "PKst.12"},
      {"PK land", {{P::PAR_TYPE, "PZE"}, {P::ZDPAZE_KOD, "4"}, {P::DRUH_CISLOVANI_PAR, "2"}}, "PK", "12", "PK12"},
      {"PP building", {{P::PAR_TYPE, "PZE"}, {P::ZDPAZE_KOD, "6"}, {P::DRUH_CISLOVANI_PAR, "1"}}, "PP", "st.12",
       "PPst.12"},
      {"JK building", {{P::PAR_TYPE, "PZE"}, {P::KATUZE_KOD_PUV, "1"}, {P::DRUH_CISLOVANI_PAR, "1"}}, "JK", "st.12",
       "JKst.12"},
      {"JK land", {{P::PAR_TYPE, "PZE"}, {P::KATUZE_KOD_PUV, "1"}, {P::DRUH_CISLOVANI_PAR, "2"}}, "JK", "12", "JK12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Small t;
    t.set.matTabPAR = store::testing::makeTable(26, {{}});
    t.set.matTabPAR.at(P::KMENOVE_CISLO_PAR, 1) = "12";
    for (const auto& [f, v] : c.par) t.set.matTabPAR.at(f, 1) = v;
    const std::string kind = store::DruhCislaPar(t.set.matTabPAR, 1);
    t.s.flagF = 0;
    t.s.matDilyBPEJ = rowTable(8, {{kind, "", "", "", "50100", "10", "1"}});
    t.fill(7);
    const GridModel& g = t.x.grid(7);
    EXPECT_EQ(g.text(1, 0), c.prefix);
    EXPECT_EQ(g.text(1, 1), c.number);
    EXPECT_EQ(g.text(1, 4), store::ParKlic(kind, "12", "", "") + "50100");
    const auto q = linkRequest(g, 7, 1, 1, LinkTargets::all());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->target, LinkTarget::Parcel);
    EXPECT_EQ(q->key, c.key);
  }
}

// ----------------------------------------------------------------- layout

TEST(LvLayout, ColumnsShrinkToFitTheWindow) {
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

TEST(LvLayout, ColumnsAreSizedToWhatTheyHold) {
  Small t;
  // Section B: a long designation with its marks, a short text column.
  t.set.matTabPAR.at(col::PAR::KMENOVE_CISLO_PAR, 1) = "12345";
  t.set.matTabPAR.at(col::PAR::PODDELENI_CISLA_PAR, 1) = "123";
  t.set.matTabPAR.at(col::PAR::DIL_PARCELY, 1) = "4";
  t.s.flagB = 0;
  t.s.matParcelyLV.dimension(res::Par::kCount - 1, 0);
  t.s.matParcelyLV.at(res::Par::DRUH, 0) = "2";
  t.s.matParcelyLV.at(res::Par::RADEK_PAR, 0) = "1";
  t.s.matParcelyLV.at(res::Par::CISLO_LV, 0) = "";
  t.s.matParcelyLV.at(res::Par::RADEK_OBJEKTU, 0) = "-1";  // an object of a proceeding: "P "
  t.fill(2);
  const GridModel& b = t.x.grid(2);
  int row = 0;
  for (int r = 1; r < b.rows(); ++r)
    if (b.isLink(r, 0)) row = r;
  ASSERT_GT(row, 0);
  EXPECT_EQ(b.text(row, 0), "P 12345/123/4");
  EXPECT_GE(b.colWidth(0), t.m.textWidth(b.text(row, 0)) + 80);
  // What the window leaves room for: every column at least its widest word
  // and its line of items; a column gives up what it has to spare first.
  t.s.matRadkyE = rowTable(res::E::kCount - 1, {{"", "", "", "Smlouva kupní", "", "Z-15000001/1997-306"}});
  t.s.matRadkyE.at(res::E::PARCELY, 0) =
      "2123450010,2123450020,2123450030,2123450040,2123450050,2123450060,2123450070,2123450080";
  t.fill(6);
  const GridModel& e = t.x.grid(6);
  const double line = platform::lineWidth(e.text(4, 1), platform::itemStop(e, t.m), t.m);
  EXPECT_EQ(e.text(4, 1), "12345/1\t12345/2\t12345/3\t12345/4");
  EXPECT_GE(e.colWidth(1), line);
  EXPECT_GE(e.colWidth(5), t.m.textWidth("Z-15000001/1997-306"));
  EXPECT_LE(e.totalWidth(), t.x.room() + 2);
  // A narrow room: the words and the items still whole, the grid wider.
  t.x.setRoom(3000);
  EXPECT_GE(e.colWidth(1), line);
  EXPECT_GE(e.colWidth(5), t.m.textWidth("Z-15000001/1997-306"));
  EXPECT_GE(e.colWidth(0), t.m.textWidth("parcely:"));
  // A wide one: the head row's columns as designed, no column narrower.
  t.x.setRoom(40000);
  LvExtract designed(t.m);
  for (int c = 0; c < e.cols(); ++c) EXPECT_GE(e.colWidth(c), designed.grid(6).colWidth(c)) << c;
}

// ------------------------------------------------------------------ links

TEST(LvLinks, KeysOfOwnersAndParcels) {
  EXPECT_EQ(KlicVlastnika("Ing. Jan Novák, Hlavní 1", "701231/1234"), "Novák");  // the name ends at the comma
  EXPECT_EQ(KlicVlastnika("Obec Ředhošť, č.p. 1", "00250001"), "Obec Ředhošť");
  EXPECT_EQ(KlicVlastnika("Jan Novák", ""), "Novák");
  EXPECT_EQ(PrvniPolozka(",a"), ",a");
  EXPECT_EQ(PrvniPolozka("abc"), "abc");
  EXPECT_EQ(SpojPredpony("st. 12 45/1"), "st.12 45/1");
  EXPECT_EQ(SpojPredpony("PK 3 x"), "PK3 x");
  EXPECT_EQ(SpojPredpony("12"), "12");
  EXPECT_EQ(parcelWords("   st. 12    45/1  "), (std::vector<std::string>{"st.12", "45/1"}));
  EXPECT_EQ(parcelWords("st.12\t45/1\tPK 7"), (std::vector<std::string>{"st.12", "45/1", "PK7"}));
  // Only words that are parcel numbers are offered.
  EXPECT_EQ(parcelWords("budova č.p. 12"), (std::vector<std::string>{"12"}));
  EXPECT_TRUE(parcelWords("bez zápisu").empty());
}

TEST(LvLinks, RequestsFollowTheSectionAndColumnAndAreClamped) {
  GridModel g(4, 6);
  g.setText(1, 1, "st.12\t45/1");
  results::OznacOdkaz(g, 1, 1);
  g.setText(2, 1, "st.7");
  results::OznacOdkaz(g, 2, 1);
  g.setText(3, 1, " OS: Jan Novák, Hlavní 1");
  g.setText(3, 3, "701231/1234");
  results::OznacOdkaz(g, 3, 1);
  results::OznacOdkaz(g, 3, 3);
  const LinkTargets all = LinkTargets::all();
  struct Case {
    int index, row, col;
    std::optional<std::pair<LinkTarget, std::string>> want;  // target and key, or the choices
  };
  const std::vector<Case> cases = {
      // A cell that names several parcels opens the choice, in B1 as in C,
      // D and E; one parcel opens directly.
      {3, 1, 1, std::pair{LinkTarget::Parcel, "choice st.12 45/1"}},
      {4, 1, 1, std::pair{LinkTarget::Parcel, "choice st.12 45/1"}},
      {5, 1, 1, std::pair{LinkTarget::Parcel, "choice st.12 45/1"}},
      {6, 1, 1, std::pair{LinkTarget::Parcel, "choice st.12 45/1"}},
      {4, 2, 1, std::pair{LinkTarget::Parcel, "st.7"}},
      {6, 2, 1, std::pair{LinkTarget::Parcel, "st.7"}},
      // Owners of section E by name and by number.
      {6, 3, 1, std::pair{LinkTarget::Owner, "1 Novák"}},
      {6, 3, 3, std::pair{LinkTarget::Owner, "2 7012311234"}},
      // Outside the grid: the nearest cell.
      {6, 99, 3, std::pair{LinkTarget::Owner, "2 7012311234"}},
      {6, 99, 99, std::nullopt},
      {4, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.row) + " " + std::to_string(c.col));
    const auto q = linkRequest(g, c.index, c.row, c.col, all);
    ASSERT_EQ(q.has_value(), c.want.has_value());
    if (!q) continue;
    EXPECT_EQ(q->target, c.want->first);
    std::string got;
    if (q->target == LinkTarget::Owner) got = std::to_string(q->mode) + " " + q->key;
    else if (!q->choices.empty())
      for (const auto& d : q->choices) got += (got.empty() ? "choice " : " ") + d;
    else got = q->key;
    EXPECT_EQ(got, c.want->second);
  }
  // A switched-off target: nothing.
  EXPECT_FALSE(linkRequest(g, 4, 1, 1, LinkTargets{}));
}

}  // namespace
}  // namespace velan::lv
