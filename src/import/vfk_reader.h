#pragma once
// Phase 1 of the import: reading a VFK exchange file.
//
// The reader makes one pass over the file and keeps, for each of the 21 known
// blocks, its field definitions and its records (import/vfk_block.h); every
// code-list block goes, converted to code page 1250, into the text of
// "cisel1.dat"; the header gives the version id and the optional territory
// filter; one protocol line per known block goes to the protocol sink. The
// file ends with its end line "&K": what follows is not read (text there is
// noted in the protocol). All of it is held by VfkData (import/vfk_data.h).
// The reader writes no file: the caller writes "cisel1.dat"
// (VfkData::writeCodeListFile) and the later phases' output only after the
// whole import has been accepted, so a refused file leaves every file as it
// was. A file that cannot be imported is refused with VfkError
// (import/vfk_messages.h): among others a damaged record, whose ties to
// other records would be lost unseen - a key field that holds no key
// (import/vfk_columns.h), a record's own ID that is empty, an ID that
// stands twice in its block, a row equal in every field to an earlier row
// of its block, a text closed by a quote that never opened.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/vfk_block.h"
#include "import/vfk_data.h"
#include "import/vfk_keys.h"
#include "import/vfk_messages.h"

namespace velan::platform {
class Dialogs;
}

namespace velan::import {

class Progress;
class Protocol;

// Options of the reader.
struct VfkReadOptions {
  // A line of the file longer than this is refused as damaged.
  std::size_t maxLineBytes = std::size_t{64} << 20;
  // The question of a missing block that the import may do without (LDU,
  // BDP): title and text of a box with OK and Cancel; true = OK (go on).
  // Without a callback the answer is Cancel.
  std::function<bool(std::string_view title, std::string_view text)> askContinue;
};

// The missing-block question asked through the program's dialogs: a box
// with OK and Cancel; OK goes on.
std::function<bool(std::string_view, std::string_view)> askWithDialogs(platform::Dialogs& dialogs);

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

// True for a territory code that may name folders and files: 1 to 6 digits,
// not zero (it is written with six digits, leading zeros added).
bool validTerritoryCode(std::string_view code);

// The pass over the input that fills a VfkData (readVfkFile and
// readVfkBytes run it): the header, the known blocks, the code-list blocks
// and the blocks that are passed over, line by line.
class VfkReader {
 public:
  VfkReader(VfkData& d, Progress& pr, Protocol& pt, const VfkReadOptions& o);

  // Reads the whole input. Throws VfkError when it cannot be imported.
  void run();

