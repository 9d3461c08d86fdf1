#pragma once
// Export of a result grid to a workbook (.xlsx), one rule for every list:
// a cell's text without the blanks around it; in a column of numbers (one
// the grid aligns right: areas, counts, LV numbers) a plain number becomes a
// number cell; every other cell is a typed text cell, so nothing is read as
// a date or a formula, and identifiers keep their leading zeros. The sheet
// holds the grid's visible columns in their order (hidden ones, such as the
// sort key, are left out).
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/grid_model.h"

namespace velan::report {

// The filter of the save dialog and the extension a chosen name gets.
inline constexpr const char* kWorkbookFilter = "Soubory *.xlsx|*.xlsx";
inline constexpr const char* kWorkbookExtension = "xlsx";

// Writes every row of the grid, caption row first, its visible columns;
// every text without its leading and trailing blanks (the padding of a
// caption, the blank that marks a changed row of a comparison). A cell
// below the captions in a right-aligned column whose text is a plain number
// (digits with at most one "," or "." as its decimal mark; no sign or change
// mark, no leading zero before a digit, at most 15 digits) becomes a number
// cell; every other cell a text cell. An empty file name writes nothing and
// returns false with an empty error. On failure returns false with a Czech
// message in `error`; no file is left behind.
bool GridDoExcelu(const std::string& fileName, const platform::GridModel& grid, std::string* error = nullptr);

// The export of the grid of listed parcels, whose spanning rows repeat one
// text in every cell: per row, with f the text of column 0, the first sheet
// column gets f only when the text of the next visible column differs from
// f; that column is always written; every further visible column only when
// its text differs from f. No row numbers. Cells as GridDoExcelu writes them.
bool GridDoExceluParc(const std::string& fileName, const platform::GridModel& grid, std::string* error = nullptr);

enum class ExportStyle { Rows, ListedParcels };

// The workbook file for the name the user chose: a name ending in ".xlsx"
// stays, the extension ".xls" becomes ".xlsx" ("seznam.xls" ->
// "seznam.xlsx"), any other name gets ".xlsx" added.
std::string workbookFileName(const std::string& chosen);

// The "Export XLS" button: asks for the file name (filter kWorkbookFilter),
// gives it the workbook extension (workbookFileName), exports, and says
// where the workbook lies (savedToFileMessage, as after a printout into a
// file) or why the export failed. A cancelled dialog (empty name) does
// nothing. When
// the extension changed the name and that file exists, `mayReplace` is asked
// first (the save dialog only asked about the name it gave); without it, or
// when it answers false, nothing is written. Returns whether a workbook was
// written.
using AskSaveFile = std::function<std::string(const std::string& filter, const std::string& extension)>;
using ShowMessage = std::function<void(const std::string& text)>;
using MayReplace = std::function<bool(const std::string& file)>;
bool exportGrid(const platform::GridModel& grid, ExportStyle style, const AskSaveFile& ask, const ShowMessage& show,
                const MayReplace& mayReplace = {});
// The same through the dialog interface: the save dialog titled
// kExportTitle offering `defaultName`, the question before replacing, the
// message after it.
inline constexpr const char* kExportTitle = "Export do sešitu";
bool exportGrid(const platform::GridModel& grid, ExportStyle style, platform::Dialogs& dialogs,
                const std::string& defaultName = {});

}  // namespace velan::report
