// The parcel lists on a generated territory against the generator's ground
// truth: every numbering and building/land choice, the caption frames alone
// and together, the comparison list, the display order, and the listed
// parcels with their owner lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "parcels/listed_parcels.h"
#include "parcels/parcel_list.h"
#include "parcels/parcel_list_file.h"
#include "platform/text.h"
#include "results/parcel_row.h"
#include "results/section_a_rights.h"
#include "store/columns.h"
#include "store/right_rows.h"
#include "support/generated_store_testing.h"

namespace velan::parcels {
namespace {

using velan::testing::Fields;

// A designation as the truth writes it: kind and numbers.
struct Designation {
  // kind holds the numbering code from the prefix table in parse. It is 2 when no prefix matches.
  // It is the first key of the display order, ahead of stem, sub and part.
  int kind = 0;
  // Numbers compare as longs, not text. So 12//2 (sub 0, part 2) sorts before 12/1 (sub 1), and
  // stem 9 sorts before stem 12.
  long stem = 0, sub = 0, part = 0;
};
Designation parse(const std::string& d) {
  // PKst. is listed before PK, and likewise for PP and JK, so "PKst.7" takes kind 4 rather than 5.
  // The break makes the first match win.
  static const std::pair<const char*, int> prefixes[] = {{"PKst.", 4}, {"PPst.", 6}, {"JKst.", 8}, {"st.", 1},
                                                         {"EN", 3},    {"PK", 5},    {"PP", 7},    {"JK ", 9}};
  // With no prefix the kind stays 2. For example, "12/1" becomes {2, 12, 1, 0}.
  Designation out{2};
  std::string rest = d;
  for (const auto& [p, k] : prefixes)
    if (d.rfind(p, 0) == 0) {
      out.kind = k;
      rest = d.substr(std::string(p).size());
      break;
    }
  const auto parts = platform::splitCopies(rest, '/');
  // An empty piece reads as 0, so a missing subdivision or part sorts before any number.
  const auto num = [](const std::string& s) { return s.empty() ? 0L : std::stol(s); };
  out.stem = num(parts[0]);
  if (parts.size() > 1) out.sub = num(parts[1]);
  if (parts.size() > 2) out.part = num(parts[2]);
  return out;
}

// One parcel of the truth with what the filter tests.
struct TruthParcel {
  std::string designation;
  Designation d;
  // buildingUse is set only for a parcel that has no land use and identifies its building. linked
  // is the number the comparison-list test seeks the parcel by.
  std::string landKind, landUse, buildingUse, linked;
  std::vector<std::string> protections;
};

struct Truth {
  std::vector<TruthParcel> parcels;
  explicit Truth(const velan::testing::GeneratedStore& g) {
    std::map<std::string, std::string> buildingUse;
    // Buildings are keyed by their field 2, which a parcel names in its field 7.
    for (const Fields& b : g.facts("BUD")) buildingUse[b[2]] = b[7];
    for (const Fields& f : g.facts("PAR")) {
      TruthParcel p{f[2], parse(f[2]), f[9], f[10], {}, f[12], {}};
      // The store links a parcel to its building when the building is
      // identified by it ("a").
      if (p.landUse.empty() && f[8] == "a" && buildingUse.count(f[7])) p.buildingUse = buildingUse[f[7]];
      // Protection codes keep their stored order, since the filter only asks whether any of them
      // is selected.
      if (!f[13].empty()) p.protections = platform::splitCopies(f[13], ',');
      parcels.push_back(p);
    }
  }
};

// Codes of a list whose caption is one of the captions joined by ";".
std::set<std::string> codesOf(const store::CodeListCollection& lists, const char* list, const std::string& captions) {
  // A caption that matches no entry adds no code. A frame made only of unknown captions therefore
  // selects nothing.
  std::set<std::string> codes;
  for (const std::string& c : platform::splitCopies(captions, ';'))
    for (const auto& e : lists.list(list).entries())
      if (e.value == c) codes.insert(e.key);
  return codes;
}

// The designations the filter selects by the truth, in display order.
std::vector<std::string> expected(const Truth& t, const results::ParcelFilter& f,
                                  const store::CodeListCollection& lists) {
  // Each frame's captions become code sets once, before the parcel loop.
  const auto kinds = codesOf(lists, "DRUPOZ", f.strDruPo), uses = codesOf(lists, "ZPVYPO", f.strZpVyPo),
             buildingUses = codesOf(lists, "ZPVYBU", f.strZpVyBu), protections = codesOf(lists, "ZPOCHN", f.strZpOchN);
  std::vector<const TruthParcel*> in;
  for (const TruthParcel& p : t.parcels) {
    const int k = p.d.kind;
    // Option 1 of 0 admits every kind. Otherwise a parcel passes when its kind equals either
    // option; for example, {1, 2} keeps st. parcels and plain parcels.
    if (f.intSelParOption1 != 0 && k != f.intSelParOption1 && k != f.intSelParOption2) continue;
    // Kinds 1, 4, 6 and 8 are the st. prefixes of the table in parse.
    const bool building = k == 1 || k == 4 || k == 6 || k == 8;
    // intParcely 1 keeps building parcels only, 2 keeps land parcels only, and 0 keeps both.
    if ((f.intParcely == 1 && !building) || (f.intParcely == 2 && building)) continue;
    if (!f.strZpVyPo.empty() || !f.strZpVyBu.empty()) {
      // When either use frame is set, a parcel with a land use is judged by the land-use codes
      // alone, and one without by its building's use. So a frame of building uses alone drops
      // every parcel that has a land use.
      const bool ok = !p.landUse.empty() ? uses.count(p.landUse) > 0 : buildingUses.count(p.buildingUse) > 0;
      if (!ok) continue;
    }
    if (!f.strDruPo.empty() && !kinds.count(p.landKind)) continue;
    // The protection frame needs at least one selected code on the parcel, so a parcel with no
    // protections never passes it.
    if (!f.strZpOchN.empty() &&
        std::none_of(p.protections.begin(), p.protections.end(), [&](const std::string& c) { return protections.count(c) > 0; }))
      continue;
    in.push_back(&p);
  }
  // Sorting by the parsed numbers matches the order the list is expected to display.
  std::stable_sort(in.begin(), in.end(), [](const TruthParcel* a, const TruthParcel* b) {
    return std::tie(a->d.kind, a->d.stem, a->d.sub, a->d.part) < std::tie(b->d.kind, b->d.stem, b->d.sub, b->d.part);
  });
  std::vector<std::string> out;
  for (const TruthParcel* p : in) out.push_back(p->designation);
  return out;
}

// The grid starts with one row, so the listed designations are read from row 1 onward.
std::vector<std::string> listed(velan::testing::GeneratedStore& g, const SoupParInputs& in) {
  platform::GridModel grid(1, results::ParcelCol::kCount);
  NaplnSeznamParcel(grid, g.set, g.lists, in, {});
  std::vector<std::string> out;
  for (int r = 1; r < grid.rows(); ++r) out.push_back(grid.text(r, results::ParcelCol::PARCELA));
  return out;
}

// The find result is used without a check, so every code asked for must exist in the generated
// code lists.
std::string captionOf(const store::CodeListCollection& lists, const char* list, const char* code) {
  return *lists.list(list).find(code);
}

TEST(ParcelListsGenerated, EveryFilterCombinationAgainstTheTruth) {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});
  const Truth t(g);
  const auto& l = g.lists;
  const std::string orna = captionOf(l, "DRUPOZ", "2"), ostatni = captionOf(l, "DRUPOZ", "14"),
                    zahrada = captionOf(l, "DRUPOZ", "5"), komunikace = captionOf(l, "ZPVYPO", "16"),
                    zelen = captionOf(l, "ZPVYPO", "27"), rodinny = captionOf(l, "ZPVYBU", "7"),
                    ochrana = captionOf(l, "ZPOCHN", "2");
  // (0, 0) means every kind. (3, 3) is EN alone. Each remaining pair is a st. kind with its land
  // kind from the prefix table.
  const std::pair<int, int> numberings[] = {{0, 0}, {1, 2}, {3, 3}, {4, 5}, {6, 7}, {8, 9}};
  int nonEmpty = 0;
  for (const auto& [a, b] : numberings)
    for (int parcely : {0, 1, 2}) {
      struct Captions {
        std::string druPo, zpVyPo, zpVyBu, zpOchN;
      };
      // The frames are: none, one land kind, three land kinds, one land use, one building use, two
      // land uses with a building use, one protection, and one of each frame together.
      const Captions frames[] = {{},
                                 {orna, "", "", ""},
                                 {orna + ";" + zahrada + ";" + ostatni, "", "", ""},
                                 {"", komunikace, "", ""},
                                 {"", "", rodinny, ""},
                                 {"", komunikace + ";" + zelen, rodinny, ""},
                                 {"", "", "", ochrana},
                                 {ostatni, komunikace, "", ochrana}};
      for (const Captions& c : frames) {
        SoupParInputs in;
        in.filter = {a, b, parcely, c.druPo, c.zpVyPo, c.zpVyBu, c.zpOchN};
        const std::vector<std::string> want = expected(t, in.filter, l);
        EXPECT_EQ(listed(g, in), want) << a << "," << b << " parcely " << parcely << " [" << c.druPo << "|" << c.zpVyPo
                                       << "|" << c.zpVyBu << "|" << c.zpOchN << "]";
        nonEmpty += !want.empty();
      }
    }
  // There are 6 numberings, 3 parcel choices and 8 frames, so 144 combinations. More than 40 of
  // them must select something for the comparison to mean anything.
  EXPECT_GT(nonEmpty, 40) << "the filters select parcels of the generated territory";
}

