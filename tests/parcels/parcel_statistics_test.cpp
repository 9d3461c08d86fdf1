// The parcel statistics of a territory: the counting rules on small tables
// (the four-parcel example and the edge cases), the grid rows and hectares,
// and a generated territory against the generator's ground truth.
#include "parcels/parcel_statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/text.h"
#include "store/columns.h"
#include "support/generated_store_testing.h"
#include "support/store_testing.h"
#include "support/truth_testing.h"

namespace velan::parcels {
namespace {

using P = store::col::PAR;
using B = store::col::BUD;
using Cells = std::map<int, std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Builds a store table from sparse rows: each Cells maps a column index to its text and every
// other cell stays empty. A key at or above `count` would index past the row. makeTable gets
// `count - 1`, the highest column index. For example, table(B::kCount, {{{B::CISLO_DOMOVNI,
// "12"}}}) gives one row with only that column filled.
store::Table table(int count, const std::vector<Cells>& rows) {
  store::testing::Rows rs;
  for (const Cells& c : rows) {
    std::vector<std::string> r(static_cast<std::size_t>(count));
    for (const auto& [f, v] : c) r[static_cast<std::size_t>(f)] = v;
    rs.push_back(r);
  }
  return store::testing::makeTable(count - 1, rs);
}

// Empty arguments leave use, part and building link blank, and PAR_TYPE is always "PKN". The tests
// change PAR_TYPE or CISLO_PKN afterwards where they need other parcels.
Cells parcel(const char* kind, const char* area, const char* use = "", const char* part = "", const char* bud = "") {
  return {{P::DRUPOZ_KOD, kind}, {P::VYMERA_PARCELY, area}, {P::ZPVYPA_KOD, use}, {P::DIL_PARCELY, part},
          {P::RADEK_BUD, bud},   {P::PAR_TYPE, "PKN"}};
}

// Each line is converted to cp1250 and ended with CRLF before NactiCiselnikyText parses the whole
// text. The kind-14 name holds doubled quotes so the grid can show that they are dropped.
store::CodeListCollection lists() {
  store::CodeListCollection c;
  std::string text;
  for (const char* l : {"&BDRUPOZ;KOD N2;NAZEV T60", "&DDRUPOZ;2;\"orná půda\"", "&DDRUPOZ;13;\"zastavěná plocha\"",
                        "&DDRUPOZ;14;\"ostatní \"\"plocha\"\"\"", "&BZPVYPO;KOD N2;NAZEV T60", "&DZPVYPO;5;\"silnice\"",
                        "&BZPVYBU;KOD N2;NAZEV T60", "&DZPVYBU;3;\"garáž\""})
    text += platform::utf8ToCp1250(l) + "\r\n";
  store::NactiCiselnikyText(text, c);
  return c;
}

// The four parcels of the example: kind 2 with 1000 m²; kind 2 with 500 m²,
// a part; kind 13 with 300 m² and a house of use 3; kind 14 with 2000 m²
// and use 5.
store::TableSet fourParcels() {
  store::TableSet s;
  s.matTabPAR = table(P::kCount, {parcel("2", "1000"), parcel("2", "500", "", "1"), parcel("13", "300", "", "", "1"),
                                  parcel("14", "2000", "5")});
  // Parcel three has RADEK_BUD "1", which points at this single building row: house number 12,
  // type 1, use 3.
  s.matTabBUD = table(B::kCount, {{{B::CISLO_DOMOVNI, "12"}, {B::TYPBUD_KOD, "1"}, {B::ZPVYBU_KOD, "3"}}});
  return s;
}

// Areas come out in hectares. Kind 2 has 1000 + 500 m², which is 0.15 ha, with 2 parcels and 1
// part, and it repeats in the "zemědělská půda" subtotal. Celkem is 3800 m², which is 0.38 ha,
// with 4 parcels, and the subtotal is not added again.
TEST(ParcelStatistics, TheFourParcelExample) {
  // The empty table stands where the ownership-type table goes; nothing here counts owners.
  const StatistikaKU s = spocitejStatistiku(fourParcels(), store::Table());
  const Rows rows = statisticsRows(s, lists(), ',');
  const Rows expected = {
      {"orná půda", "0,15", "2", "1", "", "", "", ""},
      {"zemědělská půda", "0,15", "2", "1", "", "", "", ""},
      {"zastavěná plocha", "0,03", "1", "0", "", "", "", ""},
      {"", "", "", "", "garáž", "0,03", "1", "0"},
      {"ostatní plocha", "0,2", "1", "0", "", "", "", ""},  // double quotes removed
      {"", "", "", "", "silnice", "0,2", "1", "0"},
      {"Celkem", "0,38", "4", "1", "", "", "", ""},
  };
  // The extra row is the caption row, whose first cell is "Druh pozemku".
  ASSERT_EQ(rows.size(), expected.size() + 1);
  EXPECT_EQ(rows[0][0], "Druh pozemku");
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 1], expected[i]) << "row " << i + 1;
  EXPECT_EQ(s.lngDomySPopCisly, 1);
  EXPECT_EQ(s.lngStavbySEvCisly, 0);
  EXPECT_EQ(s.lngPocetParcelPZE, 0);
  // There are no PZE parcels, so the PZE area is 0 and formats as "0".
  EXPECT_EQ(platform::hectaresText(s.dblVymeraPZE), "0");
}

