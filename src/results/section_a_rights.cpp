/*
 * Decides whether a section-A row is ownership from its right type's SEKCE in the type table, and
 * builds the share-column text from that.
 */
#include "results/section_a_rights.h"

#include "store/columns.h"
#include "store/right_rows.h"

namespace velan::results {

bool isOwnershipRight(const store::Table& matTypyPrav, std::string_view typeCode, std::string_view share) {
  const int t = store::rightTypeRow(matTypyPrav, typeCode);
  // An unknown type (row 0) counts as ownership only when the row carries a share.
  if (t == 0) return !share.empty();
  const std::string& section = matTypyPrav.get(store::col::TYPRAV::SEKCE, t);
  return section == "1" || section == "2";
}

std::string shareOrRightName(const store::Table& matTypyPrav, std::string_view typeCode, const std::string& share) {
  if (isOwnershipRight(matTypyPrav, typeCode, share)) return share;
  const int t = store::rightTypeRow(matTypyPrav, typeCode);
  const std::string named = t ? matTypyPrav.get(store::col::TYPRAV::NAZEV, t) : std::string();
  // The type code stands in when the table has no row or no name for the type.
  const std::string name = named.empty() ? std::string(typeCode) : named;
  // A row without a share has its numerator and denominator empty ("/").
  return share.empty() || share == "/" ? name : share + " " + name;
}

}  // namespace velan::results
