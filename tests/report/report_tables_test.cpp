// Tables of the report writer: widths, records, grid rows and their messages.
#include <algorithm>
#include <map>
#include <memory>

#include "report/rtf_page.h"
#include "report_fixture.h"

namespace velan::report::testing {
namespace {

const std::string kBorders =
    "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx";
const std::string kRowDef = "\\trowd\\trgaph40\\trleft566";

struct TestGrid : ReportGrid {
  TextArray cells;
  std::vector<double> widths;
  std::string TextMatrix(long r, long c) const override {
    return static_cast<std::size_t>(r) < cells.size() && static_cast<std::size_t>(c) < cells[r].size() ? cells[r][c]
                                                                                                        : "";
  }
  double ColWidth(long c) const override {
    return static_cast<std::size_t>(c) < widths.size() ? widths[c] : 1000;
  }
};

struct Tables : WriterTest {
  void SetUp() override {
    w.setPlatformCode("2");
    w.InitReport(1);
  }
  void table(int cols, std::string_view widths) {
    w.ResetTableFormat();
    w.SetColCount(cols);
    w.SetWidthString(widths);
  }
  std::vector<std::string> lines() {
    w.CloseLineFile();
    return lineFileLines(w);
  }
};

TEST_F(Tables, PlainRowAndHiddenColumn) {
  table(3, "1000|0|2000");
  w.AddRecord("a|skryto|c");
  EXPECT_EQ(lines(), (std::vector<std::string>{kRowDef + kBorders + "1566" + kBorders + "3566" +
                                               "\\pard\\intbl a\\cell\\pard\\intbl c\\cell\\pard\\intbl\\row"}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(Tables, TabStopRowsCarryOneStopMoreThanColumns) {
  w.setPlatformCode("1");
  w.InitReport(1);
  table(3, "1000|0|2000");
  w.SetBold(-1);
  w.AddRecord("a|b|c");
  EXPECT_EQ(lines(), (std::vector<std::string>{kRowDef + kBorders + "1566" + kBorders + "3566" + "\t" +
                                               "\\pard\\intbl\\b a\\b0\\cell\\pard\\intbl\\b c\\b0\\cell" +
                                               "\\pard\\intbl\\tx566\\tx1566\\tx1566\\tx3566\\row"}));
}

TEST_F(Tables, WrappedCellsGiveOneRowLinePerLine) {
  // Column 700 wide: five characters and two blanks a line.
  table(3, "700|700|700");
  w.AddRecord("a|bbb ccc ddd|eee fff");
  const auto out = lines();
  ASSERT_EQ(out.size(), 3u);
  const std::string def = kRowDef + kBorders + "1266" + kBorders + "1966" + kBorders + "2666";
  EXPECT_EQ(out[0], def + "\\pard\\intbl a\\cell\\pard\\intbl bbb\\cell\\pard\\intbl eee\\cell\\pard\\intbl\\row");
  EXPECT_EQ(out[1], def + "\\pard\\intbl \\cell\\pard\\intbl ccc\\cell\\pard\\intbl fff\\cell\\pard\\intbl\\row");
  EXPECT_EQ(out[2], def + "\\pard\\intbl \\cell\\pard\\intbl ddd\\cell\\pard\\intbl \\cell\\pard\\intbl\\row");
  EXPECT_EQ(w.lineCount(), 3);
}

TEST_F(Tables, ARecordOfTwelveLinesOrMoreIsWrittenWhole) {
  // Column 400 wide: one "a" a line.
  table(1, "400");
  std::string eleven = "a", twelve = "a", forty = "a";
  for (int i = 1; i < 11; ++i) eleven += " a";
  for (int i = 1; i < 12; ++i) twelve += " a";
  for (int i = 1; i < 40; ++i) forty += " a";
  w.AddRecord(eleven);
  EXPECT_EQ(w.lineCount(), 11);
  w.AddRecord(twelve);
  EXPECT_EQ(w.lineCount(), 23);
  w.AddRecord(forty);
  EXPECT_EQ(w.lineCount(), 63);
  EXPECT_TRUE(host.messages.empty()) << host.messages.front();
  EXPECT_FALSE(w.tableAborted());
  // The tables after it are written too.
  w.AddRecord("a");
  w.SetRowCount(1);
  w.AddArrayRows(TextArray{{"x"}});
  w.AddParagraph("Dále");
  const auto out = lines();
  ASSERT_EQ(out.size(), 66u);
  for (std::size_t k = 11; k < 23; ++k) EXPECT_NE(out[k].find("\\pard\\intbl a\\cell"), std::string::npos) << k;
  EXPECT_NE(out[64].find("\\pard\\intbl x\\cell"), std::string::npos);
}

TEST_F(Tables, ColumnCountMismatchesAreReported) {
  table(2, "100|200|300");
  EXPECT_EQ(host.messages.back(), "SetWidthString - Nesouhlas v poctu sloupcu: 2 3");
  EXPECT_TRUE(w.tableAborted());

  // A new report clears the abort.
  w.InitReport(1);
  EXPECT_FALSE(w.tableAborted());
  table(2, "1000|1000");
  // The report goes on: a wrong count of caps aborts only its tables.
  w.SetMaxWidthString("1");
  EXPECT_EQ(host.messages.back(), "SetMaxWidthString - Nesouhlas v poctu sloupcu: 2 1");
  EXPECT_TRUE(w.tableAborted());
  w.AddParagraph("x");
  EXPECT_EQ(w.lineCount(), 1);

  w.InitReport(1);
  table(2, "1000|1000");
  w.AddRecord("a|b|c");
  EXPECT_EQ(host.messages.back(), "AddRecord - Nesouhlas v poctu sloupcu: 2 3");
  EXPECT_EQ(w.lineCount(), 1);  // written from its first two fields
  w.AddRecord("a|b");
  EXPECT_EQ(w.lineCount(), 1);

  w.InitReport(1);
  table(2, "1000|1000");
  TextArray arr;
  w.SetTableHeader("a", arr, 0);
  EXPECT_EQ(host.messages.back(), "SetTableHeader - Nesouhlas v poctu sloupcu: 2 1");

  w.InitReport(1);
  table(2, "1000|1000");
  EXPECT_EQ(w.GetColWidth(2), 1000);
  EXPECT_EQ(w.GetColWidth(0), 0);
  EXPECT_EQ(host.messages.back(), "GetColWidth: špatné číslo sloupce: 0");
  EXPECT_TRUE(w.tableAborted());
}

TEST_F(Tables, WidthsCapsAndStretch) {
  table(3, "1000.5|2000|3000");
  EXPECT_EQ(w.colWidths(), (std::vector<double>{1000, 2000, 3000}));
  w.SetWidthString(" | 2500 |");
  EXPECT_EQ(w.colWidths(), (std::vector<double>{1000, 2500, 3000}));
  w.SetMaxWidthString("1500||0");
  EXPECT_EQ(w.colWidths(), (std::vector<double>{1000, 2500, 0}));
  // At or below the page width nothing changes.
  w.SetStretchColumn(2);
  EXPECT_EQ(w.colWidths()[1], 2500);
  // Page width 10774: the stretch column gives up the excess.
  w.SetWidthString("6000|6000|0");
  w.SetStretchColumn(2);
  EXPECT_EQ(w.colWidths()[1], 4774);
  EXPECT_TRUE(host.messages.empty());
  w.SetWidthString("11000|500|0");
  w.SetStretchColumn(2);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Šířka sloupce 2 je -226"}));
  w.SetWidthString("11000|500|0");
  w.SetStretchColumn(2, 1);
  EXPECT_EQ(host.messages.size(), 1u);
}

// On paper a list wider than the page shares it by the rule of every
// printout: each column at least as wide as its widest word (the caption
// broken at its blanks and full stops), and its widest cell whole where the
// page allows, the columns whose texts need the least more first and the
// stretch column last; it takes the rest of the page (10774). In every
// case the widths fill the page and no number (a word with a digit) or
// word of a caption is narrower than its column's widest, so none breaks.
TEST_F(Tables, ColumnsFittedToThePageAroundTheStretchColumn) {
  const std::string name(80, 'j');
  // Each fitted column: its text and the room of a cell (three blanks and
  // what is spared, 321 twips here).
  const double R = w.cellRoom();
  ASSERT_EQ(R, 321);
  const struct {
    const char* what;
    TextArray cells;
    std::vector<double> widths;  // none: the properties alone
  } cases[] = {
      // The names take the rest: the share (2800 more than its widest
      // word) would leave them less than half the room, so it wraps.
      {"wider than the page: the names take what the others leave",
       {{"LV", "Jméno", "Podíl", "Pol.VZ"}, {"12", name, "Příslušnost hospodařit s majetkem státu", "V-50769/2024-123"}},
       {200 + R, 10774 - (200 + R) - (1100 + R) - (1600 + R), 1100 + R, 1600 + R}},
      {"the names whole, the next column short takes what is left",
       {{"LV", "Jméno", "Poslední změna vlastníka", "X"}, {"12", name, "1/2 a mnoho dalšího textu navíc", "x"}},
       {200 + R, 8000 + R, 10774 - (200 + R) - (8000 + R) - (100 + R), 100 + R}},
      // The stretch column needs nothing more: the use (4700 more than its
      // widest word) is whole, the kind of land (5100) wraps in the rest.
      {"the columns that need the least more are made whole first",
       {{"Druh pozemku", "Využití", "Počet parcel", "X"},
        {"zastavěná plocha a nádvoří, velmi dlouhý název druhu pozemku", "rybník",
         "koryto vodního toku přirozené nebo upravené a ještě něco", "x"}},
       {10774 - (700 + R) - (5600 + R) - (100 + R), 700 + R, 5600 + R, 100 + R}},
      {"narrower than the page: nothing is capped, the stretch column widens",
       {{"LV", "Jméno", "Podíl", "Pol.VZ"}, {"12", "Novák Jan", "1/2 a 3/4 spoluvlastnictví", "V-1/2024"}},
       {200 + R, 10774 - (200 + R) - (2600 + R) - (800 + R), 2600 + R, 800 + R}},
      // The widest words pass the page: the names give way first, their
      // words broken down to their caption's, and the rest is shared as
      // when they fit; the LV number and the code stay whole.
      {"words that pass the page: the names give way, numbers and codes stay whole",
       {{"LV", "Jméno", "Podíl", "Pol.VZ"},
        {"10001", name, "Příslušnost hospodařit s majetkem státu", "V-50769/2024-123-4567890123456789"}},
       {500 + R, 10774 - (500 + R) - (1100 + R) - (3300 + R), 1100 + R, 3300 + R}},
      // Words that pass the page even when the names give way: the other
      // two give way too, each still as wide as its caption, and the LV
      // number stays whole.
      {"words that pass the page even without the names': the others give way too",
       {{"LV", "Jméno", "Podíl", "Pol.VZ"}, {"10001", name, std::string(60, 'p'), std::string(60, 'v')}},
       {}},
  };
  // A two-row list, its caption row bold, fitted to the page.
  const auto fit = [this](const TextArray& cells, std::vector<double> gridWidths = {}) {
    TestGrid g;
    g.cells = cells;
    g.widths = std::move(gridWidths);
    w.ResetTableFormat();
    w.SetColCount(4);
    w.SetRowCount(2);
    w.SetBoldRows(0);
    w.FitWidthsToGrid(g);
    w.FitColumnsToPage(2);
    return g;
  };
  // How wide a word stands whole in a fitted column.
  const auto whole = [R](const std::string& word) { return 100.0 * platform::charCount(word) + R; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.messages.clear();
    fit(c.cells);
    const std::vector<double>& got = w.colWidths();
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t k = 0; k < c.widths.size(); ++k) EXPECT_NEAR(got[k], c.widths[k], 1e-6) << k;
    double sum = 0;
    for (double width : got) sum += width;
    EXPECT_NEAR(sum, 10774, 1e-6);
    for (std::size_t k = 0; k < got.size(); ++k) {
      // A caption's word may go on after a full stop ("Pol." above "VZ").
      for (const std::string& word : platform::splitCopies(c.cells[0][k], ' '))
        for (std::size_t from = 0; from < word.size();) {
          const std::size_t stop = word.find('.', from);
          const std::size_t to = stop == std::string::npos ? word.size() : stop + 1;
          EXPECT_GE(got[k], whole(word.substr(from, to - from))) << "caption word " << word;
          from = to;
        }
      for (std::size_t r = 1; r < c.cells.size(); ++r)
        for (const std::string& word : platform::splitCopies(c.cells[r][k], ' '))
          if (word.find_first_of("0123456789") != std::string::npos) {
            EXPECT_GE(got[k], whole(word)) << word;
          }
    }
    EXPECT_TRUE(host.messages.empty());
  }
  // Where the words pass the page even without the names', every column
  // of a long word gives way: its word breaks.
  fit(cases[5].cells);
  for (const std::size_t k : {1u, 2u, 3u}) EXPECT_LT(w.colWidths()[k], whole(cases[5].cells[1][k])) << k;
  // A stretch column left without width (hidden in the grid) is reported,
  // without a warning when asked so; a column outside the table changes
  // nothing.
  fit(cases[5].cells, {1000, 0, 1000, 1000});
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Šířka sloupce 2 je 0"}));
  w.FitColumnsToPage(2, 1);
  EXPECT_EQ(host.messages.size(), 1u);
  const std::vector<double> before = w.colWidths();
  w.FitColumnsToPage(5);
  EXPECT_EQ(w.colWidths(), before);

  // The share wraps between its words.
  w.AddGridRows(fit(cases[0].cells));
  std::vector<std::string> shares;
  for (const auto& l : lines()) {
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) at = l.find("\\pard\\intbl", at + 1);
    const std::size_t end = l.find("\\cell", at);
    if (at != std::string::npos && end != std::string::npos) shares.push_back(l.substr(at + 11, end - at - 11));
  }
  EXPECT_EQ(shares,
            (std::vector<std::string>{"\\b Podíl\\b0", " Příslušnost", " hospodařit", " s majetkem", " státu"}));
}

// A word wider than its fitted cell (the names of a list that gives way)
// is broken where the line ends, so the record has as many row lines as
// the page shows; the number beside it stays whole.
TEST_F(Tables, AWordWiderThanItsFittedCellIsBrokenWhereTheLineEnds) {
  TestGrid g;
  const std::string word(80, 'j');
  g.cells = {{"LV", "Jméno"}, {"10001", "a " + word + " b"}};
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetRowCount(2);
  w.SetBoldRows(0);
  w.FitWidthsToGrid(g);
  // The names 2000 wide: their cell's room (less 321) holds 16 characters.
  w.SetMaxWidthString("|2000");
  w.AddGridRows(g);
  std::vector<std::string> lv, names;
  for (const auto& l : lines()) {
    const std::size_t first = l.find("\\pard\\intbl");
    const std::size_t second = l.find("\\pard\\intbl", first + 1);
    lv.push_back(l.substr(first + 11, l.find("\\cell", first) - first - 11));
    names.push_back(l.substr(second + 11, l.find("\\cell", second) - second - 11));
  }
  const std::string piece = " " + word.substr(0, 16);
  EXPECT_EQ(names, (std::vector<std::string>{"\\b Jméno\\b0", " a", piece, piece, piece, piece, piece, " b"}));
  EXPECT_EQ(lv, (std::vector<std::string>{"\\b LV\\b0", " 10001", " ", " ", " ", " ", " ", " "}));
}

// The texts of the cells of a written row line (not bold, not aligned
// right), left to right, without the blanks around them.
std::vector<std::string> cellTexts(const std::string& line) {
  const std::string open = "\\pard\\intbl";
  std::vector<std::string> out;
  for (std::size_t at = line.find(open); at != std::string::npos; at = line.find(open, at + 1)) {
    const std::size_t end = line.find("\\cell", at);
    if (end == std::string::npos) break;
    out.push_back(platform::trimSpaces(line.substr(at + open.size(), end - at - open.size())));
  }
  return out;
}

// An owner list whose names are of a word wider than the page allows and
// whose share column holds a word so long that the page is too narrow even
// when the names give way: the share column gives way too, its word
// broken, and so do the names; the LV, the birth number, the proceeding
// and the date of the last change each stand whole on one line of its
// cell.
TEST_F(Tables, NumbersStandWholeWhenTheNamesAndAnotherColumnGiveWay) {
  const std::string name = "WohnungsbaugenossenschaftenGrundstücksverwaltungsfirmaMühlenwerksgenossenschaften";
  const std::string share = "Spoluvlastnickýpodílnaspolečnýchčástechdomuapozemku";
  TestGrid g;
  g.cells = {{"LV", "Jméno - název", "Podíl", "RČ/IČO", "Pol.VZ", "Posl.změna"},
             {"10001", name, share, "700101/1234", "V-50769/2024-123", "15.03.2024"}};
  w.ResetTableFormat();
  w.SetColCount(6);
  w.SetRowCount(2);
  w.SetBoldRows(0);
  w.FitWidthsToGrid(g);
  w.FitColumnsToPage(2);
  double sum = 0;
  for (double width : w.colWidths()) sum += width;
  EXPECT_NEAR(sum, 10774, 1e-6);
  w.AddGridRows(g);
  // The lines of each column's cell in the record (the bold lines above
  // it are the captions).
  std::vector<std::vector<std::string>> printed(6);
  for (const std::string& row : lines()) {
    if (row.find("\\b0") != std::string::npos) continue;
    const std::vector<std::string> cells = cellTexts(row);
    ASSERT_EQ(cells.size(), 6u) << row;
    for (std::size_t k = 0; k < 6; ++k)
      if (!cells[k].empty()) printed[k].push_back(cells[k]);
  }
  for (const std::size_t k : {0u, 3u, 4u, 5u})
    EXPECT_EQ(printed[k], std::vector<std::string>{g.cells[1][k]}) << g.cells[0][k];
  // The names and the share broken, nothing of them lost.
  for (const std::size_t k : {1u, 2u}) {
    EXPECT_GT(printed[k].size(), 1u) << g.cells[0][k];
    std::string joined;
    for (const std::string& piece : printed[k]) joined += piece;
    EXPECT_EQ(joined, g.cells[1][k]);
  }
}

// Right-aligned cells (areas, counts) and their caption end one blank
// before the cell's edge; the others stay left.
TEST_F(Tables, RightAlignedColumns) {
  table(3, "1000|1000|1000");
  w.SetRightAligned(2);
  w.SetRightAligned(9);  // outside the table: nothing
  w.SetBold(-1);
  w.AddRecord("Parcela|Výměra|LV");
  w.SetBold(0);
  w.AddRecord("st.5|120|12");
  w.ResetTableFormat();
  w.AddRecord("st.6|7|1");
  const auto l = lines();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_NE(l[0].find("\\pard\\intbl\\b Parcela\\b0\\cell\\pard\\intbl\\qr\\ri100\\b Výměra\\b0\\cell"
                      "\\pard\\intbl\\b LV"),
            std::string::npos)
      << l[0];
  EXPECT_NE(l[1].find("\\pard\\intbl st.5\\cell\\pard\\intbl\\qr\\ri100 120\\cell\\pard\\intbl 12\\cell"),
            std::string::npos)
      << l[1];
  EXPECT_EQ(l[2].find("\\qr"), std::string::npos) << "a new table is left-aligned";
}

// Between the texts of two neighbouring columns of a list (columns fitted
// to their texts) stand at least three blanks (300 twips here: a blank and
// the gap between two columns), whichever way each is aligned, also where a
// column is capped narrower than its text and the text breaks; the page
// drawn as the preview and the printer draw it.
TEST_F(Tables, NeighbouringTextsOfAListStandThreeBlanksApart) {
  TextArray cells = {{"Parcela", "Výměra", "ČP-E", "LV", "Využití"},
                     {"st.6", "516", "82", "146", "rodinný dům"},
                     {"47/3", "63427", "30/1", "10001", "trvalý travní porost a ještě delší text"}};
  const struct {
    const char* what;
    std::vector<int> right;  // 1-based
    std::string caps;
  } cases[] = {
      {"every column left", {}, ""},
      {"numbers right beside numbers", {2, 3, 4}, ""},
      {"right beside left on both sides", {2, 4}, ""},
      {"a column narrower than its text", {2, 4}, "||||1500"},
      {"a right column narrower than its caption", {2, 4}, "|650|||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.InitReport(1);
    w.ResetTableFormat();
    w.SetColCount(5);
    w.SetRowCount(3);
    w.SetBoldRows(0);
    w.FitWidthsToArray(cells);
    if (!c.caps.empty()) w.SetMaxWidthString(c.caps);
    for (const int col : c.right) w.SetRightAligned(col);
    w.AddArrayRows(cells);
    std::string page;
    for (const std::string& l : lines()) page += l;
    platform::RecordedSurface drawn(std::make_shared<platform::FixedWidthMeasurer>(), kA4Width, kA4Height);
    RenderPage("{" + page + "}", drawn, 1, false);
    ASSERT_EQ(drawn.pages().size(), 1u);
    // The texts of each printed line, left to right (the page number aside).
    std::map<double, std::vector<const platform::TextOp*>> byLine;
    for (const platform::TextOp* t : drawn.pages()[0].texts())
      if (t->y < kA4Height - 1440) byLine[t->y].push_back(t);
    int pairs = 0;
    for (auto& [y, texts] : byLine) {
      std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->x < b->x; });
      for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
        platform::FixedWidthMeasurer m(texts[k]->font);
        const double end = texts[k]->x + m.textWidth(texts[k]->text);
        EXPECT_GE(texts[k + 1]->x - end, 300) << texts[k]->text << " | " << texts[k + 1]->text;
        ++pairs;
      }
    }
    EXPECT_GE(pairs, 12) << "the caption row and two rows of five columns";
  }
}

TEST_F(Tables, BoldRowsAndSpanning) {
  table(3, "1000|1000|1000");
  w.SetBoldRows(0);
  w.SetBoldRows(1);
  EXPECT_EQ(w.boldRows(), "0;1");
  EXPECT_TRUE(w.IsBoldRow(1));
  EXPECT_FALSE(w.IsBoldRow(2));
  w.SetBoldRows(-1);
  EXPECT_EQ(w.boldRows(), "");
  EXPECT_FALSE(w.IsBoldRow(0));

  TestGrid g;
  g.cells = {{"x", "x", "y"}, {"x", "z", "x"}};
  EXPECT_TRUE(w.IsSpanningRow(g, 0));
  EXPECT_FALSE(w.IsSpanningRow(g, 1));
  w.SetColCount(2);
  EXPECT_TRUE(w.IsSpanningRow(g, 1));
}

TEST_F(Tables, BoldHeaderTextRegistersItsBlock) {
  table(2, "700|700");
  w.AddParagraph();
  w.SetBoldRows("Číslo parcely|Výměra");
  ASSERT_EQ(w.blocks().size(), 2u);
  EXPECT_EQ(w.blocks()[1].firstLine, 2);
  EXPECT_EQ(w.blocks()[1].lineCount, 2);
  const auto out = lines();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[1].find("\\pard\\intbl\\b Číslo\\b0\\cell\\pard\\intbl\\b Výměra\\b0\\cell"), std::string::npos);
  EXPECT_NE(out[2].find("\\pard\\intbl\\b parcely\\b0\\cell\\pard\\intbl \\cell"), std::string::npos);
}

