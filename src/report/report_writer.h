#pragma once
// The report writer: the list and summary windows describe a report as a
// sequence of calls (page header with titles and a label/value block,
// paragraphs, tables); every call that writes appends RTF lines to the line
// file ("nahled1.txt"). At the end the lines are cut into pages (the page
// header and a continuing table's header rows repeated on every page) and
// stored in the page file ("nahled2.txt"), from which the preview and the
// printing read one page at a time. Both are work files without a name in
// the scratch folder (platform::WorkFile): the names only stand in messages.
//
// What belongs together stays on one page: the lines of a record (a row
// whose cells wrap), a heading (a title, a bold paragraph, a table's bold
// header rows, one after another) with the first record below it, and a
// parcel row with the first spanning row below it (AddGridRowsSpanning).
// Such a run moves whole to the next page when it does not fit the rest of
// a page, unless it is longer than a page.
//
// One report at a time: InitReport -> BeginPageHeader ... EndPageHeader ->
// body -> CloseLineFile -> EndReport. The writer lives as long as the program;
// its surroundings (measuring surfaces, printer page, messages, the preview
// window) come through a ReportHost.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid_model.h"
#include "platform/own_files.h"
#include "platform/text_measurer.h"
#include "platform/work_files.h"

namespace velan::report {

class ReportWriter;

// The printer's drawing area for an orientation, twips (ScaleWidth and
// ScaleHeight), and the sheet it lies on.
struct PrinterPage {
  double scaleWidth = 0.0;
  double scaleHeight = 0.0;
  double paperWidth = 0.0;
  double paperHeight = 0.0;
};

// What the writer needs of the program around it.
class ReportHost {
 public:
  virtual ~ReportHost() = default;
  // The preview's measuring canvas.
  virtual platform::TextMeasurer& previewMeasurer() = 0;
  // The printer as a measuring surface.
  virtual platform::TextMeasurer& printerMeasurer() = 0;
  // Sets the printer's orientation (1 portrait, 2 landscape) and returns its page.
  virtual PrinterPage printerPage(int orientation) = 0;
  // A plain message box with an OK button and no title.
  virtual void message(const std::string& text) = 0;
  // Shows the paginated report in the preview window, modally (kind 1).
  virtual void showPreview(ReportWriter& writer) = 0;
  // Prints the pages of the writer's print range (kind 2, after pagination).
  virtual void printPages(ReportWriter& writer) = 0;
};

// The rows of a grid as the table operations read them.
class ReportGrid {
 public:
  virtual ~ReportGrid() = default;
  virtual std::string TextMatrix(long row, long col) const = 0;
  // Column width in twips; 0 marks a hidden column.
  virtual double ColWidth(long col) const = 0;
};

// A grid model read as the table operations read a grid.
class GridModelRows : public ReportGrid {
 public:
  explicit GridModelRows(const platform::GridModel& grid) : grid_(grid) {}
  std::string TextMatrix(long row, long col) const override {
    return grid_.text(static_cast<int>(row), static_cast<int>(col));
  }
  double ColWidth(long col) const override { return grid_.colWidth(static_cast<int>(col)); }

