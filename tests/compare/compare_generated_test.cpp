// The four comparison lists on a generated territory in two versions,
// against the generator's change list and ground truth: every change in the
// right list with the right mark, nothing else; a version compared with
// itself lists nothing; the same inputs give the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "compare/bpej_changes.h"
#include "compare/lv_list_changes.h"
#include "compare_lv/lv_comparison.h"
#include "compare/owner_changes.h"
#include "compare/parcel_changes.h"
#include "support/generated_store_testing.h"
#include "store/columns.h"
#include "store/parcel_lookup.h"
#include "support/truth_testing.h"

namespace velan::compare {
namespace {

using testing::Fields;
using testing::TwoVersionStore;

TwoVersionStore& store2() { return testing::twoVersionStore({600, 11}); }
// The generator's territory of awkward keys and references: parcel IDs of
// nine and eleven digits, six-digit LV numbers among shorter ones, no
// soil-quality parts in version 1, a parcel reference filled in version 2
// only (the last of two territories: the file has parts of the first).
TwoVersionStore& awkward() {
  testing::GeneratedOptions o{600, 11, 2};
  o.awkwardLast = true;
  return testing::twoVersionStore(o);
}

std::vector<std::string> split(const std::string& s, char sep) { return store::testing::splitText(s, sep); }

// Column 0 of every row, sorted.
std::vector<std::string> firstCells(const Listing& l) {
  std::vector<std::string> out;
  for (const ListedRow& r : l.rows) out.push_back(r.cells.at(0));
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::vector<std::string>> cellsOf(const Listing& l) {
  std::vector<std::vector<std::string>> out;
  for (const ListedRow& r : l.rows) out.push_back(r.cells);
  return out;
}

// The rows of the listing are links exactly on rows of version 1, and a
// changed pair stands version 1 first.
void expectLinksAndOrder(const Listing& l) {
  for (std::size_t k = 0; k < l.rows.size(); ++k) {
    const ListedRow& r = l.rows[k];
    EXPECT_EQ(r.linked, r.flag == results::kOnly1 || r.flag == results::kChanged1) << r.cells[0];
    EXPECT_EQ(r.cells[0].substr(0, 1), std::string(results::changeMark(r.flag)));
    if (k > 0) {
      EXPECT_LE(l.rows[k - 1].order, r.order);
    }
  }
}

// Designation -> ground-truth PAR facts of a version.
std::map<std::string, Fields> parcelsByDesignation(const TwoVersionStore& g, int v) {
  std::map<std::string, Fields> out;
  for (const Fields& f : g.facts(v, "PAR")) out[f[2]] = f;
  return out;
}

void expectParcelChanges(TwoVersionStore& g) {
  const auto par1 = parcelsByDesignation(g, 1);
  std::vector<std::string> expected;
  const auto pair = [&](const std::string& d) {
    expected.push_back(" " + d);
    expected.push_back(" " + d);
  };
  for (const Fields& c : g.changes) {
    const std::string& kind = c[1];
    if (kind == "parcel-split") {
      expected.push_back("+" + c[2]);
      for (const std::string& d : split(c[3], ',')) expected.push_back("-" + d);
    } else if (kind == "parcel-merge") {
      pair(c[2]);
      expected.push_back("+" + c[3]);
    } else if (kind == "parcel-remeasure") {
      pair(c[2]);
    } else if (kind == "parcel-reuse") {
      expected.push_back("+" + c[2]);
      expected.push_back("-" + c[2]);
    } else if (kind == "lv-new") {
      for (const std::string& d : split(c[3].substr(0, c[3].find(" from ")), ',')) pair(d);
    } else if (kind == "lv-closed") {
      const std::string lv = c[2].substr(3);
      for (const auto& [d, f] : par1)
        if (f[4] == lv) pair(d);
    } else if (kind == "building-added") {
      pair(c[3].substr(c[3].find(" on ") + 4));
    }
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_GE(expected.size(), 10u);
  const Listing l = SrovnejParcely(g.set1, g.set2, g.lists);
  EXPECT_EQ(firstCells(l), expected);
  EXPECT_FALSE(l.capped);
  expectLinksAndOrder(l);
  // A changed pair: the version-1 row, then the version-2 row of the same
  // parcel, each with its own version's values.
  const Fields remeasure = g.changesOf("parcel-remeasure").at(0);
  const auto areas = split(remeasure[3], '-');  // "old", ">new"
  for (std::size_t k = 0; k + 1 < l.rows.size(); ++k)
    if (l.rows[k].cells[0] == " " + remeasure[2]) {
      EXPECT_EQ(l.rows[k].flag, results::kChanged1);
      EXPECT_EQ(l.rows[k].cells[results::ParcelCol::VYMERA], areas[0]);
      EXPECT_EQ(l.rows[k + 1].flag, results::kChanged2);
      EXPECT_EQ(">" + l.rows[k + 1].cells[results::ParcelCol::VYMERA], areas[1]);
      EXPECT_EQ(l.rows[k].cells[results::ParcelCol::KLIC].back(), '0');
      EXPECT_EQ(l.rows[k + 1].cells[results::ParcelCol::KLIC].back(), '1');
      break;
    }
}

TEST(ComparisonsGenerated, ParcelChangesAreTheGeneratorsParcelChanges) { expectParcelChanges(store2()); }

// BPEJ parts of a version by (parcel ID, code): their areas.
using PartAreas = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;
PartAreas partsOf(const TwoVersionStore& g, int v, const std::set<std::string>& designations) {
  const auto par = parcelsByDesignation(g, v);
  PartAreas out;
  for (const Fields& f : g.facts(v, "BDP"))
    if (designations.count(f[2])) out[{par.at(f[2])[3], f[3]}].push_back(f[4]);
  return out;
}

void expectBpejChanges(TwoVersionStore& g) {
  // The parcels whose parts the changes touch.
  std::set<std::string> touched;
  for (const Fields& c : g.changes) {
    const std::string& kind = c[1];
    if (kind == "bpej-changed" || kind == "bpej-added" || kind == "parcel-remeasure" || kind == "parcel-reuse")
      touched.insert(c[2]);
    if (kind == "parcel-split" || kind == "parcel-merge") {
      touched.insert(c[2]);
      for (const std::string& d : split(c[3], ',')) touched.insert(d);
    }
  }
  ASSERT_FALSE(g.changesOf("bpej-changed").empty() && g.changesOf("bpej-added").empty());
  // Per key: equal areas are unchanged pairs, the rest changed pairs, then
  // one-sided parts.
  const PartAreas p1 = partsOf(g, 1, touched), p2 = partsOf(g, 2, touched);
  std::map<std::string, std::string> designationOf;
  for (int v : {1, 2})
    for (const auto& [d, f] : parcelsByDesignation(g, v)) designationOf[f[3]] = d;
  std::vector<std::string> expected;
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& [k, a] : p1) keys.insert(k);
  for (const auto& [k, a] : p2) keys.insert(k);
  for (const auto& k : keys) {
    std::multiset<std::string> a1, a2;
    if (p1.count(k)) a1.insert(p1.at(k).begin(), p1.at(k).end());
    if (p2.count(k)) a2.insert(p2.at(k).begin(), p2.at(k).end());
    for (auto it = a1.begin(); it != a1.end();) {
      const auto same = a2.find(*it);
      if (same == a2.end()) {
        ++it;
        continue;
      }
      a2.erase(same);
      it = a1.erase(it);
    }
    const std::string d = designationOf.at(k.first);
    const std::size_t pairs = std::min(a1.size(), a2.size());
    for (std::size_t n = 0; n < pairs; ++n) {
      expected.push_back(" " + d + " " + k.second);
      expected.push_back(" " + d + " " + k.second);
    }
    for (std::size_t n = pairs; n < a1.size(); ++n) expected.push_back("+" + d + " " + k.second);
    for (std::size_t n = pairs; n < a2.size(); ++n) expected.push_back("-" + d + " " + k.second);
  }
  std::sort(expected.begin(), expected.end());
  const BpejListing r = SrovnejBPEJ(g.set1, g.set2);
  EXPECT_FALSE(r.none);
  std::vector<std::string> listed;
  for (const ListedRow& row : r.listing.rows)
    listed.push_back(row.cells[BpejCol::PARCELA] + " " + row.cells[BpejCol::KOD_BPEJ]);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  expectLinksAndOrder(r.listing);
  // Every change of codes is there.
  for (const char* kind : {"bpej-changed", "bpej-added"})
    for (const Fields& c : g.changesOf(kind))
      EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                              [&](const std::string& s) { return s.substr(1, c[2].size() + 1) == c[2] + " "; }))
          << c[2];
}

TEST(ComparisonsGenerated, BpejChangesAreThePartsOfTheChangedParcels) { expectBpejChanges(store2()); }

// Ownership items of a version: subject -> {(lv, share, right type)}.
using Items = std::map<std::string, std::multiset<std::tuple<std::string, std::string, std::string>>>;
Items itemsOf(const TwoVersionStore& g, int v) {
  Items out;
  for (const Fields& f : g.facts(v, "OWN")) out[f[4]].insert({f[2], f[6], f[5]});
  return out;
}

// The items of one LV: (subject, share, right type).
std::multiset<std::tuple<std::string, std::string, std::string>> ownersOfLv(const TwoVersionStore& g, int v,
                                                                          const std::string& lv) {
  std::multiset<std::tuple<std::string, std::string, std::string>> out;
  for (const Fields& f : g.facts(v, "OWN"))
    if (f[2] == lv) out.insert({f[4], f[6], f[5]});
  return out;
}

std::set<std::string> subjectIds(const store::TableSet& set) {
  std::set<std::string> out;
  for (int r = 1; r <= set.matTabOPSUB.lastRecord(); ++r) out.insert(set.matTabOPSUB.get(0, r));
  return out;
}

void expectOwnerChanges(TwoVersionStore& g) {
  const Items i1 = itemsOf(g, 1), i2 = itemsOf(g, 2);
  const std::set<std::string> s1 = subjectIds(g.set1), s2 = subjectIds(g.set2);
  // Rows "mark LV" of every item that the other version lacks (the
  // generator changes no subject's own data).
  std::vector<std::string> expected;
  const auto lacking = [&](const Items& a, const Items& b, const std::set<std::string>& other, char only) {
    for (const auto& [subject, items] : a)
      for (const auto& item : items) {
        const auto it = b.find(subject);
        if (it != b.end() && it->second.count(item)) continue;
        expected.push_back((other.count(subject) ? std::string(" ") : std::string(1, only)) + std::get<0>(item));
      }
  };
  lacking(i1, i2, s2, '+');
  lacking(i2, i1, s1, '-');
  std::sort(expected.begin(), expected.end());
  ASSERT_GE(expected.size(), 5u);
  const OwnerVersion v1 = ownersOf(g.set1, g.ix1()), v2 = ownersOf(g.set2, g.ix2());
  for (int order : {kPodleLV, kPodleJmena}) {
    const Listing l = SrovnejVlastniky(v1, v2, g.typy, order);
    EXPECT_EQ(firstCells(l), expected) << order;
    for (std::size_t k = 0; k < l.rows.size(); ++k)
      EXPECT_EQ(l.rows[k].linked, l.rows[k].flag == results::kOnly1 || l.rows[k].flag == results::kChanged1);
    // Every change of ownership is there, under its LV (a change of shares
    // between two items of one owner changes none of the owner's items).
    for (const char* kind :
         {"ownership-sale", "ownership-inheritance", "share-change", "right-share-change", "lv-new", "lv-closed"})
      for (const Fields& c : g.changesOf(kind)) {
        const std::string lv = c[2].substr(3);
        if (ownersOfLv(g, 1, lv) == ownersOfLv(g, 2, lv)) continue;
        EXPECT_TRUE(std::any_of(l.rows.begin(), l.rows.end(),
                                [&](const ListedRow& r) { return r.cells[OwnerCol::LV].substr(1) == lv; }))
            << kind << " " << lv;
      }
    // An ownership written anew with the same owner, LV, share and right
    // type is no change.
    for (const Fields& c : g.changesOf("ownership-renewed")) {
      const std::string lv = c[2].substr(3);
      EXPECT_FALSE(std::any_of(l.rows.begin(), l.rows.end(),
                               [&](const ListedRow& r) { return r.cells[OwnerCol::LV].substr(1) == lv; }))
          << lv;
    }
  }
  ASSERT_FALSE(g.changesOf("ownership-renewed").empty());
  // The two orders list the same rows, by LV and by name.
  const Listing byLv = SrovnejVlastniky(v1, v2, g.typy, kPodleLV);
  for (std::size_t k = 1; k < byLv.rows.size(); ++k) {
    const long a = std::stol(byLv.rows[k - 1].cells[OwnerCol::LV].substr(1));
    const long b = std::stol(byLv.rows[k].cells[OwnerCol::LV].substr(1));
    EXPECT_LE(a, b);
  }
}

TEST(ComparisonsGenerated, OwnerChangesAreTheItemsOneVersionLacks) { expectOwnerChanges(store2()); }

void expectLvListChanges(TwoVersionStore& g) {
  const Listing l = VypisZmenyLV(ZjistiZmenyLV(g.set1, g.set2), g.set1, g.set2);
  std::map<std::string, const ListedRow*> byLv;
  for (const ListedRow& r : l.rows) byLv[r.cells[LvListCol::KLIC]] = &r;
  std::set<std::string> named;
  const auto expectMark = [&](const std::string& lv, int col, const std::string& why) {
    named.insert(lv);
    const auto it = byLv.find(lv);
    ASSERT_NE(it, byLv.end()) << why << " LV " << lv;
    EXPECT_EQ(it->second->cells[static_cast<std::size_t>(col)], "+") << why << " LV " << lv << " column " << col;
  };
  const auto par1 = parcelsByDesignation(g, 1), par2 = parcelsByDesignation(g, 2);
  const auto lvOf = [&](const std::map<std::string, Fields>& par, const std::string& d) {
    const auto it = par.find(d);
    return it == par.end() ? std::string() : it->second[4];
  };
  for (const Fields& c : g.changes) {
    const std::string& kind = c[1];
    if (kind == "ownership-sale" || kind == "ownership-inheritance" || kind == "share-change" ||
        kind == "right-share-change" || kind == "ownership-renewed")
      expectMark(c[2].substr(3), LvListCol::VLASTNICI, kind);
    if (kind == "lv-new" || kind == "lv-closed") {
      expectMark(c[2].substr(3), LvListCol::PARCELY, kind);
      const std::string lv = c[2].substr(3);
      EXPECT_EQ(byLv.at(lv)->cells[0], (kind == "lv-new" ? "-" : "+") + lv);
      EXPECT_FALSE(byLv.at(lv)->linked);
      const std::size_t at = c[3].find("LV ");
      expectMark(c[3].substr(at + 3), LvListCol::PARCELY, kind);
    }
    if (kind == "parcel-remeasure" || kind == "parcel-merge") expectMark(lvOf(par1, c[2]), LvListCol::PARCELY, kind);
    if (kind == "parcel-split" || kind == "parcel-reuse") {
      expectMark(lvOf(par1, c[2]), LvListCol::PARCELY, kind);
      if (kind == "parcel-reuse") expectMark(lvOf(par2, c[2]), LvListCol::PARCELY, kind);
    }
    if (kind == "bpej-changed") expectMark(lvOf(par1, c[2]), LvListCol::BDP, kind);
    if (kind == "bpej-added") expectMark(lvOf(par2, c[2]), LvListCol::BDP, kind);
    // A reference to another parcel filled in version 2 only.
    if (kind == "parcel-linked") expectMark(lvOf(par2, c[2]), LvListCol::PARCELY, kind);
    if (kind == "building-added") {
      // The building, and its parcel, whose reference to a building is
      // filled in version 2 only.
      const std::string lv = lvOf(par2, c[3].substr(c[3].find(" on ") + 4));
      expectMark(lv, LvListCol::BUDOVY, kind);
      expectMark(lv, LvListCol::PARCELY, kind);
    }
    // A right added or removed: the LVs of both its sides.
    const bool added = kind == "easement-added" || kind == "mortgage-added";
    if (added || kind == "easement-removed" || kind == "mortgage-removed")
      for (const Fields& j : g.facts(added ? 2 : 1, "JPV"))
        if (j[2] == c[2])
          for (const std::string& side : split(j[5] + "," + j[6], ','))
            if (side.find('@') != std::string::npos) expectMark(side.substr(side.find('@') + 1), LvListCol::JPV, kind);
    // Parcels moved to another LV: the rights on them change the LV lists
    // of their sides, charged to the LVs of both sides.
    if (kind == "lv-new" || kind == "lv-closed") {
      std::vector<std::string> items;
      if (kind == "lv-closed") items.push_back("@" + c[2].substr(3));
      else
        for (const std::string& d : split(c[3].substr(0, c[3].find(" from ")), ',')) items.push_back("PAR:" + d + "@");
      for (const Fields& j : g.facts(1, "JPV")) {
        const std::vector<std::string> sides = split(j[5] + "," + j[6], ',');
        const bool moved = std::any_of(sides.begin(), sides.end(), [&](const std::string& side) {
          return std::any_of(items.begin(), items.end(), [&](const std::string& i) {
            return i[0] == '@' ? side.size() > i.size() && side.ends_with(i) : side.starts_with(i);
          });
        });
        if (moved)
          for (const std::string& side : sides)
            if (side.find('@') != std::string::npos) expectMark(side.substr(side.find('@') + 1), LvListCol::JPV, kind);
      }
    }
    // A unit on a new LV of its own: the new LV's owner.
    if (kind == "unit-added")
      for (const Fields& u : g.facts(2, "JED"))
        if (u[2] == c[2]) expectMark(u[5], LvListCol::VLASTNICI, kind);
  }
  // Nothing else.
  for (const ListedRow& r : l.rows) EXPECT_TRUE(named.count(r.cells[LvListCol::KLIC])) << r.cells[0];
  // Marks: a blank (and a link) for an LV of both versions.
  for (const ListedRow& r : l.rows) {
    const std::int32_t lv = std::stoi(r.cells[LvListCol::KLIC]);
    const bool in1 = store::ExistujeLV1(lv, g.set1), in2 = store::ExistujeLV2(lv, g.set2);
    EXPECT_EQ(r.linked, in1 && in2);
    EXPECT_EQ(r.cells[0][0], in1 && in2 ? ' ' : in1 ? '+' : in2 ? '-' : 'x');
    EXPECT_TRUE(r.cells[LvListCol::TEL].empty());
  }
  // Ascending LV numbers.
  for (std::size_t k = 1; k < l.rows.size(); ++k)
    EXPECT_LT(std::stol(l.rows[k - 1].cells[LvListCol::KLIC]), std::stol(l.rows[k].cells[LvListCol::KLIC]));
}

TEST(ComparisonsGenerated, LvListNamesEveryChangedLvUnderItsKindOfRecord) { expectLvListChanges(store2()); }

// A later version where one ownership changed its right type and nothing
// else: the LV list, the owner comparison and the LV comparison all name
// that LV.
TEST(ComparisonsGenerated, ARightTypeChangedAloneChangesTheLvInEveryComparison) {
  using V = store::col::VLA;
  TwoVersionStore& g = store2();
  const store::Table& vla = g.set1.matTabVLA;
  int row = 0;
  std::string otherType;
  for (int r = 1; r <= vla.lastRecord() && otherType.empty(); ++r) {
    if (vla.get(V::CISLO_LV, r).empty() || vla.get(V::RADEK_OPSUB, r).empty()) continue;
    if (!row) row = r;
    else if (vla.get(V::TYPRAV_KOD, r) != vla.get(V::TYPRAV_KOD, row)) otherType = vla.get(V::TYPRAV_KOD, r);
  }
  ASSERT_GT(row, 0);
  ASSERT_FALSE(otherType.empty());
  const std::string lv = vla.get(V::CISLO_LV, row);
  store::TableSet later = g.set1;
  later.matTabVLA.at(V::TYPRAV_KOD, row) = otherType;
  store::LvIndexCache cache;
  const store::LvIndexes& laterIx = cache.get(later);

  const Listing list = VypisZmenyLV(ZjistiZmenyLV(g.set1, later), g.set1, later);
  ASSERT_EQ(list.rows.size(), 1u);
  const ListedRow& r = list.rows[0];
  EXPECT_EQ(r.cells[LvListCol::KLIC], lv);
  EXPECT_EQ(r.cells[0], " " + lv);
  for (int c = LvListCol::LV + 1; c < LvListCol::KLIC; ++c)
    EXPECT_EQ(r.cells[static_cast<std::size_t>(c)], c == LvListCol::VLASTNICI ? "+" : "") << c;

  const Listing owners = SrovnejVlastniky(ownersOf(g.set1, g.ix1()), ownersOf(later, laterIx), g.typy, kPodleLV);
  ASSERT_FALSE(owners.rows.empty());
  for (const ListedRow& o : owners.rows) EXPECT_EQ(o.cells[OwnerCol::LV].substr(1), lv);

  EXPECT_TRUE(compare_lv::hasChanges(compare_lv::SrovnejLV(lv, {g.set1, g.ix1()}, {later, laterIx}, g.typy, g.lists)));
}

// The share of a right that is no ownership (the state's holding that a
// state body manages, right type 92) changes alone: the LV's pair of rows
// reads the old share and the new one, each before the right's name.
TEST(ComparisonsGenerated, AShareOfARightThatIsNoOwnershipReadsOnBothRows) {
  TwoVersionStore& g = store2();
  const std::vector<Fields> changes = g.changesOf("right-share-change");
  ASSERT_FALSE(changes.empty());
  const Listing l = SrovnejVlastniky(ownersOf(g.set1, g.ix1()), ownersOf(g.set2, g.ix2()), g.typy, kPodleLV);
  for (const Fields& c : changes) {
    const std::string lv = c[2].substr(3);
    SCOPED_TRACE(lv + " " + c[3]);
    ASSERT_EQ(c[3].substr(0, 3), "92 ");
    const std::size_t arrow = c[3].find("->");
    std::vector<std::pair<int, std::string>> shown;
    for (const ListedRow& r : l.rows)
      if (r.cells[OwnerCol::LV].substr(1) == lv) shown.emplace_back(r.flag, r.cells[OwnerCol::PODIL]);
    const std::string name = " Příslušnost hospodařit s majetkem státu";
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{results::kChanged1, c[3].substr(3, arrow - 3) + name},
                                                              {results::kChanged2, c[3].substr(arrow + 2) + name}}));
  }
}

