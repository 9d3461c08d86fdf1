#pragma once
// A report writer over fixed-width measurers (every character 100 twips wide
// and lines 240 twips high in the 10-point report font) on an A4 printer
// area, with messages recorded and the preview and printing hooks counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lines.h"
#include "platform/page_surface.h"
#include "platform/text.h"
#include "report/report_printing.h"
#include "report/report_writer.h"
#include "support/temp_folder.h"

namespace velan::report::testing {

inline constexpr double kA4Width = 11906;
inline constexpr double kA4Height = 16838;

// Hands a recorded surface to code that takes ownership of its printer, and
// keeps the recording for the test.
class KeptSurface : public platform::PageSurface {
 public:
  explicit KeptSurface(std::shared_ptr<platform::PageSurface> s) : s_(std::move(s)) {}
  void setFont(const platform::FontSpec& f) override { s_->setFont(f); }
  const platform::FontSpec& font() const override { return s_->font(); }
  double textWidth(std::string_view t) const override { return s_->textWidth(t); }
  double textHeight() const override { return s_->textHeight(); }
  double paperWidth() const override { return s_->paperWidth(); }
  double paperHeight() const override { return s_->paperHeight(); }
  double areaWidth() const override { return s_->areaWidth(); }
  double areaHeight() const override { return s_->areaHeight(); }
  void drawText(double x, double y, std::string_view t) override {
    s_->setColour(colour());
    s_->drawText(x, y, t);
  }
  void drawLine(double x1, double y1, double x2, double y2) override { s_->drawLine(x1, y1, x2, y2); }
  void drawRect(double x, double y, double w, double h, bool f, platform::Rgb c) override {
    s_->drawRect(x, y, w, h, f, c);
  }
  void drawPicture(double x, double y, double w, double h, const platform::Picture& p) override {
    s_->drawPicture(x, y, w, h, p);
  }
  bool newPage() override { return s_->newPage(); }
  bool endDocument() override { return s_->endDocument(); }

 private:
  std::shared_ptr<platform::PageSurface> s_;
};

class FakeReportHost : public ReportHost {
 public:
  platform::TextMeasurer& previewMeasurer() override { return preview; }
  platform::TextMeasurer& printerMeasurer() override { return printer; }
  PrinterPage printerPage(int orientation) override {
    return orientation == 2 ? PrinterPage{kA4Height, kA4Width, kA4Height, kA4Width}
                            : PrinterPage{kA4Width, printableHeight, kA4Width, kA4Height};
  }
  void message(const std::string& text) override { messages.push_back(text); }
  void showPreview(ReportWriter& writer) override {
    ++previews;
    writer.Paginate();
  }
  void printPages(ReportWriter& writer) override {
    ++prints;
    printed.clear();
    auto measurer = std::make_shared<platform::FixedWidthMeasurer>();
    PrintPages(writer, [&](int, std::string&) -> std::unique_ptr<platform::PageSurface> {
      lastPrinter = std::make_shared<platform::RecordedSurface>(measurer, kA4Width, kA4Height);
      return std::make_unique<KeptSurface>(lastPrinter);
    });
  }

  // The printable height of a portrait sheet (A4 without margins).
  double printableHeight = kA4Height;
  platform::FixedWidthMeasurer preview, printer;
  std::vector<std::string> messages;
  int previews = 0, prints = 0;
  std::vector<int> printed;
  std::shared_ptr<platform::RecordedSurface> lastPrinter;
};

// A scratch folder of its own for each test (and each process: checkouts
// that run their tests at the same time on one machine must not share it).
inline std::filesystem::path scratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process's folder goes when the process ends.
  static const velan::testing::TempFolder root("velan_report_");
  auto dir = root.path() / (std::string(info->test_suite_name()) + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The lines of the line file (UTF-8), read after CloseLineFile.
inline std::vector<std::string> lineFileLines(const ReportWriter& w) {
  std::vector<std::string> out;
  for (std::string& line : platform::splitLines(w.lineFileText())) out.push_back(platform::cp1250ToUtf8(line));
  return out;
}

// Cuts a page text back into its lines: each ends with "\par" (a title's with
// "\par\ql") or "\row".
inline std::vector<std::string> pageLines(const std::string& page) {
  std::vector<std::string> out;
  std::size_t start = 0, i = 0;
  auto isLetter = [&](std::size_t p) { return p < page.size() && std::isalpha(static_cast<unsigned char>(page[p])); };
  while (i < page.size()) {
    if (page.compare(i, 4, "\\row") == 0 && !isLetter(i + 4)) {
      i += 4;
    } else if (page.compare(i, 4, "\\par") == 0 && !isLetter(i + 4)) {
      i += 4;
      if (page.compare(i, 3, "\\ql") == 0 && !isLetter(i + 3)) i += 3;
    } else {
      ++i;
      continue;
    }
    out.push_back(page.substr(start, i - start));
    start = i;
  }
  if (start < page.size()) out.push_back(page.substr(start));
  return out;
}

// What a message about the report's work folder adds where the folder is
// the user's $TMPDIR.
inline const std::string kTmpdirHint =
    "\r\nAdresář pro pracovní soubory sestav určuje proměnná prostředí TMPDIR; nastavte ji na úplnou cestu "
    "k existujícímu adresáři (nebo ji zrušte, pak se použije adresář /tmp).";

// $TMPDIR set to `value` (unset: nullopt) while it lives; the other names
// of a temporary folder unset; all as they were afterwards.
class TemporaryFolderVariables {
 public:
  explicit TemporaryFolderVariables(const std::optional<std::string>& value) {
    for (const char* name : kNames) {
      const char* was = std::getenv(name);
      kept_.push_back(was ? std::optional<std::string>(was) : std::nullopt);
      ::unsetenv(name);
    }
    if (value) ::setenv("TMPDIR", value->c_str(), 1);
  }
  ~TemporaryFolderVariables() {
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (kept_[i]) ::setenv(kNames[i], kept_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  TemporaryFolderVariables(const TemporaryFolderVariables&) = delete;
  TemporaryFolderVariables& operator=(const TemporaryFolderVariables&) = delete;

 private:
  static constexpr const char* kNames[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
  std::vector<std::optional<std::string>> kept_;
};

struct WriterTest : ::testing::Test {
  FakeReportHost host;
  std::filesystem::path dir = scratchDir();
  ReportWriter w{host, dir};
};

}  // namespace velan::report::testing
