#pragma once
// Section-A rows that are not ownership. Section A of an LV lists the
// owners and, beside them, the holders of other rights of section A: the
// management of state, regional or municipal property, the right of
// permanent use and the like ("Právo hospodařit s majetkem státu",
// "Správa nemovitostí ve vlastnictví kraje"). Such a row is no owner: the
// windows show the name of its right type beside its share (such rights
// hold shares too) where an owner's share stands, and count it nowhere
// among the owners.
//
// A right type is ownership when its section (TYPRAV SEKCE) is "1"
// (ownership) or "2" (duplicate record of ownership); a type that the
// right-type table does not know counts as ownership when its row carries a
// share.
#include <string>
#include <string_view>

#include "store/table.h"

namespace velan::results {

// True when a section-A row of right type `typeCode` (VLA TYPRAV_KOD) with
// the share text `share` ("1/2", empty when none) is ownership.
bool isOwnershipRight(const store::Table& matTypyPrav, std::string_view typeCode, std::string_view share);

// The text of the share column of a section-A row: the share for ownership,
// otherwise the share, a blank and the name of the right type ("1/4
// Příslušnost hospodařit s majetkem státu"; its code when the type is
// unknown), the name alone for a row without a share.
std::string shareOrRightName(const store::Table& matTypyPrav, std::string_view typeCode, const std::string& share);

}  // namespace velan::results
