#pragma once
// The parcel row of the parcel lists: the thirteen columns that the parcel
// list, the listed parcels, the parcel comparison and every other list of
// parcels show, the use look-up of a parcel, and the display order of
// parcels with the row cap of the lists.
//
//   const ParcelUse use = VyuzitiParcely(set.matTabPAR, r, set.matTabBUD, lists);
//   writeParcelRow(grid, gridRow, parcelRowTexts(set.matTabPAR, r, kind, use), targets);
//
// Columns ("Parcela,Výměra,KV,DP,ČP-E,LV,PV,OCH,,Využití,Mapa,PolVZ,Dummy"):
// the designation (link), the area, KV, the land-kind code, the building's
// house number or the linked KN parcel, the LV ("0" without one; link), PV
// (always empty), the protection codes, the use code, the use caption (the
// original territory of a JK parcel), the last five characters of the map
// sheet, PolVZ, and the hidden key ParKlic.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid_model.h"
#include "results/links.h"
#include "results/navigator.h"
#include "store/codelists.h"
#include "store/table.h"

namespace velan::results {

inline constexpr const char* kParcelCaptions = "Parcela,Výměra,KV,DP,ČP-E,LV,PV,OCH,,Využití,Mapa,PolVZ,Dummy";
inline constexpr const char* kParcelWidths = "12,10,5,5,8,7,5,5,5,26,12,18,0";

// The columns of the parcel row.
struct ParcelCol {
  enum : int {
    PARCELA,      // designation; link to the parcel window
    VYMERA,       // area, m²
    KV,           // PAR ZPURVY_KOD
    DP,           // land-kind code
    CP_E,         // house number of the building, else the linked KN parcel
    LV,           // LV number, "0" without one; link to the LV extract
    PV,           // never filled
    OCH,          // protection codes as stored
    KOD_VYUZITI,  // use code (land use, or the building's use)
    VYUZITI,      // use caption; the original territory of a JK parcel
    MAPA,         // last five characters of the map sheet
    POLVZ,        // PAR OZNACENI_RIZENI
    KLIC,         // hidden sort key (ParKlic)
    kCount
  };
};
using ParcelRowTexts = std::array<std::string, ParcelCol::kCount>;
// The columns of the designation, of ČP-E (a house number, or the KN
// parcel of a ZE parcel such as "30/1") and of the codes (numbering kind,
// land kind, protection, use): they stand left whatever the rows of the
// moment hold (ListFrameConfig::textColumns).
inline std::vector<int> parcelTextColumns() {
  return {ParcelCol::PARCELA, ParcelCol::KV, ParcelCol::DP, ParcelCol::CP_E, ParcelCol::OCH, ParcelCol::KOD_VYUZITI};
}
// The columns of numbers, the area and the LV (ListFrameConfig::numberColumns).
inline std::vector<int> parcelNumberColumns() { return {ParcelCol::VYMERA, ParcelCol::LV}; }

// The list's row cap: at most this many parcel rows (the grid holds one
// more, the caption row); when more parcels pass, the message below.
inline constexpr int kMaxParcelRows = 26919;
inline constexpr const char* kOmezeniParcel =
    "Příliš velký počet parcel, výpis bude omezen\r\n před novým výpisem proveďte výběr parcel";
inline constexpr const char* kOmezeniParcelTitle = "Omezení počtu vypisovaných parcel";

// The caption of a code in a code list of the imported data ("ZPVYPO" ...);
// the code itself when the list (or the collection) lacks it.
std::string captionOrCode(const store::CodeListCollection& lists, std::string_view list, const std::string& code);

// The captions of a ";"-list of protection codes (code list "ZPOCHN") in
// the order of the codes (numbers as numbers), joined by ", "; a code that
// the list lacks (or gives no caption) stands as itself. The parcel window and section B of the
// LV windows (the grid, its printout, the LV comparison) list a parcel's
// protections so.
std::string protectionText(const store::CodeListCollection& lists, const std::string& codes);

// The use of a parcel (VyuzitiParcely): its land use (PAR ZPVYPA_KOD) with
// the caption from "ZPVYPO"; a parcel without a land-use code that carries a
// building (PAR RADEK_BUD, a row of the building table) takes the building's
// use (BUD ZPVYBU_KOD, caption from "ZPVYBU") and house number.
struct ParcelUse {
  std::string caption;      // the code itself when its list lacks it
  std::string code;
  std::string houseNumber;  // of the building whose use this is
  bool fromBuilding = false;
};
ParcelUse VyuzitiParcely(const store::Table& par, int row, const store::Table& bud,
                         const store::CodeListCollection& lists);

// Parcel kind code (DruhCislaPar) of a parcel row as a number; 0 when none.
int parcelKind(const store::Table& par, int row);

// The thirteen texts of a parcel's row (`kind` its parcel kind code).
ParcelRowTexts parcelRowTexts(const store::Table& par, int row, int kind, const ParcelUse& use);
// Writes the texts into a grid row and makes its designation a parcel link
// and its LV an LV link (also "0").
void writeParcelRow(platform::GridModel& grid, int gridRow, const ParcelRowTexts& texts, const LinkTargets& targets);

// A double-click on a parcel row's link: the designation opens the parcel
// window, the LV number the LV extract (which reports an LV that does not
// exist, "0" too); other columns do nothing.
void followParcelLink(Navigator& navigator, const platform::GridModel& grid, int row, int col);

// Display order of parcels: kind, stem, subdivision and part compared as
// numbers (st.1 < st.2 < 1 < 2 < 10 < EN1); parcels that compare equal keep
// the order they came in.
struct ParcelOrder {
  int kind = 0;
  std::int64_t stem = 0, subdivision = 0, part = 0;
  auto operator<=>(const ParcelOrder&) const = default;
};
ParcelOrder parcelOrder(const store::Table& par, int row, int kind);

// Parcel rows of a list in display order, cut to kMaxParcelRows.
struct OrderedParcels {
  std::vector<int> rows;    // PAR rows
  std::vector<int> kinds;   // their kind codes, alike
  bool capped = false;      // more parcels passed than the cap lets through
};
// `rows` with their kind codes; sorted, then cut in display order.
OrderedParcels orderParcels(const store::Table& par, std::vector<int> rows, std::vector<int> kinds,
                            int cap = kMaxParcelRows);

// The list's grid: the caption row kept, one row per listed parcel, written
// with redraw off.
void fillParcelGrid(platform::GridModel& grid, const store::Table& par, const store::Table& bud,
                    const store::CodeListCollection& lists, const OrderedParcels& parcels, const LinkTargets& targets);

}  // namespace velan::results