void expectNothingAgainstItself(TwoVersionStore& g) {
  for (const store::TableSet* set : {&g.set1, &g.set2}) {
    EXPECT_TRUE(SrovnejParcely(*set, *set, g.lists).rows.empty());
    const BpejListing b = SrovnejBPEJ(*set, *set);
    EXPECT_TRUE(b.listing.rows.empty());
    EXPECT_EQ(b.none, set->matTabBDP.lastRecord() < 1);
    const OwnerVersion v = ownersOf(*set, set == &g.set1 ? g.ix1() : g.ix2());
    for (int order : {kPodleLV, kPodleJmena}) EXPECT_TRUE(SrovnejVlastniky(v, v, g.typy, order).rows.empty());
    EXPECT_TRUE(ZjistiZmenyLV(*set, *set).empty());
  }
}

TEST(ComparisonsGenerated, AVersionComparedWithItselfListsNothing) {
  expectNothingAgainstItself(store2());
  expectNothingAgainstItself(awkward());
}

TEST(ComparisonsGenerated, TheSameInputsGiveTheSameRows) {
  TwoVersionStore& g = store2();
  EXPECT_EQ(cellsOf(SrovnejParcely(g.set1, g.set2, g.lists)), cellsOf(SrovnejParcely(g.set1, g.set2, g.lists)));
  EXPECT_EQ(cellsOf(SrovnejBPEJ(g.set1, g.set2).listing), cellsOf(SrovnejBPEJ(g.set1, g.set2).listing));
  const OwnerVersion a1 = ownersOf(g.set1, g.ix1()), a2 = ownersOf(g.set2, g.ix2());
  const OwnerVersion b1 = ownersOf(g.set1, g.ix1()), b2 = ownersOf(g.set2, g.ix2());
  EXPECT_EQ(cellsOf(SrovnejVlastniky(a1, a2, g.typy, kPodleJmena)), cellsOf(SrovnejVlastniky(b1, b2, g.typy, kPodleJmena)));
  EXPECT_EQ(cellsOf(VypisZmenyLV(ZjistiZmenyLV(g.set1, g.set2), g.set1, g.set2)),
            cellsOf(VypisZmenyLV(ZjistiZmenyLV(g.set1, g.set2), g.set1, g.set2)));
}

