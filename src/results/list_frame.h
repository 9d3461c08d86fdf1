#pragma once
// The list-window frame, without widgets: the one frame of every list and
// statistics window (parcels, owners, BPEJ, buildings, units, the
// two-version comparison lists). A window is a plain description
// (ListFrameConfig) plus its own fill; the frame widget
// (results/qt/list_window.h) builds the header boxes, the grid, the buttons
// "Tisk", "Náhled", "Export XLS", "Nový výběr", "Storno", the column search,
// the territory box and the link double-clicks from the description, and
// writes the common report and the export through the pieces below.
//
// Configuring a window:
//
//   ListFrameConfig c;
//   c.formName = "frmSoupPar";                 // window-dump and the registry
//   c.caption = "Soupis parcel k datu ";       // + captionSuffix
//   c.captions = "Parcela,Výměra,LV,Dummy";    // grid column captions
//   c.widths = "12,10,8,0";                    // "9" digits; 0 hides
//   c.keyColumn = 3;                           // hidden sort key: left out of the report
//   c.numberColumns = {1, 2};                  // right-aligned, numbers in the workbook
//   c.exportMode = FrameExport::Rows;          // "Export XLS"
//   c.reportTitle2 = "Soupis parcel";          // second report title
//   c.stretchColumn = 2;                       // 1-based, takes the page's rest
//   c.newChoice = true;                        // "Nový výběr" shown
//
// and its own fill writes the grid (rows, link cells through markLink) and
// calls ListWindow::gridFilled(). Where the windows differ, the config
// says so: header box labels and which boxes exist, the territory link, the
// date box (version or the store's newest date), full or simple column
// search and whether a fill resets it, export mode, the first report title
// and the label/value block, a window's own report blocks or table
// (FrameReport::body / table), "Nový výběr", whether a drill-down opens the
// window in a slot (takesSlot) or as its one shared window, the caption's
// suffix (the version date, the newest date, the two compared versions).
#include <functional>
#include <string>
#include <vector>

#include "platform/column_search.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/text_measurer.h"
#include "report/report_writer.h"
#include "results/window_context.h"
#include "store/territory.h"

namespace velan::results {

// The column search of the grid: full (goes on from the last hit, message
// when nothing is found) or simple (from the first row each time, silent).
enum class FrameSearch { Full, Simple };
// "Export XLS": none, the rows of the grid, or the listed parcels' variant
// with its spanning rows written once.
enum class FrameExport { None, Rows, ListedParcels };
// The first report title: "Výpis údajů z katastru nemovitostí k datu " with
// the version date, the same with a colon after "k datu", or with the
// store's newest date (the all-territory windows).
enum class FrameTitle { Common, Colon, Newest };
// The report's label/value block: district, municipality, territory and
// today (two records), or today only (one record: the windows over all
// territories, whose rows have districts of their own), its label
// "Vyhotoveno" without a colon (MadeOnly) or with one (MadeOnlyColon).
enum class FrameLabelBlock { Common, MadeOnly, MadeOnlyColon };
// What follows the caption: nothing, the version date (d.m.yyyy), the
// store's newest date, or the two compared versions ("v1 a v2").
enum class CaptionSuffix { None, VersionDate, NewestDate, TwoVersions };

// What the layout aligns "Storno" and the window's width to: the grid's
// right edge (the right-hand header column moves so that its territory box,
// or without one its date box, ends there), or the territory box as
// designed (the header stays; the window is as wide as the box's right edge
// + 360).
enum class FrameAnchor { Grid, TerritoryBox };

// A button's left edge and width, twips.
struct ButtonPlace {
  double left = 0, width = 0;
};

// The room between a label and the box it names (twips): the list windows'
// header has it, and the section windows' header keeps it.
inline constexpr double kLabelGap = 108.0;

// Design places of the frame's controls, twips. The header has two rows of
// boxes: district and municipality on the left, territory and date on the
// right; each box has its label to its left, right-aligned.
struct FramePlaces {
  double row1 = 240, row2 = 720;  // tops of the two header rows
  double labelHeight = 252, boxHeight = 288;
  double leftLabel = 240, leftLabelWidth = 732, leftBox = 1080, leftBoxWidth = 2532;
  double rightLabel = 4320, rightLabelWidth = 1452, rightBox = 5880, rightBoxWidth = 2532;
  double datumBoxWidth = 2532;  // the date box (under the territory box)
  double gridLeft = 240, gridTop = 1440, gridHeight = 4455;
  double buttonTop = 6120, buttonHeight = 375;
  ButtonPlace tisk{240, 1095}, nahled{1560, 1095}, exportXls{2880, 1095}, vyber{2880, 1215}, storno{7440, 1095};
  // The window's height follows "Storno" (else the design height stays).
  bool fitHeight = true;
  FrameAnchor anchor = FrameAnchor::Grid;
  // The grid centred in the window's width (else it stays at gridLeft).
  bool centreGrid = false;
  double designWidth = 9300, designHeight = 7272;
};

// Labels of the header boxes; an empty label leaves its box out.
struct FrameLabels {
  std::string okres = "Okres  ";
  std::string obec = "Obec  ";
  std::string katUz = "Katastrální území  ";
  std::string datum = "Datum  ";
};

// The design of the parcel lists and of the comparison lists of parcels and
// LVs: a window of 9300 x 7224 twips whose height stays, the header boxes
// from the top, the grid 5175 high, the buttons below it; its labels end
// with a colon.
FramePlaces parcelListPlaces();
// The design of the owner lists (the list, the search over all territories,
// the comparison of owners): a window of 10740 x 6564 twips, the grid 3372
// high from 1320, the buttons at 5040.
FramePlaces ownerListPlaces();
FrameLabels colonLabels();

struct ListFrameConfig {
  std::string formName;  // "pForm", "psum" ... (window-dump, the window registry)
  std::string caption;
  CaptionSuffix captionSuffix = CaptionSuffix::VersionDate;

