#pragma once
// The grid of a result window, without widgets: rows and columns of texts,
// the caption row(s) on top, cell colours by role, column widths in twips,
// alignment, rows whose equal neighbouring cells merge, sorting on a column,
// the current cell with its selection, and the top visible row. Windows and
// their widget-free builders fill it; GridView shows it; the report writer,
// the printouts and the workbook export read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velan::platform {

class TextMeasurer;

// Background of a cell, by role. A cell is a double-click target exactly when
// its colour is Link (light yellow). Menu is the neutral colour of the menus,
// Window the back colour of the window that owns the grid.
enum class CellColour : std::uint8_t { Default, Link, Menu, Window };

// The link colour, RGB(255, 255, 192) (the classic BGR value &HC0FFFF): the
// background of link cells and link boxes. The one source of that colour.
inline constexpr std::uint32_t kLinkRgb = 0xFFFFC0;

enum class HAlign : std::uint8_t { Left, Centre, Right };

// The sort orders of the grid, numbered as the grid controls number them.
enum class SortKind {
  None = 0,
  GenericAscending = 1,   // numbers as numbers when both are numeric, else text
  GenericDescending = 2,
  NumericAscending = 3,   // the leading number of each text (0 when none)
  NumericDescending = 4,
  StringNoCaseAscending = 5,  // text, letter case ignored (Czech letters too)
  StringNoCaseDescending = 6,
  StringAscending = 7,        // text in character-code order, case-sensitive
  StringDescending = 8,
};

// Whether equal neighbouring cells merge: never, or within the rows that are
// marked with setMergeRow.
enum class MergeMode { Never = 0, RestrictRows = 2 };

// Told about changes, so a view can follow the model. Calls are coalesced
// while redraw is off.
class GridObserver {
 public:
  virtual ~GridObserver() = default;
  // Row or column count, widths, alignment, merge marks, or everything.
  virtual void gridStructureChanged() = 0;
  // Only column widths (a window fitting its columns to its size).
  virtual void gridWidthsChanged() { gridStructureChanged(); }
  // Texts or colours of the rows first..last.
  virtual void gridCellsChanged(int first, int last) = 0;
  virtual void gridCurrentChanged() = 0;
  virtual void gridTopRowChanged() = 0;
  // The model is going away; the observer must not touch it any more.
  virtual void gridDestroyed() {}
};

class GridModel {
 public:
  GridModel(int rows = 2, int cols = 2);
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;
  ~GridModel();

  // --- size; new rows and columns are empty, removed ones are dropped ---
  int rows() const { return static_cast<int>(rows_.size()); }
  int cols() const { return cols_; }
  void setRows(int n);
  void setCols(int n);
  // Rows on top that hold captions (default 1) and columns on the left that
  // stay fixed (default 0).
  int fixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int fixedCols() const { return fixedCols_; }
  void setFixedCols(int n);
  // Clears every text and colour; keeps size and layout.
  void clear();

  // --- cells; coordinates outside the grid read as empty and write nothing ---
  bool contains(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows() && col < cols_;
  }
  const std::string& text(int row, int col) const;
  void setText(int row, int col, std::string text);
  CellColour colour(int row, int col) const;
  void setColour(int row, int col, CellColour c);
  bool isLink(int row, int col) const { return colour(row, col) == CellColour::Link; }
  // Row r as its texts.
  std::vector<std::string> rowTexts(int row) const;

  // --- columns ---
  double colWidth(int col) const;  // twips; 0 hides the column
  void setColWidth(int col, double twips);
  bool isColumnVisible(int col) const { return colWidth(col) > 0; }
  // The width a column was designed with (twips), which stays while the
  // window fits its columns to its size and texts; the current width when
  // none was given. A printout shares its page by these, so that what it
  // prints does not follow the window's size.
  double designedWidth(int col) const;
  void setDesignedWidth(int col, double twips);
  HAlign colAlignment(int col) const;
  void setColAlignment(int col, HAlign a);
  // Sum of the column widths, twips.
  double totalWidth() const;
  // Sets the column count to the number of captions of a comma list, writes
  // them into row 0 and gives each column the width of as many "9" digits as
  // the second comma list says, measured in the measurer's current font
  // (0 or an empty or non-numeric field hides the column).
  void setupColumns(std::string_view captions, std::string_view digitCounts,
                    const TextMeasurer& measurer);

