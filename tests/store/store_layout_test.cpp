/*
 * Tests how the store names, finds and caches its files: table numbers and names, file names built
 * from a date text and a six-digit territory code, paths found on disk without regard to case,
 * when a database counts as present, and when the program runs in server mode. The CacheTest
 * fixture puts the program folder and the root apart, seeds one query file with its section index,
 * and each load opens Places and asks queryFileToRead which path to read. Its tests check when the
 * cached copy is taken again (size, modification time, change time), that links are refused, that
 * concurrent refreshes succeed, and that the query and index copies come from one version.
 */
#include "store/store_layout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/reading.h"
#include "platform/resolve.h"
#include "store/places.h"
#include "support/change_time.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"

namespace velan::store {
namespace {

using testing::TempFolder;

// Creates the parent folders first, so a test can write into territory folders that do not exist
// yet; the stream truncates, so a rewrite replaces the bytes and gives the file a new modification
// time.
void writeBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Names exist for numbers 1 to kTableCount; 0 and 22 give an empty name. tableNumber matches
// without regard to case ("rizku" gives 15) and gives 0 for an unknown name; the loop checks that
// the two functions undo each other for every number.
TEST(StoreLayout, TableNumbersFollowTheListOfTables) {
  EXPECT_EQ(tableName(1), "PAR");
  EXPECT_EQ(tableName(table_no::TEL), "TEL");
  EXPECT_EQ(tableName(14), "OBJRIZ");
  EXPECT_EQ(tableName(21), "OKRESY");
  EXPECT_EQ(tableName(0), "");
  EXPECT_EQ(tableName(22), "");
  EXPECT_EQ(tableNumber("KATUZE"), 18);
  EXPECT_EQ(tableNumber("rizku"), 15);
  EXPECT_EQ(tableNumber("XYZ"), 0);
  for (int n = 1; n <= kTableCount; ++n) EXPECT_EQ(tableNumber(tableName(n)), n);
}

// Walks kQuerySectionOrder and keeps the codes written even with no content; the expected text
// fixes both which codes these are and the order they come in.
TEST(StoreLayout, SectionsWrittenEvenWhenEmpty) {
  std::string written;
  for (int code : kQuerySectionOrder)
    if (sectionWrittenWhenEmpty(code)) written += std::to_string(code) + ",";
  EXPECT_EQ(written, "2,3,7,1,10,9,");
  EXPECT_EQ(kQuerySectionOrder.front(), table_no::RIZENI);
}

// A query or index name is its letter, the date text, the territory code padded to six digits and
// the extension, so 1234 with "991231" gives t991231001234.out; an empty date text drops straight
// to the code. All-territory tables put the number as two digits in the extension.
TEST(StoreLayout, FileNames) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {queryFileName("230115", 789160), "t230115789160.out"},
      {sectionIndexFileName("230115", 789160), "s230115789160.sek"},
      {queryFileName("", 789160), "t789160.out"},
      {sectionIndexFileName("", 789160), "s789160.sek"},
      {queryFileName("991231", 1234), "t991231001234.out"},  // six-digit code
      {territoryCodeText(5), "000005"},
      {allTerritoryTableName(5, ""), "tt.d05"},
      {allTerritoryTableName(6, "230115"), "tt230115.d06"},
      {commonTableName(16), "tt16.dat"},
      {commonTableName(21), "tt21.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The data folder does not exist, so nothing on disk can change a name. Territory folders take the
// six-digit code, and table folders take the plain number ("6", not "06").
TEST(StoreLayout, PathsInTheDataFolder) {
  const fs::path data = "/nonexistent-root/data";
  const platform::Location at(data);
  EXPECT_EQ(queryFilePath(at, 1234, "230115").path(), data / "001234" / "t230115001234.out");
  EXPECT_EQ(sectionIndexPath(at, 1234, "").path(), data / "001234" / "s001234.sek");
  EXPECT_EQ(allTerritoryTablePath(at, 6, "").path(), data / "6" / "tt.d06");
  EXPECT_EQ(commonTablePath(at, 18).path(), data / "18" / "tt18.dat");
  EXPECT_EQ(dataFilePath(at, kVersionListFileName).path(), data / "VerzeKU.txt");
}

// Every name on disk differs in case from the layout (Data, T…OUT, verzeKU.txt), and the returned
// paths use the names as they stand on disk.
TEST(StoreLayout, ExistingNamesAreFoundWithoutRegardToCase) {
  TempFolder tmp;
  const fs::path data = tmp.path() / "Data";
  writeBytes(data / "001234" / "T230115001234.OUT", "x");
  writeBytes(data / "verzeKU.txt", "y");
  const platform::Folder reached = reachDataFolder(testing::heldOpen(tmp.path()));
  EXPECT_EQ(reached.path(), data);
  EXPECT_EQ(queryFilePath(reached.here(), 1234, "230115").path(), data / "001234" / "T230115001234.OUT");
  EXPECT_EQ(dataFilePath(reached.here(), "VerzeKU.txt").path(), data / "verzeKU.txt");
}

// Only table 16 and table 18 together make databaseExists true; table 16 alone is not enough.
TEST(StoreLayout, DatabaseExistsWithCommonTables16And18) {
  TempFolder tmp;
  const fs::path data = tmp.path() / "data";
  const platform::Location at(data);
  EXPECT_FALSE(databaseExists(at));
  testing::writeCommonTable(data, 16, testing::makeTable({{"1", "a"}}));
  EXPECT_FALSE(databaseExists(at));
  testing::writeCommonTable(data, 18, testing::makeTable({{"789160", "x", "Lhota"}}));
  EXPECT_TRUE(databaseExists(at));
}

// A trailing slash, a "." part or a difference of case still means the same folder. A folder whose
// name only adds characters ("velan2") is another folder, so it is server mode.
TEST(StoreLayout, ServerModeWhenRootIsNotTheProgramFolder) {
  struct Case {
    const char* program;
    const char* root;
    bool server;
  } cases[] = {
      {"/opt/velan", "/opt/velan", false},
      {"/opt/velan", "/opt/velan/", false},
      {"/opt/Velan", "/OPT/velan", false},
      {"/opt/velan", "/opt/velan/./", false},
      {"/opt/velan", "/mnt/server/velan", true},
      {"/opt/velan", "/opt/velan2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isServerMode(c.program, c.root), c.server) << c.program << " " << c.root;
}

// Program folder and root differ, so Places opened with them runs in server mode and query files
// are served from program/data/tmp. SetUp writes query file "version-1" and a 124-byte zeroed
// index for territory 789160, date text 230115.
class CacheTest : public ::testing::Test {
 protected:
  TempFolder tmp;
  fs::path program = tmp.path() / "prog";
  fs::path root = tmp.path() / "server";
  fs::path data = root / "data";
  fs::path store = data / "789160" / "t230115789160.out";
  fs::path storeIndex = data / "789160" / "s230115789160.sek";
  fs::path cached = program / "data" / "tmp" / "t230115789160.out";

  void SetUp() override {
    fs::create_directories(program);
    writeBytes(store, "version-1");
    writeBytes(storeIndex, std::string(124, '\0'));
  }
  std::string cachedBytes() { return platform::readFile(velan::platform::Location(cached)); }
  // Gives the path queryFileToRead chose; in server mode this should be the cached copy.
  fs::path load() { return queryFileToRead(*Places::open(program, root), 789160, "230115").path(); }
};

// The copy takes the store file's modification time; the later tests compare the two times to
// judge whether the copy is stale.
TEST_F(CacheTest, FirstLoadCopiesQueryFileAndIndexIntoTheCache) {
  EXPECT_EQ(load(), cached);
  EXPECT_EQ(cachedBytes(), "version-1");
  EXPECT_TRUE(platform::fileExists(velan::platform::Location(program / "data" / "tmp" / "s230115789160.sek")));
  EXPECT_EQ(fs::last_write_time(cached), fs::last_write_time(store));
}

TEST_F(CacheTest, UnchangedStoreFileIsNotCopiedAgain) {
  load();
  // Marks the cache copy while keeping its size and time: a copy would undo it.
  const auto time = fs::last_write_time(cached);
  writeBytes(cached, "VERSION-1");
  fs::last_write_time(cached, time);
  load();
  EXPECT_EQ(cachedBytes(), "VERSION-1");
}

// The store file grows from 9 to 18 bytes, so the size alone shows that the copy is stale.
TEST_F(CacheTest, StoreFileThatGrewIsCopiedAgain) {
  load();
  writeBytes(store, "version-1 and more");
  load();
  EXPECT_EQ(cachedBytes(), "version-1 and more");
}

// "version-2" has the same 9 bytes as "version-1"; only the modification time, moved 5 seconds
// past the copy's, tells them apart.
TEST_F(CacheTest, StoreFileOfSameSizeButOtherTimeIsCopiedAgain) {
  load();
  writeBytes(store, "version-2");
  fs::last_write_time(store, fs::last_write_time(cached) + std::chrono::seconds(5));
  load();
  EXPECT_EQ(cachedBytes(), "version-2");
}

// The owner of a store file may put other bytes in it under the same size
// and modification time, and put them back later: a copy is of the very
// file as it stands (its change time, which no one can set back), else it
// is taken again.
TEST_F(CacheTest, StoreFileChangedUnderItsSizeAndTimeIsCopiedAgain) {
  // Each pass rewrites the store file at the same length and restores its modification time. The
  // second pass puts the first bytes back, and that version must also be copied again rather than
  // taken for the older copy.
  load();
  const auto time = fs::last_write_time(store);
  for (const std::string bytes : {"VERSION-9", "version-1"}) {
    SCOPED_TRACE(bytes);
    velan::testing::changeUntilTimeMoves(store, [&] {
      writeBytes(store, bytes);
      fs::last_write_time(store, time);
    });
    load();
    EXPECT_EQ(cachedBytes(), bytes);
  }
}

// A link in place of a store file is damage, said as a link in place of a
// territory folder is; no copy is judged or read through it.
TEST_F(CacheTest, LinkInPlaceOfAStoreFileIsDamage) {
  // The link points at a copy with the same bytes and time, so only its being a link causes the
  // refusal. The error is checked both in server mode and with the root as the program folder,
  // where the store is read directly.
  load();
  const fs::path elsewhere = tmp.path() / "elsewhere.out";
  fs::copy_file(store, elsewhere);
  fs::last_write_time(elsewhere, fs::last_write_time(store));
  fs::remove(store);
  fs::create_symlink(elsewhere, store);
  for (const fs::path& programFolder : {program, root}) {
    SCOPED_TRACE(programFolder);
    try {
      queryFileToRead(*Places::open(programFolder, root), 789160, "230115");
      ADD_FAILURE() << "read through the link";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Soubor " + store.string() +
                                           " je symbolický odkaz uživatele root.\r\nProgram v databázi symbolické "
                                           "odkazy nenásleduje: databáze smí obsahovat jen obyčejné soubory a adresáře.");
    }
  }
}

// Four threads each make 40 loads. Setting the copy's time to the default file_time_type makes
// every load copy all 300000 bytes again; the error_code form tolerates a copy that is not there
// yet. A reader must never see partial bytes, and no entry ending in "~" may be left in the cache
// folder.
TEST_F(CacheTest, RunsRefreshingOneCopyAtOnceAllSucceed) {
  // Two windows opened at once, or a script beside the program: each run
  // copies the query file while the others do.
  const std::string content(300000, 'q');
  writeBytes(store, content);
  std::atomic<int> failures{0};
  std::vector<std::thread> runs;
  for (int r = 0; r < 4; ++r)
    runs.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        fs::last_write_time(cached, fs::file_time_type{}, ec);  // stale: the next refresh copies again
        try {
          if (platform::readFile(velan::platform::Location(load())) != content) ++failures;
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  for (auto& r : runs) r.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(cachedBytes(), content);
  for (const auto& e : fs::directory_iterator(cached.parent_path())) EXPECT_FALSE(e.path().string().ends_with("~"));
}

// An import that puts a new version in place while a reader copies the
// query file and its section index: the reader never takes the query file
// of one version with the index of the other. The copies are taken again;
// a store that keeps changing is said to.
namespace changing {
// Set per case by the test and read by the observer; copies counts every copy the observer sees.
fs::path query, index;
int copies = 0, versions = 0, changes = 0;
// Each time the query file's copy is open, the store gets a new version
// (of another length), `changes` times.
void newVersion(const platform::Location& copy) {
  ++copies;
  if (!copy.filename().string().ends_with(".out") || versions >= changes) return;
  ++versions;
  writeBytes(query, "version-" + std::to_string(versions + 1) + std::string(versions, '+'));
  writeBytes(index, std::string(124, static_cast<char>(versions + 1)));
}
}  // namespace changing

// With up to two changes the reader takes both copies again and succeeds, seeing 2 × (changes + 1)
// copies (one change gives 4). With three changes it gives up with the "changed during reading"
// error.
TEST_F(CacheTest, TheCopiesOfAQueryFileAndItsIndexAreOfOneVersion) {
  struct Case {
    int changes;
    bool read;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.changes);
    writeBytes(store, "version-1");
    writeBytes(storeIndex, std::string(124, '\1'));
    changing::query = store;
    changing::index = storeIndex;
    changing::copies = changing::versions = 0;
    changing::changes = c.changes;
    // The observer is installed only for this case; leaving the scope removes it before the next
    // case.
    velan::testing::ScopedHook observer(setCacheCopyObserver, changing::newVersion);
    const auto places = Places::open(program, root);
    try {
      QueryFileCopies copies = openQueryFileCopies(*places, 789160, "230115");
      EXPECT_TRUE(c.read);
      ASSERT_TRUE(copies.index);
      const std::string query = platform::readOpened(copies.query.file.release(), copies.query.at);
      const std::string index = platform::readOpened(copies.index->file.release(), copies.index->at);
      EXPECT_EQ(query, platform::readFile(velan::platform::Location(store)));
      EXPECT_EQ(index, platform::readFile(velan::platform::Location(storeIndex)));
      EXPECT_EQ(changing::copies, 2 * (c.changes + 1));
    } catch (const platform::FileError& e) {
      EXPECT_FALSE(c.read);
      EXPECT_EQ(e.what(), "Soubor " + store.string() + " se během čtení změnil nebo přestal být dostupný.");
    }
  }
}

// Opening Places with the root as the program folder is not server mode: the store file itself is
// returned, and no tmp folder is created.
TEST_F(CacheTest, OutsideServerModeTheStoreIsReadDirectly) {
  EXPECT_EQ(queryFileToRead(*Places::open(root, root), 789160, "230115").path(), store);
  EXPECT_FALSE(fs::exists(root / "data" / "tmp"));
}

// No query file exists for date text 240101, so the error must contain "neexistuje".
TEST_F(CacheTest, MissingQueryFileIsReportedInCzech) {
  try {
    queryFileToRead(*Places::open(program, root), 789160, "240101");
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("neexistuje"), std::string::npos);
  }
}

}  // namespace
}  // namespace velan::store
