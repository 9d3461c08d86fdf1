/*
 * Checks the query file format end to end: a version written through the store testing helpers is
 * read back whole, section by section through the binary section index, and through
 * NactiVerziStat, which fills the PAR, BUD, TEL and VLA tables. The index holds, for each section
 * code, the 1-based byte position of that section's code word in the query file, or 0 when the
 * section is absent. Lower-level tests drive QueryFileWriter and QueryFileReader directly over an
 * in-memory byte string. The last test checks that missing, short, mis-pointing or truncated files
 * raise TableError rather than being read.
 */
#include "store/query_file.h"

#include <gtest/gtest.h>

#include "platform/atomic.h"
#include "platform/reading.h"
#include "store/store_layout.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

using testing::makeTable;
using testing::rowsOf;
using testing::Section;
using testing::TempFolder;
using namespace table_no;

// Decodes the four bytes at pos as a little-endian signed 32-bit value by folding from the highest
// byte down, so bytes 07 00 00 00 give 7. The caller must keep pos + 4 within bytes.
std::int32_t int32At(const std::string& bytes, std::size_t pos) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[pos + i]);
  return static_cast<std::int32_t>(u);
}

// A small version as the import writes it: proceedings first, an empty BUD.
std::vector<Section> sampleSections() {
  return {
      {RIZENI, makeTable({{"501", "Z", "12", "2023"}})},
      {TEL, makeTable({{"70", "", "", "", "", "789160", "", "", "12"}, {"71", "", "", "", "", "789160", "", "", "7"}})},
      {BUD, Table::emptyTable()},
      {VLA, makeTable({{"900", "", "", "", "", "1", "2", "Žluťoučký kůň", "", "", "", ""}})},
      {PAR, makeTable({{"4001", "", "", "", "", "", "", "", "PKN", "", "", "2", "123", "", "4", ""},
                       {"4002", "", "", "", "", "", "", "", "PKN", "", "", "1", "9", "", "", ""}})},
      {JPV, Table::emptyTable()},
  };
}

TEST(QueryFile, WrittenVersionReadsBackSectionBySection) {
  TempFolder tmp;
  const auto sections = sampleSections();
  const auto files = testing::writeVersion(tmp.path() / "data", 789160, "230115", sections);
  // The query file goes into a folder named after the territory, and its name is t, then the
  // version, then the territory, with the .out extension.
  EXPECT_EQ(files.queryFile, tmp.path() / "data" / "789160" / "t230115789160.out");

  const auto read = readQuerySections(velan::platform::Location(files.queryFile));
  ASSERT_EQ(read.size(), sections.size());
  for (const Section& s : sections) EXPECT_EQ(rowsOf(read.at(s.code)), rowsOf(s.table)) << tableName(s.code);
  // An empty section must come back as the empty table itself, not merely as a table with no rows.
  EXPECT_EQ(read.at(BUD), Table::emptyTable());
}

TEST(QueryFile, SectionIndexLocatesEachSection) {
  TempFolder tmp;
  const auto files = testing::writeVersion(tmp.path(), 1234, "", sampleSections());
  const std::string query = platform::readFile(velan::platform::Location(files.queryFile));
  const std::string indexBytes = platform::readFile(velan::platform::Location(files.sectionIndex));
  // 124 bytes holds 31 four-byte entries, matching the codes 1 to 31 that the loops below check.
  ASSERT_EQ(indexBytes.size(), 124u);
  const SectionIndex index = readSectionIndex(velan::platform::Location(files.sectionIndex));
  EXPECT_EQ(index.position(RIZENI), 1);  // first section at the file's first byte
  for (int code = 1; code <= SectionIndex::kEntries; ++code) {
    const std::int32_t pos = index.position(code);
    if (pos == 0) continue;
    // Positions are 1-based, so pos - 1 is the offset of the section's code word, which must equal
    // the code; RIZENI at position 1 reads the word at offset 0.
    EXPECT_EQ(int32At(query, static_cast<std::size_t>(pos - 1)), code) << code;
  }
  // Sections that were not written keep position 0.
  for (int code : {RZO, JED, BDP, OPSUB, LISTIN, LDU, RL, OBJRIZ}) EXPECT_EQ(index.position(code), 0) << code;
  // The writer refuses code 15, so no entry from 15 up is ever filled.
  for (int code = 15; code <= 31; ++code) EXPECT_EQ(index.position(code), 0);
}

