#pragma once
// One known block of an exchange file as the reader keeps it (VfkData holds
// the 21 of them): its field definitions, the lines of its records, and the
// exact keys of the columns that the territory split and the key look-ups
// need.
//
// Stored form of a field (what a table block of the store keeps, and what
// field() returns): a numeric field as the run of numeric characters (digits,
// ":", ".", "-") at its start; a date field as its first 10 characters (the
// day.month.year part); a text field as the text between its quotes, each
// double quote and each ";" inside it replaced by a blank. A text ends at a
// double quote that is followed by ";" or by the end of the line; a doubled
// quote ("") inside a text stays part of it, so a ";" inside a quoted text
// never splits the field. Empty fields are empty.
//
// Fields are taken by the names of the block's header onto the store's named
// columns (store/columns.h), so formats whose field lists differ (3.x, 5.x,
// 6.x) and headers that leave out or reorder fields are stored alike; a
// column the file lacks is empty, and fields the store does not name are not
// kept. A file that lacks a field the import, the version loader or a window
// reads is refused, naming block and field. OPSUB is stored with at least 33
// fields, as the stored subject tables expect.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/row_hashes.h"
#include "import/vfk_keys.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::import {

// Block (table) numbers: the positions in the list of known blocks.
// They are the store's table numbers (store/store_layout.h).
namespace block {
using namespace store::table_no;
inline constexpr int kCount = store::kTableCount;
}  // namespace block

// Names of the known blocks, index = block number (index 0 empty).
extern const std::array<std::string_view, block::kCount + 1> kBlockNames;
// Block number of a name (exact match), 0 when the block is not known.
int blockNumber(std::string_view name);

enum class VfkEncoding { Latin2, Cp1250, Utf8 };

enum class FieldKind : std::uint8_t { Number, Date, Text };

struct FieldDef {
  std::string name;  // "ID"
  std::string type;  // "N30"
  FieldKind kind = FieldKind::Text;
};

class VfkData;

// One known block of the file. Records are numbered from 0 in file order.
class VfkBlock {
 public:
  // Block `number` of `data` (number 0: the empty block of no name).
  VfkBlock(const VfkData& data, int number);

  int number() const { return number_; }
  const std::string& name() const { return name_; }
  // True when the file has the block's header (a block may be present with
  // no records). An absent block has no fields and no records.
  bool present() const { return present_; }
  // The field definitions of the block's header, in the file's order.
  const std::vector<FieldDef>& fields() const { return fields_; }
  // Last field index F of the stored table (-1 when absent): the last of the
  // store's named columns (store/columns.h) that the file has.
  int lastField() const { return lastField_; }
  // The store's column of a field name, -1 when the store has none of that
  // name. Records are answered by these columns, whatever the order of the
  // fields in the file's header; a column the file lacks is empty.
  int column(std::string_view fieldName) const;
  // True when the file's header names the field of this column.
  bool has(int column) const;
  std::size_t size() const { return lineLength_.size(); }
  // Where the data keeps a record's line (VfkData::line()), and its length.
  std::uint64_t lineOffset(std::size_t record) const { return lineOffset_[record]; }
  std::uint32_t lineLength(std::size_t record) const { return lineLength_[record]; }
  // File line number (from 1) of the record's data line.
  std::uint32_t lineNumber(std::size_t record) const;

  // Stored form of a field as UTF-8; empty for a column beyond the header.
  std::string field(std::size_t record, int column) const;
  std::string field(std::size_t record, std::string_view fieldName) const;
  // Stored form as code page 1250 bytes (characters the code page cannot
  // hold become "?"), appended to `out`.
  void appendStored(std::size_t record, int column, std::string& out) const;
  // Fields 0..lastField() of a record, UTF-8.
  std::vector<std::string> record(std::size_t record) const;
  // The pages of the file that hold the lines of these records (in block
  // order): mapped in one call before the records are read, given back to
  // the system (VfkData::releasePages()) afterwards.
  void holdRecords(std::span<const std::uint32_t> records) const;
  void releaseRecords(std::span<const std::uint32_t> records) const;
  // The line of a record now lies at `place` (VfkData::keepInMemory());
  // `fileOffset` is where it stood in the file, for its line number.
  void moveLine(std::uint32_t record, std::uint64_t place, std::uint64_t fileOffset);
  // The stored form (code page 1250) of fields 0..count-1 of a record
  // appended to `text`, the end of each in `text` appended to `ends`
  // (fields beyond the header are empty). One pass over the record's line.
  void appendStoredRecord(std::size_t record, std::size_t count, std::string& text,
                          std::vector<std::uint32_t>& ends) const;
  // The records (0-based numbers, in the given order) as a table of the
  // store: fields 0..lastField(), records 1..n, UTF-8 cells. An absent block
  // or no records give the empty table.
  store::Table table(std::span<const std::uint32_t> records) const;
  store::Table table() const;

  // Exact key of a field. Key columns (keyColumns()) are answered from the
  // arrays built while reading; other columns are looked up in the pool
  // (a text never seen gives kNoKey).
  KeyValue key(std::size_t record, int column) const;
  // The key array of a key column (one key per record), empty for others.
  KeyColumn keys(int column) const;
  const std::vector<int>& keyColumns() const { return keyColumns_; }

  // The index of the block's IDs (KeyIndex over keys() of the column "ID"):
  // the one that checkIds() built, handed over once (the territory split
  // takes it), else built now.
  KeyIndex takeIdIndex() const;

