// The report preview frmNahled and the print options dialog over Qt, with
// messages answered by the scripted dialogs and printing into a PDF file.
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialogs_fake.h"
#include "platform/qt/painter_surface.h"
#include "report/qt/frm_nahled_report.h"
#include "report/qt/frm_vlast_tisk.h"
#include "report/qt/print_target.h"
#include "report/qt/report_host_qt.h"
#include "report/rtf_page.h"
#include "report_fixture.h"
#include "support/qt_application.h"
#include "support/tool_testing.h"

namespace velan::report::testing {
namespace {

using platform::FakeDialogs;

using velan::testing::pdfPageCount;

// Members are built in declaration order: app comes first, so the QApplication exists before the
// printer, and the dialogs and the printer exist before the host, which the writer then takes with
// the scratch directory.
struct Preview : ::testing::Test {
  // The application exists before the printer is made.
  struct App {
    App() { velan::testing::testApplication(); }
  } app;
  void SetUp() override {
    // SetUp runs after every member exists. It switches the printer to PDF output into tisk.pdf in
    // the scratch directory, and the tests then read that file to count or inspect the printed
    // pages.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
  }
  std::filesystem::path dir = scratchDir();
  std::filesystem::path pdf = dir / "tisk.pdf";
  // Scripted dialogs record what is shown and give the answers set with answerMessage, answerFile
  // and answerPrinterSetup.
  FakeDialogs dialogs;
  // The paper and orientation of this printer become the report's page, as the A3 and landscape
  // tests check.
  QPrinter printer{QPrinter::HighResolution};
  QtReportHost host{dialogs, printer};
  // The writer under test, given the Qt host and the scratch directory.
  ReportWriter w{host, dir};

