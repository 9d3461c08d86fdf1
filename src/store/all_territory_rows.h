#pragma once
// The rows that the all-territory tables hold of each territory: "5/tt.d05"
// (the BPEJ parts, 9 fields a record, the territory code in field 0) and
// "6/tt.d06" (the subjects, 33 fields a record, the code in field 1). The
// import appends, for each territory it stores as the newest, the records
// of the version's sections BDP and OPSUB cut to those widths; so the rows
// a table holds of a territory are those of one of its versions, and the
// version list "VerzeKU.txt" names which: the windows over all territories
// read the tables, and the territory opens at the version the list names.
//
// What keeps that so after the versions change: the walk of a table's
// records (also one of an older store, whose "tt.d06" holds 31-field
// records, alone or ahead of 33-field ones), the rows of a version as the
// import appends them, and the alignment of both tables with the versions
// that the territories open at, each table written as the import writes it
// (beside and renamed over, never through a link, taking what the data
// folder shares).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace velan::store {

// One of the two tables: its folder (and section) number, its records'
// last field, and the field that holds the territory code.
struct AllTerritoryTable {
  int folder;
  int lastField;
  std::size_t codeField;
};
inline constexpr AllTerritoryTable kAllBdpTable{5, 8, 0};
inline constexpr AllTerritoryTable kAllOpsubTable{6, 32, 1};
inline constexpr AllTerritoryTable kAllTerritoryTables[] = {kAllBdpTable, kAllOpsubTable};

// The records of a table block held in memory (its header and records),
// walked without decoding: a table file, or a section of a query file. A
// "tt.d06" file whose header names 33 fields may begin with 31-field
// records: the width of each is told from where the next record begins,
// and the switch happens once. Throws TableError naming `shown` for a
// block that is not whole.
class AllTerritoryRecords {
 public:
  AllTerritoryRecords(std::string_view bytes, const AllTerritoryTable& table, const platform::Location& shown,
                      bool tableFile);
  // The records the header counts (none for a header without fields).
  std::int32_t count() const { return count_; }
  // The header's last field.
  int lastField() const { return last_; }
  // Moves to the next record; false after the last.
  bool next();
  // The record's fields and bytes, valid as long as the bytes are.
  const std::vector<std::string_view>& fields() const { return fields_; }
  std::string_view whole() const { return whole_; }
  // Its territory code without blanks (empty where it has none).
  std::string_view code() const;

 private:
  // The end of the field at `pos` (its value into `value`, where given);
  // npos where it does not fit (also for `pos` npos).
  std::size_t fieldAt(std::size_t pos, std::string_view* value) const;
  // The end of `n` fields from `pos`; npos where they do not fit.
  std::size_t fieldsEnd(std::size_t pos, int n) const;
  // Whether a record of the table begins at `pos`.
  bool recordAt(std::size_t pos) const;
  [[noreturn]] void damaged() const;

  std::string_view b_;
  AllTerritoryTable table_;
  platform::Location shown_;
  int last_ = -1;
  std::int32_t count_ = 0, read_ = 0;
  std::size_t pos_ = 8;
  bool mayWiden_ = false;
  std::vector<std::string_view> fields_;
  std::string_view whole_;
};

// Appends a record with exactly `lastField` + 1 fields: its bytes as they
// stand where it has that many, else cut or padded with empty fields.
void appendTableRecord(std::string& out, const std::vector<std::string_view>& fields, std::string_view whole,
                       int lastField);
// The header of a table of `lastField` + 1 fields and `count` records.
std::string tableHeader(int lastField, std::int32_t count);

// What the tables are to hold of a territory: the rows of the version whose
// query file `query` (with its section index `index`, a name in the folder;
// none where it is lost) stands in the territory's folder (opened through
// the data folder, never through a link), or none where `query` is empty
// (a territory without a version, or whose folder is gone).
struct TerritoryRowsWanted {
  std::string code;
  std::string query;
  std::optional<std::string> index;
};

// What an alignment did: the territories whose rows it replaced or
// dropped, and those whose rows differ from what they are to be but stay
// (a table that could not be read or written, a version that could not be
// read), with why.
struct TablesAligned {
  std::vector<std::string> changed, unaligned;
  std::string why;
};

// Brings the all-territory tables of the data folder in line with
// `wanted`: where a table's rows of a territory differ from what it is to
// hold, they are dropped and what it is to hold is appended, as the import
// appends a territory's rows. A table is rewritten only where a territory
// differs; a table the data folder lacks is left alone. A territory not in
// `wanted` keeps its rows, and so does every record without a territory
// code.
TablesAligned alignAllTerritoryTables(const platform::Location& dataFolder, const std::vector<TerritoryRowsWanted>& wanted);

}  // namespace velan::store