TEST(ParcelStatistics, EdgeCasesOfTheCountingRules) {
  using V = store::col::VLA;
  using T = store::col::TEL;
  store::TableSet set;
  Cells linked = parcel("2", "700");
  linked[P::CISLO_PKN] = "12/3";  // linked to a KN parcel: counts nowhere
  linked[P::RADEK_BUD] = "1";
  Cells pze = parcel("", "40");
  pze[P::PAR_TYPE] = "PZE";  // simplified evidence without a kind
  Cells pzeKind = parcel("7", "60");
  pzeKind[P::PAR_TYPE] = "PZE";
  set.matTabPAR = table(P::kCount, {linked, pze, pzeKind,
                                    parcel("13", "100", "", "", "2"),  // both parcels under one house
                                    parcel("13", "50", "", "", "2"),
                                    parcel("13", "10", "", "", "3"),   // registration number
                                    parcel("13", "20", "", "", "4"),   // a building without a number
                                    parcel("13", "5", "", "", "9"),    // a link to no building
                                    parcel("", "30", "5", "", "4"),    // use without kind: nowhere in the grid
                                    parcel("12", "0"),                 // area 0: no row, not in "Celkem"
                                    parcel("250", "10000", "220")});   // beyond the first ranges
  // RADEK_BUD values name these rows by position. "2" is house 2 with use 3, "3" is a building of
  // type 2, "4" has no number but has use 3, and "9" points past the table.
  set.matTabBUD = table(B::kCount, {{{B::CISLO_DOMOVNI, "1"}, {B::TYPBUD_KOD, "1"}},
                                    {{B::CISLO_DOMOVNI, "2"}, {B::TYPBUD_KOD, "1"}, {B::ZPVYBU_KOD, "3"}},
                                    {{B::CISLO_DOMOVNI, "3"}, {B::TYPBUD_KOD, "2"}},
                                    {{B::ZPVYBU_KOD, "3"}}});
  // Three rows carry a number, two of them equal, and one is empty. lngLV is expected to be 3.
  set.matTabTEL = table(T::kCount, {{{T::CISLO_TEL, "1"}}, {{T::CISLO_TEL, "2"}}, {}, {{T::CISLO_TEL, "2"}}});
  // The denominator is "2" only when a share is given, so the type-92 row has neither part.
  const auto own = [](const char* lv, const char* person, const char* type, const char* share) {
    return Cells{{V::CISLO_LV, lv}, {V::RADEK_OPSUB, person}, {V::TYPRAV_KOD, type}, {V::PODIL_CITATEL, share},
                 {V::PODIL_JMENOVATEL, share[0] ? "2" : ""}};
  };
  // Only persons 5 and 6 are expected to count as co-owners. Person 7 has type 92 and no share,
  // person 8 sits on LV 3, which no TEL row names, and the last row has no person.
  set.matTabVLA = table(V::kCount, {own("1", "5", "30", "1"), own("2", "5", "30", "1"),  // one owner, two LVs
                                    own("2", "6", "30", "1"), own("2", "7", "92", ""),   // no owner: not ownership
                                    own("3", "8", "30", "1"), own("1", "", "30", "1")});  // LV 3 has no title deed
  // Rows are indexed by the type code itself, so 100 rows let rows 30 and 92 hold section "1" and
  // section "3".
  store::Table typy;
  typy.dimension(store::col::TYPRAV::kCount - 1, 100);
  for (const auto& [code, section] : {std::pair{30, "1"}, std::pair{92, "3"}}) {
    typy.at(store::col::TYPRAV::KOD, code) = std::to_string(code);
    typy.at(store::col::TYPRAV::SEKCE, code) = section;
  }

  const StatistikaKU s = spocitejStatistiku(set, typy);
  // Two PZE parcels, with 40 + 60 = 100 m².
  EXPECT_EQ(s.lngPocetParcelPZE, 2);
  EXPECT_DOUBLE_EQ(s.dblVymeraPZE, 100);
  EXPECT_EQ(s.lngDomySPopCisly, 1) << "one house under two parcels counts once; the linked parcel's not at all";
  EXPECT_EQ(s.lngStavbySEvCisly, 1);
  EXPECT_EQ(s.lngLV, 3) << "three title deeds with a number, two of them alike";
  EXPECT_EQ(s.lngSpoluvlastnici, 2);
  // Building uses stay parcel figures: both parcels of the house, and the
  // building without a number.
  EXPECT_EQ(s.vyuzitiBudov.at(3), (Figures{170, 3, 0}));
  // Kind 13 is 100 + 50 + 10 + 20 + 5 = 185 m² over five parcels, including the one linked to no
  // building.
  EXPECT_EQ(s.druhy.at(13).at(0), (Figures{185, 5, 0}));
  EXPECT_EQ(s.druhy.at(kZemedelskaPuda).at(0), (Figures{60, 1, 0})) << "kind 7 only; the linked parcel is out";
  EXPECT_EQ(s.druhy.count(2), 0u);

  // With '.' as separator, the garáž line shows 170 m² as 0.017 ha. Celkem is 60 + 185 + 10000 =
  // 10245 m², which is 1.0245 ha over 7 parcels, and the kindless parcels stay out of it.
  const Rows rows = statisticsRows(s, lists(), '.');
  std::vector<std::string> firstColumn;
  for (const auto& r : rows) firstColumn.push_back(r[0]);
  EXPECT_EQ(firstColumn, (std::vector<std::string>{"Druh pozemku", "7", "zemědělská půda", "zastavěná plocha", "",
                                                   "250", "", "Celkem"}))
      << "a kind the list lacks by its code; kind 12 (area 0) has no row";
  EXPECT_EQ(rows[4][4], "garáž");
  EXPECT_EQ(rows[4][5], "0.017");
  EXPECT_EQ(rows[6][4], "220");
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"Celkem", "1.0245", "7", "0", "", "", "", ""}));
}

