#pragma once
// The query file holds one version of one territory: a sequence of sections,
// each an int32 section code (the table number 1..14) followed by one table
// block, with no header and no end marker. Its section index (the ".sek" file
// of the same name) is 31 int32 entries: entry c is the 1-based position of
// section c's code word in the query file, 0 when the section is absent.
//
// The writer below produces both. The version loaders (store/loader.h)
// place the sections through the index (sectionSpans) and read a file only
// when the two agree and every block fills its place; a file whose index is
// lost they place by a strict walk from its start (walkSections). The reader
// below also walks a file section by section from its start
// (readQuerySections) or jumps to a section through the index.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "platform/mapped_file.h"
#include "store/read_limits.h"
#include "store/table.h"

namespace velan::store {

class SectionIndex {
 public:
  static constexpr int kEntries = 31;
  static constexpr std::size_t kBytes = kEntries * 4;

  // Position of section `code` (1-based byte position of its code word);
  // 0 when absent or when the code is outside 1..31.
  std::int32_t position(int code) const;
  // Throws TableError for a code outside 1..31.
  void setPosition(int code, std::int32_t position);

  // The 124 bytes of the index file.
  std::string toBytes() const;
  // Reads the first 124 bytes; a shorter text is a damaged index (TableError).
  static SectionIndex fromBytes(std::string_view bytes);

  bool operator==(const SectionIndex&) const = default;

 private:
  std::array<std::int32_t, kEntries> entries_{};
};

// A section of a query file as its section index places it: its code and
// the bytes [block, end) of its table block.
struct SectionSpan {
  int code;
  std::size_t block, end;
};

// The sections of a query file (its bytes) as its section index places
// them, when the index agrees with the file: it lists at least one section
// and no code above 14, the first section begins at the file's first byte,
// each listed position holds the section's own code word, and the sections
// follow one another to the end of the file (each block must then fill its
// span exactly: the readers check that as they read it). Otherwise throws
// TableError saying, in Czech and without a file name, what does not agree.
std::vector<SectionSpan> sectionSpans(std::string_view bytes, const SectionIndex& index);

// The sections of a query file (its bytes) found by a strict walk from its
// start, for a file whose section index is lost: each section a code word
// 1..14 not met before and a whole block, in any order, the sections that
// are written also when empty (sectionWrittenWhenEmpty) all present, and the
// last block ending exactly at the end of the file. Otherwise throws
// TableError saying, in Czech and without a file name, what is wrong.
std::vector<SectionSpan> walkSections(std::string_view bytes);

// The sections of a query file as the loaders place them: through its
// section index when there is one (sectionSpans), else by the strict walk
// (walkSections). Throws TableError as those do.
std::vector<SectionSpan> placeSections(std::string_view bytes, const std::optional<SectionIndex>& index);

// The section index of the bytes of an index file (`shown` names it in the
// message): bytes of any other length than 124 throw TableError ("Index
// sekcí X je poškozen: má N bajtů místo 124.").
SectionIndex sectionIndexOfBytes(std::string_view bytes, const std::filesystem::path& shown);

// Reads an index file; a missing, unreadable or short file throws TableError.
SectionIndex readSectionIndex(const platform::Location& file);

// The files of a version of the open territory folder `territory`, as a
// check of the version reads them: its section index `index` (a name in the
// folder; nullopt where it is lost) read whole, and its query file `query`
// mapped (`pages`), neither through a link. Throws TableError for an index
// that is not whole, platform::FileError where a file cannot be opened (a
// right missing, too many files open, a file missing).
struct OpenedVersion {
  std::unique_ptr<const platform::MappedFile> query;
  std::optional<SectionIndex> index;
};
OpenedVersion openVersion(const platform::Folder& territory, const std::string& query,
                          const std::optional<std::string>& index, platform::MappedFile::Pages pages);
// Writes an index file (replacing it atomically).
void writeSectionIndex(const platform::Location& file, const SectionIndex& index);

// Builds a query file in memory, section after section, and notes each
// section's position in its index.
class QueryFileWriter {
 public:
  // Appends section `code` (1..14) holding `table` (an erased or empty table
  // is written as the empty block). A code outside 1..14, a code written
  // twice, or a file past 2 GiB throws TableError.
  void addSection(int code, const Table& table);

