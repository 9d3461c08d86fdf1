/*
 * Holds a table of text cells in rows, along with each column's width, designed width and
 * alignment, three flags per row and cell colours that are kept only for rows that have any. It
 * also holds the current cell, the selection and the top row, and clampState pulls them back into
 * range after every change of shape. Each change tells the registered GridObserver objects at
 * once. While redraw is off, it only sets a pending flag, and setRedraw(true) then sends one
 * notice per kind. Sorting builds a key per cell, stable-sorts an index order and moves whole rows
 * into that order.
 */
#include "platform/grid_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/text.h"
#include "platform/text_measurer.h"
#include "platform/values.h"

namespace velan::platform {

namespace {
// text() returns a reference, so a cell out of range needs a string that outlives the call.
const std::string kEmpty;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// Folds ASCII letters in place; the first byte of 0x80 or above drops that work and passes the
// whole original text to toLower instead.
std::string foldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) return toLower(text);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

// An empty list gives no names, so setupColumns with empty captions makes zero columns.
std::vector<std::string> splitCommaList(std::string_view list) {
  if (list.empty()) return {};
  return splitCopies(list, ',');
}

// Reads blanks, a sign, digits, a decimal point or comma and an exponent, and ignores whatever
// follows. For example, " -12,5e3kg" becomes "-12.5e3", which is -12500. Text with no digit, such
// as "-" or "abc", gives 0.
double leadingNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && isBlank(t[i])) ++i;
  std::string buf;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) buf += t[i++];
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    buf += t[i++];
    digits = true;
  }
  // A comma is rewritten as '.', so "3,25" and "3.25" both give 3.25.
  if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
    ++i;
    buf += '.';
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      buf += t[i++];
      digits = true;
    }
  }
  if (!digits) return 0.0;
  // The exponent is taken only when at least one digit follows it, so "2e" and "2e+" both give 2.
  if (i + 1 < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
    bool expDigits = false;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
      exp += t[j++];
      expDigits = true;
    }
    if (expDigits) buf += exp;
  }
  const double v = std::strtod(buf.c_str(), nullptr);
  // A value too large for a double, such as "1e999", reads as infinity and is returned as 0.
  return std::isfinite(v) ? v : 0.0;
}

GridModel::GridModel(int rows, int cols) {
  setCols(cols);
  setRows(rows);
}

// Iterates a copy, because an observer may remove itself from observers_ inside gridDestroyed.
GridModel::~GridModel() {
  const auto observers = observers_;
  for (auto* o : observers) o->gridDestroyed();
}

// A row without colours keeps an empty colour vector, which colour() reads as Default for every
// cell.
void GridModel::resizeRow(Row& r) const {
  r.cells.resize(static_cast<std::size_t>(cols_));
  if (!r.colours.empty()) r.colours.resize(static_cast<std::size_t>(cols_), CellColour::Default);
}

// Only new rows are sized here; existing rows already have cols_ cells, because setCols resizes
// every row.
void GridModel::setRows(int n) {
  n = std::max(n, 0);
  const std::size_t old = rows_.size();
  rows_.resize(static_cast<std::size_t>(n));
  for (std::size_t i = old; i < rows_.size(); ++i) resizeRow(rows_[i]);
  clampState();
  notifyStructure();
}

// New columns get a width of 960 twips, no designed width (0) and left alignment; shrinking drops
// the trailing columns' cells and settings.
void GridModel::setCols(int n) {
  n = std::max(n, 0);
  cols_ = n;
  widths_.resize(static_cast<std::size_t>(n), 960.0);
  designed_.resize(static_cast<std::size_t>(n), 0.0);
  aligns_.resize(static_cast<std::size_t>(n), HAlign::Left);
  for (auto& r : rows_) resizeRow(r);
  clampState();
  notifyStructure();
}

void GridModel::setFixedRows(int n) {
  fixedRows_ = std::max(n, 0);
  clampState();
  notifyStructure();
}

void GridModel::setFixedCols(int n) {
  fixedCols_ = std::max(n, 0);
  notifyStructure();
}

// Empties texts and drops colours but keeps the shape, widths, row flags and selection.
void GridModel::clear() {
  for (auto& r : rows_) {
    for (auto& c : r.cells) c.clear();
    r.colours.clear();
  }
  notifyStructure();
}

const std::string& GridModel::text(int row, int col) const {
  if (!contains(row, col)) return kEmpty;
  return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)];
}

void GridModel::setText(int row, int col, std::string text) {
  if (!contains(row, col)) return;
  rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)] = std::move(text);
  notifyCells(row, row);
}

CellColour GridModel::colour(int row, int col) const {
  if (!contains(row, col)) return CellColour::Default;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  return r.colours.empty() ? CellColour::Default : r.colours[static_cast<std::size_t>(col)];
}

