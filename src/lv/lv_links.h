#pragma once
// What a double-click on a link cell of the LV extract asks for: the target
// window and the key it needs, built from the cell texts with the shared
// key helpers (results/links.h). The window hands the request to the
// navigator; nothing here shows anything.
#include <optional>

#include "lv/lv_extract.h"
#include "platform/grid_model.h"
#include "results/links.h"

namespace velan::lv {

using results::KlicVlastnika;
using results::parcelWords;
using results::PrvniPolozka;
using results::SpojPredpony;

// The request of a double-click on (row, col) of section grid `index`
// (1..7); nothing when the cell is not a link of a switched-on target or
// gives no key. Coordinates outside the grid are clamped to it.
std::optional<LinkRequest> linkRequest(const platform::GridModel& grid, int index, int row, int col,
                                       const LinkTargets& targets);

}  // namespace velan::lv
