#pragma once
// The search in one column of a result grid that a right click on a caption
// cell starts: it asks for a text ("zadej řetězec", "Hledání ve sloupci") and
// looks down the column for a cell that contains it, ignoring letter case.
// One piece serves every grid window; the style says which of the windows'
// variants it follows. Asking and telling go through two callbacks, so the
// windows pass their dialog interface and tests pass scripts.
#include <functional>
#include <string>

#include "platform/grid_model.h"

namespace velan::platform {

enum class SearchStyle {
  // List and comparison windows: the answer is trimmed; the search goes on
  // from the row after the previous hit; a hit selects its whole row and is
  // scrolled to the top when it is out of view; at the end
  // "Řetězec <text> nenalezen." is shown and the next search starts at row 1.
  List,
  // Statistics windows: no proposed text, the answer as typed; every search
  // starts at row 1; a hit selects its whole row without scrolling; no state
  // and no message.
  Simple,
  // LV windows: the answer as typed (also an empty one) is kept; the search
  // starts below the grid's current row; a hit becomes the current cell with
  // the selection to the next column and is scrolled to the third shown row;
  // an empty answer or no hit makes row 0, column 0 current, silently.
  Lv,
};

class ColumnSearch {
 public:
  // Asks for a text: (prompt, title, proposed answer) -> answer, empty when
  // cancelled.
  using AskText = std::function<std::string(const std::string& prompt, const std::string& title,
                                            const std::string& proposed)>;
  // Shows a message with an OK button and no title.
  using ShowMessage = std::function<void(const std::string& text)>;

  ColumnSearch(SearchStyle style, AskText ask, ShowMessage show = {});

  // One search in the given column (the column of the clicked caption; a
  // column outside the grid counts as the nearest one). Returns the hit row,
  // or -1.
  int run(GridModel& grid, int col);
  // Forgets the text and the row to go on from (after every fill).
  void reset();

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  // The row the next List search starts at (0 = row 1).
  int nextRow() const { return nextRow_; }

  static std::string notFoundMessage(const std::string& text);

 private:
  int findDown(const GridModel& grid, int col, int from, const std::string& needle) const;
  int runList(GridModel& grid, int col);
  int runSimple(GridModel& grid, int col);
  int runLv(GridModel& grid, int col);

  SearchStyle style_;
  AskText ask_;
  ShowMessage show_;
  std::string text_;
  int nextRow_ = 0;
};

// Whether `haystack` contains `needle`, ignoring letter case (Czech letters
// too). An empty needle is contained in every text.
bool containsNoCase(const std::string& haystack, const std::string& foldedNeedle);

}  // namespace velan::platform
