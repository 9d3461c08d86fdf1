#include "store/easements.h"

#include "store/right_rows.h"

namespace velan::store {

bool JeVecneBremeno(const Table& matTypyPrav, int t) {
  return t >= 1 && t <= matTypyPrav.lastRecord() && matTypyPrav.get(8, t) == "C" && matTypyPrav.get(1, t) == "5";
}

namespace {

// A right copied into the territory only for its proceedings names no LV and
// no object of the territory; it is not one of the territory's easements.
bool namesTerritoryObject(const TableSet& set, int i) {
  const Table& jpv = set.matTabJPV;
  if (!jpv.get(5, i).empty() || !jpv.get(6, i).empty()) return true;
  const int last[] = {set.matTabPAR.lastRecord(), set.matTabBUD.lastRecord(), set.matTabJED.lastRecord()};
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 3; ++k)
      if (linkRow(jpv.get(7 + side * 3 + k, i), last[k])) return true;
  return false;
}

}  // namespace

Table PravaCKU(const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav) {
  const Table& jpv = set.matTabJPV;
  RightRowBuilder<16> rows(set, ix);
  for (int i = 1; i <= jpv.lastRecord(); ++i) {
    const int t = rightTypeRow(matTypyPrav, jpv.get(13, i));
    if (!JeVecneBremeno(matTypyPrav, t) || !namesTerritoryObject(set, i)) continue;
    std::string documents = documentsOfRight(set, ix, i);
    if (documents.empty()) continue;  // no RL row gives the right a document
    rows.add(i, t, "", false, std::move(documents));
  }
  return rows.table();
}

}  // namespace velan::store
