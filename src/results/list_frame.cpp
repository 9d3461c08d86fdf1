/*
 * Turns a ListFrameConfig into what a list window needs without any widgets: its caption, the
 * grid's column set-up and alignment, the control layout in twips, the common report and the
 * "Export XLS" call. The frame widget first calls setupFrameGrid and feeds the returned width to
 * frameGeometry; grownGeometry then adapts that minimal layout when the window is resized. After
 * each fill, alignNumberColumns sets the column alignment, and rightAlignAsGrid copies it into the
 * report table. frameReport captures the config and the header texts, and writeFrameReport writes
 * them, restarting once in landscape when the portrait stretch column comes out too narrow.
 */
#include "results/list_frame.h"

#include <algorithm>

#include "platform/values.h"
#include "platform/workbook.h"
#include "report/grid_export.h"

namespace velan::results {

std::string frameCaption(const ListFrameConfig& c, const HeaderTexts& h, const store::TerritoryState& st) {
  switch (c.captionSuffix) {
    case CaptionSuffix::None: return c.caption;
    case CaptionSuffix::VersionDate: return c.caption + h.datumVerze;
    case CaptionSuffix::NewestDate: return c.caption + h.datumPoslVerze;
    case CaptionSuffix::TwoVersions: return c.caption + st.strVybrVerze1 + " a " + st.strVybrVerze2;
  }
  return c.caption;
}

// The returned width is the sum of the column widths plus 360 (kGridChrome); alignNumberColumns
// later replaces the all-left alignment set here.
double setupFrameGrid(platform::GridModel& grid, const ListFrameConfig& c, const platform::TextMeasurer& m) {
  grid.setupColumns(c.captions, c.widths, m);
  grid.setFixedRows(1);
  grid.setFixedCols(c.fixedCols);
  for (int col = 0; col < grid.cols(); ++col) grid.setColAlignment(col, platform::HAlign::Left);
  return grid.totalWidth() + 360.0;
}

// fitHeight is off, so frameGeometry keeps the design height of 7224; the fields not set here keep
// the FramePlaces defaults.
FramePlaces parcelListPlaces() {
  FramePlaces p;
  p.row1 = 120;
  p.row2 = 720;
  p.labelHeight = 255;
  p.boxHeight = 285;
  p.leftLabel = 240;
  p.leftLabelWidth = 495;
  p.leftBox = 960;
  p.leftBoxWidth = 2775;
  p.rightLabel = 4440;
  p.rightLabelWidth = 1455;
  p.rightBox = 6000;
  p.rightBoxWidth = 3015;
  p.gridLeft = 240;
  p.gridTop = 1320;
  p.gridHeight = 5175;
  p.buttonTop = 6600;
  p.tisk = {480, 1095};
  p.nahled = {1800, 1095};
  p.exportXls = {3120, 1212};
  p.vyber = {4560, 1095};
  p.storno = {7800, 1095};
  p.fitHeight = false;
  p.designHeight = 7224;
  return p;
}

// Only the grid, the buttons and the design size change; fitHeight stays on, so frameGeometry
// gives a height of 5040 + 375 + 500 = 5915.
FramePlaces ownerListPlaces() {
  FramePlaces p;
  p.gridTop = 1320;
  p.gridHeight = 3372;
  p.buttonTop = 5040;
  p.tisk = {240, 1212};
  p.nahled = {1800, 1212};
  p.exportXls = {3480, 1212};
  p.vyber = {5040, 1215};
  p.storno = {8520, 1095};
  p.designWidth = 10740;
  p.designHeight = 6564;
  return p;
}

FrameLabels colonLabels() { return {"Okres:", "Obec:", "Katastrální území:", "Datum:"}; }

// Example with the default places, the Grid anchor and a grid 8000 wide: the grid's right edge is
// 240 + 8000 = 8240, the shift is 8240 - (5880 + 2532) = -172, Storno's left is 8240 - 1095 =
// 7145, and the width is 7145 + 1095 + 360 = 8600.
FrameGeometry frameGeometry(const FramePlaces& p, double gridWidth, bool territoryBox) {
  FrameGeometry g;
  g.gridWidth = gridWidth;
  if (p.anchor == FrameAnchor::Grid) {
    const double gridRight = p.gridLeft + gridWidth;
    g.shift = gridRight - (p.rightBox + (territoryBox ? p.rightBoxWidth : p.datumBoxWidth));
    g.stornoLeft = gridRight - p.storno.width;
  } else {
    g.stornoLeft = p.rightBox + p.rightBoxWidth - p.storno.width;
  }
  g.width = g.stornoLeft + p.storno.width + 360.0;
  if (p.anchor != FrameAnchor::Grid) {
    // A grid wider than the header widens the window; "Storno" goes along.
    const double needed = p.gridLeft + gridWidth + (p.centreGrid ? p.gridLeft : 360.0);
    if (needed > g.width) {
      g.width = needed;
      g.stornoLeft = g.width - 360.0 - p.storno.width;
    }
  }
  // With the default places the height is 6120 + 375 + 500 = 6995.
  g.height = p.fitHeight ? p.buttonTop + p.buttonHeight + 500.0 : p.designHeight;
  g.gridLeft = p.centreGrid ? (g.width - gridWidth) / 2 : p.gridLeft;
  g.gridHeight = p.gridHeight;
  g.buttonTop = p.buttonTop;
  return g;
}

FrameGeometry grownGeometry(const FrameGeometry& minimal, const FramePlaces& p, double width, double height) {
  FrameGeometry g = minimal;
  // Both growths are clamped at 0, so a smaller size returns `minimal` unchanged and never shrinks
  // the grid below its minimal size.
  const double dx = std::max(0.0, width - minimal.width), dy = std::max(0.0, height - minimal.height);
  g.width += dx;
  g.height += dy;
  g.gridWidth += dx;
  g.gridHeight += dy;
  g.buttonTop += dy;
  g.stornoLeft += dx;
  if (p.anchor == FrameAnchor::Grid) g.shift += dx;
  return g;
}

// Both anchors make the huge grid decide the width, so subtracting it leaves what stands beside
// the grid; with the default Grid places that is 240 + 360 = 600.
double frameWidthBesideGrid(const FramePlaces& p, bool territoryBox) {
  // With a grid wide enough to decide the window's width.
  constexpr double wide = 1e7;
  return frameGeometry(p, wide, territoryBox).width - wide;
}

// Example: designed {100,0,200}, needs {150,0,260}, stretch 2, room 350. This gives w =
// {150,0,260} and a total of 410; the stretch column gives back min(60, 260 - 200) = 60, reaching
// 200 and a total of 350. The stretch column can only give back what its texts added, so the
// result may still exceed `room`.
std::vector<double> frameColumnWidths(const std::vector<double>& designed, const std::vector<double>& needs,
                                      int stretch, double room) {
  const std::size_t n = designed.size();
  std::vector<double> w(n, 0.0);
  double total = 0;
  int last = -1;
  for (std::size_t c = 0; c < n; ++c) {
    if (designed[c] <= 0) continue;
    w[c] = std::max(designed[c], c < needs.size() ? needs[c] : 0.0);
    total += w[c];
    last = static_cast<int>(c);
  }
  // A hidden stretch column (designed width 0) counts as none, and the slack then goes to the last
  // visible column.
  const bool hasStretch = stretch >= 0 && static_cast<std::size_t>(stretch) < n && designed[static_cast<std::size_t>(stretch)] > 0;
  if (hasStretch && total > room) {
    double& s = w[static_cast<std::size_t>(stretch)];
    const double give = std::min(total - room, s - designed[static_cast<std::size_t>(stretch)]);
    s -= give;
    total -= give;
  }
  const int taker = hasStretch ? stretch : last;
  if (taker >= 0 && total < room) w[static_cast<std::size_t>(taker)] += room - total;
  // Rounding comes last, so the rounded widths may sum to slightly more or less than `room`.
  for (double& x : w) x = platform::roundHalfEven(x);
  return w;
}

double naturalColumnsWidth(const std::vector<double>& designed, const std::vector<double>& needs) {
  double total = 0;
  for (std::size_t c = 0; c < designed.size(); ++c)
    if (designed[c] > 0) total += std::max(designed[c], c < needs.size() ? needs[c] : 0.0);
  return total;
}

platform::SearchStyle searchStyle(FrameSearch s) {
  return s == FrameSearch::Simple ? platform::SearchStyle::Simple : platform::SearchStyle::List;
}

// Examples: "12,5", " - 3" and "+7" pass; ",5" (no digit before the mark), "12." (ends with the
// mark), "1.2.3" and "" fail.
bool isNumberCell(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  bool digit = false, mark = false;
  for (const char c : t) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == ',' || c == '.') && !mark && digit) {
      mark = true;
    } else {
      return false;
    }
  }
  // On an empty remainder `digit` is false, so back() is never reached.
  return digit && t.back() >= '0' && t.back() <= '9';
}

