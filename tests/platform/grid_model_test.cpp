/*
 * Tests for GridModel: resizing, column setup from comma lists, sorting data rows by several
 * kinds, merged runs, clamping of current cell, selection and top row, and batching of observer
 * notices while redraw is off. The helpers build and read a grid whose row 0 holds a caption, so
 * each sort covers only rows 1 onward and the caption must stay in place. CountingObserver counts
 * each kind of notice so a test can check how many arrive.
 */
#include "platform/grid_model.h"

#include <gtest/gtest.h>

#include "platform/text_measurer.h"

using namespace velan::platform;

namespace {

// A grid of one caption row and the given data rows in column 0.
void fillColumn(GridModel& g, const std::vector<std::string>& data) {
  // Data row i goes to grid row i + 1, so the grid needs one row more than the data.
  g.setRows(static_cast<int>(data.size()) + 1);
  g.setText(0, 0, "caption");
  for (std::size_t i = 0; i < data.size(); ++i) g.setText(static_cast<int>(i) + 1, 0, data[i]);
}

// Starting at row 1 skips the caption. Reading up to g.rows() returns whatever the grid holds
// after any resize or sort.
std::vector<std::string> column(const GridModel& g, int col, int from = 1) {
  std::vector<std::string> out;
  for (int r = from; r < g.rows(); ++r) out.push_back(g.text(r, col));
  return out;
}

struct CountingObserver : GridObserver {
  int structure = 0, cells = 0, current = 0, top = 0;
  void gridStructureChanged() override { ++structure; }
  void gridCellsChanged(int, int) override { ++cells; }
  void gridCurrentChanged() override { ++current; }
  void gridTopRowChanged() override { ++top; }
};

}  // namespace

TEST(GridModel, ResizeKeepsContentAndOutsideCoordinatesDoNothing) {
  GridModel g(2, 2);
  g.setText(1, 1, "x");
  g.setColour(1, 1, CellColour::Link);
  g.setRows(5);
  g.setCols(4);
  EXPECT_EQ(g.text(1, 1), "x");
  EXPECT_TRUE(g.isLink(1, 1));
  EXPECT_EQ(g.text(4, 3), "");
  g.setText(5, 0, "no");
  g.setText(-1, 0, "no");
  g.setColour(0, 9, CellColour::Link);
  EXPECT_EQ(g.text(5, 0), "");
  EXPECT_FALSE(g.isLink(0, 9));
  // Shrinking to one row discards rows 1 and up. When they are added again, their text and colour
  // start empty.
  g.setRows(1);
  EXPECT_EQ(g.rows(), 1);
  g.setRows(3);
  EXPECT_EQ(g.text(1, 1), "") << "rows dropped and added again start empty";
  EXPECT_FALSE(g.isLink(1, 1));
}

TEST(GridModel, SetupColumnsMeasuresNineDigitsAndZeroHides) {
  FixedWidthMeasurer m(FontSpec{"MS Sans Serif", 8.0});
  GridModel g(1, 1);
  g.setupColumns("LV,Jméno - název,Dummy", "5,30,0", m);
  ASSERT_EQ(g.cols(), 3);
  EXPECT_EQ(g.text(0, 1), "Jméno - název");
  // The expected widths are the column units times 80, the value this measurer gives per unit: 5
  // gives 400, 30 gives 2400. The hidden width-0 column adds nothing, so the total is 35 × 80 =
  // 2800.
  EXPECT_DOUBLE_EQ(g.colWidth(0), 5 * 80.0);
  EXPECT_DOUBLE_EQ(g.colWidth(1), 30 * 80.0);
  EXPECT_FALSE(g.isColumnVisible(2));
  EXPECT_DOUBLE_EQ(g.totalWidth(), 35 * 80.0);
}