 private:
  const platform::GridModel& grid_;
};

// A two-dimensional text array indexed (row, column); missing cells are empty.
using TextArray = std::vector<std::vector<std::string>>;

// A repeated block of lines: its first line number and its number of lines.
struct LineBlock {
  long firstLine = 1;
  long lineCount = 0;
};

// The left margin: 10 mm in twips, truncated.
inline constexpr double kReportMargin = 566.0;
// The report font.
inline constexpr const char* kReportFontName = "Arial CE";
inline constexpr double kReportFontSize = 10.0;
// Blank lines above and below every page's lines.
inline constexpr int kPageTopBlanks = 3;
inline constexpr int kPageBottomBlanks = 17;
// The room a cell of a column fitted to its texts (the lists) keeps beside
// its text, in blanks of the report font: a blank, and the gap between two
// columns, two blanks (about what the grids on the screen leave between two
// cells' texts). A fitted column is its widest text and this room wide; a
// left-aligned text begins the row's gap after its cell's left edge, a
// right-aligned one ends the rest of the room before its right edge, and a
// text breaks before it would reach into the room: the texts of two
// neighbouring fitted columns stand at least these blanks apart, whichever
// way each is aligned. A column of a width given (a label and its value)
// keeps the two blanks of WrapText.
inline constexpr double kCellBlanks = 3.0;

// The folder of the two scratch files: the user's own temporary folder
// ($TMPDIR, else the system's), not a folder of the store, so that printing
// needs no right to write where the store lies, which other users share.
std::filesystem::path reportScratchFolder();
// Why the scratch folder takes no work file, as the report says it (the
// folder named, and where it is the user's $TMPDIR, that it comes from
// there): a relative path, a folder that does not exist, something else
// than a folder (a file, a named pipe, a device). Empty when it is a
// folder, or when what refuses is said as the file is made.
std::string scratchFolderProblem(const std::filesystem::path& folder);
// What is said when a work file of the scratch folder `folder` cannot be
// written (the system's error number): a full disk names the folder whose
// disk is full, never the work file, which has no name.
std::string workFileWriteText(const std::filesystem::path& folder, int error);

// A caller's text made fit for one RTF line: line breaks and tabs become blanks and
// "\", "{" and "}" are escaped, so the text is shown as written.
std::string rtfEscape(std::string_view text);
// A length for an RTF control word: whole twips, rounded to the nearest.
std::string rtfTwips(double v);
// Line breaks (CR LF, CR, LF) and tabs become single blanks.
std::string lineBreaksToBlanks(std::string_view text);
// A word of a caption in the pieces it may break into: after each full
// stop inside it ("Posl.změna" -> "Posl.", "změna").
std::vector<std::string> captionPieces(std::string_view word);

class ReportWriter {
 public:
  explicit ReportWriter(ReportHost& host, std::filesystem::path scratchFolder = {});
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  void setScratchFolder(std::filesystem::path folder) { scratchFolder_ = std::move(folder); }
  const std::filesystem::path& scratchFolder() const { return scratchFolder_; }
  // The operating-system platform code as text ("0", "1", "2"): 2 gives plain
  // table rows, 0 and 1 tab-stop rows.
  void setPlatformCode(std::string code) { platformCode_ = std::move(code); }

  // ---- report set-up, page header and text ----
  // kind 1 preview, 2 print (0 counts as 1); orientation 1 portrait,
  // 2 landscape (0 counts as 1 and is written back to the caller's variable).
  void InitReport(int kind = 0);
  void InitReport(int kind, int& orientation);
  void GetPageWidth(double& width) const { width = sngPageWidth; }
  double GetPageWidth() const { return sngPageWidth; }
  void BeginPageHeader();
  void EndPageHeader();
  void AddTitle(std::string_view text);
  void AddParagraph(std::string_view text = {});
  void SetAlignment(std::string_view text);
  // -1 on, 0 off; anything else changes nothing.
  void SetBold(int flag);
  void SetOutputTarget(int code) { intOutputTarget = code; }
  int GetOutputTarget() const { return intOutputTarget; }
  void CloseLineFile();
  void EndReport();
  void ClearPages() { strPageText.clear(); }
  // Splits a text into lines that fit the width on both measuring surfaces
  // with two blanks beside them, at its blanks; a caption (`caption`) also
  // after a full stop inside a word ("Posl." over "změna").
  std::vector<std::string> WrapText(std::string_view text, double width, bool caption = false) const;
  // The same for a table's cell `width` wide: its lines leave the cell's
  // room (cellRoom) free, and a word wider than a line by itself is broken
  // where the line ends (as many of its characters as fit, at least one), so
  // that the row has as many lines as the page shows.
  std::vector<std::string> WrapCell(std::string_view text, double width, bool caption = false) const;
  // The room of a table's cell beside its text, twips: kCellBlanks blanks
  // of the wider measuring surface in whole twips, and what is spared for
  // the rounding of the cells' edges and the printer's own measure (a fifth
  // of a blank and a twip).
  double cellRoom() const { return cellRoom_; }

