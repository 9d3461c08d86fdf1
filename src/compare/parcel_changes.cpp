/*
 * Describes the parcel comparison frame and builds its listing. Each version's parcel IDs are
 * sorted into keys, mergeVersions pairs equal IDs and asks JeZmenaParcely whether a pair differs,
 * and every merge step goes to listStep with a running pair number and the row writer. The writer
 * builds each row from its own version's tables, so a version-2 row shows version-2 values.
 */
#include "compare/parcel_changes.h"

#include "platform/text.h"
#include "store/columns.h"

namespace velan::compare {

using results::ParcelCol;
using P = store::col::PAR;

results::ListFrameConfig horParConfig(const store::TerritoryState& st) {
  results::ListFrameConfig c = comparisonConfig(
      "frmHorPar", "Soupis změn údajů o parcelách  -  Srovnání verzí ",
      "Výpis změn údajů o parcelách - srovnání verzí ", st);
  c.captions = results::kParcelCaptions;
  c.widths = results::kParcelWidths;
  c.keyColumn = ParcelCol::KLIC;
  c.exportName = "SrovnaniParcel";
  c.numberColumns = results::parcelNumberColumns();
  c.textColumns = results::parcelTextColumns();
  c.labels = results::colonLabels();
  c.stretchColumn = ParcelCol::VYUZITI + 1;
  c.places = results::parcelListPlaces();
  c.places.gridLeft = 120;
  return c;
}

namespace {

// Equal strings skip the trimming. Letter case still counts after the trim.
bool sameTrimmed(const std::string& a, const std::string& b) { return a == b || platform::trim(a) == platform::trim(b); }

// Keys: the parcel IDs of a version, numbers in the order of their values.
results::SortedKeys<std::string> parcelKeys(const store::Table& par) {
  std::vector<std::string> ids;
  // Parcel rows are read from 1, and the same 1 is passed to sortedKeys, as the owner keys pass 0
  // for rows read from 0.
  for (int r = 1; r <= par.lastRecord(); ++r) ids.push_back(par.get(P::ID, r));
  return results::sortedKeys(std::move(ids), 1, results::NaturalKeyLess{});
}

}  // namespace

bool JeZmenaParcely(const store::TableSet& set1, int r1, const store::TableSet& set2, int r2,
                    const store::CodeListCollection& lists) {
  const store::Table& a = set1.matTabPAR;
  const store::Table& b = set2.matTabPAR;
  // Returns at the first of these fields whose trimmed texts differ. The use is only worked out
  // when all of them agree.
  for (int f : std::initializer_list<int>{P::VYMERA_PARCELY, P::CISLO_LV, P::OZNACENI_RIZENI, P::ZPURVY_KOD, P::DRUPOZ_KOD, P::MAPOVY_LIST})
    if (!sameTrimmed(a.get(f, r1), b.get(f, r2))) return true;
  // The protection codes are ';'-separated and are compared by sameSet rather than as plain text.
  if (!results::sameSet(a.get(P::KODY_OCHRANY, r1), b.get(P::KODY_OCHRANY, r2), ';')) return true;
  // The use is worked out from the parcel together with its version's building table, and its
  // caption, code and house number must all agree.
  const results::ParcelUse u1 = results::VyuzitiParcely(a, r1, set1.matTabBUD, lists);
  const results::ParcelUse u2 = results::VyuzitiParcely(b, r2, set2.matTabBUD, lists);
  return !sameTrimmed(u1.caption, u2.caption) || !sameTrimmed(u1.code, u2.code) ||
         !sameTrimmed(u1.houseNumber, u2.houseNumber);
}

Listing SrovnejParcely(const store::TableSet& set1, const store::TableSet& set2,
                       const store::CodeListCollection& lists) {
  const auto keys1 = parcelKeys(set1.matTabPAR);
  const auto keys2 = parcelKeys(set2.matTabPAR);
  std::vector<ListedRow> rows;
  // ZapisRadekParcely: the parcel row of the record's own version.
  const auto write = [&](int flag, int r, int pair) {
    // Version-2 flags read set 2; every other flag reads set 1, so row r always refers to the
    // matching version.
    const store::TableSet& set = flag == results::kOnly2 || flag == results::kChanged2 ? set2 : set1;
    const int kind = results::parcelKind(set.matTabPAR, r);
    const results::ParcelRowTexts t =
        results::parcelRowTexts(set.matTabPAR, r, kind, results::VyuzitiParcely(set.matTabPAR, r, set.matTabBUD, lists));
    ListedRow row = listedRow(flag, pair);
    // keySuffix ends both the display order and the hidden key, so the version-1 row of a pair
    // sorts before its version-2 row.
    row.order = parcelOrderText(results::parcelOrder(set.matTabPAR, r, kind)) + keySuffix(flag);
    row.cells.assign(t.begin(), t.end());
    row.cells[ParcelCol::PARCELA] = results::changeMark(flag) + row.cells[ParcelCol::PARCELA];
    row.cells[ParcelCol::KLIC] += keySuffix(flag);
    rows.push_back(std::move(row));
  };
  int pair = 0;
  results::mergeVersions(
      keys1, keys2, [&](int r1, int r2) { return JeZmenaParcely(set1, r1, set2, r2, lists); },
      [&](const results::MergeStep& s) { listStep(s, pair++, write); }, results::NaturalKeyLess{});
  return finishListing(std::move(rows), kParcelCap);
}

std::vector<LinkColumn> horParLinks() {
  return {{ParcelCol::PARCELA, results::LinkTarget::Parcel}, {ParcelCol::LV, results::LinkTarget::Lv}};
}

}  // namespace velan::compare
