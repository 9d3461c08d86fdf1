// Records that would lose their ties unseen are damage, refused by the
// reader naming the line, the block and the field or the ID: a key field
// that holds no key, a record without its ID, an ID that stands twice in
// its block, a row equal in every field to an earlier one, a field closed
// by a quote that never opened. The same damage written by the generator
// is refused likewise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_fixture.h"
#include "import/vfk_reader.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/columns.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::import {
namespace {

using test::refusalOf;
using test::twoTerritoryFile;
namespace fs = std::filesystem;

const std::string kCannotGoOn = "\r\nV importu nelze pokračovat.";

std::string cp1250(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

std::unique_ptr<VfkData> readText(const std::string& utf8) {
  HeadlessProgress progress(nullptr, false);
  NullProtocol protocol;
  return readVfkBytes(cp1250(utf8), "test.vfk", progress, protocol);
}

// The number (from 1) of the line of `text` that starts at `at`.
int lineAt(const std::string& text, std::size_t at) {
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// The line number of the first data line of a block.
int firstLineOf(const std::string& text, const std::string& block) {
  return lineAt(text, text.find("\n&D" + block + ";") + 1);
}

// The two-territory file with item `item` (after the block name) of the
// first data line of `block` written as `value`.
std::string withFirstValue(const std::string& block, std::size_t item, const std::string& value) {
  bool first = true;
  return test::editBlock(twoTerritoryFile(), block, [&](std::vector<std::string>& items, bool header) {
    if (!header && std::exchange(first, false)) items[item] = value;
  });
}

// The two-territory file (or `file`) with the first data line of `block`
// given once more, right after it (`nextTo`) or after the block's last
// line, `from` in it replaced by `to`.
std::string doubled(const std::string& block, bool nextTo, const std::string& from = {}, const std::string& to = {},
                    std::string file = twoTerritoryFile()) {
  const std::size_t at = file.find("\n&D" + block + ";") + 1;
  std::string line = file.substr(at, file.find("\r\n", at) + 2 - at);
  std::size_t end = at;
  while (file.compare(end, 3 + block.size(), "&D" + block + ";") == 0) end = file.find("\r\n", end) + 2;
  const std::size_t next = at + line.size();
  if (!from.empty()) line.replace(line.find(from), from.size(), to);
  file.insert(nextTo ? next : end, line);
  return file;
}

// A key field holds a key or nothing: a number without a sign of at most
// the digits its type declares, a text ID anything but a negative number.
TEST(DamagedRecords, AKeyFieldThatHoldsNoKeyIsRefusedNamingLineBlockAndField) {
  struct Case {
    std::string block;
    std::size_t item;  // in the fixture: see vfk_fixture.h for the types of its headers
    std::string value, shown, rule;
  };
  const std::string id30 = "platný identifikátor záznamu (celé číslo bez znaménka, nejvýše 30 číslic)";
  const std::string negativeText = "platný identifikátor záznamu (záporné číslo žádný záznam neoznačuje)";
  const Case refused[] = {
      {"PAR", 0, "-9007199254740992", "-9007199254740992", id30},  // the parcel's ID
      {"PAR", 0, std::string(400, '7'), std::string(40, '7') + "…", id30},
      {"PAR", 0, std::string(31, '1'), std::string(31, '1'), id30},
      {"PAR", 0, "12.5", "12.5", id30},
      {"PAR", 0, "3:00", "3:00", id30},
      {"PAR", 0, "1e5", "1e5", id30},
      {"PAR", 0, " 300", " 300", id30},
      {"PAR", 0, "-", "-", id30},
      {"PAR", 24, "-10", "-10", id30},            // its title deed
      {"PAR", 24, "\"-10\"", "-10", id30},        // quoted
      {"PAR", 5, "12345678901", "12345678901",    // its proceeding, declared N10
       "platný identifikátor záznamu (celé číslo bez znaménka, nejvýše 10 číslic)"},
      {"PAR", 9, "1000011", "1000011", "platný kód (celé číslo bez znaménka, nejvýše 6 číslic)"},
      {"TEL", 7, "-100001", "-100001", "platný kód (celé číslo bez znaménka, nejvýše 6 číslic)"},
      {"VLA", 7, "\"-5\"", "-5", negativeText},   // a text ID
      {"OPSUB", 0, "\"-0\"", "-0", negativeText},
      {"RIZKU", 1, "-1", "-1", id30},
      {"LDU", 0, "x800", "x800", id30},
      {"OBJRIZ", 1, "3x", "3x", id30},
      {"RL", 7, "8.01", "8.01", id30},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.block + " " + c.value);
    const std::string file = withFirstValue(c.block, c.item, c.value);
    const std::string field = test::lineItems(
        file.substr(file.find("&B" + c.block + ";"), file.find("\r\n", file.find("&B" + c.block + ";")) -
                                                         file.find("&B" + c.block + ";")))[c.item + 1];
    EXPECT_EQ(refusalOf(cp1250(file)), "Řádek " + std::to_string(firstLineOf(file, c.block)) +
                                           " souboru .VFK (datový blok " + c.block + "): položka " +
                                           field.substr(0, field.find(' ')) + " \"" + c.shown + "\" není " + c.rule +
                                           "." + kCannotGoOn);
  }

  // Accepted: nothing, zero (a link to nothing), leading zeros, as many
  // digits as the type allows (kept exact as text beyond 18), a quoted
  // number, a text ID that only begins with "-".
  struct Accepted {
    std::string block;
    std::size_t item;
    std::string value;
  };
  const Accepted accepted[] = {
      {"PAR", 24, ""},
      {"PAR", 24, "0"},
      {"PAR", 24, "\"10\""},
      {"PAR", 0, "000000000000000000000000000301"},
      {"PAR", 0, "123456789012345678901234567890"},
      {"PAR", 9, "000007"},
      {"VLA", 7, "\"-X1\""},
      {"VLA", 7, "\"-\""},
      {"VLA", 7, "\"0\""},
  };
  for (const Accepted& a : accepted) {
    SCOPED_TRACE(a.block + " " + a.value);
    EXPECT_EQ(refusalOf(cp1250(withFirstValue(a.block, a.item, a.value))), "");
  }
  // ... and matched as they stand: leading zeros aside, as their number.
  const auto zeros = readText(withFirstValue("PAR", 0, "000000000000000000000000000301"));
  EXPECT_EQ(zeros->block(block::PAR).keys(0)[0], 301u);
  const auto quoted = readText(withFirstValue("PAR", 24, "\"10\""));
  EXPECT_EQ(quoted->block(block::PAR).key(0, store::col::PAR::TEL_ID), 10u);
}

// An ID stands once in its block: a record given twice (doubled lines, or
// the same ID again further down) would be stored, counted and listed
// twice. Two states of one record (another state, validity or context)
// may share it, and so may the rows of the common tables and the objects
// of proceedings that differ in another field.
TEST(DamagedRecords, AnIdThatStandsTwiceInItsBlockIsRefusedNamingBothLines) {
  auto refusalText = [](const std::string& file, const std::string& block, const std::string& id) {
    const std::size_t first = file.find("\n&D" + block + ";") + 1;
    const std::string line = file.substr(first, file.find("\r\n", first) + 2 - first);
    const std::size_t again = file.find(line, first + line.size());
    return "Řádek " + std::to_string(lineAt(file, again)) + " souboru .VFK (datový blok " + block + "): záznam s ID " +
           id + " je v datovém bloku podruhé (poprvé na řádku " + std::to_string(lineAt(file, first)) + ")." +
           kCannotGoOn;
  };
  struct Case {
    std::string block, id;
  };
  // Blocks whose records others name by their IDs, and blocks whose IDs
  // nothing names; a text ID.
  const Case cases[] = {{"PAR", "9007199254740992"}, {"TEL", "10"}, {"RIZENI", "1"}, {"VLA", "1000"},
                        {"RL", "900"},               {"RZO", "40"}, {"OPSUB", "X1"}, {"LISTIN", "800"},
                        {"BUD", "50"},               {"JED", "61"}, {"JPV", "5000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    for (const bool nextTo : {true, false}) {
      const std::string file = doubled(c.block, nextTo);
      EXPECT_EQ(refusalOf(cp1250(file)), refusalText(file, c.block, c.id)) << nextTo;
    }
  }
  // A long text ID is shown by its first 40 characters.
  const std::string longId = "VGv/Ox3cjM3aVrEFulv+W" + std::string(80, 'Q') + "=";
  std::string longIds = doubled("OPSUB", true);
  for (std::size_t p = longIds.find("\"X1\""); p != std::string::npos; p = longIds.find("\"X1\"", p))
    longIds.replace(p, 4, "\"" + longId + "\"");
  EXPECT_NE(refusalOf(cp1250(longIds)).find("záznam s ID " + longId.substr(0, 40) + "… je v datovém bloku podruhé"),
            std::string::npos);

  // Two states of one parcel: another state (STAV_DAT), another date of
  // its beginning, of its end, another context. Read, the first of them
  // found by the ID.
  for (const auto& [item, value] : std::vector<std::pair<std::size_t, std::string>>{
           {1, "1"}, {2, "20200101"}, {3, "20210101"}, {4, "2"}}) {
    SCOPED_TRACE(item);
    std::string states = doubled("PAR", true);
    const std::size_t second = states.find("&DPAR;9007199254740992;", states.find("&DPAR;9007199254740992;") + 1);
    std::string line = states.substr(second, states.find("\r\n", second) - second);
    std::vector<std::string> items = test::lineItems(line);
    items[item + 1] = value;
    std::string rebuilt = items[0];
    for (std::size_t i = 1; i < items.size(); ++i) rebuilt += ";" + items[i];
    states.replace(second, line.size(), rebuilt);
    const auto d = readText(states);
    ASSERT_EQ(d->block(block::PAR).size(), 4u);
    EXPECT_EQ(d->block(block::PAR).takeIdIndex().find(9007199254740992u), 0u);
  }
  // Not checked by their IDs: the objects of proceedings (nothing names
  // them; they mark their parcels), and the common tables. Rows of the same
  // ID or code that differ in another field are read.
  EXPECT_EQ(readText(doubled("OBJRIZ", true, ";3;", ";4;"))->block(block::OBJRIZ).size(), 2u);
  const auto katuze = readText(doubled("KATUZE", false, "Alfa", "Alfa II"));
  EXPECT_EQ(katuze->block(block::KATUZE).size(), 3u);
  const auto maplis = readText(doubled("MAPLIS", true, "Alfa 1-1", "Alfa 1-2"));
  EXPECT_EQ(maplis->block(block::MAPLIS).size(), 2u);
}

// A row equal in every field to an earlier row of its block is one row
// doubled, in every block: the LV extract would list a soil-quality part
// twice, the BPEJ lists would gain a row. In the blocks whose IDs are
// checked the ID check finds it (the same ID, the same state); the rows of
// the others (no ID, an ID that nothing names, the common tables) are
// compared whole. Rows that differ in one field are read.
TEST(DamagedRecords, ARowEqualInEveryFieldToAnEarlierOneIsRefusedInEveryBlock) {
  // The two-territory file with the two blocks it lacks.
  std::string file = twoTerritoryFile();
  file.insert(file.rfind("&K\r\n"),
              test::header("TYPRAV", 9, {{0, "KOD T4"}, {2, "NAZEV T60"}, {8, "SEKCE T1"}}) +
                  test::data("TYPRAV", 9, {{0, "\"10\""}, {2, "\"Vlastnické právo\""}, {8, "\"A\""}}) +
                  test::data("TYPRAV", 9, {{0, "\"20\""}, {2, "\"Věcné břemeno\""}, {8, "\"C\""}}) +
                  test::header("CASOBC", 3, {{0, "KOD N6"}, {1, "OBCE_KOD N6"}, {2, "NAZEV T48"}}) +
                  test::data("CASOBC", 3, {{0, "400001"}, {1, "500001"}, {2, "\"Horní\""}}));
  ASSERT_EQ(refusalOf(cp1250(file)), "");
  auto rowText = [](int again, int first, const std::string& block) {
    return "Řádek " + std::to_string(again) + " souboru .VFK (datový blok " + block +
           "): záznam je v datovém bloku podruhé, stejný ve všech položkách (poprvé na řádku " +
           std::to_string(first) + ")." + kCannotGoOn;
  };
  // The blocks whose rows are compared whole, with a field to tell two
  // rows apart.
  struct Case {
    std::string block, from, to;
  };
  const Case cases[] = {{"BDP", "10100", "10101"},          {"LDU", "131", "132"},        {"OBJRIZ", ";3;", ";4;"},
                        {"RIZKU", ";1\r", ";2\r"},          {"TYPRAV", "\"A\"", "\"B\""}, {"MAPLIS", "1-1", "1-2"},
                        {"KATUZE", "Alfa", "Alfa II"},     {"CASOBC", "Horní", "Dolní"}, {"OBCE", "Obec", "Obec II"},
                        {"OKRESY", "Prachatice", "Písek"}, {"DRUPOZ", "orná", "lesní"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    for (const bool nextTo : {true, false}) {
      const std::string twice = doubled(c.block, nextTo, {}, {}, file);
      const std::size_t first = twice.find("\n&D" + c.block + ";") + 1;
      const std::string line = twice.substr(first, twice.find("\r\n", first) + 2 - first);
      EXPECT_EQ(refusalOf(cp1250(twice)),
                rowText(lineAt(twice, twice.find(line, first + 1)), lineAt(twice, first), c.block))
          << nextTo;
      EXPECT_EQ(refusalOf(cp1250(doubled(c.block, nextTo, c.from, c.to, file))), "") << nextTo;
    }
  }
  // Every block is checked by its IDs or by its rows.
  for (int b = 1; b <= block::kCount; ++b) {
    const std::string name(kBlockNames[static_cast<std::size_t>(b)]);
    SCOPED_TRACE(name);
    EXPECT_NE(refusalOf(cp1250(doubled(name, true, {}, {}, file))).find(" je v datovém bloku podruhé"),
              std::string::npos);
  }

  // A longer block: the first row equal to an earlier one is named, found
  // within the block or at its end; a field beyond those the header
  // declares is not read, and does not tell two rows apart.
  auto parts = [&](const std::vector<int>& codes, const std::string& extra = {}) {
    std::string rows;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      std::string row = test::data("BDP", 9, {{6, "9007199254740992"}, {7, std::to_string(codes[i])}});
      if (i + 1 == codes.size() && !extra.empty()) row.insert(row.size() - 2, ";" + extra);
      rows += row;
    }
    const std::size_t from = file.find("&DBDP;"), to = file.find("&BBUD;");
    return file.substr(0, from) + rows + file.substr(to);
  };
  std::vector<int> codes(24);
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = 10000 + static_cast<int>(i);
  const int firstPart = firstLineOf(parts(codes), "BDP");
  EXPECT_EQ(refusalOf(cp1250(parts(codes))), "");
  auto withCodes = [&](std::vector<std::pair<std::size_t, std::size_t>> sameAs) {
    std::vector<int> c = codes;
    for (const auto& [row, earlier] : sameAs) c[row] = c[earlier];
    return c;
  };
  const std::string within = parts(withCodes({{15, 2}}));
  EXPECT_EQ(refusalOf(cp1250(within)), rowText(firstPart + 15, firstPart + 2, "BDP"));
  const std::string atTheEnd = parts(withCodes({{23, 22}}));
  EXPECT_EQ(refusalOf(cp1250(atTheEnd)), rowText(firstPart + 23, firstPart + 22, "BDP"));
  const std::string two = parts(withCodes({{12, 5}, {14, 1}}));
  EXPECT_EQ(refusalOf(cp1250(two)), rowText(firstPart + 12, firstPart + 5, "BDP"));
  const std::string beyond = parts(withCodes({{23, 0}}), "\"navíc\"");
  EXPECT_EQ(refusalOf(cp1250(beyond)), rowText(firstPart + 23, firstPart, "BDP"));
}

// A record's own ID names it: a record without one (an empty ID, or zero)
// would be stored but found by nothing - a parcel without its LV, its
// protection, its soil-quality parts. Refused in every block whose IDs are
// checked or named, naming the line, the block and the field.
TEST(DamagedRecords, ARecordWithoutItsIdIsRefusedNamingLineBlockAndField) {
  struct Case {
    std::string block, value, said;
  };
  const std::string empty = " je prázdná";
  const Case refused[] = {
      {"PAR", "", empty},      {"PAR", "0", " \"0\" je nulová"}, {"PAR", "000", " \"000\" je nulová"},
      {"BUD", "", empty},      {"RZO", "", empty},               {"JED", "", empty},
      {"OPSUB", "\"\"", empty}, {"OPSUB", "\"0\"", " \"0\" je nulová"}, {"VLA", "", empty},
      {"TEL", "", empty},      {"TEL", "0", " \"0\" je nulová"},   {"JPV", "", empty},
      {"LISTIN", "", empty},   {"RL", "", empty},                {"RIZENI", "", empty},
      {"MAPLIS", "", empty},   {"MAPLIS", "00", " \"00\" je nulová"},
      {"OBJRIZ", "", empty},   {"OBJRIZ", "0", " \"0\" je nulová"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.block + " " + c.value);
    const std::string file = withFirstValue(c.block, 0, c.value);
    EXPECT_EQ(refusalOf(cp1250(file)), "Řádek " + std::to_string(firstLineOf(file, c.block)) +
                                           " souboru .VFK (datový blok " + c.block + "): položka ID" + c.said +
                                           "; záznam bez identifikátoru nelze importovat." + kCannotGoOn);
  }
  // Read: an ID with leading zeros, a text ID that only begins with one.
  for (const auto& [block, value] : std::vector<std::pair<std::string, std::string>>{
           {"PAR", "007"}, {"OPSUB", "\"0X\""}, {"MAPLIS", "01"}, {"OBJRIZ", "030"}}) {
    SCOPED_TRACE(block + " " + value);
    EXPECT_EQ(refusalOf(cp1250(withFirstValue(block, 0, value))), "");
  }
}

// The index of the IDs built while the file is read is the one the
// territory split looks records up in; the IDs that nothing names by are
// not kept once they are checked.
TEST(DamagedRecords, TheIndexOfTheIdsIsHandedOverAndUncheckedIdsAreNotKept) {
  const auto d = readText(twoTerritoryFile());
  const VfkBlock& par = d->block(block::PAR);
  const KeyIndex taken = par.takeIdIndex();
  for (std::uint32_t r = 0; r < par.size(); ++r) EXPECT_EQ(taken.find(par.keys(0)[r]), r);
  const KeyIndex again = par.takeIdIndex();  // built anew: the first was handed over
  for (std::uint32_t r = 0; r < par.size(); ++r) EXPECT_EQ(again.find(par.keys(0)[r]), r);
  const VfkBlock& vla = d->block(block::VLA);
  EXPECT_TRUE(vla.keys(store::col::VLA::ID).empty());
  EXPECT_EQ(vla.key(1, store::col::VLA::ID), 1001u);
}

// A field that does not open with a double quote holds none: a text closed
// by a quote that never opened (its opening quote lost) would be stored
// with a blank for the quote, and no search would find it.
TEST(DamagedRecords, AFieldClosedByAQuoteThatNeverOpenedIsRefused) {
  const int line = firstLineOf(twoTerritoryFile(), "OPSUB");
  auto refusalText = [&](const std::string& field, const std::string& why) {
    return "Řádek " + std::to_string(line) + " souboru .VFK (datový blok OPSUB), položka " + field + ": " + why + "." +
           kCannotGoOn;
  };
  const std::string closed = "text ukončený uvozovkou uvozovkou nezačíná";
  EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", 14, "Šťastný Žluťoučký\""))), refusalText("NAZEV", closed));
  EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", 11, "2\""))), refusalText("CHAROS_KOD", closed));
  // The last field of a line, and a field after a quoted one.
  EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", 30, "7\""))), refusalText("PSC", closed));
  const std::string afterQuoted = test::editBlock(twoTerritoryFile(), "OPSUB", [](std::vector<std::string>& items) {
    if (items[0] == "\"X2\"") items[1] = "x\"";
  });
  EXPECT_EQ(refusalOf(cp1250(afterQuoted)),
            "Řádek " + std::to_string(line + 1) +
                " souboru .VFK (datový blok OPSUB), položka STAV_DAT: " + closed + "." + kCannotGoOn);
  // Quotes inside a quoted text stay: doubled, or alone.
  EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", 14, "\"Šťastný \"\"Žluťoučký\"\"\""))), "");
  EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", 14, "\"Šťastný \"Žluťoučký\""))), "");
}