  // A report of three pages: a page header, a paragraph and a long table.
  void threePages() {
    // Platform code "1" gives the row form that ends in tab stops, as the written lines in the
    // pages test show.
    w.setPlatformCode("1");
    // Kind 1 is a report shown in the preview; kind 2, used by printOneLine, is printed at
    // EndReport without a preview.
    w.InitReport(1);
    // The two titles and the blank paragraph written between BeginPageHeader and EndPageHeader
    // stand at the top of every page, which the last-page checks of the first test rely on.
    w.BeginPageHeader();
    w.AddTitle("Soupis parcel");
    w.AddTitle("Katastrální území: Kocourkov");
    w.AddParagraph();
    w.EndPageHeader();
    w.AddParagraph("Parcely podle čísla.");
    w.ResetTableFormat();
    w.SetColCount(2);
    // 141 rows are the header row and 140 parcels, enough for three pages.
    w.SetRowCount(141);
    // Row 0 is bold and is the header repeated on each page the table continues onto; the
    // last-page check for "Parcela" depends on it.
    w.SetBoldRows(0);
    w.SetWidthString("2000|4000");
    TextArray rows{{"Parcela", "Druh pozemku"}};
    // Odd numbers get "orná půda" and even ones "zahrada", so neighbouring rows differ.
    for (int i = 1; i <= 140; ++i) rows.push_back({std::to_string(i), i % 2 ? "orná půda" : "zahrada"});
    w.AddArrayRows(rows);
    // The line file is closed here, so each test has a finished report before it makes FrmNahled.
    w.CloseLineFile();
  }
  std::vector<std::string> messages() const {
    // Only the message texts are kept, in the order shown, so whole message sequences can be
    // compared.
    std::vector<std::string> out;
    for (const auto& m : dialogs.messages()) out.push_back(m.text);
    return out;
  }
};

TEST_F(Preview, PageMovesAndTheirMessages) {
  threePages();
  FrmNahled preview(w, host);
  // Every later check depends on preparePreview succeeding; after it, page 1 is shown along with
  // the count of pages.
  ASSERT_TRUE(preview.preparePreview());
  EXPECT_TRUE(preview.windowTitle().startsWith(QStringLiteral("Výpis údajů z katastru nemovitostí k datu ")));
  EXPECT_EQ(preview.pageNumberText(), "1");
  EXPECT_EQ(preview.pageCountText(), "3");
  EXPECT_NE(preview.shownPage().findText("Soupis parcel"), nullptr);
  // The page number is also drawn on the page itself.
  EXPECT_NE(preview.shownPage().findText("1"), nullptr);
  EXPECT_FALSE(preview.pageImage().isNull());

  // Previous on page 1 is refused: the message is shown and the page does not change.
  preview.button("bttnPrevPage")->click();
  EXPECT_EQ(messages(), (std::vector<std::string>{"Toto je první stránka."}));
  EXPECT_EQ(preview.currentPage(), 1);
  // Two steps of 1 from page 1 reach page 3, the last.
  preview.button("bttnNextPage")->click();
  preview.button("bttnNextPage")->click();
  EXPECT_EQ(preview.currentPage(), 3);
  EXPECT_EQ(preview.pageNumberText(), "3");
  // The page header and the table header stand on the last page too.
  EXPECT_NE(preview.shownPage().findText("Soupis parcel"), nullptr);
  EXPECT_NE(preview.shownPage().findText("Parcela"), nullptr);
  EXPECT_NE(preview.shownPage().findText("140"), nullptr);
  // Next on the last page is refused in the same way, with the last-page message.
  preview.button("bttnNextPage")->click();
  EXPECT_EQ(messages().back(), "Toto je poslední stránka.");
  EXPECT_EQ(preview.currentPage(), 3);
  preview.button("bttnFirstPage")->click();
  EXPECT_EQ(preview.currentPage(), 1);
  preview.button("bttnLastPage")->click();
  EXPECT_EQ(preview.currentPage(), 3);
  // First and Last never give a message, so only the two refusals were said.
  EXPECT_EQ(dialogs.messages().size(), 2u);

  // Step 5 from the print options: "Předchozí" on page 3 is refused.
  auto options = preview.createPrintDialog();
  // Entering 5 in the editable step box and pressing OK stores the step in the writer. From page
  // 3, 3 - 5 falls before page 1, so Previous is refused and the page stays 3.
  options->stepBox()->setEditText("5");
  options->okButton()->click();
  EXPECT_EQ(options->result(), QDialog::Accepted);
  EXPECT_EQ(w.intPageStep, 5);
  preview.button("bttnPrevPage")->click();
  EXPECT_EQ(messages().back(), "Toto je první stránka.");
  EXPECT_EQ(preview.currentPage(), 3);

  // Closing deletes the page file.
  EXPECT_TRUE(w.pageFileOpen());
  preview.button("bttnKonec")->click();
  EXPECT_FALSE(w.pageFileOpen());
}

TEST_F(Preview, NextPageKeepsTheScrollPositionAndTheCloseBoxDeletesThePageFile) {
  threePages();
  FrmNahled preview(w, host);
  ASSERT_TRUE(preview.preparePreview());
  // A window 500 pixels high is lower than the page image, so the viewport gets a vertical scroll
  // range.
  preview.resize(900, 500);
  preview.show();
  // Events are processed so that showing and layout set the scroll bar's range before it is read.
  QApplication::processEvents();
  QScrollBar* bar = preview.viewport()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);  // the page is taller than the viewport
  // After scrolling to the bottom, Next must show page 2 at the same position rather than jump
  // back to the top.
  bar->setValue(bar->maximum());
  preview.button("bttnNextPage")->click();
  QApplication::processEvents();
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_EQ(bar->value(), bar->maximum());
  // The page number stands at the bottom of every page.
  const auto* number = preview.shownPage().findText("2");
  ASSERT_NE(number, nullptr);
  // The number's top lies two text heights of the preview's measurer above the page height, within
  // 1 twip.
  EXPECT_NEAR(number->y, w.printerHeight() - 2 * host.previewMeasurer().textHeight(), 1);
  // close() stands for the window's close box. It succeeds and, like bttnKonec, removes the page
  // file.
  EXPECT_TRUE(preview.close());
  EXPECT_FALSE(w.pageFileOpen());
}

TEST_F(Preview, PrintsTheListedPagesIntoThePdf) {
  threePages();
  FrmNahled preview(w, host);
  ASSERT_TRUE(preview.preparePreview());
  auto options = preview.createPrintDialog();
  EXPECT_EQ(options->windowTitle(), "Tisk - nastavení");
  // The dialog opens on option 1, all pages, with the page list disabled and a step box of five
  // choices that shows 1.
  EXPECT_TRUE(options->option(1)->isChecked());
  EXPECT_FALSE(options->pageListBox()->isEnabled());
  EXPECT_EQ(options->stepBox()->count(), 5);
  EXPECT_EQ(options->stepBox()->currentText(), "1");
  // Option 3 prints the listed pages and enables the list box.
  options->option(3)->click();
  EXPECT_TRUE(options->pageListBox()->isEnabled());
  options->pageListBox()->setText("1,3");
  // Tisk stores the settings and prints at once into the PDF set up in the fixture, then says
  // where the output went.
  options->tiskButton()->click();
  EXPECT_EQ(options->result(), QDialog::Accepted);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Výstup byl uložen do souboru " + pdf.string() + "."}));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // Pages 1 and 3 of the three make a PDF of two pages.
  EXPECT_EQ(pdfPageCount(pdf), 2);
  // The preview still shows its page.
  EXPECT_EQ(preview.currentPage(), 1);

  // Opened again, the dialog shows the stored list.
  auto again = preview.createPrintDialog();
  // The stored range and list are shown again, since accepted settings stay in the writer.
  EXPECT_TRUE(again->option(3)->isChecked());
  EXPECT_EQ(again->pageListBox()->text(), "1,3");
}

TEST_F(Preview, RefusedEntriesKeepTheDialogOpenAndStoreNothing) {
  threePages();
  FrmNahled preview(w, host);
  ASSERT_TRUE(preview.preparePreview());
  auto options = preview.createPrintDialog();
  options->option(3)->click();
  // OK with option 3 and an empty list is refused, and the dialog stays open without being
  // accepted.
  options->okButton()->click();
  EXPECT_EQ(messages(), (std::vector<std::string>{"Musí být zadány stránky."}));
  EXPECT_NE(options->result(), QDialog::Accepted);
  // A range with two dashes is an entry error.
  options->pageListBox()->setText("1-2-3");
  options->tiskButton()->click();
  EXPECT_EQ(messages().back(), "Chyba v zadání.");
  options->pageListBox()->setText("2");
  // Even with a valid list, a step that is not a number is refused.
  options->stepBox()->setEditText("abc");
  options->okButton()->click();
  EXPECT_EQ(messages().back(), "Chybný počet stránek.");
  // Storno rejects the dialog. Since no set of entries was accepted, the writer keeps all pages
  // and no list, and nothing was printed.
  options->stornoButton()->click();
  EXPECT_EQ(options->result(), QDialog::Rejected);
  EXPECT_EQ(w.intPrintRange, 1);
  EXPECT_EQ(w.strPageList, "");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(Preview, PrintedReportWithoutPreviewPrintsEveryPage) {
  threePages();
  // This is a second report on the same writer, of kind 2, so EndReport prints it into the PDF
  // without a preview.
  w.InitReport(2);
  w.AddTitle("Tisk bez náhledu");
  // With the title this makes 71 lines, more than one page of this printer holds, so the PDF has
  // two pages.
  for (int i = 0; i < 70; ++i) w.AddParagraph("řádek " + std::to_string(i));
  w.CloseLineFile();
  w.EndReport();
  EXPECT_EQ(messages(), (std::vector<std::string>{"Výstup byl uložen do souboru " + pdf.string() + "."}));
  EXPECT_EQ(pdfPageCount(pdf), 2);
}

// A short report printed without preview.
void printOneLine(ReportWriter& writer) {
  // Kind 2 has no preview; the report is printed when EndReport runs after the line file is
  // closed.
  writer.InitReport(2);
  writer.AddTitle("Tisk bez náhledu");
  writer.CloseLineFile();
  writer.EndReport();
}

TEST_F(Preview, PrintingTwiceIntoTheSetUpFileAsksBeforeOverwriting) {
  // The first printing creates the PDF. Its bytes are kept to show that the refused overwrite
  // leaves the file alone.
  printOneLine(w);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string first = velan::testing::readWholeFile(pdf);
  dialogs.clear();
  // "Ne", and the save dialog cancelled: nothing printed, the file kept.
  dialogs.answerMessage(platform::MessageAnswer::No);
  dialogs.answerFile(std::nullopt);
  printOneLine(w);
  // Exactly the question and the save dialog are shown; no output message follows a cancelled
  // save.
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].text, "Soubor " + pdf.string() + " již existuje.\r\nChcete jej přepsat?");
  EXPECT_EQ(dialogs.shown()[1].kind, FakeDialogs::Kind::SaveFile);
  EXPECT_EQ(dialogs.shown()[1].fileKind, platform::FileKind::Printout);
  EXPECT_EQ(velan::testing::readWholeFile(pdf), first);
  // "Ano": replaced, and said so.
  dialogs.clear();
  // Yes overwrites the same file and reports it, without a save dialog.
  dialogs.answerMessage(platform::MessageAnswer::Yes);
  printOneLine(w);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Soubor " + pdf.string() + " již existuje.\r\nChcete jej přepsat?",
                                                  "Výstup byl uložen do souboru " + pdf.string() + "."}));
}

