// Tables of the report writer: column widths, records and grid rows written
// as RTF table rows, one line of the line file per printed row line.
#include <algorithm>
#include <cstddef>


#include "platform/item_columns.h"
#include "platform/table_widths.h"
#include "platform/text.h"
#include "platform/values.h"
#include "report/report_writer.h"

namespace velan::report {

namespace {

// A grid cell as a record field: "|" and "\" become ",".
std::string cleanCell(std::string s) {
  for (char& c : s)
    if (c == '|' || c == '\\') c = ',';
  return s;
}

std::string arrayCell(const TextArray& a, long row, long col) {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= a.size()) return {};
  const auto& r = a[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)] : std::string();
}

bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// The width of the widest word with a digit (a number, code or date).
double longestDigitWordWidth(std::string_view text, platform::TextWidths& width) {
  double most = 0.0;
  for (std::string_view word : platform::split(text, ' '))
    if (hasDigit(word)) most = std::max(most, width(word));
  return most;
}

const char* kCellBorders = "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx";

}  // namespace

void ReportWriter::ResetTableFormat() {
  intStretchCol = -1;
  strAlign = "\\ql";
  boldOpen_.clear();
  boldClose_.clear();
  strBoldRows.clear();
  rightAligned_.assign(static_cast<std::size_t>(lngColCount), false);
}

void ReportWriter::SetColCount(int n) {
  lngColCount = std::max(0, n);
  const auto cols = static_cast<std::size_t>(lngColCount);
  sngColWidths.assign(cols, 0.0);
  captionPieceWidths_.assign(cols, 0.0);
  wordWidths_.assign(cols, 0.0);
  digitWordWidths_.assign(cols, 0.0);
  hasText_.assign(cols, false);
  rightAligned_.assign(cols, false);
  fitted_.assign(cols, false);
}

void ReportWriter::SetRightAligned(int column) {
  if (column >= 1 && column <= lngColCount) rightAligned_[static_cast<std::size_t>(column - 1)] = true;
}

double ReportWriter::captionPieceWidth(std::string_view caption) const {
  double widest = 0;
  objMeasure->setBold(true);
  printer_->setBold(true);
  for (const std::string& word : platform::splitCopies(caption, ' '))
    for (const std::string& piece : captionPieces(word))
      if (!piece.empty())
        widest = std::max({widest, objMeasure->textWidth(piece) + cellRoom_, printer_->textWidth(piece) + cellRoom_});
  objMeasure->setBold(false);
  printer_->setBold(false);
  return widest;
}

bool ReportWriter::columnMismatch(const char* operation, std::size_t fields) {
  if (static_cast<long>(fields) == lngColCount) return false;
  host_.message(std::string(operation) + " - Nesouhlas v poctu sloupcu: " + std::to_string(lngColCount) +
                " " + std::to_string(fields));
  blnTableAbort = true;
  return true;
}

void ReportWriter::applyWidthFields(std::string_view text, const char* operation, bool asCaps) {
  if (blnTableAbort) return;
  const auto fields = platform::splitCopies(text, '|');
  // A wrong count aborts the report's tables; the program goes on.
  if (columnMismatch(operation, fields.size())) return;
  for (long c = 0; c < lngColCount; ++c) {
    const auto v = platform::toDouble(platform::trimSpaces(fields[static_cast<std::size_t>(c)]));
    if (!v) continue;  // an empty field keeps the width
    const double width = platform::roundHalfEven(*v);
    double& w = sngColWidths[static_cast<std::size_t>(c)];
    if (!asCaps || width < w) w = width;
    // A width given is the window's own, no longer one fitted to the texts
    // (a cap keeps a fitted column fitted).
    if (!asCaps) fitted_[static_cast<std::size_t>(c)] = false;
  }
}

void ReportWriter::SetWidthString(std::string_view text) { applyWidthFields(text, "SetWidthString", false); }

void ReportWriter::SetMaxWidthString(std::string_view text) { applyWidthFields(text, "SetMaxWidthString", true); }

double ReportWriter::GetColWidth(long column) {
  if (column >= 1 && column <= lngColCount) return sngColWidths[static_cast<std::size_t>(column - 1)];
  host_.message("GetColWidth: špatné číslo sloupce: " + std::to_string(column));
  blnTableAbort = true;
  return 0.0;
}