 private:
  // Reads the next line into line_ (false at the end of the input).
  bool readLine();
  bool readPhysical(std::string_view& line, bool& rebuilt);
  // Position of the first 0x1A or 0x00 in [from, limit), or npos.
  std::size_t nextOddByte(std::size_t from, std::size_t limit);
  void checkEncodingOfLine();
  // The end line &K ends the file: whatever follows it is not read. Text
  // there (more than blank lines) gets one line in the protocol.
  void noteTextAfterEnd();
  void detectEncoding();
  void headerLine();
  bool territoryList();
  bool blockHeader();
  bool knownBlock(int number, std::vector<FieldDef> fields, std::uint32_t headerLine);
  bool codeListBlock(const std::string& name);
  // The mark that ends a line continued on the next ("¤" in the file's
  // encoding).
  std::string_view continuationMark() const {
    return d_.encoding() == VfkEncoding::Utf8 ? "\xC2\xA4" : "\xA4";
  }
  // A block neither known nor a code list (`name`): its rows are passed
  // over.
  bool ignoredBlock(std::string_view name);
  // True for the name of a block whose rows the reader keeps: a known
  // block, or a code list whose header it has read.
  bool keptBlock(std::string_view name) const;
  // The name of the block the reader keeps that a header's `name` differs
  // from only in the case of its letters or in blanks; empty when none.
  std::string_view keptBlockLike(std::string_view name) const;
  // Refuses the data line `lineNo` of the block `row` that stands inside
  // the block `block` (naming the line of its header).
  [[noreturn, gnu::cold, gnu::noinline]] void failForeignRow(std::string_view row, std::string_view block,
                                                              std::uint32_t lineNo) const;
  // `nul`: the line holds a NUL byte (readPhysical() tells it per line).
  void addRecord(VfkBlock& blk, std::string_view rec, bool rebuilt, std::uint32_t lineNo, bool nul);
  // Refuses a data line for its field `field` (its place in the header):
  // a text without its closing quote, a quote in a field that did not open
  // with one (`value`: the field), the fields ending before it, a field too
  // long, a date (`value`) that is none, a key field whose value (`value`)
  // is no key, a record's own ID (`value`) that is empty or zero. Kept
  // apart from the reading of the fields, which runs for every field of the
  // file.
  enum class FieldFault { Unclosed, Stray, Missing, TooLong, Date, Key, NoId };
  [[noreturn, gnu::cold, gnu::noinline]] void failField(const VfkBlock& blk, std::size_t field, FieldFault fault,
                                                         std::string_view value, std::uint32_t lineNo) const;
  // Refuses a block of which a record repeats the ID of an earlier one
  // (failRepeatedId()) or is equal in every field to an earlier one
  // (failRepeatedRow()), among the records read: at the block's end, and
  // before a fault further down the block is named, so that the first
  // fault of the file is the one named.
  void failRepeats(VfkBlock& blk) const;
  // Refuses a block whose record `again` repeats the ID of the record
  // `first` (VfkBlock::checkIds()).
  [[noreturn, gnu::cold]] void failRepeatedId(const VfkBlock& blk, const VfkBlock::Repeat& repeat) const;
  // Refuses a block whose record `again` is equal in every field to the
  // record `first` (VfkBlock::endRows()), or whose row on line
  // `again` to the one on line `first`.
  [[noreturn, gnu::cold, gnu::noinline]] void failRepeatedRow(const VfkBlock& blk,
                                                               const VfkBlock::Repeat& repeat) const;
  [[noreturn, gnu::cold]] void failRepeatedRow(std::string_view block, std::uint64_t again,
                                               std::uint64_t first) const;
  // Refuses a data line that holds a NUL byte, naming the field it stands in.
  [[noreturn, gnu::cold, gnu::noinline]] void failNulByte(const VfkBlock& blk, std::string_view rec,
                                                           std::uint32_t lineNo) const;
  void finish();
  std::string blockText(const VfkBlock& blk, std::uint64_t lineNo) const;
  std::string blockText(std::string_view block, std::uint64_t lineNo) const;
  // A value of the file (in its encoding) as UTF-8 for a message: its
  // first 40 characters, "…" after them when it is longer.
  std::string shownField(std::string_view value) const;

  VfkData& d_;
  Progress& progress_;
  Protocol& protocol_;
  const VfkReadOptions& options_;
  std::string_view bytes_;

  std::size_t pos_ = 0;
  std::size_t dropped_ = 0, populated_ = 0;
  std::size_t oddPos_ = std::string_view::npos, oddScanned_ = 0;
  bool eof_ = false;
  std::uint32_t lineNo_ = 0;       // physical lines read
  std::uint32_t lineStartNo_ = 0;  // number of the first physical line of line_
  std::string_view line_;
  bool rebuilt_ = false;
  bool lineNul_ = false;  // line_ holds a NUL byte
  std::string scratch_, joined_;
  bool sawEnd_ = false;
  bool multibyte_ = false, invalidUtf8_ = false;
  std::uint64_t firstInvalidLine_ = 0;
  std::string declaredCodePage_;
  std::unordered_set<KeyValue> filter_;
  // The blocks whose header was read, by name, with its line.
  std::unordered_map<std::string, std::uint32_t> headers_;
  // The names of the code lists whose header was read.
  std::set<std::string, std::less<>> codeLists_;
  std::vector<std::string> filterItems_;
};

}  // namespace velan::import
