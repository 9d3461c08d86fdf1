#pragma once
// frmHorVla, the owner changes between the two loaded versions, without
// widgets: its frame description, the order dialog's state (frmTrVla), the
// change test of an owner and the listing.
//
// Owners (the subjects of each version with their ownership items) are
// matched by the subject's ID. An owner of one version only is listed with
// all its items ("+" only in version 1, "-" only in version 2). A matched
// owner differs when its identity, pair mark, name and address text,
// second identity or subject type differ (without regard to letter case and
// surrounding blanks), or when an item of one version has no item of the
// other with the same LV, share and right type; it is then listed with the
// items that the other version lacks (all its items when the owner's own
// data changed), a version-1 row set and a version-2 row set. A new record
// of the same ownership (another record ID or proceeding, the same LV,
// share and right type) is no change. An owner without items in either
// version is never listed.
//
// One row per listed item: the LV with the mark (a link on version-1
// rows), the shown name (surname first, from the subject's own fields),
// "OFO"/"OPO"/"SJM", RČ/IČO, the share (a right that is no ownership shows
// its right type), the proceeding up to its first "\", and the hidden sort
// key: by LV (order 3) the ten-digit LV, the name key and the key suffix;
// by name (order 1) the name key, the LV and the suffix. Rows are shown by
// name in Czech alphabetical order (letter case ignored), LV as a number,
// then the suffix; by LV the LV first. The two-version merge itself keeps
// the order of the subject IDs.
#include <string>
#include <vector>

#include "compare/comparison_list.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::compare {

// The row orders of the listing (vlaFormMode): by LV, by name; 0 cancelled.
inline constexpr int kPodleLV = 3, kPodleJmena = 1, kZruseno = 0;

// The columns of the listing.
struct OwnerCol {
  enum : int { LV, PORADI, JMENO, CHAR, RC_ICO, DRUH_LV, PODIL, POL_VZ, POSL_ZMENA, KLIC, kCount };
};

// The frame of frmHorVla.
results::ListFrameConfig horVlaConfig(const store::TerritoryState& st);

// frmTrVla, the order dialog, without widgets: "podle LV" chosen when it
// opens; "O.K." and the close box keep the chosen order, "Storno" gives 0.
struct TrVla {
  int vlaFormMode = kPodleLV;
  void option1() { vlaFormMode = kPodleLV; }
  void option2() { vlaFormMode = kPodleJmena; }
  void storno() { vlaFormMode = kZruseno; }
};

// One version's owners: every subject's owner row and its ownership rows
// (the store's owner search over all subjects), and the owner row of each
// subject row.
struct OwnerVersion {
  const store::TableSet* set = nullptr;
  store::Table owners, ownerships;
  std::vector<int> ownerOfSubject;  // subject row -> owner row, -1 none
  int count() const;                // owner rows
  int subjectRow(int owner) const;  // 0 when the row names no subject of the set
  // The owner's ownership rows, in their order.
  std::vector<int> items(int owner) const;
};
OwnerVersion ownersOf(const store::TableSet& set, const store::LvIndexes& ix);

// An ownership item as the comparison matches it: LV, share, right type.
struct OwnerItem {
  std::string lv, share, rightType;
  bool operator==(const OwnerItem&) const = default;
};
OwnerItem ownerItem(const OwnerVersion& v, int ownership);

// JeZmenaVlastnika: owner o1 of version 1 and owner o2 of version 2 differ.
// `listed1` and `listed2` get one flag per item of each owner (in the order
// of items()): true for an item that is to be listed.
bool JeZmenaVlastnika(const OwnerVersion& v1, int o1, const OwnerVersion& v2, int o2, std::vector<char>& listed1,
                      std::vector<char>& listed2);

// SrovnejVlastniky: the listing of the owner changes in the order
// vlaFormMode (kPodleLV or kPodleJmena).
Listing SrovnejVlastniky(const OwnerVersion& v1, const OwnerVersion& v2, const store::Table& matTypyPrav,
                         int vlaFormMode);

}  // namespace velan::compare
