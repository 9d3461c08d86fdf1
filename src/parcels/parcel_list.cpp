/*
 * Builds the parcel list window without widgets. soupParConfig describes its frame, and
 * listedParcels picks and orders PAR rows of the set. writeParcelList fills the grid from that
 * result and reports the count and the cap; NaplnSeznamParcel simply chains the two.
 * filter.comparison() switches the caption, export name, "Nový výběr" and the row selection
 * between the filtered list and the CISLO_PKN match.
 */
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
  c.numberColumns = results::parcelNumberColumns();
  c.textColumns = results::parcelTextColumns();
  c.labels = results::colonLabels();
  c.exportMode = results::FrameExport::Rows;
  c.exportName = in.filter.comparison() ? "SrovnavaciSestaveni" : "SoupisParcel";
  c.reportTitle2 = results::filterTitle(in.filter);
  c.stretchColumn = ParcelCol::VYUZITI + 1;
  c.newChoice = in.filter.comparison();
  c.takesSlot = false;
  c.places = results::parcelListPlaces();
  return c;
}

std::string soupParCaption(const SoupParInputs& in) {
  if (in.filter.comparison()) return "Srovnávací sestavení s parcelou KN cislo " + in.ParCis;
  return results::filterTitle(in.filter) + " v KÚ";
}

std::string noComparedParcelsText(const SoupParInputs& in) {
  return "Parcela KN " + in.ParCis + " nemá žádné související parcely zjednodušené evidence (ZE).";
}

results::OrderedParcels listedParcels(const store::TableSet& set, const store::CodeListCollection& lists,
                                      const SoupParInputs& in) {
  using P = store::col::PAR;
  const store::Table& par = set.matTabPAR;
  const store::Table& bud = set.matTabBUD;
  const results::ParcelFilterTest test(in.filter, lists);
  const bool comparison = in.filter.comparison();
  std::vector<int> rows, kinds;
  // PAR rows are scanned from 1 through the last record, so row 0 is never listed.
  for (int r = 1; r <= par.lastRecord(); ++r) {
    const int kind = results::parcelKind(par, r);
    bool passes;
    if (comparison) {
      // In comparison mode a row is selected only by an exact text match of CISLO_PKN with ParCis,
      // and the filter's other tests do not apply.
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
  // kinds runs parallel to rows, index by index; orderParcels puts them in display order and
  // applies the row cap.
  return results::orderParcels(par, std::move(rows), std::move(kinds));
}

SoupParFill writeParcelList(platform::GridModel& grid, const store::TableSet& set,
                            const store::CodeListCollection& lists, const results::OrderedParcels& listed,
                            const results::LinkTargets& targets) {
  results::fillParcelGrid(grid, set.matTabPAR, set.matTabBUD, lists, listed, targets);
  // The count is that of the rows kept after the cap; capped tells whether more rows passed.
  return {static_cast<int>(listed.rows.size()), listed.capped};
}

SoupParFill NaplnSeznamParcel(platform::GridModel& grid, const store::TableSet& set,
                              const store::CodeListCollection& lists, const SoupParInputs& in,
                              const results::LinkTargets& targets) {
  return writeParcelList(grid, set, lists, listedParcels(set, lists, in), targets);
}

}  // namespace velan::parcels