TEST(ParcelListsGenerated, ComparisonListAndDisplayOrder) {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});
  const Truth t(g);
  // The parcels linked to each KN parcel that some parcel names.
  std::map<std::string, std::vector<std::string>> linkedTo;
  // The key drops a leading "st.", so links to st.12 and 12 fall under one entry, 12.
  for (const TruthParcel& p : t.parcels)
    if (!p.linked.empty()) linkedTo[p.linked.rfind("st.", 0) == 0 ? p.linked.substr(3) : p.linked].push_back(p.designation);
  ASSERT_GE(linkedTo.size(), 3u);
  int checked = 0;
  for (auto& [number, parcels] : linkedTo) {
    // Only the first ten linked numbers, in key order, are checked.
    if (++checked > 10) break;
    SoupParInputs in;
    in.ParCis = number;
    // Option 10 in both places asks for the comparison list, which selects by ParCis the parcels
    // linked to that number. Both lists are sorted because only the set is compared, not the
    // display order.
    in.filter.intSelParOption1 = in.filter.intSelParOption2 = 10;
    std::vector<std::string> got = listed(g, in), want = parcels;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << number;
  }
  SoupParInputs nothing;
  nothing.ParCis = "st." + linkedTo.begin()->first;  // with the building mark: never the stored number
  nothing.filter.intSelParOption1 = nothing.filter.intSelParOption2 = 10;
  EXPECT_TRUE(listed(g, nothing).empty());
  // Every parcel, by kind, stem, subdivision and part as numbers.
  const std::vector<std::string> all = listed(g, {});
  EXPECT_EQ(all, expected(t, {}, g.lists));
  EXPECT_EQ(all.size(), t.parcels.size());
}

