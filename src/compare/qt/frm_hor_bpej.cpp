#include "compare/qt/frm_hor_bpej.h"

#include "compare/bpej_changes.h"
#include "platform/qt/window_helpers.h"

namespace velan::compare {

FrmHorBpej::FrmHorBpej(results::WindowContext ctx, QWidget* parent)
    : ComparisonWindow(ctx, horBpejConfig(ctx.data.territory()), parent) {
  BpejListing r;
  {
    const platform::WaitCursor busy;
    r = SrovnejBPEJ(ctx_.data.sada1(), ctx_.data.sada2());
  }
  // Neither version has BPEJ parts: that is said, and the window is not
  // shown (an empty answer).
  if (r.none) {
    sayEmptyAnswer(ctx_.dialogs, kNejsouBonity);
    return;
  }
  showListing(std::move(r.listing), {{BpejCol::PARCELA, results::LinkTarget::Parcel}}, kOmezeniParcel);
}

void FrmHorBpej::linkDoubleClicked(int row, int col) {
  if (col == BpejCol::PARCELA) openParcelCell(grid().text(row, col));
}

}  // namespace velan::compare
