#pragma once
// The one record format of the store, the table block:
//   int32 F (last field index), int32 R (record count), then R records of
//   F + 1 fields, each a uint16 byte length (0..32767) and that many bytes of
//   code page 1250 text; little-endian, no separators, no end marker.
// A block with F < 1 or R < 1 counts as empty.
//
// In memory a table is indexed (field, record), fields 0..F, records 1..R.
// Two more states are told apart: not dimensioned (erased), and the empty
// table of one empty cell (field 0, record 0).
#include <cstdint>
#include <filesystem>

#include "platform/folder.h"
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velan::store {

// A damaged or unreadable table file; the message is Czech.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Table {
 public:
  Table() = default;  // not dimensioned

  // The empty table: one empty cell (0, 0).
  static Table emptyTable();
  // Fields 0..lastField, records 0..lastRecord, all cells empty.
  void dimension(int lastField, int lastRecord);
  void erase();

  bool isDimensioned() const { return fields_ > 0; }
  // Last field index F and last record index R; -1 when not dimensioned.
  int lastField() const { return fields_ - 1; }
  int lastRecord() const { return fields_ > 0 ? records_ - 1 : -1; }
  // Records 1..lastRecord hold data.
  int recordCount() const { return fields_ > 0 ? records_ - 1 : 0; }

  const std::string& at(int field, int record) const {
    return cells_[static_cast<std::size_t>(record) * fields_ + field];
  }
  std::string& at(int field, int record) {
    return cells_[static_cast<std::size_t>(record) * fields_ + field];
  }
  // Cell or empty text when out of range (for tolerant readers).
  const std::string& get(int field, int record) const;

  // Appends a record (index lastRecord + 1) and returns its index.
  int addRecord();
  // Keeps records 0..lastRecord.
  void resizeRecords(int lastRecord);

  bool operator==(const Table& o) const = default;

 private:
  int fields_ = 0;   // F + 1
  int records_ = 0;  // R + 1 (record 0 included)
  std::vector<std::string> cells_;
};

// Cursor over the bytes of a table file held in memory.
class BlockReader {
 public:
  explicit BlockReader(std::string_view data, std::size_t pos = 0) : data_(data), pos_(pos) {}
  std::size_t position() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }
  bool atEnd() const { return pos_ >= data_.size(); }
  std::size_t size() const { return data_.size(); }
  // Throws TableError when fewer than 4 / 2 bytes are left.
  std::int32_t readInt32();
  std::uint16_t readUInt16();
  std::string_view readBytes(std::size_t n);
  // The bytes from the cursor to the end.
  std::string_view rest() const { return pos_ < data_.size() ? data_.substr(pos_) : std::string_view(); }

 private:
  std::string_view data_;
  std::size_t pos_;
};

// Parses a column list such as "0,5,6,7": entries outside 0..lastField are
// dropped; the entry "last" stands for the block's last field, whatever its
// number (a field the import appends after the file's own).
inline constexpr std::string_view kLastFieldToken = "last";
std::vector<int> parseColumnList(std::string_view list, int lastField);

// Reads one block at the cursor into `table`. An empty block leaves the table
// as it was (a single-field block's records are skipped, so what follows is
// read correctly). A body shorter than its header says throws TableError.
// Returns true when the block had data.
bool readBlock(BlockReader& in, Table& table);
// As readBlock, decoding only the listed columns; the others stay empty.
bool readBlockColumns(BlockReader& in, Table& table, std::string_view columns);
// Proceeding marks: keeps the records whose field 6 is empty, field 5 is not
// and field 2 or 3 is not, decoding only the listed columns. The result is
// (0..F, 1..kept), or (0..F, 0..0) all empty when nothing passes.
void readBlockProceedingMarks(BlockReader& in, Table& table, std::string_view columns);
// Skips one block without decoding it; a block that readBlock refuses
// (its header or a body shorter than the header says) throws TableError
// here too.
void skipBlock(BlockReader& in);

// Whole table file: true with the table when its block has data; false with
// the empty table for an empty block; false and the table unchanged when the
// file does not exist. The file is the one block and nothing else: a block
// whose records do not end exactly at the end of the file, or a header
// without records followed by more bytes, is damage like a block cut short,
// and throws TableError (Czech, naming the file); the table is then
// unchanged.
bool readTableFile(const platform::Location& path, Table& table);
// The same of a table file's bytes (read by its caller); `path` names the
// file in messages.
bool readTableBytes(std::string_view data, const platform::Location& path, Table& table);
// The message of a damaged table file: "Soubor tabulky " + path + " je
// poškozen: " + why + ".".
std::string damagedTableText(const platform::Location& path, std::string_view why);

// Appends one block. A field longer than 32 767 bytes cannot be stored and
// throws TableError. A table of one field with records is written with an
// extra empty field, since a single-field block reads back as empty.
void writeBlock(std::string& out, const Table& table);
// Writes the table as one block into a new file that replaces `path`.
void writeTableFile(const platform::Location& path, const Table& table);
// Section of a query file: notes the 1-based position of the section, then
// writes the code as int32 and the block. Returns the position.
std::int64_t writeSection(std::string& out, std::int32_t code, const Table& table);

// Memory status text "pam: " + free physical memory + " swap: " + free swap,
// both in bytes (`StavPameti`). Only a text: tables are read whole, so the
// figure sizes no buffer.
std::string StavPameti();

}  // namespace velan::store
