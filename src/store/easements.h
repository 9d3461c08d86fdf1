#pragma once
// Easement rows of a whole territory, the input of the easement comparison:
// the section-C rights of the right-type table's easement group (TPR_KOD 5)
// that a document names, in the layout of the LV rows (right_rows.h) with
// three more columns: 13 entitled LV list, 14 burdened LV list, 15 change
// flag "0". Rights that name no LV and no object of the territory (copied
// into it only for their proceedings) are left out. Rows are store::Table
// rows from 0; none gives the single empty cell.
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

// True when the right type of row `t` belongs to the easement group of
// section C.
bool JeVecneBremeno(const Table& matTypyPrav, int t);

// matRadkyC of a table set (matRadkyC2 of set 2). The set is not changed.
Table PravaCKU(const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav);

}  // namespace velan::store
