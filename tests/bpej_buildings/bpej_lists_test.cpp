// The BPEJ parcel lists of one territory and of all territories over a
// generated store against the generator's ground truth; the selection as a
// tagged value, the typed code, the captions; a damaged all-territory table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "bpej_buildings/bpej_lists.h"
#include "bpej_buildings/bpej_statistics.h"
#include "generated_territories.h"
#include "platform/dialogs_fake.h"
#include "results/all_territory_table.h"
#include "store/columns.h"
#include "store/store_layout.h"

namespace velan::bpej_buildings {
namespace {

using testing::Fields;
using testing::generatedTerritories;
using Kind = BpejSelection::Kind;
using results::ParcelFilter;

ParcelFilter kinds(int option1, int option2, int parcely) {
  ParcelFilter f;
  f.intSelParOption1 = option1;
  f.intSelParOption2 = option2;
  f.intParcely = parcely;
  return f;
}

// The parcel kind code of a designation as the generator writes it.
int kindOf(const std::string& designation) {
  static const std::vector<std::pair<std::string, int>> prefixes = {
      {"PKst.", 4}, {"PPst.", 6}, {"JKst.", 8}, {"st.", 1}, {"EN", 3}, {"PK", 5}, {"PP", 7}, {"JK", 9}};
  for (const auto& [p, k] : prefixes)
    if (designation.rfind(p, 0) == 0) return k;
  return 2;
}

bool inSelection(const BpejSelection& sel, const Fields& bdp) {
  const int kind = kindOf(bdp[2]);
  switch (sel.kind) {
    case Kind::All: return true;
    case Kind::Kn: return kind <= 2;
    case Kind::Ze: return kind >= 3;
    case Kind::Code: return bdp[3] == bpejCodeText(sel.code);
  }
  return false;
}

// Designation, area and code of the parts of the truth that a list shows.
std::multiset<Fields> expectedParts(const std::vector<Fields>& bdp, const BpejSelection& sel, const ParcelFilter& f,
                                    bool withTerritory) {
  std::multiset<Fields> out;
  for (const Fields& b : bdp)
    if (inSelection(sel, b) && results::passesKind(f, kindOf(b[2]))) {
      Fields row = {b[2], b[4], b[3]};
      if (withTerritory) row.insert(row.begin(), b[1]);
      out.insert(row);
    }
  return out;
}

// The code of the truth's parts found in the most territories, then the
// most frequent.
std::string commonCode(const std::vector<Fields>& bdp) {
  std::map<std::string, std::pair<std::set<std::string>, int>> n;
  for (const Fields& b : bdp) {
    n[b[3]].first.insert(b[1]);
    ++n[b[3]].second;
  }
  return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) {
           return std::pair(a.second.first.size(), a.second.second) < std::pair(b.second.first.size(), b.second.second);
         })->first;
}

long long areaOf(const std::multiset<Fields>& rows, std::size_t col) {
  long long sum = 0;
  for (const Fields& r : rows) sum += std::stoll(r[col]);
  return sum;
}

