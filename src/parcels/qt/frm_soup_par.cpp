#include "parcels/qt/frm_soup_par.h"

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"
#include "results/parcel_row.h"

namespace velan::parcels {

FrmSoupPar::FrmSoupPar(results::WindowContext ctx, SoupParInputs inputs, std::function<std::string()> askParcel,
                       QWidget* parent)
    : ListWindow(ctx, soupParConfig(inputs), parent), in_(std::move(inputs)), askParcel_(std::move(askParcel)) {
  fill();
}

void FrmSoupPar::fill() {
  SoupParFill done;
  {
    const platform::WaitCursor busy;
    fillHeaderBoxes();
    done = NaplnSeznamParcel(grid(), ctx_.data.sada1(), ctx_.data.colCiselniky1(), in_,
                             results::openedTargets(ctx_.navigator));
    gridFilled();
  }
  if (done.capped) ctx_.dialogs.message(results::kOmezeniParcel, results::kOmezeniParcelTitle);
  // A comparison list without a parcel says why it is empty.
  if (in_.filter.comparison() && done.listed == 0) ctx_.dialogs.message(noComparedParcelsText(in_));
}

void FrmSoupPar::linkDoubleClicked(int row, int col) {
  results::followParcelLink(ctx_.navigator, grid(), row, col);
}

void FrmSoupPar::newChoice() {
  if (!in_.filter.comparison() || !askParcel_) return;
  const std::string number = askParcel_();
  if (number.empty()) return;
  in_.ParCis = number;
  in_.filter.intSelParOption1 = in_.filter.intSelParOption2 = 10;
  setWindowTitle(platform::toQString(soupParCaption(in_)));
  fill();
}

}  // namespace velan::parcels
