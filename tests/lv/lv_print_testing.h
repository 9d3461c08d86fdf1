#pragma once
// Helpers of the LV printout tests: the Qt application the printer and the
// fonts need, the LV of the generated territory with the most parcels, and
// the text of a PDF file through pdftotext.
#include <QApplication>
#include <string>

#include "generated_store.h"
#include "support/qt_application.h"
#include "support/tool_testing.h"

namespace velan::lv::testing {

inline QApplication& printingApp() { return velan::testing::testApplication(); }

inline std::string largestLv(GeneratedStore& w) {
  std::string largest;
  std::size_t most = 0;
  for (const auto& [lv, rows] : w.ix().parcels)
    if (rows.size() > most) {
      most = rows.size();
      largest = lv;
    }
  return largest;
}

// The text of the PDF (pages ended by form feeds) through pdftotext, which
// the test fails without.
using velan::testing::pdfText;

inline int formFeeds(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\f' ? 1 : 0;
  return n;
}

}  // namespace velan::lv::testing
