#pragma once
// The numbers of a written workbook as their shortest decimals. The
// workbook library writes a number cell's value with sixteen significant
// digits, so 0.5943 reads "0.5943000000000001" in the file; these routines
// put the shortest decimal that reads back as the same value in its place
// (numberCellText), in the sheet of a workbook the library has written.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace velan::platform {

// The values of the number cells by (row, column), 0-based.
using NumberCells = std::map<std::pair<int, int>, double>;

// The sheet's XML with the value of every number cell of `numbers` written
// as numberCellText (cells are found by their reference, "B5"); the rest as
// it was.
std::string withShortestNumbers(std::string_view sheetXml, const NumberCells& numbers);

// The workbook `bytes` (a zip archive) with its first sheet rewritten by
// withShortestNumbers; empty `error` on success, else why (Czech).
std::string workbookWithShortestNumbers(const std::string& bytes, const NumberCells& numbers, std::string& error);

// The workbook the library has written into the open file `fd`, read back
// through it and rewritten so (written from its start, cut to the new
// length). Empty on success, else why (Czech). Nothing to do without
// number cells.
std::string shortenWrittenNumbers(int fd, const NumberCells& numbers);

}  // namespace velan::platform