TEST_F(Preview, ThePaperOfThePrinterSetUpIsTheReportsPage) {
  // A3 chosen in the set-up: the report is laid out on A3 and printed on it.
  printer.setPageSize(QPageSize(QPageSize::A3));
  // InitReport takes the paper from the printer, so the page size has to be set before it.
  w.InitReport(1);
  EXPECT_NEAR(w.printerWidth(), 16838, 20);
  EXPECT_NEAR(w.printerHeight(), 23811, 20);
  printOneLine(w);
  const auto sizes = velan::testing::pdfPageSizes(pdf);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].first, 841.89, 1);
  EXPECT_NEAR(sizes[0].second, 1190.55, 1);
}

TEST_F(Preview, LandscapePageFromThePrinter) {
  int orientation = 2;
  // Orientation 2 turns the printer's A4 page. Its width becomes the 297 mm side, about 16840
  // twips, and the lower page holds fewer lines.
  w.InitReport(1, orientation);
  EXPECT_GT(w.printerWidth(), w.printerHeight());
  EXPECT_NEAR(w.printerWidth(), 16840, 20);
  EXPECT_LT(w.linesPerPage(), 60);
  // Without the orientation argument the page is portrait again, so the long side is the height.
  w.InitReport(1);
  EXPECT_NEAR(w.printerHeight(), 16840, 20);
}

