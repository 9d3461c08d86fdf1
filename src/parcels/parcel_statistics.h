#pragma once
// The parcel statistics of a territory (StatistikaKU), without widgets: the
// figures the window "Statistika parcel v KÚ" shows, counted once over the
// loaded table set, and the rows of its grid. The database statistics count
// every territory by the same rules.
//
// Counting rules:
// - a parcel linked to a KN parcel (its linked-parcel column filled) counts
//   nowhere;
// - every other parcel adds its area (m²), 1 parcel and 1 part (when it is a
//   part) to its land kind as a whole (use 0) and, with a land use, to the
//   kind's use; kinds 8 and below add to the agricultural subtotal (kind 9)
//   as well; a kind-13 parcel whose building has a use adds to that
//   building use;
// - simplified-evidence parcels ("PZE") are counted with their area;
// - each building with a house number (TYPBUD 1) and each building with a
//   registration number (TYPBUD 2) that stands on a counted parcel is
//   counted once;
// - LVs: every title deed with a number; co-owners: the distinct owners of
//   their ownership rows whose right is ownership (rights of section A that
//   are not ownership are no owners).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/values.h"
#include "store/codelists.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::parcels {

// Area (m²), parcels and parts of one land kind, land use or building use.
struct Figures {
  double area = 0;
  std::int64_t parcels = 0;
  std::int64_t parts = 0;
  bool operator==(const Figures&) const = default;
};

struct StatistikaKU {
  // Land kind -> land use -> figures; use 0 the kind as a whole, kind 9 the
  // agricultural subtotal of kinds up to 8.
  std::map<int, std::map<int, Figures>> druhy;
  // Building use of the kind-13 parcels -> figures.
  std::map<int, Figures> vyuzitiBudov;
  std::int64_t lngPocetParcelPZE = 0;
  double dblVymeraPZE = 0;
  std::int64_t lngDomySPopCisly = 0;
  std::int64_t lngStavbySEvCisly = 0;
  std::int64_t lngLV = 0;
  std::int64_t lngSpoluvlastnici = 0;
};

// The land kind of the agricultural subtotal, and the kind whose parcels
// also count by the use of their building.
inline constexpr int kZemedelskaPuda = 9;
inline constexpr int kZastavenaPlocha = 13;

// Counts the statistics of a loaded table set; `matTypyPrav` tells which
// ownership rows are ownership.
StatistikaKU spocitejStatistiku(const store::TableSet& set, const store::Table& matTypyPrav);

// The grid of the window: row 0 the captions, then per land kind (ascending,
// only kinds whose area is above 0) its row, its land-use rows and, for
// kind 13, its building-use rows; last "Celkem" with the totals of all kinds
// but the subtotal. 8 columns. Captions from the code lists "DRUPOZ",
// "ZPVYPO" and "ZPVYBU" (a code the list lacks as its digits; double quotes
// removed); a missing list throws store::CodeListError. Areas in hectares
// (platform::hectaresText) with the decimal mark given: the comma of the
// window and its printout, a full stop for the workbook's number cells.
inline constexpr const char* kStatCaptions =
    "Druh pozemku,Výměra,Počet parcel,Počet dílů,Využití nemovitostí,Výměra,Počet parcel,Počet dílů";
inline constexpr const char* kStatWidths = "15,12,12,10,25,12,12,10";
std::vector<std::vector<std::string>> statisticsRows(const StatistikaKU& s, const store::CodeListCollection& lists,
                                                     char decimalMark = platform::kDecimalComma);

}  // namespace velan::parcels
