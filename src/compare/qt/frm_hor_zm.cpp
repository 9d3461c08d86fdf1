/*
 * Finds the LVs that differ between the two loaded sets, lists them with the TEL to BDP columns
 * centred, and lets an LV cell open the two-version comparison of that LV.
 */
#include "compare/qt/frm_hor_zm.h"

#include "platform/qt/window_helpers.h"
#include "platform/values.h"

namespace velan::compare {

FrmHorZm::FrmHorZm(results::WindowContext ctx, QWidget* parent)
    : ComparisonWindow(ctx, horZmConfig(ctx.data.territory()), parent) {
  Listing listing;
  {
    const platform::WaitCursor busy;
    const store::TableSet& set1 = ctx_.data.sada1();
    const store::TableSet& set2 = ctx_.data.sada2();
    listing = VypisZmenyLV(ZjistiZmenyLV(set1, set2), set1, set2);
  }
  std::vector<int> centred;
  // The range is inclusive and relies on TEL to BDP being consecutive column numbers.
  for (int c = LvListCol::TEL; c <= LvListCol::BDP; ++c) centred.push_back(c);
  showListing(std::move(listing), {{LvListCol::LV, results::LinkTarget::LvComparison}}, kOmezeniLV, centred);
}

void FrmHorZm::linkDoubleClicked(int row, int col) {
  if (col != LvListCol::LV) return;
  const std::string number = withoutMark(grid().text(row, col));
  // Opens the LV comparison rather than the LV extract. Text with a mark that is not numeric after
  // stripping opens nothing.
  if (const auto lv = platform::toLong(number); lv && platform::isNumeric(number))
    ctx_.navigator.openLvComparison(*lv);
}

}  // namespace velan::compare