// Parcel IDs of nine and eleven digits in one territory: their texts sort
// otherwise than their values, and the parcels still pair by ID.
TEST(ComparisonsAwkward, ParcelIdsOfTwoLengthsPairAsNumbers) {
  TwoVersionStore& g = awkward();
  std::vector<std::string> ids;
  std::set<std::size_t> lengths;
  for (const Fields& f : g.facts(1, "PAR")) {
    ids.push_back(f[3]);
    lengths.insert(f[3].size());
  }
  ASSERT_EQ(lengths, (std::set<std::size_t>{9, 11}));
  std::vector<std::string> byText = ids, byValue = ids;
  std::sort(byText.begin(), byText.end());
  std::sort(byValue.begin(), byValue.end(),
            [](const std::string& a, const std::string& b) { return std::stoull(a) < std::stoull(b); });
  ASSERT_NE(byText, byValue);
  expectParcelChanges(g);
  expectLvListChanges(g);
}

// Subject IDs of nine and eleven digits among longer ones: the owners still
// pair by subject.
TEST(ComparisonsAwkward, SubjectIdsOfTwoLengthsPairAsNumbers) {
  TwoVersionStore& g = awkward();
  std::set<std::size_t> lengths;
  for (int r = 1; r <= g.set1.matTabOPSUB.lastRecord(); ++r) lengths.insert(g.set1.matTabOPSUB.get(0, r).size());
  ASSERT_TRUE(lengths.count(9) && lengths.count(11));
  expectOwnerChanges(g);
  expectLvListChanges(g);
}

