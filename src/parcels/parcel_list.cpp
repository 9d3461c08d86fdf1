#include "parcels/parcel_list.h"

#include "results/parcel_row.h"
#include "store/columns.h"

namespace velan::parcels {

using results::ParcelCol;

results::ListFrameConfig soupParConfig(const SoupParInputs& in) {
  results::ListFrameConfig c;
  c.formName = "frmSoupPar";
  c.caption = soupParCaption(in);
  c.captionSuffix = results::CaptionSuffix::None;
  c.captions = results::kParcelCaptions;
  c.widths = results::kParcelWidths;
  c.keyColumn = ParcelCol::KLIC;
  c.numericColumns = {ParcelCol::VYMERA};
  c.labels = {"Okres:", "Obec:", "Katastrální území:", "Datum:"};
  c.exportMode = results::FrameExport::Rows;
  c.reportTitle2 = results::filterTitle(in.filter);
  c.stretchColumn = ParcelCol::VYUZITI + 1;
  c.newChoice = in.filter.comparison();
  c.takesSlot = false;
  results::FramePlaces& p = c.places;
  p.row1 = 120;
  p.row2 = 720;
  p.labelHeight = 255;
  p.boxHeight = 285;
  p.leftLabel = 240;
  p.leftLabelWidth = 495;
  p.leftBox = 960;
  p.leftBoxWidth = 2775;
  p.rightLabel = 4440;
  p.rightLabelWidth = 1455;
  p.rightBox = 6000;
  p.rightBoxWidth = 3015;
  p.gridLeft = 240;
  p.gridTop = 1320;
  p.gridHeight = 5175;
  p.buttonTop = 6600;
  p.tisk = {480, 1095};
  p.nahled = {1800, 1095};
  p.exportXls = {3120, 1212};
  p.vyber = {4560, 1095};
  p.storno = {7800, 1095};
  p.fitHeight = false;
  p.designHeight = 7224;
  return c;
}

std::string soupParCaption(const SoupParInputs& in) {
  if (in.filter.comparison()) return "Srovnávací sestavení s parcelou KN cislo " + in.ParCis;
  return results::filterTitle(in.filter) + " v KÚ";
}

SoupParFill NaplnSeznamParcel(platform::GridModel& grid, const store::TableSet& set,
                              const store::CodeListCollection& lists, const SoupParInputs& in,
                              const results::LinkTargets& targets) {
  using P = store::col::PAR;
  const store::Table& par = set.matTabPAR;
  const store::Table& bud = set.matTabBUD;
  const results::ParcelFilterTest test(in.filter, lists);
  const bool comparison = in.filter.comparison();
  std::vector<int> rows, kinds;
  for (int r = 1; r <= par.lastRecord(); ++r) {
    const int kind = results::parcelKind(par, r);
    bool passes;
    if (comparison) {
      passes = par.get(P::CISLO_PKN, r) == in.ParCis;
    } else {
      // The cheap kind tests first; the use look-up only when it is tested.
      passes = results::passesKind(in.filter, kind) &&
               test.passes(par, r, kind, test.restrictsUse() ? results::VyuzitiParcely(par, r, bud, lists) : results::ParcelUse{});
    }
    if (passes) {
      rows.push_back(r);
      kinds.push_back(kind);
    }
  }
  const results::OrderedParcels listed = results::orderParcels(par, std::move(rows), std::move(kinds));
  results::fillParcelGrid(grid, par, bud, lists, listed, targets);
  grid.setColAlignment(ParcelCol::VYMERA, platform::HAlign::Right);
  grid.setColAlignment(ParcelCol::LV, platform::HAlign::Right);
  return {static_cast<int>(listed.rows.size()), listed.capped};
}

}  // namespace velan::parcels