TEST_F(Preview, APageLongerThanTheSheetGoesOnOverAFurtherSheet) {
  // A page header taller than the sheet: the page's last lines are neither
  // dropped from the preview nor from the printout.
  w.setPlatformCode("1");
  w.InitReport(1);
  w.BeginPageHeader();
  // 80 titles make a page header taller than one sheet, so the single page runs over onto a second
  // sheet.
  for (int i = 1; i <= 80; ++i) w.AddTitle("hlavička " + std::to_string(i));
  w.EndPageHeader();
  w.AddParagraph("tělo");
  w.CloseLineFile();
  FrmNahled preview(w, host);
  ASSERT_TRUE(preview.preparePreview());
  ASSERT_EQ(preview.pageCountText(), "1");
  // The preview shows one page on two sheets. The second sheet holds the last header line, the
  // body line and the page number with the continued mark.
  ASSERT_EQ(preview.shownSheets().size(), 2u);
  EXPECT_NE(preview.shownSheets()[1].findText("hlavička 80"), nullptr);
  EXPECT_NE(preview.shownSheets()[1].findText("tělo"), nullptr);
  EXPECT_NE(preview.shownSheets()[1].findText(std::string("1") + kContinuedMark), nullptr);
  const QImage oneSheet = platform::renderPageImage(preview.shownPage(), preview.logicalDpiX());
  // The whole page image must be higher than two images of the first sheet alone, so that neither
  // sheet is cut from it.
  EXPECT_GT(preview.pageImage().height(), 2 * oneSheet.height());
  auto options = preview.createPrintDialog();
  // Tisk with the default settings prints the one page over two PDF sheets, last lines included.
  options->tiskButton()->click();
  EXPECT_EQ(pdfPageCount(pdf), 2);
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("hlavička 80"), std::string::npos);
  EXPECT_NE(text.find("tělo"), std::string::npos);
}