  // Grid column set-up: captions and widths in "9" digits (0 hides).
  std::string captions, widths;
  int fixedCols = 0;
  // The hidden sort key (its report width is capped at 0); -1 none.
  int keyColumn = -1;
  // Columns of numbers (areas, counts, LV numbers): right-aligned with
  // their captions whatever the rows of the moment hold, an empty list too
  // (alignNumberColumns); the workbook gets their numbers as number cells.
  std::vector<int> numberColumns;
  // Columns of designations and identifiers (parcel numbers, RČ/IČO,
  // territory and BPEJ codes): they stay left-aligned even when every cell
  // holds digits only (alignNumberColumns).
  std::vector<int> textColumns;

  FrameLabels labels;
  bool territoryLink = true;  // the territory box opens the parcel statistics
  bool newestDate = false;    // the date box shows the store's newest date

  FrameSearch search = FrameSearch::Full;
  bool resetSearchOnFill = true;
  FrameExport exportMode = FrameExport::None;
  // The workbook's name that "Export XLS" proposes, without its extension
  // ("SoupisParcel"); see exportFileName.
  std::string exportName;

  FrameTitle reportTitle = FrameTitle::Common;
  std::string reportTitle2;  // empty: no second title
  FrameLabelBlock labelBlock = FrameLabelBlock::Common;
  // 1-based; 0 none. On paper it takes the page width that the other
  // columns leave (ReportWriter::FitColumnsToPage).
  int stretchColumn = 0;
  int reportOrientation = 0;  // 0 or 1 portrait, 2 landscape
  // Report columns capped at a width (column from 0, twips), before the key
  // column is hidden.
  std::vector<std::pair<int, double>> reportCaps;
  // A portrait report whose stretch column, its columns fitted to the page,
  // is narrower than this (twips) starts again in landscape; in portrait
  // the narrow-column warning is then not shown. 0: never.
  double landscapeBelow = 0;

  bool newChoice = false;  // "Nový výběr" shown
  // A drill-down opens a new window in one of the 20 slots; otherwise the
  // window is the one shared window of its kind.
  bool takesSlot = true;

