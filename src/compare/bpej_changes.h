#pragma once
// frmHorBpej, the changes of the BPEJ parts between the two loaded
// versions, without widgets: its frame description, the key of a part, the
// change test and the listing.
//
// A BPEJ part is matched by its parcel's ID and its BPEJ code, kept apart
// (never run together into one text). A part of one version only is listed
// once ("+" or "-"); a matched part whose code, PolVZ or area differ is
// listed as two rows, version 1 first. Parts without a BPEJ code are not
// listed. When neither version has BPEJ parts, the listing is empty and the
// message kNejsouBonity is due; when only one version has them, they are
// all one-sided. Rows: the designation of the part's parcel (in its own
// version), area, code, PolVZ and the hidden key ParKlic with the key
// suffix, in the display order of the parcels.
#include <string>

#include "compare/comparison_list.h"
#include "store/table_set.h"

namespace velan::compare {

inline constexpr const char* kNejsouBonity = "V katastrálním území nejsou bonity";

// The columns of the listing.
struct BpejCol {
  enum : int { PARCELA, VYMERA, KOD_BPEJ, POLVZ, KLIC, kCount };
};

// The frame of frmHorBpej.
results::ListFrameConfig horBpejConfig(const store::TerritoryState& st);

// The key of BPEJ part r of a set: its parcel's ID, a tab, its BPEJ code
// (the ID empty when the part names no parcel of the set).
std::string bdpKey(const store::TableSet& set, int r);

// JeZmenaBPEJ: part r1 of set 1 and part r2 of set 2 differ in code, PolVZ
// or area (texts without their leading and trailing blanks).
bool JeZmenaBPEJ(const store::Table& bdp1, int r1, const store::Table& bdp2, int r2);

struct BpejListing {
  Listing listing;
  bool none = false;  // neither version has BPEJ parts
};
// SrovnejBPEJ: the listing of the BPEJ part changes.
BpejListing SrovnejBPEJ(const store::TableSet& set1, const store::TableSet& set2);

}  // namespace velan::compare