  // ---- tables ----
  void ResetTableFormat();
  void SetColCount(int n);
  void SetRowCount(long n) { lngRowCount = n; }
  void SetWidthString(std::string_view text);
  void SetMaxWidthString(std::string_view text);
  double GetColWidth(long column);
  void SetStretchColumn(int column, int noWarning = 0);
  // The widths of a list on paper, after a FitWidths operation and any caps:
  // when the table is wider than the page, the columns share the page by
  // the rule of every printout (platform/table_widths.h): each at least
  // as wide as its widest word (a column without any text below its caption
  // as the widest piece of its caption, broken at its blanks and after its
  // full stops), and as wide as its widest cell as far as the page allows,
  // each with the room of a cell (kCellBlanks),
  // the columns whose texts need the least more made whole first and the
  // stretch column (1-based) last; so a text breaks only when the columns
  // together cannot hold it on one line. When even the widest words do not
  // fit, the stretch column gives way first and its longest words break;
  // numbers, codes and dates (words with a digit) and the words of the
  // captions never do. Then the stretch column takes the
  // rest of the page width, narrower or wider than fitted. A stretch column
  // left 0 wide or less is reported as SetStretchColumn reports it, unless
  // `noWarning` is not 0. Every printed list of a result window is fitted
  // here.
  void FitColumnsToPage(int column, int noWarning = 0);
  // Right-aligns the cells of a column (1-based) and its caption (areas and
  // counts): a text ends the cell's room (less the row's gap after the
  // edge) before the cell's right edge; ResetTableFormat aligns every
  // column left again.
  void SetRightAligned(int column);
  void FitWidthsToGrid(const ReportGrid& grid);
  void FitWidthsToArray(const TextArray& array);
  void FitWidthsToGridSpanning(const ReportGrid& grid);
  void FitWidthsToGrid(const platform::GridModel& grid) { FitWidthsToGrid(GridModelRows(grid)); }
  void FitWidthsToGridSpanning(const platform::GridModel& grid) {
    FitWidthsToGridSpanning(GridModelRows(grid));
  }
  // A row index marks a bold (header) row (below 0 empties the list); a text
  // is written at once as a bold header record.
  void SetBoldRows(int row);
  void SetBoldRows(std::string_view record);
  void SetBoldRows(const char* record) { SetBoldRows(std::string_view(record)); }
  void SetTableHeader(std::string_view captions, TextArray& array, long row);
  void AddRecord(std::string_view record);
  void AddGridRows(const ReportGrid& grid);
  void AddArrayRows(const TextArray& array);
  void AddGridRowsSpanning(const ReportGrid& grid);
  void AddGridRows(const platform::GridModel& grid) { AddGridRows(GridModelRows(grid)); }
  void AddGridRowsSpanning(const platform::GridModel& grid) { AddGridRowsSpanning(GridModelRows(grid)); }
  bool IsBoldRow(long row) const;
  bool IsSpanningRow(const ReportGrid& grid, long row) const;

  // ---- pagination and the page file ----
  // Cuts the line file into pages and writes the page file; leaves it open
  // for reading. Returns false (after a message) when a file failed, and
  // at once when the line file could not be made (its message was shown).
  bool Paginate();
  // Reads page p (1-based) into the page text; false when it cannot be read.
  bool ReadPage(int page);
  // Closes the page file (which is then gone) and discards the page text.
  void ClosePageFile(bool deleteFile);

  // ---- state read by the preview and the printing ----
  int reportKind() const { return intReportKind; }
  int orientation() const { return intOrientation; }
  int rowMode() const { return intRowMode; }
  int linesPerPage() const { return intLinesPerPage; }
  bool tableAborted() const { return blnTableAbort; }
  double printerWidth() const { return sngPrinterWidth; }
  double printerHeight() const { return sngPrinterHeight; }
  const PrinterPage& printerPage() const { return printerPage_; }
  double blankWidth() const { return sngBlankWidth; }
  long lineCount() const { return lngLineNo; }
  const std::vector<LineBlock>& blocks() const { return lngBlocks; }
  // The runs of body lines that stand on one page, in line order.
  const std::vector<LineBlock>& keptTogether() const { return keeps_; }
  const std::vector<double>& colWidths() const { return sngColWidths; }
  const std::string& boldRows() const { return strBoldRows; }
  const std::string& align() const { return strAlign; }
  int pageCount() const { return intPageCount; }
  const std::vector<std::uint64_t>& pageOffsets() const { return lngPageOffsets; }
  // The page last read (UTF-8 RTF body, no enclosing braces).
  const std::string& pageText() const { return strPageText; }
  std::filesystem::path lineFile() const { return strLineFile; }
  std::filesystem::path pageFile() const { return strPageFile; }
  // What the line file holds so far (after CloseLineFile: every line), read
  // back through its descriptor; empty once the pagination consumed it.
  std::string lineFileText() const { return lineFile_.contents(); }
  // Whether a line file or page file is open (a page file stays open while
  // the preview shows its pages).
  bool lineFileOpen() const { return lineFile_.isOpen(); }
  bool pageFileOpen() const { return pageFile_.isOpen(); }
  ReportHost& host() { return host_; }

  // The preview's current page and the print settings; reset by InitReport
  // (the preview window starts afresh with every report).
  int intCurrentPage = 1;
  int intPageStep = 1;
  int intPrintRange = 1;
  std::string strPageList;
  std::vector<int> intPageList;

