#include "report/grid_export.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "report/report_printing.h"

namespace velan::report {

namespace {

std::vector<int> visibleColumns(const platform::GridModel& grid, int from) {
  std::vector<int> cols;
  for (int c = from; c < grid.cols(); ++c)
    if (grid.isColumnVisible(c)) cols.push_back(c);
  return cols;
}

// A cell's text for the sheet: without the blanks that pad a caption in the
// grid ("Char  ", " Podíl") or stand for a change mark (" st.61/2").
std::string sheetText(const platform::GridModel& grid, int row, int col) {
  return platform::trimSpaces(grid.text(row, col));
}

// The value of a cell below the captions in a column of numbers: digits
// with at most one decimal comma or full stop, at most 15 of them (a double
// holds them exactly); no sign or change mark ("+10001" says a change), no
// leading zero before a digit (an identifier such as "0012").
std::optional<double> plainNumber(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  if (text.size() > 1 && text[0] == '0' && text[1] >= '0' && text[1] <= '9') return std::nullopt;
  int digits = 0;
  bool mark = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if ((c == ',' || c == '.') && !mark) {
      mark = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits > 15 || text.back() < '0' || text.back() > '9') return std::nullopt;
  return platform::toDouble(text);
}

// Writes grid cell (row, col) into sheet cell (sheetRow, sheetCol): a number
// cell where the grid's column of numbers (right-aligned, as the list's
// alignment decides it) holds a plain number, else a text cell; nothing for
// an empty cell.
void putCell(platform::WorkbookWriter& wb, int sheetRow, int sheetCol, const platform::GridModel& grid, int row,
             int col) {
  const std::string text = sheetText(grid, row, col);
  if (text.empty()) return;
  const bool numbers = row >= grid.fixedRows() && grid.colAlignment(col) == platform::HAlign::Right;
  if (const std::optional<double> value = numbers ? plainNumber(text) : std::nullopt)
    wb.setNumber(sheetRow, sheetCol, *value);
  else
    wb.setText(sheetRow, sheetCol, text);
}

bool save(platform::WorkbookWriter& wb, const std::string& fileName, std::string* error) {
  if (wb.save(fileName)) return true;
  if (error) *error = wb.error();
  return false;
}

}  // namespace

bool GridDoExcelu(const std::string& fileName, const platform::GridModel& grid, std::string* error) {
  if (error) error->clear();
  if (fileName.empty()) return false;
  const std::vector<int> cols = visibleColumns(grid, 0);
  platform::WorkbookWriter wb;
  for (int r = 0; r < grid.rows(); ++r)
    for (std::size_t k = 0; k < cols.size(); ++k) putCell(wb, r, static_cast<int>(k), grid, r, cols[k]);
  return save(wb, fileName, error);
}

bool GridDoExceluParc(const std::string& fileName, const platform::GridModel& grid, std::string* error) {
  if (error) error->clear();
  if (fileName.empty()) return false;
  const std::vector<int> cols = visibleColumns(grid, 1);
  platform::WorkbookWriter wb;
  for (int r = 0; r < grid.rows(); ++r) {
    const std::string first = sheetText(grid, r, 0);
    for (std::size_t k = 0; k < cols.size(); ++k) {
      const std::string t = sheetText(grid, r, cols[k]);
      if (k == 0 && t != first) putCell(wb, r, 0, grid, r, 0);
      if (k == 0 || t != first) putCell(wb, r, static_cast<int>(k) + 1, grid, r, cols[k]);
    }
  }
  return save(wb, fileName, error);
}

std::string workbookFileName(const std::string& chosen) {
  const std::string suffix = std::string(".") + kWorkbookExtension;
  const auto endsWith = [&](const std::string& ending) {
    return chosen.size() >= ending.size() && platform::toLower(chosen.substr(chosen.size() - ending.size())) == ending;
  };
  if (endsWith(suffix)) return chosen;
  if (endsWith(".xls")) return chosen.substr(0, chosen.size() - 4) + suffix;
  return chosen + suffix;
}

bool exportGrid(const platform::GridModel& grid, ExportStyle style, const AskSaveFile& ask, const ShowMessage& show,
                const MayReplace& mayReplace) {
  if (!ask) return false;
  const std::string chosen = ask(kWorkbookFilter, kWorkbookExtension);
  if (chosen.empty()) return false;
  const std::string name = workbookFileName(chosen);
  std::error_code ec;
  if (name != chosen && std::filesystem::exists(name, ec) &&
      !(mayReplace && mayReplace(name)))
    return false;
  std::string error;
  const bool ok = style == ExportStyle::Rows ? GridDoExcelu(name, grid, &error) : GridDoExceluParc(name, grid, &error);
  if (show) show(ok ? savedToFileMessage(name) : "Export do sešitu se nezdařil.\n" + error);
  return ok;
}

bool exportGrid(const platform::GridModel& grid, ExportStyle style, platform::Dialogs& dialogs,
                const std::string& defaultName) {
  return exportGrid(
      grid, style,
      [&](const std::string& filter, const std::string&) {
        return dialogs.saveFile(platform::FileKind::Export, kExportTitle, filter, defaultName).value_or(std::string());
      },
      [&](const std::string& text) { dialogs.message(text); },
      [&](const std::string& file) { return platform::mayReplaceFile(file, dialogs); });
}

}  // namespace velan::report
