/*
 * Computes the parcel changes between the two loaded sets, using version 1's code lists, and shows
 * them with designation and LV links.
 */
#include "compare/qt/frm_hor_par.h"

#include "compare/parcel_changes.h"
#include "platform/qt/window_helpers.h"

namespace velan::compare {

FrmHorPar::FrmHorPar(results::WindowContext ctx, QWidget* parent)
    : ComparisonWindow(ctx, horParConfig(ctx.data.territory()), parent) {
  Listing listing;
  {
    // The wait cursor lasts only for the comparison; it is restored before the grid is filled and
    // any cap message is shown.
    const platform::WaitCursor busy;
    listing = SrovnejParcely(ctx_.data.sada1(), ctx_.data.sada2(), ctx_.data.colCiselniky1());
  }
  showListing(std::move(listing), horParLinks(), kOmezeniParcel);
}

void FrmHorPar::linkDoubleClicked(int row, int col) {
  if (col == results::ParcelCol::PARCELA) openParcelCell(grid().text(row, col));
  else if (col == results::ParcelCol::LV) openLvNumber(grid().text(row, col));
}

}  // namespace velan::compare
