// The printout of the largest LV of a generated territory, as the program
// makes it: every section, measured with Qt's fonts, printed to a PDF file
// and drawn into the page-image preview. The preview shows the pages that
// the PDF holds, every row of every section is on them, and (where
// pdftotext is installed) the PDF's text holds every word of every row.
//
// VELAN_LVPRINT_PDF names a file to keep the PDF in, for a look at it.
#include <gtest/gtest.h>

#include <QPrinter>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "generated_store.h"
#include "lv_print_testing.h"
#include "lv/lv_extract.h"
#include "lv/lv_printout.h"
#include "lv/qt/lv_printing_qt.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "store/lv_sections.h"

namespace velan::lv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The words of every cell that a row draws (equal neighbours once).
std::map<std::string, int> cellWords(const std::vector<PrintoutSection>& sections) {
  std::map<std::string, int> out;
  for (const auto& s : sections) {
    if (s.empty) continue;
    const platform::GridModel& g = *s.grid;
    for (int r = 0; r < g.rows(); ++r)
      for (int c = 0; c < g.cols(); ++c) {
        const std::string& t = g.text(r, c);
        if (g.colWidth(c) <= 0 || t.empty()) continue;
        int m = c;
        while (m + 1 < g.cols() && g.text(r, m + 1) == t) ++m;
        for (const auto& w : words(t)) ++out[w];
        c = m;
      }
  }
  return out;
}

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

TEST_F(GeneratedPrintout, PreviewAndPdfHoldTheSamePagesWithEveryRow) {
  const char* keep = std::getenv("VELAN_LVPRINT_PDF");
  const fs::path pdf = keep ? fs::path(keep)
                            : fs::temp_directory_path() / ("velan-lvprint-" + std::to_string(::getpid()) + ".pdf");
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

  // The PDF's own text, where pdftotext is at hand.
  if (const auto text = testing::pdfText(pdf)) {
    std::map<std::string, int> inPdf;
    for (const auto& w : words(*text)) ++inPdf[w];
    for (const auto& [w, n] : cellWords(sections_)) EXPECT_GE(inPdf[w], n) << w;
    EXPECT_EQ(testing::formFeeds(*text), static_cast<int>(pages.size()));
  }
  if (!keep) fs::remove(pdf);
}

TEST_F(GeneratedPrintout, NoPrinterAsksForThePdfFile) {
  // An active printer that prints to a file without a name: the user is asked.
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  platform::FakeDialogs dialogs;
  const fs::path pdf = fs::temp_directory_path() / ("velan-lvprint-ask-" + std::to_string(::getpid()) + ".pdf");
  dialogs.answerFile(pdf.string());
  ASSERT_TRUE(tiskPrintout(head_, sections_, &active, dialogs, "VypisLV" + lv_ + ".pdf"));
  EXPECT_TRUE(fs::exists(pdf));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].kind, platform::FakeDialogs::Kind::SaveFile);
  EXPECT_EQ(dialogs.shown()[0].title, kPdfSaveTitle);
  EXPECT_EQ(dialogs.shown()[0].defaultText, "VypisLV" + lv_ + ".pdf");
  fs::remove(pdf);
  // Cancelled: nothing is printed, nothing is said.
  dialogs.clear();
  dialogs.answerFile(std::nullopt);
  EXPECT_FALSE(tiskPrintout(head_, sections_, &active, dialogs));
  EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace velan::lv