// A row doubled is refused where its block ends: still what is refused
// when something after it in the file would be refused too, and the
// protocol gets no line of its block.
TEST(DamagedRecords, ARowDoubledIsRefusedBeforeWhatFollowsIt) {
  // OKRESY: the last block of the file whose rows are compared whole (a code
  // list follows).
  const std::string twice = doubled("OKRESY", true);
  const std::size_t first = twice.find("\n&DOKRESY;") + 1;
  const std::string line = twice.substr(first, twice.find("\r\n", first) + 2 - first);
  const std::string refusal = "Řádek " + std::to_string(lineAt(twice, twice.find(line, first + 1))) +
                              " souboru .VFK (datový blok OKRESY): záznam je v datovém bloku podruhé, stejný ve "
                              "všech položkách (poprvé na řádku " +
                              std::to_string(lineAt(twice, first)) + ")." + kCannotGoOn;
  // After it a block with a NUL byte in its row, or no end line.
  std::string nulAfter = twice;
  nulAfter.insert(nulAfter.rfind("&K\r\n"),
                  test::header("TYPRAV", 9, {{0, "KOD T4"}, {2, "NAZEV T60"}, {8, "SEKCE T1"}}) +
                      test::data("TYPRAV", 9,
                                 {{0, "\"10\""}, {2, "\"Vlastnické" + std::string(1, '\0') + " právo\""}, {8, "\"A\""}}));
  std::string truncated = twice;
  truncated.erase(truncated.rfind("&K\r\n"));
  for (const std::string& file : {twice, nulAfter, truncated}) {
    HeadlessProgress progress(nullptr, false);
    MemoryProtocol protocol;
    std::string what;
    try {
      readVfkBytes(cp1250(file), "test.vfk", progress, protocol);
    } catch (const VfkError& e) {
      what = e.what();
    }
    EXPECT_EQ(what, refusal);
    ASSERT_FALSE(protocol.lines().empty());
    for (const std::string& l : protocol.lines()) EXPECT_EQ(l.find("OKRESY"), std::string::npos) << l;
  }
}

