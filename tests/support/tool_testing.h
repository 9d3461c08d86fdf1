#pragma once
// Checking tools that tests run on what the program wrote (pdftotext,
// pdftoppm, LibreOffice): scripts/setup.sh installs them, and a test whose
// tool is missing fails, never passes unchecked. Also plain readings of a
// PDF file that need no tool: its page count and its page sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velan::testing {

// What a command of the project's tools printed on its standard output,
// line by line, and its exit status.
struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};
inline ToolRun runTool(const std::string& command) {
  ToolRun r;
  FILE* p = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 65536> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int w = ::pclose(p);
  r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

// Whether the tool is on the PATH; a test failure when it is not.
inline bool requireTool(const std::string& name) {
  const std::string probe = "command -v " + name + " >/dev/null 2>&1";
  if (std::system(probe.c_str()) == 0) return true;
  ADD_FAILURE() << name << " is not installed; scripts/setup.sh installs it";
  return false;
}

inline std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The text of the PDF through pdftotext -layout (pages ended by form feeds);
// a test failure and the empty text when pdftotext is missing or fails.
inline std::string pdfText(const std::filesystem::path& pdf) {
  if (!requireTool("pdftotext")) return {};
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "pdftotext could not read " << pdf;
    return {};
  }
  std::string text = readWholeFile(txt);
  std::filesystem::remove(txt);
  return text;
}

// The size of every page of a PDF file written by the program, in points
// (its /MediaBox entries, in page order).
inline std::vector<std::pair<double, double>> pdfPageSizes(const std::filesystem::path& pdf) {
  const std::string bytes = readWholeFile(pdf);
  std::vector<std::pair<double, double>> sizes;
  for (std::size_t p = bytes.find("/MediaBox"); p != std::string::npos; p = bytes.find("/MediaBox", p + 1)) {
    std::istringstream box(bytes.substr(bytes.find('[', p) + 1, 80));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    box >> x0 >> y0 >> x1 >> y1;
    sizes.emplace_back(x1 - x0, y1 - y0);
  }
  return sizes;
}

// The number of pages of a PDF file, counted by its page objects.
inline int pdfPageCount(const std::filesystem::path& pdf) {
  const std::string bytes = readWholeFile(pdf);
  int count = 0;
  for (std::size_t p = bytes.find("/Type /Page"); p != std::string::npos; p = bytes.find("/Type /Page", p + 1))
    if (bytes.compare(p, 12, "/Type /Pages") != 0) ++count;
  return count;
}

}  // namespace velan::testing
