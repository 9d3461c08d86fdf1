#pragma once
// Kinds of rights (JPV) decided from their columns alike where the import
// splits an exchange file by territory (the file's keys) and where the LV
// extract collects its rows (the store's cells): what one shows, the other
// stores.
#include <array>

#include "store/columns.h"

namespace velan::store {

// The columns of a right that name its property: the parcel, building and
// unit of the entitled and of the burdened side. They stand at the same
// places in the exchange file's JPV block and in the store's JPV table.
inline constexpr std::array<int, 6> kRightPropertyColumns = {col::JPV::PAR_ID_PRO, col::JPV::BUD_ID_PRO,
                                                             col::JPV::JED_ID_PRO, col::JPV::PAR_ID_K,
                                                             col::JPV::BUD_ID_K,   col::JPV::JED_ID_K};

// A right against a person (an enforcement, an insolvency): one that names
// no parcel, building or unit on either side. `names(column)` tells whether
// the right names a record in that column (in the store: the link's cell is
// set; the import stores no link it found no record for). The LV extract
// shows such a right on every LV where its subjects hold a share, so the
// import stores it in every territory where they own. An LV (TEL_ID) or a
// building right (PS_ID) beside its subjects does not make it a right of
// property: the extract shows it by its subjects all the same.
template <class Names>
bool isRightAgainstPerson(Names&& names) {
  for (int column : kRightPropertyColumns)
    if (names(column)) return false;
  return true;
}

}  // namespace velan::store
