// The writer's set-up, titles, paragraphs and word wrapping.
#include "report_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velan::report::testing {
namespace {

using Writer = WriterTest;

TEST_F(Writer, InitReportDefaultsAndGeometry) {
  int orientation = 0;
  w.setPlatformCode("2");
  w.InitReport(0, orientation);
  EXPECT_EQ(w.reportKind(), 1);
  EXPECT_EQ(orientation, 1);
  EXPECT_EQ(w.orientation(), 1);
  EXPECT_EQ(w.rowMode(), 0);
  // A4 without margins: 16838 twips hold 70 lines of 240, and the two of
  // the page number.
  EXPECT_EQ(w.linesPerPage(), 72);
  EXPECT_EQ(w.GetPageWidth(), kA4Width - 1132);
  EXPECT_EQ(w.blankWidth(), 100);
  EXPECT_EQ(w.blocks().size(), 1u);
  EXPECT_EQ(w.blocks()[0].firstLine, 1);
  EXPECT_EQ(w.blocks()[0].lineCount, 0);
  EXPECT_EQ(w.GetOutputTarget(), 2);
  EXPECT_EQ(host.preview.font().name, "Arial CE");
  EXPECT_EQ(host.printer.font().size, 10);

  for (const char* code : {"0", "1"}) {
    w.setPlatformCode(code);
    w.InitReport(2);
    EXPECT_EQ(w.reportKind(), 2);
    EXPECT_EQ(w.rowMode(), 2);
    EXPECT_EQ(w.linesPerPage(), 72);
  }
  // An unknown platform code keeps the row mode.
  w.setPlatformCode("7");
  w.InitReport(1);
  EXPECT_EQ(w.rowMode(), 2);
}

// The body of a page fills the sheet down to a blank line above the page
// number, as far as the printable height reaches, in either row mode.
TEST_F(Writer, ThePageBodyFillsThePrintableHeight) {
  for (const char* code : {"2", "1"}) {
    SCOPED_TRACE(code);
    w.setPlatformCode(code);
    w.InitReport(2);
    w.BeginPageHeader();
    w.AddTitle("Seznam vlastníků");
    w.EndPageHeader();
    for (int i = 1; i <= 200; ++i) w.AddParagraph("řádek " + std::to_string(i));
    w.CloseLineFile();
    ASSERT_TRUE(w.Paginate());
    host.printPages(w);
    ASSERT_TRUE(host.lastPrinter);
    const auto& pages = host.lastPrinter->pages();
    ASSERT_GE(pages.size(), 3u);
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
      double lowest = 0, number = 0;
      for (const platform::TextOp* t : pages[p].texts()) {
        if (t->text == std::to_string(p + 1)) number = t->y;
        else lowest = std::max(lowest, t->y);
      }
      EXPECT_DOUBLE_EQ(number, kA4Height - 4 * 240.0) << "page " << p + 1;
      // Between the last line and the number one blank line and the part
      // of a line that the height leaves over.
      EXPECT_GE(number - (lowest + 240.0), 240.0) << "page " << p + 1;
      EXPECT_LT(number - (lowest + 240.0), 2 * 240.0) << "page " << p + 1;
    }
  }
}

TEST_F(Writer, LandscapeLinesFollowThePrintableHeight) {
  w.setPlatformCode("1");
  int orientation = 2;
  w.InitReport(1, orientation);
  EXPECT_EQ(w.GetPageWidth(), kA4Height - 1132);
  // 11906 twips hold 49 lines of 240; the page keeps room for its number.
  EXPECT_EQ(w.linesPerPage(), 51);
}

