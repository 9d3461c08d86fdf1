// Merging an added import into the store: common tables, all-territory
// tables and the code-list file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/merges.h"
#include "platform/atomic.h"
#include "platform/reading.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using velan::store::Table;
using namespace velan::import;

namespace {

Table table(int lastField, const std::vector<std::vector<std::string>>& rows) {
  Table t;
  t.dimension(lastField, static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int f = 0; f < static_cast<int>(rows[r].size()); ++f) t.at(f, r + 1) = rows[r][f];
  return t;
}

struct MergeFolders : ::testing::Test {
  fs::path dir = velan::testing::newTempFolder("velan-merges-");
  fs::path store = dir / "data", work = dir / "pom";
  void SetUp() override {
    fs::create_directories(store);
    fs::create_directories(work);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The two folders as plain paths.
  velan::platform::Location inStore() const { return velan::platform::Location(store); }
  velan::platform::Location inWork() const { return velan::platform::Location(work); }
  void put(const velan::platform::Location& p, const Table& t) {
    fs::create_directories(p.path().parent_path());
    velan::store::writeTableFile(p, t);
  }
  Table get(const velan::platform::Location& p) {
    Table t;
    velan::store::readTableFile(p, t);
    return t;
  }
};

}  // namespace

TEST(SlucPole, ReplacesFirstEqualIdInPlaceAppendsNewAndWidens) {
  Table s = table(1, {{"1", "a"}, {"2", "b"}, {"2", "b2"}});
  const Table n = table(2, {{"2", "B", "x"}, {"9", "Z", "y"}, {"9", "Z2", "z"}});
  SlucPole(s, n);
  ASSERT_EQ(s.lastField(), 2);
  ASSERT_EQ(s.recordCount(), 5);
  EXPECT_EQ(s.at(1, 1), "a");
  EXPECT_EQ(s.at(2, 1), "");  // widened, not replaced
  EXPECT_EQ(s.at(1, 2), "B");
  EXPECT_EQ(s.at(1, 3), "b2");  // only the first of two equal IDs is replaced
  // Appended records are not searched: both new records of ID 9 are added.
  EXPECT_EQ(s.at(1, 4), "Z");
  EXPECT_EQ(s.at(1, 5), "Z2");
}

TEST_F(MergeFolders, SlucTabulkuMergesIntoTheStoredFileAndKeepsItWithoutNewRecords) {
  put(velan::store::commonTablePath(inStore(), 18), table(2, {{"100001", "x", "Alfa"}}));
  put(velan::store::commonTablePath(inWork(), 18), table(2, {{"100001", "x", "ALFA"}, {"100002", "y", "Beta"}}));
  SlucTabulku(18, inStore(), inWork());
  const Table t = get(velan::store::commonTablePath(inStore(), 18));
  ASSERT_EQ(t.recordCount(), 2);
  EXPECT_EQ(t.at(2, 1), "ALFA");
  EXPECT_EQ(t.at(0, 2), "100002");

  // A new table without records leaves the stored one; a missing stored one
  // takes the new one.
  put(velan::store::commonTablePath(inWork(), 19), Table::emptyTable());
  put(velan::store::commonTablePath(inStore(), 19), table(1, {{"7", "k"}}));
  SlucTabulku(19, inStore(), inWork());
  EXPECT_EQ(get(velan::store::commonTablePath(inStore(), 19)).recordCount(), 1);
  put(velan::store::commonTablePath(inWork(), 20), table(1, {{"5", "o"}}));
  SlucTabulku(20, inStore(), inWork());
  EXPECT_EQ(get(velan::store::commonTablePath(inStore(), 20)).at(1, 1), "o");
}

TEST_F(MergeFolders, DeleteKUReplacesWholeTerritoriesAndWidensOldSubjectRecords) {
  // A stored subject table of an older store: 31 fields.
  Table old;
  old.dimension(30, 4);
  const char* codes[] = {"100001", "100002", "", "1000011"};
  for (int r = 1; r <= 4; ++r) {
    old.at(0, r) = "id" + std::to_string(r);
    old.at(1, r) = codes[r - 1];
    old.at(30, r) = "last";
  }
  put(velan::store::allTerritoryTablePath(inStore(), 6, ""), old);
  Table added;
  added.dimension(32, 1);
  added.at(0, 1) = "new";
  added.at(1, 1) = "100001";
  added.at(32, 1) = "z";
  put(velan::store::allTerritoryTablePath(inWork(), 6, ""), added);

  DeleteKU(6, 1, {"100001"}, inStore(), inWork());
  const Table t = get(velan::store::allTerritoryTablePath(inStore(), 6, ""));
  ASSERT_EQ(t.lastField(), 32);
  ASSERT_EQ(t.recordCount(), 4);
  // Kept: the other territory, the record without a territory, and the code
  // that merely begins with the replaced one; then the new record.
  EXPECT_EQ(t.at(0, 1), "id2");
  EXPECT_EQ(t.at(0, 2), "id3");
  EXPECT_EQ(t.at(0, 3), "id4");
  EXPECT_EQ(t.at(30, 3), "last");
  EXPECT_EQ(t.at(32, 3), "");
  EXPECT_EQ(t.at(0, 4), "new");
  EXPECT_EQ(t.at(32, 4), "z");
  for (const auto& e : fs::recursive_directory_iterator(store)) EXPECT_FALSE(e.path().string().ends_with(".tmp~"));
}

TEST_F(MergeFolders, DeleteKUWithoutCodesChangesNothingAndTheUndatedTableWins) {
  put(velan::store::allTerritoryTablePath(inStore(), 5, ""), table(8, {{"100001", "a"}}));
  put(velan::store::allTerritoryTablePath(inStore(), 5, "090101"), table(8, {{"100001", "dated"}}));
  put(velan::store::allTerritoryTablePath(inWork(), 5, ""), table(8, {{"100001", "new"}}));
  const std::string before = velan::platform::readFile(velan::store::allTerritoryTablePath(inStore(), 5, ""));
  DeleteKU(5, 0, {}, inStore(), inWork());
  EXPECT_EQ(velan::platform::readFile(velan::store::allTerritoryTablePath(inStore(), 5, "")), before);

  DeleteKU(5, 0, {"100001"}, inStore(), inWork());
  const Table t = get(velan::store::allTerritoryTablePath(inStore(), 5, ""));
  ASSERT_EQ(t.recordCount(), 1);
  EXPECT_EQ(t.at(1, 1), "new");
  EXPECT_EQ(get(velan::store::allTerritoryTablePath(inStore(), 5, "090101")).at(1, 1), "dated");
}

TEST_F(MergeFolders, DeleteKUWithoutAStoredTableTakesTheNewOne) {
  put(velan::store::allTerritoryTablePath(inWork(), 5, ""), table(8, {{"100001", "new"}}));
  DeleteKU(5, 0, {"100001"}, inStore(), inWork());
  EXPECT_EQ(get(velan::store::allTerritoryTablePath(inStore(), 5, "")).at(1, 1), "new");
}

TEST_F(MergeFolders, DeleteKURefusesAMissingOrEmptyTableWhileOtherTerritoriesHaveRows) {
  // Territory 100002 of the store has a version with rows of sections 5 and 6.
  velan::store::SectionIndex index;
  index.setPosition(5, 1);
  index.setPosition(6, 20);
  fs::create_directories(store / "100002");
  velan::store::writeSectionIndex(velan::store::sectionIndexPath(inStore(), 100002, "090101"), index);
  for (int n : {5, 6}) {
    const velan::platform::Location stored = velan::store::allTerritoryTablePath(inStore(), n, "");
    put(velan::store::allTerritoryTablePath(inWork(), n, ""), table(n == 5 ? 8 : 32, {{"100001", "100001"}}));
    EXPECT_THROW(DeleteKU(n, n == 5 ? 0 : 1, {"100001"}, inStore(), inWork()), MergeError) << n;
    EXPECT_FALSE(fs::exists(stored.path()));
    put(stored, Table::emptyTable());
    const std::string empty = velan::platform::readFile(stored);
    EXPECT_THROW(DeleteKU(n, n == 5 ? 0 : 1, {"100001"}, inStore(), inWork()), MergeError) << n;
    EXPECT_EQ(velan::platform::readFile(stored), empty);
    // Replacing that territory itself is no loss.
    DeleteKU(n, n == 5 ? 0 : 1, {"100001", "100002"}, inStore(), inWork());
    EXPECT_EQ(get(stored).recordCount(), 1);
  }
}

TEST_F(MergeFolders, DeleteKURefusesAnEmptyTableAlsoWhenTheOtherTerritorysSectionIndexIsLost) {
  // Territory 100002 has a version with rows of sections 5 and 6. Its
  // query file is walked from its start, by the loader as by this check,
  // only when its section index is lost: no entry of that name at all. A
  // link that leads nowhere in its place is an index that cannot be read:
  // the loader refuses the version, and the check cannot read the
  // territory (a link in place of a version file), which might have rows:
  // refused too. From an index that is damaged the check learns nothing.
  velan::store::QueryFileWriter q;
  for (int code : {1, 2, 3, 5, 6, 7, 9, 10}) q.addSection(code, table(3, {{"100002", "x"}}));
  fs::create_directories(store / "100002");
  const fs::path query = velan::store::queryFilePath(inStore(), 100002, "090101").path();
  const fs::path index = velan::store::sectionIndexPath(inStore(), 100002, "090101").path();
  q.write(velan::platform::Location(query), velan::platform::Location(index));
  struct Case {
    const char* what;
    void (*make)(const fs::path& index);
    bool walked;
    bool refused;
  };
  const Case cases[] = {
      {"lost", [](const fs::path& i) { fs::remove(i); }, true, true},
      {"a link that leads nowhere", [](const fs::path& i) { fs::create_symlink(i.parent_path() / "gone.sek", i); },
       false, true},
      {"damaged", [](const fs::path& i) { velan::platform::writeFileAtomic(velan::platform::Location(i), "abc"); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(index);
    c.make(index);
    velan::store::TableSet set;
    if (c.walked) {
      velan::store::NactiVerziStat(set, velan::platform::Location(query));
      EXPECT_EQ(set.matTabPAR.lastRecord(), 1);
    } else {
      EXPECT_THROW(velan::store::NactiVerziStat(set, velan::platform::Location(query)), velan::store::TableError);
    }
    for (int n : {5, 6}) {
      const velan::platform::Location stored = velan::store::allTerritoryTablePath(inStore(), n, "");
      put(velan::store::allTerritoryTablePath(inWork(), n, ""), table(n == 5 ? 8 : 32, {{"100001", "100001"}}));
      put(stored, Table::emptyTable());
      if (c.refused) {
        EXPECT_THROW(DeleteKU(n, n == 5 ? 0 : 1, {"100001"}, inStore(), inWork()), MergeError) << n;
      } else {
        EXPECT_NO_THROW(DeleteKU(n, n == 5 ? 0 : 1, {"100001"}, inStore(), inWork())) << n;
      }
    }
  }
}

// A territory of the store that cannot be read (a link in place of its
// folder or of a version file) might have rows of the table: a missing or
// empty stored table is refused, naming it and why, and left as it is.
TEST_F(MergeFolders, DeleteKURefusesAMissingOrEmptyTableBesideATerritoryThatCannotBeRead) {
  const fs::path elsewhere = dir / "jinde";
  fs::create_directories(elsewhere);
  velan::platform::writeFileAtomic(velan::platform::Location(elsewhere / "t090101100002.out"), "x");
  struct Case {
    const char* what;
    fs::path link;  // what stands as a link
    const char* kind;
  };
  const Case cases[] = {{"the folder", store / "100002", "Adresář"},
                        {"a version file", store / "100002" / "t090101100002.out", "Soubor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(store / "100002");
    fs::create_directories(c.link.parent_path());
    fs::create_symlink(c.link.filename() == "100002" ? elsewhere : elsewhere / "t090101100002.out", c.link);
    const std::string named =
        "\r\nNepřečteno: 100002: " + *velan::store::territoryLinkText(velan::platform::Location(c.link), c.kind);
    for (int n : {5, 6}) {
      const velan::platform::Location stored = velan::store::allTerritoryTablePath(inStore(), n, "");
      put(velan::store::allTerritoryTablePath(inWork(), n, ""), table(n == 5 ? 8 : 32, {{"100001", "100001"}}));
      fs::remove(stored.path());
      try {
        DeleteKU(n, n == 5 ? 0 : 1, {"100001"}, inStore(), inWork());
        ADD_FAILURE() << n;
      } catch (const MergeError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Databáze je zřejmě poškozena: tabulka ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(named)) << text;
      }
      EXPECT_FALSE(fs::exists(stored.path()));
      // Replacing that territory itself is no loss.
      DeleteKU(n, n == 5 ? 0 : 1, {"100001", "100002"}, inStore(), inWork());
      EXPECT_EQ(get(stored).recordCount(), 1);
    }
  }
}

TEST_F(MergeFolders, DeleteKURefusesADamagedStoredTableAndLeavesIt) {
  const velan::platform::Location stored = velan::store::allTerritoryTablePath(inStore(), 5, "");
  fs::create_directories(stored.path().parent_path());
  std::string bytes("\x08\0\0\0\x05\0\0\0\x03\0ab", 12);  // five records announced, one field's bytes cut
  velan::platform::writeFileAtomic(stored, bytes);
  put(velan::store::allTerritoryTablePath(inWork(), 5, ""), table(8, {{"100001", "new"}}));
  EXPECT_THROW(DeleteKU(5, 0, {"100001"}, inStore(), inWork()), velan::store::TableError);
  EXPECT_EQ(velan::platform::readFile(stored), bytes);
}

TEST_F(MergeFolders, SpojCiselnikyMergesBlocksAndCodes) {
  ZapisTextSoubor(velan::platform::Location(store / "cisel1.dat"), {"&BDRUPOZ;KOD;NAZEV", "&DDRUPOZ;2;\"orna\"", "&DDRUPOZ;3;\"chmel\"",
                                         "&BTYPBUD;KOD", "&DTYPBUD;1;\"rd\"", "&BPRAZDNY;KOD", "&K"});
  ZapisTextSoubor(velan::platform::Location(work / "cisel1.dat"),
                  {"&BZPVYPO;KOD", "&DZPVYPO;9;\"x\"", "&BDRUPOZ;KOD;NAZEV2", "&DDRUPOZ;2;\"orná půda\""});
  SpojCiselniky(velan::platform::Location(store / "cisel1.dat"), velan::platform::Location(work / "cisel1.dat"));
  std::vector<std::string> lines;
  ASSERT_TRUE(CtiTextSoubor(velan::platform::Location(store / "cisel1.dat"), lines));
  const std::vector<std::string> expected = {"&HZAKONCENI;\"&K\"",   "&BZPVYPO;KOD",
                                             "&DZPVYPO;9;\"x\"",       "&BDRUPOZ;KOD;NAZEV2",
                                             "&DDRUPOZ;2;\"orná půda\"", "&DDRUPOZ;3;\"chmel\"",
                                             "&BTYPBUD;KOD",           "&DTYPBUD;1;\"rd\"",
                                             "&K"};
  EXPECT_EQ(lines, expected);
}

// The stored code lists cut short (a full disk, a copy cut off) are not
// merged into a file that would look whole without the lists it lost: the
// import is refused, naming the file, and the file is left as it is. Code
// lists of the earlier form (an earlier build's, without the head line)
// are merged as before whenever their last line is whole, and written in
// the form of today.
TEST_F(MergeFolders, SpojCiselnikyRefusesAStoredFileCutShort) {
  const std::string head = "&HZAKONCENI;\"&K\"\r\n";
  const std::string body = "&BDRUPOZ;KOD;NAZEV\r\n&DDRUPOZ;2;\"orna\"\r\n&BTYPBUD;KOD\r\n&DTYPBUD;1;\"rd\"\r\n";
  const std::string whole = head + body + "&K\r\n";
  ZapisTextSoubor(velan::platform::Location(work / "cisel1.dat"),
                  {"&HZAKONCENI;\"&K\"", "&BZPVYPO;KOD", "&DZPVYPO;9;\"x\"", "&K"});
  const fs::path stored = store / "cisel1.dat";
  const std::string missing = "chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen)",
                    open = "jeho koncový řádek &K není ukončen (soubor byl zřejmě zkrácen)",
                    lastOpen = "jeho poslední řádek není ukončen (soubor byl zřejmě zkrácen)";
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // empty: merged
  };
  const Case cases[] = {
      {"whole", whole, ""},
      {"cut by 1", whole.substr(0, whole.size() - 1), open},
      {"cut by 2", whole.substr(0, whole.size() - 2), open},
      {"cut by 3", whole.substr(0, whole.size() - 3), missing},
      {"cut by 4", whole.substr(0, whole.size() - 4), missing},
      {"cut by 6", whole.substr(0, whole.size() - 6), missing},
      {"the head line alone", head, missing},
      {"cut in the head line", head.substr(0, 1), lastOpen},
      {"the earlier form", body, ""},
      {"the earlier form with an end line", body + "&K\r\n", ""},
      {"the earlier form cut between CR and LF", body.substr(0, body.size() - 1), lastOpen},
      {"the earlier form cut in a line", body.substr(0, body.size() - 5), lastOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velan::platform::writeFileAtomic(velan::platform::Location(stored), c.bytes);
    try {
      SpojCiselniky(velan::platform::Location(stored), velan::platform::Location(work / "cisel1.dat"));
      EXPECT_TRUE(c.why.empty());
      std::vector<std::string> lines;
      ASSERT_TRUE(CtiTextSoubor(velan::platform::Location(stored), lines));
      EXPECT_EQ(lines.size(), 8u);
      EXPECT_EQ(lines.front(), "&HZAKONCENI;\"&K\"");
      EXPECT_EQ(lines.back(), "&K");
      EXPECT_EQ(velan::store::codeListCut(velan::platform::readFile(velan::platform::Location(stored))), "");
    } catch (const velan::store::CodeListDamaged& e) {
      EXPECT_EQ(e.what(), "Soubor číselníků " + stored.string() + " je poškozen: " + c.why + ".");
      EXPECT_EQ(velan::platform::readFile(velan::platform::Location(stored)), c.bytes);
    }
  }
}

TEST_F(MergeFolders, SpojCiselnikyCopiesTheNewFileOverAMissingOrEmptyOne) {
  ZapisTextSoubor(velan::platform::Location(work / "cisel1.dat"), {"&BA;K", "&DA;1;\"a\""});
  SpojCiselniky(velan::platform::Location(store / "cisel1.dat"), velan::platform::Location(work / "cisel1.dat"));
  std::vector<std::string> lines;
  ASSERT_TRUE(CtiTextSoubor(velan::platform::Location(store / "cisel1.dat"), lines));
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(SeznamBloku({"&BA;K", "&BB;K", "&DB;1", "", "&BC;K"}), std::vector<std::string>{"B"});
}
