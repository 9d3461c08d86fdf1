// "Statistika parcel v databázi": the workbook of a generated store of
// several territories (one with an older and a newer version, a damaged
// one, folders that are no territories) read back cell by cell against the
// territory statistics of each territory and their sum; the block heights;
// the menu command's message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "parcels/database_statistics.h"
#include "platform/file_messages.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "session/startup.h"
#include "store/catalogue.h"
#include "store/loader.h"
#include "store/places.h"
#include "store/staged_store.h"
#include "store/territory.h"
#include "support/import_testing.h"
#include "support/other_user.h"
#include "support/parcel_testing.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/zip_testing.h"
#include "vfkgen.h"

namespace velan::parcels {
namespace {

namespace fs = std::filesystem;

// An export of `territories` generated territories (seed 7, 250 parcels a
// territory) written to `file`, at its first or second date (`version`).
void writeExport(const fs::path& file, int territories, int version = 1) {
  vfkgen::Options o;
  o.territories = territories;
  o.parcels = 250;
  o.seed = 7;
  o.version = version;
  o.out = file.string();
  vfkgen::generate(o);
}

// Three generated territories; the first has a newer version (with the
// generator's changes) beside the first one; a fourth folder holds a
// damaged query file; "abc123", "999999" (empty) and "999997" (an undated
// query file only) are no territories.
struct Store {
  store::testing::TempFolder tmp;
  fs::path program = tmp.path() / "program";
  store::testing::BuiltStore built;
  std::string newer;
  ui::Session s;
  platform::FakeDialogs dialogs;

  Store() {
    const fs::path vfk1 = tmp.path() / "v1.vfk", vfk2 = tmp.path() / "v2.vfk";
    writeExport(vfk1, 3);
    writeExport(vfk2, 3, 2);
    built = store::testing::buildStoreFromVfk(vfk1, tmp.path() / "root");
    const store::testing::BuiltStore second = store::testing::buildStoreFromVfk(vfk2, tmp.path() / "root2");
    newer = second.version;
    const std::string first = std::to_string(built.territories[0]);
    for (const char* kind : {"t", "s"}) {
      const std::string ext = std::string(kind) == "t" ? ".out" : ".sek";
      fs::copy_file(second.dataFolder / first / (kind + newer + first + ext),
                    built.dataFolder / first / (kind + newer + first + ext));
    }
    fs::create_directories(built.dataFolder / "abc123");
    fs::create_directories(built.dataFolder / "999999");
    fs::create_directories(built.dataFolder / "999998");
    std::ofstream(built.dataFolder / "999998" / ("t" + built.version + "999998.out")) << "damaged";
    // An undated query file of an older store: no version, no block.
    fs::create_directories(built.dataFolder / "999997");
    std::ofstream(built.dataFolder / "999997" / "t999997.out") << "undated";
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", built.dataFolder / "cisel.dat",
                  fs::copy_options::overwrite_existing);
    fs::create_directories(program);
    std::ofstream(program / "cesty.dat") << built.root.string() << "\r\n";
    ui::runStartup(s, program, dialogs);
  }
  // The data folder as an office's group shares it (setgid, rwxrws---),
  // the folders above it entered by anyone; the lock file of the data root
  // that every member opens.
  void shareDataFolderWithGroup() const {
    { const store::ImportLock made(store::testing::heldOpen(built.root)); }
    ASSERT_EQ(::chown(built.dataFolder.c_str(), 0, velan::testing::kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(built.dataFolder.c_str(), 02770), 0);
    for (fs::path p = built.dataFolder.parent_path(); p != tmp.path().parent_path(); p = p.parent_path())
      fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
  }
  StatistikaParcelInputs inputs(const fs::path& file = {}) const {
    return {s.places, file};
  }
  // The territory statistics of a territory's version, as its window counts them.
  StatistikaKU counted(std::int64_t ku, const std::string& version) const {
    store::TableSet set;
    store::NactiVerziKU(set, 1, ku, version, false, {built.root, built.root});
    return spocitejStatistiku(set, s.matTypyPrav);
  }
};

using Sheet = std::map<std::string, platform::SheetCell>;  // "B7" -> cell

std::string cellName(int row, int col) { return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1); }

// The block from sheet row d (0-based) against the window's rows and figures.
void expectBlock(const Sheet& sheet, int d, const StatistikaKU& s, const store::CodeListCollection& lists,
                 const std::string& what) {
  const auto at = [&](int r, int c) {
    const auto it = sheet.find(cellName(r, c));
    return it == sheet.end() ? platform::SheetCell{} : it->second;
  };
  // Shown text, or a number equal to the shown one (decimal comma).
  const auto same = [&](int r, int c, const std::string& shown) {
    const platform::SheetCell cell = at(r, c);
    if (!cell.number) {
      EXPECT_EQ(cell.text, shown) << what << " " << cellName(r, c);
      return;
    }
    std::string dotted = shown;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    EXPECT_EQ(platform::toDouble(cell.text), platform::toDouble(dotted)) << what << " " << cellName(r, c) << " " << shown;
  };
  const std::vector<std::vector<std::string>> rows = statisticsRows(s, lists, ',');
  int r = d + 6;
  for (std::size_t i = 1; i < rows.size(); ++i, ++r)
    for (int c = 0; c < 8; ++c) same(r, c, rows[i][static_cast<std::size_t>(c)]);
  const int celkem = r - 1;
  EXPECT_EQ(at(celkem, 0).text, "Celkem") << what;
  same(celkem + 3, 2, std::to_string(s.lngDomySPopCisly));
  same(celkem + 3, 6, std::to_string(s.lngLV));
  same(celkem + 4, 2, std::to_string(s.lngStavbySEvCisly));
  same(celkem + 4, 6, std::to_string(s.lngSpoluvlastnici));
  same(celkem + 5, 2, std::to_string(s.lngPocetParcelPZE));
  same(celkem + 5, 5, platform::hectaresText(s.dblVymeraPZE));
  EXPECT_EQ(at(celkem + 6, 0).text, "") << what;
}

TEST(DatabaseStatistics, EveryTerritoryAndTheTotalsReadBackAsTheirStatistics) {
  Store st;
  const fs::path file = st.tmp.path() / "out" / "StatistikaParcel.xlsx";
  fs::create_directories(file.parent_path());
  const StatistikaParcelResult res = StatistikaParcel(st.inputs(file));
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.territories, 3);
  EXPECT_EQ(res.message.rfind("Statistika parcel 3 katastrálních území je uložena v souboru " + file.string() + ".", 0), 0u)
      << res.message;
  EXPECT_NE(res.message.find("Nepřečteno: 999998"), std::string::npos) << "the damaged territory is named";
  EXPECT_EQ(res.message.find("999997"), std::string::npos) << "an undated query file is no version";

