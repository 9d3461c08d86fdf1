/*
 * Searches one grid column, ignoring letter case, in one of three styles, asking for the text and
 * reporting a miss through the callbacks given at construction. text_ and nextRow_ carry a List or
 * Lv search over to the next run until reset clears them. List and Simple searches start at row 1
 * or later, never at row 0.
 */
#include "platform/column_search.h"

#include <algorithm>

#include "platform/text.h"

namespace velan::platform {

namespace {
const std::string kPrompt = "zadej řetězec";
const std::string kTitle = "Hledání ve sloupci";
}  // namespace

bool containsNoCase(const std::string& haystack, const std::string& foldedNeedle) {
  if (foldedNeedle.empty()) return true;
  return foldCase(haystack).find(foldedNeedle) != std::string::npos;
}

ColumnSearch::ColumnSearch(SearchStyle style, AskText ask, ShowMessage show)
    : style_(style), ask_(std::move(ask)), show_(std::move(show)) {}

std::string ColumnSearch::notFoundMessage(const std::string& text) {
  return "Řetězec " + text + " nenalezen.";
}

void ColumnSearch::reset() {
  text_.clear();
  nextRow_ = 0;
}

int ColumnSearch::run(GridModel& grid, int col) {
  // With no columns or no way to ask there is nothing to search, so -1 is returned without asking.
  if (grid.cols() <= 0 || !ask_) return -1;
  col = std::clamp(col, 0, grid.cols() - 1);
  switch (style_) {
    case SearchStyle::List: return runList(grid, col);
    case SearchStyle::Simple: return runSimple(grid, col);
    case SearchStyle::Lv: return runLv(grid, col);
  }
  return -1;
}

int ColumnSearch::findDown(const GridModel& grid, int col, int from, const std::string& needle) const {
  const std::string folded = foldCase(needle);
  for (int r = std::max(from, 0); r < grid.rows(); ++r)
    if (containsNoCase(grid.text(r, col), folded)) return r;
  return -1;
}

int ColumnSearch::runList(GridModel& grid, int col) {
  const std::string answer = trim(ask_(kPrompt, kTitle, text_));
  // A changed text restarts at row 1, while the same text goes on below the previous hit.
  if (answer != text_) nextRow_ = 1;
  text_ = answer;
  if (nextRow_ == 0) nextRow_ = 1;
  // This check comes before any search. With 5 rows, a hit in row 4 leaves nextRow_ at 5, so the
  // next run only shows the miss message and wraps to row 1.
  if (nextRow_ > grid.rows() - 1) {
    nextRow_ = 1;
    if (show_) show_(notFoundMessage(text_));
    return -1;
  }
  // An empty answer, as after a cancel, returns without a message.
  if (text_.empty()) return -1;
  const int hit = findDown(grid, col, nextRow_, text_);
  if (hit < 0) {
    nextRow_ = 1;
    if (show_) show_(notFoundMessage(text_));
    return -1;
  }
  grid.selectRow(hit);
  if (!grid.isRowVisible(hit)) grid.setTopRow(hit);
  nextRow_ = hit + 1;
  return hit;
}

int ColumnSearch::runSimple(GridModel& grid, int col) {
  const std::string answer = ask_(kPrompt, kTitle, std::string());
  if (answer.empty()) return -1;
  const int hit = findDown(grid, col, 1, answer);
  if (hit >= 0) grid.selectRow(hit);
  return hit;
}

int ColumnSearch::runLv(GridModel& grid, int col) {
  text_ = ask_(kPrompt, kTitle, text_);
  // An empty answer is still stored in text_, so it is the proposed text next time.
  const int hit = text_.empty() ? -1 : findDown(grid, col, grid.row() + 1, text_);
  if (hit < 0) {
    // A miss makes row 0 current, so the next Lv search begins again at row 1.
    grid.setCurrent(0, 0);
    return -1;
  }
  // A hit in the last column selects that cell alone; near the top the view
  // cannot scroll above its first scrollable row.
  grid.setSelection(hit, col, hit, std::min(col + 1, grid.cols() - 1));
  grid.setTopRow(std::max(hit - 2, grid.fixedRows()));
  return hit;
}

}  // namespace velan::platform