TEST(ParcelListsGenerated, ListedParcelsWithTheOwnersOfTheirOwnLv) {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});
  // An LV managed for the state (a right that is not ownership beside the
  // owner) and an LV of a married couple.
  std::map<std::string, std::vector<Fields>> owners;
  for (const Fields& o : g.facts("OWN")) owners[o[2]].push_back(o);
  std::map<std::string, std::string> firstParcel;
  // Each LV's first parcel, in the order of the facts, stands for that LV.
  for (const Fields& p : g.facts("PAR"))
    if (!firstParcel.count(p[4])) firstParcel[p[4]] = p[2];
  std::string state, sjm;
  for (const auto& [lv, rows] : owners) {
    if (!firstParcel.count(lv)) continue;
    for (const Fields& o : rows) {
      // The first LV with a right other than code 30, and the first LV with a married couple, are
      // used. They may be the same LV.
      if (o[5] != "30" && state.empty()) state = lv;
      if (o[7] == "BSM" && sjm.empty()) sjm = lv;
    }
  }
  ASSERT_FALSE(state.empty());
  ASSERT_FALSE(sjm.empty());
  // The state LV's parcel is named twice, so the fill must list two parcels, not three.
  const std::vector<std::string> entries{firstParcel[state], firstParcel[sjm], firstParcel[state]};
  const ParcelListMatch m = matchParcelList(entries, g.set);
  platform::GridModel grid(1, results::ParcelCol::kCount);
  results::LinkTargets on;
  on.parcel = on.lv = true;
  const ListedParcelsFill done = fillListedParcels(grid, g.set, g.ix(), g.lists, g.typy, m.lngParcelyXls, on);
  EXPECT_EQ(done.listed, 2) << "a parcel named twice is listed once";
  std::map<std::string, std::vector<std::string>> lines;
  std::string current;
  for (int r = 1; r < grid.rows(); ++r) {
    // Merged rows are owner lines. Each one belongs to the LV of the nearest parcel row above it,
    // kept in current.
    if (grid.mergeRow(r)) {
      lines[current].push_back(grid.text(r, 0));
      EXPECT_EQ(grid.text(r, 11), grid.text(r, 0)) << "an owner line fills the row";
      EXPECT_FALSE(grid.isLink(r, 0));
    } else {
      current = grid.text(r, results::ParcelCol::LV);
      EXPECT_TRUE(grid.isLink(r, results::ParcelCol::PARCELA));
      EXPECT_EQ(grid.text(r, results::ParcelCol::KLIC), "");
    }
  }
  // One line per section-A row; rights that are not ownership by their
  // right type's name, married couples as "SJM".
  for (const std::string& lv : {state, sjm}) {
    ASSERT_EQ(lines[lv].size(), owners[lv].size()) << lv;
    std::multiset<std::string> wantLabels, gotLabels;
    for (const Fields& o : owners[lv]) {
      // Only rights that are not ownership, and married couples, expect a label. Plain owners add
      // none, so only those lines' leading labels are checked.
      if (!results::isOwnershipRight(g.typy, o[5], o[6]))
        wantLabels.insert(g.typy.get(store::col::TYPRAV::NAZEV, store::rightTypeRow(g.typy, o[5])));
      else if (o[7] == "BSM")
        wantLabels.insert("SJM");
    }
    // The break credits each line with at most one label. The multisets compare how many lines
    // carry each label.
    for (const std::string& line : lines[lv])
      for (const std::string& label : wantLabels)
        if (line.rfind(label + " ", 0) == 0) {
          gotLabels.insert(label);
          break;
        }
    EXPECT_EQ(gotLabels, wantLabels) << lv;
  }
}

TEST(ListedParcels, OwnerLabelByCharacteristicCodeThenSubjectType) {
  struct Case {
    const char *charos, *subjectType, *label;
  } cases[] = {
      {"1", "BSM", "SJM"}, {"2", "OFO", "OFO"}, {"3", "OPO", "ČR"},  {"4", "OPO", "ČR"},
      {"1", "OPO", "SJM"}, {"5", "OPO", "OPO"}, {"", "OPO", "OPO"},  {"10", "", "OPO"},
      // Codes outside 1 to 4: a natural person or a married couple is
      // never labelled as a legal person.
      {"25", "OFO", "OFO"}, {"16", "BSM", "SJM"}, {"", "OFO", "OFO"},
  };
  // Code 1 gives SJM and codes 3 and 4 give ČR, whatever the subject type. Any other code falls
  // back to the subject type: BSM gives SJM, OFO stays OFO, and OPO or an empty type gives OPO.
  for (const Case& c : cases) EXPECT_EQ(ownerLabel(c.charos, c.subjectType), c.label) << c.charos << " " << c.subjectType;
}

}  // namespace
}  // namespace velan::parcels
