// The printout of the largest LV of a generated territory, as the program
// makes it: every section, measured with Qt's fonts, printed to a PDF file
// and drawn into the page-image preview. The preview shows the pages that
// the PDF holds, every row of every section is on them, the PDF's text
// (read by pdftotext) holds every word of every row, and no line of parcels
// is wrapped.
//
// VELAN_LVPRINT_PDF names a file to keep the PDF in, for a look at it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "generated_store.h"
#include "lv_print_testing.h"
#include "parcel_lists_testing.h"
#include "lv/lv_extract.h"
#include "results/lv_page_printer.h"
#include "results/qt/page_printing_qt.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/qt_text_measurer.h"
#include "store/lv_sections.h"
#include "support/printout_testing.h"
#include "support/temp_folder.h"

namespace velan::lv {
using namespace results;
namespace {

namespace fs = std::filesystem;

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

using velan::testing::cellWords;

class GeneratedPrintout : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::printingApp();
    w_ = &testing::generatedStore();
    lv_ = testing::largestLv(*w_);
    x_ = std::make_unique<LvExtract>(measurer_);
    const store::LvSections s = store::VyberSekceLV(lv_, w_->set, w_->ix(), w_->typy, w_->lists);
    x_->NactiLV(lv_, s, LvSources{w_->set, w_->ix(), w_->typy, w_->lists});
    std::array<int, 9> all{};
    all[1] = 1;
    sections_ = lvPrintoutSections(*x_, all);
    head_ = lvPrintoutHead("3701    Blansko", "581283    Obec", "600016    Území", lv_, "5.3.2009");
  }

  testing::GeneratedStore* w_ = nullptr;
  platform::QtTextMeasurer measurer_;
  std::unique_ptr<LvExtract> x_;
  std::string lv_;
  std::vector<PrintoutSection> sections_;
  PrintoutHead head_;
};

// "Tisk" into a PDF file in a folder that does not exist says why.
TEST_F(GeneratedPrintout, APdfFileInAFolderThatDoesNotExistIsSaidWithWhy) {
  const velan::testing::TempFolder tmp("velan-lvprint-");
  const fs::path pdf = tmp.path() / "chybi" / "vypis.pdf";
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  platform::FakeDialogs dialogs;
  EXPECT_FALSE(tiskPrintout(head_, sections_, &active, dialogs, "VypisLV.pdf"));
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().text,
            "Soubor " + pdf.string() + " nelze vytvořit (adresář " + (tmp.path() / "chybi").string() + " neexistuje).");
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(GeneratedPrintout, PreviewAndPdfHoldTheSamePagesWithEveryRow) {
  const char* keep = std::getenv("VELAN_LVPRINT_PDF");
  const velan::testing::TempFolder tmp("velan-lvprint-");
  const fs::path pdf = keep ? fs::path(keep) : tmp.path() / "vypis.pdf";
  fs::remove(pdf);
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  platform::FakeDialogs dialogs;

  ASSERT_TRUE(tiskPrintout(head_, sections_, &active, dialogs));
  ASSERT_TRUE(fs::exists(pdf));

  report::PreviewPages preview(std::make_shared<platform::QtTextMeasurer>());
  ASSERT_EQ(nahledPrintout(head_, sections_, &active, preview, dialogs), 0);
  const PageArea area = pageAreaOf(lvPrinterOptions(&active));
  const auto pages = layoutPrintout(std::make_shared<platform::QtTextMeasurer>(), area, head_, sections_);
  ASSERT_GT(pages.size(), 1u) << "the largest LV takes more than one page";
  ASSERT_EQ(preview.maxPage + 1, static_cast<int>(pages.size()));
  for (std::size_t k = 0; k < pages.size(); ++k) {
    EXPECT_EQ(preview.page(static_cast<int>(k)).ops, pages[k].ops) << "page " << k + 1;
    EXPECT_NE(pages[k].findText("strana  " + std::to_string(k + 1)), nullptr);
  }

  // Every word of every row is drawn, as often as the rows hold it.
  std::map<std::string, int> drawn;
  for (const auto& p : pages)
    for (const auto* t : p.texts())
      for (const auto& w : words(t->text)) ++drawn[w];
  for (const auto& [w, n] : cellWords(sections_)) EXPECT_GE(drawn[w], n) << w;

  // The PDF's own text.
  const std::string text = testing::pdfText(pdf);
  std::map<std::string, int> inPdf;
  for (const auto& w : words(text)) ++inPdf[w];
  for (const auto& [w, n] : cellWords(sections_)) EXPECT_GE(inPdf[w], n) << w;
  EXPECT_EQ(testing::formFeeds(text), static_cast<int>(pages.size()));
  if (!keep) fs::remove(pdf);

  // Lines of parcels are never wrapped, in Qt's font on the printer's table.
  platform::QtTextMeasurer measurer;
  EXPECT_GT(testing::expectParcelLinesOnOneLine(sections_, measurer, area.areaWidth - 1000.0), 0);
}