  // Each number as its shortest decimal (areas as the window shows them,
  // 0.5943, not 0.5943000000000001).
  const auto xml = velan::testing::zipMember(file, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(xml);
  int numbers = 0, fractions = 0;
  for (std::size_t at = xml->find("<v>"); at != std::string::npos; at = xml->find("<v>", at + 3)) {
    const std::string v = xml->substr(at + 3, xml->find("</v>", at) - at - 3);
    EXPECT_EQ(platform::numberCellText(std::stod(v)), v);
    ++numbers;
    fractions += v.find('.') != std::string::npos;
  }
  EXPECT_GT(numbers, 100);
  EXPECT_GT(fractions, 10);

  const platform::SheetRead back = platform::readSheet(file);
  ASSERT_TRUE(back.ok) << back.error;
  Sheet sheet;
  std::vector<int> titles;
  for (std::size_t r = 0; r < back.rows.size(); ++r)
    for (std::size_t c = 0; c < back.rows[r].size(); ++c) {
      sheet[cellName(static_cast<int>(r), static_cast<int>(c))] = back.rows[r][c];
      if (c == 0 && back.rows[r][c].text.rfind("Statistické údaje", 0) == 0) titles.push_back(static_cast<int>(r));
    }
  ASSERT_EQ(titles.size(), 3u);
  StatistikaKU total;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::int64_t ku = st.built.territories[i];  // in code order
    const std::string version = i == 0 ? st.newer : st.built.version;
    const int d = titles[i];
    EXPECT_EQ(sheet[cellName(d, 0)].text, "Statistické údaje o katastrálním území k datu " + store::reportDate(version));
    EXPECT_EQ(d % 56, 0) << "blocks of 56 rows";
    const BlockNames names = blockNames(std::to_string(ku), st.s.matTabKU, st.s.matOkresObec, st.s.matOkresy);
    EXPECT_EQ(sheet[cellName(d + 3, 4)].text, "Kat. úz.: " + names.katUz);
    EXPECT_EQ(sheet[cellName(d + 2, 0)].text, "Okres: " + names.okres);
    EXPECT_NE(names.okres.find(' '), std::string::npos) << "district code and name";
    const StatistikaKU s = st.counted(ku, version);
    expectBlock(sheet, d, s, st.s.colCiselniky1, std::to_string(ku));
    addStatistics(total, s);
  }
  int totals = titles.back() + 1;
  while (sheet[cellName(totals, 0)].text.rfind("Sumární", 0) != 0 && totals < titles.back() + 600) ++totals;
  EXPECT_EQ(totals % 56, 0);
  EXPECT_EQ(sheet[cellName(totals, 0)].text, "Sumární údaje o katastrálních územích v databázi ");
  EXPECT_EQ(sheet[cellName(totals + 2, 4)].text, "Obec: ");
  EXPECT_EQ(sheet[cellName(totals + 3, 4)].text, "Počet katastrálních území: 3");
  expectBlock(sheet, totals, total, st.s.colCiselniky1, "totals");
}

