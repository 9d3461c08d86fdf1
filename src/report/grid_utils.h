#pragma once
// The cell painters of the result grids: a link cell (a double-click target)
// is light yellow; the other two make a cell neutral again. Each makes the
// painted cell the grid's current cell (column first, then row). Coordinates
// outside the grid do nothing.
#include "platform/grid_model.h"

namespace velan::report {

// The cell becomes a link (the link colour).
void OznacOdkaz(platform::GridModel& grid, int row, int col);
// The cell becomes neutral: the colour of the menus.
void OznacBunku(platform::GridModel& grid, int row, int col);
// The cell becomes neutral: the back colour of the window that owns the grid.
void ZrusOdkaz(platform::GridModel& grid, int row, int col);

}  // namespace velan::report