// The colour vector is made on the first colour other than Default. Setting Default in a row
// without colours changes nothing and tells no observer.
void GridModel::setColour(int row, int col, CellColour c) {
  if (!contains(row, col)) return;
  Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.colours.empty()) {
    if (c == CellColour::Default) return;
    r.colours.assign(static_cast<std::size_t>(cols_), CellColour::Default);
  }
  r.colours[static_cast<std::size_t>(col)] = c;
  notifyCells(row, row);
}

std::vector<std::string> GridModel::rowTexts(int row) const {
  if (row < 0 || row >= rows()) return {};
  return rows_[static_cast<std::size_t>(row)].cells;
}

double GridModel::colWidth(int col) const {
  if (col < 0 || col >= cols_) return 0.0;
  return widths_[static_cast<std::size_t>(col)];
}

double GridModel::designedWidth(int col) const {
  if (col < 0 || col >= cols_) return 0.0;
  const double d = designed_[static_cast<std::size_t>(col)];
  // 0 means no designed width was set, so the current width stands in for it.
  return d > 0 ? d : widths_[static_cast<std::size_t>(col)];
}

void GridModel::setDesignedWidth(int col, double twips) {
  if (col >= 0 && col < cols_) designed_[static_cast<std::size_t>(col)] = std::max(twips, 0.0);
}

void GridModel::setColWidth(int col, double twips) {
  if (col < 0 || col >= cols_) return;
  const double w = std::max(twips, 0.0);
  double& old = widths_[static_cast<std::size_t>(col)];
  // Crossing zero shows or hides the column, which observers get as a structure change. For
  // example, 960 to 0 is a structure notice, while 960 to 1200 is only a width notice.
  if (old == w) return;
  // Showing or hiding a column changes more than a width.
  const bool shownChanges = (old > 0) != (w > 0);
  old = w;
  if (shownChanges) notifyStructure();
  else notifyWidths();
}

HAlign GridModel::colAlignment(int col) const {
  if (col < 0 || col >= cols_) return HAlign::Left;
  return aligns_[static_cast<std::size_t>(col)];
}

void GridModel::setColAlignment(int col, HAlign a) {
  if (col < 0 || col >= cols_) return;
  aligns_[static_cast<std::size_t>(col)] = a;
  notifyStructure();
}

// Hidden columns have width 0 and add nothing to the total.
double GridModel::totalWidth() const { return std::accumulate(widths_.begin(), widths_.end(), 0.0); }

// Redraw is held off, so the many set calls below give at most one notice of each kind. The
// previous setting is restored at the end, and if it was off the notices stay pending.
void GridModel::setupColumns(std::string_view captions, std::string_view digitCounts,
                             const TextMeasurer& measurer) {
  const bool was = redraw_;
  setRedraw(false);
  const auto names = splitCommaList(captions);
  const auto counts = splitCommaList(digitCounts);
  setCols(static_cast<int>(names.size()));
  if (rows() < 1) setRows(1);
  for (std::size_t c = 0; c < names.size(); ++c) {
    setText(0, static_cast<int>(c), names[c]);
    // The digit count is the leading number of the matching entry, truncated; a missing or
    // unreadable entry gives 0 digits. For example, counts "5,x" give column 1 the width of 0
    // digits.
    const int n = c < counts.size() ? static_cast<int>(leadingNumber(counts[c])) : 0;
    setColWidth(static_cast<int>(c), std::round(measurer.digitsWidth(n)));
  }
  setRedraw(was);
}

void GridModel::setRowHeight(double twips) {
  rowHeight_ = std::max(twips, 0.0);
  notifyStructure();
}

void GridModel::setMergeCells(MergeMode m) {
  mergeMode_ = m;
  notifyStructure();
}

bool GridModel::mergeRow(int row) const {
  return row >= 0 && row < rows() && rows_[static_cast<std::size_t>(row)].merge;
}

void GridModel::setMergeRow(int row, bool merge) {
  if (row < 0 || row >= rows()) return;
  rows_[static_cast<std::size_t>(row)].merge = merge;
  notifyStructure();
}

bool GridModel::headingRow(int row) const {
  return row >= 0 && row < rows() && rows_[static_cast<std::size_t>(row)].heading;
}

// Unlike setMergeRow, this tells no observer.
void GridModel::setHeadingRow(int row, bool heading) {
  if (row >= 0 && row < rows()) rows_[static_cast<std::size_t>(row)].heading = heading;
}

bool GridModel::continuesEntry(int row) const {
  return row >= 0 && row < rows() && rows_[static_cast<std::size_t>(row)].continues;
}