TEST_F(Writer, TitlesAndParagraphsWriteTheirLines) {
  w.InitReport(1);
  w.BeginPageHeader();
  w.AddTitle("Soupis parcel");
  w.AddParagraph();
  w.AddParagraph("Levý odstavec");
  w.SetAlignment(" RIGHT ");
  w.AddParagraph("Vpravo");
  w.SetAlignment("Center");
  w.AddParagraph("Na střed");
  w.SetAlignment("middle");
  w.SetBold(-1);
  w.AddParagraph("Tučně");
  w.SetBold(1);  // changes nothing
  w.AddParagraph("Stále tučně");
  w.SetBold(0);
  w.AddTitle("Titul {a} \\b");
  w.AddParagraph("řádek\r\ndruhý\t\\{x}");
  w.EndPageHeader();
  w.CloseLineFile();
  EXPECT_EQ(w.lineCount(), 9);
  EXPECT_EQ(w.blocks()[0].lineCount, 9);
  const std::vector<std::string> expected = {
      "\\pard\\qc\\b Soupis parcel\\b0\\par\\ql",
      "\\pard\\par",
      "\\pard\\li566\\ql Levý odstavec\\par",
      "\\pard\\ri566\\qr Vpravo\\par",
      "\\pard\\qc Na střed\\par",
      "\\pard\\li566\\ql\\b Tučně\\b0\\par",
      "\\pard\\li566\\ql\\b Stále tučně\\b0\\par",
      // Braces and backslashes are shown as written; a line break is a blank.
      "\\pard\\qc\\b Titul \\{a\\} \\\\b\\b0\\par\\ql",
      "\\pard\\li566\\ql řádek druhý \\\\\\{x\\}\\par",
  };
  EXPECT_EQ(lineFileLines(w), expected);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Writer, WrapTextFitsOnBothSurfaces) {
  w.InitReport(1);
  // A candidate fits when its width plus two blanks is within the width.
  EXPECT_EQ(w.WrapText("aaa bbb ccc", 900), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(w.WrapText("aaa bbb ccc", 899), (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  // Runs of blanks keep their blanks inside a line; a closed line is trimmed.
  EXPECT_EQ(w.WrapText("  aa  bb  ", 1000), (std::vector<std::string>{"aa  bb"}));
  EXPECT_EQ(w.WrapText("aa  bbbbb", 700), (std::vector<std::string>{"aa", "bbbbb"}));
  // A word wider than the width stands alone.
  EXPECT_EQ(w.WrapText("a dlouheslovo b", 500), (std::vector<std::string>{"a", "dlouheslovo", "b"}));
  EXPECT_EQ(w.WrapText("", 500), (std::vector<std::string>{""}));
  // The printer's measure counts too.
  platform::FontSpec wide = host.printer.font();
  wide.size = 20;
  host.printer.setFont(wide);
  EXPECT_EQ(w.WrapText("aaa bbb", 900), (std::vector<std::string>{"aaa", "bbb"}));
}

TEST_F(Writer, ParagraphsWrapToThePageWidth) {
  w.InitReport(1);
  // 10774 twips: 105 characters and two blanks fit a line.
  std::string text;
  for (int i = 0; i < 60; ++i) text += "slovo ";
  w.AddParagraph(text);
  EXPECT_EQ(w.lineCount(), 4);
  w.AddParagraph(std::string(200, 'x'));
  EXPECT_EQ(w.lineCount(), 5);
  w.CloseLineFile();
  const auto lines = lineFileLines(w);
  ASSERT_EQ(lines.size(), 5u);
  // 17 words of 5 letters: 101 characters.
  std::string first = "slovo";
  for (int i = 1; i < 17; ++i) first += " slovo";
  EXPECT_EQ(lines[0], "\\pard\\li566\\ql " + first + "\\par");
  EXPECT_EQ(lines[4], "\\pard\\li566\\ql " + std::string(200, 'x') + "\\par");
}

TEST_F(Writer, FirstPrintedReportMeasuresOnThePrinter) {
  // Until the preview has loaded once, a printed report measures on the printer.
  w.InitReport(2);
  EXPECT_EQ(w.GetOutputTarget(), 2);
  w.SetBold(-1);
  EXPECT_TRUE(host.printer.font().bold);
  EXPECT_FALSE(host.preview.font().bold);
  w.InitReport(2);
  w.SetBold(-1);
  EXPECT_TRUE(host.preview.font().bold);
}

TEST_F(Writer, EndReportPreviewsOrPrints) {
  w.InitReport(1);
  w.AddTitle("A");
  w.CloseLineFile();
  w.EndReport();
  EXPECT_EQ(host.previews, 1);
  EXPECT_EQ(host.prints, 0);
  EXPECT_EQ(w.pageCount(), 1);

  w.InitReport(2);
  w.AddTitle("B");
  w.CloseLineFile();
  w.EndReport();
  EXPECT_EQ(host.prints, 1);
  ASSERT_NE(host.lastPrinter, nullptr);
  EXPECT_EQ(host.lastPrinter->pages().size(), 1u);
  EXPECT_NE(host.lastPrinter->pages()[0].findText("B"), nullptr);
  // The line file is consumed.
  EXPECT_FALSE(w.lineFileOpen());
  EXPECT_TRUE(w.pageText().empty());
}

// A folder that takes no work file is named, not the work file, which is
// never made.
TEST_F(Writer, UnwritableScratchFolderIsReported) {
  std::filesystem::path file = dir / "soubor";
  std::ofstream(file) << "x";
  w.setScratchFolder(file / "sub");
  w.InitReport(1);
  w.AddTitle("A");
  w.CloseLineFile();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Pracovní soubor nelze založit: adresář " + (file / "sub").string() + " neexistuje.");
}

// The work files lie in the user's own temporary folder, never in the
// store: $TMPDIR; unset or empty, the system's. A $TMPDIR that is missing
// stops a report with a message that names it and says where it comes
// from.
TEST(ReportScratchFolder, TheUsersOwnTemporaryFolder) {
  const char* const names[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
  std::vector<std::optional<std::string>> kept;
  for (const char* name : names) {
    const char* was = std::getenv(name);
    kept.push_back(was ? std::optional<std::string>(was) : std::nullopt);
    ::unsetenv(name);
  }
  const std::filesystem::path own = scratchDir();
  EXPECT_EQ(reportScratchFolder(), std::filesystem::path("/tmp")) << "unset";
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(reportScratchFolder(), std::filesystem::path("/tmp")) << "empty";
  ::setenv("TMPDIR", own.c_str(), 1);
  EXPECT_EQ(reportScratchFolder(), own);
  const std::filesystem::path file = own / "soubor";
  std::ofstream(file) << "x";
  const std::filesystem::path missing = file / "tmp";
  ::setenv("TMPDIR", missing.c_str(), 1);
  EXPECT_EQ(reportScratchFolder(), missing) << "missing";
  FakeReportHost host;
  ReportWriter w(host, reportScratchFolder());
  w.InitReport(1);
  w.AddTitle("A");
  w.CloseLineFile();
  w.EndReport();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Pracovní soubor nelze založit: adresář " + missing.string() + " neexistuje." +
                                  kTmpdirHint);
  EXPECT_EQ(host.previews + host.prints, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) ::setenv(names[i], kept[i]->c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

// A $TMPDIR that is no folder, a relative path, a folder that does not
// exist or one that takes no file (/proc) is the user's setting gone wrong:
// the report says what it is and where it comes from, and makes no folder.
TEST(ReportScratchFolder, AWrongTmpdirIsSaidAsWhatItIs) {
  const std::filesystem::path own = scratchDir();
  const std::filesystem::path file = own / "soubor", pipe = own / "roura", missing = own / "chybi" / "tmp";
  std::ofstream(file) << "x";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string lead = "Pracovní soubor nelze založit: ";
  const std::string relative = "velan-relativni-" + std::to_string(::getpid());
  const struct {
    std::string tmpdir, said;
  } cases[] = {
      {file.string(), lead + file.string() + " není adresář, je to soubor." + kTmpdirHint},
      {pipe.string(), lead + pipe.string() + " není adresář, je to pojmenovaná roura." + kTmpdirHint},
      {"/dev/null", lead + "/dev/null není adresář, je to zařízení." + kTmpdirHint},
      {relative, lead + "adresář " + relative + " není zadán úplnou cestou (od kořenového adresáře /)." + kTmpdirHint},
      {missing.string(), lead + "adresář " + missing.string() + " neexistuje." + kTmpdirHint},
      // A folder that is there but takes no file: never said not to exist.
      {"/proc", lead + "adresář /proc nedovoluje zakládat soubory.\r\nAdresář pro pracovní soubory sestav určuje "
                       "proměnná prostředí TMPDIR; nastavte ji na úplnou cestu k adresáři, do kterého smíte zapisovat "
                       "(nebo ji zrušte, pak se použije adresář /tmp)."},
  };
  for (const auto& c : cases) {
    const TemporaryFolderVariables tmpdir(c.tmpdir);
    FakeReportHost host;
    ReportWriter w(host, reportScratchFolder());
    for (const int kind : {1, 2}) {
      host.messages.clear();
      w.InitReport(kind);
      w.AddTitle("A");
      w.EndReport();
      EXPECT_EQ(host.messages, std::vector<std::string>{c.said}) << c.tmpdir << " " << kind;
    }
    EXPECT_EQ(host.previews + host.prints, 0) << c.tmpdir;
  }
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path())) << "no folder is made";
  EXPECT_FALSE(std::filesystem::exists(relative)) << "no folder is made";
  std::filesystem::remove_all(relative);
}

}  // namespace
}  // namespace velan::report::testing