// The first fault of a block in the file is the one named: a record
// repeated (its ID, or its whole row) before a fault further down its block
// (a NUL byte, a text closed by a quote that never opened, a line of too few
// fields) is named, not that fault; a fault before the repeat is named.
TEST(DamagedRecords, ARepeatBeforeAFaultInItsBlockIsNamedFirst) {
  const std::string nul(1, '\0');
  struct Fault {
    std::string value, said;  // `value` empty: the line ends before the field
  };
  const Fault faults[] = {{"1" + nul, "nulový bajt"}, {"1\"", "uvozovkou nezačíná"}, {"", "má méně položek"}};
  // Blocks whose IDs are checked and whose rows are, each with a field that
  // is no key.
  for (const auto& [block, item] : {std::pair<std::string, std::size_t>{"PAR", 1}, {"BDP", 8}}) {
    const std::string twice = doubled(block, true);
    const std::string repeat = refusalOf(cp1250(twice));
    ASSERT_NE(repeat.find(" je v datovém bloku podruhé"), std::string::npos) << repeat;
    const std::size_t first = twice.find("\n&D" + block + ";") + 1;
    std::size_t end = first;
    while (twice.compare(end, 3 + block.size(), "&D" + block + ";") == 0) end = twice.find("\r\n", end) + 2;
    for (const Fault& f : faults) {
      SCOPED_TRACE(block + ": " + f.said);
      std::vector<std::string> items = test::lineItems(twice.substr(first, twice.find("\r\n", first) - first));
      items.resize(f.value.empty() ? item + 1 : items.size());
      if (!f.value.empty()) items[item + 1] = f.value;
      std::string faulty = items[0];
      for (std::size_t i = 1; i < items.size(); ++i) faulty += ";" + items[i];
      faulty += "\r\n";
      // After the repeat: the repeat is named.
      EXPECT_EQ(refusalOf(cp1250(std::string(twice).insert(end, faulty))), repeat);
      // Before it: the fault.
      const std::string before = refusalOf(cp1250(std::string(twice).insert(first, faulty)));
      EXPECT_NE(before.find(f.said), std::string::npos) << before;
      EXPECT_EQ(before.find(" je v datovém bloku podruhé"), std::string::npos) << before;
    }
  }
}