TEST(BpejSelectionTest, TypedNumbersCodesAndCaptions) {
  EXPECT_EQ(BpejSelection::typed(0).kind, Kind::All);
  EXPECT_EQ(BpejSelection::typed(1).kind, Kind::Kn);
  EXPECT_EQ(BpejSelection::typed(2).kind, Kind::Ze);
  EXPECT_EQ(BpejSelection::typed(1234), BpejSelection::ofCode(1234));
  EXPECT_EQ(BpejSelection::ofCode(1).kind, Kind::Code);

  const struct {
    const char* text;
    std::optional<std::int32_t> code;
  } typed[] = {{"01234", 1234}, {" 77 ", 77}, {"0", 0}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
               {"12a", std::nullopt}, {"1.5", std::nullopt}, {"-3", std::nullopt}, {"", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const auto& t : typed) EXPECT_EQ(results::bpejCodeOf(t.text), t.code) << t.text;

  const struct {
    BpejSelection sel;
    ParcelFilter filter;
    bool all;
    const char* caption;
  } captions[] = {
      {BpejSelection::typed(1), kinds(4, 5, 0), false, "Soupis parcel KN s kódy BPEJ"},
      {BpejSelection::typed(2), {}, false, "Soupis parcel ZE s kódy BPEJ"},
      {BpejSelection::typed(0), {}, false, "Soupis všech parcel s kódy BPEJ"},
      {BpejSelection::ofCode(1234), kinds(4, 5, 1), false, "Soupis parcel PK se zadaným kódem BPEJ  01234"},
      {BpejSelection::ofCode(1), {}, false, "Soupis všech parcel se zadaným kódem BPEJ  00001"},
      {BpejSelection::typed(1), {}, true, "Soupis parcel KN ze všech KÚ s kódy BPEJ"},
      {BpejSelection::typed(0), kinds(3, 3, 0), true, "Soupis parcel EN ze všech KÚ s kódy BPEJ"},
      {BpejSelection::ofCode(100), kinds(8, 9, 0), true, "Soupis parcel JK ze všech KÚ se zadaným kódem BPEJ  00100"},
  };
  for (const auto& c : captions) EXPECT_EQ(bpejListCaption(c.sel, c.filter, c.all), c.caption);
}

struct BpejListsTest : ::testing::Test {
  testing::GeneratedTerritories& g = generatedTerritories();
  platform::GridModel grid{1, 5};
};

TEST_F(BpejListsTest, EachSelectionAndFilterListsThePartsOfTheTruth) {
  const std::vector<Fields> bdp = g.facts("BDP");
  ASSERT_GT(bdp.size(), 50u);
  const std::string code = commonCode(bdp);
  const struct {
    BpejSelection sel;
    ParcelFilter filter;
  } cases[] = {
      {BpejSelection::typed(0), {}},
      {BpejSelection::typed(1), {}},
      {BpejSelection::typed(2), {}},
      {BpejSelection::ofCode(std::stoll(code)), {}},
      {BpejSelection::ofCode(std::stoll(code)), kinds(1, 2, 1)},  // KN building parcels
      {BpejSelection::typed(0), kinds(0, 0, 2)},                  // land parcels
      {BpejSelection::typed(2), kinds(4, 5, 0)},                  // PK
  };
  results::LinkTargets links;
  links.parcel = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(bpejListCaption(c.sel, c.filter, false));
    const std::multiset<Fields> expected = expectedParts(bdp, c.sel, c.filter, false);
    const BpejListFill fill = fillBpejList(grid, g.set, bpejPartRows(g.set, c.sel), c.filter, links);
    ASSERT_EQ(fill.rows, static_cast<int>(expected.size()));
    ASSERT_EQ(grid.rows(), fill.rows + 2);
    std::multiset<Fields> shown;
    std::vector<std::string> keys;
    for (int r = 1; r <= fill.rows; ++r) {
      shown.insert({grid.text(r, 0), grid.text(r, 1), grid.text(r, 2)});
      keys.push_back(grid.text(r, 4));
      EXPECT_TRUE(grid.isLink(r, 0));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    const int last = fill.rows + 1;
    EXPECT_EQ(grid.rowTexts(last),
              (Fields{std::to_string(fill.rows), std::to_string(areaOf(expected, 1)), "", "", ""}));
    EXPECT_FALSE(grid.isLink(last, 0));
  }
  // A selection that exists: no message; one that does not: its message.
  platform::FakeDialogs d;
  EXPECT_TRUE(bpejPartsExist(g.set, BpejSelection::ofCode(std::stoll(code)), d));
  EXPECT_FALSE(bpejPartsExist(g.set, BpejSelection::ofCode(99999), d));
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_EQ(d.shown()[0].text, "Kód BPEJ v tabulce BDP neexistuje ");
  EXPECT_EQ(d.shown()[0].title, "Chyba výběru");
}

TEST_F(BpejListsTest, CodesZeroToTwoAreCodesWhenTheyComeAsCodes) {
  store::TableSet set = g.set;
  using B = store::col::BDP;
  set.matTabBDP.at(B::BPEJ_KOD, 1) = "00001";
  set.matTabBDP.at(B::BPEJ_KOD, 2) = "00000";
  set.matTabBDP.at(B::BPEJ_KOD, 3) = "";  // a part without a code is never listed
  EXPECT_EQ(bpejPartRows(set, BpejSelection::ofCode(1)), std::vector<int>{1});
  EXPECT_EQ(bpejPartRows(set, BpejSelection::ofCode(0)), std::vector<int>{2});
  EXPECT_GT(bpejPartRows(set, BpejSelection::typed(1)).size(), 1u);
  const auto all = bpejPartRows(set, BpejSelection::typed(0));
  EXPECT_EQ(all.size(), static_cast<std::size_t>(set.matTabBDP.lastRecord()));
  const BpejListFill fill = fillBpejList(grid, set, all, {}, {});
  EXPECT_EQ(fill.rows, set.matTabBDP.lastRecord() - 1);
}

TEST_F(BpejListsTest, AllTerritoriesOfOneCodeAndOfAFilterWithLinksForTheLoadedOne) {
  std::vector<Fields> bdp;
  for (const Fields& f : g.truth)
    if (f[0] == "BDP") bdp.push_back(f);
  const std::string code = commonCode(bdp);
  const auto version = results::allTerritoryVersion(g.built.dataFolder, results::AllTerritoryKind::Bdp);
  ASSERT_TRUE(version);
  const auto file = results::allTerritoryFileToRead({}, g.built.dataFolder, results::AllTerritoryKind::Bdp, *version);
  const struct {
    BpejSelection sel;
    ParcelFilter filter;
  } cases[] = {
      {BpejSelection::ofCode(std::stoll(code)), {}},
      {BpejSelection::typed(2), kinds(0, 0, 1)},
      {BpejSelection::typed(0), kinds(1, 2, 2)},
  };
  results::LinkTargets links;
  links.parcel = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(bpejListCaption(c.sel, c.filter, true));
    std::multiset<Fields> expected = expectedParts(bdp, c.sel, c.filter, true);
    std::set<std::string> territories;
    for (const Fields& e : expected) territories.insert(e[0]);
    EXPECT_GE(territories.size(), c.sel.kind == Kind::Code ? 1u : 2u);
    int progressCalls = 0;
    const AllBpejRead read = readAllTerritoryBpej(file, c.sel, c.filter, [&](double) { ++progressCalls; });
    EXPECT_GE(read.matched, read.rows.size());
    grid.setCols(6);
    fillAllBpejList(grid, read, g.ku, links);
    const int n = static_cast<int>(expected.size());
    ASSERT_EQ(grid.rows(), n + 2);
    std::multiset<Fields> shown;
    std::vector<std::string> keys;
    for (int r = 1; r <= n; ++r) {
      shown.insert({grid.text(r, 0), grid.text(r, 1), grid.text(r, 2), grid.text(r, 3)});
      keys.push_back(grid.text(r, 5));
      const bool loaded = grid.text(r, 0) == g.ku;
      EXPECT_EQ(grid.isLink(r, 0), !loaded);
      EXPECT_EQ(grid.isLink(r, 1), loaded);
    }
    // The all-territory table does not tell a JK parcel from the numbering
    // of its source evidence: it stands under that numbering's prefix.
    for (auto it = expected.begin(); it != expected.end();) {
      if (kindOf((*it)[1]) < 8) {
        ++it;
        continue;
      }
      const auto same = std::find_if(shown.begin(), shown.end(), [&](const Fields& f) {
        return f[0] == (*it)[0] && f[2] == (*it)[2] && f[3] == (*it)[3] && kindOf(f[1]) < 8 &&
               f[1].substr(f[1].find_first_of("0123456789")) == (*it)[1].substr((*it)[1].find_first_of("0123456789"));
      });
      ASSERT_NE(same, shown.end()) << (*it)[1];
      shown.erase(same);
      it = expected.erase(it);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(grid.text(n + 1, 0), std::to_string(n));
    EXPECT_EQ(grid.text(n + 1, 2), std::to_string(areaOf(expectedParts(bdp, c.sel, c.filter, true), 2)));
    EXPECT_FALSE(grid.isLink(n + 1, 0));
  }
  // After a switch to another territory the links follow it.
  const std::string other = g.built.territories.size() > 2 ? std::to_string(g.built.territories[0]) : "";
  markAllBpejLinks(grid, other, links);
  for (int r = 1; r + 1 < grid.rows(); ++r) EXPECT_EQ(grid.isLink(r, 1), grid.text(r, 0) == other);
  // No territory loaded: every territory code is a link, no parcel is.
  markAllBpejLinks(grid, "", links);
  for (int r = 1; r + 1 < grid.rows(); ++r) EXPECT_TRUE(grid.isLink(r, 0) && !grid.isLink(r, 1));
}

TEST_F(BpejListsTest, ADamagedAllTerritoryTableIsReported) {
  const auto version = results::allTerritoryVersion(g.built.dataFolder, results::AllTerritoryKind::Bdp);
  ASSERT_TRUE(version);
  const auto file = results::allTerritoryFileToRead({}, g.built.dataFolder, results::AllTerritoryKind::Bdp, *version);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto cut = g.dir / "cut.d05";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  try {
    readAllTerritoryBpej(cut, BpejSelection::typed(0), {});
    FAIL() << "a truncated table must not read as whole";
  } catch (const results::AllTerritoryError& e) {
    EXPECT_NE(std::string(e.what()).find("cut.d05"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velan::bpej_buildings
