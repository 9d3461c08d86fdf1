/*
 * Lists chosen parcels with their owners for frmParXls. fillListedParcels deduplicates and orders
 * the chosen PAR rows and writes one grid row per parcel. Under each parcel it writes the owner
 * lines that ownerLines builds from the parcel's LV, each as a merged row. ownerLines labels each
 * owner through ownerLabel. listedParcelsTable then lays out the filled grid, merged rows
 * included, for the report writer.
 */
#include "parcels/listed_parcels.h"

#include <algorithm>

#include "parcels/parcel_list.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/parcel_row.h"
#include "results/section_a_rights.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/result_columns.h"

namespace velan::parcels {

using results::ParcelCol;

results::ListFrameConfig parXlsConfig() {
  // Starts from the parcel list's frame and overrides only what differs.
  results::ListFrameConfig c = soupParConfig({});
  c.formName = "frmParXls";
  c.caption = kParXlsCaption;
  c.reportTitle2 = kParXlsCaption;
  c.exportMode = results::FrameExport::ListedParcels;
  c.exportName = "VybraneParcely";
  c.newChoice = false;
  c.places.gridLeft = 240;
  c.places.gridHeight = 5055;
  return c;
}

std::string ownerLabel(const std::string& charos, const std::string& subjectType) {
  // The characteristic code wins over the subject type: charos "3" with subject type "OFO" gives
  // "ČR".
  if (charos == "1") return "SJM";
  if (charos == "2") return "OFO";
  if (charos == "3" || charos == "4") return "ČR";
  if (subjectType == "OFO") return "OFO";
  if (subjectType == "BSM") return "SJM";
  return "OPO";
}

std::vector<std::string> ownerLines(const store::TableSet& set, const store::LvIndexes& ix, const store::Table& typy,
                                    const std::string& lv) {
  using U = store::res::UV;
  using W = store::res::ObOrg;
  std::vector<std::string> lines;
  if (lv.empty() || lv == "0") return lines;
  store::Table matUV, owners;
  // A failed section-A selection or owner completion yields no lines, not an error.
  if (store::VyberVlastnictvi(lv, set, ix, matUV) != 0) return lines;
  if (store::DoplnVlastniky(set, matUV, owners) != 0) return lines;
  // The owner rows follow the section-A rows whose person is known, in
  // their order: each takes the right type and share of its own row.
  int k = 0;
  // Two cursors advance together. j walks every section-A row, while k moves to the next owner
  // only on a match. For persons 5, none, 7 against owners 5, 7, row 1 is skipped and row 2 pairs
  // with owner 1. The loop stops when either table runs out.
  for (int j = 0; j <= matUV.lastRecord() && k <= owners.lastRecord(); ++j) {
    const auto person = platform::toWhole(matUV.at(U::RADEK_OPSUB, j));
    // The person is compared as the text of its parsed number, so "05" matches an owner row of
    // "5".
    if (!person || std::to_string(*person) != owners.at(W::RADEK_OPSUB, k)) continue;
    std::string share = matUV.at(U::PODIL, j);
    // A share of only "/" counts as no share.
    if (share == "/") share.clear();
    const std::string& type = matUV.at(U::KOD_PRAVA, j);
    const std::string label = results::isOwnershipRight(typy, type, share)
                                  ? ownerLabel(owners.at(W::PRIZNAK_SJM, k), owners.at(W::TYP_OS, k))
                                  : results::shareOrRightName(typy, type, share);
    lines.push_back(label + " " + owners.at(W::TEXT, k));
    ++k;
  }
  return lines;
}

ListedParcelsFill fillListedParcels(platform::GridModel& grid, const store::TableSet& set, const store::LvIndexes& ix,
                                    const store::CodeListCollection& lists, const store::Table& typy,
                                    const std::vector<int>& rows, const results::LinkTargets& targets) {
  using P = store::col::PAR;
  const store::Table& par = set.matTabPAR;
  // The flags are indexed by PAR row, so repeats collapse and rows outside 1..lastRecord drop out.
  // For example, {3, 3, 0} lists row 3 once.
  std::vector<char> named(static_cast<std::size_t>(std::max(0, par.lastRecord())) + 1, 0);
  for (int r : rows)
    if (r >= 1 && r <= par.lastRecord()) named[static_cast<std::size_t>(r)] = 1;
  std::vector<int> listed, kinds;
  for (int r = 1; r <= par.lastRecord(); ++r)
    if (named[static_cast<std::size_t>(r)]) {
      listed.push_back(r);
      kinds.push_back(results::parcelKind(par, r));
    }
  const results::OrderedParcels ordered = results::orderParcels(par, std::move(listed), std::move(kinds));

  // The caller's redraw setting is kept here and restored after the fill.
  const bool redraw = grid.redraw();
  grid.setRedraw(false);
  grid.setMergeCells(platform::MergeMode::RestrictRows);
  // Only the header row is kept. g is the last written row, and the grid grows by one row before
  // each write.
  grid.setRows(1);
  int g = 0;
  for (std::size_t i = 0; i < ordered.rows.size(); ++i) {
    const int r = ordered.rows[i];
    results::ParcelRowTexts texts =
        results::parcelRowTexts(par, r, ordered.kinds[i], results::VyuzitiParcely(par, r, set.matTabBUD, lists));
    texts[ParcelCol::KLIC].clear();
    grid.setRows(++g + 1);
    results::writeParcelRow(grid, g, texts, targets);
    // The owners of the parcel's own LV.
    for (const std::string& line : ownerLines(set, ix, typy, par.get(P::CISLO_LV, r))) {
      if (platform::trim(line).empty()) continue;
      grid.setRows(++g + 1);
      // The same line goes into every column before the key so that the merged row spans them.
      for (int c = 0; c < ParcelCol::KLIC; ++c) grid.setText(g, c, line);
      grid.setMergeRow(g, true);
    }
  }
  grid.setRedraw(redraw);
  // listed counts parcel rows only, not the owner lines under them.
  return {static_cast<int>(ordered.rows.size()), ordered.capped};
}

void listedParcelsTable(report::ReportWriter& w, const platform::GridModel& grid) {
  w.ResetTableFormat();
  w.SetColCount(grid.cols());
  w.SetRowCount(grid.rows());
  w.SetBoldRows(0);
  w.FitWidthsToGridSpanning(grid);
  std::string caps(static_cast<std::size_t>(std::max(0, grid.cols() - 1)), '|');
  w.SetMaxWidthString(caps + "0");
  results::rightAlignAsGrid(w, grid);
  w.FitColumnsToPage(ParcelCol::VYUZITI + 1, 0);
  w.AddGridRowsSpanning(grid);
}

}  // namespace velan::parcels