// A row repeated far more often than the first pages of its group of row
// hashes hold (one district's row written 300 000 times, as in an export
// made by hand): refused as the row doubled.
TEST(DamagedRecords, ARowRepeatedManyTimesIsRefusedAsDoubled) {
  const std::string file = twoTerritoryFile();
  const std::size_t first = file.find("\n&DOKRESY;") + 1;
  const std::string line = file.substr(first, file.find("\r\n", first) + 2 - first);
  std::string rows;
  rows.reserve(line.size() * 300000);
  for (int i = 1; i < 300000; ++i) rows += line;
  const std::string many = std::string(file).insert(first + line.size(), rows);
  EXPECT_EQ(refusalOf(cp1250(many)),
            "Řádek " + std::to_string(lineAt(many, first) + 1) +
                " souboru .VFK (datový blok OKRESY): záznam je v datovém bloku podruhé, stejný ve všech položkách "
                "(poprvé na řádku " +
                std::to_string(lineAt(many, first)) + ")." + kCannotGoOn);
}

// A NUL byte belongs in no field: a name with one would be cut at it where
// it is read as a C string, the owner lost from the lists. Refused naming
// the line, the block and the field, wherever it stands in the line, also
// on a line that continues the record and beside Ctrl-Z bytes (dropped).
TEST(DamagedRecords, AFieldWithANulByteIsRefusedNamingLineBlockAndField) {
  const int line = firstLineOf(twoTerritoryFile(), "OPSUB");
  const std::string nul(1, '\0');
  struct Case {
    std::size_t item;
    std::string value, field;
  };
  const Case cases[] = {{14, "\"Šťastný" + nul + "Žluťoučký\"", "NAZEV"},
                        {14, "\"" + nul + "\"", "NAZEV"},
                        {11, "2" + nul, "CHAROS_KOD"},
                        {30, "\"384" + nul + "\"", "PSC"},
                        {14, "\"Šťastný ¤\r\nŽluť" + nul + "oučký\"", "NAZEV"},
                        {14, std::string("\"Šť\x1A") + "astný" + nul + "\"", "NAZEV"},
                        {14, "\"Šť" + nul + "astný\x1A\"", "NAZEV"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(refusalOf(cp1250(withFirstValue("OPSUB", c.item, c.value))),
              "Řádek " + std::to_string(line) + " souboru .VFK (datový blok OPSUB), položka " + c.field +
                  ": text obsahuje nulový bajt (\\x00); soubor je poškozen." + kCannotGoOn);
  }
}

// A data row is read only in the block it names. A header line between
// the rows of a block ends the block: a row of a block the reader keeps (a
// known block, a code list whose header it has read) that stands under the
// header of a block it passes over, or inside another block it reads, is
// refused naming its line and the header's; so is a header whose name is
// a kept block's in other letters or with blanks. The rows of a block the
// reader does not know, under their own header, are passed over.
TEST(DamagedRecords, ARowIsReadOnlyInTheBlockItNames) {
  const std::string file = twoTerritoryFile();
  // The file with `lines` inserted before the line that starts with `before`.
  auto inserted = [&](const std::string& lines, const std::string& before) {
    return std::string(file).insert(file.find("\n" + before) + 1, lines);
  };
  const std::string secondParcel = "&DPAR;9007199254740993;";
  const int header = lineAt(file, file.find("\n" + secondParcel) + 1);  // the line inserted there
  auto foreign = [&](int line, const std::string& row, const std::string& block, int headerLine) {
    return "Řádek " + std::to_string(line) + " souboru .VFK: datový řádek bloku " + row +
           " stojí uvnitř datového bloku " + block + " (hlavička na řádku " + std::to_string(headerLine) + ")." +
           kCannotGoOn;
  };
  auto meant = [&](int line, const std::string& name, const std::string& block) {
    return "Řádek " + std::to_string(line) + " souboru .VFK: hlavička bloku \"" + name +
           "\" je míněna jako hlavička datového bloku " + block +
           ", ale její název se liší velikostí písmen nebo mezerami." + kCannotGoOn;
  };
  const int parHeader = lineAt(file, file.find("\n&BPAR;") + 1);
  const int drupozHeader = lineAt(file, file.find("\n&BDRUPOZ;") + 1);
  const int end = lineAt(file, file.rfind("&K\r\n"));
  struct Case {
    std::string what, file, said;
  };
  const Case refused[] = {
      // A header between the rows of the parcels: of a block no export has,
      // of one that the reader would take for a code list, of one it passes
      // over (the matters of proceedings).
      {"unknown", inserted("&BXYZ;ID N30\r\n", secondParcel), foreign(header + 1, "PAR", "XYZ", header)},
      {"unknown code list", inserted("&BXYZ;KOD N4;NAZEV T60\r\n", secondParcel),
       foreign(header + 1, "PAR", "XYZ", header)},
      {"passed over", inserted("&BPRERIZ;RIZENI_ID N30;TYPPRE_KOD N8\r\n", secondParcel),
       foreign(header + 1, "PAR", "PRERIZ", header)},
      {"no name", inserted("&B;ID N30\r\n", secondParcel), foreign(header + 1, "PAR", "bez názvu", header)},
      // ... the parcels' own, in other letters or with blanks.
      {"small letters", inserted("&Bpar;\r\n", secondParcel), meant(header, "par", "PAR")},
      {"blank after", inserted("&BPAR ;\r\n", secondParcel), meant(header, "PAR ", "PAR")},
      {"blank before", inserted("&B PAR;\r\n", secondParcel), meant(header, " PAR", "PAR")},
      {"tabs and fields", inserted("&B\tPar\t;ID N30\r\n", secondParcel), meant(header, "\\x09Par\\x09", "PAR")},
      // A row of another block inside the parcels.
      {"a building in the parcels", inserted(test::data("BUD", 13, {{0, "80"}}), secondParcel),
       foreign(header, "BUD", "PAR", parHeader)},
      // A code list read: another block's row inside it, its own row under
      // a block passed over, its header in small letters.
      {"a parcel in a code list", inserted(test::data("PAR", 28, {{0, "301"}, {9, "100001"}}), "&K"),
       foreign(end, "PAR", "DRUPOZ", drupozHeader)},
      {"a code list's row passed over", inserted("&BXYZ;ID N30\r\n&DDRUPOZ;3;\"louka\"\r\n", "&K"),
       foreign(end + 1, "DRUPOZ", "XYZ", end)},
      {"a code list's header in small letters", inserted("&Bdrupoz;KOD N2;NAZEV T60\r\n", "&K"),
       meant(end, "drupoz", "DRUPOZ")},
      // ... and its row outside any block, as a known block's is.
      {"a code list's row outside",
       inserted(test::header("CASOBC", 3, {{0, "KOD N6"}, {1, "OBCE_KOD N6"}, {2, "NAZEV T48"}}) +
                    test::data("CASOBC", 3, {{0, "400001"}, {1, "500001"}, {2, "\"Horní\""}}) +
                    "&HZMENY;0\r\n&DDRUPOZ;3;\"louka\"\r\n",
                "&K"),
       "Řádek " + std::to_string(end + 3) +
           " souboru .VFK: datový řádek bloku DRUPOZ stojí mimo svůj datový blok (před ním chybí hlavička &BDRUPOZ)." +
           kCannotGoOn},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusalOf(cp1250(c.file)), c.said);
  }

  // Passed over as before: a block the reader does not know with its own
  // rows, or with those of another it does not know; a line that continues
  // a row of such a block, whatever it starts with; a block whose name
  // only resembles a known block's.
  const Case accepted[] = {
      {"unknown", inserted("&BXYZ;ID N30\r\n&DXYZ;1\r\n&DXYZ;2\r\n", "&BBDP;"), ""},
      {"unknown rows", inserted("&BXYZ;ID N30\r\n&DABC;1\r\n", "&BBDP;"), ""},
      {"continued", inserted("&BXYZ;ID N30;T T20\r\n&DXYZ;1;\"a ¤\r\n&DPAR;b\"\r\n", "&BBDP;"), ""},
      {"resembling", inserted("&BPARX;ID N30\r\n&DPARX;1\r\n&BP AR X;ID N30\r\n", "&BBDP;"), ""},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(refusalOf(cp1250(c.file)), "");
    const auto d = readText(c.file);
    EXPECT_EQ(d->block(block::PAR).size(), 3u);
    EXPECT_EQ(d->block(block::BDP).size(), 3u);
  }
}

