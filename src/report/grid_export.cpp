#include "report/grid_export.h"

#include <vector>

#include "platform/text.h"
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
  for (int r = 0; r < grid.rows(); ++r) {
    for (std::size_t k = 0; k < cols.size(); ++k) putText(wb, r, static_cast<int>(k), grid.text(r, cols[k]));
    wb.setNumber(r, static_cast<int>(cols.size()), r);
  }
  return save(wb, fileName, error);
}

bool GridDoExceluParc(const std::string& fileName, const platform::GridModel& grid, std::string* error) {
  if (error) error->clear();
  if (fileName.empty()) return false;
  const std::vector<int> cols = visibleColumns(grid, 1);
  platform::WorkbookWriter wb;
  for (int r = 0; r < grid.rows(); ++r) {
    const std::string& first = grid.text(r, 0);
    for (std::size_t k = 0; k < cols.size(); ++k) {
      const std::string& t = grid.text(r, cols[k]);
      if (k == 0 && t != first) putText(wb, r, 0, first);
      if (k == 0 || t != first) putText(wb, r, static_cast<int>(k) + 1, t);
    }
  }
  return save(wb, fileName, error);
}

bool exportGrid(const platform::GridModel& grid, ExportStyle style, const AskSaveFile& ask,
                const ShowMessage& show) {
  if (!ask) return false;
  std::string name = ask(kWorkbookFilter, kWorkbookExtension);
  if (name.empty()) return false;
  const std::string suffix = std::string(".") + kWorkbookExtension;
  if (name.size() < suffix.size() || platform::toLower(name.substr(name.size() - suffix.size())) != suffix)
    name += suffix;
  std::string error;
  const bool ok = style == ExportStyle::Rows ? GridDoExcelu(name, grid, &error) : GridDoExceluParc(name, grid, &error);
  if (!ok && show) show("Export do sešitu se nezdařil.\n" + error);
  return ok;
}

}  // namespace velan::report
