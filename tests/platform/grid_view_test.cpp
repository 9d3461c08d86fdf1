#include "platform/qt/grid_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include "platform/item_columns.h"
#include "platform/qt/qt_text_measurer.h"
#include "support/qt_application.h"

using namespace velan::platform;

namespace {

class GridViewTest : public ::testing::Test {
 protected:
  void SetUp() override { velan::testing::testApplication(); }
};

}  // namespace

TEST_F(GridViewTest, ShowsCaptionsLinksMergesAndHiddenColumns) {
  GridModel g(4, 4);
  g.setText(0, 0, "Parcela");
  g.setText(0, 1, "Výměra");
  g.setText(1, 0, "12/3");
  g.setColour(1, 0, CellColour::Link);
  g.setColour(1, 1, CellColour::Menu);
  g.setColAlignment(1, HAlign::Right);
  g.setMergeCells(MergeMode::RestrictRows);
  g.setMergeRow(2, true);
  for (int c = 0; c < 3; ++c) g.setText(2, c, "Pozemky");
  g.setColWidth(3, 0);
  g.setColWidth(0, 1440);
  GridView view(&g);
  view.resize(600, 300);
  view.sync();

  const auto* m = view.adapter();
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Výměra"));
  EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "12/3");
  EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
  EXPECT_NE(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
  EXPECT_TRUE(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  // The caption of a right-aligned column stands right too; the others as
  // captions stand.
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_EQ(view.columnSpan(1, 0), 3) << "grid row 2 merges its three equal cells";
  EXPECT_EQ(view.columnSpan(0, 0), 1);
  EXPECT_TRUE(view.isColumnHidden(3));
  EXPECT_EQ(view.columnWidth(0), view.logicalDpiX()) << "1440 twips are one inch";

  // Changes of the model show after the event loop or sync().
  g.setText(1, 1, "500");
  g.setText(2, 1, "jiné");
  view.sync();
  EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString(), "500");
  EXPECT_EQ(view.columnSpan(1, 0), 1) << "the merge follows the texts";
}

TEST_F(GridViewTest, ReportsDoubleClicksOnLinksAndRightClicksOnCaptions) {
  GridModel g(3, 2);
  g.setText(1, 0, "LV 12");
  g.setColour(1, 0, CellColour::Link);
  GridView view(&g);
  view.resize(400, 200);
  view.show();
  view.sync();
  std::vector<std::pair<int, int>> links;
  int cells = 0;
  std::vector<int> header;
  QObject::connect(&view, &GridView::linkDoubleClicked, [&](int r, int c) { links.emplace_back(r, c); });
  QObject::connect(&view, &GridView::cellDoubleClicked, [&](int, int) { ++cells; });
  QObject::connect(&view, &GridView::headerRightClicked, [&](int c) { header.push_back(c); });
  emit view.doubleClicked(view.adapter()->index(0, 0));
  emit view.doubleClicked(view.adapter()->index(1, 0));
  EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(cells, 2);
  QHeaderView* h = view.horizontalHeader();
  emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(1) + 3, 3));
  EXPECT_EQ(header, std::vector<int>{1});

  // The column search hangs on the same click.
  g.setText(2, 1, "Pávov");
  std::vector<std::string> messages;
  ColumnSearch search(SearchStyle::List, [](auto&, auto&, auto&) { return std::string("PÁV"); },
                      [&](const std::string& m) { messages.push_back(m); });
  connectColumnSearch(&view, &search);
  emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(1) + 3, 3));
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(view.currentIndex().row(), 1);
  emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(1) + 3, 3));
  EXPECT_EQ(messages, std::vector<std::string>{"Řetězec PÁV nenalezen."});
}

TEST_F(GridViewTest, CurrentCellAndTopRowFollowBothWays) {
  GridModel g(200, 3);
  for (int r = 1; r < 200; ++r) g.setText(r, 0, std::to_string(r));
  GridView view(&g);
  view.resize(400, 200);
  view.show();
  view.sync();
  g.selectRow(5);
  EXPECT_EQ(view.currentIndex().row(), 4);
  EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 3);
  view.setCurrentIndex(view.adapter()->index(9, 1));
  EXPECT_EQ(g.row(), 10);
  EXPECT_EQ(g.col(), 1);
  g.setTopRow(100);
  EXPECT_EQ(view.verticalScrollBar()->value(), 99);
  view.verticalScrollBar()->setValue(20);
  EXPECT_EQ(g.topRow(), 21);
  EXPECT_GT(g.visibleRows(), 0);
  EXPECT_FALSE(g.isRowVisible(150));
}

