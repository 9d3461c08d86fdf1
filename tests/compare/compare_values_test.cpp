// The comparison lists on small tables: the cap in display order, the
// change tests (what is a change and what is not), one-sided and empty
// versions, the LV values and the references of the LV list.
#include <gtest/gtest.h>

#include "compare/bpej_changes.h"
#include "compare/lv_list_changes.h"
#include "compare/owner_changes.h"
#include "compare/parcel_changes.h"
#include "store/columns.h"
#include "store/result_columns.h"
#include "support/parcel_testing.h"
#include "support/store_testing.h"

namespace velan::compare {
namespace {

using P = store::col::PAR;
using D = store::col::BDP;
using velan::testing::parcelRecord;
using velan::testing::Record;

ListedRow row(int flag, const std::string& order, int pair) {
  ListedRow r = listedRow(flag, pair);
  r.order = order;
  r.cells = {order};
  return r;
}

// Display order is "a", "b0", "b1", "c", "d", while the rows arrive as d, b0, b1, a, c. The cap
// counts rows in that display order, but the two rows of a pair are never split.
TEST(ComparisonList, CapCutsInDisplayOrderAndKeepsAPairWhole) {
  // Rows come in walk order; the cap counts them in display order.
  std::vector<ListedRow> rows{row(results::kOnly1, "d", 0), row(results::kChanged1, "b0", 1),
                              row(results::kChanged2, "b1", 1), row(results::kOnly2, "a", 2),
                              row(results::kOnly1, "c", 3)};
  // With cap 2, "a" and "b0" are counted, and "b1" comes along as b0's partner, giving three rows
  // with "c" and "d" cut.
  Listing two = finishListing(rows, 2);  // "a", "b0" and the pair's other row
  ASSERT_EQ(two.rows.size(), 3u);
  EXPECT_EQ(two.rows[2].order, "b1");
  EXPECT_TRUE(two.capped);
  // With cap 3 the pair fits exactly, but "c" and "d" are still dropped, so capped stays true.
  Listing three = finishListing(rows, 3);
  EXPECT_EQ(three.rows.size(), 3u);
  EXPECT_TRUE(three.capped);
  // A cap equal to the row count cuts nothing, so capped is false and all five rows come back
  // sorted from "a" to "d".
  Listing all = finishListing(rows, 5);
  EXPECT_EQ(all.rows.size(), 5u);
  EXPECT_FALSE(all.capped);
  EXPECT_EQ(all.rows.front().order, "a");
  EXPECT_EQ(all.rows.back().order, "d");
  EXPECT_FALSE(all.rows[0].linked);  // only in version 2
  EXPECT_TRUE(all.rows[1].linked);   // version-1 row of the pair
  // "b1" is the version-2 row of the pair, and only the version-1 row of a pair is linked.
  EXPECT_FALSE(all.rows[2].linked);
}

// Only the parcel table is filled; every other table of the set stays default-constructed.
store::TableSet parcelSet(std::vector<Record> parcels) {
  store::TableSet s;
  s.matTabPAR = store::testing::makeTable(P::kCount - 1, parcels);
  return s;
}

// A parcel with a fixed LV, map sheet and protection codes, so each case below can change exactly
// one field against a known baseline.
Record parcel(const std::string& id, const std::string& stem, const std::string& area) {
  Record r = parcelRecord(2, stem);
  r[P::ID] = id;
  r[P::VYMERA_PARCELY] = area;
  r[P::CISLO_LV] = "5";
  r[P::MAPOVY_LIST] = "Vimperk 4-1/25";
  r[P::KODY_OCHRANY] = "2;5";
  return r;
}

// Each case alters one field of the same parcel in version 2. The cases show that blanks around a
// value and the order of protection codes are ignored, that renumbering the stem alone is no
// change, and that letter case in the map sheet does count.
TEST(ParcelChanges, WhatIsAChangeOfAParcel) {
  struct Case {
    const char* what;
    int field;
    std::string value;
    bool change;
  } cases[] = {
      {"same", P::VYMERA_PARCELY, "100", false},
      {"blanks around", P::VYMERA_PARCELY, " 100 ", false},
      {"area", P::VYMERA_PARCELY, "101", true},
      {"renumbered only", P::KMENOVE_CISLO_PAR, "77", false},
      {"letter case", P::MAPOVY_LIST, "VIMPERK 4-1/25", true},
      {"map sheet before its last five characters", P::MAPOVY_LIST, "Volary 4-1/25", true},
      {"protection codes in another order", P::KODY_OCHRANY, "5;2", false},
      {"protection codes", P::KODY_OCHRANY, "2", true},
      {"LV", P::CISLO_LV, "6", true},
  };
  const store::CodeListCollection lists;
  // Version 1 is the unchanged parcel and is shared by every case.
  const store::TableSet a = parcelSet({parcel("10", "3", "100")});
  for (const Case& c : cases) {
    // Every case starts from a fresh copy of the baseline, so earlier cases leave no trace.
    Record changed = parcel("10", "3", "100");
    changed[static_cast<std::size_t>(c.field)] = c.value;
    const store::TableSet b = parcelSet({changed});
    // Both versions hold their single parcel in row 1 of the parcel table.
    EXPECT_EQ(JeZmenaParcely(a, 1, b, 1, lists), c.change) << c.what;
    // Because the parcel's ID is the same on both sides, a change is listed as a pair of rows, one
    // per version, and no change lists nothing.
    EXPECT_EQ(SrovnejParcely(a, b, lists).rows.size(), c.change ? 2u : 0u) << c.what;
  }
}

// IDs "10", "9" and "100" sort as text to 10, 100, 9. The listing must give 9, 10, 100, so the
// order is numeric.
TEST(ParcelChanges, OneSidedParcelsInTheOrderOfTheirNumbers) {
  const store::CodeListCollection lists;
  // IDs of different lengths; version 2 without parcels at all.
  const store::TableSet a = parcelSet({parcel("10", "10", "1"), parcel("9", "9", "1"), parcel("100", "100", "1")});
  // A set with no parcel table at all, not just an empty one.
  const store::TableSet none;
  const Listing l = SrovnejParcely(a, none, lists);
  ASSERT_EQ(l.rows.size(), 3u);
  // "+" marks a parcel found only in version 1.
  EXPECT_EQ(l.rows[0].cells[results::ParcelCol::PARCELA], "+9");
  EXPECT_EQ(l.rows[1].cells[results::ParcelCol::PARCELA], "+10");
  EXPECT_EQ(l.rows[2].cells[results::ParcelCol::PARCELA], "+100");
  // With the arguments swapped, the same parcels are only in version 2 and carry "-".
  const Listing back = SrovnejParcely(none, a, lists);
  ASSERT_EQ(back.rows.size(), 3u);
  EXPECT_EQ(back.rows[0].cells[results::ParcelCol::PARCELA], "-9");
  // Rows only in version 2 get no link.
  EXPECT_FALSE(back.rows[0].linked);
}

// A BPEJ part referring to its parcel by parcel-table row, not by parcel ID.
Record bpejPart(const std::string& parcelRow, const std::string& code, const std::string& area) {
  Record r(D::kCount);
  r[D::RADEK_PAR] = parcelRow;
  r[D::BPEJ_KOD] = code;
  r[D::VYMERA] = area;
  return r;
}

// With no parts, the BPEJ table stays unset, which models a version with no BPEJ data at all.
store::TableSet bpejSet(std::vector<Record> parcels, std::vector<Record> parts) {
  store::TableSet s = parcelSet(std::move(parcels));
  if (!parts.empty()) s.matTabBDP = store::testing::makeTable(D::kCount - 1, parts);
  return s;
}

// Renders each listed row as "parcel code", so a whole listing compares as a list of strings.
std::vector<std::string> bpejRows(const BpejListing& r) {
  std::vector<std::string> out;
  for (const ListedRow& x : r.listing.rows) out.push_back(x.cells[BpejCol::PARCELA] + " " + x.cells[BpejCol::KOD_BPEJ]);
  return out;
}

TEST(BpejChanges, OneSidedVersionsAndKeysThatKeepParcelAndCodeApart) {
  // Parcel "1" with code "23" and parcel "12" with code "3" are two parts.
  const std::vector<Record> parcels{parcel("1", "1", "50"), parcel("12", "12", "50")};
  // Parcel row 1 is parcel "1" and row 2 is parcel "12". Parcel and code run together give "123"
  // both for "1"+"23" and for "12"+"3", so the key must keep them apart to see two different
  // parts.
  const store::TableSet v1 = bpejSet(parcels, {bpejPart("1", "23", "50"), bpejPart("2", "", "9")});
  const store::TableSet v2 = bpejSet(parcels, {bpejPart("2", "3", "50")});
  const store::TableSet bare = bpejSet(parcels, {});
  // Version 1's second part has an empty code, so it appears on neither side.
  EXPECT_EQ(bpejRows(SrovnejBPEJ(v1, v2)), (std::vector<std::string>{"+1 23", "-12 3"}));  // no code: not listed
  // Only version 2 has parts: listed as only in version 2, no message.
  const BpejListing only2 = SrovnejBPEJ(bare, v2);
  EXPECT_EQ(bpejRows(only2), std::vector<std::string>{"-12 3"});
  // One side has parts, so the listing stands on its own and the "no BPEJ" flag stays false.
  EXPECT_FALSE(only2.none);
  EXPECT_EQ(bpejRows(SrovnejBPEJ(v1, bare)), std::vector<std::string>{"+1 23"});
  // Neither: the message is due.
  EXPECT_TRUE(SrovnejBPEJ(bare, bare).none);
  EXPECT_TRUE(SrovnejBPEJ(bare, bare).listing.rows.empty());
  // Area changed (blanks around do not count): a pair, version 1 first.
  const store::TableSet v1b = bpejSet(parcels, {bpejPart("1", "23", " 50 ")});
  // Area " 50 " against "50" is equal once trimmed, so nothing is listed.
  EXPECT_TRUE(SrovnejBPEJ(v1, v1b).listing.rows.size() == 0u);
  const BpejListing pair = SrovnejBPEJ(v1, bpejSet(parcels, {bpejPart("1", "23", "51")}));
  ASSERT_EQ(pair.listing.rows.size(), 2u);
  // In a pair the version-1 row comes first, so its old area "50" precedes the new "51".
  EXPECT_EQ(pair.listing.rows[0].cells[BpejCol::VYMERA], "50");
  EXPECT_EQ(pair.listing.rows[1].cells[BpejCol::VYMERA], "51");
  EXPECT_EQ(pair.listing.rows[1].cells[BpejCol::KLIC].back(), '1');
}

TEST(LvListChanges, LvValuesNameBoundedLvs) {
  // Duplicates collapse and the result is sorted ascending.
  EXPECT_EQ(lvItems("12;5;12"), (std::vector<std::int32_t>{5, 12}));
  EXPECT_EQ(lvItems("7,8;9"), (std::vector<std::int32_t>{7}));  // "," splits; "8;9" names none
  // The sort is numeric: 1200 comes before 1500 even though the text is given descending.
  EXPECT_EQ(lvItems("1500;1200"), (std::vector<std::int32_t>{1200, 1500}));
  EXPECT_TRUE(lvItems("").empty());
  // Every item here is rejected: negative, not a number, zero, far too large, and one past the
  // largest 32-bit value.
  EXPECT_TRUE(lvItems("-4;x;0;99999999999999;2147483648").empty());
  // Blanks around an item are trimmed, and the largest 32-bit value is still accepted.
  EXPECT_EQ(lvItems(" 3 ;2147483647"), (std::vector<std::int32_t>{3, 2147483647}));
}

TEST(LvListChanges, ChargesTheLvsOfChangedRecords) {
  using B = store::col::BUD;
  // p2 starts as a copy of p1, so the only difference between versions is the building reference
  // set below.
  Record p1 = parcel("10", "3", "100"), p2 = p1;
  p1[P::CISLO_LV] = "1500;1200";  // large numbers, descending
  p2[P::CISLO_LV] = "1500;1200";
  p2[P::RADEK_BUD] = "1";  // a reference filled in version 2 only
  // Version 2's building table has one building, so the reference "1" in p2 points at a real row.
  Record bud(B::kCount);
  bud[B::ID] = "77";
  store::TableSet a = parcelSet({p1}), b = parcelSet({p2});
  b.matTabBUD = store::testing::makeTable(B::kCount - 1, {bud});
  // The parcel changed, and it names two LVs, so each of them counts one parcel change.
  const LvCounts counts = ZjistiZmenyLV(a, b);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts.at(1200)[kParcely], 1);
  EXPECT_EQ(counts.at(1500)[kParcely], 1);
  // The same reference on both sides, and a parcel that only moved from LV
  // 10 to LV 20: only the two LVs of the move.
  p1[P::RADEK_BUD] = "1";
  p1[P::CISLO_LV] = "10";
  p2[P::CISLO_LV] = "20";
  a = parcelSet({p1});
  // Both versions now share one building table, so the building reference compares equal and only
  // the LV number differs.
  a.matTabBUD = b.matTabBUD;
  // Version 2's parcel table is rebuilt because p2 was changed after b was first made.
  b.matTabPAR = store::testing::makeTable(P::kCount - 1, {p2});
  // A move counts the parcel under its old LV 10 and its new LV 20, and under nothing else.
  const LvCounts moved = ZjistiZmenyLV(a, b);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.at(10)[kParcely], 1);
  EXPECT_EQ(moved.at(20)[kParcely], 1);
  // Marks: neither version has these LVs.
  const Listing l = VypisZmenyLV(moved, a, b);
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_EQ(l.rows[0].cells[LvListCol::LV], "x10");
  // "+" in the parcels column marks that parcel changes were counted for this LV.
  EXPECT_EQ(l.rows[0].cells[LvListCol::PARCELY], "+");
  EXPECT_FALSE(l.rows[0].linked);
}

