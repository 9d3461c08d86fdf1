// The BPEJ statistics, the building list and register and the unit list and
// register of a generated territory against the generator's ground truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/building_lists.h"
#include "bpej_buildings/frames.h"
#include "generated_territories.h"
#include "platform/text_measurer.h"
#include "support/store_testing.h"

namespace velan::bpej_buildings {
namespace {

using testing::Fields;
using testing::generatedTerritories;

// The fixture holds the generated territory by reference, so tests read the same built store and
// ground-truth facts without copying them; only the parts of town are read anew for each test.
struct Generated : ::testing::Test {
  testing::GeneratedTerritories& g = generatedTerritories();
  PartsOfTown parts = readPartsOfTown(*store::testing::openPlaces(g.built.root));
  platform::GridModel grid;
  // The municipality name goes in with the parts of town, so a building in a part the table lacks
  // is named after the municipality.
  ListSources sources() { return {g.set, g.lists, parts, g.obec}; }
  // Each call rebuilds the columns of the same grid from the given config, so the register can be
  // filled after the list without leftover columns.
  void setUpGrid(const results::ListFrameConfig& c) {
    const platform::FixedWidthMeasurer m;
    results::setupFrameGrid(grid, c, m);
  }
  // Data rows without the key column.
  std::multiset<Fields> shownRows() const {
    std::multiset<Fields> rows;
    for (int r = 1; r < grid.rows(); ++r) {
      Fields f = grid.rowTexts(r);
      // The last cell is the hidden sort key, which the ground truth has no value for.
      f.pop_back();
      rows.insert(f);
    }
    return rows;
  }
  std::vector<std::string> column(int c) const {
    std::vector<std::string> out;
    for (int r = 1; r < grid.rows(); ++r) out.push_back(grid.text(r, c));
    return out;
  }
};

// An empty cell counts as 0 so unnumbered rows sort first; text that is no number makes stoll
// throw and fails the test.
long long number(const std::string& s) { return s.empty() ? 0 : std::stoll(s); }

TEST_F(Generated, BpejStatisticsCountPartsAndAreasPerCode) {
  // The map iterates codes in string order, and the check below expects the grid rows in that same
  // order.
  std::map<std::string, std::pair<long long, long long>> truth;  // code -> parts, area
  long long parts = 0, area = 0;
  for (const Fields& f : g.facts("BDP")) {
    auto& t = truth[f[3]];
    ++t.first;
    t.second += std::stoll(f[4]);
    ++parts;
    area += std::stoll(f[4]);
  }
  // More than three distinct codes, so the order and totals are checked over several rows.
  ASSERT_GT(truth.size(), 3u);
  grid.setCols(4);
  // Without link targets nothing is painted; n counts the code rows, without the total row.
  const int n = fillBpejStatistics(grid, countBpej(g.set), {});
  ASSERT_EQ(n, static_cast<int>(truth.size()));
  int r = 1;
  for (const auto& [code, t] : truth) {
    EXPECT_EQ(grid.rowTexts(r), (Fields{std::to_string(r), code, std::to_string(t.first), std::to_string(t.second)}));
    ++r;
  }
  // After the loop r is the number of codes plus one, which is the "Celkem" row.
  EXPECT_EQ(grid.rowTexts(r), (Fields{std::to_string(r), "Celkem", std::to_string(parts), std::to_string(area)}));
}

TEST_F(Generated, EachBuildingOnceWithItsOwnLvPartOfTownAndNumberKind) {
  std::map<std::string, std::string> parcelLv, partOf;
  for (const Fields& f : g.facts("PAR")) parcelLv[f[2]] = f[4];
  for (const Fields& f : g.facts("BUDPART")) partOf[f[2]] = f[3];
  std::multiset<Fields> expected;
  std::set<std::string> kinds;
  for (const Fields& f : g.facts("BUD")) {
    const std::string& text = f[3];  // "č.p. 12", "č.e. 3", "bez čp/če"
    // The first parcel of the comma-separated list identifies the building; with no comma, find
    // gives npos and the whole text is kept.
    const std::string first = f[5].substr(0, f[5].find(','));
    // An LV of "0" in the facts means the building has none of its own, so the identifying
    // parcel's LV is shown, as the list does.
    const std::string lv = f[4] != "0" ? f[4] : parcelLv[first];
    const bool numbered = text != "bez čp/če";
    const std::string kind = numbered ? text.substr(0, text.find(' ')) : text;
    kinds.insert(kind);
    // "č.p. 12" in part "Horní Lhota" becomes "Horní Lhota,č.p.12": the kind and number are joined
    // without the space.
    expected.insert({numbered ? partOf[f[2]] + "," + kind + text.substr(text.find(' ') + 1) : "Na parcele " + first,
                     kind, first, lv});
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"bez čp/če", "č.e.", "č.p."}));
  setUpGrid(soupBudConfig(1));
  const ListFill fill = fillBuildingList(grid, 1, sources());
  EXPECT_FALSE(fill.capped);
  std::multiset<Fields> shown;
  for (Fields f : shownRows()) {
    // The facts carry no use text, so the compared row is name, kind, parcel, LV.
    f.erase(f.begin() + 3);  // the use
    shown.insert(f);
  }
  EXPECT_EQ(shown, expected);
  // Ordered by house number (unnumbered first).
  std::vector<long long> houses;
  for (const std::string& b : column(0))
    houses.push_back(b.rfind("Na parcele", 0) == 0 ? 0 : number(b.substr(b.rfind('.') + 1)));
  EXPECT_TRUE(std::is_sorted(houses.begin(), houses.end()));

