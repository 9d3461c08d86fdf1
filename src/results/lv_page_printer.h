#pragma once
// The page printer of the LV windows (results/qt/page_printing_qt.h puts
// its pages on the printer and in the preview): the printout of an LV's chosen sections
// ("Tisk") and the same pages in the page-image preview ("Náhled"). The LV
// extract uses it, and so do the printouts of the LV comparison and of the
// easement comparison: each hands over its page head, its sections (a title
// and a grid each) and, where it differs, a style.
//
// A page, in twips from the top-left corner of the printer's printable area
// (U wide, V high):
//
//   700   the title (12 points) a little left of the centre, the date text
//         right-aligned on its line (8 points from here on)
//   1200  header item 1 at the left margin L = 400, item 2 right-aligned
//   1500  item 3 left, item 4 right-aligned (right-aligned texts end at
//         R - 200, R = U - 400)
//   1800  where the sections begin; a continuation page draws a rule here
//   ...   sections: a rule, the section title 100 below it, a rule 450
//         below it, then the grid's rows from the caption row on, one line
//         pitch P = 1.15 x the height of a line of 8 points apart; an empty
//         section is one line, its title and "  -  bez zápisu"
//   footer: a rule, 150 below it "Program VELAN" at L and "strana  <n>"
//         right-aligned; on the last page no higher than B - 300, where
//         B = V - 1200 is the bottom limit of the rows; a printout
//         without sections ends its one page with it unless its style
//         says otherwise (PrintoutStyle::footerWithoutSections)
//
// Every column of a section is scaled to the table width W = R - 600, so
// every rule runs from L to L + W = R - 200. A page ends after a row when
// the next row would begin below B - 150, after a section's last row when
// it would begin below B - 500, and always after the last drawn section.
// Continuation pages repeat the head but neither the section title nor its
// caption row. An entry (a row and the rows that continue it,
// GridModel::continuesEntry: a right with its persons, parcels and
// documents, a document with its lines) stands whole on one page: one that
// would not stand whole on the rest of a page but does on a page begins the
// next one; one longer than a page goes on where the page ends, and the
// next page repeats its first row, its first text followed by
// " (pokračování)", above the entry's further text (not above the blank
// rows that end it, which alone repeat nothing). Headings stay with what they head: a section whose
// first entry would not stand on the page (below B - 150, or not above the
// footer) begins on the next one, title and captions with it; a grid's
// heading rows (GridModel::headingRow: a sub-heading, the captions under
// it) begin the next page when the entry below them would not stand on this
// one. (An entry longer than a page needs only its first row there.)
//
// Columns: the table's width shared by the rule of every printout
// (platform/table_widths.h, fitColumns with the measurer): each column at
// least as wide as its widest word and its lines of items, and as wide as
// its longest text where the table allows; room left over goes to the
// columns in proportion to the widths they were designed with
// (GridModel::designedWidth), so that the printout does not follow the
// window's size.
//
// Rows: equal neighbouring cells of a row are drawn once over their joined
// widths (a joined text that begins the row with nothing to its right, as
// a document line, over the whole row); every text ends at least two
// blanks (a blank and the gap of a column; the style may ask more) before
// its column's right edge, whatever its alignment, so that the texts of
// neighbouring columns never run together: a cell that does not fit so is
// wrapped at blanks (a word wider than the column, which only a word wider
// than half the table can be, is cut into pieces that fit); the items of a
// line of items stand in the grid's item columns; the further lines of a
// labelled text ("Listina:", "OS:", an entry's "*") hang under the text
// after its label.
// Nothing is dropped: a cell takes as many lines as its text needs, a row
// that would run into the footer begins on the next page, and a row taller
// than a page goes on over the next pages.
//
// The printer and the preview get the same pages: layoutPrintout() draws
// them once into recorded pages of the printer's printable area, which
// printPages() replays on the printer and previewPages() on the preview's
// paper-sized canvases (moved by the printable area's offsets on the paper).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid_model.h"
#include "platform/item_columns.h"
#include "platform/page_surface.h"
#include "report/page_preview.h"

