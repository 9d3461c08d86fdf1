#pragma once
// Small parcel and building tables for the tests of the parcel lists: a
// parcel record of a given parcel kind code, and code lists of the imported
// data built from (code, caption) pairs.
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "store/codelists.h"
#include "store/columns.h"
#include "store/table.h"

namespace velan::testing {

using Record = std::vector<std::string>;

// A PAR record whose DruhCislaPar is `kind` (1..9): KN parcels (1, 2) as
// PKN records, EN, PK and PP from their source code, JK from an original
// territory; land kind "2" unless given.
inline Record parcelRecord(int kind, const std::string& stem, const std::string& sub = "",
                           const std::string& part = "") {
  using P = store::col::PAR;
  Record r(P::kCount);
  r[P::KMENOVE_CISLO_PAR] = stem;
  r[P::PODDELENI_CISLA_PAR] = sub;
  r[P::DIL_PARCELY] = part;
  r[P::DRUPOZ_KOD] = "2";
  const bool building = kind == 1 || kind == 4 || kind == 6 || kind == 8;
  r[P::DRUH_CISLOVANI_PAR] = building ? "1" : "2";
  if (kind <= 2) {
    r[P::PAR_TYPE] = "PKN";
  } else {
    r[P::PAR_TYPE] = "PZE";
    if (kind >= 8) r[P::KATUZE_KOD_PUV] = "600001";
    else r[P::ZDPAZE_KOD] = std::to_string(kind == 3 ? 3 : kind <= 5 ? 4 : 6);
  }
  return r;
}

// Code lists named by list: {name, {{code, caption} ...}}.
inline store::CodeListCollection codeLists(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& lists) {
  std::string text;
  for (const auto& [name, entries] : lists) {
    text += "&B" + name + ";KOD N4;NAZEV T60\r\n";
    for (const auto& [code, caption] : entries) text += "&D" + name + ";" + code + ";\"" + caption + "\"\r\n";
  }
  store::CodeListCollection c;
  store::NactiCiselnikyText(platform::utf8ToCp1250(text), c);
  return c;
}

}  // namespace velan::testing