void alignNumberColumns(platform::GridModel& grid, const std::vector<int>& textColumns,
                        const std::vector<int>& numberColumns) {
  const int cols = grid.cols();
  // Per column: 0 nothing seen, 1 numbers only, 2 something else.
  std::vector<int> seen(static_cast<std::size_t>(std::max(cols, 0)), 0);
  std::vector<bool> merged(seen.size(), false);
  for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
    std::fill(merged.begin(), merged.end(), false);
    for (const auto& [first, last] : grid.mergedRuns(r))
      for (int c = first; c <= last; ++c) merged[static_cast<std::size_t>(c)] = true;
    for (int c = 0; c < cols; ++c) {
      int& s = seen[static_cast<std::size_t>(c)];
      const std::string& t = grid.text(r, c);
      // Cells inside a merged run and empty cells leave the column's state as it was; a column
      // holding only such cells stays 0 and is aligned left.
      if (s == 2 || merged[static_cast<std::size_t>(c)] || t.empty()) continue;
      s = isNumberCell(t) ? 1 : 2;
    }
  }
  // Redraw is switched off during the alignment and then restored to what it was, not simply
  // switched on.
  const bool wasRedrawing = grid.redraw();
  grid.setRedraw(false);
  for (int c = 0; c < cols; ++c) {
    if (grid.colAlignment(c) == platform::HAlign::Centre) continue;
    const auto listed = [c](const std::vector<int>& columns) {
      return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    const bool text = listed(textColumns);
    // A hidden column, or one listed in textColumns, is always aligned left, even when it is also
    // listed in numberColumns.
    const bool number = grid.isColumnVisible(c) && !text && (listed(numberColumns) || seen[static_cast<std::size_t>(c)] == 1);
    grid.setColAlignment(c, number ? platform::HAlign::Right : platform::HAlign::Left);
  }
  grid.setRedraw(wasRedrawing);
}

