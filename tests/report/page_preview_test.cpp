/*
 * Tests the print preview at three levels: PreviewNavigator's page arithmetic on its own,
 * PreviewPages' canvases as AddPage creates them up to a page limit, and the FrmPreview window
 * that shows those recorded pages as images. drawPages records pages in the order the LV printout
 * uses. The PreviewTest fixture starts the test application before each test and gives
 * PreviewPages a Qt text measurer.
 */
#include "report/page_preview.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "support/qt_application.h"
#include "platform/qt/painter_surface.h"
#include "report/qt/frm_preview_image.h"

using namespace velan::platform;
using namespace velan::report;

namespace {

// The size every test canvas gets, the same A4 numbers the report fixture uses for its printer
// area.
constexpr double kW = 11906, kH = 16838;

// Draws `count` pages the way the LV printout does: canvas 0 first, then
// AddPage(k) and canvas k for every further page.
void drawPages(PreviewPages& pages, int count) {
  // Starting from 0 means the k-th AddPage raises maxPage to k, so 5 drawn pages leave maxPage at
  // 4.
  pages.maxPage = 0;
  for (int k = 0; k < count; ++k) {
    if (k > 0) pages.AddPage(k);
    RecordedSurface& c = pages.canvas(k);
    c.setSize(kW, kH);
    c.setFontName("MS Sans Serif");
    c.setFontSize(8);
    c.drawText(400, 700, "strana " + std::to_string(k + 1));
    // The line drops 100 per page, so each page's image differs and the image comparisons can tell
    // pages apart.
    c.drawLine(400, 1800 + 100 * k, kW - 600, 1800 + 100 * k);
  }
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { velan::testing::testApplication(); }
  std::shared_ptr<TextMeasurer> measurer = std::make_shared<QtTextMeasurer>();
};

}  // namespace

// Button indices are 0 First, 1 Next, 2 Previous, 3 Last, and activate takes the last page index.
// For example, activate(4) means 5 pages, so one Next gives "strana  2/5". click returns false
// when the page would not change.
TEST(PreviewNavigator, ButtonsMoveAsTheWindowSays) {
  PreviewNavigator n;
  n.activate(0);
  EXPECT_EQ(n.caption(), "strana  1/1");
  EXPECT_FALSE(n.click(1)) << "Další on the only page does nothing at all";
  EXPECT_TRUE(n.click(2));
  EXPECT_TRUE(n.click(3));
  EXPECT_EQ(n.current(), 0);
  n.activate(4);
  EXPECT_TRUE(n.click(1));
  EXPECT_EQ(n.caption(), "strana  2/5");
  EXPECT_TRUE(n.click(3));
  EXPECT_FALSE(n.click(1));
  EXPECT_EQ(n.current(), 4);
  EXPECT_TRUE(n.click(2));
  EXPECT_EQ(n.current(), 3);
  EXPECT_TRUE(n.click(0));
  EXPECT_TRUE(n.click(2));
  EXPECT_EQ(n.current(), 0);
  n.activate(2);
  EXPECT_EQ(n.current(), 0) << "every showing starts on page 1";
}

TEST_F(PreviewTest, AddPageMakesCanvasesAndSignalsItsLimit) {
  PreviewPages pages(measurer, 5);
  drawPages(pages, 5);
  EXPECT_EQ(pages.maxPage, 4);
  EXPECT_EQ(pages.canvasCount(), 5);
  EXPECT_DOUBLE_EQ(pages.page(3).width, kW) << "a new canvas takes canvas 0's size";
  EXPECT_NE(pages.page(2).findText("strana 3"), nullptr);
  // With a limit of 5, AddPage(5) throws but has already raised maxPage to 5 without making canvas
  // 5, so the caller must discard canvases and reset maxPage itself.
  EXPECT_THROW(pages.AddPage(5), PreviewPageLimit);
  EXPECT_EQ(pages.maxPage, 5);
  EXPECT_FALSE(pages.hasCanvas(5));
  EXPECT_THROW(pages.canvas(5), std::out_of_range);
  // The caller's clean-up: discard the added canvases, maxPage back to 0.
  pages.discardFrom(1);
  pages.maxPage = 0;
  EXPECT_EQ(pages.canvasCount(), 1);
  pages.AddPage(0);
  EXPECT_EQ(pages.canvasCount(), 1);
  pages.reset();
  EXPECT_TRUE(pages.page(0).ops.empty());
}

TEST_F(PreviewTest, WindowShowsRecordedPagesAtPaperSize) {
  PreviewPages pages(measurer);
  drawPages(pages, 6);
  FrmPreview w(pages);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Náhled"));
  EXPECT_EQ(w.pageButton(0)->text(), QString::fromUtf8("První"));
  EXPECT_EQ(w.pageButton(1)->text(), QString::fromUtf8("Další"));
  EXPECT_EQ(w.pageButton(2)->text(), QString::fromUtf8("Předchozí"));
  EXPECT_EQ(w.pageButton(3)->text(), QString::fromUtf8("Poslední"));
  w.resize(800, 600);
  w.show();
  EXPECT_EQ(w.pageCaption(), QString::fromUtf8("strana  1/6"));
  const QImage first = w.pageImage();
  // The expected width is the page width in dots, rounded to the nearest whole dot.
  EXPECT_EQ(first.width(), static_cast<int>(twipsToDots(kW, w.logicalDpiX()) + 0.5));
  EXPECT_EQ(first, renderPageImage(pages.page(0), w.logicalDpiX())) << "the page image is the recorded page";
  w.pageButton(1)->click();
  EXPECT_EQ(w.pageCaption(), QString::fromUtf8("strana  2/6"));
  EXPECT_EQ(w.pageImage(), renderPageImage(pages.page(1), w.logicalDpiX()));
  w.clickPage(3);
  EXPECT_EQ(w.currentPage(), 5);
  w.clickPage(1);
  EXPECT_EQ(w.currentPage(), 5);
  // A page taller than the page area scrolls; a page move keeps the place.
  w.pageArea()->verticalScrollBar()->setValue(200);
  w.clickPage(2);
  EXPECT_EQ(w.pageArea()->verticalScrollBar()->value(), 200);
  w.hide();
  w.show();
  EXPECT_EQ(w.currentPage(), 0) << "shown again it opens on page 1";
  w.hide();

  // Modal showing: closed with "Konec", the canvases are gone afterwards.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<FrmPreview*>(top); p && p->isModal() && p->isVisible()) p->findChild<QPushButton*>("Konec")->click();
  });
  FrmPreview::showModal(pages, nullptr);
  // Closing the modal preview leaves only canvas 0 and sets maxPage back to 0.
  EXPECT_EQ(pages.canvasCount(), 1);
  EXPECT_EQ(pages.maxPage, 0);
}
