// The parcel filter: the kind tests, the caption sets (compared whole), the
// use, land-kind and protection frames, and the filter dialog's state.
#include <gtest/gtest.h>

#include "platform/dialogs_fake.h"
#include "results/parcel_filter.h"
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

// Four code lists, land kind, land use, building use and protection, whose captions the filter
// compares and the dialog shows in list order; the use code 77 given to parcel 4 below is absent
// from them, so it stands for itself.
store::CodeListCollection lists() {
  return codeLists({{"DRUPOZ", {{"2", "orná půda"}, {"5", "zahrada"}, {"13", "zastavěná plocha a nádvoří"}, {"10", "lesní pozemek"}}},
                    {"ZPVYPO", {{"1", "skleník, pařeniště"}, {"14", "ostatní komunikace"}, {"15", "komunikace"}}},
                    {"ZPVYBU", {{"6", "objekt k bydlení"}, {"7", "garáž"}}},
                    {"ZPOCHN", {{"1", "menší chráněné území"}, {"18", "nemovitá kulturní památka"}, {"38", "národní park"}}}});
}

// Each case pairs the two numbering options and the parcels option with the kinds 1 to 9 that
// pass; for example 4,5 with intParcely 1 keeps only kind 4, because 4,5 admits kinds 4 and 5
// while intParcely 1 admits only 1, 4, 6 and 8.
TEST(ParcelFilter, NumberingAndBuildingOrLandParcels) {
  struct Case {
    int first, second, parcely;
    std::vector<int> kinds;
  } cases[] = {
      {0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, 2, 0, {1, 2}}, {3, 3, 0, {3}},     {4, 5, 0, {4, 5}},
      {6, 7, 0, {6, 7}},                      {8, 9, 0, {8, 9}}, {0, 0, 1, {1, 4, 6, 8}}, {0, 0, 2, {2, 3, 5, 7, 9}},
      {4, 5, 1, {4}},                         {4, 5, 2, {5}},    {1, 2, 7, {2}},     {0, -1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  // A fresh filter per case keeps the caption lists at their empty defaults, so only the kind test
  // decides.
  for (const Case& c : cases) {
    ParcelFilter f;
    f.intSelParOption1 = c.first;
    f.intSelParOption2 = c.second;
    f.intParcely = c.parcely;
    std::vector<int> passed;
    for (int k = 1; k <= 9; ++k)
      if (passesKind(f, k)) passed.push_back(k);
    EXPECT_EQ(passed, c.kinds) << c.first << "," << c.second << " parcely " << c.parcely;
  }
}

// The pair 10,10 has no title and is the only case for which comparison() holds.
TEST(ParcelFilter, TitlesByNumbering) {
  struct Case {
    int first, second;
    const char* title;
  } cases[] = {{0, 0, "Soupis všech parcel"}, {1, 2, "Soupis parcel KN"}, {3, 3, "Soupis parcel EN"},
               {4, 5, "Soupis parcel PK"},    {6, 7, "Soupis parcel PP"}, {8, 9, "Soupis parcel JK"},
               {10, 10, ""}};
  for (const Case& c : cases) {
    ParcelFilter f;
    f.intSelParOption1 = c.first;
    f.intSelParOption2 = c.second;
    EXPECT_EQ(filterTitle(f), c.title);
    EXPECT_EQ(f.comparison(), c.first == 10);
  }
}

// Parcels: 1 orná půda with use "ostatní komunikace", protected 1 and 38;
// 2 zahrada with use "komunikace"; 3 a building parcel whose use is its
// building's garage; 4 lesní pozemek, use code the list lacks; 5 without
// any use.
struct Parcels {
  store::Table par, bud;
  store::CodeListCollection l = lists();
  Parcels() {
    // All five records are kind-2 parcels; parcel 1 keeps the land kind its record is made with.
    Record a = parcelRecord(2, "1"), b = parcelRecord(2, "2"), c = parcelRecord(2, "3"), d = parcelRecord(2, "4"),
           e = parcelRecord(2, "5");
    a[P::ZPVYPA_KOD] = "14";
    // Several protection codes sit in one field, separated by semicolons, and each of them is
    // tested against the filter's captions.
    a[P::KODY_OCHRANY] = "1;38";
    b[P::DRUPOZ_KOD] = "5";
    b[P::ZPVYPA_KOD] = "15";
    c[P::DRUPOZ_KOD] = "13";
    // Row 1 of the building table is the garage, so this parcel's use is taken from its building.
    c[P::RADEK_BUD] = "1";
    c[P::KODY_OCHRANY] = "18";
    d[P::DRUPOZ_KOD] = "10";
    d[P::ZPVYPA_KOD] = "77";
    // With neither a land kind nor a use, parcel 5 passes only while every caption list is empty.
    e[P::DRUPOZ_KOD].clear();
    par = store::testing::makeTable(P::kCount - 1, {a, b, c, d, e});
    Record garage(B::kCount);
    garage[B::ZPVYBU_KOD] = "7";
    bud = store::testing::makeTable(B::kCount - 1, {garage});
  }
  // One ParcelFilterTest per filter, then each row in order with its kind and use; the result
  // lists the passing rows in ascending order.
  std::vector<int> passing(const ParcelFilter& f) const {
    const ParcelFilterTest test(f, l);
    std::vector<int> out;
    for (int r = 1; r <= par.lastRecord(); ++r)
      if (test.passes(par, r, parcelKind(par, r), VyuzitiParcely(par, r, bud, l))) out.push_back(r);
    return out;
  }
};

// Within one list any caption matches; separate lists must all match, so zahrada with národní park
// passes nothing, since parcel 2 has no protection. The land-use and building-use lists are the
// exception and pass a parcel found in either.
TEST(ParcelFilter, CaptionListsAreSetsOfWholeCaptions) {
  const Parcels p;
  struct Case {
    const char *druPo, *zpVyPo, *zpVyBu, *zpOchN;
    std::vector<int> rows;
  } cases[] = {
      {"", "", "", "", {1, 2, 3, 4, 5}},
      {"orná půda", "", "", "", {1}},
      {"půda", "", "", "", {}},                      // never a part of a caption
      {"ORNÁ PŮDA;zahrada", "", "", "", {1, 2}},     // letter case aside
      {"", "komunikace", "", "", {2}},               // not "ostatní komunikace"
      {"", "ostatní komunikace;komunikace", "", "", {1, 2}},
      {"", "", "garáž", "", {3}},                    // uses from land drop out
      {"", "komunikace", "garáž", "", {2, 3}},       // either list
      {"", "77", "", "", {4}},                       // a code its list lacks stands for itself
      {"", "", "", "národní park", {1}},             // each of several codes tested
      {"", "", "", "menší chráněné území;nemovitá kulturní památka", {1, 3}},
      {"zahrada", "", "", "národní park", {}},
  };
  for (const Case& c : cases) {
    ParcelFilter f;
    f.strDruPo = c.druPo;
    f.strZpVyPo = c.zpVyPo;
    f.strZpVyBu = c.zpVyBu;
    f.strZpOchN = c.zpOchN;
    EXPECT_EQ(p.passing(f), c.rows) << c.druPo << "|" << c.zpVyPo << "|" << c.zpVyBu << "|" << c.zpOchN;
  }
  // All parcels were made as kind 2, so only parcelKind's reading of the land kind can move parcel
  // 3 among the building kinds.
  ParcelFilter buildings;
  buildings.intParcely = 1;
  EXPECT_EQ(p.passing(buildings), (std::vector<int>{3}));  // land kind 13 makes st.
}

// ---- the dialog's state ----

TEST(ParcelFilterChoice, FramesFromTheCodeLists) {
  const auto l = lists();
  // Dialog kind 1 has a building-use frame and kind 2 has none; every frame's first item is its
  // "all" entry.
  const ParcelFilterChoice one(1, l), two(2, l);
  std::vector<std::string> captions;
  for (const auto& f : one.frames()) captions.push_back(f.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Druh číslování parcel", "Způsob využití pozemku", "Způsob využití budovy",
                                                "Způsob ochrany nemovitosti", "Parcely", "Druh pozemku"}));
  EXPECT_EQ(one.frame(FilterFrame::LandKind)->items,
            (std::vector<std::string>{"všechny", "orná půda", "zahrada", "zastavěná plocha a nádvoří", "lesní pozemek"}));
  EXPECT_EQ(one.frame(FilterFrame::LandUse)->items.front(), "všechno");
  EXPECT_EQ(one.frame(FilterFrame::Numbering)->items.size(), 6u);
  EXPECT_EQ(two.frame(FilterFrame::BuildingUse), nullptr);
  // The list of all territories: its table gives the numbering and the land
  // use only.
  ParcelFilterChoice three(kVyberBpejVse, l);
  captions.clear();
  for (const auto& f : three.frames()) captions.push_back(f.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Druh číslování parcel", "Způsob využití pozemku", "Parcely"}));
  // Ticking a code in land use unticks its "všechno", so OK hands back that caption and defaults
  // elsewhere.
  three.click(FilterFrame::LandUse, 1);
  platform::FakeDialogs d;
  const auto f = three.ok(d);
  ASSERT_TRUE(f);
  // The land-use caption is taken from the result itself, so this pins only the other fields; the
  // next line checks it is filled.
  EXPECT_EQ(*f, (ParcelFilter{0, 0, 0, "", f->strZpVyPo, "", ""}));
  EXPECT_FALSE(f->strZpVyPo.empty());
  // A missing list gives its frame alone with its first item.
  const ParcelFilterChoice none(1, store::CodeListCollection{});
  EXPECT_EQ(none.frame(FilterFrame::Protection)->items, (std::vector<std::string>{"všechno"}));
}

// Untouched defaults give the empty filter and no message.
TEST(ParcelFilterChoice, OkWithTheDefaultsTakesEveryParcel) {
  platform::FakeDialogs d;
  const ParcelFilterChoice c(1, lists());
  EXPECT_EQ(c.ok(d), ParcelFilter{});
  EXPECT_TRUE(d.shown().empty());
  EXPECT_TRUE(ParcelFilterChoice::storno().cancelled());
  // The cancelled filter differs from the default only by -1 as the second numbering option.
  EXPECT_EQ(ParcelFilterChoice::storno(), (ParcelFilter{0, -1, 0, "", "", "", ""}));
}

// Worked case: numbering item 3 gives the pair 4,5, parcels item 2 gives intParcely 2, and
// protection item 3 is the third code of its list, národní park.
TEST(ParcelFilterChoice, ItemZeroAndTheCodesExcludeEachOther) {
  platform::FakeDialogs d;
  ParcelFilterChoice c(1, lists());
  c.click(FilterFrame::LandKind, 2);  // zahrada
  c.click(FilterFrame::LandKind, 1);  // orná půda
  const FilterFrameState* k = c.frame(FilterFrame::LandKind);
  EXPECT_FALSE(k->checked[0]);
  // Captions join with semicolons in the list's own order, not the order of the clicks.
  EXPECT_EQ(k->list, "orná půda;zahrada");  // in item order
  c.click(FilterFrame::Numbering, 3);
  c.click(FilterFrame::Parcels, 2);
  c.click(FilterFrame::Protection, 3);
  auto f = c.ok(d);
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, (ParcelFilter{4, 5, 2, "orná půda;zahrada", "", "", "národní park"}));
  // Item 0 clears the codes; unticking it leaves nothing ticked.
  c.click(FilterFrame::LandKind, 0);
  EXPECT_EQ(c.frame(FilterFrame::LandKind)->checked, (std::vector<bool>{true, false, false, false, false}));
  c.click(FilterFrame::LandKind, 0);
  // A frame with nothing ticked makes OK return no filter and show one message naming the frame.
  EXPECT_FALSE(c.ok(d));
  EXPECT_EQ(d.shown().back().text, "Druh pozemku - není zaškrtnuto žádné políčko");
}