TEST_F(Tables, GridRowsFitCleanAndRegisterHeader) {
  TestGrid g;
  g.cells = {{"Název", "klíč", "Popis"}, {"a|b", "k", "c\\d {e}"}, {"dlouhý text", "k", "x"}};
  g.widths = {1500, 0, 1500};
  w.ResetTableFormat();
  w.SetColCount(3);
  w.SetRowCount(3);
  w.SetBoldRows(0);
  w.FitWidthsToGrid(g);
  // The widest cell and the room of a cell (three blanks and what is
  // spared, 321 twips here); the grid's hidden column stays out.
  EXPECT_EQ(w.colWidths(), (std::vector<double>{1100 + 321, 0, 700 + 321}));
  w.AddGridRows(g);
  ASSERT_EQ(w.blocks().size(), 2u);
  EXPECT_EQ(w.blocks()[1].firstLine, 1);
  EXPECT_EQ(w.blocks()[1].lineCount, 1);
  const auto out = lines();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[0].find("\\pard\\intbl\\b Název\\b0\\cell\\pard\\intbl\\b Popis\\b0\\cell"), std::string::npos);
  EXPECT_NE(out[1].find("\\pard\\intbl a,b\\cell\\pard\\intbl c,d \\{e\\}\\cell"), std::string::npos);
}

