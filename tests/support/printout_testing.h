#pragma once
// What the printout tests of the LV windows check in common: the words of a
// text and of every drawn cell of the sections, and a printout made as
// "Tisk" and "Náhled" make it (a PDF through the active printer, the same
// pages in the page-image preview).
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/lv_page_printer.h"
#include "results/qt/page_printing_qt.h"

namespace velan::testing {

// How often each blank-separated word stands in the text.
inline std::map<std::string, int> wordCounts(const std::string& text) {
  std::map<std::string, int> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) ++out[w];
  return out;
}

// The words of every cell that the rows of the sections draw (equal
// neighbours of a row once); sections without entries are left out.
inline std::map<std::string, int> cellWords(const std::vector<results::PrintoutSection>& sections) {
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
        for (const auto& [w, n] : wordCounts(t)) out[w] += n;
        c = m;
      }
  }
  return out;
}

// Prints the sections into the PDF file `pdf` as "Tisk" does on a PDF
// printer and draws them into the preview as "Náhled" does; checks that the
// preview holds the pages of the printout's layout and returns them.
inline std::vector<platform::RecordedPage> printAndPreview(const results::PrintoutHead& head,
                                                           const std::vector<results::PrintoutSection>& sections,
                                                           const std::filesystem::path& pdf,
                                                           const results::PrintoutStyle& style = {}) {
  std::filesystem::remove(pdf);
  QPrinter active(QPrinter::HighResolution);
  active.setOutputFormat(QPrinter::PdfFormat);
  active.setOutputFileName(QString::fromStdString(pdf.string()));
  platform::FakeDialogs dialogs;
  EXPECT_TRUE(results::tiskPrintout(head, sections, &active, dialogs, "VypisLV.pdf", style));
  report::PreviewPages preview(std::make_shared<platform::QtTextMeasurer>());
  EXPECT_EQ(results::nahledPrintout(head, sections, &active, preview, dialogs, style), 0);
  const results::PageArea area = results::pageAreaOf(results::lvPrinterOptions(&active));
  auto pages = results::layoutPrintout(std::make_shared<platform::QtTextMeasurer>(), area, head, sections, style);
  EXPECT_EQ(preview.maxPage + 1, static_cast<int>(pages.size()));
  for (std::size_t k = 0; k < pages.size() && static_cast<int>(k) <= preview.maxPage; ++k)
    EXPECT_EQ(preview.page(static_cast<int>(k)).ops, pages[k].ops) << "page " << k + 1;
  return pages;
}

}  // namespace velan::testing