// ---------------------------------------------------------------- report

std::string widthString(const std::vector<double>& widths) {
  std::string s;
  for (std::size_t i = 0; i < widths.size(); ++i) s += (i ? "|" : "") + platform::numberText(widths[i]);
  return s;
}

// The report's column numbers start at 1, hence c + 1.
void rightAlignAsGrid(report::ReportWriter& writer, const platform::GridModel& grid) {
  for (int c = 0; c < grid.cols(); ++c)
    if (grid.colAlignment(c) == platform::HAlign::Right) writer.SetRightAligned(c + 1);
}

// Only a pointer to the grid is stored, so the grid must outlive every use of the returned report.
FrameReport frameReport(const ListFrameConfig& c, const HeaderTexts& h, const platform::GridModel& grid) {
  FrameReport r;
  r.title = c.reportTitle;
  r.labelBlock = c.labelBlock;
  r.title2 = c.reportTitle2;
  r.header = h;
  r.today = platform::dateText(platform::today());
  r.orientation = c.reportOrientation;
  r.grid = &grid;
  r.keyColumn = c.keyColumn;
  r.stretchColumn = c.stretchColumn;
  r.caps = c.reportCaps;
  r.landscapeBelow = c.landscapeBelow;
  return r;
}

namespace {

// With Newest and no newest date known, "k datu" is dropped together with the date.
std::string firstTitle(const FrameReport& r) {
  const std::string title = "Výpis údajů z katastru nemovitostí k datu";
  switch (r.title) {
    case FrameTitle::Common: return title + " " + r.header.datumVerze;
    case FrameTitle::Colon: return title + ": " + r.header.datumVerze;
    case FrameTitle::Newest:
      // The newest date unknown: no date (the command said why).
      if (r.header.datumPoslVerze.empty()) return "Výpis údajů z katastru nemovitostí";
      return title + " " + r.header.datumPoslVerze;
  }
  return title;
}

// A cap list for SetMaxWidthString: one column capped, the others not.
std::string capString(int cols, int column, const std::string& cap) {
  std::string caps;
  for (int c = 0; c < cols; ++c) caps += std::string(c ? "|" : "") + (c == column ? cap : "");
  return caps;
}

// The grid as the report's table: its caption row bold and repeated on
// every page, the capped columns capped, the key column hidden, the columns
// fitted to the page around the stretch column, aligned as the grid aligns
// them. False
// (nothing written) when a portrait report's stretch column stays too
// narrow and the report is to start again in landscape.
bool gridTable(report::ReportWriter& w, const FrameReport& r, bool tryingPortrait) {
  const platform::GridModel& g = *r.grid;
  w.ResetTableFormat();
  w.SetColCount(g.cols());
  w.SetRowCount(g.rows());
  w.SetBoldRows(0);
  w.FitWidthsToGrid(g);
  for (const auto& [column, cap] : r.caps)
    if (column >= 0 && column < g.cols()) w.SetMaxWidthString(capString(g.cols(), column, platform::numberText(cap)));
  // The key column is capped at "0" after the configured caps, so it stays hidden even if a cap
  // names it.
  if (r.keyColumn >= 0 && r.keyColumn < g.cols()) w.SetMaxWidthString(capString(g.cols(), r.keyColumn, "0"));
  rightAlignAsGrid(w, g);
  if (r.stretchColumn > 0) {
    w.FitColumnsToPage(r.stretchColumn, tryingPortrait ? 1 : 0);
    // Landscape rule, once every column is fitted: a portrait page whose
    // stretch column is narrower than landscapeBelow turns landscape.
    if (tryingPortrait && w.GetColWidth(r.stretchColumn) < r.landscapeBelow) return false;
  }
  w.AddGridRows(g);
  return true;
}

}  // namespace

