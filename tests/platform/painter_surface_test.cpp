/*
 * Checks the Qt surfaces against what a recorded page says. The Qt measurer must give Arial-like
 * twips, a page rendered to an image must show its rules and texts where the record puts them, and
 * the same page printed to a PDF and rendered back by pdftoppm must match that image within a few
 * dots. The printer form must refuse a PDF it cannot create with a reason. The active printer's
 * set-up must reach the PDF's paper.
 */
#include "platform/qt/painter_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>

#include "support/other_user.h"
#include "support/refusing_folders.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"

using namespace velan::platform;
namespace fs = std::filesystem;

namespace {

// An A4 page in twips, wide and high.
constexpr double kA4W = 11906, kA4H = 16838;

class PainterSurfaceTest : public ::testing::Test {
 protected:
  // Runs before each test so the test application exists for the measurer, images and printer.
  void SetUp() override { velan::testing::testApplication(); }
};

// A page head as the LV printout draws it: a title, a date on the right, a
// rule across, a footer.
RecordedPage drawSamplePage() {
  RecordedSurface s(std::make_shared<QtTextMeasurer>(), kA4W, kA4H);
  s.setFontName("MS Sans Serif");
  s.setFontSize(12);
  const std::string title = " VÝPIS Z KATASTRU NEMOVITOSTí";
  // Puts the title left of centre: 0.45 of the width that is left once the 400-twip margin and the
  // title's own width are taken off.
  s.drawText(0.45 * (kA4W - 400 - s.textWidth(title)), 700, title);
  s.setFontSize(8);
  const std::string date = "k datu : 5.3.2009";
  // Right-aligns the date so that it ends 600 twips short of the paper's right edge.
  s.drawText(kA4W - 400 - 200 - s.textWidth(date), 700, date);
  // This rule and the one at 15000 are the first and last rule rows the test looks for.
  s.drawLine(400, 1800, kA4W - 600, 1800);
  s.drawText(400, 1200, "Okres:  3703    Jihlava");
  s.drawLine(400, 15000, kA4W - 600, 15000);
  s.drawText(400, 15150, "Program VELAN");
  return s.pages().front();
}

// Rows (y) that hold a dark horizontal run longer than half the width.
std::vector<int> ruleRows(const QImage& img) {
  std::vector<int> rows;
  for (int y = 0; y < img.height(); ++y) {
    int dark = 0;
    // A pixel counts as dark below gray 128, and dark pixels are counted across the whole row
    // rather than as one run, so a row of text alone stays under half the width.
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    if (dark > img.width() / 2) rows.push_back(y);
  }
  return rows;
}

// Bounding box of dark pixels inside a window of the image.
QRect inkBox(const QImage& img, const QRect& window) {
  // x1 stays -1 while no dark pixel is found, which yields a null QRect that the callers assert
  // against.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  // Clipped to the image so that pixel() is never asked for a point outside it.
  const QRect w = window.intersected(img.rect());
  for (int y = w.top(); y <= w.bottom(); ++y)
    for (int x = w.left(); x <= w.right(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

QRect boxAround(double xTw, double yTw, double dpi) {
  // The window starts 4 dots above and left of the text's top-left corner and spans 4000 by 300
  // twips, so at 96 dpi the footer's window begins at about 1006 dots, below the rule at 1000.
  return QRect(static_cast<int>(twipsToDots(xTw, dpi)) - 4, static_cast<int>(twipsToDots(yTw, dpi)) - 4,
               static_cast<int>(twipsToDots(4000, dpi)), static_cast<int>(twipsToDots(300, dpi)));
}

}  // namespace

TEST_F(PainterSurfaceTest, QtMeasurerGivesArialLikeTwips) {
  QtTextMeasurer m(FontSpec{"Arial CE", 8.0});
  const double nine = m.textWidth("9");
  // 8 points are 160 twips, so a digit of 0.556 em is about 89; the tolerance allows for the font
  // the name maps to.
  EXPECT_NEAR(nine, 89.0, 6.0) << "a digit of Arial 8 pt is about 0.556 em";
  // Ten digits must measure ten single digits within a twip.
  EXPECT_NEAR(m.digitsWidth(10), 10 * nine, 1.0);
  EXPECT_NEAR(m.textHeight(), 184.0, 20.0);
  m.setFontSize(12);
  // 12 points are 1.5 times 8, and the width scales with the size.
  EXPECT_NEAR(m.textWidth("9"), nine * 1.5, 3.0);
}

TEST_F(PainterSurfaceTest, PageImageShowsTextsAndRulesWhereTheRecordSaysAndPdfTheSame) {
  const RecordedPage page = drawSamplePage();
  const double dpi = 96;
  const QImage img = renderPageImage(page, dpi);
  // The image is the page width in dots rounded to the nearest: A4 at 96 dpi is about 793.7, so
  // 794.
  ASSERT_EQ(img.width(), static_cast<int>(twipsToDots(kA4W, dpi) + 0.5));
  const std::vector<int> rules = ruleRows(img);
  ASSERT_FALSE(rules.empty());
  // At 1440 twips an inch and 96 dpi the rules at 1800 and 15000 twips fall on rows 120 and 1000.
  EXPECT_NEAR(rules.front(), twipsToDots(1800, dpi), 1.0);
  EXPECT_NEAR(rules.back(), twipsToDots(15000, dpi), 1.0);
  const TextOp* footer = page.findText("Program VELAN");
  ASSERT_NE(footer, nullptr);
  const QRect ink = inkBox(img, boxAround(footer->x, footer->y, dpi));
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.left(), twipsToDots(400, dpi), 2.0);
  EXPECT_NEAR(ink.top(), twipsToDots(15150, dpi), 6.0) << "text hangs from its top-left corner";

  // The same page through the printer form into a PDF file.
  const velan::testing::TempFolder tmp("velan-pdf-");
  const fs::path& dir = tmp.path();
  const fs::path pdf = dir / "page.pdf";
  std::string error;
  auto printer = PrinterSurface::open(PrinterOptions{"", pdf.string(), true}, &error);
  ASSERT_TRUE(printer) << error;
  EXPECT_TRUE(printer->isPdf());
  EXPECT_NEAR(printer->paperWidth(), kA4W, 2.0);
  // For a PDF the printable area is the whole paper, so area and paper widths match.
  EXPECT_NEAR(printer->areaWidth(), kA4W, 2.0);
  replay(page, *printer);
  // Two pages go into the PDF; only the first is rendered back below.
  ASSERT_TRUE(printer->newPage());
  replay(page, *printer);
  ASSERT_TRUE(printer->endDocument());
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  // Every PDF file starts with these five bytes.
  EXPECT_EQ(head, "%PDF-");

  // Rendered back to pixels by a checking tool.
  ASSERT_TRUE(velan::testing::requireTool("pdftoppm"));
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  const QString png = QString::fromStdString((dir / "page").string());
  // -r 96 renders at the image's own dpi so dots compare one for one; -f 1 -l 1 with -singlefile
  // writes page 1 alone to page.png with no page number in its name.
  ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile",
                                         QString::fromStdString(pdf.string()), png}),
            0);
  const QImage fromPdf(png + ".png");
  ASSERT_FALSE(fromPdf.isNull());
  const std::vector<int> pdfRules = ruleRows(fromPdf);
  ASSERT_FALSE(pdfRules.empty());
  EXPECT_NEAR(pdfRules.front(), rules.front(), 1.0);
  EXPECT_NEAR(pdfRules.back(), rules.back(), 1.0);
  for (const auto* t : page.texts()) {
    const QRect a = inkBox(img, boxAround(t->x, t->y, dpi));
    const QRect b = inkBox(fromPdf, boxAround(t->x, t->y, dpi));
    ASSERT_FALSE(b.isNull()) << t->text;
    EXPECT_NEAR(a.left(), b.left(), 2.0) << t->text;
    EXPECT_NEAR(a.top(), b.top(), 2.0) << t->text;
    // The width may differ between rasterisers by 5 percent plus 3 dots.
    EXPECT_NEAR(a.width(), b.width(), 0.05 * a.width() + 3) << t->text;
  }
}

