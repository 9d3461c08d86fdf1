// Pagination: page header on every page, the table header repeated where a
// table continues, the line budget and the page file.
#include "report_fixture.h"

namespace velan::report::testing {
namespace {

const std::string kBlank = "\\pard\\par";

struct Pages : WriterTest {
  void SetUp() override {
    w.setPlatformCode("1");  // tab-stop rows, 70 lines a page
    w.InitReport(1);
  }
  // Closes the line file, keeps its lines and paginates.
  std::vector<std::string> paginate() {
    w.CloseLineFile();
    auto written = lineFileLines(w);
    EXPECT_TRUE(w.Paginate());
    return written;
  }
  std::vector<std::string> page(int p) {
    EXPECT_TRUE(w.ReadPage(p));
    return pageLines(w.pageText());
  }
  void paragraphs(int n, const std::string& prefix = "odstavec ") {
    for (int i = 1; i <= n; ++i) w.AddParagraph(prefix + std::to_string(i));
  }
  // A one-column table: its bold header and its rows.
  void table(int rows, const std::string& name = "Tabulka") {
    w.ResetTableFormat();
    w.SetColCount(1);
    w.SetRowCount(rows + 1);
    w.SetBoldRows(0);
    w.SetWidthString("3000");
    TextArray a{{name}};
    for (int i = 1; i <= rows; ++i) a.push_back({"řádek " + std::to_string(i)});
    w.AddArrayRows(a);
  }
};

TEST_F(Pages, ReportOfTitlesParagraphsAndAThreePageTable) {
  w.BeginPageHeader();
  w.AddTitle("Soupis parcel");
  w.AddTitle("Katastrální území: Kocourkov");
  w.AddTitle("k datu 14.12.2026");
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetWidthString("2000|4000");
  w.AddRecord("Obec:|Kocourkov");
  w.AddRecord("Okres:|Horní Dolní");
  w.AddParagraph();
  w.EndPageHeader();
  ASSERT_EQ(w.blocks()[0].firstLine, 1);
  ASSERT_EQ(w.blocks()[0].lineCount, 6);
  w.AddParagraph("Parcely katastrálního území podle čísla.");

  w.ResetTableFormat();
  w.SetColCount(3);
  w.SetRowCount(121);
  w.SetBoldRows(0);
  w.SetWidthString("1500|3000|2000");
  TextArray rows{{"Parcela", "Druh pozemku", "Výměra"}};
  for (int i = 1; i <= 120; ++i) rows.push_back({std::to_string(i), "orná půda", std::to_string(i * 10)});
  w.AddArrayRows(rows);
  w.AddParagraph();
  w.AddParagraph("Konec sestavy");
  const auto written = paginate();

  // The lines as written, in the writer's exact form.
  ASSERT_EQ(written.size(), 130u);
  EXPECT_EQ(written[0], "\\pard\\qc\\b Soupis parcel\\b0\\par\\ql");
  const std::string borders = "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx";
  EXPECT_EQ(written[3], "\\trowd\\trgaph40\\trleft566" + borders + "2566" + borders + "6566" +
                            "\t\\pard\\intbl Obec:\\cell\\pard\\intbl Kocourkov\\cell\\pard\\intbl"
                            "\\tx566\\tx2566\\tx6566\\row");
  EXPECT_EQ(written[5], kBlank);
  EXPECT_EQ(written[6], "\\pard\\li566\\ql Parcely katastrálního území podle čísla.\\par");
  const std::string def = "\\trowd\\trgaph40\\trleft566" + borders + "2066" + borders + "5066" + borders + "7066\t";
  const std::string stops = "\\tx566\\tx2066\\tx5066\\tx7066\\row";
  const std::string header = def +
                             "\\pard\\intbl\\b Parcela\\b0\\cell\\pard\\intbl\\b Druh pozemku\\b0\\cell"
                             "\\pard\\intbl\\b Výměra\\b0\\cell\\pard\\intbl" +
                             stops;
  EXPECT_EQ(written[7], header);
  EXPECT_EQ(written[8], def +
                            "\\pard\\intbl 1\\cell\\pard\\intbl orná půda\\cell\\pard\\intbl 10\\cell\\pard\\intbl" +
                            stops);
  EXPECT_EQ(written[129], "\\pard\\li566\\ql Konec sestavy\\par");
  ASSERT_EQ(w.blocks().size(), 2u);
  EXPECT_EQ(w.blocks()[1].firstLine, 8);
  EXPECT_EQ(w.blocks()[1].lineCount, 1);

  // 124 body lines: 54 on page 1 (70 - 10 - 6), 53 on the pages that repeat the header.
  ASSERT_EQ(w.pageCount(), 3);
  std::vector<std::string> body;
  for (int p = 1; p <= 3; ++p) {
    const auto lines = page(p);
    ASSERT_EQ(lines.size(), 80u) << "page " << p;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], kBlank);
    // The page header stands on every page.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[3 + i], written[i]) << "page " << p;
    std::size_t first = 9;
    if (p > 1) {
      EXPECT_EQ(lines[9], header) << "page " << p;
      first = 10;
    }
    for (std::size_t i = 63; i < 80; ++i) EXPECT_EQ(lines[i], kBlank);
    body.insert(body.end(), lines.begin() + static_cast<long>(first), lines.begin() + 63);
  }
  // Every body line once and in order, then padding.
  ASSERT_GE(body.size(), 124u);
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 124),
            std::vector<std::string>(written.begin() + 6, written.end()));
  for (std::size_t i = 124; i < body.size(); ++i) EXPECT_EQ(body[i], kBlank);
  // Page 1 ends with row 52, page 2 begins with row 53.
  EXPECT_NE(page(1)[62].find("\\pard\\intbl 52\\cell"), std::string::npos);
  EXPECT_NE(page(2)[10].find("\\pard\\intbl 53\\cell"), std::string::npos);
  // The line file is consumed.
  EXPECT_FALSE(std::filesystem::exists(w.lineFile()));
  EXPECT_FALSE(w.ReadPage(0));
  EXPECT_FALSE(w.ReadPage(4));
}

