// The five windows as descriptions of the list-window frame: header boxes
// and labels, column search, export, the report's titles, label block,
// hidden key column and stretch column, and the layout of each.
#include "bpej_buildings/frames.h"

#include <gtest/gtest.h>

#include "platform/lines.h"
#include "platform/text_measurer.h"
#include "report/report_fixture.h"
#include "results/frame_config_testing.h"

namespace velan::bpej_buildings {
namespace {

using results::FrameExport;
using results::FrameSearch;
using results::ListFrameConfig;
using results::testing::hasLine;
using results::testing::tableRows;
using Cells = std::vector<std::string>;

results::HeaderTexts header() {
  results::HeaderTexts h =
      results::headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"}, {"789160", "Saladín"}, "5.3.2009");
  h.datumPoslVerze = "1.2.2024";
  return h;
}

struct Window {
  const char* name;
  ListFrameConfig config;
  Cells labels;  // okres, obec, katUz, datum ("" = no box)
  FrameSearch search;
  bool reset;
  FrameExport exportMode;
  const char* title1;
  bool madeOnly;  // the report's label block: today alone
  int shownColumns;  // in the report's table
  int stretch;
};

std::vector<Window> windows() {
  const Cells bpej{"Okres  ", "Obec  ", "Katastrální území  ", "Datum"};
  const Cells reg{"Okres:", "Obec:", "Katastrální území:", "Datum:"};
  const char* common = "Výpis údajů z katastru nemovitostí k datu 5.3.2009";
  return {
      {"bpejForm", bpejFormConfig(), {"Okres  ", "Obec  ", "Katastrální území", "Datum"}, FrameSearch::Full, true,
       FrameExport::Rows, common, false, 4, 0},
      {"bpejsum", bpejsumConfig(), bpej, FrameSearch::Simple, false, FrameExport::None, common, false, 4, 0},
      // No district over rows of every territory.
      {"bpejFormAll", bpejFormAllConfig(), {"", "", "", "Datum"}, FrameSearch::Full, true, FrameExport::None,
       "Výpis údajů z katastru nemovitostí k datu 1.2.2024", true, 5, 0},
      {"frmSoupBud", soupBudConfig(1), reg, FrameSearch::Full, true, FrameExport::Rows, common, false, 5, 1},
      {"frmSoupJed", soupJedConfig(2), reg, FrameSearch::Full, true, FrameExport::Rows, common, false, 6, 2},
  };
}

TEST(Frames, EachWindowGetsItsHeaderSearchExportAndReport) {
  for (const Window& w : windows()) {
    SCOPED_TRACE(w.name);
    const ListFrameConfig& c = w.config;
    EXPECT_EQ(c.formName, w.name);
    EXPECT_EQ((Cells{c.labels.okres, c.labels.obec, c.labels.katUz, c.labels.datum}), w.labels);
    EXPECT_EQ(c.search, w.search);
    EXPECT_EQ(c.resetSearchOnFill, w.reset);
    EXPECT_EQ(c.exportMode, w.exportMode);
    EXPECT_EQ(c.newChoice, std::string(w.name) == "bpejForm");
    EXPECT_EQ(c.takesSlot, std::string(w.name) == "bpejForm");

    // The report over a grid of the window's columns, one row of long texts.
    platform::GridModel g;
    const platform::FixedWidthMeasurer m;
    results::setupFrameGrid(g, c, m);
    g.setRows(2);
    for (int col = 0; col < g.cols(); ++col) g.setText(1, col, std::string(30, 'x') + std::to_string(col));
    results::FrameReport r = results::frameReport(c, header(), g);
    r.title2 = "Druhý titul";
    r.today = "14.12.2026";
    report::testing::FakeReportHost host;
    report::ReportWriter writer(host, report::testing::scratchDir());
    results::writeFrameReport(writer, 1, r);
    const auto lines = report::testing::lineFileLines(writer);
    EXPECT_TRUE(hasLine(lines, w.title1));
    EXPECT_TRUE(hasLine(lines, "Druhý titul"));
    // The data row on one line or more: its texts pass the page together,
    // so where the columns give way their words break.
    const auto rows = tableRows(lines);
    if (w.madeOnly) {
      ASSERT_GE(rows.size(), 3u);
      EXPECT_EQ(rows[0], (Cells{"", "", "Vyhotoveno:", "14.12.2026"}));
    } else {
      ASSERT_GE(rows.size(), 4u);
      EXPECT_EQ(rows[0], (Cells{"Okres:", "3306 Prachatice", "Obec:", "550094 Vimperk"}));
      EXPECT_EQ(rows[1], (Cells{"Kat. území:", "789160 Saladín", "Vyhotoveno:", "14.12.2026"}));
    }
    // The grid's caption row and data row; a hidden key column stays out.
    EXPECT_EQ(static_cast<int>(rows.back().size()), w.shownColumns);
    double total = 0;
    for (double width : writer.colWidths()) total += width;
    if (w.stretch) {
      EXPECT_LE(total, writer.GetPageWidth() + 1) << "the stretch column narrows";
    } else if (w.shownColumns >= 5) {
      EXPECT_GT(total, writer.GetPageWidth());
    }
  }
}

TEST(Frames, LayoutOfEachWindow) {
  const platform::FixedWidthMeasurer m;  // 80 twips a character
  const auto geometry = [&](const ListFrameConfig& c) {
    platform::GridModel g;
    return results::frameGeometry(c.places, results::setupFrameGrid(g, c, m), !c.labels.katUz.empty());
  };
  // bpejForm: "Storno" ends with the territory box, the window is 8772
  // wide, the grid centred; "Nový výběr" right of the export button.
  const ListFrameConfig form = bpejFormConfig();
  auto geo = geometry(form);
  EXPECT_DOUBLE_EQ(geo.stornoLeft, 7437);
  EXPECT_DOUBLE_EQ(geo.width, 8772);
  EXPECT_DOUBLE_EQ(geo.height, 6120 + 255 + 500);
  EXPECT_DOUBLE_EQ(geo.gridLeft, (8772 - (70 * 80 + 360)) / 2.0);
  EXPECT_DOUBLE_EQ(form.places.vyber.left, 2880 + 975 + 345);
  EXPECT_DOUBLE_EQ(form.places.vyber.width, 975);
  // bpejsum: the same anchor, the grid where it was designed: 8772 x 5675.
  geo = geometry(bpejsumConfig());
  EXPECT_DOUBLE_EQ(geo.width, 8772);
  EXPECT_DOUBLE_EQ(geo.height, 5675);
  EXPECT_DOUBLE_EQ(geo.gridLeft, 240);
  // bpejFormAll: the date box ends at the grid's right edge, "Storno" too.
  const double allGrid = (12 + 16 + 16 + 20 + 18) * 80 + 360;
  geo = geometry(bpejFormAllConfig());
  EXPECT_DOUBLE_EQ(geo.shift, 240 + allGrid - (5880 + 1092));
  EXPECT_DOUBLE_EQ(geo.stornoLeft, 240 + allGrid - 975);
  // The registers: aligned to the grid, the designed height.
  const double budGrid = (40 + 10 + 12 + 26 + 7) * 80 + 360;
  geo = geometry(soupBudConfig(1));
  EXPECT_DOUBLE_EQ(geo.shift, 120 + budGrid - (6000 + 3015));
  EXPECT_DOUBLE_EQ(geo.width, 120 + budGrid + 360);
  EXPECT_DOUBLE_EQ(geo.height, 7224);
  EXPECT_EQ(soupBudConfig(2).caption, "Rejstřík budov v KÚ");
  EXPECT_EQ(soupBudConfig(3).caption, "Soupis budov v KÚ");
  EXPECT_EQ(soupJedConfig(0).reportTitle2, "Soupis jednotek v KÚ");
}

}  // namespace
}  // namespace velan::bpej_buildings