struct SortCase {
  const char* name;
  SortKind kind;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

class GridSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(GridSort, OrdersDataRowsOnly) {
  const auto& c = GetParam();
  GridModel g(1, 1);
  fillColumn(g, c.in);
  // The range runs from row 1 to the last row, so the caption in row 0 stays put.
  g.sortRows(1, g.rows() - 1, 0, c.kind);
  EXPECT_EQ(column(g, 0), c.out);
  EXPECT_EQ(g.text(0, 0), "caption");
}

// The "text" case orders by character code: digits before capitals before small letters, and "10"
// before "9". In the "numeric" case "x" reads as 0 and "2,5" as 2.5, which puts them between -1
// and 9.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GridSort,
    ::testing::Values(
        SortCase{"text", SortKind::StringAscending, {"b", "B", "a", "10", "9"}, {"10", "9", "B", "a", "b"}},
        SortCase{"textDown", SortKind::StringDescending, {"b", "a", "c"}, {"c", "b", "a"}},
        SortCase{"noCase", SortKind::StringNoCaseAscending, {"Čáp", "beran", "Adam", "čáp"}, {"Adam", "beran", "Čáp", "čáp"}},
        SortCase{"numeric", SortKind::NumericAscending, {"10", "9", "-1", "x", "2,5"}, {"-1", "x", "2,5", "9", "10"}},
        SortCase{"numericDown", SortKind::NumericDescending, {"1", "30", "200"}, {"200", "30", "1"}},
        SortCase{"generic", SortKind::GenericAscending, {"10", "9", "b", "a"}, {"9", "10", "a", "b"}},
        // A decimal comma makes a number, as the numeric test reads it.
        SortCase{"genericComma", SortKind::GenericAscending, {"10", "2,5", "a"}, {"2,5", "10", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridModel, SortMovesWholeRowsWithColoursAndMergeMarks) {
  GridModel g(4, 3);
  g.setMergeCells(MergeMode::RestrictRows);
  g.setText(1, 0, "P 12");
  g.setText(1, 2, "2");
  g.setColour(1, 0, CellColour::Link);
  g.setText(2, 0, "Heading");
  g.setText(2, 1, "Heading");
  g.setText(2, 2, "1");
  g.setMergeRow(2, true);
  g.setText(3, 2, "3");
  // As the windows do it: select the key column of the data rows, then sort.
  g.setSelection(1, 2, g.rows() - 1, 2);
  g.sort(SortKind::StringAscending);
  EXPECT_EQ(column(g, 2), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(g.text(1, 0), "Heading");
  EXPECT_TRUE(g.mergeRow(1));
  EXPECT_FALSE(g.mergeRow(2));
  EXPECT_TRUE(g.isLink(2, 0));
  EXPECT_FALSE(g.isLink(1, 0));
}

TEST(GridModel, SortKeepsOrderOfEqualKeysAndAcceptsReversedRange) {
  GridModel g(1, 2);
  fillColumn(g, {"b", "a", "b", "a"});
  for (int r = 1; r < g.rows(); ++r) g.setText(r, 1, std::to_string(r));
  // The rows are given last to first. Equal keys keep their order: the "a" rows 2 and 4 come
  // before the "b" rows 1 and 3.
  g.sortRows(g.rows() - 1, 1, 0, SortKind::StringAscending);
  EXPECT_EQ(column(g, 1), (std::vector<std::string>{"2", "4", "1", "3"}));
}

TEST(GridModel, MergedRunsJoinEqualNonEmptyNeighboursOfMarkedRows) {
  GridModel g(3, 6);
  for (int c = 0; c < 6; ++c) g.setText(1, c, "A");
  g.setText(1, 3, "B");
  g.setText(1, 5, "");
  g.setColWidth(1, 0);  // a hidden column inside a run belongs to it
  g.setMergeRow(1, true);
  EXPECT_TRUE(g.mergedRuns(1).empty()) << "merging is off";
  g.setMergeCells(MergeMode::RestrictRows);
  // Columns 0 to 2 form the run, including hidden column 1. "B" in column 3 ends it, a lone "A" in
  // column 4 makes no run, and column 5 is empty.
  EXPECT_EQ(g.mergedRuns(1), (std::vector<std::pair<int, int>>{{0, 2}}));
  g.setText(2, 0, "A");
  g.setText(2, 1, "A");
  EXPECT_TRUE(g.mergedRuns(2).empty()) << "row not marked";
  g.setText(2, 2, "");
  g.setText(2, 3, "");
  g.setMergeRow(2, true);
  EXPECT_TRUE(g.mergedRuns(2).empty()) << "empty cells never merge, hidden column 1 leaves A alone";
}

TEST(GridModel, CurrentSelectionAndTopRowStayInsideTheGrid) {
  GridModel g(10, 3);
  // Row 99 is clamped to the last row, 9, and column 7 to the last column, 2. The anchor stays at
  // row 4, column 1.
  g.setSelection(4, 1, 99, 7);
  EXPECT_EQ(g.row(), 4);
  EXPECT_EQ(g.rowSel(), 9);
  EXPECT_EQ(g.colSel(), 2);
  g.selectRow(5);
  EXPECT_EQ(g.col(), 0);
  EXPECT_EQ(g.colSel(), 2);
  // The top row stays between the first data row (1) and the last row (9).
  g.setTopRow(-3);
  EXPECT_EQ(g.topRow(), 1);
  g.setTopRow(50);
  EXPECT_EQ(g.topRow(), 9);
  g.setTopRow(3);
  // With the top row at 3 and four visible rows, rows 3 to 6 are visible. The caption row 0 counts
  // as visible too.
  g.setVisibleRows(4);
  EXPECT_TRUE(g.isRowVisible(0));
  EXPECT_FALSE(g.isRowVisible(2));
  EXPECT_TRUE(g.isRowVisible(6));
  EXPECT_FALSE(g.isRowVisible(7));
  // Shrinking to three rows pulls the current row and the top row down to the last row, 2.
  g.setRows(3);
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(g.topRow(), 2);
}

TEST(GridModel, RedrawOffGathersChangesIntoOneNotice) {
  GridModel g(2, 2);
  CountingObserver o;
  g.addObserver(&o);
  // While redraw is off, nothing is sent. Turning it back on sends a single structure notice and
  // no cell notices.
  g.setRedraw(false);
  g.setRows(1000);
  for (int r = 0; r < 1000; ++r) g.setText(r, 0, "x");
  EXPECT_EQ(o.structure + o.cells, 0);
  g.setRedraw(true);
  EXPECT_EQ(o.structure, 1);
  EXPECT_EQ(o.cells, 0);
  g.setText(1, 1, "y");
  EXPECT_EQ(o.cells, 1);
  g.removeObserver(&o);
}

TEST(GridModel, LeadingNumberReadsLikeANumericSort) {
  // Leading blanks are skipped, and a decimal comma and an exponent are read. Text with no leading
  // digit reads as 0.
  EXPECT_DOUBLE_EQ(leadingNumber("  12abc"), 12.0);
  EXPECT_DOUBLE_EQ(leadingNumber("-3,5"), -3.5);
  EXPECT_DOUBLE_EQ(leadingNumber("1e3"), 1000.0);
  EXPECT_DOUBLE_EQ(leadingNumber("e3"), 0.0);
  EXPECT_DOUBLE_EQ(leadingNumber(""), 0.0);
  // Two commas in a row give an empty item between them, while an empty string gives no items.
  EXPECT_EQ(splitCommaList("a,,b").size(), 3u);
  EXPECT_TRUE(splitCommaList("").empty());
}
