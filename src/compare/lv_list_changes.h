#pragma once
// frmHorZm, the LVs touched by differences between the two loaded
// versions, without widgets: its frame description, the eight passes over
// the tables, the count per LV and kind of record, and the listing.
//
// Seven kinds of records are compared record by record, matched by their
// ID (BPEJ parts by their parcel's ID and their code): subjects, parcels,
// buildings, ownership, other rights (twice: by the LVs of their burdened
// side and by those of their entitled side), documents and BPEJ parts. A
// record of one version only charges every LV it names; a changed pair
// charges every LV that either version's record names; an unchanged pair
// charges the LVs that only one version's record names. Values compare
// without regard to letter case and surrounding blanks; lists of LVs and
// of document codes compare as sets; references to other records compare
// by the identifier of the record they name in their own version (a
// reference filled in one version only is a change).
//
// The listing: one row per charged LV in ascending order, "+" under each
// kind of record charged, and the LV's mark: a blank when both versions
// hold the LV (a link to the LV comparison), "+" only version 1, "-" only
// version 2, "x" neither.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compare/comparison_list.h"
#include "store/table_set.h"

namespace velan::compare {

// The kinds of records (categories), as the grid's columns 1 to 8 show
// them (column = category + 1); title deeds are never counted.
enum LvCategory : int {
  kTel = 0,
  kOprSub = 1,
  kParcely = 2,
  kBudovy = 3,
  kVlastnici = 4,
  kJpv = 5,
  kListiny = 6,
  kBdp = 7,
  kCategories = 8,
};

// The columns of the listing.
struct LvListCol {
  enum : int { LV, TEL, OPR_SUB, PARCELY, BUDOVY, VLASTNICI, JPV, LISTINY, BDP, KLIC, kCount };
};

// The frame of frmHorZm.
results::ListFrameConfig horZmConfig(const store::TerritoryState& st);

// The LVs an LV value names: its items split at "," when it holds one, else
// at ";"; items that are not whole numbers 1 to 2^31 - 1 name none; each LV
// once.
std::vector<std::int32_t> lvItems(std::string_view value);

// Counts per LV: for each LV charged, the number of charges per category.
using LvCounts = std::map<std::int32_t, std::array<int, kCategories>>;

// ZjistiZmenyLV: the eight passes over both sets.
LvCounts ZjistiZmenyLV(const store::TableSet& set1, const store::TableSet& set2);

// VypisZmenyLV: the rows of the charged LVs in ascending order, cut at the
// cap (kOmezeniLV).
Listing VypisZmenyLV(const LvCounts& counts, const store::TableSet& set1, const store::TableSet& set2);

}  // namespace velan::compare