TEST(DatabaseStatistics, BlocksAreKeptWholeIn56RowSteps) {
  const store::CodeListCollection lists = velan::testing::codeLists({{"DRUPOZ", {{"14", "ostatní plocha"}}},
                                                                     {"ZPVYPO", {}},
                                                                     {"ZPVYBU", {}}});
  // A block's lines: 6 head rows, the kind and its uses, "Celkem", 5 rows.
  const auto withUses = [](int uses) {
    StatistikaKU s;
    s.druhy[14][0] = {100.0 * (uses + 1), uses + 1, 0};
    for (int u = 1; u <= uses; ++u) s.druhy[14][u] = {100, 1, 0};
    return s;
  };
  struct Case {
    int uses, rows;
  } cases[] = {{43, 56}, {44, 112}, {99, 112}, {100, 168}};
  for (const Case& c : cases) {
    StatisticsSheet sheet(lists);
    sheet.territoryBlock({"3306 Prachatice", "550094 Vimperk", "789160  Saladín"}, "090305", withUses(c.uses));
    EXPECT_EQ(sheet.nextRow(), c.rows) << c.uses;
    int last = 0;
    for (const StatCell& cell : sheet.cells()) last = std::max(last, cell.row);
    EXPECT_LT(last, c.rows) << "every line of the block is written";
  }
  StatisticsSheet two(lists);
  two.territoryBlock({}, "090305", withUses(1));
  two.totalsBlock({}, 1, withUses(1));
  EXPECT_EQ(two.nextRow(), 112);
  EXPECT_EQ(two.cells().front().text, "Statistické údaje o katastrálním území k datu 5.3.2009");
}

TEST(DatabaseStatistics, TheMenuCommandSaysWhereTheWorkbookIs) {
  velan::testing::testApplication();
  Store st;
  velan::testing::ProgramWindow p;
  ui::runStartup(p.session, st.program, p.dialogs);
  p.dialogs.clear();
  p.w.item("StatPar")->trigger();
  const fs::path file = st.built.dataFolder / "StatistikaParcel.xlsx";
  ASSERT_FALSE(p.dialogs.shown().empty());
  EXPECT_EQ(p.dialogs.shown()[0].text.rfind("Statistika parcel 3 katastrálních území je uložena v souboru " + file.string(), 0), 0u)
      << p.dialogs.shown()[0].text;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(p.session.strVybrPoradiKU.empty()) << "no territory is chosen by the command";
  // One territory: the count in its own form.
  for (std::size_t i = 1; i < st.built.territories.size(); ++i) {
    const fs::path folder = st.built.dataFolder / std::to_string(st.built.territories[i]);
    fs::rename(folder, folder.string() + ".x");
  }
  p.dialogs.clear();
  p.w.item("StatPar")->trigger();
  ASSERT_FALSE(p.dialogs.shown().empty());
  EXPECT_EQ(p.dialogs.shown()[0].text.rfind("Statistika parcel 1 katastrálního území je uložena v souboru ", 0), 0u)
      << p.dialogs.shown()[0].text;
  // Another user's folder, or a link, under the workbook's name stays as it
  // stands, and the command says what stands there.
  const fs::path elsewhere = st.tmp.path() / "jinde";
  fs::create_directories(elsewhere);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;
  };
  const Case cases[] = {
      {"another user's folder",
       [&] {
         fs::create_directories(file / "cizi");
         velan::testing::giveToOtherUser(file);
       },
       "adresář uživatele nobody"},
      {"a link to a folder", [&] { fs::create_directory_symlink(elsewhere, file); }, "symbolický odkaz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    c.plant();
    const auto before = fs::symlink_status(file).type();
    const std::size_t entries = std::distance(fs::directory_iterator(st.built.dataFolder), fs::directory_iterator());
    p.dialogs.clear();
    p.w.item("StatPar")->trigger();
    ASSERT_FALSE(p.dialogs.shown().empty());
    EXPECT_EQ(p.dialogs.shown()[0].text, "Sešit " + file.string() + " se nepodařilo uložit (pod jeho jménem stojí " +
                                             c.said + "; sešitem program nahradí jen obyčejný soubor).");
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(st.built.dataFolder), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(entries))
        << "nothing moved aside in the data folder";
    EXPECT_TRUE(fs::is_empty(elsewhere));
    if (before == fs::file_type::directory) {
      EXPECT_TRUE(fs::is_directory(file / "cizi"));
    }
  }
}

