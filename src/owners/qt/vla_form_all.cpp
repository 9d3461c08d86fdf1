/*
 * Shows the rows of one stored all-territory owner search in a list window. The grid is filled
 * once, at construction, with links marked against the loaded territory and the targets already
 * opened; relink repaints only the link marks in place. A double-click is routed by its column:
 * the territory cell switches the territory, and the name or identity cell opens an owner list
 * through the navigator.
 */
#include "owners/qt/vla_form_all.h"

#include "platform/qt/grid_view.h"
#include "platform/qt/window_helpers.h"
#include "platform/values.h"
#include "results/navigator.h"

namespace velan::owners {

VlaFormAll::VlaFormAll(results::WindowContext ctx, AllOwnerSearch found, std::string strAll, QWidget* parent)
    : ListWindow(ctx, vlaFormAllConfig(), parent), found_(std::move(found)), strAll_(std::move(strAll)) {
  fillAllOwners(grid(), found_, loadedTerritory(), results::openedTargets(ctx_.navigator));
  gridFilled();
}

std::string VlaFormAll::loadedTerritory() const { return ctx_.data.territory().currentTerritoryCode(); }

bool VlaFormAll::relink() {
  repaintInPlace([this] { markAllOwnerLinks(grid(), loadedTerritory(), results::openedTargets(ctx_.navigator)); });
  return true;
}

void VlaFormAll::linkDoubleClicked(int row, int col) {
  // Grid row 0 has no search row: grid row n is found_.rows[n-1], and any row outside 1..size is
  // ignored.
  if (row < 1 || row > static_cast<int>(found_.rows.size())) return;
  const AllOwnerRow& r = found_.rows[static_cast<std::size_t>(row) - 1];
  if (col == vlaall::KU) {
    // A territory text that does not parse as a whole number switches nothing.
    if (const auto code = platform::toWhole(r.territory)) switchTerritory(*code);
  } else if (col == vlaall::JMENO) {
    if (!r.searchKey.empty()) ctx_.navigator.openOwners(1, r.searchKey);
  } else if (col == vlaall::RC_ICO) {
    // The identity is used without its slashes, and an identity that is empty after that opens
    // nothing.
    const std::string key = results::withoutSlashes(r.identity);
    if (!key.empty()) ctx_.navigator.openOwners(2, key);
  }
}

}  // namespace velan::owners