// Each OK names just the first empty frame in a fixed order of the dialog, whatever order they
// were unticked in; ticking that frame moves the message on to the next, so four refusals show
// four messages and the fifth OK passes silently.
TEST(ParcelFilterChoice, EmptyFramesAreReportedOneAtATimeInOrder) {
  platform::FakeDialogs d;
  ParcelFilterChoice c(1, lists());
  for (FilterFrame f : {FilterFrame::Protection, FilterFrame::LandKind, FilterFrame::BuildingUse, FilterFrame::LandUse})
    c.click(f, 0);  // unticks "všechno"/"všechny"
  const char* expected[] = {"Způsob využití pozemku", "Způsob využití budovy", "Druh pozemku", "Způsob ochrany nemovitosti"};
  const FilterFrame tick[] = {FilterFrame::LandUse, FilterFrame::BuildingUse, FilterFrame::LandKind, FilterFrame::Protection};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(c.ok(d));
    EXPECT_EQ(d.shown().back().text, std::string(expected[i]) + " - není zaškrtnuto žádné políčko");
    c.click(tick[i], 1);
  }
  EXPECT_TRUE(c.ok(d));
  EXPECT_EQ(d.shown().size(), 4u);
  // The BPEJ lists' dialog has no building-use frame to report.
  ParcelFilterChoice bpej(2, lists());
  bpej.click(FilterFrame::LandUse, 0);
  bpej.click(FilterFrame::LandUse, 1);
  const auto f = bpej.ok(d);
  ASSERT_TRUE(f);
  // The building-use field stays empty because this dialog has no frame that could fill it.
  EXPECT_EQ(f->strZpVyBu, "");
}

}  // namespace
}  // namespace velan::results