// The generator writes each kind of damage; the reader refuses each, naming
// its line.
TEST(DamagedRecords, DamageWrittenByTheGeneratorIsRefused) {
  const fs::path dir = velan::testing::newTempFolder("velan-damaged-");
  auto generated = [&](const std::string& damage, vfkgen::Format format = vfkgen::Format::V60) {
    vfkgen::Options o;
    o.out = (dir / (damage + (format == vfkgen::Format::V60 ? "-6.0" : "-3.2") + ".vfk")).string();
    o.territories = 2;
    o.parcels = 20;
    o.seed = 5;
    o.format = format;
    if (!damage.empty()) o.damage = {damage};
    vfkgen::generate(o);
    return o.out;
  };
  auto refusal = [](const std::string& path) -> std::string {
    HeadlessProgress progress(nullptr, false);
    NullProtocol protocol;
    try {
      readVfkFile(path, progress, protocol);
    } catch (const VfkError& e) {
      return e.what();
    }
    return "accepted";
  };
  // The first record of a block in the file, and its line.
  struct First {
    std::string line;
    int number = 0;
  };
  auto firstOf = [](const std::string& text, const std::string& block) {
    const std::size_t at = text.find("\n&D" + block + ";") + 1;
    return First{text.substr(at, text.find("\r\n", at) - at), lineAt(text, at)};
  };
  auto firstField = [](const std::string& line) {
    const std::size_t from = line.find(';') + 1;
    return line.substr(from, line.find(';', from) - from);
  };

  for (const std::string block : {"PAR", "TEL", "VLA"}) {
    SCOPED_TRACE(block);
    const std::string path = generated("duplicate-" + platform::toLower(block));
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), block);
    EXPECT_EQ(refusal(path), "Řádek " + std::to_string(first.number + 1) + " souboru .VFK (datový blok " + block +
                                 "): záznam s ID " + firstField(first.line) +
                                 " je v datovém bloku podruhé (poprvé na řádku " + std::to_string(first.number) +
                                 ")." + kCannotGoOn);
  }
  // Soil-quality parts have no ID, and a code list's rows are compared whole
  // as those of the blocks: the row doubled.
  for (const auto& [damage, block] : {std::pair{"duplicate-BDP", "BDP"}, std::pair{"duplicate-drupoz", "DRUPOZ"}}) {
    SCOPED_TRACE(damage);
    const std::string path = generated(damage);
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), block);
    EXPECT_EQ(refusal(path), "Řádek " + std::to_string(first.number + 1) + " souboru .VFK (datový blok " + block +
                                 "): záznam je v datovém bloku podruhé, stejný ve všech položkách (poprvé na řádku " +
                                 std::to_string(first.number) + ")." + kCannotGoOn);
  }
  // A block that the import passes over (the matters of proceedings, by
  // their types) is not read: its rows doubled are no damage to the store.
  // Written doubled in either format (3.2 holds the block for the damage
  // alone), every row of it twice.
  for (const vfkgen::Format format : {vfkgen::Format::V60, vfkgen::Format::V32}) {
    SCOPED_TRACE(format == vfkgen::Format::V60 ? "6.0" : "3.2");
    const std::string path = generated("duplicate-preriz", format);
    const std::string text = platform::readFile(velan::platform::Location(path));
    ASSERT_TRUE(text != platform::readFile(velan::platform::Location(generated("", format))))
        << "the damage left the file as it was";
    std::vector<std::string> rows;
    for (std::size_t at = text.find("\n&DPRERIZ;"); at != std::string::npos; at = text.find("\n&DPRERIZ;", at + 1))
      rows.push_back(text.substr(at + 1, text.find("\r\n", at) - at - 1));
    ASSERT_GE(rows.size(), 2u);
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t r = 0; r < rows.size(); r += 2) EXPECT_EQ(rows[r], rows[r + 1]);
    EXPECT_EQ(refusal(path), "accepted");
  }
  // A record without its own ID, in a block whose IDs are checked and in
  // one whose are not.
  for (const auto& [damage, block] : {std::pair{"empty-objriz-id", "OBJRIZ"}, std::pair{"empty-par-id", "PAR"}}) {
    SCOPED_TRACE(damage);
    const std::string path = generated(damage);
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), block);
    ASSERT_EQ(firstField(first.line), "");
    EXPECT_EQ(refusal(path), "Řádek " + std::to_string(first.number) + " souboru .VFK (datový blok " + block +
                                 "): položka ID je prázdná; záznam bez identifikátoru nelze importovat." + kCannotGoOn);
  }
  {
    const std::string path = generated("nul-in-field");
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), "OPSUB");
    ASSERT_NE(first.line.find('\0'), std::string::npos);
    const std::string text = refusal(path);
    EXPECT_EQ(text.rfind("Řádek " + std::to_string(first.number) + " souboru .VFK (datový blok OPSUB), položka ", 0), 0u)
        << text;
    EXPECT_NE(text.find(": text obsahuje nulový bajt (\\x00); soubor je poškozen." + kCannotGoOn), std::string::npos)
        << text;
  }
  {
    const std::string path = generated("long-par-id");
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), "PAR");
    ASSERT_EQ(firstField(first.line).size(), 400u);
    EXPECT_EQ(refusal(path), "Řádek " + std::to_string(first.number) + " souboru .VFK (datový blok PAR): položka ID \"" +
                                 firstField(first.line).substr(0, 40) + "…\" není platný identifikátor záznamu (celé "
                                 "číslo bez znaménka, nejvýše 30 číslic)." + kCannotGoOn);
  }
  {
    const std::string path = generated("negative-par-id");
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), "PAR");
    ASSERT_EQ(firstField(first.line)[0], '-');
    EXPECT_EQ(refusal(path), "Řádek " + std::to_string(first.number) + " souboru .VFK (datový blok PAR): položka ID \"" +
                                 firstField(first.line) + "\" není platný identifikátor záznamu (celé číslo bez "
                                 "znaménka, nejvýše 30 číslic)." + kCannotGoOn);
  }
  {
    const std::string path = generated("stray-quote");
    const First first = firstOf(platform::readFile(velan::platform::Location(path)), "OPSUB");
    const std::string text = refusal(path);
    EXPECT_EQ(text.rfind("Řádek " + std::to_string(first.number) + " souboru .VFK (datový blok OPSUB), položka ", 0), 0u)
        << text;
    EXPECT_NE(text.find(": text ukončený uvozovkou uvozovkou nezačíná." + kCannotGoOn), std::string::npos) << text;
  }
  // A block's header met again (after the block's first row): refused at
  // that line, naming the first, in a block read into the store, a code
  // list and a block the import passes over, in either format.
  for (const vfkgen::Format format : {vfkgen::Format::V60, vfkgen::Format::V32})
    for (const std::string block : {"PAR", "DRUPOZ", "PRERIZ"}) {
      SCOPED_TRACE(block + (format == vfkgen::Format::V60 ? " 6.0" : " 3.2"));
      const std::string path = generated("repeat-header-" + platform::toLower(block), format);
      const std::string text = platform::readFile(velan::platform::Location(path));
      const std::size_t first = text.find("\n&B" + block + ";") + 1;
      const std::size_t again = text.find("\n&B" + block + ";", first) + 1;
      ASSERT_NE(again, 0u) << "the damage left the file as it was";
      EXPECT_EQ(text.substr(again, text.find("\r\n", again) - again),
                text.substr(first, text.find("\r\n", first) - first));
      EXPECT_EQ(refusal(path), "Řádek " + std::to_string(lineAt(text, again)) +
                                   " souboru .VFK: hlavička datového bloku " + block +
                                   " je v souboru podruhé (poprvé na řádku " + std::to_string(lineAt(text, first)) +
                                   ")." + kCannotGoOn);
    }
  // A header line between a block's first and second rows: of a block no
  // export has, or the block's own with its name in small letters or with a
  // blank. Refused at the row after it, or at the header itself, in a
  // block read into the store and in a code list, in either format; in a
  // block the import passes over, its rows are passed over as before.
  struct Between {
    std::string damage, header;  // `header`: as written, with "%" for the block's name
    bool meant;                  // refused as a header meant for the block
  };
  const Between between[] = {{"unknown-header-", "&BXYZ;ID N30", false},
                             {"lowercase-header-", "&B%;", true},
                             {"trailing-space-header-", "&B% ;", true},
                             {"leading-space-header-", "&B %;", true}};
  for (const vfkgen::Format format : {vfkgen::Format::V60, vfkgen::Format::V32})
    for (const Between& b : between)
      for (const std::string block : {"PAR", "DRUPOZ", "PRERIZ"}) {
        SCOPED_TRACE(b.damage + block + (format == vfkgen::Format::V60 ? " 6.0" : " 3.2"));
        const std::string path = generated(b.damage + platform::toLower(block), format);
        const std::string text = platform::readFile(velan::platform::Location(path));
        std::string name = b.damage == "lowercase-header-" ? platform::toLower(block) : block;
        std::string header = b.header;
        if (const std::size_t at = header.find('%'); at != std::string::npos) header.replace(at, 1, name);
        const First first = firstOf(text, block);
        const std::size_t at = text.find("\n" + header + "\r\n") + 1;
        ASSERT_EQ(lineAt(text, at), first.number + 1) << "the damage wrote no header after the first row";
        ASSERT_EQ(text.compare(text.find("\r\n", at) + 2, 3 + block.size(), "&D" + block + ";"), 0);
        std::string said = "accepted";
        if (block != "PRERIZ")
          said = b.meant ? "Řádek " + std::to_string(first.number + 1) + " souboru .VFK: hlavička bloku \"" +
                               header.substr(2, header.size() - 3) + "\" je míněna jako hlavička datového bloku " +
                               block + ", ale její název se liší velikostí písmen nebo mezerami." + kCannotGoOn
                         : "Řádek " + std::to_string(first.number + 2) + " souboru .VFK: datový řádek bloku " + block +
                               " stojí uvnitř datového bloku XYZ (hlavička na řádku " +
                               std::to_string(first.number + 1) + ")." + kCannotGoOn;
        EXPECT_EQ(refusal(path), said);
      }
  // Undamaged, the same file is read.
  EXPECT_EQ(refusal(generated("")), "accepted");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velan::import