// The store swapped by imports the moment the statistics have reached it,
// once or twice: they are counted over the state that now stands (the state
// reached is emptied under them), and the workbook is in the store, not in
// the state on its way out. Swapped at every try, they say that an import is
// changing the store, and write nothing.
TEST(DatabaseStatistics, AStoreSwappedAsTheStatisticsReachItIsCountedAsItNowStands) {
  Store st;
  const StatistikaParcelResult before = StatistikaParcel(st.inputs());
  ASSERT_TRUE(before.ok) << before.message;
  store::testing::StoreSwapsAtReach swaps(st.built.root);
  for (const int times : {1, 2}) {
    SCOPED_TRACE(std::to_string(times) + " swaps");
    fs::remove(st.built.dataFolder / kStatistikaParcelFile);
    swaps.arm(times);
    const StatistikaParcelResult res = StatistikaParcel(st.inputs());
    EXPECT_EQ(swaps.left(), 0);
    ASSERT_TRUE(res.ok) << res.message;
    EXPECT_EQ(res.territories, before.territories);
    EXPECT_EQ(res.message, before.message);
    EXPECT_TRUE(fs::exists(st.built.dataFolder / kStatistikaParcelFile));
  }
  fs::remove(st.built.dataFolder / kStatistikaParcelFile);
  swaps.arm(1000);
  const StatistikaParcelResult busy = StatistikaParcel(st.inputs());
  swaps.arm(0);
  EXPECT_FALSE(busy.ok);
  EXPECT_EQ(busy.message, "Statistiku parcel nelze sestavit.\r\n" +
                              store::storeBusyText(st.built.dataFolder, store::kStoreReadTries));
  EXPECT_FALSE(fs::exists(st.built.dataFolder / kStatistikaParcelFile));
}

// Another member's import while the statistics are made. One that holds
// the lock of the data root when the workbook is to be saved (it copied the
// store before and swaps the copy in after): the command says that an import
// is running and saves nothing, never that the workbook is saved where the
// import's state then has none. One that comes at any reach of the data
// folder, taking the lock as imports do: the workbook is in the store after
// it, where the command says it is.
TEST(DatabaseStatistics, AWorkbookSavedWhileAnImportRunsIsInTheStoreAfterItOrSaidNotSaved) {
  Store st;
  const fs::path file = st.built.dataFolder / kStatistikaParcelFile;
  {
    const store::ImportLock importing(store::testing::heldOpen(st.built.root));
    ASSERT_TRUE(importing.held());
    store::StagedStore staged(store::testing::heldOpen(st.built.root), store::StagedStore::Start::Copy);
    const StatistikaParcelResult res = StatistikaParcel(st.inputs());
    staged.commit();
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.message, "Do databáze právě importuje data jiný běh programu (zámek " +
                               (st.built.root / "import.lock").string() +
                               ").\r\nStatistika parcel nebyla uložena; zvolte ji znovu, až skončí.");
    EXPECT_FALSE(fs::exists(file));
  }
  store::testing::StoreSwapsAtReach swaps(st.built.root);
  swaps.arm(0);
  const StatistikaParcelResult undisturbed = StatistikaParcel(st.inputs());
  ASSERT_TRUE(undisturbed.ok) << undisturbed.message;
  const int reaches = swaps.reaches();
  ASSERT_GE(reaches, 2);
  for (int at = 0; at < reaches; ++at) {
    SCOPED_TRACE("an import at reach " + std::to_string(at + 1));
    fs::remove(file);
    swaps.arm(1, at, true);
    const StatistikaParcelResult res = StatistikaParcel(st.inputs());
    ASSERT_TRUE(res.ok) << res.message;
    EXPECT_EQ(res.message, undisturbed.message);
    EXPECT_EQ(res.file, file);
    EXPECT_TRUE(fs::exists(file));
  }
}

