#pragma once
// Phase 1 of the import: reading a VFK exchange file.
//
// The reader makes one pass over the file and keeps, for each of the 21 known
// blocks, its field definitions and its records; every code-list block goes,
// converted to code page 1250, into the text of "cisel1.dat"; the header gives
// the version id and the optional territory filter; one protocol line per
// known block goes to the protocol sink. The reader writes no file: the
// caller writes "cisel1.dat" (writeCodeListFile) and the later phases' output
// only after the whole import has been accepted, so a refused file leaves
// every file as it was.
//
// Data layout (chosen for speed and a peak memory well under the file size):
//  - The file is mapped into memory (or handed over as bytes). A record is
//    kept as the position and length of its data line, not as strings. Lines
//    that had to be rebuilt (continuation lines joined, Ctrl-Z bytes dropped)
//    are copied into a side buffer and the record points there.
//  - Every record is parsed and checked completely while it is read (field
//    count, quotes, field length), so that later access cannot fail; a field
//    is cut out of its line only when it is asked for.
//  - The columns that the territory split and the key look-ups need are kept
//    as exact keys (vfk_keys.h), one array per column.
//  - Text is decoded when a field is asked for: UTF-8 files as they are,
//    code page 1250 and ISO 8859-2 files through a byte table. Pages of the
//    mapped file that were read are given back to the system as the reading
//    goes on and again after it; they come back from the file when a field
//    is asked for. A file that shrinks, goes away or is changed meanwhile is
//    a read error (checkUnchanged()), never a crash: its lost pages read as
//    zeros, and whoever reads records checks the file before anything read
//    is kept or reported.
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
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/vfk_keys.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::platform {
class Dialogs;
}

namespace velan::import {

class Progress;
class Protocol;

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

// A file that cannot be imported. title() and what() are the Czech title and
// text of the message box (lines separated by "\r\n").
class VfkError : public std::runtime_error {
 public:
  VfkError(std::string title, const std::string& message)
      : std::runtime_error(message), title_(std::move(title)) {}
  const std::string& title() const { return title_; }

 private:
  std::string title_;
};

// Throws VfkError: the title of a file error (kFileErrorTitle), the message,
// and the line that the import cannot go on.
[[noreturn]] void failVfk(const std::string& message);

class VfkData;

// One known block of the file. Records are numbered from 0 in file order.
class VfkBlock {
 public:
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

 private:
  friend class VfkReader;
  friend class VfkData;
  struct RawField;
  std::string_view line(std::size_t record) const;
  // The bytes of the file that hold the lines of these records ({0, 0}
  // when none of them lies in the file).
  std::pair<std::uint64_t, std::uint64_t> fileRange(std::span<const std::uint32_t> records) const;
  bool rawField(std::size_t record, int column, RawField& out) const;

  const VfkData* data_ = nullptr;
  int number_ = 0;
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
  ChunkedArray<std::uint64_t> lineOffset_;  // top bit: in the side buffer
  ChunkedArray<std::uint32_t> lineLength_;
  // Line numbers of the records whose lines were rebuilt (the others are
  // counted in the file when asked for: only messages need them).
  std::unordered_map<std::uint32_t, std::uint32_t> rebuiltLineNumber_;
  std::vector<int> keyColumns_;
  std::vector<int> keySlot_;                  // per field of the file: its place in keyColumns_, or -1
  std::vector<ChunkedArray<KeyValue>> keys_;  // parallel to keyColumns_
};

// Options of the reader.
struct VfkReadOptions {
  // A line of the file longer than this is refused as damaged.
  std::size_t maxLineBytes = std::size_t{64} << 20;
  // The question of a missing block that the import may do without (LDU,
  // BDP): title and text of a box with OK and Cancel; true = OK (go on).
  // Without a callback the answer is Cancel.
  std::function<bool(std::string_view title, std::string_view text)> askContinue;
};

// Everything phase 1 read from one file.
class VfkData {
 public:
  VfkData();
  ~VfkData();
  VfkData(const VfkData&) = delete;
  VfkData& operator=(const VfkData&) = delete;

  // Block by number (1..21).
  const VfkBlock& block(int number) const { return blocks_.at(static_cast<std::size_t>(number)); }

