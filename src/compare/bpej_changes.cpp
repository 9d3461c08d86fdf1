/*
 * Compares the BPEJ parts of two table sets without widgets. Each set's parts that carry a code
 * are keyed by parcel ID and code, then sorted. The two key lists are walked together by
 * mergeVersions with JeZmenaBPEJ as the change test. listStep turns each step into flagged rows,
 * which the write lambda fills from the part's own version. finishListing then orders the rows by
 * parcel order and cuts them at kBpejCap.
 */
#include "compare/bpej_changes.h"

#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"

namespace velan::compare {

using B = store::col::BDP;
using P = store::col::PAR;

results::ListFrameConfig horBpejConfig(const store::TerritoryState& st) {
  results::ListFrameConfig c =
      comparisonConfig("frmHorBpej", "Výpis změn údajů BPEJ - Srovnání verzí ", "Výpis změn BPEJ - srovnání verzí ", st);
  c.captions = "Číslo parcely,Výměra,Kód BPEJ,PolVZ,Dummy";
  c.widths = "16,16,20,18,0";
  // The hidden KLIC column holds the parcel key plus the key suffix, written in SrovnejBPEJ.
  c.keyColumn = BpejCol::KLIC;
  c.exportName = "SrovnaniBPEJ";
  c.numberColumns = {BpejCol::VYMERA};
  c.textColumns = {BpejCol::PARCELA, BpejCol::KOD_BPEJ};
  c.labels = {"Okres  ", "Obec  ", "Katastrální území", "Datum"};
  results::FramePlaces& p = c.places;
  p.row1 = 240;
  p.row2 = 720;
  p.leftLabel = 240;
  p.leftLabelWidth = 732;
  p.leftBox = 1080;
  p.leftBoxWidth = 2532;
  p.rightLabel = 4320;
  p.rightLabelWidth = 1452;
  p.rightBox = 5880;
  p.rightBoxWidth = 2532;
  p.gridLeft = 240;
  p.gridTop = 1440;
  p.gridHeight = 4455;
  p.buttonTop = 6120;
  p.tisk = {1320, 1095};
  p.nahled = {2640, 1212};
  p.exportXls = {4080, 1332};
  p.storno = {5640, 1332};
  // "Storno" ends under the territory box's right edge; the grid centred.
  p.anchor = results::FrameAnchor::TerritoryBox;
  p.centreGrid = true;
  p.designWidth = 9168;
  p.designHeight = 6564;
  return c;
}

namespace {

// The parcel row of a part, 0 when it names none of the set.
int parcelRow(const store::TableSet& set, int r) {
  // toWhole yields nothing for a non-number, and a row outside 1 to the parcel table's lastRecord
  // also gives 0. A dangling reference therefore reads as no parcel.
  const auto row = platform::toWhole(set.matTabBDP.get(B::RADEK_PAR, r));
  return row && *row >= 1 && *row <= set.matTabPAR.lastRecord() ? static_cast<int>(*row) : 0;
}

// The raw texts are compared first and trimmed only when they differ; "A1 " and "A1" count as the
// same.
bool sameTrimmed(const std::string& a, const std::string& b) { return a == b || platform::trim(a) == platform::trim(b); }

}  // namespace

std::string bdpKey(const store::TableSet& set, int r) {
  const int p = parcelRow(set, r);
  // For a part of parcel ID "123" with code "50100", the key is "123\t50100"; with no parcel it is
  // "\t50100".
  return (p ? set.matTabPAR.get(P::ID, p) : std::string()) + '\t' + set.matTabBDP.get(B::BPEJ_KOD, r);
}

bool JeZmenaBPEJ(const store::Table& bdp1, int r1, const store::Table& bdp2, int r2) {
  // The test stops at the first differing field, in the order code, PolVZ, area.
  for (int f : std::initializer_list<int>{B::BPEJ_KOD, B::OZNACENI_RIZENI, B::VYMERA})
    if (!sameTrimmed(bdp1.get(f, r1), bdp2.get(f, r2))) return true;
  return false;
}

BpejListing SrovnejBPEJ(const store::TableSet& set1, const store::TableSet& set2) {
  BpejListing out;
  // The keys of the parts with a BPEJ code; parts without one are left out.
  const auto keysOf = [](const store::TableSet& set) {
    std::vector<std::string> keys;
    std::vector<int> rows;
    for (int r = 1; r <= set.matTabBDP.lastRecord(); ++r) {
      if (set.matTabBDP.get(B::BPEJ_KOD, r).empty()) continue;
      keys.push_back(bdpKey(set, r));
      rows.push_back(r);
    }
    // Positions are numbered from 0 here, so each sorted position indexes `rows` rather than the
    // table.
    auto sorted = results::sortedKeys(std::move(keys), 0, results::NaturalKeyLess{});
    // Maps positions back to BDP rows. If only rows 2 and 5 have codes, positions 0 and 1 become
    // rows 2 and 5.
    for (int& row : sorted.rows) row = rows[static_cast<std::size_t>(row)];
    return sorted;
  };
  const auto keys1 = keysOf(set1);
  const auto keys2 = keysOf(set2);
  // Tests the raw row counts, so a set whose parts all lack a code does not set `none`.
  out.none = set1.matTabBDP.lastRecord() < 1 && set2.matTabBDP.lastRecord() < 1;
  std::vector<ListedRow> rows;
  // ZapisRadekBPEJ: the part with its parcel's designation in its own version.
  const auto write = [&](int flag, int r, int pair) {
    // Flags 2 and 4 are rows of version 2; r is a row of that set, so the parcel is looked up
    // there too.
    const store::TableSet& set = flag == results::kOnly2 || flag == results::kChanged2 ? set2 : set1;
    const store::Table& bdp = set.matTabBDP;
    const int p = parcelRow(set, r);
    const int kind = p ? results::parcelKind(set.matTabPAR, p) : 0;
    // The designation and the key as the parcel row writes them.
    results::ParcelRowTexts parcel;
    // A part naming no parcel keeps the default texts, and its order uses a default ParcelOrder.
    if (p) parcel = results::parcelRowTexts(set.matTabPAR, p, kind, results::ParcelUse{});
    ListedRow row = listedRow(flag, pair);
    // With the same parcel order, suffix "0" sorts the version-1 row of a changed pair before its
    // "1" row.
    row.order = parcelOrderText(p ? results::parcelOrder(set.matTabPAR, p, kind) : results::ParcelOrder{}) +
                keySuffix(flag);
    row.cells.resize(BpejCol::kCount);
    // changeMark adds the one-character mark that withoutMark strips again.
    row.cells[BpejCol::PARCELA] = results::changeMark(flag) + parcel[results::ParcelCol::PARCELA];
    row.cells[BpejCol::VYMERA] = bdp.get(B::VYMERA, r);
    row.cells[BpejCol::KOD_BPEJ] = bdp.get(B::BPEJ_KOD, r);
    row.cells[BpejCol::POLVZ] = bdp.get(B::OZNACENI_RIZENI, r);
    row.cells[BpejCol::KLIC] = parcel[results::ParcelCol::KLIC] + keySuffix(flag);
    rows.push_back(std::move(row));
  };
  // pair advances on every step, including unchanged pairs that write nothing. Its numbers may
  // skip, but both rows of a pair share one.
  int pair = 0;
  results::mergeVersions(
      keys1, keys2, [&](int r1, int r2) { return JeZmenaBPEJ(set1.matTabBDP, r1, set2.matTabBDP, r2); },
      [&](const results::MergeStep& s) { listStep(s, pair++, write); }, results::NaturalKeyLess{});
  out.listing = finishListing(std::move(rows), kBpejCap);
  return out;
}

}  // namespace velan::compare
