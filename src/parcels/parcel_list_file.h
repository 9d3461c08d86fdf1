#pragma once
// Reading a parcel list file and matching its entries to the parcels of
// table set 1: the plain half of the command "Informace o vybraných
// parcelách (zadaných v souboru typu XLS nebo TXT)".
//
// The file's kind is recognised by its content, not its name: a workbook
// (.xls or .xlsx) gives the cells of column A of its first sheet from row 2
// down to the first empty cell (row 1 may hold a heading); any other file is
// text, one entry a line (code page 1250 or UTF-8; a line ends at CR, LF or
// CR LF). The file is read as a stream: blank entries are passed over as
// they come and each distinct entry (trimmed) is kept once, so neither the
// time nor the memory grows with repeated or blank lines. The entries'
// grammar is that of store::HledejParcely.
#include <filesystem>
#include <string>
#include <vector>

#include "results/parcel_row.h"
#include "store/table_set.h"

namespace velan::parcels {

// The open dialog's filter.
inline constexpr const char* kParcelListFilter = "xls;xlsx;txt|*.xls;*.xlsx;*.txt";

// At most this many distinct entries: as many as the listed parcels' window
// has rows (its row cap of parcel rows and the caption row).
inline constexpr int kMaxListEntries = results::kMaxParcelRows + 1;
// An entry longer than this cannot be a parcel designation: it is kept cut
// to its start and marked with "…", and so is never read as one.
inline constexpr std::size_t kMaxEntryBytes = 256;

struct ParcelListEntries {
  bool ok = false;
  std::vector<std::string> entries;  // distinct, trimmed, not blank, in file order
  std::string message;               // when not ok: why, naming the file
};
// The entries of a list file. A missing file, an empty text file, a text
// file of blank lines only and a workbook without an entry give "Soubor
// <path> neexistuje nebo je prazdny."; no file at all (an empty path)
// platform::kNoFileGiven; a file the user may not open says which right
// is missing and whose the entry is that denies it (platform::cannotOpenText:
// "Soubor X nelze otevřít: chybí právo čtení souboru X (vlastník ...)."); an
// unreadable workbook says that it cannot be read; a list of more than kMaxListEntries distinct entries is refused,
// saying the limit.
ParcelListEntries readParcelListFile(const std::filesystem::path& file);

// The entries matched to the parcels of the set (lngParcelyXls: PAR rows,
// each once; {0} when none matched), the entries that were skipped as no
// parcel numbers, and those that name no parcel of the territory.
struct ParcelListMatch {
  std::vector<int> lngParcelyXls{0};
  std::vector<std::string> skipped;  // no parcel numbers, in list order
  std::vector<std::string> unmatched;
};
ParcelListMatch matchParcelList(const std::vector<std::string>& entries, const store::TableSet& set);

// The message about skipped entries, naming the first five ("" when none
// was skipped).
std::string skippedMessage(const std::vector<std::string>& skipped);
// The message about entries that name no parcel, naming the first five
// ("" when there are none).
std::string unmatchedMessage(const std::vector<std::string>& unmatched);
// What the command says before it shows the window: each of the two
// messages above on a line of its own ("" when there is nothing to say).
std::string listMessage(const ParcelListMatch& match);
// Whether the list named at least one parcel of the territory (when it
// names none, listMessage says why: each entry was left out).
bool namesParcels(const ParcelListMatch& match);

}  // namespace velan::parcels
