#include "store/easements.h"

#include "store/right_rows.h"

namespace velan::store {

bool JeVecneBremeno(const Table& matTypyPrav, int t) {
  return t >= 1 && t <= matTypyPrav.lastRecord() && matTypyPrav.get(8, t) == "C" && matTypyPrav.get(1, t) == "5";
}

Table PravaCKU(const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav) {
  const Table& jpv = set.matTabJPV;
  RightRowBuilder<16> rows(set, ix);
  for (int i = 1; i <= jpv.lastRecord(); ++i) {
    const int t = rightTypeRow(matTypyPrav, jpv.get(13, i));
    if (!JeVecneBremeno(matTypyPrav, t)) continue;
    std::string documents = documentsOfRight(set, ix, i);
    if (documents.empty()) continue;  // no RL row gives the right a document
    rows.add(i, t, "", false, std::move(documents));
  }
  return rows.table();
}

}  // namespace velan::store