TEST(QueryFile, SectionsReadThroughTheIndexMatchAndMissingOnesAreEmpty) {
  TempFolder tmp;
  const auto sections = sampleSections();
  const auto files = testing::writeVersion(tmp.path(), 789160, "230115", sections);
  const int codes[] = {PAR, BDP, TEL, OPSUB, BUD};
  // Asks for present, absent and empty sections in one call; every requested code gets an entry,
  // and absent ones come back as empty tables.
  const auto read = readSectionsByIndex(velan::platform::Location(files.queryFile), velan::platform::Location(files.sectionIndex), codes);
  EXPECT_EQ(rowsOf(read.at(PAR)), rowsOf(sections[4].table));
  EXPECT_EQ(rowsOf(read.at(TEL)), rowsOf(sections[1].table));
  EXPECT_EQ(read.at(BDP), Table::emptyTable());
  EXPECT_EQ(read.at(OPSUB), Table::emptyTable());
  EXPECT_EQ(read.at(BUD), Table::emptyTable());
}

TEST(QueryFile, NactiVerziStatReadsParBudTelVla) {
  TempFolder tmp;
  const auto sections = sampleSections();
  const auto files = testing::writeVersion(tmp.path(), 789160, "230115", sections);
  Table par, bud = makeTable({{"stale", "x"}}), tel, vla;
  // Both paths are given without their extensions; the .sek index and the .out query file are
  // found from these base names.
  NactiVerziStat(velan::platform::Location(files.sectionIndex.parent_path() / "s230115789160"), velan::platform::Location(files.queryFile.parent_path() / "t230115789160"),
                 par, bud, tel, vla);
  EXPECT_EQ(rowsOf(par), rowsOf(sections[4].table));
  EXPECT_EQ(rowsOf(tel), rowsOf(sections[1].table));
  EXPECT_EQ(rowsOf(vla), rowsOf(sections[3].table));
  // The non-ASCII name in the VLA row must survive writing and reading unchanged.
  EXPECT_EQ(vla.at(7, 1), "Žluťoučký kůň");
  EXPECT_EQ(bud, Table::emptyTable());  // empty section: the earlier content is gone
}

TEST(QueryFile, NactiVerziStatLeavesAbsentSectionsEmpty) {
  TempFolder tmp;
  // No proceedings and no title deeds: the file starts with BUD.
  const auto files = testing::writeVersion(tmp.path(), 5, "", {{BUD, makeTable({{"1", "b"}})}, {PAR, makeTable({{"2", "p"}})}});
  // With no proceedings ahead of it, BUD's code word is now the file's first byte.
  EXPECT_EQ(readSectionIndex(velan::platform::Location(files.sectionIndex)).position(BUD), 1);
  Table par, bud, tel = makeTable({{"old", "tel"}}), vla = makeTable({{"old", "vla"}});
  // An empty version string leaves only the territory number, padded to six digits, in the folder
  // and file names.
  NactiVerziStat(velan::platform::Location(tmp.path() / "000005" / "s000005"), velan::platform::Location(tmp.path() / "000005" / "t000005"), par, bud, tel, vla);
  EXPECT_EQ(rowsOf(bud), (testing::Rows{{"1", "b"}}));
  EXPECT_EQ(rowsOf(par), (testing::Rows{{"2", "p"}}));
  // Tables for sections the file lacks are cleared, not left holding their earlier rows.
  EXPECT_EQ(tel, Table::emptyTable());
  EXPECT_EQ(vla, Table::emptyTable());
}

TEST(QueryFile, ReaderSkipsUnreadBlocksAndStopsAtCodeZero) {
  QueryFileWriter w;
  w.addSection(TEL, makeTable({{"1", "a"}}));
  w.addSection(BUD, makeTable({{"2", "b"}, {"3", "c"}}));
  w.addSection(PAR, makeTable({{"4", "d"}}));
  std::string bytes = w.bytes();
  const std::size_t zeroAt = bytes.size();
  bytes += std::string(4, '\0');  // code word 0 ends the sections
  bytes += w.bytes();             // never read

  // The reader walks the code words in order; calling nextSection without reading the current
  // block moves past that block.
  QueryFileReader r(bytes);
  EXPECT_EQ(r.nextSection(), TEL);  // block not read: skipped by the next call
  EXPECT_EQ(r.nextSection(), BUD);
  Table bud;
  readBlock(r.block(), bud);
  EXPECT_EQ(rowsOf(bud), (testing::Rows{{"2", "b"}, {"3", "c"}}));
  EXPECT_EQ(r.nextSection(), PAR);
  EXPECT_EQ(r.nextSection(), 0);
  // After code 0 the reader stands just past the zero word, so the second copy of the sections is
  // never reached.
  EXPECT_EQ(r.block().position(), zeroAt + 4);
}