  // Filling the block while the file is read (VfkReader):
  // The field definitions of the block's header, read on line `headerLine`,
  // taken onto the store's columns (once: the reader refuses a header met
  // again). Throws VfkError when the header names no field or a field
  // twice, or lacks a field that the program needs.
  void define(std::vector<FieldDef> fields, std::uint32_t headerLine);
  // What the reading does with each field of the file's header: its kind,
  // its place in keyColumns() (the key that the record's value of the
  // field gives) or -1, whether it is a key field (keyFieldTable()),
  // whether it is the block's own ID that every record must have
  // (ownIdColumn()), whether any of these holds, and the most digits a
  // number of its type has (at most 255). Kept together in one word, as the
  // reading takes them per field.
  struct FieldRead {
    FieldKind kind;
    std::int8_t keySlot;
    bool keyField : 1;
    bool ownId : 1;
    bool keyed : 1;
    std::uint8_t digits;
  };
  const std::vector<FieldRead>& fieldReads() const { return reads_; }
  // One more record: its line where the data keeps it (VfkData::keepLine()),
  // the file line number (from 1) where the line starts, and its keys, one
  // per key column. Throws VfkError when the block can take no more.
  // (Defined in import/vfk_data.h.)
  void addRecord(std::uint64_t place, std::uint32_t length, std::uint32_t lineNumber, const KeyValue* keys);
  // After the last record: the records whose ID (uniqueIdColumn()) an earlier
  // record of the same validity has are looked for in the index of the IDs,
  // built now and kept for takeIdIndex() when the ID is a key column (the
  // IDs of the other blocks are dropped). The first such record (in block
  // order) and the earlier one, or nothing.
  struct Repeat {
    std::uint32_t first, again;
  };
  std::optional<Repeat> checkIds();
  // The column of the block's ID that checkIds() checks, -1 for none.
  int idColumn() const { return idColumn_; }
  // True when the block's rows are checked as whole rows (endRows()): the
  // blocks whose IDs checkIds() does not check. Rows equal in every field
  // have equal IDs and states, so in the blocks that checkIds() checks
  // they are found there.
  bool checksRows() const { return checksRows_; }
  // The hash (rowHash() in import/vfk_fields.h) of the fields of the row
  // about to be added, before its addRecord(): grouped by their leading bits
  // a piece at a time on a thread of their own while the block is read on
  // (RowHashes). endRows() after the last record looks for hashes that stand
  // twice, in each group (small enough for a near cache, instead of a table
  // hit at random while the file is read), and compares only the rows of
  // such a hash: the first record found equal in every field to an earlier
  // one (`again`, in block order), and that one (`first`), or nothing.
  void addRow(std::uint64_t hash) { rowHashes_->push(hash); }
  std::optional<Repeat> endRows();

 private:
  struct RawField;
  std::string_view line(std::size_t record) const;
  // The bytes of the file that hold the lines of these records ({0, 0}
  // when none of them lies in the file).
  std::pair<std::uint64_t, std::uint64_t> fileRange(std::span<const std::uint32_t> records) const;
  bool rawField(std::size_t record, int column, RawField& out) const;
  [[noreturn]] void tooManyRecords() const;
  // checkIds() when IDs repeat: the first record that repeats the ID and
  // the validity of an earlier one.
  [[gnu::cold]] std::optional<Repeat> firstRepeat(const std::vector<std::uint32_t>& repeats) const;
  // endRows() when hashes stand twice: the first record equal in every
  // field to an earlier one among the records of those hashes, if any.
  [[gnu::cold, gnu::noinline]] std::optional<Repeat> equalRow(const std::vector<std::uint64_t>& twice) const;

  const VfkData* data_;
  int number_;
  std::string name_;
  bool present_ = false;
  // Calls f(column, kind, stored slice) for each store column 0..count-1
  // that the file has, in column order, from one pass over the line.
  template <typename F>
  void forEachField(std::size_t record, std::size_t count, F&& f) const;

  std::vector<FieldDef> fields_;
  std::vector<int> position_;  // per store column: its field in the file, -1 when the file lacks it
  int maxPosition_ = -1;       // the last field of the file that a column takes
  std::vector<int> columnAt_;  // per field of the file up to maxPosition_: its store column, or -1
  bool inColumnOrder_ = false; // the file's fields come in the order of their store columns
  int lastField_ = -1;
  ChunkedArray<std::uint64_t> lineOffset_;  // where the data keeps the line (VfkData::keepLine())
  ChunkedArray<std::uint32_t> lineLength_;
  // Line numbers of the records whose lines were rebuilt (the others are
  // counted in the file when asked for: only messages need them).
  std::unordered_map<std::uint32_t, std::uint32_t> rebuiltLineNumber_;
  // Records whose lines were copied into memory after the reading, with
  // their offsets in the file.
  std::unordered_map<std::uint32_t, std::uint64_t> copiedFrom_;
  std::vector<int> keyColumns_;
  std::vector<FieldRead> reads_;              // per field of the file
  std::vector<ChunkedArray<KeyValue>> keys_;  // parallel to keyColumns_
  int idColumn_ = -1;          // uniqueIdColumn() when the file has it
  bool idOnlyChecked_ = false; // its keys are read for checkIds() alone (the last key column)
  mutable KeyIndex idIndex_;   // built by checkIds() for takeIdIndex()
  mutable bool idIndexHeld_ = false;
  bool checksRows_ = false;  // endRows() checks the block's rows
  std::unique_ptr<RowHashes> rowHashes_;  // the hashes of the rows added, until endRows()
};

}  // namespace velan::import
