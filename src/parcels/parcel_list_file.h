#pragma once
// Reading a parcel list file and matching its entries to the parcels of
// table set 1: the plain half of the command "Informace o vybraných
// parcelách (zadaných v souboru typu XLS nebo TXT)".
//
// The file's kind is recognised by its content, not its name: a workbook
// (.xls or .xlsx) gives the cells of column A of its first sheet from row 2
// down to the first empty cell (row 1 may hold a heading); any other file is
// text, one entry a line (code page 1250 or UTF-8). The entries' grammar is
// that of store::HledejParcely.
#include <filesystem>
#include <string>
#include <vector>

#include "store/table_set.h"

namespace velan::parcels {

// The open dialog's filter.
inline constexpr const char* kParcelListFilter = "xls;xlsx;txt|*.xls;*.xlsx;*.txt";

struct ParcelListEntries {
  bool ok = false;
  std::vector<std::string> entries;
  std::string message;  // when not ok: why, naming the file
};
// The entries of a list file. A missing file, an empty text file and a
// workbook without an entry give "Soubor <path> neexistuje nebo je
// prazdny."; an unreadable workbook says that it cannot be read.
ParcelListEntries readParcelListFile(const std::filesystem::path& file);

// The entries matched to the parcels of the set (lngParcelyXls: PAR rows,
// {0} when none matched) and the entries that were skipped.
struct ParcelListMatch {
  std::vector<int> lngParcelyXls{0};
  int skipped = 0;
};
ParcelListMatch matchParcelList(const std::vector<std::string>& entries, const store::TableSet& set);

// The message about skipped entries ("" when none was skipped).
std::string skippedMessage(int skipped);

}  // namespace velan::parcels
