/*
 * Three cell painters share paint(), which ignores coordinates outside the grid and otherwise
 * makes the cell current before colouring it; they differ only in the colour.
 */
#include "report/grid_utils.h"

namespace velan::report {

namespace {
void paint(platform::GridModel& grid, int row, int col, platform::CellColour colour) {
  if (!grid.contains(row, col)) return;
  grid.setCurrent(row, col);
  grid.setColour(row, col, colour);
}
}  // namespace

void OznacOdkaz(platform::GridModel& grid, int row, int col) {
  paint(grid, row, col, platform::CellColour::Link);
}

void OznacBunku(platform::GridModel& grid, int row, int col) {
  paint(grid, row, col, platform::CellColour::Menu);
}

void ZrusOdkaz(platform::GridModel& grid, int row, int col) {
  paint(grid, row, col, platform::CellColour::Window);
}

}  // namespace velan::report
