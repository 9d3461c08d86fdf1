// The printout of the LV comparison with the most changes of the generated
// territory, as "Tisk" and "Náhled" make it on the shared page printer:
// every section, the comparison's caption as the page title, the preview's
// pages equal to the PDF's, and every word of every row of every section in
// the PDF's text (pdftotext). A section without entries in either version
// is one line.
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "compare_lv/lv_comparison.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/qt/page_printing_qt.h"
#include "results/version_merge.h"
#include "support/qt_application.h"
#include "support/printout_testing.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "two_version_store.h"

namespace velan::compare_lv {
namespace {

namespace fs = std::filesystem;

TEST(LvComparisonPrintout, PreviewAndPdfHoldEveryRowOfEverySection) {
  velan::testing::testApplication();
  auto& w = testing::twoVersionStore();
  platform::QtTextMeasurer measurer;
  // The LV with the most changed records.
  std::string lv;
  std::size_t most = 0;
  for (const std::string& n : w.ix1().lvNumbers) {
    if (ExistujeLVveVerzich(std::stoll(n), w.set1, w.set2) != LvVeVerzich::Both) continue;
    const LvComparison c = SrovnejLV(n, {w.set1, w.ix1()}, {w.set2, w.ix2()}, w.typy, w.lists);
    std::size_t marked = 0;
    for (const results::SectionFlags* f : {&c.f1, &c.f2})
      for (const std::vector<int>* v : {&f->a, &f->b, &f->bcd, &f->e, &f->f})
        for (int x : *v) marked += x != results::kSame;
    if (marked > most) {
      most = marked;
      lv = n;
    }
  }
  ASSERT_FALSE(lv.empty());
  HorNkn h(measurer);
  h.fill(SrovnejLV(lv, {w.set1, w.ix1()}, {w.set2, w.ix2()}, w.typy, w.lists), {w.set1, w.ix1(), w.typy, w.lists},
         {w.set2, w.ix2(), w.typy, w.lists});
  const std::vector<int> all = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  const auto sections = printoutSections(h, all);
  ASSERT_EQ(sections.size(), 7u);
  results::HeaderTexts header;
  header.okres = "3306    Prachatice";
  header.obec = "550094    Obec";
  header.katUz = w.ku + "    Území";
  header.datumVerze = "5.3.2009";
  const std::string title = caption("05.03.09", "05.03.10");
  const results::PrintoutHead head = printoutHead(title, header, lv);

  const velan::testing::TempFolder tmp("velan-lvcompare-");
  const fs::path pdf = tmp.path() / "srovnani.pdf";
  const auto pages = velan::testing::printAndPreview(head, sections, pdf);
  for (std::size_t k = 0; k < pages.size(); ++k) {
    EXPECT_NE(pages[k].findText(title), nullptr) << "page " << k + 1;
  }

  // The words of every drawn row: a section empty in both versions is its
  // title alone; every other section every row, the marks and "-----".
  std::map<std::string, int> expected = velan::testing::cellWords(sections);
  for (const auto& s : sections)
    if (s.empty)
      for (const auto& [word, n] : velan::testing::wordCounts(s.title + "  -  bez zápisu")) expected[word] += n;
  const auto inPdf = velan::testing::wordCounts(velan::testing::pdfText(pdf));
  for (const auto& [word, n] : expected) EXPECT_GE(inPdf.count(word) ? inPdf.at(word) : 0, n) << word;
  EXPECT_GE(inPdf.count("-----") ? inPdf.at("-----") : 0, 7 - static_cast<int>(std::count_if(sections.begin(), sections.end(), [](const auto& s) { return s.empty; })));
  fs::remove(pdf);
}

}  // namespace
}  // namespace velan::compare_lv