  // The register: the same rows, by LV.
  setUpGrid(soupBudConfig(2));
  fillBuildingList(grid, 2, sources());
  EXPECT_EQ(grid.rows() - 1, static_cast<int>(expected.size()));
  std::vector<long long> lvs;
  for (const std::string& lv : column(4)) lvs.push_back(number(lv));
  EXPECT_TRUE(std::is_sorted(lvs.begin(), lvs.end()));
}

TEST_F(Generated, UnitsWithDesignationBuildingShareAndLv) {
  std::map<std::string, Fields> buildings;
  std::map<std::string, std::string> partOf;
  for (const Fields& f : g.facts("BUD")) buildings[f[2]] = f;
  for (const Fields& f : g.facts("BUDPART")) partOf[f[2]] = f[3];
  std::multiset<Fields> expected;
  for (const Fields& f : g.facts("JED")) {
    // at throws if a unit's building is missing from the BUD facts.
    const Fields& b = buildings.at(f[4]);
    const std::string house = b[3].substr(b[3].find(' ') + 1);
    const long long written = std::stoll(f[3]);
    // The stored unit number keeps the unit in its last four digits: 120003 with house 12 gives
    // "12/3".
    const std::string designation = house + "/" + std::to_string(written % 10000);
    expected.insert({designation, partOf[f[4]] + ",č.p." + house, f[6], f[5]});
  }
  ASSERT_FALSE(expected.empty());
  setUpGrid(soupJedConfig(1));
  fillUnitList(grid, 1, sources());
  std::multiset<Fields> shown;
  // Columns 2 and 3 hold the type and use captions, which are left out of this comparison.
  for (const Fields& f : shownRows()) shown.insert({f[0], f[1], f[4], f[5]});
  EXPECT_EQ(shown, expected);
  for (const std::string& t : column(2)) EXPECT_FALSE(t.empty()) << "every unit type has its caption";
  // House number, then unit number.
  std::vector<std::pair<long long, long long>> order;
  // Pairs compare by house first, then unit, so 12/3 sorts before 12/10.
  for (const std::string& d : column(0)) order.emplace_back(number(d.substr(0, d.find('/'))), number(d.substr(d.find('/') + 1)));
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

}  // namespace
}  // namespace velan::bpej_buildings
