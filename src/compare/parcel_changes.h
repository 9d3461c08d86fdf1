#pragma once
// frmHorPar, the parcel changes between the two loaded versions, without
// widgets: its frame description, the change test and the listing.
//
// Parcels are matched by their ID. A parcel of one version only is listed
// once ("+" only in version 1, "-" only in version 2); a matched parcel
// whose area, LV, PolVZ, use (caption, code, house number), KV, land kind,
// map sheet or protection codes differ is listed as two rows, version 1
// first; a parcel that was only renumbered is not listed. The rows are the
// parcel rows of the parcel lists (results/parcel_row.h), each from its own
// version's tables, in display order (kind, stem, subdivision and part as
// numbers; the version-1 row of a pair before its version-2 row). Links:
// the designation and the LV of version-1 rows.
#include "compare/comparison_list.h"
#include "store/codelists.h"
#include "store/table_set.h"
#include "store/territory.h"

namespace velan::compare {

// The frame of frmHorPar.
results::ListFrameConfig horParConfig(const store::TerritoryState& st);

// JeZmenaParcely: parcel r1 of set 1 and parcel r2 of set 2 differ. Texts
// compare without their leading and trailing blanks, letter case counts;
// protection codes compare as sets of codes.
bool JeZmenaParcely(const store::TableSet& set1, int r1, const store::TableSet& set2, int r2,
                    const store::CodeListCollection& lists);

// SrovnejParcely: the listing of the parcel changes (rows of the parcel
// row's thirteen columns, the mark before the designation, the hidden key
// ParKlic followed by the key suffix). A version without parcels lists
// every parcel of the other as one-sided.
Listing SrovnejParcely(const store::TableSet& set1, const store::TableSet& set2,
                       const store::CodeListCollection& lists);

// The link columns of its version-1 rows: designation and LV.
std::vector<LinkColumn> horParLinks();

}  // namespace velan::compare