  const std::string& fileName() const { return fileName_; }
  // Version id yymmdd from "&HVYTVORENO" / "&HPLATNOST" (the later line wins).
  const std::string& versionId() const { return versionId_; }
  VfkEncoding encoding() const { return encoding_; }
  // "&HVERZE" (format version, such as "3.2" or "6.0"), empty when missing.
  const std::string& formatVersion() const { return formatVersion_; }
  // Territory filter of the header ("&HKATUZE"): the codes joined by ",".
  const std::string& territoryFilter() const { return filterText_; }
  // Lines of the code-list blocks in code page 1250, each ended by CR LF:
  // the content of "cisel1.dat".
  const std::string& codeListText() const { return codeList_; }
  // Writes `folder`/"cisel1.dat" (replacing an older one atomically).
  void writeCodeListFile(const std::filesystem::path& folder) const;
  // Size of the input in bytes.
  std::uint64_t inputSize() const { return bytes_.size(); }

  const KeyPool& keys() const { return *keys_; }
  KeyPool& keys() { return *keys_; }

  // Gives the pages of a mapped file back to the system; they are read again
  // from the file when a field is asked for. Without a range: all of them.
  void releasePages() const;
  void releasePages(std::uint64_t from, std::uint64_t to) const;
  // Maps the pages of a range of the file in one call (a hint).
  void holdPages(std::uint64_t from, std::uint64_t to) const;

  // Throws VfkError ("Soubor … se během importu změnil nebo přestal být
  // dostupný.") when the file shrank, went away or was changed since it was
  // mapped: records read from it are then not the file's. Checked at the
  // end of the reading, before any error of the reading is reported, and
  // after every read of records afterwards (vfk_source.h).
  void checkUnchanged() const;

  // The bytes of the input (import/vfk_file.h).
  struct Source;

 private:
  friend class VfkReader;
  friend class VfkBlock;
  friend std::unique_ptr<VfkData> readVfkFile(const std::filesystem::path&, Progress&, Protocol&,
                                              const VfkReadOptions&);
  friend std::unique_ptr<VfkData> readVfkBytes(std::string, std::string_view, Progress&, Protocol&,
                                               const VfkReadOptions&);
  // The top bit of a record's line offset: the line lies in side_.
  static constexpr std::uint64_t kSideBit = std::uint64_t{1} << 63;
  std::string_view text(std::uint64_t offset, std::uint32_t length) const;

  std::unique_ptr<Source> source_;
  std::string_view bytes_;
  std::string side_;  // rebuilt lines
  std::array<VfkBlock, block::kCount + 1> blocks_;
  std::unique_ptr<KeyPool> keys_;
  std::string fileName_, versionId_, formatVersion_, filterText_, codeList_;
  VfkEncoding encoding_ = VfkEncoding::Latin2;
};

// Empty when `path` leads (links followed) to a regular file that can be
// read; otherwise why it cannot be imported (Czech: missing, a loop of
// links, a folder, a named pipe or a device, no permission).
std::string vfkFileProblem(const std::filesystem::path& path);

// Reads a file (phase 1). Throws VfkError with a Czech message when the file
// cannot be imported; nothing is written in any case.
std::unique_ptr<VfkData> readVfkFile(const std::filesystem::path& path, Progress& progress, Protocol& protocol,
                                     const VfkReadOptions& options = {});
// The same over bytes held in memory; `fileName` is used in the texts.
std::unique_ptr<VfkData> readVfkBytes(std::string bytes, std::string_view fileName, Progress& progress,
                                      Protocol& protocol, const VfkReadOptions& options = {});

// The missing-block question asked through the program's dialogs: a box
// with OK and Cancel; OK goes on.
std::function<bool(std::string_view, std::string_view)> askWithDialogs(platform::Dialogs& dialogs);

// True for a territory code that may name folders and files: 1 to 6 digits,
// not zero (it is written with six digits, leading zeros added).
bool validTerritoryCode(std::string_view code);
// The refusal of a territory code that is not valid, read on line `line`.
std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line);

// The texts of the missing-block questions and message.
std::string missingLduQuestion();
std::string missingBdpQuestion();
inline constexpr std::string_view kIncompleteFileTitle = "Neúplný importní soubor .VFK";
inline constexpr std::string_view kFileErrorTitle = "Chyba importního souboru .VFK";

}  // namespace velan::import
