/*
 * Puts a computed comparison listing into the list window's grid and opens drill-downs from its
 * cells. showListing is called once per window and stores the listing that listing() returns; the
 * open helpers check the cell text before asking the navigator.
 */
#include "compare/qt/comparison_window.h"

#include "platform/values.h"
#include "store/parcel_keys.h"

namespace velan::compare {

ComparisonWindow::ComparisonWindow(results::WindowContext ctx, results::ListFrameConfig config, QWidget* parent)
    : ListWindow(ctx, std::move(config), parent) {}

void ComparisonWindow::showListing(Listing listing, const std::vector<LinkColumn>& links, const CapMessage& cap,
                                   const std::vector<int>& centred) {
  listing_ = std::move(listing);
  // The listing is moved into listing_ first, so listing() describes exactly the rows written to
  // the grid.
  writeListing(grid(), listing_, links, results::openedTargets(ctx_.navigator));
  for (const int col : centred) grid().setColAlignment(col, platform::HAlign::Centre);
  gridFilled();
  // The cap message comes after the grid is filled and redrawn.
  if (listing_.capped) ctx_.dialogs.message(cap.text, cap.title);
}

void ComparisonWindow::openParcelCell(const std::string& cell) {
  const std::string designation = withoutMark(cell);
  // A designation that is not a parcel number, as JeParCis judges, opens nothing.
  if (store::JeParCis(designation)) ctx_.navigator.openParcel(designation);
}

void ComparisonWindow::openLvNumber(const std::string& number) {
  // Both checks must pass: toLong must give a value and the text must be numeric, so a text that
  // is only partly a number opens no LV.
  if (const auto lv = platform::toLong(number); lv && platform::isNumeric(number)) ctx_.navigator.openLv(*lv);
}

}  // namespace velan::compare