void ReportWriter::SetStretchColumn(int column, int noWarning) {
  intStretchCol = column - 1;
  if (intStretchCol < 0 || intStretchCol >= lngColCount) return;
  double total = 0;
  for (double w : sngColWidths) total += w;
  if (total <= sngPageWidth) return;
  double& w = sngColWidths[static_cast<std::size_t>(intStretchCol)];
  w -= total - sngPageWidth;
  if (w <= 0 && noWarning == 0)
    host_.message("Šířka sloupce " + std::to_string(column) + " je " + platform::decimalText(w));
}

void ReportWriter::FitColumnsToPage(int column, int noWarning) {
  intStretchCol = column - 1;
  if (intStretchCol < 0 || intStretchCol >= lngColCount) return;
  const auto stretch = static_cast<std::size_t>(intStretchCol);
  double total = 0;
  for (double w : sngColWidths) total += w;
  if (total > sngPageWidth) {
    // The page's rule of shared widths: each column its widest word (a
    // column with nothing below its caption its caption's widest piece),
    // and its whole width as far as the page allows, the stretch column
    // made whole last.
    std::vector<platform::ColumnWant> wants(sngColWidths.size());
    for (std::size_t c = 0; c < sngColWidths.size(); ++c) {
      const double w = sngColWidths[c];
      if (w <= 0) continue;
      const double least = hasText_[c] ? std::max(captionPieceWidths_[c], wordWidths_[c]) : captionPieceWidths_[c];
      wants[c] = {std::min(w, least > 0 ? least : w), w, 0.0, !hasText_[c],
                  std::min(w, std::max(captionPieceWidths_[c], digitWordWidths_[c]))};
    }
    sngColWidths = platform::shareTableWidth(wants, sngPageWidth, intStretchCol);
  }
  double others = 0;
  for (std::size_t c = 0; c < sngColWidths.size(); ++c)
    if (c != stretch) others += sngColWidths[c];
  double& w = sngColWidths[stretch];
  w = sngPageWidth - others;
  if (w <= 0 && noWarning == 0)
    host_.message("Šířka sloupce " + std::to_string(column) + " je " + platform::decimalText(w));
}

void ReportWriter::fitWidths(long rows, long cols, bool skipSpanning, const ReportGrid* grid,
                             const TextArray* array) {
  // The widest word of the cells, as the sum of its characters' widths
  // (each measured once); a cell narrower than the widest word so far
  // cannot hold a wider one.
  platform::TextWidths words1(*objMeasure), words2(*printer_);
  for (long r = 0; r < rows; ++r) {
    if (skipSpanning && grid && IsSpanningRow(*grid, r)) continue;
    const bool bold = IsBoldRow(r);
    for (long c = 0; c < cols && c < lngColCount; ++c) {
      // The text as the row writes it: without the blanks that pad it in
      // the grid ("Char  ", " Podíl"), which the wrapping drops.
      const std::string t = platform::trimSpaces(grid ? grid->TextMatrix(r, c) : arrayCell(*array, r, c));
      if (bold) {
        objMeasure->setBold(true);
        printer_->setBold(true);
      }
      const double w1 = objMeasure->textWidth(t) + cellRoom_;
      const double w2 = printer_->textWidth(t) + cellRoom_;
      if (bold) {
        objMeasure->setBold(false);
        printer_->setBold(false);
      }
      const auto k = static_cast<std::size_t>(c);
      if (bold) {
        captionPieceWidths_[k] = std::max(captionPieceWidths_[k], captionPieceWidth(t));
      } else if (!t.empty()) {
        hasText_[k] = true;
      }
      if (!bold && std::max(w1, w2) > wordWidths_[k]) {
        const double word = std::max(platform::longestWordWidth(t, words1), platform::longestWordWidth(t, words2)) +
                            cellRoom_;
        wordWidths_[k] = std::max(wordWidths_[k], word);
      }
      if (!bold && std::max(w1, w2) > digitWordWidths_[k] && hasDigit(t)) {
        const double word =
            std::max(longestDigitWordWidth(t, words1), longestDigitWordWidth(t, words2)) + cellRoom_;
        digitWordWidths_[k] = std::max(digitWordWidths_[k], word);
      }
      double& w = sngColWidths[k];
      w = std::max({w, w1, w2});
      fitted_[k] = true;
      // Hidden key columns of the grid stay out of the report.
      if (grid && grid->ColWidth(c) == 0) w = 0;
    }
  }
}