 private:
  void WriteLine(std::string_view rtf);
  void writeCountedLine(std::string_view rtf);
  // Lines first..last stand on one page (joined with the runs they touch).
  void keepTogether(long first, long last);
  // Lines first..last (written just now) are a heading: they stay with the
  // record that follows.
  void heading(long first, long last);
  // Lines first..last (written just now) are content: a pending heading
  // stays with them.
  void content(long first, long last);
  platform::TextMeasurer& measure() const { return *objMeasure; }
  // Lines of at most `room1` on the measuring surface and `room2` on the
  // printer (WrapText, WrapCell); `breakWords`: a word too wide for a line
  // is broken.
  std::vector<std::string> wrapLines(std::string_view text, double room1, double room2, bool caption,
                                     bool breakWords) const;
  std::string rowDefinition() const;
  // The gap a table row keeps inside each side of its cells (\trgaph),
  // whole twips.
  double rowGap() const { return std::nearbyint(0.4 * sngBlankWidth); }
  std::string BuildTabStops() const;
  // Writes one record's row lines; returns the number written.
  // `right`: the cells right-aligned; `fitted`: the cells of columns fitted
  // to their texts, which keep the cell's room (cellRoom) beside them.
  long writeRows(const std::vector<std::string>& cells, const std::vector<double>& widths,
                 const std::vector<bool>& right = {}, const std::vector<bool>& fitted = {});
  // The widest piece of a caption (broken at blanks and after full stops),
  // bold, with the room of a cell, on the wider measuring surface.
  double captionPieceWidth(std::string_view caption) const;
  long AddSpanningRecord(std::string_view text);
  long addRecordCounted(std::string_view record);
  void fitWidths(long rows, long cols, bool skipSpanning, const ReportGrid* grid,
                 const TextArray* array);
  void addRows(long rows, bool spanning, const ReportGrid* grid, const TextArray* array);
  bool columnMismatch(const char* operation, std::size_t fields);
  void applyWidthFields(std::string_view text, const char* operation, bool asCaps);

  // Line reader of the pagination.
  void OpenLineReader();
  std::string ReadLineRaw();
  std::string NextLine();
  const std::string& PeekLine() const { return strLookahead; }
  void SkipLines(long n);
  std::string CollectBlock(const LineBlock& block);
  static void AddBlankLines(std::string& page, int n);
  // The number of the next body line (the page header skipped).
  long nextBodyLine() const;
  void BuildPageBody(std::string& page, long capacity, std::string& repeated, long& collected,
                     long& blockSize);

  ReportHost& host_;
  std::filesystem::path scratchFolder_;
  std::string platformCode_ = "2";

  int intReportKind = 1;
  int intOrientation = 1;
  int intOutputTarget = 0;
  int intRowMode = 0;
  int intLinesPerPage = 68;
  bool blnTableAbort = false;
  platform::TextMeasurer* objMeasure = nullptr;
  platform::TextMeasurer* printer_ = nullptr;
  PrinterPage printerPage_;
  double sngPrinterWidth = 0.0;
  double sngPrinterHeight = 0.0;
  double sngMargin = kReportMargin;
  double sngPageWidth = 0.0;
  double sngBlankWidth = 0.0;
  double sngPrinterBlankWidth = 0.0;
  double cellRoom_ = 0.0;
  double cellSpare_ = 0.0;
  std::string strAlign = "\\ql";
  std::string boldOpen_, boldClose_;
  long lngLineNo = 0;
  std::vector<LineBlock> lngBlocks;
  std::vector<LineBlock> keeps_;
  long headingFrom_ = 0;  // first line of a heading waiting for its record
  std::size_t keepAt_ = 0;  // pagination: the first run not yet passed
  std::filesystem::path strLineFile, strPageFile;
  // The line file, written and then read back through the same descriptor;
  // the longest line written (bytes, CR LF included) bounds what is read.
  platform::WorkFile lineFile_;
  std::size_t longestLine_ = 0;
  bool lineFileOk_ = false;
  bool lineWriteFailed_ = false;
  bool lineReadFailed_ = false;

  long lngColCount = 0;
  std::vector<double> sngColWidths;
  // Per column, from the last FitWidths operation: the width of the widest
  // piece of its bold rows (broken at blanks and after full stops), of
  // its widest word and of its widest word with a digit (a number, code or
  // date, never broken), blanks included; whether any other
  // row has text in it; and whether its cells are right-aligned.
  std::vector<double> captionPieceWidths_, wordWidths_, digitWordWidths_;
  std::vector<bool> hasText_;
  std::vector<bool> rightAligned_;
  // Per column: whether its width was fitted to its texts (FitWidths), not
  // given (SetWidthString).
  std::vector<bool> fitted_;
  long lngRowCount = 0;
  int intStretchCol = -1;
  std::string strBoldRows;

  std::string strPageText;
  std::vector<std::uint64_t> lngPageOffsets;
  int intPageCount = 0;
  platform::WorkFile pageFile_;
  std::string strLookahead;
  bool blnLinesEnd = false;
  bool readerStarted_ = false;
};

}  // namespace velan::report
