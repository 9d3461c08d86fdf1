#pragma once
// Cells that hold a line of items in columns (the parcel lists of the LV
// sections) and the widths that the cells of a grid need.
//
// The items of such a cell are separated by kItemSeparator (a tab). Whoever
// draws the cell puts item i at i x the grid's stop: the width of the widest
// item of any such cell of the grid plus a gap, measured in the font that it
// draws with. So the items stand in straight columns, row under row, on the
// screen and on paper alike, whatever the font.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/grid_model.h"
#include "platform/text_measurer.h"

namespace velan::platform {

inline constexpr char kItemSeparator = '\t';

// Whether the text is a line of items (holds a separator).
bool hasItems(std::string_view text);
// The items of a text (the text itself when it holds no separator).
std::vector<std::string_view> itemsOf(std::string_view text);
// The text with each separator as a blank (for tooltips and keys).
std::string itemsAsText(std::string_view text);

// The gap between two item columns: the width of two "9" digits.
double itemGap(const TextMeasurer& measurer);
// The stop of a grid's item cells: the widest item of any of them plus the
// gap; 0 when the grid has no item cell.
double itemStop(const GridModel& grid, const TextMeasurer& measurer);
// Where each item of a line begins, from 0, for a cell `width` wide: item i
// at i x stop when the line fits, otherwise as many items a line as fit,
// never fewer than one. Returns (line, x) per item.
struct ItemPlace {
  int line = 0;
  double x = 0.0;
};
std::vector<ItemPlace> placeItems(std::string_view text, double stop, double width, const TextMeasurer& measurer);
// The width a text takes on one line: a line of items laid out at the stop
// (the last item its own width), any other text its width.
double lineWidth(std::string_view text, double stop, const TextMeasurer& measurer);

// What a grid's cells need of its columns so that nothing is cut: for each
// column the widest of its own cells, and for cells that span neighbouring
// columns the width of the whole span. Hidden columns need nothing.
enum class CellFit {
  WholeText,    // a cell shows its text on one line (a grid on the screen)
  LongestWord,  // a cell may wrap at blanks: its widest word (a printout);
                // a line of items is never wrapped
};
enum class CellJoin {
  MarkedRows,       // equal neighbours of the rows marked for merging (GridView)
  EqualNeighbours,  // equal neighbours of every row (the LV printouts)
};
struct ColumnNeeds {
  std::vector<double> single;  // per column, twips (0 for hidden columns)
  struct Span {
    int first = 0, last = 0;  // visible columns first..last
    double need = 0.0;
    bool items = false;  // a line of items
  };
  std::vector<Span> spans;
};
// Widths of texts in one measurer's font for sizing columns, quickly: the
// sum of the widths of the characters, each character measured once (the
// fonts here have no kerning, so this is the width a line of text takes).
class TextWidths {
 public:
  explicit TextWidths(const TextMeasurer& measurer) : measurer_(measurer) { ascii_.fill(-1.0); }
  double operator()(std::string_view text);
  const TextMeasurer& measurer() const { return measurer_; }

 private:
  double character(std::string_view utf8, char32_t c);
  const TextMeasurer& measurer_;
  std::array<double, 128> ascii_;
  std::unordered_map<char32_t, double> others_;
};
// The width of the widest word of a text (split at blanks and line breaks).
double longestWordWidth(std::string_view text, TextWidths& width);
// `pad` is added to every need; `stop` is the grid's item stop. Widths are
// taken from `widths` (its measurer), which keeps them for further calls.
ColumnNeeds columnNeeds(const GridModel& grid, TextWidths& widths, CellFit fit, CellJoin join, double stop,
                        double pad);
inline ColumnNeeds columnNeeds(const GridModel& grid, const TextMeasurer& measurer, CellFit fit, CellJoin join,
                               double stop, double pad) {
  TextWidths widths(measurer);
  return columnNeeds(grid, widths, fit, join, stop, pad);
}
// The stop of a grid with widths from `widths`.
double itemStop(const GridModel& grid, TextWidths& widths);

// What a grid cell on the screen needs besides its text: the cell's margins,
// and a little for screen fonts that run wider than the measurer's.
double cellPad(const TextMeasurer& measurer);
// What each column of a long list needs so that its texts show whole,
// quickly: per visible column only its few texts with the most characters
// (by their bytes) are measured (captions included), so the time grows with the characters
// of the list, not with measuring each of them; plus `pad`. Cells of merged
// runs (they stand over several columns) and hidden columns need nothing.
std::vector<double> longestTextNeeds(const GridModel& grid, TextWidths& widths, double pad);

}  // namespace velan::platform