TEST_F(Pages, OnePageIsPaddedAndAFullPageMakesNoEmptyOne) {
  paragraphs(3);
  paginate();
  ASSERT_EQ(w.pageCount(), 1);
  auto lines = page(1);
  ASSERT_EQ(lines.size(), 80u);
  EXPECT_EQ(lines[5], "\\pard\\li566\\ql odstavec 3\\par");
  EXPECT_EQ(lines[6], kBlank);

  w.InitReport(1);
  paragraphs(60);
  paginate();
  EXPECT_EQ(w.pageCount(), 1);

  w.InitReport(1);
  paragraphs(61);
  paginate();
  EXPECT_EQ(w.pageCount(), 2);
  EXPECT_EQ(page(2)[3], "\\pard\\li566\\ql odstavec 61\\par");
}

TEST_F(Pages, HeaderOnTheLastBodyLineMovesToTheNextPage) {
  paragraphs(59);
  table(3);
  const auto written = paginate();
  ASSERT_EQ(w.pageCount(), 2);
  auto p1 = page(1);
  EXPECT_EQ(p1[3 + 58], written[58]);
  EXPECT_EQ(p1[3 + 59], kBlank);
  auto p2 = page(2);
  EXPECT_EQ(p2[3], written[59]);  // the header at the top of the next page
  EXPECT_EQ(p2[4], written[60]);  // followed by the table's first row
  EXPECT_EQ(p2[6], written[62]);
}

TEST_F(Pages, HeaderOnTheSecondToLastLineKeepsOneRow) {
  paragraphs(58);
  table(3);
  const auto written = paginate();
  ASSERT_EQ(w.pageCount(), 2);
  auto p1 = page(1);
  EXPECT_EQ(p1[3 + 58], written[58]);
  EXPECT_EQ(p1[3 + 59], written[59]);
  auto p2 = page(2);
  EXPECT_EQ(p2[3], written[58]);  // repeated
  EXPECT_EQ(p2[4], written[60]);
}

TEST_F(Pages, EndedTableIsNotRepeated) {
  table(57);           // lines 1-58: header and rows, the last row on line 58
  w.AddParagraph();    // line 59 ends the table
  paragraphs(3);       // 60-62
  table(5, "Druhá");   // starts on page 2
  const auto written = paginate();
  ASSERT_EQ(w.pageCount(), 2);
  auto p2 = page(2);
  EXPECT_EQ(p2[3], written[60]);
  EXPECT_EQ(p2[5], written[62]);
}

TEST_F(Pages, TwoHeaderRowsAreRepeatedAsTwoLines) {
  w.ResetTableFormat();
  w.SetColCount(1);
  w.SetRowCount(102);
  w.SetBoldRows(0);
  w.SetBoldRows(1);
  w.SetWidthString("3000");
  TextArray a{{"Hlava"}, {"podhlava"}};
  for (int i = 1; i <= 100; ++i) a.push_back({std::to_string(i)});
  w.AddArrayRows(a);
  const auto written = paginate();
  ASSERT_EQ(w.pageCount(), 2);
  auto p2 = page(2);
  EXPECT_EQ(p2[3], written[0]);
  EXPECT_EQ(p2[4], written[1]);
  // 60 lines on page 1 (2 header lines and 58 rows), 58 body lines on page 2.
  EXPECT_EQ(p2[5], written[60]);
  EXPECT_EQ(p2[5 + 41], written[101]);
  EXPECT_EQ(p2.size(), 80u);
}

TEST_F(Pages, OversizedPageHeaderStillEndsWithOneBodyLineAPage) {
  w.BeginPageHeader();
  paragraphs(75, "hlavička ");
  w.EndPageHeader();
  paragraphs(3);
  paginate();
  ASSERT_EQ(w.pageCount(), 3);
  const auto p3 = page(3);
  EXPECT_EQ(p3[3 + 75], "\\pard\\li566\\ql odstavec 3\\par");
}

TEST_F(Pages, PageIndexGrowsBeyondTwoThousandPages) {
  w.BeginPageHeader();
  paragraphs(59, "h");
  w.EndPageHeader();
  paragraphs(2100, "r");
  paginate();
  ASSERT_EQ(w.pageCount(), 2100);
  EXPECT_EQ(w.pageOffsets().size(), 2100u);
  EXPECT_EQ(page(2100)[3 + 59], "\\pard\\li566\\ql r2100\\par");
  EXPECT_EQ(page(1)[3 + 59], "\\pard\\li566\\ql r1\\par");
}

TEST_F(Pages, LandscapePagesTakeFewerLines) {
  int orientation = 2;
  w.InitReport(1, orientation);
  paragraphs(45);
  paginate();
  // 51 lines a landscape page: 41 body lines.
  ASSERT_EQ(w.pageCount(), 2);
  EXPECT_EQ(page(2)[3], "\\pard\\li566\\ql odstavec 42\\par");
}

}  // namespace
}  // namespace velan::report::testing
