#pragma once
// The text side of the column reader: the lines of a text file as the
// values of its one column, streamed through a buffer of bounded size. A
// first pass decides the encoding (UTF-8 with a byte order mark, or when
// every byte is valid UTF-8 and some character is not ASCII; else code page
// 1250), a second hands the lines over: a line ends at CR, LF or CR LF, and
// a line longer than kMaxLineBytes is handed over cut to its start.
#include <filesystem>
#include <functional>

#include "platform/workbook.h"

namespace velan::platform {

ColumnRead scanTextColumn(const std::filesystem::path& file, const std::function<bool(const ColumnValue&)>& take);

}  // namespace velan::platform
