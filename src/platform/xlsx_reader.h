#pragma once
// The .xlsx side of the workbook reader: column A of the first sheet, the
// archive opened by libzip and its parts parsed by expat as they unpack.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/workbook.h"

namespace velan::platform {

// Column A of the workbook held in `bytes`, row by row to `take` (as
// scanFirstColumn); `file` only names it in the message.
ColumnRead scanXlsxColumn(std::string_view bytes, const std::filesystem::path& file,
                          const std::function<bool(const ColumnValue&)>& take, const WorkbookLimits& limits = {});
// Every cell of the first sheet of the workbook held in `bytes`.
SheetRead readXlsxSheet(std::string_view bytes, const std::filesystem::path& file, const WorkbookLimits& limits = {});

// The message of a workbook that cannot be read.
std::string unreadableWorkbook(const std::filesystem::path& file);

}  // namespace velan::platform
