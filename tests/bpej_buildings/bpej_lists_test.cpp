// The BPEJ parcel lists of one territory and of all territories over a
// generated store against the generator's ground truth; the selection as a
// tagged value, the typed code, the captions; a damaged all-territory table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "bpej_buildings/bpej_lists.h"
#include "bpej_buildings/bpej_statistics.h"
#include "generated_territories.h"
#include "platform/dialogs_fake.h"
#include "results/all_territory_table.h"
#include "results/parcel_row.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "support/store_testing.h"
#include "support/truth_testing.h"

namespace velan::bpej_buildings {
namespace {

using testing::Fields;
using testing::generatedTerritories;
using Kind = BpejSelection::Kind;
using results::ParcelFilter;
namespace fs = std::filesystem;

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

// The truth's parcels by territory and designation: PAR, ku, designation,
// ID, LV, BPEJ codes, area, building, ident, land kind, land use, type, KN
// parcel, protections (joined by commas).
using ParcelFacts = std::map<std::pair<std::string, std::string>, Fields>;
ParcelFacts parcelFacts(const std::vector<Fields>& truth) {
  ParcelFacts out;
  for (const Fields& f : truth)
    if (f[0] == "PAR") out[{f[1], f[2]}] = f;
  return out;
}
constexpr std::size_t kLandKind = 9, kLandUse = 10, kProtections = 13;
// A land use of farmland ("školka"), a protection.
constexpr const char* kNursery = "2";
constexpr const char* kProtected = "18";

// Whether a part's parcel passes the code frames of a filter, by the codes
// each frame takes (none: no restriction).
struct CodeFrames {
  std::set<std::string> landKinds, landUses, protections;
  bool operator()(const Fields& par) const {
    const auto in = [](const std::set<std::string>& s, const std::string& v) { return s.empty() || s.count(v) > 0; };
    bool protection = protections.empty();
    for (const std::string& p : store::testing::splitText(par[kProtections], ','))
      protection = protection || protections.count(p) > 0;
    return in(landKinds, par[kLandKind]) && (landUses.empty() || landUses.count(par[kLandUse])) && protection;
  }
  // The filter's caption lists of these codes.
  ParcelFilter applied(ParcelFilter f, const store::CodeListCollection& lists) const {
    const auto captions = [&](const std::set<std::string>& codes, const char* list) {
      std::string out;
      for (const std::string& c : codes) out += (out.empty() ? "" : ";") + results::captionOrCode(lists, list, c);
      return out;
    };
    f.strDruPo = captions(landKinds, "DRUPOZ");
    f.strZpVyPo = captions(landUses, "ZPVYPO");
    f.strZpOchN = captions(protections, "ZPOCHN");
    return f;
  }
};

// Designation, area and code of the parts of the truth that a list shows.
std::multiset<Fields> expectedParts(const std::vector<Fields>& bdp, const BpejSelection& sel, const ParcelFilter& f,
                                    bool withTerritory, const ParcelFacts& parcels = {}, const CodeFrames& frames = {}) {
  std::multiset<Fields> out;
  for (const Fields& b : bdp)
    if (inSelection(sel, b) && results::passesKind(f, kindOf(b[2])) &&
        (parcels.empty() || frames(parcels.at({b[1], b[2]})))) {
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
    const BpejListFill fill = fillBpejList(grid, g.set, bpejPartRows(g.set, c.sel), c.filter, g.lists, links);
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

// The frames of land kind, land use and protection take the part's parcel:
// a code whose parts lie on parcels of several land kinds lists those on
// the kinds ticked, and so on.
TEST_F(BpejListsTest, TheCodeFramesOfTheDialogTakeThePartsParcel) {
  const std::vector<Fields> bdp = g.facts("BDP");
  ParcelFacts parcels = parcelFacts(g.truth);
  // The generator gives farmland no land use and protects little of this
  // territory's: every third parcel with parts becomes a nursery, every
  // fourth lies in a protected area as well.
  using P = store::col::PAR;
  store::TableSet set = g.set;
  std::map<std::string, std::pair<std::string, std::string>> byId;
  for (const auto& [key, f] : parcels) byId[f[3]] = key;
  for (int b = 1; b <= set.matTabBDP.lastRecord(); ++b) {
    const int r = std::stoi(set.matTabBDP.get(store::col::BDP::RADEK_PAR, b));
    Fields& truth = parcels.at(byId.at(set.matTabPAR.get(P::ID, r)));
    if (r % 3 == 0) set.matTabPAR.at(P::ZPVYPA_KOD, r) = truth[kLandUse] = kNursery;
    if (r % 4 == 1 && truth[kProtections].find(kProtected) == std::string::npos) {
      std::string& codes = set.matTabPAR.at(P::KODY_OCHRANY, r);
      codes += (codes.empty() ? "" : ";") + std::string(kProtected);
      truth[kProtections] += (truth[kProtections].empty() ? "" : ",") + std::string(kProtected);
    }
  }
  // Per code: its parts' land kinds, land uses and protections.
  std::map<std::string, std::map<std::size_t, std::map<std::string, int>>> seen;
  for (const Fields& b : bdp) {
    const Fields& par = parcels.at({b[1], b[2]});
    for (std::size_t col : {kLandKind, kLandUse})
      if (!par[col].empty()) ++seen[b[3]][col][par[col]];
    for (const std::string& p : store::testing::splitText(par[kProtections], ','))
      if (!p.empty()) ++seen[b[3]][kProtections][p];
  }
  // The code on the most land kinds, its commonest values.
  const auto code = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
    return a.second.at(kLandKind).size() < b.second.at(kLandKind).size();
  });
  ASSERT_GE(code->second[kLandKind].size(), 3u) << "parts on several land kinds";
  const auto commonest = [&](std::size_t col) {
    const auto& values = code->second[col];
    if (values.empty()) return std::string();
    return std::max_element(values.begin(), values.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  };
  const std::string kind1 = commonest(kLandKind), use = commonest(kLandUse);
  ASSERT_FALSE(use.empty());
  std::string kind2;
  for (const auto& [k, n] : code->second[kLandKind])
    if (k != kind1) kind2 = k;
  // A protection of any code's parts (the generator protects few parcels).
  std::string protection;
  for (const auto& [c, cols] : seen)
    if (cols.count(kProtections) && protection.empty()) protection = cols.at(kProtections).begin()->first;
  ASSERT_FALSE(protection.empty());

  const BpejSelection byCode = BpejSelection::ofCode(std::stoll(code->first));
  const struct {
    BpejSelection sel;
    ParcelFilter filter;
    CodeFrames frames;
  } cases[] = {
      {byCode, {}, {{kind1}, {}, {}}},
      {byCode, {}, {{kind1, kind2}, {}, {}}},
      {byCode, {}, {{}, {use}, {}}},
      {byCode, kinds(1, 2, 2), {{kind1}, {use}, {}}},
      {BpejSelection::typed(0), {}, {{}, {}, {protection}}},
  };
  results::LinkTargets links;
  links.parcel = true;
  const std::size_t allOfCode = expectedParts(bdp, byCode, {}, false).size();
  for (const auto& c : cases) {
    const ParcelFilter filter = c.frames.applied(c.filter, g.lists);
    SCOPED_TRACE(filter.strDruPo + " | " + filter.strZpVyPo + " | " + filter.strZpOchN);
    const std::multiset<Fields> expected = expectedParts(bdp, c.sel, c.filter, false, parcels, c.frames);
    EXPECT_GT(expected.size(), 0u);
    if (c.sel == byCode) {
      EXPECT_LT(expected.size(), allOfCode);
    }
    const BpejListFill fill = fillBpejList(grid, set, bpejPartRows(set, c.sel), filter, g.lists, links);
    std::multiset<Fields> shown;
    for (int r = 1; r <= fill.rows; ++r) shown.insert({grid.text(r, 0), grid.text(r, 1), grid.text(r, 2)});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(grid.text(fill.rows + 1, 1), std::to_string(areaOf(expected, 1)));
  }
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
  const BpejListFill fill = fillBpejList(grid, set, all, {}, g.lists, {});
  EXPECT_EQ(fill.rows, set.matTabBDP.lastRecord() - 1);
}

TEST_F(BpejListsTest, AllTerritoriesOfOneCodeAndOfAFilterWithLinksForTheLoadedOne) {
  std::vector<Fields> bdp;
  for (const Fields& f : g.truth)
    if (f[0] == "BDP") bdp.push_back(f);
  const std::string code = commonCode(bdp);
  const auto places = store::testing::openPlaces(g.built.root);
  const auto version = results::allTerritoryVersion(*places, results::AllTerritoryKind::Bdp);
  ASSERT_TRUE(version);
  const auto file = results::allTerritoryTableInStore(*places, results::AllTerritoryKind::Bdp, *version);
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
    const AllBpejRead read = readAllTerritoryBpej(file, c.sel, c.filter, g.lists, [&](double) { ++progressCalls; });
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
  // The table gives each part's land use: with the land use ticked, the
  // parts of parcels of that use in every territory (every third parcel
  // with parts made a nursery, the generator's farmland having none).
  using B = store::col::BDP;
  store::Table table;
  ASSERT_TRUE(store::readTableFile(file, table));
  std::multiset<Fields> nurseries;
  for (int r = 1; r <= table.lastRecord(); ++r) {
    if (std::stoi(table.get(B::RADEK_PAR, r)) % 3 != 0) continue;
    std::vector<std::string> items = store::testing::splitText(table.get(B::UDAJE_PARCELY, r), ';');
    ASSERT_GE(items.size(), 5u);
    items[4] = kNursery;
    std::string joined;
    for (const std::string& i : items) joined += (joined.empty() ? "" : ";") + i;
    table.at(B::UDAJE_PARCELY, r) = joined;
    nurseries.insert({table.get(B::KATUZE_KOD, r), table.get(B::VYMERA, r), table.get(B::BPEJ_KOD, r)});
  }
  std::string bytes;
  store::writeBlock(bytes, table);
  const fs::path used = g.dir / "used.d05";
  std::ofstream(used, std::ios::binary) << bytes;
  const AllBpejRead read =
      readAllTerritoryBpej(velan::platform::Location(used), BpejSelection::typed(0), CodeFrames{{}, {kNursery}, {}}.applied({}, g.lists), g.lists);
  std::multiset<Fields> shown;
  std::set<std::string> territories;
  for (const AllBpejRow& row : read.rows) {
    shown.insert({row.territory, row.area, row.code});
    territories.insert(row.territory);
  }
  EXPECT_EQ(shown, nurseries);
  EXPECT_GE(territories.size(), 2u);
  // The table holds no land kind or protection: a filter of those is
  // refused, not passed over.
  for (const CodeFrames& frames : {CodeFrames{{"2"}, {}, {}}, CodeFrames{{}, {}, {"1"}}})
    EXPECT_THROW(readAllTerritoryBpej(file, BpejSelection::typed(0), frames.applied({}, g.lists), g.lists),
                 std::invalid_argument);
  // After a switch to another territory the links follow it.
  const std::string other = g.built.territories.size() > 2 ? std::to_string(g.built.territories[0]) : "";
  markAllBpejLinks(grid, other, links);
  for (int r = 1; r + 1 < grid.rows(); ++r) EXPECT_EQ(grid.isLink(r, 1), grid.text(r, 0) == other);
  // No territory loaded: every territory code is a link, no parcel is.
  markAllBpejLinks(grid, "", links);
  for (int r = 1; r + 1 < grid.rows(); ++r) EXPECT_TRUE(grid.isLink(r, 0) && !grid.isLink(r, 1));
}

TEST_F(BpejListsTest, ADamagedAllTerritoryTableIsReported) {
  const auto places = store::testing::openPlaces(g.built.root);
  const auto version = results::allTerritoryVersion(*places, results::AllTerritoryKind::Bdp);
  ASSERT_TRUE(version);
  const auto file = results::allTerritoryTableInStore(*places, results::AllTerritoryKind::Bdp, *version);
  std::ifstream in(file.path(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto cut = g.dir / "cut.d05";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  try {
    readAllTerritoryBpej(velan::platform::Location(cut), BpejSelection::typed(0), {}, g.lists);
    FAIL() << "a truncated table must not read as whole";
  } catch (const results::AllTerritoryError& e) {
    EXPECT_NE(std::string(e.what()).find("cut.d05"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velan::bpej_buildings