// The first and last columns of pixels that a text of a page inks on the
// preview's image at `dpi` (drawn alone); {-1, -1} when it inks none.
std::pair<int, int> inkedColumns(const platform::RecordedPage& page, const platform::TextOp& t, double dpi) {
  const platform::RecordedPage alone{page.width, 600.0, {platform::TextOp{t.x, 100.0, t.text, t.font, t.colour}}};
  const QImage img = platform::renderPageImage(alone, dpi);
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 192) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The preview shows what the paper shows: on the image of every page, as
// the preview draws it on a screen, each text ends within the width the
// layout measured it at (so within its column), and clear of the text to
// its right on its line.
TEST_F(GeneratedPrintout, ThePreviewDrawsNoTextPastItsColumnOrOverItsNeighbour) {
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  const velan::testing::TempFolder tmp("velan-lvprint-preview-");
  active.setOutputFileName(QString::fromStdString((tmp.path() / "unused.pdf").string()));
  platform::FakeDialogs dialogs;
  report::PreviewPages preview(std::make_shared<platform::QtTextMeasurer>());
  ASSERT_EQ(nahledPrintout(head_, sections_, &active, preview, dialogs), 0);
  const double dpi = 96.0;
  platform::QtTextMeasurer measured;
  int neighbours = 0;
  for (int k = 0; k <= preview.maxPage; ++k) {
    SCOPED_TRACE("page " + std::to_string(k + 1));
    std::vector<const platform::TextOp*> texts = preview.page(k).texts();
    std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) {
      return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    const platform::TextOp* left = nullptr;  // the last text that inked, and its ink
    std::pair<int, int> leftInk;
    for (const platform::TextOp* text : texts) {
      const platform::TextOp& t = *text;
      const std::pair<int, int> ink = inkedColumns(preview.page(k), t, dpi);
      if (ink.first < 0) continue;
      measured.setFont(t.font);
      const double end = platform::twipsToDots(t.x + measured.textWidth(t.text), dpi);
      EXPECT_LE(ink.second, std::ceil(end)) << t.text;
      if (left && left->y == t.y) {
        EXPECT_LT(leftInk.second + 1, ink.first) << left->text << " | " << t.text;
        ++neighbours;
      }
      left = text;
      leftInk = ink;
    }
  }
  EXPECT_GT(neighbours, 100);
}

