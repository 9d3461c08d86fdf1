// "Tisk" and "Náhled" of the LV extract window on the generated store, as a
// user meets them: with the printing hooks installed both buttons work;
// "Náhled" opens the page-image preview on page 1 of the pages that "Tisk"
// writes to the PDF, and the print choice decides what is printed.
//
// VELAN_LVPRINT_DIR names a folder to keep the PDF and the preview's page
// images in, for a look at them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "generated_store.h"
#include "nkn_context_testing.h"
#include "lv_print_testing.h"
#include "results/qt/page_printing_qt.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "report/qt/frm_preview_image.h"
#include "support/temp_folder.h"

namespace velan::lv {
using namespace results;
namespace {

namespace fs = std::filesystem;

class LvPrintingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::printingApp();
    w_ = &testing::generatedStore();
    lv_ = std::stoi(testing::largestLv(*w_));
    const char* keep = std::getenv("VELAN_LVPRINT_DIR");
    dir_ = keep ? fs::path(keep) : velan::testing::newTempFolder("velan-lvprint-window-");
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!std::getenv("VELAN_LVPRINT_DIR")) fs::remove_all(dir_);
  }
  results::WindowContext context() {
    testing::fillContext(store_, *w_);
    return store_.context(dialogs_, true);
  }
  // Clicks "Náhled" and walks the preview that opens: its caption on page 1
  // and every page's image; then closes it with "Konec".
  int preview(NknForm& f, std::string& caption) {
    int pages = 0;
    QTimer::singleShot(0, [&] {
      auto* p = qobject_cast<report::FrmPreview*>(QApplication::activeModalWidget());
      if (!p) return;
      caption = p->pageCaption().toStdString();
      std::string last;
      for (int k = 1;; ++k) {
        p->pageImage().save(QString::fromStdString((dir_ / ("nahled-" + std::to_string(k) + ".png")).string()));
        ++pages;
        const std::string before = p->pageCaption().toStdString();
        p->clickPage(1);
        if (p->pageCaption().toStdString() == before) break;
      }
      p->reject();
    });
    f.cmdNahled()->click();
    return pages;
  }

  testing::GeneratedStore* w_ = nullptr;
  testing::StoreContext store_;
  platform::FakeDialogs dialogs_;
  std::int32_t lv_ = 0;
  fs::path dir_;
};

TEST_F(LvPrintingWindow, NahledShowsThePagesThatTiskPrintsAndTheChoiceDecides) {
  NknForm f(context(), lv_);
  ASSERT_TRUE(f.cmdTisk()->isEnabled());
  ASSERT_TRUE(f.cmdNahled()->isEnabled());

  std::string caption;
  const int shown = preview(f, caption);
  ASSERT_GT(shown, 1);
  EXPECT_EQ(caption, "strana  1/" + std::to_string(shown));

  // No printer is installed here, or the fake's printer is the default one:
  // "Tisk" writes the PDF that the user names.
  const fs::path pdf = dir_ / ("VypisLV" + std::to_string(lv_) + ".pdf");
  dialogs_.answerFile(pdf.string());
  f.cmdTisk()->click();
  ASSERT_TRUE(fs::exists(pdf)) << "asked: " << dialogs_.shown().size();
  EXPECT_EQ(testing::formFeeds(testing::pdfText(pdf)), shown);
  // The user is told where the printout is.
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, "Výstup byl uložen do souboru " + pdf.string() + ".");

  // Nothing ticked: one page with the head and the footer.
  f.check(1)->click();  // "Vše" off: no section is chosen
  ASSERT_EQ(f.intTiskOddilu()[1], 0);
  EXPECT_EQ(preview(f, caption), 1);
  EXPECT_EQ(caption, "strana  1/1");
}

// What "Tisk" prints does not follow the window's size: the LV printed at
// the window's default size places its columns as after the window was
// made wider (as a larger screen or the user makes it), so that
// window-dump's printout, made headless on a small screen, is the
// program's.
TEST_F(LvPrintingWindow, TheColumnsArePlacedAsDesignedWhateverTheWindowsSize) {
  NknForm f(context(), lv_);
  f.show();
  QApplication::processEvents();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir_ / "velikost.pdf").string()));
  const PageArea area = pageAreaOf(lvPrinterOptions(&printer));
  const PrintoutHead head = lvPrintoutHead("3306 Prachatice", "536010 Ředhošť", "610003 Ředhošť",
                                           std::to_string(lv_), "3.3.2025");
  const auto printed = [&] {
    return layoutPrintout(std::make_shared<platform::QtTextMeasurer>(), area, head,
                          lvPrintoutSections(f.extract(), f.intTiskOddilu()));
  };
  const auto asOpened = printed();
  ASSERT_GT(asOpened.size(), 1u);
  const QSize opened = f.size();
  for (const int wider : {300, 900}) {
    const QSize size(opened.width() + wider, opened.height() + wider / 3);
    f.resize(size);
    QApplication::processEvents();
    ASSERT_EQ(f.size(), size);
    const auto now = printed();
    ASSERT_EQ(now.size(), asOpened.size()) << size.width();
    for (std::size_t k = 0; k < now.size(); ++k) EXPECT_EQ(now[k].ops, asOpened[k].ops) << "page " << k + 1;
  }
}

}  // namespace
}  // namespace velan::lv