  platform::FontSpec font{"MS Sans Serif", 8.0};
  FramePlaces places;
};

// ---- caption, grid and layout ----

// The window's caption: the configured text and its suffix.
std::string frameCaption(const ListFrameConfig& c, const HeaderTexts& h, const store::TerritoryState& st);
// Column set-up of the grid: captions, widths measured as "9" digits in the
// window's font, fixed columns, every column aligned left. Returns the
// grid's width in twips: the sum of the column widths + 360.
double setupFrameGrid(platform::GridModel& grid, const ListFrameConfig& c, const platform::TextMeasurer& m);

// The common layout (FrameAnchor::Grid): the territory box right-aligned to
// the grid (the shift moves the whole right-hand column; without a
// territory box the date box is aligned), "Storno" right-aligned to the
// grid, the window as wide as the grid's right edge + 360 and as high as
// the bottom of "Storno" + 500 (twips). FrameAnchor::TerritoryBox: the
// header stays, "Storno" ends where the territory box ends, the window is
// as wide as that + 360, or wider when the grid needs it ("Storno" then
// at its right). The grid may be centred in the window's width.
struct FrameGeometry {
  double gridWidth = 0;
  double gridLeft = 0;
  double gridHeight = 0;
  double shift = 0;        // of the right-hand header column
  double stornoLeft = 0;
  double buttonTop = 0;
  double width = 0, height = 0;
};
FrameGeometry frameGeometry(const FramePlaces& p, double gridWidth, bool territoryBox = true);
// The layout of a window made larger than `minimal` (twips): the grid takes
// the extra width and height; what stands right of the grid (the right-hand
// header column of the Grid anchor, "Storno") moves with its right edge,
// the buttons keep their distance from the bottom. A size below the minimal
// one gives the minimal layout.
FrameGeometry grownGeometry(const FrameGeometry& minimal, const FramePlaces& p, double width, double height);
// What the window adds to its grid's width (twips): the window is as wide
// as the grid plus this when the grid decides its width.
double frameWidthBesideGrid(const FramePlaces& p, bool territoryBox = true);

// The widths of a list window's columns on the screen (twips): each visible
// column as designed or as its texts need, whichever is wider; while they
// are wider together than `room` (the grid's width for its columns) the
// stretch column (from 0; -1 none) gives up width, down to what it was
// designed; what `room` leaves beyond them goes to the stretch column, or
// without one to the last visible column. Hidden columns stay 0.
std::vector<double> frameColumnWidths(const std::vector<double>& designed, const std::vector<double>& needs,
                                      int stretch, double room);
// The columns together as designed or as needed, whichever is wider.
double naturalColumnsWidth(const std::vector<double>& designed, const std::vector<double>& needs);
// What a grid adds to its columns' width: its frame and a vertical scroll
// bar (twips).
inline constexpr double kGridChrome = 360.0;

// The column search of a frame window.
platform::SearchStyle searchStyle(FrameSearch s);

// Whether a cell shows a number (an area, a count, an LV, house or unit
// number): digits with at most one decimal comma or full stop, blanks and
// a change mark or sign ("+", "-") in front allowed.
bool isNumberCell(std::string_view text);
// The alignment of a grid's columns after a fill, on screen and on paper
// (the list windows and the LV section grids decide it here): a visible
// column of `numberColumns` is right-aligned, its caption too, whatever its
// cells hold (also none); a column of `textColumns` (designations and
// identifiers) is left-aligned; any other visible column whose cells below
// the captions, those it shares with its neighbours in a merged run left
// out, hold at least one number and nothing but numbers is right-aligned,
// and left-aligned otherwise. A centred column stays centred.
void alignNumberColumns(platform::GridModel& grid, const std::vector<int>& textColumns,
                        const std::vector<int>& numberColumns = {});

// ---- report ----

// What a window's report is made of. The frame fills it from the config and
// the header texts; a window adds its own blocks and may replace the table.
struct FrameReport {
  FrameTitle title = FrameTitle::Common;
  FrameLabelBlock labelBlock = FrameLabelBlock::Common;
  std::string title2;
  HeaderTexts header;
  std::string today;  // the date of the label/value block
  int orientation = 0;
  // The common table: the grid, its hidden key column capped at 0 (-1
  // none), the stretch column (1-based, 0 none); its columns stand as the
  // grid aligns them (rightAlignAsGrid).
  const platform::GridModel* grid = nullptr;
  int keyColumn = -1;
  int stretchColumn = 0;
  std::vector<std::pair<int, double>> caps;
  double landscapeBelow = 0;
  // A window's own blocks after the page header, and its own table in
  // place of the grid's; `w` is the usable page width.
  std::function<void(report::ReportWriter& writer, double w)> body;
  std::function<void(report::ReportWriter& writer, double w)> table;
};
// The report of a config over a grid (today's date, the configured titles,
// key and stretch columns).
FrameReport frameReport(const ListFrameConfig& c, const HeaderTexts& h, const platform::GridModel& grid);
// Writes the report's lines from InitReport to CloseLineFile (kind 1
// preview, 2 printer); the caller then calls EndReport, which shows the
// preview or prints (the frame widget outside its hourglass).
void writeFrameReport(report::ReportWriter& writer, int kind, const FrameReport& r);
// Widths joined by "|" for SetWidthString.
std::string widthString(const std::vector<double>& widths);
// The report's table columns right-aligned where the grid aligns its
// columns right (the table's columns being the grid's).
void rightAlignAsGrid(report::ReportWriter& writer, const platform::GridModel& grid);

// ---- export ----

// The name "Export XLS" proposes, as a printout proposes "VypisLV10001.pdf":
// the configured name, the code of the territory the window shows (none for
// a window without a territory box) and ".xlsx" ("SoupisParcel610149.xlsx");
// empty without a configured name.
std::string exportFileName(const ListFrameConfig& c, const std::string& territoryCode);

// "Export XLS": the save dialog offering `proposedName`, then the grid's
// visible columns (report::GridDoExcelu: the numbers of its right-aligned
// columns as number cells), and the message where the workbook lies.
// Returns whether a workbook was written.
bool exportFrameGrid(const platform::GridModel& grid, const ListFrameConfig& c, platform::Dialogs& dialogs,
                     const std::string& proposedName = {});

}  // namespace velan::results