// A program opened before a colleague's import added a territory (in a
// municipality of its own): the statistics count the store as it stands,
// and name every block (territory, municipality, district) by that state's
// tables, not by those the start-up read.
TEST(DatabaseStatistics, ATerritoryAddedAfterTheStartUpIsNamedByTheStateCounted) {
  Store st;
  // The import's outcome: the fifth territory of the same office's export
  // beside the three, and the common tables that name all five.
  const fs::path vfk = st.tmp.path() / "v5.vfk";
  writeExport(vfk, 5);
  const store::testing::BuiltStore added = store::testing::buildStoreFromVfk(vfk, st.tmp.path() / "root5");
  ASSERT_EQ(added.territories.size(), 5u);
  const std::string code = std::to_string(added.territories.back());
  ASSERT_EQ(store::territoryRow(st.s.matTabKU, added.territories.back()), 0) << "the start-up did not see it";
  fs::copy(added.dataFolder / code, st.built.dataFolder / code);
  for (const char* table : {"18/tt18.dat", "20/tt20.dat", "21/tt21.dat"})
    fs::copy_file(added.dataFolder / table, st.built.dataFolder / table, fs::copy_options::overwrite_existing);

  const fs::path file = st.tmp.path() / "out" / "StatistikaParcel.xlsx";
  fs::create_directories(file.parent_path());
  const StatistikaParcelResult res = StatistikaParcel(st.inputs(file));
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.territories, 4);
  const platform::SheetRead back = platform::readSheet(file);
  ASSERT_TRUE(back.ok) << back.error;
  const ui::TerritoryTables now = ui::readTerritoryTables(platform::Location(st.built.dataFolder));
  std::vector<std::string> named;
  for (std::size_t r = 0; r + 3 < back.rows.size(); ++r) {
    if (back.rows[r].empty() || back.rows[r][0].text.rfind("Statistické údaje", 0) != 0) continue;
    const auto cell = [&](std::size_t row, std::size_t col) {
      return col < back.rows[row].size() ? back.rows[row][col].text : std::string();
    };
    const std::string katUz = cell(r + 3, 4);
    ASSERT_EQ(katUz.rfind("Kat. úz.: ", 0), 0u) << katUz;
    const std::string ku = katUz.substr(std::string("Kat. úz.: ").size(), 6);
    const BlockNames names = blockNames(ku, now.matTabKU, now.matOkresObec, now.matOkresy);
    EXPECT_EQ(katUz, "Kat. úz.: " + names.katUz);
    EXPECT_EQ(cell(r + 2, 0), "Okres: " + names.okres);
    EXPECT_EQ(cell(r + 2, 4), "Obec: " + names.obec);
    // Every territory named whole: its name, its municipality's and its
    // district's code and name.
    EXPECT_GT(names.katUz.size(), ku.size() + 2) << ku;
    EXPECT_NE(names.obec.find(' '), std::string::npos) << ku;
    EXPECT_NE(names.okres.find(' '), std::string::npos) << ku;
    named.push_back(ku);
  }
  EXPECT_EQ(named.size(), 4u);
  EXPECT_NE(std::find(named.begin(), named.end(), code), named.end());
}