// The page header holds a 4-column label block in eighths of the page width; a page 9600 wide
// gives "1200|3600|1200|3600".
void writeFrameReport(report::ReportWriter& w, int kind, const FrameReport& r) {
  int orientation = r.orientation;
  // The landscape retry sets orientation 2, which makes this false, so the report restarts at most
  // once.
  const bool tryingPortrait = r.landscapeBelow > 0 && r.stretchColumn > 0 && orientation != 2;
  w.InitReport(kind, orientation);
  const double pw = w.GetPageWidth();
  w.BeginPageHeader();
  w.AddTitle(firstTitle(r));
  if (!r.title2.empty()) w.AddTitle(r.title2);
  w.ResetTableFormat();
  w.SetColCount(4);
  w.SetWidthString(widthString({pw / 8, 3 * pw / 8, pw / 8, 3 * pw / 8}));
  if (r.labelBlock != FrameLabelBlock::Common) {
    // The two leading empty cells put "Vyhotoveno" and the date in the third and fourth columns,
    // under "Obec" and its value.
    const char* made = r.labelBlock == FrameLabelBlock::MadeOnlyColon ? "||Vyhotoveno:|" : "||Vyhotoveno|";
    w.AddRecord(made + r.today);
  } else {
    w.AddRecord("Okres:|" + r.header.okresReport + "|Obec:|" + r.header.obecReport);
    w.AddRecord("Kat. území:|" + r.header.katUzReport + "|Vyhotoveno:|" + r.today);
  }
  w.AddParagraph("");
  w.EndPageHeader();
  if (r.body) r.body(w, pw);
  // A window's own table replaces the grid's table, so the landscape rule applies only to the
  // grid's table.
  if (r.table) {
    r.table(w, pw);
  } else if (r.grid && !gridTable(w, r, tryingPortrait)) {
    // The pages written so far are cleared before the landscape rewrite, and the return skips
    // CloseLineFile because the recursive call closes the file.
    w.ClearPages();
    FrameReport landscape = r;
    landscape.orientation = 2;
    writeFrameReport(w, kind, landscape);
    return;
  }
  w.CloseLineFile();
}

// ---------------------------------------------------------------- export

std::string exportFileName(const ListFrameConfig& c, const std::string& territoryCode) {
  // The territory code is added only when the territory box has a label; with the name
  // "SoupisParcel" and the code "610149" this gives "SoupisParcel610149." plus
  // report::kWorkbookExtension.
  if (c.exportName.empty()) return {};
  return c.exportName + (c.labels.katUz.empty() ? "" : territoryCode) + "." + report::kWorkbookExtension;
}

bool exportFrameGrid(const platform::GridModel& grid, const ListFrameConfig& c, platform::Dialogs& dialogs,
                     const std::string& proposedName) {
  // With no export configured this returns false at once and shows no dialog.
  if (c.exportMode == FrameExport::None) return false;
  const auto style =
      c.exportMode == FrameExport::ListedParcels ? report::ExportStyle::ListedParcels : report::ExportStyle::Rows;
  return report::exportGrid(grid, style, dialogs, proposedName);
}

}  // namespace velan::results