  // --- rows ---
  double rowHeight() const { return rowHeight_; }  // twips, the same for every row
  void setRowHeight(double twips);
  MergeMode mergeCells() const { return mergeMode_; }
  void setMergeCells(MergeMode m);
  bool mergeRow(int row) const;
  void setMergeRow(int row, bool merge);
  // Runs [first, last] of at least two neighbouring visible cells of a row
  // that show as one cell: the row is marked for merging, merging is on, and
  // the texts are equal and not empty. Hidden columns inside a run are part
  // of it.
  std::vector<std::pair<int, int>> mergedRuns(int row) const;
  // A heading row (a sub-heading, the captions under it) belongs to the
  // rows below it: a printout puts it on the page of the next row. The mark
  // moves with its row in sorting.
  bool headingRow(int row) const;
  void setHeadingRow(int row, bool heading);
  // A row that continues the entry of the row above it (a right's persons,
  // parcels and documents below its heading; a document's lines): a
  // printout keeps an entry on one page where it fits on one, and repeats
  // its first row on the page where it goes on. The mark moves with its
  // row in sorting.
  bool continuesEntry(int row) const;
  void setContinuesEntry(int row, bool continues);

  // --- current cell and selection (Row, Col, RowSel, ColSel) ---
  int row() const { return row_; }
  int col() const { return col_; }
  int rowSel() const { return rowSel_; }
  int colSel() const { return colSel_; }
  // Makes (row, col) current and the selection that one cell. Coordinates are
  // limited to the grid.
  void setCurrent(int row, int col);
  // Current cell (row1, col1), selection to (row2, col2), limited to the grid.
  void setSelection(int row1, int col1, int row2, int col2);
  // Current cell (row, 0), selection across the whole row.
  void selectRow(int row);

  // --- scrolling ---
  int topRow() const { return topRow_; }
  // The first scrollable row shown; limited to fixedRows..rows-1.
  void setTopRow(int row);
  // How many scrollable rows the view shows (set by the view; 0 = unknown).
  int visibleRows() const { return visibleRows_; }
  void setVisibleRows(int n) { visibleRows_ = n < 0 ? 0 : n; }
  // Whether the row lies in the shown range (fixed rows are always shown).
  bool isRowVisible(int row) const;

  // --- sorting: rows move whole, with their colours and merge marks ---
  // Sorts the rows row()..rowSel() (either order) on the key columns
  // col()..colSel(), as the grid controls do when their Sort is set.
  void sort(SortKind kind);
  // Sorts the rows first..last on one key column. The order of rows with
  // equal keys is kept.
  void sortRows(int first, int last, int keyCol, SortKind kind);
  void sortRows(int first, int last, int keyColFirst, int keyColLast, SortKind kind);

  // --- repaint ---
  // With redraw off, observers hear nothing until it is switched on again,
  // then one notice of each kind that happened.
  bool redraw() const { return redraw_; }
  void setRedraw(bool on);

  void addObserver(GridObserver* o);
  void removeObserver(GridObserver* o);

 private:
  struct Row {
    std::vector<std::string> cells;
    std::vector<CellColour> colours;  // empty while every cell is Default
    bool merge = false;
    bool heading = false;
    bool continues = false;
  };
  void resizeRow(Row& r) const;
  // Tells the observers at once, or while redraw is off marks it pending.
  void notifyOrHold(bool& pending, void (GridObserver::*notice)());
  void notifyStructure();
  void notifyWidths();
  void notifyCells(int first, int last);
  void notifyCurrent();
  void notifyTop();
  void clampState();

  std::vector<Row> rows_;
  int cols_ = 0;
  int fixedRows_ = 1;
  int fixedCols_ = 0;
  std::vector<double> widths_;
  std::vector<double> designed_;  // 0: none given
  std::vector<HAlign> aligns_;
  double rowHeight_ = 240.0;
  MergeMode mergeMode_ = MergeMode::Never;
  int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
  int topRow_ = 1;
  int visibleRows_ = 0;
  bool redraw_ = true;
  bool pending_ = false;
  bool pendingWidths_ = false;
  bool pendingCurrent_ = false;
  bool pendingTop_ = false;
  std::vector<GridObserver*> observers_;
};

// The text with letter case folded (Czech letters too), for comparing
// without regard to case; quick for plain ASCII texts.
std::string foldCase(std::string_view text);

// Splits a comma list into its fields (an empty text gives no field).
std::vector<std::string> splitCommaList(std::string_view list);
// The leading number of a text as a numeric sort sees it: blanks skipped, an
// optional sign, digits with "." or "," as the decimal mark and an optional
// exponent; 0 when the text does not begin with a number.
double leadingNumber(std::string_view text);

}  // namespace velan::platform