// An owner version made of owner and ownership rows directly.
struct Owners {
  store::TableSet set;
  OwnerVersion v;
  // Builds one subject row per owner, with IDs "50", "51" and so on, and points v.set at this
  // object's own table set. Owner rows refer to subject row 1 by default.
  Owners(std::vector<Record> owners, std::vector<Record> items) {
    using O = store::col::OPSUB;
    std::vector<Record> subjects;
    for (std::size_t k = 0; k < owners.size(); ++k) {
      Record s(O::kCount);
      s[O::ID] = "5" + std::to_string(k);
      subjects.push_back(s);
    }
    set.matTabOPSUB = store::testing::makeTable(O::kCount - 1, subjects);
    v.set = &set;
    // Owner rows and ownership rows go into tables whose rows count from 0, like the search
    // results they stand in for.
    v.owners = fromZero(store::res::ObOrg::kCount, owners);
    v.ownerships = fromZero(store::res::HledaneVlastnictvi::kCount, items);
  }
  // The search's result rows count from 0.
  static store::Table fromZero(int fields, const std::vector<Record>& rows) {
    store::Table t;
    // dimension takes the last field and last row index, so three rows give rows 0 to 2.
    t.dimension(fields - 1, static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int f = 0; f < fields; ++f) t.at(f, static_cast<int>(r)) = rows[r][static_cast<std::size_t>(f)];
    return t;
  }
};