void GridModel::setContinuesEntry(int row, bool continues) {
  if (row >= 0 && row < rows()) rows_[static_cast<std::size_t>(row)].continues = continues;
}

// Finds runs of two or more neighbouring visible cells with equal non-empty text, as first and
// last column. A hidden column between them does not break a run. For example, "x","x","","y"
// gives only (0,1): an empty cell starts no run and a single cell is not reported.
std::vector<std::pair<int, int>> GridModel::mergedRuns(int row) const {
  std::vector<std::pair<int, int>> runs;
  if (mergeMode_ == MergeMode::Never || !mergeRow(row)) return runs;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  int c = 0;
  while (c < cols_) {
    if (!isColumnVisible(c) || r.cells[static_cast<std::size_t>(c)].empty()) {
      ++c;
      continue;
    }
    const std::string& t = r.cells[static_cast<std::size_t>(c)];
    int last = c;
    int k = c + 1;
    while (k < cols_) {
      if (!isColumnVisible(k)) {
        ++k;
        continue;
      }
      if (r.cells[static_cast<std::size_t>(k)] != t) break;
      last = k;
      ++k;
    }
    if (last > c) runs.emplace_back(c, last);
    c = last + 1;
  }
  return runs;
}

void GridModel::setCurrent(int row, int col) { setSelection(row, col, row, col); }

// Either corner may come first; sort() takes the minimum and maximum of each pair.
void GridModel::setSelection(int row1, int col1, int row2, int col2) {
  row_ = row1;
  col_ = col1;
  rowSel_ = row2;
  colSel_ = col2;
  clampState();
  notifyCurrent();
}

// With no columns, col2 is -1, which clampState raises to 0.
void GridModel::selectRow(int row) { setSelection(row, 0, row, cols_ - 1); }

void GridModel::setTopRow(int row) {
  topRow_ = row;
  clampState();
  notifyTop();
}

// Fixed rows are always visible. A visibleRows_ of 0 or less sets no limit, so every row from
// topRow_ on counts as visible.
bool GridModel::isRowVisible(int row) const {
  if (row < fixedRows_) return true;
  if (row < topRow_) return false;
  return visibleRows_ <= 0 || row < topRow_ + visibleRows_;
}

// On an empty grid, maxRow and maxCol are 0, so every index becomes 0. topRow_ stays below the
// fixed rows unless they cover all rows. For example, 10 rows with 1 fixed allow 1 to 9, and 3
// rows with 5 fixed give 2.
void GridModel::clampState() {
  const int maxRow = std::max(rows() - 1, 0);
  const int maxCol = std::max(cols_ - 1, 0);
  row_ = std::clamp(row_, 0, maxRow);
  rowSel_ = std::clamp(rowSel_, 0, maxRow);
  col_ = std::clamp(col_, 0, maxCol);
  colSel_ = std::clamp(colSel_, 0, maxCol);
  const int lo = std::min(fixedRows_, maxRow);
  topRow_ = std::clamp(topRow_, lo, std::max(maxRow, lo));
}

// Sorts the rows of the selection, using its columns as keys from left to right.
void GridModel::sort(SortKind kind) {
  sortRows(std::min(row_, rowSel_), std::max(row_, rowSel_), std::min(col_, colSel_),
           std::max(col_, colSel_), kind);
}

void GridModel::sortRows(int first, int last, int keyCol, SortKind kind) {
  sortRows(first, last, keyCol, keyCol, kind);
}

namespace {

// Sort key of one cell: its number, or its text (folded when case is ignored).
struct Key {
  double number = 0.0;
  bool numeric = false;
  std::string_view text;  // the cell's text, or its folded copy
};

// Numeric kinds compare numbers only, so text without a leading number counts as 0. Generic kinds
// compare numbers only when both cells are numeric, and otherwise by text. The string kinds
// compare by byte, on folded text for the NoCase kinds.
int compareKey(const Key& a, const Key& b, SortKind kind) {
  switch (kind) {
    case SortKind::NumericAscending:
    case SortKind::NumericDescending:
      return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case SortKind::GenericAscending:
    case SortKind::GenericDescending:
      if (a.numeric && b.numeric) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
      [[fallthrough]];
    default:
      return a.text.compare(b.text);
  }
}

bool descending(SortKind k) {
  return k == SortKind::GenericDescending || k == SortKind::NumericDescending ||
         k == SortKind::StringNoCaseDescending || k == SortKind::StringDescending;
}

}  // namespace

