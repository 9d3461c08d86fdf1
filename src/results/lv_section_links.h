#pragma once
// What a double-click on a link cell of an LV section grid (the LV extract
// and the LV comparison, results/lv_section_rows.h) asks for: the target
// window and the key it needs, built from the cell texts with the shared
// key helpers (results/links.h). The window hands the request to the
// navigator; nothing here shows anything.
#include <optional>

#include "platform/grid_model.h"
#include "results/links.h"

namespace velan::results {

// The request of a double-click on (row, col) of section grid `index`
// (1..7); nothing when the cell is not a link of a switched-on target or
// gives no key. Coordinates outside the grid are clamped to it. `marked`:
// the grid is a comparison's, whose records begin with their change mark
// (column 1 in section A, column 0 or 5 in B, column 0 in F); the mark is
// not part of the key.
std::optional<LinkRequest> linkRequest(const platform::GridModel& grid, int index, int row, int col,
                                       const LinkTargets& targets, bool marked = false);

}  // namespace velan::results
