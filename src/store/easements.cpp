#include "store/easements.h"

#include "store/columns.h"
#include "store/right_rows.h"

namespace velan::store {

bool JeVecneBremeno(const Table& matTypyPrav, int t) {
  return t >= 1 && t <= matTypyPrav.lastRecord() && matTypyPrav.get(col::TYPRAV::SEKCE, t) == "C" &&
         matTypyPrav.get(col::TYPRAV::TPR_KOD, t) == "5";
}

namespace {

// A right copied into the territory only for its proceedings names no LV and
// no object of the territory; it is not one of the territory's easements.
bool namesTerritoryObject(const TableSet& set, int i) {
  const Table& jpv = set.matTabJPV;
  using J = col::JPV;
  if (!jpv.get(J::SEZNAM_LV_PRO, i).empty() || !jpv.get(J::SEZNAM_LV_K, i).empty()) return true;
  const std::pair<int, int> links[] = {{J::RADEK_PAR_PRO, set.matTabPAR.lastRecord()},
                                       {J::RADEK_BUD_PRO, set.matTabBUD.lastRecord()},
                                       {J::RADEK_JED_PRO, set.matTabJED.lastRecord()},
                                       {J::RADEK_PAR_K, set.matTabPAR.lastRecord()},
                                       {J::RADEK_BUD_K, set.matTabBUD.lastRecord()},
                                       {J::RADEK_JED_K, set.matTabJED.lastRecord()}};
  for (const auto& [c, last] : links)
    if (linkRow(jpv.get(c, i), last)) return true;
  return false;
}

}  // namespace

Table PravaCKU(const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav) {
  const Table& jpv = set.matTabJPV;
  RightRowBuilder<16> rows(set, ix);
  for (int i = 1; i <= jpv.lastRecord(); ++i) {
    const int t = rightTypeRow(matTypyPrav, jpv.get(col::JPV::TYPRAV_KOD, i));
    if (!JeVecneBremeno(matTypyPrav, t) || !namesTerritoryObject(set, i)) continue;
    std::string documents = documentsOfRight(set, ix, i);
    if (documents.empty()) continue;  // no RL row gives the right a document
    rows.add(i, t, "", false, std::move(documents));
  }
  return rows.table();
}

}  // namespace velan::store
