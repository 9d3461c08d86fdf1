#pragma once
// Helpers of the LV printout tests: the Qt application the printer and the
// fonts need, the LV of the generated territory with the most parcels, and
// the text of a PDF file through pdftotext.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "generated_store.h"

namespace velan::lv::testing {

inline QApplication& printingApp() {
  static int argc = 1;
  static char name[] = "lv_printout_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = qApp ? nullptr : new QApplication(argc, argv);
  return a ? *a : *static_cast<QApplication*>(QCoreApplication::instance());
}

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

// The text of the PDF (pages ended by form feeds), or nullopt when
// pdftotext is not installed.
inline std::optional<std::string> pdfText(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null";
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0 || std::system(cmd.c_str()) != 0) return std::nullopt;
  std::ifstream in(txt);
  std::stringstream all;
  all << in.rdbuf();
  in.close();
  std::filesystem::remove(txt);
  return all.str();
}

inline int formFeeds(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\f' ? 1 : 0;
  return n;
}

}  // namespace velan::lv::testing
