// The list-window frame without widgets: caption, column set-up, layout and
// the common report as the report writer receives it.
#include "results/list_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "report/report_fixture.h"
#include "results/frame_config_testing.h"
#include "results/parcel_row.h"

namespace velan::results {
namespace {

using report::testing::FakeReportHost;
using report::testing::lineFileLines;
using testing::cellsOf;
using testing::hasLine;

HeaderTexts header() {
  HeaderTexts h = headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"}, {"789160", "Saladín"}, "5.3.2009");
  h.datumPoslVerze = "1.2.2024";
  return h;
}


TEST(ListFrame, CaptionTakesItsSuffix) {
  ListFrameConfig c;
  c.caption = "Okno ";
  store::TerritoryState st;
  st.strVybrVerze1 = "01.03.09";
  st.strVybrVerze2 = "05.11.21";
  const struct {
    CaptionSuffix suffix;
    std::string caption;
  } cases[] = {{CaptionSuffix::None, "Okno "},
               {CaptionSuffix::VersionDate, "Okno 5.3.2009"},
               {CaptionSuffix::NewestDate, "Okno 1.2.2024"},
               {CaptionSuffix::TwoVersions, "Okno 01.03.09 a 05.11.21"}};
  for (const auto& k : cases) {
    c.captionSuffix = k.suffix;
    EXPECT_EQ(frameCaption(c, header(), st), k.caption);
  }
}

TEST(ListFrame, ColumnsAndLayoutFollowTheGrid) {
  const platform::FixedWidthMeasurer m;  // 80 twips a character
  platform::GridModel g;
  ListFrameConfig c = testing::testListConfig();
  c.fixedCols = 1;
  const double width = setupFrameGrid(g, c, m);
  ASSERT_EQ(g.cols(), 4);
  EXPECT_EQ(g.text(0, 1), "Parcela");
  EXPECT_DOUBLE_EQ(g.colWidth(0), 640);
  EXPECT_FALSE(g.isColumnVisible(3));
  EXPECT_EQ(g.fixedCols(), 1);
  EXPECT_DOUBLE_EQ(width, 640 + 960 + 800 + 360);

  // The territory box and the right-hand column move to the grid's right
  // edge, "Storno" ends there, the window is 360 wider and ends 500 below
  // "Storno".
  FramePlaces p;
  const FrameGeometry geo = frameGeometry(p, width);
  EXPECT_DOUBLE_EQ(geo.shift, 240 + width - (5880 + 2532));
  EXPECT_DOUBLE_EQ(geo.stornoLeft, 240 + width - 1095);
  EXPECT_DOUBLE_EQ(geo.width, 240 + width + 360);
  EXPECT_DOUBLE_EQ(geo.height, 6120 + 375 + 500);
  p.fitHeight = false;
  EXPECT_DOUBLE_EQ(frameGeometry(p, width).height, p.designHeight);
}

TEST(ListFrame, LayoutAnchoredToTheTerritoryBoxOrToTheDateBox) {
  FramePlaces p;
  const double gridWidth = 6000;
  // The header stays; "Storno" ends with the territory box; the window is
  // 360 wider; the grid is centred in it.
  p.anchor = FrameAnchor::TerritoryBox;
  p.storno.width = 975;
  p.centreGrid = true;
  FrameGeometry geo = frameGeometry(p, gridWidth);
  EXPECT_DOUBLE_EQ(geo.shift, 0);
  EXPECT_DOUBLE_EQ(geo.stornoLeft, 5880 + 2532 - 975);
  EXPECT_DOUBLE_EQ(geo.width, 5880 + 2532 + 360);
  EXPECT_DOUBLE_EQ(geo.gridLeft, (geo.width - gridWidth) / 2);
  // Without a territory box the date box ends at the grid's right edge.
  p = FramePlaces{};
  p.datumBoxWidth = 1092;
  geo = frameGeometry(p, gridWidth, false);
  EXPECT_DOUBLE_EQ(geo.shift, 240 + gridWidth - (5880 + 1092));
  EXPECT_DOUBLE_EQ(geo.stornoLeft, 240 + gridWidth - 1095);
  EXPECT_DOUBLE_EQ(geo.gridLeft, 240);
}

// A window made larger than its layout: the grid takes the extra width and
// height, what stands right of it moves along, the buttons keep to the
// bottom; a grid wider than the territory box's header widens its window.
TEST(ListFrame, AGrownWindowGivesItsGridTheRoom) {
  FramePlaces p;
  const FrameGeometry least = frameGeometry(p, 9000);
  EXPECT_DOUBLE_EQ(least.gridHeight, p.gridHeight);
  EXPECT_DOUBLE_EQ(least.buttonTop, p.buttonTop);
  const FrameGeometry grown = grownGeometry(least, p, least.width + 1000, least.height + 600);
  EXPECT_DOUBLE_EQ(grown.gridWidth, 9000 + 1000);
  EXPECT_DOUBLE_EQ(grown.gridHeight, p.gridHeight + 600);
  EXPECT_DOUBLE_EQ(grown.buttonTop, p.buttonTop + 600);
  EXPECT_DOUBLE_EQ(grown.shift, least.shift + 1000);
  EXPECT_DOUBLE_EQ(grown.stornoLeft + p.storno.width, grown.gridLeft + grown.gridWidth);
  EXPECT_DOUBLE_EQ(grownGeometry(least, p, 10, 10).width, least.width) << "never below the layout";
  EXPECT_DOUBLE_EQ(frameWidthBesideGrid(p), p.gridLeft + 360);

  p.anchor = FrameAnchor::TerritoryBox;
  p.centreGrid = true;
  const FrameGeometry wide = frameGeometry(p, 12000);
  EXPECT_DOUBLE_EQ(wide.width, 12000 + 2 * p.gridLeft);
  EXPECT_DOUBLE_EQ(wide.gridLeft, p.gridLeft);
  EXPECT_DOUBLE_EQ(wide.stornoLeft, wide.width - 360 - p.storno.width);
  const FrameGeometry wider = grownGeometry(wide, p, wide.width + 500, wide.height);
  EXPECT_DOUBLE_EQ(wider.shift, 0) << "the header stays";
  EXPECT_DOUBLE_EQ(wider.gridLeft, p.gridLeft);
  EXPECT_DOUBLE_EQ(wider.gridWidth, 12500);
}

// The columns on the screen: as designed or as their texts need, whichever
// is wider; the stretch column gives up width to the room, down to its
// design, and takes what the room leaves; without one the last visible
// column takes it.
TEST(ListFrame, ColumnsOnTheScreenHoldTheirTexts) {
  const std::vector<double> designed = {800, 4000, 1200, 0};
  const struct {
    const char* what;
    std::vector<double> needs;
    int stretch;
    double room;
    std::vector<double> widths;
  } cases[] = {
      {"texts narrower than designed, room to spare", {300, 2000, 500, 0}, 1, 7000, {800, 5000, 1200, 0}},
      {"a birth number wider than designed", {300, 2000, 1500, 0}, 1, 7000, {800, 4700, 1500, 0}},
      {"names wider than the room: down to the design", {300, 9000, 1500, 0}, 1, 7000, {800, 4700, 1500, 0}},
      {"too little room even at the design", {300, 9000, 1500, 0}, 1, 5000, {800, 4000, 1500, 0}},
      {"names fit the room", {300, 4500, 1500, 0}, 1, 7000, {800, 4700, 1500, 0}},
      {"without a stretch column the last visible one widens", {300, 2000, 500, 0}, -1, 7000, {800, 4000, 2200, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frameColumnWidths(designed, c.needs, c.stretch, c.room), c.widths);
  }
  EXPECT_DOUBLE_EQ(naturalColumnsWidth(designed, {300, 9000, 1500, 5000}), 800 + 9000 + 1500);
}

// A column of numbers stands right, on screen and on paper; designations,
// identifiers and texts stand left.
TEST(ListFrame, NumbersAreNumbersAndNothingElse) {
  for (const char* number : {"12", "0", "243,96", "1.5", " 146", "+10", "- 5", "0012"})
    EXPECT_TRUE(isNumberCell(number)) << number;
  for (const char* other : {"", " ", "st.12", "12/3", "1/4", "PK 136/7", "E 12", "12,", ",5", "1,2,3", "1e5", "2;18",
                            "č.p. 7", "--1", "12 a"})
    EXPECT_FALSE(isNumberCell(other)) << other;
}

TEST(ListFrame, ColumnsOfNumbersStandRight) {
  // Columns: numbers; parcel designations that happen to be numbers (a text
  // column); numbers with an empty cell; a text among numbers; nothing at
  // all; hidden numbers; centred marks; numbers under a merged owner line.
  platform::GridModel g(4, 8);
  const char* cells[4][8] = {{"LV", "Parcela", "Výměra", "ČP-E", "Posl.změna", "Klíč", "Tel", "Počet"},
                             {"12", "5", "120", "7", "", "1", "+", "3"},
                             {"7", "12", "", "st.3", "", "2", "", "owner"},
                             {"153", "3", "45,5", "12", "", "3", "+", "4"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) g.setText(r, c, cells[r][c]);
  // Row 2 is a merged line across the last two columns ("owner").
  g.setText(2, 6, "owner");
  g.setMergeCells(platform::MergeMode::RestrictRows);
  g.setMergeRow(2, true);
  g.setColWidth(5, 0);
  g.setColAlignment(6, platform::HAlign::Centre);
  g.setColAlignment(3, platform::HAlign::Right);  // set before: the fill decides anew
  alignNumberColumns(g, {1});
  using platform::HAlign;
  const std::vector<HAlign> want = {HAlign::Right, HAlign::Left,   HAlign::Right,  HAlign::Left,
                                    HAlign::Left,  HAlign::Left,   HAlign::Centre, HAlign::Right};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(g.colAlignment(c), want[static_cast<std::size_t>(c)]) << c;
  // A new fill with a text in the LV column: it stands left again.
  g.setText(2, 0, "neznámé");
  alignNumberColumns(g, {1});
  EXPECT_EQ(g.colAlignment(0), HAlign::Left);
}

// A window's columns of numbers (ListFrameConfig::numberColumns) stand
// right whatever the rows of the moment hold, also in an empty list, so
// their captions stand right in both; its text columns stand left however
// numeric their cells look (ČP-E: "27", and "30/1" for a ZE parcel).
TEST(ListFrame, DeclaredColumnsStandAsDeclaredWhateverTheRowsHold) {
  using platform::HAlign;
  const std::vector<int> text = {1}, numbers = {0, 2};
  platform::GridModel g(1, 4);
  for (int c = 0; c < 4; ++c) g.setText(0, c, std::vector<std::string>{"LV", "ČP-E", "Výměra", "Poznámka"}[c]);
  alignNumberColumns(g, text, numbers);  // no rows
  EXPECT_EQ(g.colAlignment(0), HAlign::Right);
  EXPECT_EQ(g.colAlignment(1), HAlign::Left);
  EXPECT_EQ(g.colAlignment(2), HAlign::Right);
  EXPECT_EQ(g.colAlignment(3), HAlign::Left) << "undeclared and empty";
  const std::vector<std::vector<std::string>> fills = {
      {"10001", "27", "120", "5"}, {"10001", "30/1", "120", "x"}, {"neznámé", "27", "", "5"}};
  for (const auto& row : fills) {
    SCOPED_TRACE(row[1]);
    g.setRows(2);
    for (int c = 0; c < 4; ++c) g.setText(1, c, row[static_cast<std::size_t>(c)]);
    alignNumberColumns(g, text, numbers);
    EXPECT_EQ(g.colAlignment(0), HAlign::Right);
    EXPECT_EQ(g.colAlignment(1), HAlign::Left);
    EXPECT_EQ(g.colAlignment(2), HAlign::Right);
    EXPECT_EQ(g.colAlignment(3), row[3] == "5" ? HAlign::Right : HAlign::Left) << "undeclared: by its cells";
  }
  // Every list of parcels declares ČP-E a text column and its areas and
  // LV numbers columns of numbers.
  const std::vector<int> parcelText = parcelTextColumns();
  EXPECT_NE(std::find(parcelText.begin(), parcelText.end(), ParcelCol::CP_E), parcelText.end());
  EXPECT_EQ(parcelNumberColumns(), (std::vector<int>{ParcelCol::VYMERA, ParcelCol::LV}));
}

struct FrameReportTest : ::testing::Test {
  FakeReportHost host;
  std::filesystem::path dir = report::testing::scratchDir();
  report::ReportWriter w{host, dir};
  platform::GridModel g{3, 4};

  void SetUp() override {
    const char* cells[3][4] = {{"LV", "Parcela", "Výměra", "Dummy"},
                               {"12", "st.5", "120", "k1"},
                               {"0012", "7/3", "45", "k2"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) g.setText(r, c, cells[r][c]);
    for (int c = 0; c < 3; ++c) g.setColWidth(c, 900);
    g.setColWidth(3, 0);
  }
  std::vector<std::string> write(const FrameReport& r) {
    writeFrameReport(w, 1, r);
    return lineFileLines(w);
  }
};

TEST_F(FrameReportTest, CommonHeaderThenTheGridWithoutItsKey) {
  // The columns aligned as the window aligns them after its fill.
  alignNumberColumns(g, testing::testListConfig().textColumns);
  FrameReport r = frameReport(testing::testListConfig(), header(), g);
  r.today = "14.12.2026";
  const auto lines = write(r);
  EXPECT_TRUE(hasLine(lines, "Výpis údajů z katastru nemovitostí k datu 5.3.2009"));
  EXPECT_TRUE(hasLine(lines, "Zkušební sestava"));
  std::vector<std::vector<std::string>> rows;
  for (const auto& l : lines)
    if (l.find("\\row") != std::string::npos) rows.push_back(cellsOf(l));
  // Label/value block: code and name joined by one blank.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Okres:", "3306 Prachatice", "Obec:", "550094 Vimperk"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Kat. území:", "789160 Saladín", "Vyhotoveno:", "14.12.2026"}));
  // The grid: caption row and data rows, the key column left out.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"LV", "Parcela", "Výměra"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"12", "st.5", "120"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"0012", "7/3", "45"}));
  // The LV numbers and the areas right-aligned as the grid aligns them,
  // their captions too, three blanks (300 twips here) before the next
  // column's text: an indent of 220 and the row's gap of 40 on each side of
  // the cells' edge; the parcels left.
  int right = 0;
  for (const auto& l : lines)
    for (std::size_t p = l.find("\\qr\\ri220"); p != std::string::npos; p = l.find("\\qr\\ri220", p + 1)) ++right;
  EXPECT_EQ(right, 6);
  for (const auto& l : lines) {
    if (l.find("st.5") == std::string::npos) continue;
    EXPECT_NE(l.find("\\pard\\intbl\\qr\\ri220 12\\cell\\pard\\intbl st.5"), std::string::npos) << l;
  }
  EXPECT_TRUE(w.IsBoldRow(0));
  EXPECT_FALSE(w.IsBoldRow(1));
  EXPECT_TRUE(host.messages.empty());
  w.EndReport();
  EXPECT_EQ(host.previews, 1);
}

TEST_F(FrameReportTest, VariantsOfTitleBlockBodyAndTable) {
  FrameReport r = frameReport(testing::testListConfig(), header(), g);
  r.title = FrameTitle::Newest;
  r.title2.clear();
  r.labelBlock = FrameLabelBlock::MadeOnly;
  r.today = "1.1.2025";
  r.body = [](report::ReportWriter& w, double) { w.AddParagraph("vlastní blok"); };
  r.table = [](report::ReportWriter& w, double) {
    w.ResetTableFormat();
    w.SetColCount(1);
    w.SetWidthString("2000");
    w.AddRecord("vlastní tabulka");
  };
  const auto lines = write(r);
  EXPECT_TRUE(hasLine(lines, "k datu 1.2.2024"));
  EXPECT_FALSE(hasLine(lines, "Zkušební sestava"));
  EXPECT_TRUE(hasLine(lines, "vlastní blok"));
  EXPECT_TRUE(hasLine(lines, "vlastní tabulka"));
  EXPECT_FALSE(hasLine(lines, "st.5")) << "the window's table replaces the grid";
  bool block = false;
  for (const auto& l : lines)
    if (cellsOf(l) == std::vector<std::string>{"", "", "Vyhotoveno", "1.1.2025"}) block = true;
  EXPECT_TRUE(block) << "today alone, no district";
  r.title = FrameTitle::Colon;
  r.labelBlock = FrameLabelBlock::MadeOnlyColon;
  w.InitReport(1);
  const auto colon = write(r);
  EXPECT_TRUE(hasLine(colon, "k datu: 5.3.2009"));
  EXPECT_EQ(testing::tableRows(colon)[0], (std::vector<std::string>{"", "", "Vyhotoveno:", "1.1.2025"}));
  // The newest date unknown (the version list gives none): no date at all.
  r.title = FrameTitle::Newest;
  r.header.datumPoslVerze.clear();
  w.InitReport(1);
  const auto undated = write(r);
  EXPECT_TRUE(hasLine(undated, "Výpis údajů z katastru nemovitostí"));
  EXPECT_FALSE(hasLine(undated, "k datu"));
}

TEST_F(FrameReportTest, CappedColumnsAndTheLandscapeRule) {
  FrameReport r = frameReport(testing::testListConfig(), header(), g);
  r.landscapeBelow = 1000;
  r.stretchColumn = 2;
  // Landscape whenever the stretch column, its columns fitted to a portrait
  // page, is narrower than 1000 twips; the portrait attempt leaves nothing
  // behind and no warning. A column narrow by its content takes the rest of
  // the page in the fitting, so it stays portrait, as does any stretch
  // column of 1000 twips and more. Where the words pass the portrait page
  // together (each at most half of it), the stretch column gives way first,
  // down to its caption's word, and the other columns' words break; only
  // numbers, which never break, squeeze it further.
  const struct {
    std::string lv, parcel, area;
    double cap;
    int orientation;
  } cases[] = {
      {"12", "st.5", "120", 3000, 1},                                        // narrow by its content
      {"12", std::string(30, 'W'), "120", 3000, 1},                          // wide enough, the table fits
      {std::string(90, 'W'), std::string(30, 'W'), std::string(80, '9'), 3000, 1},  // the words leave it room
      {std::string(90, 'W'), "st.5", std::string(80, '9'), 6000, 1},  // the LV's word breaks
      {std::string(90, '9'), "st.5", std::string(80, '9'), 6000, 2}   // squeezed by the numbers of a wide table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lv.size() + c.parcel.size());
    r.caps = {{2, c.cap}};
    g.setText(1, 0, c.lv);
    g.setText(1, 1, c.parcel);
    g.setText(2, 2, c.area);
    w.InitReport(1);
    const auto lines = write(r);
    EXPECT_EQ(w.orientation(), c.orientation);
    if (c.orientation == 1) {
      EXPECT_GE(w.GetColWidth(2), 1000);
    }
    EXPECT_LE(w.GetColWidth(3), c.cap);
    EXPECT_TRUE(hasLine(lines, c.parcel.substr(0, 4)));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("5.3.2009") != std::string::npos; }), 1)
        << "the portrait attempt leaves nothing behind";
    EXPECT_TRUE(host.messages.empty());
  }
}

}  // namespace
}  // namespace velan::results