TEST_F(GeneratedPrintout, NoPrinterAsksForThePdfFile) {
  // An active printer that prints to a file without a name (so it is with
  // no printer installed): the user is asked, and told where the file is.
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  platform::FakeDialogs dialogs;
  const velan::testing::TempFolder tmp("velan-lvprint-ask-");
  const fs::path pdf = tmp.path() / "vypis.pdf";
  dialogs.answerFile(pdf.string());
  ASSERT_TRUE(tiskPrintout(head_, sections_, &active, dialogs, "VypisLV" + lv_ + ".pdf"));
  EXPECT_TRUE(fs::exists(pdf));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, platform::FakeDialogs::Kind::SaveFile);
  EXPECT_EQ(dialogs.shown()[0].title, kPdfSaveTitle);
  EXPECT_EQ(dialogs.shown()[0].defaultText, "VypisLV" + lv_ + ".pdf");
  EXPECT_EQ(dialogs.shown()[1].text, "Výstup byl uložen do souboru " + pdf.string() + ".");
  fs::remove(pdf);
  // Cancelled: nothing is printed, nothing is said.
  dialogs.clear();
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(tiskPrintout(head_, sections_, &active, dialogs));
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(GeneratedPrintout, PrintingTwiceIntoTheSetUpFileAsksBeforeOverwriting) {
  const velan::testing::TempFolder tmp("velan-lvprint-twice-");
  const fs::path& dir = tmp.path();
  const fs::path pdf = dir / "vypis.pdf";
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  platform::FakeDialogs dialogs;
  ASSERT_TRUE(tiskPrintout(head_, sections_, &active, dialogs));
  const auto first = fs::last_write_time(pdf);
  const std::string firstBytes = velan::testing::readWholeFile(pdf);

  // The second "Tisk": asked; "Ne" offers the save dialog, cancelled there:
  // the first printout stays as it was.
  dialogs.clear();
  dialogs.answerMessage(platform::MessageAnswer::No);
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(tiskPrintout(head_, sections_, &active, dialogs));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].text, "Soubor " + pdf.string() + " již existuje.\r\nChcete jej přepsat?");
  EXPECT_EQ(dialogs.shown()[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(dialogs.shown()[1].kind, platform::FakeDialogs::Kind::SaveFile);
  EXPECT_EQ(dialogs.shown()[1].defaultText, pdf.string());
  EXPECT_EQ(fs::last_write_time(pdf), first);
  EXPECT_EQ(velan::testing::readWholeFile(pdf), firstBytes);

  // "Ne", then another name: that file is written.
  dialogs.clear();
  dialogs.answerMessage(platform::MessageAnswer::No);
  dialogs.answerFile((dir / "druhy.pdf").string());
  EXPECT_TRUE(tiskPrintout(head_, sections_, &active, dialogs));
  EXPECT_TRUE(fs::exists(dir / "druhy.pdf"));
  EXPECT_EQ(dialogs.messages().back().text, "Výstup byl uložen do souboru " + (dir / "druhy.pdf").string() + ".");

  // "Ano": replaced.
  dialogs.clear();
  dialogs.answerMessage(platform::MessageAnswer::Yes);
  EXPECT_TRUE(tiskPrintout(head_, sections_, &active, dialogs));
  EXPECT_EQ(dialogs.messages().back().text, "Výstup byl uložen do souboru " + pdf.string() + ".");
}

TEST_F(GeneratedPrintout, ThePaperOfThePrinterSetUpIsHonoured) {
  // The set-up chose A3 landscape and three copies from the manual tray:
  // the PDF has that paper, and the page layout fills it.
  const velan::testing::TempFolder tmp("velan-lvprint-a3-");
  const fs::path pdf = tmp.path() / "vypis.pdf";
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  active.setPageSize(QPageSize(QPageSize::A3));
  active.setPageOrientation(QPageLayout::Landscape);
  active.setCopyCount(3);
  active.setPaperSource(QPrinter::Manual);
  const platform::PrinterOptions o = lvPrinterOptions(&active);
  EXPECT_TRUE(o.landscape);
  EXPECT_EQ(o.paper.id(), QPageSize::A3);
  EXPECT_EQ(o.copies, 3);
  EXPECT_EQ(o.tray, QPrinter::Manual);
  const PageArea area = pageAreaOf(o);
  EXPECT_NEAR(area.paperWidth, 23811, 20);  // 420 mm
  EXPECT_NEAR(area.paperHeight, 16838, 20);

  platform::FakeDialogs dialogs;
  ASSERT_TRUE(tiskPrintout(head_, sections_, &active, dialogs));
  const auto sizes = velan::testing::pdfPageSizes(pdf);
  ASSERT_FALSE(sizes.empty());
  for (const auto& [w, h] : sizes) {
    EXPECT_NEAR(w, 1190.55, 1);  // A3 landscape, points
    EXPECT_NEAR(h, 841.89, 1);
  }
  fs::remove(pdf);
}

// An anonymised export names no one: section A of every LV still prints
// every ownership row with its share (the shares drawn on the pages are
// those of the generator's ownership rows of the LV; the export has no
// birth numbers that could read as a share).
TEST(GeneratedPrintoutAnonymised, SectionAPrintsEveryOwnershipRowWithItsShare) {
  testing::GeneratedStore& w = velan::testing::generatedStore({400, 5, 1, false, true});
  std::map<std::string, std::multiset<std::string>> sharesOf;
  for (const auto& f : w.facts("OWN")) sharesOf[f[2]].insert(f[6].empty() ? "/" : f[6]);
  const auto isShare = [](const std::string& t) {
    const std::size_t slash = t.find('/');
    return slash != std::string::npos && t.find_first_not_of("0123456789/") == std::string::npos &&
           t.find('/', slash + 1) == std::string::npos;
  };
  platform::FixedWidthMeasurer measurer;
  int rows = 0;
  for (const auto& lvf : w.facts("LV")) {
    const std::string& lv = lvf[2];
    SCOPED_TRACE("LV " + lv);
    LvExtract x(measurer);
    x.NactiLV(lv, store::VyberSekceLV(lv, w.set, w.ix(), w.typy, w.lists), LvSources{w.set, w.ix(), w.typy, w.lists});
    std::array<int, 9> sectionA{};
    sectionA[2] = 1;
    const auto pages = layoutPrintout(std::make_shared<platform::FixedWidthMeasurer>(), PageArea{},
                                      lvPrintoutHead("3701    Blansko", "581283    Obec", "600016    Území", lv, "5.3.2009"),
                                      lvPrintoutSections(x, sectionA));
    std::multiset<std::string> printed;
    for (const auto& p : pages)
      for (const auto* t : p.texts())
        if (isShare(t->text)) printed.insert(t->text);
    EXPECT_EQ(printed, sharesOf[lv]);
    rows += static_cast<int>(printed.size());
  }
  EXPECT_GT(rows, 100);
}

}  // namespace
}  // namespace velan::lv