// Version 1 without soil-quality parts, version 2 with some: the parts are
// listed as only in version 2, and "none" is not reported.
TEST(ComparisonsAwkward, BpejPartsOfVersion2OnlyAreListedAsOnlyThere) {
  TwoVersionStore& g = awkward();
  ASSERT_LT(g.set1.matTabBDP.lastRecord(), 1);
  ASSERT_GE(g.set2.matTabBDP.lastRecord(), 1);
  ASSERT_FALSE(g.changesOf("bpej-added").empty());
  const BpejListing r = SrovnejBPEJ(g.set1, g.set2);
  EXPECT_FALSE(r.none);
  ASSERT_EQ(r.listing.rows.size(), g.facts(2, "BDP").size());
  for (const ListedRow& row : r.listing.rows) {
    EXPECT_EQ(row.flag, results::kOnly2);
    EXPECT_EQ(row.cells[BpejCol::PARCELA].substr(0, 1), "-");
    EXPECT_FALSE(row.linked);
  }
  expectBpejChanges(g);
}

// A parcel whose reference to another parcel is filled in version 2 only,
// on an LV that nothing else changes under parcels: the LV is listed with
// a change of parcels.
TEST(ComparisonsAwkward, AReferenceFilledOnOneSideOnlyIsAChange) {
  TwoVersionStore& g = awkward();
  const std::vector<Fields> linked = g.changesOf("parcel-linked");
  ASSERT_EQ(linked.size(), 1u);
  const auto par2 = parcelsByDesignation(g, 2);
  const std::string lv = par2.at(linked[0][2])[4];
  const Listing l = VypisZmenyLV(ZjistiZmenyLV(g.set1, g.set2), g.set1, g.set2);
  const auto row = std::find_if(l.rows.begin(), l.rows.end(),
                                [&](const ListedRow& r) { return r.cells[LvListCol::KLIC] == lv; });
  ASSERT_NE(row, l.rows.end()) << lv;
  EXPECT_EQ(row->cells[LvListCol::PARCELY], "+");
  // The parcel itself is the same in both versions otherwise.
  EXPECT_EQ(parcelsByDesignation(g, 1).at(linked[0][2]), par2.at(linked[0][2]));
}

// Six-digit LV numbers among shorter ones: the owner comparison by LV
// orders them by value.
TEST(ComparisonsAwkward, SixDigitLvsSortByValueInTheOwnerComparison) {
  TwoVersionStore& g = awkward();
  const OwnerVersion v1 = ownersOf(g.set1, g.ix1()), v2 = ownersOf(g.set2, g.ix2());
  const Listing byLv = SrovnejVlastniky(v1, v2, g.typy, kPodleLV);
  std::set<std::size_t> lengths;
  for (const ListedRow& r : byLv.rows) lengths.insert(r.cells[OwnerCol::LV].size() - 1);
  ASSERT_TRUE(lengths.count(6) && lengths.count(5)) << "no six-digit and five-digit LVs listed";
  expectOwnerChanges(g);
}

}  // namespace
}  // namespace velan::compare