// A generated territory: every figure against the ground truth.
TEST(ParcelStatistics, GeneratedTerritoryAgreesWithTheGroundTruth) {
  // The same generated store as the menu tests. The expected figures below are rebuilt from its
  // facts, not from the tables.
  testing::GeneratedStore& g = testing::generatedStore({1200, 11});
  const StatistikaKU s = spocitejStatistiku(g.set, g.typy);

  std::map<int, std::map<int, Figures>> kinds;
  std::map<int, Figures> buildingUses;
  std::map<std::string, testing::Fields> buildings;
  for (const auto& b : g.facts("BUD")) buildings[b[2]] = b;
  std::set<std::string> houses, registered;
  std::int64_t pze = 0;
  double pzeArea = 0;
  for (const auto& f : g.facts("PAR")) {
    if (!f[12].empty()) continue;  // linked to a KN parcel
    const double area = std::stod(f[6]);
    const auto pieces = store::testing::splitText(f[2], '/');
    // Only a number splitting into three pieces with a non-empty third counts as a part. For
    // example, "120/4/1" gives 1 and "120/4" gives 0.
    const int part = pieces.size() == 3 && !pieces[2].empty() ? 1 : 0;
    const auto add = [&](Figures& x) {
      x.area += area;
      ++x.parcels;
      x.parts += part;
    };
    if (f[11] == "PZE") {
      ++pze;
      pzeArea += area;
    }
    if (!f[9].empty()) {
      const int kind = std::stoi(f[9]);
      add(kinds[kind][0]);
      // Kinds up to 8 also feed the subtotal key. The grid check at the end looks up the
      // "zemědělská půda" row under key 9.
      if (kind <= 8) add(kinds[kZemedelskaPuda][0]);
      if (!f[10].empty()) add(kinds[kind][std::stoi(f[10])]);
    }
    // The store links a parcel to the building that it identifies.
    if (f[7].empty() || f[8] != "a") continue;
    const testing::Fields& b = buildings.at(f[7]);
    // Sets keep each building once, however many parcels lead to it. Only kind-13 parcels add to a
    // building use, keyed by the building's field 7.
    if (b[3].rfind("č.p.", 0) == 0) houses.insert(f[7]);
    if (b[3].rfind("č.e.", 0) == 0) registered.insert(f[7]);
    if (f[9] == "13") add(buildingUses[std::stoi(b[7])]);
  }
  EXPECT_EQ(s.druhy, kinds);
  EXPECT_EQ(s.vyuzitiBudov, buildingUses);
  EXPECT_EQ(s.lngPocetParcelPZE, pze);
  EXPECT_DOUBLE_EQ(s.dblVymeraPZE, pzeArea);
  EXPECT_EQ(s.lngDomySPopCisly, static_cast<std::int64_t>(houses.size()));
  EXPECT_EQ(s.lngStavbySEvCisly, static_cast<std::int64_t>(registered.size()));
  EXPECT_GT(registered.size(), 0u);
  EXPECT_GT(pze, 0);

  std::set<std::string> lvs, owners;
  for (const auto& l : g.facts("LV")) lvs.insert(l[2]);
  // Owners are distinct persons with type "30" on an LV that the LV facts list.
  for (const auto& o : g.facts("OWN"))
    if (lvs.count(o[2]) && o[5] == "30") owners.insert(o[4]);
  EXPECT_EQ(s.lngLV, static_cast<std::int64_t>(lvs.size()));
  EXPECT_EQ(s.lngSpoluvlastnici, static_cast<std::int64_t>(owners.size()));

  // The grid: a row for every kind with an area, "Celkem" the sum of all
  // kinds but the subtotal, in hectares.
  const Rows rows = statisticsRows(s, g.lists, ',');
  // The subtotal is skipped in the sum so that its parcels are not counted twice. Kinds with no
  // area get no row and add nothing.
  Figures total;
  std::size_t kindRows = 0;
  for (const auto& [kind, uses] : kinds) {
    if (uses.at(0).area <= 0) continue;
    ++kindRows;
    if (kind == kZemedelskaPuda) continue;
    total.area += uses.at(0).area;
    total.parcels += uses.at(0).parcels;
    total.parts += uses.at(0).parts;
  }
  std::size_t shownKinds = 0;
  // Only rows with a non-empty first cell are counted: the caption, one per kind including the
  // subtotal, and Celkem, hence kindRows + 2.
  for (const auto& r : rows) shownKinds += !r[0].empty() ? 1 : 0;
  EXPECT_EQ(shownKinds, kindRows + 2) << "captions, kinds, Celkem";
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"Celkem", platform::hectaresText(total.area), std::to_string(total.parcels),
                                                   std::to_string(total.parts), "", "", "", ""}));
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      std::vector<std::string>{"zemědělská půda", platform::hectaresText(kinds[9][0].area),
                                               std::to_string(kinds[9][0].parcels), std::to_string(kinds[9][0].parts),
                                               "", "", "", ""}),
            rows.end());
}

}  // namespace
}  // namespace velan::parcels