TEST_F(GridViewTest, CopesWithAHundredThousandRows) {
  GridModel g(2, 4);
  GridView view(&g);
  view.resize(500, 300);
  view.show();
  g.setRedraw(false);
  g.setRows(100001);
  for (int r = 1; r <= 100000; ++r) {
    g.setText(r, 0, std::to_string(100000 - r));
    g.setText(r, 3, std::to_string(r % 97));
  }
  g.setRedraw(true);
  g.sortRows(1, g.rows() - 1, 0, SortKind::NumericAscending);
  view.sync();
  EXPECT_EQ(view.adapter()->rowCount(), 100000);
  EXPECT_EQ(view.adapter()->data(view.adapter()->index(0, 0), Qt::DisplayRole).toString(), "0");
  view.scrollToBottom();
  EXPECT_EQ(view.adapter()->data(view.adapter()->index(99999, 0), Qt::DisplayRole).toString(), "99999");
}

TEST_F(GridViewTest, AGridGoneBeforeItsViewLeavesTheViewEmpty) {
  auto g = std::make_unique<GridModel>(3, 3);
  GridView view(g.get());
  g.reset();
  EXPECT_EQ(view.adapter()->rowCount(), 0);
  view.sync();
}

TEST_F(GridViewTest, PairedCaptionsOnceItemColumnsAndTooltipsOfCutTexts) {
  GridModel g(4, 4);
  const char* captions[] = {"Typ", "Oprávnění pro", "Oprávnění pro", "Povinnost k"};
  for (int c = 0; c < 4; ++c) {
    g.setText(0, c, captions[c]);
    g.setColWidth(c, 1440);
  }
  g.setMergeCells(MergeMode::RestrictRows);
  g.setMergeRow(0, true);
  g.setText(1, 0, "krátký");
  g.setText(1, 1, "text, který se do svého sloupce zdaleka nevejde");
  g.setText(2, 1, "st.12\t45/1");
  g.setText(3, 3, "st.1234/56\t7\t8\t9\t10\t11");
  GridView view(&g);
  view.setGridFont(FontSpec{"MS Sans Serif", 8.0});
  view.resize(800, 300);
  view.sync();
  // Equal neighbouring captions of a merging caption row stand once over
  // their columns.
  EXPECT_EQ(view.captionSpan(0), std::make_pair(0, 0));
  EXPECT_EQ(view.captionSpan(1), std::make_pair(1, 2));
  EXPECT_EQ(view.captionSpan(2), std::make_pair(1, 2));
  EXPECT_EQ(view.captionSpan(3), std::make_pair(3, 3));
  // Items stand a stop apart: the widest item and a gap.
  const QFontMetrics fm(view.font());
  EXPECT_GT(view.itemStop(), fm.horizontalAdvance("st.1234/56"));
  // A cut text is the cell's tooltip, whole (items parted by blanks).
  EXPECT_TRUE(view.cutText(1, 0).isEmpty());
  EXPECT_EQ(view.cutText(1, 1), QString::fromUtf8("text, který se do svého sloupce zdaleka nevejde"));
  EXPECT_TRUE(view.cutText(2, 1).isEmpty());
  EXPECT_EQ(view.cutText(3, 3), "st.1234/56 7 8 9 10 11");
  view.show();
  const QRect cell = view.visualRect(view.adapter()->index(0, 1));
  QHelpEvent tip(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(view.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), view.cutText(1, 1));
  // Without the merging caption row each caption stands over its column.
  g.setMergeRow(0, false);
  view.sync();
  EXPECT_EQ(view.captionSpan(1), std::make_pair(1, 1));
}