TEST_F(Preview, NoPrinterOffersThePdfSaveDialog) {
  // The active printer of a computer without printers: PDF without a file.
  QPrinter none{QPrinter::HighResolution};
  none.setOutputFormat(QPrinter::PdfFormat);
  QtReportHost bare{dialogs, none};
  ReportWriter writer{bare, dir};
  const std::filesystem::path chosen = dir / "sestava.pdf";
  dialogs.answerFile(chosen.string());
  printOneLine(writer);
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, FakeDialogs::Kind::SaveFile);
  EXPECT_EQ(dialogs.shown()[0].title, kPdfSaveTitle);
  EXPECT_EQ(dialogs.shown()[0].filter, kPdfFilter);
  EXPECT_EQ(dialogs.shown()[0].defaultText, kReportPdfName);
  // After the save, the output message names the chosen file.
  EXPECT_EQ(dialogs.shown()[1].text, "Výstup byl uložen do souboru " + chosen.string() + ".");
  EXPECT_EQ(pdfPageCount(chosen), 1);
  // Cancelled: nothing printed, nothing said.
  dialogs.clear();
  dialogs.answerFile(std::nullopt);
  printOneLine(writer);
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A PDF file chosen in a folder that does not exist is said with why.
TEST_F(Preview, APdfFileInAFolderThatDoesNotExistIsSaidWithWhy) {
  QPrinter none{QPrinter::HighResolution};
  none.setOutputFormat(QPrinter::PdfFormat);
  QtReportHost bare{dialogs, none};
  ReportWriter writer{bare, dir};
  // The folder chybi is never made, so the file cannot be created.
  const std::filesystem::path chosen = dir / "chybi" / "sestava.pdf";
  dialogs.answerFile(chosen.string());
  printOneLine(writer);
  ASSERT_EQ(dialogs.shown().size(), 2u);
  // The message names both the file and the missing folder.
  EXPECT_EQ(dialogs.shown()[1].text,
            "Soubor " + chosen.string() + " nelze vytvořit (adresář " + (dir / "chybi").string() + " neexistuje).");
  // Nothing is written at the chosen path.
  EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST(PrinterSetup, TheCommandOpensThePrinterSetUp) {
  FakeDialogs dialogs;
  // The one scripted answer, true, makes the printer set-up command report that the dialog was
  // accepted.
  dialogs.answerPrinterSetup(true);
  EXPECT_TRUE(nastaveniAktivniTiskarny(dialogs));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].kind, FakeDialogs::Kind::PrinterSetup);
  // The second call, with the scripted answer already used, returns false.
  EXPECT_FALSE(nastaveniAktivniTiskarny(dialogs));
}

}  // namespace
}  // namespace velan::report::testing