  const std::string& bytes() const { return bytes_; }
  const SectionIndex& index() const { return index_; }

  // Writes the query file, then its section index, each replaced atomically.
  void write(const platform::Location& queryFile, const platform::Location& sectionIndexFile) const;

 private:
  std::string bytes_;
  SectionIndex index_;
};

// Walks the sections of a query file held in memory.
//
//   QueryFileReader q = QueryFileReader::open(path);
//   while (int code = q.nextSection())
//     if (code == table_no::PAR) readBlockColumns(q.block(), par, "0,3,4");
//     // any section whose block is not read is skipped by nextSection()
class QueryFileReader {
 public:
  // At most this many code words are read from a file.
  static constexpr int kMaxSections = 15;

  explicit QueryFileReader(std::string bytes);
  explicit QueryFileReader(std::unique_ptr<const platform::MappedFile> file);
  // Throws TableError (Czech) when the file is missing or unreadable.
  static QueryFileReader open(const platform::Location& file);
  // The same of the file `name` of an open folder, opened through its
  // descriptor (never through a link).
  static QueryFileReader open(const platform::Folder& folder, const std::string& name);
  // The local copy of a query file, already open (`file`, taken over;
  // `shown` names it): it is judged by itself, whatever its name names
  // later (platform::MappedFile::Writes::Never).
  static QueryFileReader openCopy(platform::Descriptor file, const platform::Location& shown);

  // Moves to the next section and returns its code word (which may lie
  // outside 1..14; the caller passes such sections over). Returns 0 when the
  // sections end: at the end of the file, at a code word 0, or after
  // kMaxSections code words. The block of the previous section is skipped
  // first when the caller did not read it. A damaged file throws TableError.
  int nextSection();

  // Goes to the section whose code word stands at the 1-based `position` and
  // returns that code; the cursor is then at its block. A position outside
  // the file throws TableError.
  int sectionAt(std::int64_t position);

  // The cursor at the current section's block, for readBlock,
  // readBlockColumns, readBlockProceedingMarks or skipBlock.
  BlockReader& block() { return cursor_; }

  std::size_t size() const { return bytes_.size(); }
  // The whole file.
  std::string_view bytes() const { return bytes_; }

  // Throws TableError naming the file when the mapped file shrank, went
  // away or was changed since it was opened (what was read of it is then
  // not its content: platform/mapped_file.h).
  void checkUnchanged() const;
  // Runs `read` over the file, then checkUnchanged(); a failure of `read`
  // is first checked the same way, so that a file that changed meanwhile is
  // reported as changed, not as damaged.
  template <class Read>
  void readUnchanged(Read&& read) const {
    try {
      read();
    } catch (...) {
      checkUnchanged();
      throw;
    }
    checkUnchanged();
  }

 private:
  // The bytes: held in memory, or the file mapped.
  std::unique_ptr<const std::string> owned_;
  std::unique_ptr<const platform::MappedFile> mapped_;
  std::string_view bytes_;
  BlockReader cursor_;
  std::size_t pendingBlock_ = std::string::npos;  // start of an unread block
  int codeWords_ = 0;
};

// Every section 1..14 of a query file with all fields, by code. A section
// whose block is empty is the empty table; a code met twice keeps its last
// block; codes outside 1..14 are passed over.
std::map<int, Table> readQuerySections(const platform::Location& queryFile);

// The listed sections, all fields, read through the section index; a section
// the index marks absent is the empty table. A position that does not hold
// the section's own code word throws TableError.
std::map<int, Table> readSectionsByIndex(const platform::Location& queryFile,
                                         const platform::Location& sectionIndexFile,
                                         std::span<const int> codes);

// The light loader of the parcel statistics of the whole database: reads the
// sections PAR (1), BUD (2), TEL (8) and VLA (7) of a query file, all fields,
// through its section index, in file order. `indexBase` and `queryBase` are
// the paths without ".sek" and ".out". Each table is first made the empty
// table, so an absent section stays empty. A missing or damaged file, or an
// index that does not match the query file, throws TableError.
void NactiVerziStat(const platform::Location& indexBase, const platform::Location& queryBase,
                    Table& matTabPAR, Table& matTabBUD, Table& matTabTEL, Table& matTabVLA);

}  // namespace velan::store
