/*
 * Builds both versions' owners, lists their changes in the order chosen before the window opened,
 * and links the LV cells of version-1 rows to the LV extract.
 */
#include "compare/qt/frm_hor_vla.h"

#include "compare/owner_changes.h"
#include "platform/qt/window_helpers.h"

namespace velan::compare {

FrmHorVla::FrmHorVla(results::WindowContext ctx, int vlaFormMode, QWidget* parent)
    : ComparisonWindow(ctx, horVlaConfig(ctx.data.territory()), parent), vlaFormMode_(vlaFormMode) {
  Listing listing;
  {
    const platform::WaitCursor busy;
    // Both owner versions live only inside this block. The rows of the listing hold their own
    // strings, so nothing read later points back into v1 or v2.
    const OwnerVersion v1 = ownersOf(ctx_.data.sada1(), ctx_.data.indexes1());
    const OwnerVersion v2 = ownersOf(ctx_.data.sada2(), ctx_.data.indexes2());
    listing = SrovnejVlastniky(v1, v2, ctx_.data.matTypyPrav(), vlaFormMode_);
  }
  showListing(std::move(listing), {{OwnerCol::LV, results::LinkTarget::Lv}}, kOmezeniVlastniku);
}

void FrmHorVla::linkDoubleClicked(int row, int col) {
  // The change mark is stripped first, because the LV cell starts with the mark.
  if (col == OwnerCol::LV) openLvNumber(withoutMark(grid().text(row, col)));
}

}  // namespace velan::compare