// Dragging a column border inside or at the end of a merged caption
// repaints the whole caption: what stands on the screen afterwards is what
// a full repaint draws (not the caption twice, at its old and new place).
TEST_F(GridViewTest, AMergedCaptionIsRepaintedWholeWhenAColumnIsResized) {
  GridModel g(3, 5);
  const char* captions[] = {"Typ vztahu", "Oprávnění pro", "Oprávnění pro", "Povinnost k", "Povinnost k"};
  for (int c = 0; c < 5; ++c) {
    g.setText(0, c, captions[c]);
    g.setColWidth(c, 1440);
  }
  g.setMergeCells(MergeMode::RestrictRows);
  g.setMergeRow(0, true);
  GridView view(&g);
  view.setGridFont(FontSpec{"MS Sans Serif", 8.0});
  view.resize(700, 200);
  view.sync();
  view.show();
  for (int i = 0; i < 100 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i)
    QApplication::processEvents();
  QHeaderView* header = view.horizontalHeader();
  const auto onScreen = [&] {
    QApplication::processEvents();
    const QPoint at = header->mapTo(&view, QPoint(0, 0));
    return view.screen()->grabWindow(view.winId(), at.x(), at.y(), header->width(), header->height()).toImage();
  };
  for (int section : {2, 1, 4}) {
    header->resizeSection(section, header->sectionSize(section) + 37);
    const QImage dragged = onScreen();
    header->viewport()->repaint();
    const QImage whole = onScreen();
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(dragged, whole) << "section " << section;
  }
}

namespace {

// The columns of ink (dark pixels) of an image between x0 and x1 in rows
// y0..y1: the first and the last, or (-1, -1) without ink.
std::pair<int, int> inkColumns(const QImage& image, int x0, int x1, int y0, int y1) {
  int first = -1, last = -1;
  for (int x = std::max(x0, 0); x <= x1 && x < image.width(); ++x)
    for (int y = std::max(y0, 0); y <= y1 && y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 110) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// Neighbouring columns as narrow as their texts: between the texts of two
// columns stands at least a blank beside the margins that part the cells,
// whichever way each is aligned (a number right, a designation left); the
// caption of a column of numbers ends where its numbers end.
TEST_F(GridViewTest, NeighbouringTextsStandABlankApartBesideTheirMargins) {
  const char* rows[3][5] = {{"Výměra", "KV", "ČP-E", "LV", "Mapa"},
                            {"10001", "2", "27", "10001", "4-2/2"},
                            {"5", "13", "30/1", "7", "DKM"}};
  GridModel g(3, 5);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) g.setText(r, c, rows[r][c]);
  g.setColAlignment(0, HAlign::Right);
  g.setColAlignment(3, HAlign::Right);
  GridView view(&g);
  view.setGridFont(FontSpec{"MS Sans Serif", 8.0});
  // Each column as wide as the list windows make it for its longest text.
  const QtTextMeasurer onScreen(FontSpec{"MS Sans Serif", 8.0}, view.viewport());
  TextWidths widths(onScreen);
  const std::vector<double> needs = longestTextNeeds(g, widths, cellPad(onScreen));
  for (int c = 0; c < 5; ++c) g.setColWidth(c, needs[static_cast<std::size_t>(c)]);
  view.resize(800, 200);
  view.show();
  view.sync();
  QApplication::processEvents();
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int blank = view.blankWidth();
  ASSERT_GT(blank, 0);
  for (int r = 1; r < 3; ++r)
    for (int c = 0; c + 1 < 5; ++c) {
      SCOPED_TRACE(std::string(rows[r][c]) + " | " + rows[r][c + 1]);
      const QRect left = view.textRect(r, c), right = view.textRect(r, c + 1);
      ASSERT_FALSE(left.isEmpty());
      ASSERT_FALSE(right.isEmpty());
      EXPECT_GE(right.left() - (left.right() + 1), blank + 2 * margin);
      EXPECT_TRUE(view.cutText(r, c).isEmpty()) << "the text fits its column";
    }
  // On the screen: the ink of "10001" in the area ends a blank before the
  // margin, and the caption "Výměra" ends where the numbers end.
  const QImage cells = view.viewport()->grab().toImage();
  const QRect cell = view.visualRect(view.adapter()->index(0, 0));
  const auto [numberLeft, numberRight] = inkColumns(cells, cell.left(), cell.right(), cell.top() + 2, cell.bottom() - 2);
  ASSERT_GE(numberRight, 0);
  EXPECT_LE(numberRight, cell.right() - margin - blank + 1);
  const QImage header = view.horizontalHeader()->grab().toImage();
  const int sectionLeft = view.horizontalHeader()->sectionViewportPosition(0);
  const int sectionRight = sectionLeft + view.horizontalHeader()->sectionSize(0) - 1;
  const auto [captionLeft, captionRight] = inkColumns(header, sectionLeft + 1, sectionRight - 2, 2, header.height() - 3);
  ASSERT_GE(captionRight, 0) << "the caption is drawn";
  EXPECT_NEAR(captionRight, numberRight, 2);
}