// items lists the owner's ownership rows as ";"-separated row indexes from 0; "0;1" means both
// rows.
Record owner(const std::string& text, const std::string& items, int subjectRow = 1) {
  using W = store::res::ObOrg;
  Record r(W::kCount);
  r[W::IDENTITA] = "500101/001";
  r[W::TEXT] = text;
  r[W::TYP_OS] = "OPO";
  r[W::RADEK_OPSUB] = std::to_string(subjectRow);
  r[W::RADKY_VLASTNICTVI] = items;
  return r;
}

// An ownership row: LV number, share, right-type code and proceeding label.
Record item(const std::string& lv, const std::string& share, const std::string& type, const std::string& proceeding) {
  using H = store::res::HledaneVlastnictvi;
  Record r(H::kCount);
  r[H::CISLO_LV] = lv;
  r[H::PODIL] = share;
  r[H::KOD_PRAVA] = type;
  r[H::OZNACENI_RIZENI] = proceeding;
  return r;
}

TEST(OwnerChanges, ItemsMatchOnLvShareAndRightType) {
  // The single owner holds items 0 and 1. Item 0's proceeding has a "\" tail, which the listing
  // later cuts off.
  const Owners a({owner("ACME s.r.o., Praha", "0;1")},
                 {item("10", "1/2", "30", "V-1/2001\\x"), item("11", "1/1", "30", "V-2/2001")});
  struct Case {
    const char* what;
    Owners b;
    bool change;
    // Per-item marks: which items of version 1 and of version 2 the change lists.
    std::vector<char> listed1, listed2;
  };
  // Case and blanks in the name, item order and proceeding labels all differ in the first case,
  // yet it is no change. A changed address counts and marks every item on both sides. A missing
  // item marks only that item in version 1.
  Case cases[] = {
      {"a new record of the same ownership",
       Owners({owner(" acme S.R.O., Praha ", "0;1")},
              {item("11", "1/1", "30", "V-9/2009"), item("10", "1/2", "30", "V-8/2009")}),
       false, {0, 0}, {0, 0}},
      {"another share", Owners({owner("ACME s.r.o., Praha", "0;1")},
                               {item("10", "1/3", "30", "V-1/2001"), item("11", "1/1", "30", "V-2/2001")}),
       true, {1, 0}, {1, 0}},
      {"another right type", Owners({owner("ACME s.r.o., Praha", "0;1")},
                                    {item("10", "1/2", "31", "V-1/2001"), item("11", "1/1", "30", "V-2/2001")}),
       true, {1, 0}, {1, 0}},
      {"an item less", Owners({owner("ACME s.r.o., Praha", "0")}, {item("10", "1/2", "30", "V-1/2001")}), true,
       {0, 1}, {0}},
      {"the address", Owners({owner("ACME s.r.o., Brno", "0;1")},
                             {item("10", "1/2", "30", "V-1/2001"), item("11", "1/1", "30", "V-2/2001")}),
       true, {1, 1}, {1, 1}},
  };
  for (Case& c : cases) {
    std::vector<char> l1, l2;
    // Both sides compare owner row 0; l1 and l2 receive the per-item marks.
    EXPECT_EQ(JeZmenaVlastnika(a.v, 0, c.b.v, 0, l1, l2), c.change) << c.what;
    // The marks are checked only for changes; for an unchanged owner they are not compared.
    if (c.change) {
      EXPECT_EQ(l1, c.listed1) << c.what;
      EXPECT_EQ(l2, c.listed2) << c.what;
    }
  }
  // The listing of the changed share: one row of each version, the
  // proceeding up to its "\", LV keys by value.
  Owners b({owner("ACME s.r.o., Praha", "0;1")}, {item("10", "1/3", "30", ""), item("11", "1/1", "30", "V-2/2001")});
  // An empty right-type table is enough to build the listing.
  const store::Table typy;
  const Listing l = SrovnejVlastniky(a.v, b.v, typy, kPodleLV);
  ASSERT_EQ(l.rows.size(), 2u);
  // The LV cell carries a leading blank before the number.
  EXPECT_EQ(l.rows[0].cells[OwnerCol::LV], " 10");
  EXPECT_EQ(l.rows[0].cells[OwnerCol::PODIL], "1/2");
  // "V-1/2001\x" is cut at the "\" to "V-1/2001".
  EXPECT_EQ(l.rows[0].cells[OwnerCol::POL_VZ], "V-1/2001");
  EXPECT_EQ(l.rows[1].cells[OwnerCol::PODIL], "1/3");
  // Only the version-1 row of the pair is linked.
  EXPECT_TRUE(l.rows[0].linked);
  EXPECT_FALSE(l.rows[1].linked);
}

}  // namespace
}  // namespace velan::compare
