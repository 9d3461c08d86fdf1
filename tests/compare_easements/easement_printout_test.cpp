// The printout of the easement comparison as "Tisk" and "Náhled" make it on
// the shared page printer: the caption as the page title, the district,
// municipality and territory, the preview's pages equal to the PDF's, every
// word of every row in the PDF's text (pdftotext), the LV lists of both
// sides the lists' gap apart; versions without easements print the section
// title and "  -  bez zápisu" on one page.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "compare_easements/easement_comparison.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/qt/page_printing_qt.h"
#include "results/qt/section_window.h"
#include "store/columns.h"
#include "store/easements.h"
#include "support/qt_application.h"
#include "support/printout_testing.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "support/generated_store_testing.h"
#include "support/truth_testing.h"

namespace velan::compare_easements {
namespace {

namespace fs = std::filesystem;

results::HeaderTexts header(const std::string& ku) {
  results::HeaderTexts h;
  h.okres = "3306    Prachatice";
  h.obec = "550094    Obec";
  h.katUz = ku + "    Území";
  h.datumVerze = "5.3.2009";
  return h;
}

// The comparison of the generated store's two versions, filled.
struct Filled {
  velan::testing::TwoVersionStore& w = velan::testing::twoVersionStore({600, 11});
  platform::QtTextMeasurer measurer{results::kLvFont};
  HorVb h{measurer};
  Filled() {
    h.fill(SrovnejVB({w.set1, w.ix1()}, {w.set2, w.ix2()}, w.typy), {w.set1, w.ix1(), w.typy, w.lists},
           {w.set2, w.ix2(), w.typy, w.lists});
  }
};

TEST(EasementPrintout, PreviewAndPdfHoldEveryRow) {
  velan::testing::testApplication();
  Filled f;
  auto& w = f.w;
  const auto sections = printoutSections(f.h);
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_FALSE(sections[0].empty);
  const std::string title = caption("05.03.09", "05.03.10");
  const results::PrintoutHead head = printoutHead(title, header(w.ku));

  const velan::testing::TempFolder tmp("velan-easements-");
  const fs::path pdf = tmp.path() / "sluznosti.pdf";
  const auto pages = velan::testing::printAndPreview(head, sections, pdf);
  ASSERT_FALSE(pages.empty());
  for (std::size_t k = 0; k < pages.size(); ++k) {
    EXPECT_NE(pages[k].findText(title), nullptr) << "page " << k + 1;
    EXPECT_NE(pages[k].findText("Kat. území:  " + w.ku + "    Území"), nullptr) << "page " << k + 1;
    EXPECT_NE(pages[k].findText("strana  " + std::to_string(k + 1)), nullptr) << "page " << k + 1;
  }
  EXPECT_NE(pages[0].findText(kNadpisC), nullptr);

  // Every word of every row (equal neighbours drawn once).
  const auto inPdf = velan::testing::wordCounts(velan::testing::pdfText(pdf));
  for (const auto& [word, n] : velan::testing::cellWords(sections)) EXPECT_GE(inPdf.count(word) ? inPdf.at(word) : 0, n) << word;
  fs::remove(pdf);
}

// The head line of an entry names the LV lists of both sides in two
// neighbouring columns ("LV pro 10", "LV k  116"): on paper and in the
// preview they stand the lists' gap apart (three blanks), more than the
// two blanks inside "LV k  116", so they never read as one text.
TEST(EasementPrintout, TheLvListsOfBothSidesStandTheListsGapApart) {
  velan::testing::testApplication();
  Filled f;
  const velan::testing::TempFolder tmp("velan-easements-gap-");
  const fs::path pdf = tmp.path() / "sluznosti.pdf";
  const auto pages = velan::testing::printAndPreview(printoutHead(caption("05.03.09", "05.03.10"), header(f.w.ku)),
                                                     printoutSections(f.h), pdf, printoutStyle());
  fs::remove(pdf);
  platform::QtTextMeasurer m;
  m.setFont({"MS Sans Serif", 8.0, false});
  const double blank = m.textWidth(" ");
  int heads = 0;
  for (const auto& page : pages)
    for (const platform::TextOp* pro : page.texts()) {
      if (pro->text.rfind("LV pro ", 0) != 0) continue;
      for (const platform::TextOp* k : page.texts())
        if (k->text.rfind("LV k  ", 0) == 0 && k->y == pro->y) {
          ++heads;
          EXPECT_GE(k->x - (pro->x + m.textWidth(pro->text)), 3 * blank - 1.0) << pro->text << " | " << k->text;
        }
    }
  EXPECT_GT(heads, 2);
}

TEST(EasementPrintout, VersionsWithoutEasementsPrintOneLine) {
  velan::testing::testApplication();
  auto& w = velan::testing::twoVersionStore({600, 11});
  store::TableSet none = w.set1;
  for (int i = 1; i <= none.matTabJPV.lastRecord(); ++i) none.matTabJPV.at(store::col::JPV::TYPRAV_KOD, i) = "1";
  ASSERT_FALSE(store::JeVecneBremeno(w.typy, 1));
  store::LvIndexCache cache;
  platform::QtTextMeasurer measurer(results::kLvFont);
  HorVb h(measurer);
  h.fill(SrovnejVB({none, cache.get(none)}, {none, cache.get(none)}, w.typy), {none, cache.get(none), w.typy, w.lists},
         {none, cache.get(none), w.typy, w.lists});
  const auto sections = printoutSections(h);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_TRUE(sections[0].empty);
  const auto pages = results::layoutPrintout(std::make_shared<platform::QtTextMeasurer>(), results::PageArea{},
                                             printoutHead(caption("05.03.09", "05.03.10"), header(w.ku)), sections);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].findText(std::string(kNadpisC) + "  -  bez zápisu"), nullptr);
  EXPECT_NE(pages[0].findText("strana  1"), nullptr);
  EXPECT_EQ(pages[0].findText(results::kOddelovacVerzi), nullptr);
}

// A preview that can hold no more canvases names the pages it could hold.
TEST(EasementPrintout, PageLimitNamesThePagesThePreviewHeld) {
  velan::testing::testApplication();
  auto& w = velan::testing::twoVersionStore({600, 11});
  store::TableSet none = w.set1;
  for (int i = 1; i <= none.matTabJPV.lastRecord(); ++i) none.matTabJPV.at(store::col::JPV::TYPRAV_KOD, i) = "1";
  store::LvIndexCache cache;
  platform::QtTextMeasurer measurer(results::kLvFont);
  HorVb h(measurer);
  // Every easement of version 1 as removed: several pages.
  h.fill(SrovnejVB({w.set1, w.ix1()}, {none, cache.get(none)}, w.typy), {w.set1, w.ix1(), w.typy, w.lists},
         {none, cache.get(none), w.typy, w.lists});
  const auto head = printoutHead(caption("05.03.09", "05.03.10"), header(w.ku));
  ASSERT_GT(results::layoutPrintout(std::make_shared<platform::QtTextMeasurer>(), results::PageArea{}, head,
                                    printoutSections(h))
                .size(),
            3u);
  report::PreviewPages preview(std::make_shared<platform::QtTextMeasurer>(), 3);
  platform::FakeDialogs dialogs;
  EXPECT_EQ(results::nahledPrintout(head, printoutSections(h), nullptr, preview, dialogs, printoutStyle()), 1);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].title, results::kPreviewLimitTitle);
  EXPECT_EQ(dialogs.shown()[0].text, results::previewLimitText(3));
  EXPECT_EQ(preview.maxPage, 0);
}

}  // namespace
}  // namespace velan::compare_easements
