#include "report/grid_export.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>

#include "platform/dialogs_fake.h"
#include "platform/workbook.h"
#include "report/report_printing.h"
#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "support/zip_testing.h"

using namespace velan::platform;
using namespace velan::report;
namespace fs = std::filesystem;

namespace {

// A folder of this run's own, removed at its end: a folder of an earlier
// run (an old pid) must not lend the tests its files.
fs::path tempDir() {
  static const velan::testing::TempFolder folder;
  return folder.path();
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The list window's grid: captions, two data rows, a hidden sort key last.
void fillList(GridModel& g) {
  g.setCols(4);
  g.setRows(3);
  const char* cells[3][4] = {{"Parcela", "Výměra", "Tel", "Dummy"},
                             {"+12/3", "1/2", "", "0001"},
                             {"st.5", "=SUM(A1)", "x", "0002"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) g.setText(r, c, cells[r][c]);
  g.setColWidth(2, 0);  // a hidden column in the middle
  g.setColWidth(3, 0);  // the sort key
}

}  // namespace

TEST(GridExport, WritesVisibleColumnsAsTextAndNumbersOnlyInColumnsOfNumbers) {
  GridModel g;
  fillList(g);
  g.setText(1, 0, "0012");  // an identifier with leading zeros
  const fs::path file = tempDir() / "list.xlsx";
  std::string error;
  ASSERT_TRUE(GridDoExcelu(file.string(), g, &error)) << error;
  const ColumnRead back = readFirstColumn(file);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.values, (std::vector<std::string>{"Parcela", "0012", "st.5"})) << "no '&', no trailing blank";
  auto sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_NE(sheet->find("<c r=\"B3\" s=\"1\" t=\"inlineStr\"><is><t>=SUM(A1)</t>"), std::string::npos);
  EXPECT_EQ(sheet->find("<f>"), std::string::npos) << "no formula";
  EXPECT_EQ(sheet->find("Tel"), std::string::npos) << "hidden columns stay out";
  EXPECT_EQ(sheet->find("0001"), std::string::npos);
  EXPECT_EQ(sheet->find("<v>"), std::string::npos) << "no number cells, no row numbers";

  // A column of numbers (the list aligns it right): its numbers become
  // number cells ("," or "." as the decimal mark), its other texts and its
  // caption stay text.
  g.setText(1, 1, "0,15");
  g.setText(2, 1, "abc");
  g.setColAlignment(1, HAlign::Right);
  ASSERT_TRUE(GridDoExcelu(file.string(), g, &error)) << error;
  sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_NE(sheet->find("<c r=\"B2\"><v>0.15</v></c>"), std::string::npos) << *sheet;
  EXPECT_NE(sheet->find("<t>abc</t>"), std::string::npos);
  EXPECT_NE(sheet->find("<t>Výměra</t>"), std::string::npos);
  EXPECT_NE(sheet->find("<t>0012</t>"), std::string::npos) << "identifiers stay text";

  // Texts are written without the blanks around them: the padding of a
  // caption, the blank that marks a changed row of a comparison.
  g.setText(0, 0, "Char  ");
  g.setText(0, 1, " Podíl");
  g.setText(2, 0, " st.5 ");
  ASSERT_TRUE(GridDoExcelu(file.string(), g, &error)) << error;
  sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  EXPECT_NE(sheet->find("<t>Char</t>"), std::string::npos) << *sheet;
  EXPECT_NE(sheet->find("<t>Podíl</t>"), std::string::npos) << *sheet;
  EXPECT_NE(sheet->find("<c r=\"A3\" s=\"1\" t=\"inlineStr\"><is><t>st.5</t>"), std::string::npos) << *sheet;
  EXPECT_EQ(sheet->find("xml:space"), std::string::npos) << "no text keeps a blank at its ends";
}

// One rule for every list: a cell of a right-aligned column (a column of
// numbers: areas, counts, LV numbers) is a number cell when it holds a
// plain number; a change mark, a sign, a leading zero or any other text
// keeps it text, and a left-aligned column (designations, codes) is text
// whatever it holds. Both exports follow it.
TEST(GridExport, NumbersOfRightAlignedColumnsAreNumberCells) {
  struct Case {
    const char* cell;
    HAlign align;
    const char* xml;  // how the cell stands in the sheet
  };
  const Case cases[] = {
      {"10001", HAlign::Right, "<v>10001</v>"},
      {"1", HAlign::Right, "<v>1</v>"},
      {"0", HAlign::Right, "<v>0</v>"},
      {" 10001", HAlign::Right, "<v>10001</v>"},  // a changed row's blank mark
      {"12,5", HAlign::Right, "<v>12.5</v>"},
      {"0.25", HAlign::Right, "<v>0.25</v>"},
      {"0,5943", HAlign::Right, "<v>0.5943</v>"},  // the shortest decimal of the value
      {"98,3787", HAlign::Right, "<v>98.3787</v>"},
      {"+10001", HAlign::Right, "<t>+10001</t>"},  // a record of one version only
      {"-10001", HAlign::Right, "<t>-10001</t>"},
      {"0012", HAlign::Right, "<t>0012</t>"},
      {"1234567890123456", HAlign::Right, "<t>1234567890123456</t>"},
      {"1/2", HAlign::Right, "<t>1/2</t>"},
      {"12,", HAlign::Right, "<t>12,</t>"},
      {"10001", HAlign::Left, "<t>10001</t>"},    // an identifier's column
      {"27", HAlign::Centre, "<t>27</t>"},
      {" st.61/2", HAlign::Left, "<t>st.61/2</t>"},
  };
  const fs::path file = tempDir() / "rule.xlsx";
  for (const Case& c : cases) {
    for (const bool listed : {false, true}) {
      SCOPED_TRACE(std::string(c.cell) + (listed ? " (listed parcels)" : ""));
      GridModel g(2, 3);
      g.setText(0, 0, "Parcela");
      g.setText(0, 1, "LV");
      g.setText(1, 0, "st.5");
      g.setText(1, 1, c.cell);
      g.setColAlignment(1, c.align);
      g.setColWidth(2, 0);
      ASSERT_TRUE(listed ? GridDoExceluParc(file.string(), g) : GridDoExcelu(file.string(), g));
      const auto sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
      ASSERT_TRUE(sheet);
      const std::string ref = "B2";  // (listed parcels: column A only where it differs)
      const std::size_t at = sheet->find("<c r=\"" + ref + "\"");
      ASSERT_NE(at, std::string::npos) << *sheet;
      const std::string cell = sheet->substr(at, sheet->find("</c>", at) - at);
      EXPECT_NE(cell.find(c.xml), std::string::npos) << cell;
      EXPECT_EQ(cell.find("inlineStr") == std::string::npos, std::string(c.xml).starts_with("<v>")) << cell;
      // The caption of a column of numbers stays text.
      EXPECT_NE(sheet->find("<t>LV</t>"), std::string::npos);
    }
  }
}

TEST(GridExport, ListedParcelsWriteSpanningRowsOnce) {
  GridModel g(3, 5);
  for (int c = 0; c < 4; ++c) g.setText(0, c, "LV 12 vlastník");  // a spanning row
  g.setText(1, 0, "12");
  g.setText(1, 1, "13");
  g.setText(1, 2, "12");  // repeats column 0: left empty
  g.setText(1, 3, "orná");
  g.setText(2, 0, "7");
  g.setText(2, 1, "7");
  g.setText(2, 2, "x");
  g.setColWidth(4, 0);
  const fs::path file = tempDir() / "parc.xlsx";
  ASSERT_TRUE(GridDoExceluParc(file.string(), g));
  const auto sheet = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(sheet);
  const auto cells = [&](int row) {
    std::vector<std::string> refs;
    for (const char* col : {"A", "B", "C", "D", "E"}) {
      const std::string ref = std::string("r=\"") + col + std::to_string(row) + "\"";
      if (sheet->find(ref) != std::string::npos) refs.push_back(col);
    }
    return refs;
  };
  EXPECT_EQ(cells(1), (std::vector<std::string>{"B"})) << "a spanning row is one text in column B";
  EXPECT_EQ(cells(2), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(cells(3), (std::vector<std::string>{"B", "C"})) << "column 1 equal to column 0: no A";
  EXPECT_EQ(readFirstColumn(file).values, (std::vector<std::string>{"", "12", ""}));
}

TEST(GridExport, ButtonFlowNamesAddsExtensionAndReportsFailure) {
  GridModel g;
  fillList(g);
  std::string filter, shown;
  int asked = 0;
  const fs::path base = tempDir() / "chosen";
  auto ask = [&](const std::string& f, const std::string&) {
    filter = f;
    ++asked;
    return base.string();
  };
  auto show = [&](const std::string& m) { shown = m; };
  EXPECT_TRUE(exportGrid(g, ExportStyle::Rows, ask, show));
  EXPECT_EQ(filter, "Soubory *.xlsx|*.xlsx");
  EXPECT_TRUE(fs::exists(base.string() + ".xlsx"));
  EXPECT_EQ(shown, "Výstup byl uložen do souboru " + base.string() + ".xlsx.") << "as after a printout into a file";
  shown.clear();

  // The workbook extension replaces ".xls" rather than joining it.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"seznam.xls", "seznam.xlsx"}, {"seznam.XLS", "seznam.xlsx"}, {"seznam.xlsx", "seznam.xlsx"},
      {"Seznam.XLSX", "Seznam.XLSX"}, {"seznam", "seznam.xlsx"},     {"seznam.txt", "seznam.txt.xlsx"},
      {"k 1.1.2024", "k 1.1.2024.xlsx"}};
  for (const auto& [chosen, written] : names) EXPECT_EQ(workbookFileName(chosen), written) << chosen;
  const fs::path xls = tempDir() / "seznam.xls";
  EXPECT_TRUE(exportGrid(g, ExportStyle::Rows, [&](auto&, auto&) { return xls.string(); }, show));
  EXPECT_TRUE(fs::exists(tempDir() / "seznam.xlsx"));
  EXPECT_FALSE(fs::exists(tempDir() / "seznam.xls.xlsx"));
  EXPECT_EQ(shown, "Výstup byl uložen do souboru " + (tempDir() / "seznam.xlsx").string() + ".") << "the name written";

  shown.clear();
  EXPECT_FALSE(exportGrid(g, ExportStyle::Rows, [](auto&, auto&) { return std::string(); }, show));
  EXPECT_TRUE(shown.empty()) << "a cancelled dialog is silent";
  EXPECT_FALSE(GridDoExcelu("", g));

  const std::string bad = (tempDir() / "no-such-folder" / "x.xlsx").string();
  EXPECT_FALSE(exportGrid(g, ExportStyle::ListedParcels, [&](auto&, auto&) { return bad; }, show));
  EXPECT_NE(shown.find("Export do sešitu se nezdařil."), std::string::npos);
  EXPECT_FALSE(fs::exists(bad));
}

TEST(GridExport, ReplacingAFileTheSaveDialogDidNotNameIsAsked) {
  GridModel g;
  fillList(g);
  const fs::path dir = tempDir() / "replace";
  fs::create_directories(dir);
  const fs::path earlier = dir / "seznam.xlsx";
  { std::ofstream(earlier) << "earlier"; }
  FakeDialogs dialogs;
  // The user named "seznam.xls"; "seznam.xlsx" exists: asked, "Ne" keeps it.
  dialogs.answerFile((dir / "seznam.xls").string());
  dialogs.answerMessage(MessageAnswer::No);
  EXPECT_FALSE(exportGrid(g, ExportStyle::Rows, dialogs, "seznam.xlsx"));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].title, kExportTitle);
  EXPECT_EQ(dialogs.shown()[0].filter, kWorkbookFilter);
  EXPECT_EQ(dialogs.shown()[0].defaultText, "seznam.xlsx");
  EXPECT_EQ(dialogs.shown()[0].fileKind, FileKind::Export);
  EXPECT_EQ(dialogs.shown()[1].text, replaceQuestion(earlier.string()));
  EXPECT_EQ(readAll(earlier), "earlier");
  // "Ano": replaced.
  dialogs.clear();
  dialogs.answerFile((dir / "seznam.xls").string());
  dialogs.answerMessage(MessageAnswer::Yes);
  EXPECT_TRUE(exportGrid(g, ExportStyle::Rows, dialogs));
  EXPECT_EQ(readFirstColumn(earlier).values, (std::vector<std::string>{"Parcela", "+12/3", "st.5"}));
  // The name the save dialog gave (and asked about itself): no second
  // question, only where the workbook lies.
  dialogs.clear();
  dialogs.answerFile(earlier.string());
  EXPECT_TRUE(exportGrid(g, ExportStyle::Rows, dialogs));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[1].text, savedToFileMessage(earlier.string()));
  // A failure is said through the dialogs.
  dialogs.clear();
  dialogs.answerFile((dir / "no-such-folder" / "x.xlsx").string());
  EXPECT_FALSE(exportGrid(g, ExportStyle::Rows, dialogs));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].text.find("Export do sešitu se nezdařil."), std::string::npos);
}

TEST(GridExport, OpensInLibreOfficeWithCellsIntact) {
  ASSERT_TRUE(velan::testing::requireTool("soffice"));
  const QString soffice = QStandardPaths::findExecutable("soffice");
  GridModel g(3, 2);
  const char* texts[3][2] = {{"Parcela", "Vlastník"}, {"12/3", "+Novák"}, {"1.5", "Čejč Ňůž"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) g.setText(r, c, texts[r][c]);
  const fs::path dir = tempDir() / "lo";
  fs::create_directories(dir);
  const fs::path file = dir / "check.xlsx";
  ASSERT_TRUE(GridDoExcelu(file.string(), g));
  const QString profile = QString::fromStdString("file://" + (dir / "profile").string());
  const int rc = QProcess::execute(soffice, {"-env:UserInstallation=" + profile, "--headless", "--convert-to",
                                             "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                                             QString::fromStdString(dir.string()), QString::fromStdString(file.string())});
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(readAll(dir / "check.csv"), "Parcela,Vlastník\n12/3,+Novák\n1.5,Čejč Ňůž\n");
}