TEST_F(PainterSurfaceTest, PdfThatCannotBeCreatedIsReported) {
  std::string error;
  // The folder does not exist, so no printer is opened and the message names the file.
  auto p = PrinterSurface::open(PrinterOptions{"", "/nonexistent-folder/x.pdf", true}, &error);
  EXPECT_FALSE(p);
  EXPECT_NE(error.find("x.pdf"), std::string::npos);
  // An empty file name gives no printer either, but still a message.
  auto none = PrinterSurface::open(PrinterOptions{"", "", true}, &error);
  EXPECT_FALSE(none);
  EXPECT_FALSE(error.empty());
}

// A PDF file in a folder that does not exist, or that refuses the user the
// program runs as, is said with why (as a workbook is): the folder missing,
// or the right that is missing and whose the folder is.
TEST_F(PainterSurfaceTest, APdfFileThatCannotBeCreatedIsSaidWithWhy) {
  const velan::testing::RefusingFolders folders;
  const auto owner = velan::testing::RefusingFolders::owner;
  // A folder every user may write; within it a folder under a PDF name and a file that only its
  // owner may write.
  const fs::path open = folders.made("otevreny", fs::perms::all);
  fs::create_directory(open / "slozka.pdf");
  std::ofstream(open / "cizi.pdf") << "x";
  fs::permissions(open / "cizi.pdf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  using Case = velan::testing::RefusingFolders::Refused;  // why empty: made
  // places supplies the refusing-folder cases for a file named x.pdf; three more in the open
  // folder follow.
  std::vector<Case> cases = folders.places("x.pdf");
  cases.insert(cases.end(), {
      {"another user's file that the user may not write", open / "cizi.pdf",
       "chybí právo zápisu do souboru " + (open / "cizi.pdf").string() + " " + owner(open / "cizi.pdf")},
      {"a folder under the file's name", open / "slozka.pdf", "je to adresář"},
      {"a folder the user may write", open / "x.pdf", ""},
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening, drawing and ending run as the other user so the refusals apply to that user; the
    // lambda returns the error text, empty on success.
    const std::string said = velan::testing::asOtherUser([&] {
      std::string error;
      auto printer = PrinterSurface::open(PrinterOptions{"", c.file.string(), true}, &error);
      if (!printer) return error;
      printer->drawText(100, 100, "x");
      return printer->endDocument() ? std::string() : std::string("not ended");
    });
    // An empty reason means the PDF must be made and be a regular file.
    if (c.why.empty()) {
      EXPECT_EQ(said, "");
      EXPECT_TRUE(fs::is_regular_file(c.file));
      continue;
    }
    // A refusal reads as the file's name followed by the reason in brackets.
    EXPECT_EQ(said, "Soubor " + c.file.string() + " nelze vytvořit (" + c.why + ").");
  }
}

TEST_F(PainterSurfaceTest, TheActivePrintersSetUpGoesIntoThePrintout) {
  // What the printer set-up chose on the active printer: paper, orientation,
  // tray, copies; a PDF file takes its paper and orientation.
  const velan::testing::TempFolder tmp("velan-paper-");
  const fs::path pdf = tmp.path() / "letter.pdf";
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  active.setPageSize(QPageSize(QPageSize::Letter));
  active.setCopyCount(2);
  active.setPaperSource(QPrinter::Manual);
  // Read back from the QPrinter: the output file, paper, copies and tray; the document name is
  // passed in.
  PrinterOptions o = activePrinterOptions(&active, true, "Zkouška");
  EXPECT_TRUE(printsToPdf(o));
  EXPECT_EQ(o.pdfFile, pdf.string());
  EXPECT_EQ(o.paper.id(), QPageSize::Letter);
  EXPECT_EQ(o.copies, 2);
  EXPECT_EQ(o.tray, QPrinter::Manual);
  EXPECT_EQ(o.documentName, "Zkouška");

  const PageGeometry g = pageGeometry(o);
  // At 1440 twips an inch, 15840 is 11 inches and 12240 is 8.5: Letter turned landscape.
  EXPECT_NEAR(g.paperWidth, 15840, 2);  // 11 inches, landscape
  EXPECT_NEAR(g.paperHeight, 12240, 2);
  EXPECT_EQ(g.areaWidth, g.paperWidth);
  std::string error;
  auto printer = PrinterSurface::open(o, &error);
  ASSERT_TRUE(printer) << error;
  // A surface opened from these options reports the same geometry.
  EXPECT_EQ(printer->paperWidth(), g.paperWidth);
  EXPECT_EQ(printer->areaHeight(), g.areaHeight);
  printer->drawText(100, 100, "x");
  ASSERT_TRUE(printer->endDocument());
  const auto sizes = velan::testing::pdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 1u);
  // PDF points are 72 an inch, so 792 by 612 is the same 11 by 8.5 inches.
  EXPECT_NEAR(sizes[0].first, 792, 0.5);
  EXPECT_NEAR(sizes[0].second, 612, 0.5);

  // No active printer: the default printer, or A4 in a PDF.
  const PrinterOptions none = activePrinterOptions(nullptr, false, "x");
  EXPECT_EQ(none.paper.id(), QPageSize::A4);
  EXPECT_EQ(none.copies, 1);
}
