/*
 * Tests the table format: a block is two little-endian 32-bit words, the last field number F and
 * then the record count, followed record by record by F + 1 fields, each a 16-bit little-endian
 * length and then its bytes. A table file must be exactly one block. The tests cover round trips,
 * empty tables, several blocks read in turn by one BlockReader, damaged or cut data, decoding only
 * some columns, the proceeding-marks filter, sections, and the memory status text. The int32 and
 * field helpers build raw bytes so tests can forge blocks no writer would produce.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/atomic.h"
#include "store/table.h"
#include "support/test_folder.h"

using namespace velan::store;
namespace fs = std::filesystem;

namespace {

// A file `name` in the running test's own folder.
fs::path tempFile(const std::string& name) { return velan::testing::currentTestFolder() / name; }

// dimension gives fields 0 to lastField and records 1 to rows.size(), so row 0 becomes record 1;
// each row needs lastField + 1 cells.
Table makeTable(int lastField, const std::vector<std::vector<std::string>>& rows) {
  Table t;
  t.dimension(lastField, static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int f = 0; f <= lastField; ++f) t.at(f, static_cast<int>(r) + 1) = rows[r][f];
  return t;
}

// Least significant byte first; a negative value goes through uint32, so -1 becomes FF FF FF FF.
std::string int32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
// Length word first, low byte first: "yy" becomes 02 00 'y' 'y'; the cast wraps lengths over
// 65535.
std::string field(const std::string& bytes) {
  const auto n = static_cast<std::uint16_t>(bytes.size());
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)} + bytes;
}

}  // namespace

// The second table holds a 32767-byte field, the longest the writer accepts (32768 is refused
// below); the first holds multibyte and separator characters.
TEST(TableFile, WrittenAndReadBackGivesTheSameCells) {
  const Table tables[] = {
      makeTable(2, {{"1", "", "Příliš žluťoučký kůň"}, {"", "", ""}, {"ŘŠČŽÝ", "x;y\"z", "€ ‰"}}),
      makeTable(3, {{"a", "b", "c", std::string(32767, 'x')}}),
  };
  for (const Table& t : tables) {
    const auto p = tempFile("roundtrip.dat");
    writeTableFile(velan::platform::Location(p), t);
    Table back;
    ASSERT_TRUE(readTableFile(velan::platform::Location(p), back));
    EXPECT_EQ(back, t);
  }
}

// get on field 1, past the last field 0, gives "" instead of failing.
TEST(TableFile, OneColumnTableReadsBackItsCells) {
  const Table t = makeTable(0, {{"první"}, {""}, {"třetí"}});
  const auto p = tempFile("one.dat");
  writeTableFile(velan::platform::Location(p), t);
  Table back;
  ASSERT_TRUE(readTableFile(velan::platform::Location(p), back));
  ASSERT_EQ(back.recordCount(), 3);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(back.at(0, r), t.at(0, r));
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(back.get(1, r), "");
}

// Six fields and no records read back as false with Table::emptyTable, replacing the old contents,
// not keeping them.
TEST(TableFile, NoRecordsGivesTheEmptyTable) {
  const auto p = tempFile("empty.dat");
  Table none;
  none.dimension(5, 0);
  writeTableFile(velan::platform::Location(p), none);
  Table back = makeTable(0, {{"old"}});
  EXPECT_FALSE(readTableFile(velan::platform::Location(p), back));
  EXPECT_EQ(back, Table::emptyTable());
  EXPECT_EQ(back.lastRecord(), 0);

  // The empty table is exactly two zero words.
  std::string out;
  writeBlock(out, Table::emptyTable());
  EXPECT_EQ(out, std::string(8, '\0'));
}

// A missing file gives false, and the table keeps its cells.
TEST(TableFile, MissingFileLeavesTheTableUnchanged) {
  Table t = makeTable(1, {{"a", "b"}});
  const Table before = t;
  EXPECT_FALSE(readTableFile(velan::platform::Location(tempFile("does-not-exist.dat")), t));
  EXPECT_EQ(t, before);
}

// The blocks are appended into one buffer and read in turn. The empty one gives false without
// touching its table, and the reader reaches the end only after the fourth block.
TEST(TableBlock, SeveralBlocksInOneBuffer) {
  const Table a = makeTable(1, {{"A1", "Ä"}, {"", "x"}});
  const Table one = makeTable(0, {{"solo"}});
  Table empty;
  empty.dimension(3, 0);
  const Table c = makeTable(2, {{"c", "", "Č"}});
  std::string out;
  for (const Table* t : {&a, &one, static_cast<const Table*>(&empty), &c}) writeBlock(out, *t);

  BlockReader in(out);
  Table ta, tone, tempty = makeTable(0, {{"kept"}}), tc;
  EXPECT_TRUE(readBlock(in, ta));
  EXPECT_TRUE(readBlock(in, tone));
  EXPECT_FALSE(readBlock(in, tempty));
  EXPECT_EQ(tempty, makeTable(0, {{"kept"}}));  // an empty block leaves the table as it was
  EXPECT_TRUE(readBlock(in, tc));
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(ta, a);
  EXPECT_EQ(tone.at(0, 1), "solo");
  EXPECT_EQ(tc, c);
}

TEST(TableBlock, SingleFieldBlockWithRecordsIsSkippedWhole) {
  // F = 0 with records, as another writer may leave it: readers take it as
  // empty and still find the next block.
  std::string data = int32(0) + int32(2) + field("x") + field("yy");
  const Table next = makeTable(1, {{"n", "m"}});
  writeBlock(data, next);
  BlockReader in(data);
  Table t;
  EXPECT_FALSE(readBlock(in, t));
  // The skipped block leaves t as it was, still undimensioned.
  EXPECT_FALSE(t.isDimensioned());
  EXPECT_TRUE(readBlock(in, t));
  EXPECT_EQ(t, next);

  // As a file it is the one block: empty.
  const auto p = tempFile("single.dat");
  // Eight header bytes plus field "x" (3) and field "yy" (4) end just before the next block.
  velan::platform::writeFileAtomic(velan::platform::Location(p), data.substr(0, 8 + 3 + 4));
  Table whole;
  EXPECT_FALSE(readTableFile(velan::platform::Location(p), whole));
  EXPECT_EQ(whole, Table::emptyTable());
}

TEST(TableFile, AFileIsItsOneBlockAndNothingElse) {
  // Damage that an empty or shorter table would hide: a header without
  // records but bytes after it (a zeroed header), records that do not end at
  // the end of the file, records cut short, no whole header.
  std::string good;
  writeBlock(good, makeTable(2, {{"1", "Střed", "x"}, {"2", "Sever", "y"}}));
  struct Case {
    const char* what;
    std::string bytes, reason;
  };
  // Each forged file must be refused with its own reason, never read as an empty or shorter table.
  const Case cases[] = {
      {"zeroed header", int32(0) + int32(0) + good.substr(8), "hlavička neuvádí žádné záznamy, ale za ní soubor pokračuje"},
      {"no records, fields given", int32(2) + int32(0) + good.substr(8),
       "hlavička neuvádí žádné záznamy, ale za ní soubor pokračuje"},
      {"a record too many", good + field("3") + field("") + field(""), "za posledním záznamem následují další bajty"},
      {"one record counted", int32(2) + int32(1) + good.substr(8), "za posledním záznamem následují další bajty"},
      {"cut short", good.substr(0, good.size() - 1), "záznamy jsou kratší, než uvádí hlavička tabulky"},
      {"no header", good.substr(0, 6), "chybí hlavička tabulky"},
      {"negative count", int32(2) + int32(-1), "hlavička tabulky je neplatná"},
  };
  const auto p = tempFile("damaged.dat");
  for (const Case& c : cases) {
    velan::platform::writeFileAtomic(velan::platform::Location(p), c.bytes);
    Table t = makeTable(0, {{"kept"}});
    try {
      readTableFile(velan::platform::Location(p), t);
      ADD_FAILURE() << c.what << " read";
    } catch (const TableError& e) {
      EXPECT_EQ(std::string(e.what()), "Soubor tabulky " + p.string() + " je poškozen: " + c.reason + ".") << c.what;
    }
    // A refused file leaves the caller's table untouched.
    EXPECT_EQ(t.at(0, 1), "kept") << c.what;
  }
  // Whole, and the empty table of exactly its header: read.
  velan::platform::writeFileAtomic(velan::platform::Location(p), good);
  Table t;
  EXPECT_TRUE(readTableFile(velan::platform::Location(p), t));
  EXPECT_EQ(t.recordCount(), 2);
  // A header with F = 2 and zero records, and nothing after it, is the valid empty table.
  velan::platform::writeFileAtomic(velan::platform::Location(p), int32(2) + int32(0));
  EXPECT_FALSE(readTableFile(velan::platform::Location(p), t));
  EXPECT_EQ(t, Table::emptyTable());
}

// One record with fields "" and 300 'a': 8 header bytes, 2 for the empty field, then 2 + 300. Its
// length word is 2C 01, which is 300.
TEST(TableBlock, EmptyFieldTakesOnlyItsLengthWord) {
  const Table t = makeTable(1, {{"", std::string(300, 'a')}});
  std::string out;
  writeBlock(out, t);
  ASSERT_EQ(out.size(), 8u + 2 + 2 + 300);
  EXPECT_EQ(out.substr(8, 2), std::string(2, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(out[10]) | (static_cast<unsigned char>(out[11]) << 8), 300);
  EXPECT_EQ(out[12], 'a');
}

// In "0,99,-1,x" only 0 names a field of this block; 99, -1 and x are ignored. The table is still
// dimensioned to the block's last field 10 with the other cells empty, and the reader moves past
// the whole block.
TEST(TableBlock, ColumnSubsetDecodesOnlyListedFields) {
  Table src;
  src.dimension(10, 1);
  for (int f = 0; f <= 10; ++f) src.at(f, 1) = "f" + std::to_string(f);
  std::string out;
  writeBlock(out, src);
  BlockReader in(out);
  Table t;
  ASSERT_TRUE(readBlockColumns(in, t, "0,99,-1,x"));
  EXPECT_EQ(t.lastField(), 10);
  EXPECT_EQ(t.at(0, 1), "f0");
  for (int f = 1; f <= 10; ++f) EXPECT_EQ(t.at(f, 1), "") << f;
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(parseColumnList("0, 5,6,7,8", 10), (std::vector<int>{0, 5, 6, 7, 8}));
  EXPECT_TRUE(parseColumnList("", 10).empty());
  // "last": the block's last field, whatever its number.
  EXPECT_EQ(parseColumnList("0,last", 10), (std::vector<int>{0, 10}));
  EXPECT_EQ(parseColumnList("last", 21), (std::vector<int>{21}));
}

TEST(TableBlock, ProceedingMarksKeepOnlyPassingRecords) {
  // Passes: field 6 empty, field 5 not empty, field 2 or 3 not empty.
  const Table src = makeTable(7, {
                                     {"1", "r", "p", "", "", "d", "", "a"},   // passes
                                     {"2", "r", "", "", "", "d", "", "b"},    // no 2/3
                                     {"3", "r", "", "b", "", "d", "x", "c"},  // field 6 set
                                     {"4", "r", "", "b", "", "d", "", "d"},   // passes
                                     {"5", "r", "p", "", "", "", "", "e"},    // field 5 empty
                                 });
  std::string out;
  writeBlock(out, src);
  writeBlock(out, makeTable(1, {{"after", ""}}));
  BlockReader in(out);
  Table t;
  // Passing records 1 and 4 become records 1 and 2, holding only the listed fields 0 and 7; the
  // reader stops after this block, so the next block is still read.
  readBlockProceedingMarks(in, t, "0,7");
  ASSERT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.at(0, 1), "1");
  EXPECT_EQ(t.at(7, 1), "a");
  EXPECT_EQ(t.at(2, 1), "");  // not listed
  EXPECT_EQ(t.at(0, 2), "4");
  Table after;
  EXPECT_TRUE(readBlock(in, after));
  EXPECT_EQ(after.at(0, 1), "after");

  // Nothing passes: F + 1 empty cells of record 0.
  std::string none;
  writeBlock(none, makeTable(7, {{"2", "r", "", "", "", "d", "", "b"}}));
  BlockReader in2(none);
  readBlockProceedingMarks(in2, t, "0,1,2,3,4,5,6,7");
  EXPECT_EQ(t.lastField(), 7);
  EXPECT_EQ(t.lastRecord(), 0);
}

// Every prefix is refused, even the empty one, because at least the header must be there.
TEST(TableBlock, DamagedDataGivesAnErrorNeverACrash) {
  std::string good;
  writeBlock(good, makeTable(2, {{"abc", "Žluť", ""}, {"d", "e", "f"}}));
  // Every truncation of a valid block is reported.
  for (std::size_t n = 0; n < good.size(); ++n) {
    BlockReader in(std::string_view(good).substr(0, n));
    Table t;
    EXPECT_THROW(readBlock(in, t), TableError) << n;
  }
  // Counts that promise more than the data holds, negative counts, lengths
  // that run past the end.
  const std::string bad[] = {
      int32(1000000) + int32(1000000) + field("a"),
      int32(2147483647) + int32(2147483647),
      int32(-1) + int32(5),
      int32(1) + int32(1) + field("a") + std::string{'\xFF', '\x7F', 'b'},
      int32(0) + int32(3) + field("a"),
  };
  for (const auto& b : bad) {
    BlockReader in(b);
    Table t;
    EXPECT_THROW(readBlock(in, t), TableError);
    BlockReader in2(b);
    EXPECT_THROW(readBlockProceedingMarks(in2, t, "0"), TableError);
  }
  const auto p = tempFile("truncated.dat");
  velan::platform::writeFileAtomic(velan::platform::Location(p), good.substr(0, good.size() - 3));
  Table t;
  EXPECT_THROW(readTableFile(velan::platform::Location(p), t), TableError);
}

// 32768 bytes is one more than a length word may carry here, so writing is refused rather than
// truncated.
TEST(TableBlock, OverlongFieldCannotBeWritten) {
  const Table t = makeTable(1, {{"a", std::string(32768, 'x')}});
  std::string out;
  EXPECT_THROW(writeBlock(out, t), TableError);
}

// writeSection appends the code 8 as a 32-bit word at offset 3 and then the block at offset 7. The
// returned 4 is that code's offset counted from 1.
TEST(TableBlock, SectionNotesItsPositionAndCode) {
  std::string out = "xyz";
  const auto pos = writeSection(out, 8, makeTable(1, {{"a", "b"}}));
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(out.substr(3, 4), int32(8));
  BlockReader in(out, 7);
  Table t;
  EXPECT_TRUE(readBlock(in, t));
  EXPECT_EQ(t.at(1, 1), "b");
}

// Only the form is checked: the text starts with "pam: " and contains " swap: ".
TEST(MemoryStatus, GivesFreeMemoryText) {
  const std::string s = StavPameti();
  EXPECT_EQ(s.rfind("pam: ", 0), 0u);
  EXPECT_NE(s.find(" swap: "), std::string::npos);
}