// The workbook is the store's file in the folder that a group shares: made
// by a member whose umask is 077, it takes the data folder's group and gives
// the group the right to read and write it, as the store's files do.
TEST(DatabaseStatistics, TheWorkbookTakesTheDataFoldersGroupAndRights) {
  using velan::testing::kGroupOfTwo;
  Store st;
  const fs::path data = st.built.dataFolder;
  st.shareDataFolderWithGroup();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const std::string said = velan::testing::asUser(velan::testing::groupMember(4242, 077), [&] {
    const StatistikaParcelResult r = StatistikaParcel(st.inputs());
    return r.ok ? std::string("uloženo") : r.message;
  });
  EXPECT_EQ(said, "uloženo");
  struct stat made {};
  ASSERT_EQ(::lstat((data / kStatistikaParcelFile).c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, 4242u);
  EXPECT_EQ(made.st_gid, kGroupOfTwo);
  EXPECT_EQ(made.st_mode & 07777, 0660u);
}

// A territory folder that the user may not enter (another user's, rwx------)
// is left out of the blocks and the totals as a version that cannot be read
// is: the closing message counts the territories read and names the one left
// out, with the right that is missing and whose the folder is.
TEST(DatabaseStatistics, ATerritoryFolderTheUserMayNotEnterIsNamedAndLeftOut) {
  Store st;
  const fs::path data = st.built.dataFolder;
  st.shareDataFolderWithGroup();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const std::string closed = std::to_string(st.built.territories[1]);
  const fs::path folder = data / closed;
  velan::testing::giveToOtherUser(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  const fs::path file = st.tmp.path() / "out" / "StatistikaParcel.xlsx";
  fs::create_directories(file.parent_path());
  fs::permissions(file.parent_path(), fs::perms::all);
  const std::string said = velan::testing::asUser(velan::testing::groupMember(4242, 077), [&] {
    const StatistikaParcelResult r = StatistikaParcel(st.inputs(file));
    return (r.ok ? "uloženo " + std::to_string(r.territories) + "\n" : std::string()) + r.message;
  });
  EXPECT_EQ(said.rfind("uloženo 2\nStatistika parcel 2 katastrálních území je uložena v souboru " + file.string() + ".",
                       0),
            0u)
      << said;
  EXPECT_NE(said.find("\r\nNepřečteno: " + closed + ": Adresář " + folder.string() +
                      " nelze přečíst: chybí právo čtení adresáře " + folder.string() + " " +
                      platform::ownerText(status) + "."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\r\nNepřečteno: 999998: "), std::string::npos) << "the damaged territory is still named";
  // No block of it, and the totals count the two read.
  const platform::SheetRead back = platform::readSheet(file);
  ASSERT_TRUE(back.ok) << back.error;
  int blocks = 0;
  for (const auto& row : back.rows) {
    if (row.size() > 4 && row[4].text.rfind("Kat. úz.: ", 0) == 0) {
      ++blocks;
      EXPECT_EQ(row[4].text.find(closed), std::string::npos) << row[4].text;
    }
    if (row.size() > 4 && row[4].text.rfind("Počet katastrálních území: ", 0) == 0) {
      EXPECT_EQ(row[4].text, "Počet katastrálních území: 2");
    }
  }
  EXPECT_EQ(blocks, 2);
}

// A territory whose newest version is damaged is counted at its newest
// whole version, and the message says which; one whose only version is
// damaged, and one a deletion left without a version (its folder empty, the
// store's territory table still naming it), are left out and named: the
// message never counts one territory fewer without a word.
TEST(DatabaseStatistics, ATerritoryWithoutAWholeVersionIsNamedAndTheVersionCountedSaid) {
  Store st;
  const fs::path data = st.built.dataFolder;
  const std::string twoVersions = std::to_string(st.built.territories[0]);
  const std::string none = std::to_string(st.built.territories[1]);
  const std::string onlyDamaged = std::to_string(st.built.territories[2]);
  const auto overwrite = [](const fs::path& q) {
    std::fstream f(q, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(q) * 2 / 5));
    f.write("XXXXXXXXXXXXXXXX", 16);
  };
  const fs::path newest = data / twoVersions / ("t" + st.newer + twoVersions + ".out");
  const fs::path only = data / onlyDamaged / ("t" + st.built.version + onlyDamaged + ".out");
  overwrite(newest);
  overwrite(only);
  for (const fs::directory_entry& e : fs::directory_iterator(data / none)) fs::remove(e.path());

  const fs::path file = st.tmp.path() / "out" / "StatistikaParcel.xlsx";
  fs::create_directories(file.parent_path());
  const StatistikaParcelResult res = StatistikaParcel(st.inputs(file));
  ASSERT_TRUE(res.ok) << res.message;
  EXPECT_EQ(res.territories, 1);
  const std::string& said = res.message;
  EXPECT_NE(said.find("\r\nNepřečteno: " + twoVersions + ": Soubor " + newest.string() + " je poškozen: "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(": verze " + store::versionText(st.newer) + " není celá. Započtena je nejnovější celá verze " +
                      store::versionText(st.built.version) + ".\r\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\r\nNepřečteno: " + onlyDamaged + ": Soubor " + only.string() + " je poškozen: "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\r\nNepřečteno: " + onlyDamaged +
                      ": katastrální území nemá celou verzi, do statistiky není započteno."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\r\nNepřečteno: " + none + ": katastrální území nemá v databázi žádnou verzi."),
            std::string::npos)
      << said;
  // An empty folder that no territory of the store is stays unnamed.
  EXPECT_EQ(said.find("999999"), std::string::npos) << said;
}

}  // namespace
}  // namespace velan::parcels
