// The parcel row of the parcel lists: its columns, the use look-up, the
// display order and the row cap.
#include <gtest/gtest.h>

#include "results/parcel_row.h"
#include "store/columns.h"
#include "support/parcel_testing.h"
#include "support/store_testing.h"

namespace velan::results {
namespace {

using P = store::col::PAR;
using B = store::col::BUD;
using velan::testing::codeLists;
using velan::testing::parcelRecord;
using velan::testing::Record;

// Land-use codes 2 and 14 and building-use codes 6 and 7; code 99 of building 3 and 33 of parcel 6
// are in neither list.
store::CodeListCollection lists() {
  return codeLists({{"ZPVYPO", {{"2", "zeleň"}, {"14", "ostatní komunikace"}}},
                    {"ZPVYBU", {{"6", "objekt k bydlení"}, {"7", "garáž"}}}});
}

// Three building rows: 1 a dwelling with house number 12, 2 a garage without a house number, 3
// house number 140 with an unlisted use code.
store::Table buildings() {
  Record b1(B::kCount), b2(B::kCount), b3(B::kCount);
  b1[B::CISLO_DOMOVNI] = "12";
  b1[B::ZPVYBU_KOD] = "6";
  b2[B::ZPVYBU_KOD] = "7";
  b3[B::CISLO_DOMOVNI] = "140";
  b3[B::ZPVYBU_KOD] = "99";
  return store::testing::makeTable(B::kCount - 1, {b1, b2, b3});
}

TEST(ParcelRow, UseComesFromTheLandUseOrTheBuilding) {
  Record land = parcelRecord(2, "5"), first = parcelRecord(1, "1"), last = parcelRecord(1, "3"),
         outside = parcelRecord(1, "4"), both = parcelRecord(1, "6"), unknown = parcelRecord(2, "7");
  land[P::ZPVYPA_KOD] = "14";
  first[P::RADEK_BUD] = "1";
  last[P::RADEK_BUD] = "3";
  // Building row 4 is past the last of the three buildings, so this parcel gets no use at all.
  outside[P::RADEK_BUD] = "4";
  both[P::ZPVYPA_KOD] = "2";
  both[P::RADEK_BUD] = "1";
  unknown[P::ZPVYPA_KOD] = "33";
  const store::Table par = store::testing::makeTable(P::kCount - 1, {land, first, last, outside, both, unknown});
  const store::Table bud = buildings();
  const auto l = lists();
  struct Case {
    int row;
    std::string caption, code, house;
    bool fromBuilding;
  } cases[] = {
      {1, "ostatní komunikace", "14", "", false},
      {2, "objekt k bydlení", "6", "12", true},  // the first building
      {3, "99", "99", "140", true},               // the last; a code its list lacks shows itself
      {4, "", "", "", false},                     // no such building
      {5, "zeleň", "2", "", false},               // a land use wins over the building
      {6, "33", "33", "", false},
  };
  // Caption, code, house number and source are checked separately for each row.
  for (const Case& c : cases) {
    const ParcelUse u = VyuzitiParcely(par, c.row, bud, l);
    EXPECT_EQ(u.caption, c.caption) << c.row;
    EXPECT_EQ(u.code, c.code) << c.row;
    EXPECT_EQ(u.houseNumber, c.house) << c.row;
    EXPECT_EQ(u.fromBuilding, c.fromBuilding) << c.row;
  }
}

TEST(ParcelRow, ColumnsOfAParcel) {
  Record r = parcelRecord(1, "12", "3");
  r[P::VYMERA_PARCELY] = "420";
  r[P::ZPURVY_KOD] = "2";
  r[P::DRUPOZ_KOD] = "13";
  r[P::CISLO_LV] = "77";
  r[P::KODY_OCHRANY] = "1;18";
  r[P::MAPOVY_LIST] = "Kraj 3-2/14";
  r[P::OZNACENI_RIZENI] = "V-12/2009";
  r[P::RADEK_BUD] = "1";
  r[P::CISLO_PKN] = "5/1";
  Record jk = parcelRecord(9, "8", "", "2");
  jk[P::ZPVYPA_KOD] = "2";
  jk[P::CISLO_PKN] = "5/1";
  jk[P::MAPOVY_LIST] = "123";
  const store::Table par = store::testing::makeTable(P::kCount - 1, {r, jk});
  const auto l = lists();
  const store::Table bud = buildings();
  // The use code 6, its caption and house number 12 come from building row 1. The sort key is the
  // kind, five digits of the stem, three of the subdivision and one of the part: 1, 00012, 003, 0
  // gives 1000120030.
  const ParcelRowTexts a = parcelRowTexts(par, 1, 1, VyuzitiParcely(par, 1, bud, l));
  EXPECT_EQ(a, (ParcelRowTexts{"st.12/3", "420", "2", "13", "12", "77", "", "1;18", "6", "objekt k bydlení", "-2/14",
                               "V-12/2009", "1000120030"}));
  // JK: the original territory in "Využití", the linked KN parcel in
  // "ČP-E", "0" without an LV.
  const ParcelRowTexts b = parcelRowTexts(par, 2, 9, VyuzitiParcely(par, 2, bud, l));
  // The same layout gives 9, 00008, 000, 2 for the JK parcel.
  EXPECT_EQ(b, (ParcelRowTexts{"JK 8//2", "", "", "2", "5/1", "0", "", "", "2", "600001", "123", "", "9000080002"}));
  EXPECT_EQ(parcelKind(par, 2), 9);
}

TEST(ParcelRow, DisplayOrderIsNumericByKindStemSubdivisionPart) {
  const store::Table par = store::testing::makeTable(
      P::kCount - 1, {parcelRecord(3, "1"), parcelRecord(2, "10"), parcelRecord(1, "2"), parcelRecord(2, "2"),
                      parcelRecord(2, "1"), parcelRecord(1, "1"), parcelRecord(2, "2", "10"), parcelRecord(2, "2", "9"),
                      parcelRecord(2, "2", "9", "1")});
  // Every row is passed with its kind, as a window collects them before ordering.
  std::vector<int> rows, kinds;
  for (int r = 1; r <= par.lastRecord(); ++r) {
    rows.push_back(r);
    kinds.push_back(parcelKind(par, r));
  }
  const OrderedParcels o = orderParcels(par, rows, kinds);
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < o.rows.size(); ++i)
    shown.push_back(parcelRowTexts(par, o.rows[i], o.kinds[i], {})[ParcelCol::PARCELA]);
  // The order is kind first, then numeric parts: 2/9 precedes 2/10 and 2 precedes 10, and the EN
  // parcel of kind 3 comes last.
  EXPECT_EQ(shown, (std::vector<std::string>{"st.1", "st.2", "1", "2", "2/9", "2/9/1", "2/10", "10", "EN1"}));
  EXPECT_FALSE(o.capped);
}

TEST(ParcelRow, TheCapCutsInDisplayOrder) {
  const store::Table par = store::testing::makeTable(
      P::kCount - 1, {parcelRecord(2, "30"), parcelRecord(2, "4"), parcelRecord(2, "12"), parcelRecord(2, "4")});
  const std::vector<int> rows{1, 2, 3, 4}, kinds{2, 2, 2, 2};
  // Sorted, the rows are 4, 4, 12 and 30, so a cap of 3 drops parcel 30 and sets capped.
  const OrderedParcels cut = orderParcels(par, rows, kinds, 3);
  EXPECT_TRUE(cut.capped);
  EXPECT_EQ(cut.rows, (std::vector<int>{2, 4, 3}));  // equal parcels keep their order
  const OrderedParcels exact = orderParcels(par, rows, kinds, 4);
  // A cap equal to the row count drops nothing, so capped stays false.
  EXPECT_FALSE(exact.capped);
  EXPECT_EQ(exact.rows.size(), 4u);
}

TEST(ParcelRow, GridRowsAreLinkedOnDesignationAndLv) {
  const store::Table par = store::testing::makeTable(P::kCount - 1, {parcelRecord(2, "7")});
  platform::GridModel g(1, ParcelCol::kCount);
  LinkTargets on;
  on.parcel = on.lv = true;
  // A one-row grid grows to the header plus one row per ordered parcel.
  fillParcelGrid(g, par, store::Table(), {}, {{1}, {2}, false}, on);
  ASSERT_EQ(g.rows(), 2);
  // A parcel without an LV shows "0" in the LV column.
  EXPECT_EQ(g.text(1, ParcelCol::LV), "0");
  EXPECT_TRUE(g.isLink(1, ParcelCol::PARCELA));
  EXPECT_TRUE(g.isLink(1, ParcelCol::LV));
  // Only the columns named in LinkTargets become links.
  EXPECT_FALSE(g.isLink(1, ParcelCol::VYMERA));
}

}  // namespace
}  // namespace velan::results