void ReportWriter::FitWidthsToGrid(const ReportGrid& grid) {
  fitWidths(lngRowCount, lngColCount, false, &grid, nullptr);
}

void ReportWriter::FitWidthsToArray(const TextArray& array) {
  fitWidths(lngRowCount, lngColCount, false, nullptr, &array);
}

void ReportWriter::FitWidthsToGridSpanning(const ReportGrid& grid) {
  fitWidths(lngRowCount, lngColCount, true, &grid, nullptr);
}

bool ReportWriter::IsBoldRow(long row) const {
  if (strBoldRows.empty()) return false;
  for (std::string_view entry : platform::split(strBoldRows, ';'))
    if (const auto v = platform::toWhole(entry); v && *v == row) return true;
  return false;
}

bool ReportWriter::IsSpanningRow(const ReportGrid& grid, long row) const {
  const std::string first = grid.TextMatrix(row, 0);
  for (long c = 1; c <= lngColCount - 2; ++c)
    if (grid.TextMatrix(row, c) != first) return false;
  return true;
}

void ReportWriter::SetBoldRows(int row) {
  if (row < 0) {
    strBoldRows.clear();
    return;
  }
  if (!strBoldRows.empty()) strBoldRows += ';';
  strBoldRows += std::to_string(row);
}

void ReportWriter::SetBoldRows(std::string_view record) {
  SetBold(-1);
  const long first = lngLineNo + 1;
  const long written = addRecordCounted(record);
  SetBold(0);
  lngBlocks.push_back(LineBlock{first, written});
}

void ReportWriter::SetTableHeader(std::string_view captions, TextArray& array, long row) {
  if (blnTableAbort) return;
  const auto fields = platform::splitCopies(captions, '|');
  columnMismatch("SetTableHeader", fields.size());
  if (row < 0) return;
  if (array.size() <= static_cast<std::size_t>(row)) array.resize(static_cast<std::size_t>(row) + 1);
  auto& r = array[static_cast<std::size_t>(row)];
  // Fields beyond the column count are not stored.
  const std::size_t n = std::min(fields.size(), static_cast<std::size_t>(lngColCount));
  if (r.size() < n) r.resize(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = fields[i];
}

std::string ReportWriter::rowDefinition() const {
  return "\\trowd\\trgaph" + rtfTwips(rowGap()) + "\\trleft" + rtfTwips(sngMargin);
}

std::string ReportWriter::BuildTabStops() const {
  std::string out = "\\tx" + rtfTwips(sngMargin);
  double edge = sngMargin;
  for (double w : sngColWidths) {
    edge += w;
    out += "\\tx" + rtfTwips(edge);
  }
  return out;
}

long ReportWriter::writeRows(const std::vector<std::string>& cells, const std::vector<double>& widths,
                             const std::vector<bool>& right, const std::vector<bool>& fitted) {
  // The row definition: one borderless cell per column of non-zero width.
  std::string def = rowDefinition();
  double edge = sngMargin;
  for (double w : widths) {
    edge += w;
    def += kCellBorders + rtfTwips(edge);
  }
  const bool bold = !boldOpen_.empty();
  std::vector<std::vector<std::string>> wrapped;
  std::size_t tallest = 1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string text = lineBreaksToBlanks(cells[i]);
    wrapped.push_back(i < fitted.size() && fitted[i] ? WrapCell(text, widths[i], bold)
                                                     : WrapText(text, widths[i], bold));
    tallest = std::max(tallest, wrapped.back().size());
  }
  // Every line of the record is written, however many its cells wrap to:
  // a record taller than the rest of a page goes on over the next pages
  // (the pagination repeats the table's header rows above its rest).
  const long n = static_cast<long>(tallest) - 1;
  const bool tabRows = intRowMode == 2;
  // A right-aligned text of a fitted column ends the cell's room (less
  // what is spared) before the next cell's text, which begins the row's
  // gap after its left edge: the renderer keeps the gap on both sides of a
  // cell, the indent the rest. In a column of a width given, one blank
  // before the cell's right edge.
  const std::string rightMark = "\\qr\\ri" + rtfTwips(sngBlankWidth);
  const std::string fittedRightMark = "\\qr\\ri" + rtfTwips(cellRoom_ - cellSpare_ - 2 * rowGap());
  const long first = lngLineNo + 1;
  for (long k = 0; k <= n; ++k) {
    std::string line = def;
    if (tabRows) line += '\t';
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
      const auto& cell = wrapped[i];
      if (static_cast<std::size_t>(k) < cell.size()) {
        const std::string text = rtfEscape(cell[static_cast<std::size_t>(k)]);
        const bool fittedCell = i < fitted.size() && fitted[i];
        const std::string open = i < right.size() && right[i]
                                     ? "\\pard\\intbl" + (fittedCell ? fittedRightMark : rightMark)
                                     : "\\pard\\intbl";
        line += bold ? open + "\\b " + text + "\\b0\\cell" : open + " " + text + "\\cell";
      } else {
        line += "\\pard\\intbl \\cell";
      }
    }
    line += "\\pard\\intbl";
    if (tabRows) line += BuildTabStops();
    line += "\\row";
    writeCountedLine(line);
  }
  // A bold row is a table's header: it stays with the first record below.
  if (bold)
    heading(first, lngLineNo);
  else
    content(first, lngLineNo);
  return n + 1;
}