TEST(QueryFile, ReaderStopsAfterFifteenCodeWords) {
  std::string bytes;
  // Unlike QueryFileWriter, writeSection accepts code 99 and accepts it again and again, so all 20
  // sections are laid end to end.
  for (int i = 0; i < 20; ++i) writeSection(bytes, 99, makeTable({{"x", "y"}}));
  QueryFileReader r(bytes);
  int sections = 0;
  while (r.nextSection() == 99) ++sections;
  // Only kMaxSections of the 20 sections are returned; the call after that gives something other
  // than 99.
  EXPECT_EQ(sections, QueryFileReader::kMaxSections);
}

TEST(QueryFile, WriterRefusesBadCodesAndRepeatedSections) {
  QueryFileWriter w;
  EXPECT_THROW(w.addSection(0, Table::emptyTable()), TableError);
  // Codes 0 and 15 are both refused, and so is a second PAR below.
  EXPECT_THROW(w.addSection(15, Table::emptyTable()), TableError);
  w.addSection(PAR, Table::emptyTable());
  EXPECT_THROW(w.addSection(PAR, Table::emptyTable()), TableError);
  // An erased table is written as the empty block.
  w.addSection(BUD, Table());
  // Each empty section, code word included, takes 12 bytes, so Table() and Table::emptyTable()
  // write the same block.
  EXPECT_EQ(w.bytes().size(), 2u * 12u);
}

TEST(QueryFile, DamagedFilesAreReportedNotRead) {
  TempFolder tmp;
  const auto files = testing::writeVersion(tmp.path(), 789160, "230115", sampleSections());
  const fs::path dir = files.queryFile.parent_path();
  Table par, bud, tel, vla;
  const auto stat = [&](const fs::path& sek, const fs::path& out) { NactiVerziStat(velan::platform::Location(sek), velan::platform::Location(out), par, bud, tel, vla); };

  // Missing files.
  EXPECT_THROW(stat(dir / "s000000", dir / "t230115789160"), TableError);
  EXPECT_THROW(stat(dir / "s230115789160", dir / "t000000"), TableError);
  // A short index.
  platform::writeFileAtomic(velan::platform::Location(dir / "short.sek"), std::string(100, '\0'));
  // 100 bytes is short of the 124-byte index; the stat helper adds .sek to the base name.
  EXPECT_THROW(stat(dir / "short", dir / "t230115789160"), TableError);
  // An index whose PAR entry points at another section's code word.
  SectionIndex wrong = readSectionIndex(velan::platform::Location(files.sectionIndex));
  // PAR's entry now points at TEL's code word, so the code found there no longer matches PAR and
  // the read fails.
  wrong.setPosition(PAR, wrong.position(TEL));
  writeSectionIndex(velan::platform::Location(dir / "wrong.sek"), wrong);
  EXPECT_THROW(stat(dir / "wrong", dir / "t230115789160"), TableError);
  // An index entry beyond the end of the file.
  SectionIndex beyond;
  // 1,000,000 lies far past the end of the query file written above.
  beyond.setPosition(VLA, 1'000'000);
  writeSectionIndex(velan::platform::Location(dir / "beyond.sek"), beyond);
  EXPECT_THROW(stat(dir / "beyond", dir / "t230115789160"), TableError);
  // A query file cut short inside a block.
  const std::string whole = platform::readFile(velan::platform::Location(files.queryFile));
  // Dropping the last 3 bytes leaves the final block incomplete.
  platform::writeFileAtomic(velan::platform::Location(dir / "cut.out"), whole.substr(0, whole.size() - 3));
  EXPECT_THROW(readQuerySections(velan::platform::Location(dir / "cut.out")), TableError);
}

}  // namespace
}  // namespace velan::store
