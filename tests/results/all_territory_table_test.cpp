// The all-territory table reader on hand-made "tt.d06" and "tt.d05" files:
// both record widths of the subject table, the switch from 31 to 33 fields
// inside a file, the record that marks the end, truncated and malformed
// files with their messages, a buffer far smaller than the file, and the
// choice of the file (the undated or newest table, the local copy of a
// store that lies elsewhere).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/text.h"
#include "results/all_territory_table.h"
#include "store/columns.h"
#include "store/read_limits.h"
#include "support/all_territory_testing.h"
#include "support/store_testing.h"

namespace velan::results {
namespace {

namespace fs = std::filesystem;
using O = store::col::OPSUB;

using store::testing::Record;
using store::testing::subjectRecord;

// Builds a subject-table record through the shared helper; records default to the current 33
// fields, and the tests pass 31 for the older layout.
Record subject(const std::string& id, const std::string& ku, const std::string& surname, int width = 33) {
  return subjectRecord(id, ku, surname, width);
}
// The explicit count goes into the table's header as given, whatever the records hold, so a test
// can write a header that announces more records, fewer, or a negative number, as the damage cases
// below need.
std::string block(int lastField, std::int32_t count, const std::vector<Record>& records) {
  return store::testing::tableBlock(lastField, count, records);
}
// The header's count is left to tableBlock; the sound tables of these tests read back every record
// under it.
std::string block(int lastField, const std::vector<Record>& records) { return store::testing::tableBlock(lastField, records); }

// Every write goes into the same temporary folder, and a name that is used again is overwritten,
// so looping cases reuse one file and each case reads only its own bytes.
struct Files {
  store::testing::TempFolder tmp;
  fs::path write(const std::string& bytes, const std::string& name = "tt.d06") {
    const fs::path p = tmp.path() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

struct Read {
  std::vector<Record> records;
  std::vector<int> widths;
};
// Reads records until next() returns false, turning each field into text and noting the width of
// each record. The default buffer of one megabyte holds these small tables whole, while a small
// one makes records span refills. Errors are not caught here, so an AllTerritoryError reaches the
// caller.
Read readAll(const fs::path& p, AllTerritoryKind kind, std::size_t buffer = 1 << 20) {
  AllTerritoryReader in(velan::platform::Location(p), kind, buffer);
  Read out;
  while (in.next()) {
    Record r;
    for (std::string_view f : in.fields()) r.push_back(fieldText(f));
    out.records.push_back(std::move(r));
    out.widths.push_back(in.recordWidth());
  }
  return out;
}

// Reads with a 64-byte buffer, so the damage is met after several refills rather than inside one
// buffer. Returns the error's text, or an empty string when the whole file reads without error.
std::string errorOf(const fs::path& p, AllTerritoryKind kind) {
  try {
    readAll(p, kind, 64);
  } catch (const AllTerritoryError& e) {
    return e.what();
  }
  return "";
}

// The reader gives 33 fields for a 31-field record too, so an expected record is padded with empty
// fields at its end before it is compared.
Record padded(Record r) {
  r.resize(33);
  return r;
}

TEST(AllTerritoryReader, ReadsEveryWidthAndTheSwitchFrom31To33Fields) {
  const std::vector<Record> old = {subject("101", "600001", "Novák", 31), subject("102", "600001", "Černý", 31),
                                   subject("103", "600002", "Nováková", 31)};
  const std::vector<Record> cur = {subject("104", "600002", "Dvořák"), subject("105", "600003", "Žák")};
  // A number where the current records keep the city part must not be taken
  // for the next record's ID.
  Record numbered = subject("106", "600003", "Malý");
  numbered[O::MESTSKA_CAST] = "12";
  struct Case {
    const char* name;
    int lastField;
    std::vector<Record> records;
    std::vector<int> widths;
  };
  // "older under a current header" shows that a record's width is judged record by record, not
  // taken from the header: the header says 33 fields and all three records still read as 31.
  const std::vector<Case> cases = {
      {"current", 32, {cur[0], cur[1], numbered}, {33, 33, 33}},
      {"older", 30, old, {31, 31, 31}},
      {"older then current", 32, {old[0], old[1], old[2], cur[0], cur[1]}, {31, 31, 31, 33, 33}},
      {"switch after the first record", 32, {old[0], numbered, cur[1]}, {31, 33, 33}},
      {"switch at the last record", 32, {old[0], old[1], cur[1]}, {31, 31, 33}},
      {"older under a current header", 32, old, {31, 31, 31}},
  };
  Files files;
  for (const Case& c : cases) {
    // A 64-byte buffer is smaller than one record, so each record crosses at least one refill; the
    // large buffer reads the file in one go. Both must give the same records and widths.
    for (std::size_t buffer : {std::size_t{64}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(buffer));
      const Read r = readAll(files.write(block(c.lastField, c.records)), AllTerritoryKind::Opsub, buffer);
      ASSERT_EQ(r.records.size(), c.records.size());
      for (std::size_t i = 0; i < c.records.size(); ++i) EXPECT_EQ(r.records[i], padded(c.records[i]));
      EXPECT_EQ(r.widths, c.widths);
    }
  }
}

// The empty record marks the end: the header counts four records, yet only the two before the mark
// come back, the record after it is never returned, and no error is raised. IDs of 120 characters
// and more are read whole as text.
TEST(AllTerritoryReader, LongTextIdsOfAnonymisedFilesAndTheEndMark) {
  const std::string longId(120, 'Q');
  Record end(33);  // ID, territory, type and subject code empty
  Files files;
  const fs::path p = files.write(block(32, 4, {subject(longId, "600001", "Beneš"), subject(longId + "x", "600001", "Fiala"), end,
                                                subject("9", "600001", "Nikdo")}));
  const Read r = readAll(p, AllTerritoryKind::Opsub);
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[0][O::ID], longId);
  EXPECT_EQ(r.records[1][O::PRIJMENI], "Fiala");
}

TEST(AllTerritoryReader, AnEmptyTableHasNoRecords) {
  Files files;
  // Both header forms with no records, current (last field 32) and early (last field 0), give a
  // count of zero and a first next() that is false, without an error.
  for (const auto& [last, count] : std::vector<std::pair<int, int>>{{32, 0}, {0, 0}}) {
    AllTerritoryReader in(velan::platform::Location(files.write(block(last, count, {}))), AllTerritoryKind::Opsub);
    EXPECT_EQ(in.count(), 0);
    EXPECT_FALSE(in.next());
  }
}

TEST(AllTerritoryReader, DamagedFilesStopWithAMessageNamingTheRecord) {
  const Record a = subject("1", "600001", "Novák"), b = subject("2", "600001", "Horák");
  const std::string good = block(32, {a, b});
  std::string badLength = good;
  // The length of the second record's territory field made absurd.
  const std::size_t second = good.size() - (good.size() - 8) / 2;
  badLength[second + 2 + 1] = static_cast<char>(0xFF);
  badLength[second + 2 + 2] = static_cast<char>(0xFF);
  Record shifted = subject("3", "6000", "Kříž");  // no six-digit territory code
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // A file cut short is "neúplný" and names the record that runs past the end; a file whose bytes
  // contradict the format is "poškozen". The zeroed header is 8 zero bytes, so it counts no
  // records while data still follows it.
  const std::vector<Case> cases = {
      {"cut inside the last record", good.substr(0, good.size() - 5), "je neúplný: záznam č. 2 končí za koncem souboru."},
      {"more records announced than written", block(32, 3, {a, b}), "je neúplný: záznam č. 3 končí za koncem souboru."},
      {"header cut", good.substr(0, 6), "je poškozen: chybí hlavička tabulky."},
      {"negative count", block(32, -4, {}), "je poškozen: hlavička tabulky je neplatná."},
      {"unknown width", block(19, {a}), "je poškozen: záznamy tabulky mají 20 polí, očekává se 31 nebo 33."},
      {"a width of few fields", block(2, {a}), "je poškozen: záznamy tabulky mají 3 pole, očekává se 31 nebo 33."},
      {"field length beyond the format", badLength, "je poškozen: záznam č. 2"},
      {"record without a territory code", block(32, {a, shifted}), "je poškozen: záznam č. 2 nemá tvar záznamu tabulky"},
      {"31 fields under a current header, then garbage", block(32, {subject("1", "600001", "A", 31), Record(40, "x")}),
       "je poškozen: záznam č. 2 nemá tvar záznamu tabulky oprávněných subjektů."},
      // Records that a damaged header hides or leaves out.
      {"zeroed header", std::string(8, '\0') + good.substr(8),
       "je poškozen: hlavička neuvádí žádné záznamy, ale za ní soubor pokračuje."},
      {"fewer records counted than written", block(32, 1, {a, b}),
       "je poškozen: za posledním záznamem následují další bajty."},
  };
  Files files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = files.write(c.bytes);
    const std::string message = errorOf(p, AllTerritoryKind::Opsub);
    // Every message must contain the path of the damaged file, so the user is told which file is
    // bad.
    EXPECT_NE(message.find("Soubor " + p.string() + " "), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // A file that does not exist stops with a message saying it cannot be opened.
  EXPECT_NE(errorOf(files.tmp.path() / "chybí.d06", AllTerritoryKind::Opsub).find("nelze otevřít."), std::string::npos);
}

// The BPEJ parts table has 9 fields, and last field 0 (an early writer's header) is accepted
// alongside 8. A header announcing 6 fields is refused with the expected width, and a record whose
// first field is not a territory code is refused by number.
TEST(AllTerritoryReader, BpejPartsOfNineFields) {
  const std::vector<Record> parts = {{"600001", "12", "45", "2;", "", "PKN;2;;2;;;", "7", "73211", "1500"},
                                     {"600002", "0", "3", ";", "", "PZE;2;1;;;;", "1", "50100", "20"}};
  Files files;
  for (int last : {8, 0}) {  // 0: the header of an early writer
    const Read r = readAll(files.write(block(last, parts), "tt.d05"), AllTerritoryKind::Bdp, 64);
    EXPECT_EQ(r.records, parts);
  }
  EXPECT_NE(errorOf(files.write(block(5, parts), "tt.d05"), AllTerritoryKind::Bdp).find("očekává se 9."),
            std::string::npos);
  Record bad = parts[0];
  bad[0] = "PKN";
  EXPECT_NE(errorOf(files.write(block(8, {parts[0], bad}), "tt.d05"), AllTerritoryKind::Bdp)
                .find("záznam č. 2 nemá tvar záznamu tabulky bonitních dílů parcel."),
            std::string::npos);
}

// Percent is the record number against the header's count. With 12000 records only records 5000
// and 10000 land on the step, which gives 5000 × 100 / 12000 ≈ 41.67 and 10000 × 100 / 12000 ≈
// 83.33.
TEST(AllTerritoryReader, ProgressCountsTheHeadersRecords) {
  std::vector<Record> many;
  for (int i = 0; i < 12000; ++i) many.push_back(subject(std::to_string(i + 1), "600001", "Novák"));
  Files files;
  AllTerritoryReader in(velan::platform::Location(files.write(block(32, many))), AllTerritoryKind::Opsub, 4096);
  std::vector<double> steps;
  while (in.next())
    if (in.recordNumber() % kProgressStep == 0) steps.push_back(in.percent());
  EXPECT_EQ(steps, (std::vector<double>{5000 * 100.0 / 12000, 10000 * 100.0 / 12000}));
}

// A folder in place of the BPEJ table and a named pipe in place of the subject table are each
// named for what they are. The pipe must be refused without being opened, or the read would wait
// for a writer.
TEST(AllTerritoryFile, WhatStandsInPlaceOfTheTableIsSaid) {
  store::testing::TempFolder tmp;
  const fs::path data = tmp.path() / "root" / "data";
  fs::create_directories(data / "5" / "tt.d05");
  fs::create_directories(data / "6");
  ASSERT_EQ(::mkfifo((data / "6" / "tt.d06").c_str(), 0600), 0);
  struct Case {
    AllTerritoryKind kind;
    fs::path file;
    const char* what;
  };
  const Case cases[] = {
      {AllTerritoryKind::Bdp, data / "5" / "tt.d05", "adresář"},
      {AllTerritoryKind::Opsub, data / "6" / "tt.d06", "pojmenovaná roura"},
  };
  // The program folder and the root are the same here, so the table is looked for in place, under
  // data.
  const auto places = store::Places::open(data.parent_path(), data.parent_path());
  for (const Case& c : cases) {
    try {
      allTerritoryFileToRead(*places, c.kind, "");
      ADD_FAILURE() << c.file;
    } catch (const AllTerritoryError& e) {
      EXPECT_EQ(std::string(e.what()), "Místo souboru " + c.file.string() + " je " + c.what +
                                           "; není to obyčejný soubor.");
    }
  }
}

// A table one byte larger than any store holds, or one of 2 GB whose
// header counts its records as a sound table does (sparse files planted in
// its place), is refused unread, by the reader and by the copy into the
// cache of a store that lies elsewhere.
TEST(AllTerritoryFile, ATableOverItsBoundIsRefusedUnread) {
  // The table's folder and extension take the kind's number, as in data/6/tt.d06.
  store::testing::TempFolder tmp;
  const fs::path data = tmp.path() / "root" / "data", program = tmp.path() / "program";
  fs::create_directories(program);
  fs::create_directories(data);
  const auto places = store::Places::open(program, data.parent_path());
  const std::uint64_t bound = store::kAllTerritoryTableReadLimit;
  for (const AllTerritoryKind kind : {AllTerritoryKind::Bdp, AllTerritoryKind::Opsub}) {
    for (const std::uint64_t size : {bound + 1, std::uint64_t{2'000'000'000}}) {
      const int folder = static_cast<int>(kind);
      const fs::path file = data / std::to_string(folder) / ("tt.d0" + std::to_string(folder));
      SCOPED_TRACE(file.string() + " of " + std::to_string(size) + " bytes");
      fs::create_directories(file.parent_path());
      const Record one = kind == AllTerritoryKind::Bdp
                             ? Record{"600001", "12", "45", "2;", "", "PKN;2;;2;;;", "7", "73211", "1500"}
                             : subject("1", "600001", "Novák");
      // The header claims ten million records over one record. Truncate then extends the file
      // sparsely to the tested size, so its size alone exceeds the bound while its header still
      // looks sound.
      std::ofstream(file, std::ios::binary) << block(kind == AllTerritoryKind::Bdp ? 8 : 32, 10'000'000, {one});
      ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);
      const std::string refusal = "Soubor " + file.string() + " nelze přečíst: je příliš velký (" +
                                  std::to_string(size) + " bajtů, nejvýše " + std::to_string(bound) + ").";
      // The refusal must be the same whether the reader opens the table directly or the table is
      // first to be copied for a store that lies elsewhere. The check after the loop shows that
      // the copy into data/tmp is never made.
      for (const bool copied : {false, true}) {
        try {
          if (copied) allTerritoryFileToRead(*places, kind, "");
          else AllTerritoryReader(velan::platform::Location(file), kind);
          ADD_FAILURE() << file << " read, copied " << copied;
        } catch (const AllTerritoryError& e) {
          EXPECT_EQ(std::string(e.what()), refusal) << copied;
        }
      }
      EXPECT_FALSE(fs::exists(program / "data" / "tmp" / file.filename()));
    }
  }
}

TEST(AllTerritoryFile, UndatedOrNewestTableAndTheLocalCopyOfARemoteStore) {
  store::testing::TempFolder tmp;
  const fs::path data = tmp.path() / "root" / "data";
  const fs::path program = tmp.path() / "program";
  fs::create_directories(program);
  fs::create_directories(data / "6");
  // The program folder the root (the store's tables read in place), and
  // one elsewhere.
  const auto local = store::Places::open(data.parent_path(), data.parent_path());
  // The program folder differs from the root, so this store counts as remote and its tables are
  // read from a local copy.
  const auto remote = store::Places::open(program, data.parent_path());
  EXPECT_EQ(allTerritoryVersion(*local, AllTerritoryKind::Opsub), std::nullopt);
  const auto put = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(data / "6" / name, std::ios::binary) << bytes;
  };
  put("tt240101.d06", block(32, {subject("1", "600001", "Starý")}));
  put("tt250303.d06", block(32, {subject("1", "600001", "Nový")}));
  // With only dated tables, the newest date is the version. Once the undated tt.d06 appears, the
  // version is empty, so the undated table is chosen over any dated one.
  EXPECT_EQ(allTerritoryVersion(*local, AllTerritoryKind::Opsub), "250303");
  put("tt.d06", block(32, {subject("1", "600001", "Nedatovaný")}));
  EXPECT_EQ(allTerritoryVersion(*remote, AllTerritoryKind::Opsub), "");
  EXPECT_EQ(allTerritoryVersion(*local, AllTerritoryKind::Bdp), std::nullopt);

  // In place when the program folder is the root (or the table is read in
  // place).
  EXPECT_EQ(allTerritoryFileToRead(*local, AllTerritoryKind::Opsub, "").path(), data / "6" / "tt.d06");
  // A named version returns the store's own dated file, even for a remote store; no copy is
  // involved.
  EXPECT_EQ(allTerritoryTableInStore(*remote, AllTerritoryKind::Opsub, "250303").path(), data / "6" / "tt250303.d06");
  // A remote store: the copy under data/tmp of the program folder.
  const fs::path copy = allTerritoryFileToRead(*remote, AllTerritoryKind::Opsub, "").path();
  EXPECT_EQ(copy, program / "data" / "tmp" / "tt.d06");
  EXPECT_EQ(readAll(copy, AllTerritoryKind::Opsub).records[0][O::PRIJMENI], "Nedatovaný");
  // The same size but another time: copied again.
  put("tt.d06", block(32, {subject("1", "600001", "Změněný...")}));
  fs::last_write_time(data / "6" / "tt.d06", fs::last_write_time(copy) + std::chrono::seconds(5));
  EXPECT_EQ(readAll(allTerritoryFileToRead(*remote, AllTerritoryKind::Opsub, "").path(), AllTerritoryKind::Opsub)
                .records[0][O::PRIJMENI],
            "Změněný...");
  // Unchanged: the copy stays (a mark put into it survives).
  std::ofstream(copy, std::ios::binary | std::ios::in | std::ios::out).write("\x21", 1);
  // The copy's time is set back to the store table's, so size and time both match and no new copy
  // is made; the mark written into the first byte survives.
  fs::last_write_time(copy, fs::last_write_time(data / "6" / "tt.d06"));
  allTerritoryFileToRead(*remote, AllTerritoryKind::Opsub, "");
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(in.get(), 0x21);
  // A missing table.
  try {
    // A kind with no table in the store at all stops with a message saying the file does not
    // exist.
    allTerritoryFileToRead(*remote, AllTerritoryKind::Bdp, "");
    ADD_FAILURE();
  } catch (const AllTerritoryError& e) {
    EXPECT_NE(std::string(e.what()).find("neexistuje."), std::string::npos);
  }
}

// A copy that looks current but fails to read is copied again and read without a message. When the
// store's own table is damaged, the error names that table, not the copy.
TEST(AllTerritoryTableFile, ADamagedCopyIsCopiedAgainAndTheDamagedStoreTableIsNamed) {
  store::testing::TempFolder tmp;
  const fs::path data = tmp.path() / "root" / "data";
  const fs::path program = tmp.path() / "program";
  fs::create_directories(program);
  const fs::path table = data / "6" / "tt.d06";
  fs::create_directories(table.parent_path());
  std::ofstream(table, std::ios::binary) << block(32, {subject("1", "600001", "Novák"), subject("2", "600002", "Žák")});
  std::vector<std::string> surnames;
  const auto read = [&](const velan::platform::Location& file) {
    surnames.clear();
    for (const Record& r : readAll(file.path(), AllTerritoryKind::Opsub).records) surnames.push_back(r[O::PRIJMENI]);
  };
  TableDataView view;  // the store's folders as a window's data show them
  view.folders = store::Places::open(program, data.parent_path());
  readAllTerritoryTable(view, AllTerritoryKind::Opsub, "", read);
  const fs::path copy = program / "data" / "tmp" / "tt.d06";
  ASSERT_TRUE(fs::exists(copy));
  // The copy alone damaged (its size and time kept, so it looks current):
  // copied again, read, no message.
  {
    const auto time = fs::last_write_time(copy);
    std::fstream f(copy, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(10);
    f.write("\xFF\xFF", 2);
    f.close();
    fs::last_write_time(copy, time);
  }
  // The damage is confirmed first, so the quiet read that follows must come from a fresh copy.
  ASSERT_THROW(readAll(copy, AllTerritoryKind::Opsub), AllTerritoryError);
  readAllTerritoryTable(view, AllTerritoryKind::Opsub, "", read);
  EXPECT_EQ(surnames, (std::vector<std::string>{"Novák", "Žák"}));
  // The store's table damaged: the message names it, not the copy.
  fs::resize_file(table, fs::file_size(table) - 3);
  try {
    readAllTerritoryTable(view, AllTerritoryKind::Opsub, "", read);
    ADD_FAILURE() << "read";
  } catch (const AllTerritoryError& e) {
    const std::string text = e.what();
    // rfind from position 0 checks that the message begins with the store table's path.
    EXPECT_EQ(text.rfind("Soubor " + table.string() + " ", 0), 0u) << text;
    EXPECT_EQ(text.find(copy.string()), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace velan::results