long ReportWriter::addRecordCounted(std::string_view record) {
  if (blnTableAbort) return 0;
  const auto fields = platform::splitCopies(record, '|');
  if (columnMismatch("AddRecord", fields.size()) && static_cast<long>(fields.size()) < lngColCount)
    return 0;  // too few fields: nothing to put into the missing cells
  std::vector<std::string> cells;
  std::vector<double> widths;
  std::vector<bool> right, fitted;
  for (long c = 0; c < lngColCount; ++c) {
    const double w = sngColWidths[static_cast<std::size_t>(c)];
    if (w == 0) continue;
    cells.push_back(fields[static_cast<std::size_t>(c)]);
    widths.push_back(w);
    right.push_back(rightAligned_[static_cast<std::size_t>(c)]);
    fitted.push_back(fitted_[static_cast<std::size_t>(c)]);
  }
  return writeRows(cells, widths, right, fitted);
}

void ReportWriter::AddRecord(std::string_view record) { addRecordCounted(record); }

long ReportWriter::AddSpanningRecord(std::string_view text) {
  if (blnTableAbort) return 0;
  double total = 0;
  for (double w : sngColWidths)
    if (w != 0) total += w;
  return writeRows({std::string(text)}, {total});
}

void ReportWriter::addRows(long rows, bool spanning, const ReportGrid* grid, const TextArray* array) {
  if (blnTableAbort) return;
  lngBlocks.push_back(LineBlock{lngLineNo + 1, 0});
  const std::size_t block = lngBlocks.size() - 1;
  bool firstBold = true;
  long parcelRow = 0;  // first line of the last record that is no spanning row
  for (long r = 0; r < rows && !blnTableAbort; ++r) {
    if (spanning && IsSpanningRow(*grid, r)) {
      // A spanning row belongs to the record above it: the first one
      // stands on that record's page.
      AddSpanningRecord(cleanCell(grid->TextMatrix(r, 0)));
      if (parcelRow > 0) keepTogether(parcelRow, lngLineNo);
      parcelRow = 0;
      continue;
    }
    parcelRow = IsBoldRow(r) ? 0 : lngLineNo + 1;
    std::string record;
    for (long c = 0; c < lngColCount; ++c) {
      if (c > 0) record += '|';
      record += cleanCell(grid ? grid->TextMatrix(r, c) : arrayCell(*array, r, c));
    }
    if (IsBoldRow(r)) {
      SetBold(-1);
      const long first = lngLineNo + 1;
      const long written = addRecordCounted(record);
      SetBold(0);
      if (firstBold) lngBlocks[block].firstLine = first;
      firstBold = false;
      lngBlocks[block].lineCount += written;
    } else {
      addRecordCounted(record);
    }
  }
}

void ReportWriter::AddGridRows(const ReportGrid& grid) { addRows(lngRowCount, false, &grid, nullptr); }

void ReportWriter::AddArrayRows(const TextArray& array) { addRows(lngRowCount, false, nullptr, &array); }

void ReportWriter::AddGridRowsSpanning(const ReportGrid& grid) {
  addRows(lngRowCount, true, &grid, nullptr);
}

}  // namespace velan::report