TEST_F(Tables, ArrayRowsWithTwoRowCaption) {
  TextArray a(4, std::vector<std::string>(2));
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetRowCount(4);
  w.SetTableHeader("Číslo|Druh", a, 0);
  w.SetTableHeader("parcely|pozemku", a, 1);
  a[2] = {"1", "orná půda"};
  a[3] = {"2", "zahrada"};
  w.SetBoldRows(0);
  w.SetBoldRows(1);
  w.FitWidthsToArray(a);
  EXPECT_EQ(w.colWidths(), (std::vector<double>{700 + 321, 900 + 321}));
  w.AddParagraph();
  w.AddArrayRows(a);
  ASSERT_EQ(w.blocks().size(), 2u);
  EXPECT_EQ(w.blocks()[1].firstLine, 2);
  EXPECT_EQ(w.blocks()[1].lineCount, 2);
  EXPECT_EQ(w.lineCount(), 5);
}

TEST_F(Tables, SpanningRowsSpanTheVisibleColumns) {
  TestGrid g;
  g.cells = {{"Hlava", "Hlava", "x"}, {"a", "b", "c"}};
  g.widths = {1000, 0, 1000};
  w.ResetTableFormat();
  w.SetColCount(3);
  w.SetRowCount(2);
  w.SetBoldRows(0);
  w.FitWidthsToGridSpanning(g);
  EXPECT_EQ(w.colWidths(), (std::vector<double>{100 + 321, 0, 100 + 321}));
  w.SetWidthString("1000|500|1000");
  w.AddGridRowsSpanning(g);
  const auto out = lines();
  ASSERT_EQ(out.size(), 2u);
  // One cell over the columns of non-zero width, never bold.
  EXPECT_EQ(out[0], kRowDef + kBorders + "3066" + "\\pard\\intbl Hlava\\cell\\pard\\intbl\\row");
  EXPECT_EQ(w.blocks()[1].lineCount, 0);
}

}  // namespace
}  // namespace velan::report::testing
