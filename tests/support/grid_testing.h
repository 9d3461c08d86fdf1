#pragma once
// What a grid view shows cut: the cells whose text does not fit their cell
// on the screen (the view's tooltip then shows it whole).
#include <string>
#include <vector>

#include "platform/qt/grid_view.h"

namespace velan::testing {

// "row,column: text" of every cut cell of the view's visible columns, the
// caption row included (its captions fit their columns), after the view has
// taken the grid's last changes; column `except` left out (the stretch
// column of a window as wide as its screen, whose long names may be cut).
inline std::vector<std::string> cutCells(platform::GridView& view, int except = -1) {
  view.sync();
  std::vector<std::string> out;
  const platform::GridModel* g = view.grid();
  if (!g) return out;
  const QFontMetrics fm(view.font());
  for (int c = 0; c < g->cols(); ++c) {
    if (c == except || !g->isColumnVisible(c) || view.captionSpan(c).first != view.captionSpan(c).second) continue;
    const std::string& caption = g->text(0, c);
    if (fm.horizontalAdvance(QString::fromStdString(caption)) + 8 > view.columnWidth(c))
      out.push_back("0," + std::to_string(c) + ": " + caption);
  }
  for (int r = 1; r < g->rows(); ++r)
    for (int c = 0; c < g->cols(); ++c)
      if (c != except && g->isColumnVisible(c) && !view.cutText(r, c).isEmpty())
        out.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + g->text(r, c));
  return out;
}

}  // namespace velan::testing
