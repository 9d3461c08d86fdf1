// Pagination: page header on every page, the table header repeated where a
// table continues, the line budget and the page file.
#include <algorithm>
#include <functional>

#include "platform/grid_model.h"
#include "report_fixture.h"

namespace velan::report::testing {
namespace {

const std::string kBlank = "\\pard\\par";

struct Pages : WriterTest {
  void SetUp() override {
    // Tab-stop rows; a printable height of 68 lines of 240 twips gives 70
    // lines a page (the last two the page number's).
    w.setPlatformCode("1");
    host.printableHeight = 68 * 240.0;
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
  EXPECT_FALSE(w.lineFileOpen());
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

// What belongs together stands on one page: a record whose cell wraps, a
// heading with the table below it, a parcel row with its first owner line.
// Each case fills page 1 with paragraphs up to the line given (60 body
// lines a page), then writes the run; `firstOnPage2` is the written line
// (0-based) that page 2 begins with after any repeated header, and
// `blanksOnPage1` how many blank lines end page 1.
struct KeptRun {
  const char* name;
  int paragraphsBefore;
  std::function<void(ReportWriter&)> write;
  std::size_t firstOnPage2;
  int blanksOnPage1;
};

TEST_F(Pages, WhatBelongsTogetherMovesWholeToTheNextPage) {
  // A one-column table 1000 twips wide: "aaaa bbbb cccc" wraps to three lines.
  const auto table = [](ReportWriter& w, TextArray rows, bool header) {
    w.ResetTableFormat();
    w.SetColCount(1);
    w.SetRowCount(static_cast<long>(rows.size()));
    if (header) w.SetBoldRows(0);
    w.SetWidthString("1000");
    w.AddArrayRows(rows);
  };
  // Captions, then two parcels, each with an owner line across the row.
  platform::GridModel spanning(5, 3);
  spanning.setText(0, 0, "Parcela");
  spanning.setText(0, 1, "Výměra");
  for (int r : {1, 3}) {
    spanning.setText(r, 0, "st." + std::to_string(r));
    spanning.setText(r, 1, "120");
    for (int c = 0; c < 3; ++c) spanning.setText(r + 1, c, "OFO Novák Jan");
  }
  const std::vector<KeptRun> cases = {
      // Line 60 is the first of a record's three lines.
      {"record", 59, [&](ReportWriter& w) { table(w, {{"aaaa bbbb cccc"}}, false); }, 59, 1},
      {"record in a table", 57,
       [&](ReportWriter& w) { table(w, {{"Hlava"}, {"jedna"}, {"aaaa bbbb cccc"}}, true); }, 59, 1},
      // A bold paragraph, the table's header and its first record.
      {"heading", 58,
       [&](ReportWriter& w) {
         w.SetBold(-1);
         w.AddParagraph("Nadpis");
         w.SetBold(0);
         table(w, {{"Hlava"}, {"jedna"}}, true);
       },
       58, 2},
      // A header record written as a text, with a wrapping first record.
      {"header record", 58,
       [&](ReportWriter& w) {
         w.ResetTableFormat();
         w.SetColCount(1);
         w.SetWidthString("1000");
         w.SetBoldRows("Hlava");
         w.AddRecord("aaaa bbbb");
       },
       58, 2},
      // The second parcel row on the last line, its owner line below it.
      {"parcel and owner", 56,
       [&](ReportWriter& w) {
         w.ResetTableFormat();
         w.SetColCount(3);
         w.SetRowCount(5);
         w.SetBoldRows(0);
         w.SetWidthString("2000|2000|2000");
         w.AddGridRowsSpanning(spanning);
       },
       59, 1},
  };
  for (const KeptRun& k : cases) {
    SCOPED_TRACE(k.name);
    w.InitReport(1);
    paragraphs(k.paragraphsBefore);
    k.write(w);
    const auto written = paginate();
    ASSERT_EQ(w.pageCount(), 2);
    const auto p1 = page(1);
    for (int i = 0; i < k.blanksOnPage1; ++i) EXPECT_EQ(p1[static_cast<std::size_t>(3 + 59 - i)], kBlank) << i;
    EXPECT_NE(p1[static_cast<std::size_t>(3 + 59 - k.blanksOnPage1)], kBlank);
    const auto p2 = page(2);
    // After a table header repeated on page 2 (a line of the header block).
    std::size_t top = 3;
    while (top < p2.size() && p2[top] != written[k.firstOnPage2] &&
           std::find(written.begin(), written.begin() + static_cast<long>(k.firstOnPage2), p2[top]) !=
               written.begin() + static_cast<long>(k.firstOnPage2))
      ++top;
    EXPECT_EQ(p2[top], written[k.firstOnPage2]);
    // Every written line stands once on the pages, in order.
    std::vector<std::string> body(p1.begin() + 3, p1.begin() + 63);
    body.insert(body.end(), p2.begin() + static_cast<long>(top), p2.begin() + 63);
    body.erase(std::remove(body.begin(), body.end(), kBlank), body.end());
    EXPECT_EQ(body, written);
  }
}

TEST_F(Pages, ARunLongerThanAPageIsCutWhereThePageEnds) {
  // A page header of 57 lines leaves three body lines a page; a heading with
  // a four-line record cannot move whole, so it begins where it stands.
  w.BeginPageHeader();
  paragraphs(57, "hlavička ");
  w.EndPageHeader();
  w.AddParagraph("první");
  w.SetBold(-1);
  w.AddParagraph("Nadpis");
  w.SetBold(0);
  w.ResetTableFormat();
  w.SetColCount(1);
  w.SetWidthString("1000");
  w.AddRecord("aaaa bbbb cccc dddd");
  const auto written = paginate();
  ASSERT_EQ(w.keptTogether().size(), 1u);
  EXPECT_EQ(w.keptTogether()[0].firstLine, 59);
  EXPECT_EQ(w.keptTogether()[0].lineCount, 5);
  ASSERT_EQ(w.pageCount(), 2);
  EXPECT_EQ(page(1)[3 + 57], written[57]);
  EXPECT_EQ(page(1)[3 + 58], written[58]);
  EXPECT_EQ(page(1)[3 + 59], written[59]);
  EXPECT_EQ(page(2)[3 + 57], written[60]);
}

// A record of a hundred lines (a cell that wraps so far) is printed whole:
// from where it stands over the next pages, each of them under the table's
// header row, every line once and in order.
TEST_F(Pages, ARecordTallerThanAPageGoesOnUnderItsHeader) {
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetRowCount(1);
  w.SetBoldRows(0);
  w.SetWidthString("3000|400");
  w.AddArrayRows(TextArray{{"Jméno", "x"}});
  std::string tall = "a0";
  for (int i = 1; i < 100; ++i) tall += " a" + std::to_string(i % 10);
  w.AddRecord("první|" + tall);
  w.AddRecord("druhý|b");
  w.AddParagraph("konec");
  const auto written = paginate();
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(written.size(), 1u + 100 + 1 + 1);
  // 60 body lines a page: the header and 59 lines of the record, then the
  // header again above the rest.
  ASSERT_EQ(w.pageCount(), 2);
  std::vector<std::string> body;
  for (int p = 1; p <= 2; ++p) {
    const auto lines = page(p);
    EXPECT_EQ(lines[3], written[0]) << "the header on page " << p;
    for (std::size_t k = 4; k < lines.size(); ++k)
      if (lines[k] != kBlank) body.push_back(lines[k]);
  }
  EXPECT_EQ(body, std::vector<std::string>(written.begin() + 1, written.end()));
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
