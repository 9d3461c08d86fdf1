#include "report/grid_export.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"

namespace velan::report {

namespace {

std::vector<int> visibleColumns(const platform::GridModel& grid, int from) {
  std::vector<int> cols;
  for (int c = from; c < grid.cols(); ++c)
    if (grid.isColumnVisible(c)) cols.push_back(c);
  return cols;
}

void putText(platform::WorkbookWriter& wb, int row, int col, const std::string& text) {
  if (!text.empty()) wb.setText(row, col, text);
}

// A cell's text for the sheet: a caption without the blanks that pad it in
// the grid ("Char  ", " Podíl"), any other cell exactly as it stands.
std::string sheetText(const platform::GridModel& grid, int row, int col) {
  const std::string& text = grid.text(row, col);
  return row < grid.fixedRows() ? platform::trimSpaces(text) : text;
}

bool save(platform::WorkbookWriter& wb, const std::string& fileName, std::string* error) {
  if (wb.save(fileName)) return true;
  if (error) *error = wb.error();
  return false;
}

}  // namespace

bool GridDoExcelu(const std::string& fileName, const platform::GridModel& grid, std::string* error,
                  const std::vector<int>& numericColumns) {
  if (error) error->clear();
  if (fileName.empty()) return false;
  const std::vector<int> cols = visibleColumns(grid, 0);
  platform::WorkbookWriter wb;
  for (int r = 0; r < grid.rows(); ++r) {
    for (std::size_t k = 0; k < cols.size(); ++k) {
      const std::string text = sheetText(grid, r, cols[k]);
      const bool numeric = std::find(numericColumns.begin(), numericColumns.end(), cols[k]) != numericColumns.end();
      const std::optional<double> value = numeric ? platform::toDouble(text) : std::nullopt;
      if (value) wb.setNumber(r, static_cast<int>(k), *value);
      else putText(wb, r, static_cast<int>(k), text);
    }
  }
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
      if (k == 0 && t != first) putText(wb, r, 0, first);
      if (k == 0 || t != first) putText(wb, r, static_cast<int>(k) + 1, t);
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
                const MayReplace& mayReplace, const std::vector<int>& numericColumns) {
  if (!ask) return false;
  const std::string chosen = ask(kWorkbookFilter, kWorkbookExtension);
  if (chosen.empty()) return false;
  const std::string name = workbookFileName(chosen);
  std::error_code ec;
  if (name != chosen && std::filesystem::exists(name, ec) &&
      !(mayReplace && mayReplace(name)))
    return false;
  std::string error;
  const bool ok = style == ExportStyle::Rows ? GridDoExcelu(name, grid, &error, numericColumns)
                                             : GridDoExceluParc(name, grid, &error);
  if (!ok && show) show("Export do sešitu se nezdařil.\n" + error);
  return ok;
}

bool exportGrid(const platform::GridModel& grid, ExportStyle style, platform::Dialogs& dialogs,
                const std::string& defaultName, const std::vector<int>& numericColumns) {
  return exportGrid(
      grid, style,
      [&](const std::string& filter, const std::string&) {
        return dialogs.saveFile(platform::FileKind::Export, kExportTitle, filter, defaultName).value_or(std::string());
      },
      [&](const std::string& text) { dialogs.message(text); },
      [&](const std::string& file) { return platform::mayReplaceFile(file, dialogs); }, numericColumns);
}

}  // namespace velan::report