// Bounds are put in order and clipped to the grid; fewer than two rows or no key column leaves the
// grid unchanged and tells no observer.
void GridModel::sortRows(int first, int last, int keyColFirst, int keyColLast, SortKind kind) {
  if (kind == SortKind::None) return;
  if (first > last) std::swap(first, last);
  if (keyColFirst > keyColLast) std::swap(keyColFirst, keyColLast);
  first = std::max(first, 0);
  last = std::min(last, rows() - 1);
  keyColFirst = std::max(keyColFirst, 0);
  keyColLast = std::min(keyColLast, cols_ - 1);
  if (last - first < 1 || keyColFirst > keyColLast) return;

  const std::size_t n = static_cast<std::size_t>(last - first + 1);
  const std::size_t nk = static_cast<std::size_t>(keyColLast - keyColFirst + 1);
  std::vector<Key> keys(n * nk);
  std::vector<std::string> folded;
  const bool noCase = kind == SortKind::StringNoCaseAscending || kind == SortKind::StringNoCaseDescending;
  const bool numeric = kind == SortKind::NumericAscending || kind == SortKind::NumericDescending;
  const bool generic = kind == SortKind::GenericAscending || kind == SortKind::GenericDescending;
  // Pushing into a reserved vector never reallocates, so each Key's view of an earlier folded
  // string stays valid.
  if (noCase) folded.reserve(n * nk);  // no reallocation: the views stay valid
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = rows_[static_cast<std::size_t>(first) + i];
    for (std::size_t k = 0; k < nk; ++k) {
      const std::string& t = r.cells[static_cast<std::size_t>(keyColFirst) + k];
      Key& key = keys[i * nk + k];
      if (numeric) {
        key.number = leadingNumber(t);
      } else {
        if (noCase) {
          folded.push_back(foldCase(t));
          key.text = folded.back();
        } else {
          key.text = t;
        }
        // isNumeric decides whether the cell counts as a number; leadingNumber then gives its
        // value.
        if (generic && isNumeric(t)) {
          key.numeric = true;
          key.number = leadingNumber(t);
        }
      }
    }
  }
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  const bool desc = descending(kind);
  // Equal rows keep their order, in descending sorts too, because the comparator only reverses
  // rows that differ.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < nk; ++k) {
      const int c = compareKey(keys[a * nk + k], keys[b * nk + k], kind);
      if (c != 0) return desc ? c > 0 : c < 0;
    }
    return false;
  });
  // Whole rows are moved, so their colours and merge, heading and continuation flags travel with
  // their texts.
  std::vector<Row> sorted;
  sorted.reserve(n);
  for (std::size_t i : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(first) + i]));
  std::move(sorted.begin(), sorted.end(), rows_.begin() + first);
  notifyStructure();
}

void GridModel::setRedraw(bool on) {
  redraw_ = on;
  if (!on) return;
  // A pending structure notice covers width changes, so observers get only one of the two. The
  // flags are cleared before the calls, so a change an observer makes during a notice is sent at
  // once instead of being lost.
  const bool structure = pending_, widths = pendingWidths_, current = pendingCurrent_, top = pendingTop_;
  pending_ = pendingWidths_ = pendingCurrent_ = pendingTop_ = false;
  for (auto* o : observers_) {
    if (structure) o->gridStructureChanged();
    else if (widths) o->gridWidthsChanged();
    if (current) o->gridCurrentChanged();
    if (top) o->gridTopRowChanged();
  }
}

// Null and an observer already registered are ignored, so each one gets each notice once.
void GridModel::addObserver(GridObserver* o) {
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end())
    observers_.push_back(o);
}

void GridModel::removeObserver(GridObserver* o) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void GridModel::notifyOrHold(bool& pending, void (GridObserver::*notice)()) {
  // Without observers nothing is held, so observers added later get no notice for earlier changes.
  if (observers_.empty()) return;
  if (!redraw_) {
    pending = true;
    return;
  }
  for (auto* o : observers_) (o->*notice)();
}

void GridModel::notifyStructure() { notifyOrHold(pending_, &GridObserver::gridStructureChanged); }

void GridModel::notifyWidths() { notifyOrHold(pendingWidths_, &GridObserver::gridWidthsChanged); }

// While redraw is off, a cell change is held as a structure change, because no range of rows is
// kept for later.
void GridModel::notifyCells(int first, int last) {
  if (observers_.empty()) return;
  if (!redraw_) {
    pending_ = true;
    return;
  }
  for (auto* o : observers_) o->gridCellsChanged(first, last);
}

void GridModel::notifyCurrent() {
  if (!redraw_) {
    pendingCurrent_ = !observers_.empty();
    return;
  }
  for (auto* o : observers_) o->gridCurrentChanged();
}

void GridModel::notifyTop() {
  if (!redraw_) {
    pendingTop_ = !observers_.empty();
    return;
  }
  for (auto* o : observers_) o->gridTopRowChanged();
}

}  // namespace velan::platform
