/*
 * Fills the parcel list or the comparison list from table set 1 with the current SoupParInputs.
 * select() picks the ordered parcels, and showParcels() writes the header boxes and the grid and
 * reports the row cap. newChoice() runs select() on a copy of the inputs first, so in_, the title
 * and the grid change only when the new KN parcel yields rows.
 */
#include "parcels/qt/frm_soup_par.h"

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"
#include "results/parcel_row.h"

namespace velan::parcels {

FrmSoupPar::FrmSoupPar(results::WindowContext ctx, SoupParInputs inputs, std::function<std::string()> askParcel,
                       QWidget* parent)
    : ListWindow(ctx, soupParConfig(inputs), parent), in_(std::move(inputs)), askParcel_(std::move(askParcel)) {
  // Filled in the constructor, so a comparison without related parcels becomes an empty answer
  // while the window is being built.
  fill();
}

results::OrderedParcels FrmSoupPar::select(const SoupParInputs& in) const {
  const platform::WaitCursor busy;
  return listedParcels(ctx_.data.sada1(), ctx_.data.colCiselniky1(), in);
}

void FrmSoupPar::fill() {
  const results::OrderedParcels listed = select(in_);
  // A comparison without a related parcel says why, and is not shown.
  if (listed.rows.empty() && in_.filter.comparison()) {
    sayEmptyAnswer(ctx_.dialogs, noComparedParcelsText(in_));
    return;
  }
  showParcels(listed);
}

void FrmSoupPar::showParcels(const results::OrderedParcels& listed) {
  SoupParFill done;
  {
    const platform::WaitCursor busy;
    fillHeaderBoxes();
    done = writeParcelList(grid(), ctx_.data.sada1(), ctx_.data.colCiselniky1(), listed,
                           results::openedTargets(ctx_.navigator));
    gridFilled();
  }
  // Shown after the wait cursor's scope has closed.
  if (done.capped) ctx_.dialogs.message(results::kOmezeniParcel, results::kOmezeniParcelTitle);
}

void FrmSoupPar::linkDoubleClicked(int row, int col) {
  results::followParcelLink(ctx_.navigator, grid(), row, col);
}

void FrmSoupPar::newChoice() {
  // Only comparison windows that have an asking callback react; an empty number from the dialog
  // cancels.
  if (!in_.filter.comparison() || !askParcel_) return;
  const std::string number = askParcel_();
  if (number.empty()) return;
  SoupParInputs next = in_;
  next.ParCis = number;
  next.filter.intSelParOption1 = next.filter.intSelParOption2 = 10;
  // A parcel without related ZE parcels: said, and the list stays.
  const results::OrderedParcels listed = select(next);
  if (listed.rows.empty()) {
    ctx_.dialogs.message(noComparedParcelsText(next));
    return;
  }
  // in_ is replaced only once rows are known, and the caption is then recomposed from it.
  in_ = std::move(next);
  setWindowTitle(platform::toQString(soupParCaption(in_)));
  showParcels(listed);
}

}  // namespace velan::parcels