namespace velan::results {

// The printer's paper and the printable area on it, twips.
struct PageArea {
  double paperWidth = 11906.0;  // A4
  double paperHeight = 16838.0;
  double areaWidth = 11906.0;
  double areaHeight = 16838.0;
  double offsetX = 0.0;  // where the printable area begins on the paper
  double offsetY = 0.0;
};

// The head of every page.
struct PrintoutHead {
  std::string title = " VÝPIS Z KATASTRU NEMOVITOSTí";
  std::string dateText;  // "k datu : 5.3.2009"
  // Up to four items: 1 and 3 at the left margin, 2 and 4 right-aligned;
  // 1 and 2 on the first line, 3 and 4 on the second.
  std::vector<std::string> items;
};

// One section: its title and its grid (row 0 the captions, columns of width
// 0 hidden). An empty section is drawn as its title and "  -  bez zápisu".
// The grid is only read.
struct PrintoutSection {
  std::string title;
  const platform::GridModel* grid = nullptr;
  bool empty = false;
};

struct PrintoutStyle {
  std::string fontName = "MS Sans Serif";
  double titleSize = 12.0;
  double textSize = 8.0;
  std::string emptySuffix = "  -  bez zápisu";
  // After the first text of an entry's first row, repeated on the page
  // where the entry goes on.
  std::string continuedSuffix = " (pokračování)";
  std::string footerText = "Program VELAN";
  std::string pagePrefix = "strana  ";
  double ruleWidth = 10.0;  // twips
  // Blanks between a text and its column's right edge, whatever its
  // alignment (a blank and the gap of a column): the room that keeps the
  // texts of neighbouring columns apart. Whole blanks.
  double cellBlanks = 2.0;
  // The preview's page-limit message names the pages the preview could
  // hold; otherwise one fewer, as the LV extract's message does.
  bool limitNamesPagesHeld = false;
  // A printout without sections (none chosen) is one page: its head and,
  // unless this is false, the footer with the page number.
  bool footerWithoutSections = true;
};

// Layout figures of a page (twips).
inline constexpr double kLeftMargin = 400.0;
inline constexpr double kHeadTop = 700.0;
inline constexpr double kItemsTop = 1200.0;
inline constexpr double kItemsPitch = 300.0;
inline constexpr double kSectionsTop = 1800.0;
inline constexpr double kContinueTop = 1850.0;
inline constexpr double kBottomReserve = 1200.0;  // B = V - 1200

// Draws the whole printout onto the surface, from its current page on,
// starting further pages with newPage(). Returns the number of pages.
int drawPrintout(platform::PageSurface& surface, const PrintoutHead& head,
                 const std::vector<PrintoutSection>& sections, const PrintoutStyle& style = {});

// The printout as recorded pages of the printable area, measured with the
// measurer given (the same one for the printer and the preview).
std::vector<platform::RecordedPage> layoutPrintout(std::shared_ptr<platform::TextMeasurer> measurer,
                                                   const PageArea& area, const PrintoutHead& head,
                                                   const std::vector<PrintoutSection>& sections,
                                                   const PrintoutStyle& style = {});

// Replays the pages on the printer (its printable area), a new page between
// them, and ends the document. False when the device refused a page or the
// end of the document.
bool printPages(const std::vector<platform::RecordedPage>& pages, platform::PageSurface& printer);

// Puts the pages on the preview's canvases, each sized to the paper and the
// drawing moved to where the printable area lies on it. Returns 0 when every
// page is on a canvas. When the preview cannot take a further page, every
// canvas added is discarded, maxPage is 0, `message` gets the text of the
// page-limit message and the result is 1. The message names the pages held
// before the failure, less one unless `namePagesHeld`.
int previewPages(const std::vector<platform::RecordedPage>& pages, const PageArea& area,
                 report::PreviewPages& preview, std::string* message, bool namePagesHeld = false);

// The page-limit message of the preview, its title and its text for `pages`
// (the pages completed before the failure, less one).
inline constexpr const char* kPreviewLimitTitle = "Omezení počtu stran náhledu";
std::string previewLimitText(int pages);

// ---- pieces of a page, for the printouts and their tests ----

// The column widths of a grid scaled to the table width (each rounded to a
// whole twip, halves to even; hidden columns stay 0).
std::vector<double> fitColumns(const platform::GridModel& grid, double tableWidth);
// The column widths of a grid for a table `tableWidth` wide, sized to what
// the columns hold as the measurer measures it (`blanks` blanks beyond
// each text), by platform::shareTableWidth: each column at least as wide as its
// widest word or its line of items (platform/item_columns.h, items `stop`
// apart), as wide as its longest text where the table allows, the columns
// whose texts need the least more made whole first; when every text fits,
// the rest of the table goes to the columns in proportion to their
// designed widths (GridModel::designedWidth). A cell spanning equal neighbours gets the span as wide, by
// widening its first column. A word wider than half the table counts as
// half the table (such a word is cut, see wrapText); when the words
// together pass the table, each column gets its need scaled down to fit.
std::vector<double> fitColumns(const platform::GridModel& grid, double tableWidth,
                               const platform::TextMeasurer& measurer, double stop, double blanks = 2.0);

// A text split into lines for a column `width` twips wide, measured in the
// measurer's current font: the text itself when it is narrower (or when it
// is without its trailing blanks); otherwise split at every blank into
// words that fill each line while the line and the next word with a blank
// after it stay narrower than the width (the first line begins with a
// blank). Blanks that begin the text give way to its first word when they
// leave it no room: no line holds blanks alone. A word that does not fit a
// line by itself is cut into pieces that do. Line breaks inside the text
// are kept. The lines after the first of a text without line breaks are
// split for `next` when it is given (a text that hangs under its label).
std::vector<std::string> wrapText(const platform::TextMeasurer& measurer, std::string_view text,
                                  double width, double next = 0.0);

// One drawn cell of a row: its left edge and its lines; the lines of a
// right-aligned column (areas) end at `right`, the room of the cell
// (`blanks` blanks) before the column's right edge.
struct RowCell {
  double x = 0.0;
  std::vector<std::string> lines;
  double right = 0.0;  // 0: the lines begin at x
  double hang = 0.0;   // the lines after the first begin at x + hang
};
// The cells of a grid row with their left edges from x on, using the column
// widths given: hidden and empty cells draw nothing; equal neighbouring
// texts join into one cell, and a joined text that begins the row over two
// or more columns with nothing to its right takes the whole row; a cell
// whose text without trailing blanks does not end `blanks` blanks before
// its (joined) column's right edge is wrapped for that room; a cell of a
// column that the grid aligns right (and not joined with its neighbours)
// stands right-aligned, its caption too. A wrapped text that begins with a
// label (blanks, a word ending in ":" and blanks: "   Listina:   ",
// " OS: "; or the "*" of an entry and blanks: "*  ", "+*  " with a
// comparison's change mark) hangs its further lines under the text after
// the label, split for the room that leaves; any other wrapped text goes
// on at its column's left edge. A line of items gives one cell per item, item
// i at i x `stop` (the grid's item stop; 0: the stop of the cell's own
// items); a line too wide for the room of its column goes on in as many
// lines as it needs, its items in the same columns.
std::vector<RowCell> layoutRow(const platform::TextMeasurer& measurer, const platform::GridModel& grid,
                               int row, const std::vector<double>& widths, double x, double stop = 0.0,
                               double blanks = 2.0);

// ---- the LV extract and its comparisons ----

// Whether a section grid holds no entries ("bez zápisu" in row 1, column 0).
bool isEmptyLvSection(const platform::GridModel& grid);

// The page head of the LV extract from the window's header boxes and the
// version date (day.month.year).
PrintoutHead lvPrintoutHead(const std::string& okres, const std::string& obec, const std::string& katUz,
                            const std::string& listVlast, const std::string& datumVerze);

}  // namespace velan::results
