// The import commands over generated exchange files: a new database (in the
// store and in server mode), added newer, older and same-date versions, the
// protocol, and failures that leave the store as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "import/import_commands.h"
#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_reader.h"
#include "platform/beep.h"
#include "platform/dialogs_fake.h"
#include "platform/file_messages.h"
#include "platform/held_folder.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/import_lock.h"
#include "store/loader.h"
#include "store/marks.h"
#include "store/staged_store.h"
#include "store/store_layout.h"
#include "support/locked_folder.h"
#include "support/other_user.h"
#include "support/refused_call.h"
#include "support/scoped_hook.h"
#include "support/store_testing.h"
#include "support/swapped_folder.h"
#include "support/temp_folder.h"
#include "vfk_fixture.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using namespace velan;
using platform::FakeDialogs;
using platform::MessageAnswer;

namespace {

struct Files {
  fs::path dir, v1, v2;
  std::string id1, id2;
};

// Two versions of the same three territories, generated once, in the
// process's folder (gone when it ends) that holds each test's folder.
const Files& files() {
  static const velan::testing::TempFolder folder("velan-import-commands-");
  static const Files f = [] {
    Files x;
    x.dir = folder.path();
    for (int v = 1; v <= 2; ++v) {
      vfkgen::Options o;
      o.out = (x.dir / ("v" + std::to_string(v) + ".vfk")).string();
      o.territories = 3;
      o.parcels = 60;
      o.seed = 11;
      o.version = v;
      vfkgen::generate(o);
      (v == 1 ? x.v1 : x.v2) = o.out;
    }
    auto versionOf = [](const fs::path& p) {
      import::HeadlessProgress progress(nullptr, false);
      import::NullProtocol protocol;
      return import::readVfkFile(p, progress, protocol)->versionId();
    };
    x.id1 = versionOf(x.v1);
    x.id2 = versionOf(x.v2);
    return x;
  }();
  return f;
}

// Every file of a folder with its bytes.
// The store's files and what they hold (the program's mark, which names its
// folder, left out).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != store::kProgramMark)
      out[fs::relative(e.path(), dir).string()] = platform::readFile(velan::platform::Location(e.path()));
  return out;
}

std::vector<std::string> lines(const fs::path& p) {
  return platform::splitLines(platform::cp1250ToUtf8(platform::readFile(velan::platform::Location(p))));
}

struct ImportSite : ::testing::Test {
  fs::path dir = files().dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path program = dir / "program";
  fs::path root = program;  // outside server mode the data root is the program folder
  fs::path data() const { return root / "data"; }
  platform::Location stored() const { return platform::Location(data()); }
  // Beside it: the staging folder, the old state, and the import lock.
  fs::path stagingFolder() const { return root / "data-nova"; }
  fs::path lockFile() const { return root / store::kImportLockFileName; }
  FakeDialogs dialogs;
  import::HeadlessProgress progress{nullptr, false};
  std::vector<long> shownTimes;
  int progressShown = 0;

  // The user's own folders (where the program folder is not the user's
  // alone): in the test's folder.
  fs::path ownState() const { return dir / "user-state" / "velan-kn"; }
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(program);
    ::setenv("XDG_STATE_HOME", (dir / "user-state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "user-cache").c_str(), 1);
  }
  void TearDown() override {
    fs::remove_all(dir);
    ::unsetenv("XDG_STATE_HOME");
    ::unsetenv("XDG_CACHE_HOME");
  }
  void serverMode() { root = dir / "server"; }
  void install() {
    fs::create_directories(data());
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data() / "cisel.dat");
    platform::writeFileAtomic(velan::platform::Location(data() / "cisel1.dat"), "");
  }
  import::ImportEnvironment env() {
    import::ImportEnvironment e{program, root, dialogs, progress, {}, {}, {}, {}, {}};
    e.showProgress = [this] { ++progressShown; };
    e.showTime = [this](long s) { shownTimes.push_back(s); };
    e.today = [] { return std::string("1.2.2026"); };
    return e;
  }
  std::vector<std::string> versions(const std::string& code) {
    std::vector<std::string> ids;
    store::ZjistiVerze(velan::platform::Location(data() / code), ids);
    return ids;
  }
  std::vector<std::string> territories() {
    std::vector<std::string> out;
    for (const auto& name : platform::listFolders(velan::platform::Location(data())))
      if (name.size() == 6) out.push_back(name);
    return out;
  }
  void newDatabase(const fs::path& file) {
    const auto r = import::newDatabase(env(), file);
    ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  }
  // A store of the first version alone, made afresh.
  void storeOfFirstVersion() {
    fs::remove_all(program);
    fs::create_directories(program);
    install();
    newDatabase(files().v1);
  }
  // A store of the first version kept aside (`pristine`), what an
  // undisturbed import of the second makes of it, and a folder elsewhere
  // that links of another user lead to.
  struct MeddledSite {
    fs::path pristine, elsewhere;
    std::map<std::string, std::string> undisturbed, elsewhereBefore;
  };
  MeddledSite meddledSite() {
    MeddledSite site{dir / "pristine", dir / "elsewhere", {}, {}};
    install();
    newDatabase(files().v1);
    fs::copy(data(), site.pristine, fs::copy_options::recursive);
    EXPECT_EQ(import::addTerritories(env(), files().v2).outcome, import::ImportOutcome::Done);
    site.undisturbed = snapshot(data());
    fs::create_directories(site.elsewhere / "16");
    platform::writeFileAtomic(velan::platform::Location(site.elsewhere / "16" / "tt16.dat"), "kept");
    site.elsewhereBefore = velan::testing::treeOf(site.elsewhere);
    return site;
  }
  // The store of the first version again; what it holds.
  std::map<std::string, std::string> restore(const MeddledSite& site) {
    fs::remove_all(data());
    fs::copy(site.pristine, data(), fs::copy_options::recursive);
    return snapshot(data());
  }
};

}  // namespace

TEST(ImportTexts, TimeAndClosingMessage) {
  EXPECT_EQ(import::timeText(3725), "01:02:05");
  EXPECT_EQ(import::timeText(0), "00:00:00");
  EXPECT_EQ(import::timeText(360000), "100:00:00");
  EXPECT_EQ(import::closingMessage(3725), "konec importu dat\r\nčas importu = 3725 sec");
  EXPECT_TRUE(import::validTerritoryCode("789160"));
  EXPECT_TRUE(import::validTerritoryCode("1234"));
  for (const char* bad : {"", "0", "000000", "1234567", "78916x", "../../x", " 78916"})
    EXPECT_FALSE(import::validTerritoryCode(bad)) << bad;
}

TEST_F(ImportSite, NewDatabaseInTheStoreWritesTablesVersionsListAndProtocol) {
  install();
  newDatabase(files().v1);
  const auto t = territories();
  ASSERT_EQ(t.size(), 3u);
  for (const auto& code : t) EXPECT_EQ(versions(code), std::vector<std::string>{files().id1});
  for (int n : {5, 6, 16, 17, 18, 19, 20, 21}) EXPECT_TRUE(fs::is_directory(data() / std::to_string(n))) << n;
  for (int n : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_FALSE(fs::exists(data() / std::to_string(n))) << n;
  EXPECT_TRUE(fs::exists(data() / "cisel.dat"));
  EXPECT_GT(fs::file_size(data() / "cisel1.dat"), 0u);
  EXPECT_FALSE(fs::exists(stagingFolder()));

  const auto list = lines(data() / "VerzeKU.txt");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], t[0] + " " + files().id1);

  const auto prot = lines(program / "prot.lst");
  ASSERT_GE(prot.size(), 3u);
  EXPECT_EQ(prot[0], "Datum spusteni programu 1.2.2026");
  EXPECT_EQ(prot[1], "");
  EXPECT_EQ(prot[2].rfind("\"Datovy blok \",\"", 0), 0u);
  int kat = 0;
  for (std::size_t i = 0; i + 1 < prot.size(); ++i)
    if (prot[i].rfind("\"Kat. uzemi \",\"", 0) == 0) {
      ++kat;
      EXPECT_EQ(prot[i + 1].size(), 86u) << prot[i + 1];
      EXPECT_EQ(prot[i + 1].substr(0, 6), prot[i].substr(15, 6));
    }
  EXPECT_EQ(kat, 3);

  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text.rfind("konec importu dat\r\nčas importu = ", 0), 0u);
  EXPECT_EQ(shownTimes.size(), 1u);
  EXPECT_EQ(progressShown, 1);

  // The versions load.
  store::TableSet set;
  store::NactiVerziKU(set, 1, std::stoll(t[0]), files().id1, false, {program, root});
}

TEST_F(ImportSite, NewDatabaseInServerModeCopiesEverythingToTheRoot) {
  serverMode();
  install();
  newDatabase(files().v1);
  EXPECT_EQ(territories().size(), 3u);
  for (int n : {5, 6, 16, 18, 21}) EXPECT_TRUE(fs::exists(data() / std::to_string(n))) << n;
  EXPECT_TRUE(fs::exists(data() / "VerzeKU.txt"));
  // The program folder keeps only its copy of the version list.
  EXPECT_EQ(platform::readFile(velan::platform::Location(program / "data" / "VerzeKU.txt")), platform::readFile(velan::platform::Location(data() / "VerzeKU.txt")));
  EXPECT_EQ(platform::listFolders(velan::platform::Location(program / "data")).size(), 0u);
  EXPECT_FALSE(fs::exists(program / "pom"));
}

TEST_F(ImportSite, NewDatabaseOverAnOldOneAsksAndReplacesEverythingOnlyWhenConfirmed) {
  install();
  newDatabase(files().v1);
  platform::writeFileAtomic(velan::platform::Location(data() / "SeznamKU.txt"), "old list\r\n");
  const auto before = snapshot(data());

  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Cancel);
  auto r = import::newDatabase(env(), files().v2);
  EXPECT_EQ(r.outcome, import::ImportOutcome::NotStarted);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].title, "Založení nové databáze");
  EXPECT_EQ(dialogs.shown()[0].text, "opravdu chcete smazat všechna data a založit novou databázi?\r\n"
                                     "Počet katastrálních území, která budou smazána: 3.");
  EXPECT_EQ(snapshot(data()), before);

  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);
  r = import::newDatabase(env(), files().v2);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  // The old versions are gone with the old database; the installed code list stays.
  for (const auto& code : territories()) EXPECT_EQ(versions(code), std::vector<std::string>{files().id2});
  EXPECT_FALSE(fs::exists(data() / "SeznamKU.txt"));
  EXPECT_EQ(platform::readFile(velan::platform::Location(data() / "cisel.dat")), before.at("cisel.dat"));
}

TEST_F(ImportSite, AddingNewerOlderAndSameDateVersionsFollowsTheAnswers) {
  serverMode();
  install();
  newDatabase(files().v1);

  dialogs.clear();
  auto r = import::addTerritories(env(), files().v2);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  EXPECT_EQ(dialogs.shown().size(), 1u);  // newer: no question
  for (const auto& code : territories()) EXPECT_EQ(versions(code), (std::vector<std::string>{files().id1, files().id2}));
  for (const auto& l : lines(data() / "VerzeKU.txt")) EXPECT_EQ(l.substr(7), files().id2);
  EXPECT_EQ(platform::readFile(velan::platform::Location(program / "data" / "VerzeKU.txt")), platform::readFile(velan::platform::Location(data() / "VerzeKU.txt")));
  EXPECT_FALSE(fs::exists(program / "pom"));
  const auto prot = lines(program / "prot.lst");
  EXPECT_NE(std::find(prot.begin(), prot.end(), "Datum importu dat 1.2.2026"), prot.end());

  // An older file: "Ne" to each territory changes no version.
  const auto versionsBefore = snapshot(data() / territories()[0]);
  dialogs.clear();
  for (int i = 0; i < 3; ++i) dialogs.answerQuestion(platform::kAnswerNo);
  r = import::addTerritories(env(), files().v1);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done);
  ASSERT_EQ(dialogs.shown().size(), 4u);
  EXPECT_EQ(dialogs.shown()[0].title, "Dotaz na přidání katastrálního území");
  EXPECT_EQ(dialogs.shown()[0].text, "Přidávané KU " + territories()[0] + " je starší než stávající. Přidat?");
  EXPECT_TRUE(r.territories.empty());
  EXPECT_EQ(snapshot(data() / territories()[0]), versionsBefore);

  // The same date again, "Všechny KU" at the first question: all overwritten.
  const auto t0 = fs::last_write_time(store::queryFilePath(stored(), std::stoll(territories()[1]), files().id2).path());
  dialogs.clear();
  dialogs.answerQuestion(platform::kAnswerYesAll);
  r = import::addTerritories(env(), files().v2);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done);
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].text, "Přidávané KU " + territories()[0] + " je stejného data jako stávající. Přepsat?");
  EXPECT_EQ(r.territories.size(), 3u);
  EXPECT_NE(fs::last_write_time(store::queryFilePath(stored(), std::stoll(territories()[1]), files().id2).path()), t0);
  for (const auto& l : lines(data() / "VerzeKU.txt")) EXPECT_EQ(l.substr(7), files().id2);
}

// A territory that the file's header lists but of which the file has no
// parcel and no LV is left out of the import and said so: no empty version
// of it is made, and a stored one stays as it is; a new database holds it
// no more, and says so. A file of no other territory is refused.
TEST_F(ImportSite, ATerritoryListedWithoutParcelsOrLvsIsLeftOutAndSaid) {
  install();
  newDatabase(files().v1);
  const std::vector<std::string> codes = territories();
  ASSERT_EQ(codes.size(), 3u);
  const auto secondBefore = snapshot(data() / codes[1]);
  std::string name;
  {
    import::HeadlessProgress quiet(nullptr, false);
    import::NullProtocol none;
    const auto d = import::readVfkFile(files().v1, quiet, none);
    const import::VfkBlock& k = d->block(import::block::KATUZE);
    for (std::uint32_t r = 0; r < k.size(); ++r)
      if (k.field(r, "KOD") == codes[1]) name = k.field(r, "NAZEV");
  }
  ASSERT_FALSE(name.empty());
  const std::string said = "Katastrální území " + codes[1] + " " + name +
                           " nemá v souboru .VFK žádnou parcelu ani list vlastnictví; import je vynechal, jeho uložená "
                           "data zůstávají beze změny.";

  // The first territory as its own export, the header naming the second too.
  vfkgen::Options o;
  o.out = (dir / "first.vfk").string();
  o.territories = 3;
  o.parcels = 60;
  o.seed = 11;
  o.only = 1;
  o.damage = {"empty-territory"};
  vfkgen::generate(o);

  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);      // what is left out
  dialogs.answerQuestion(platform::kAnswerYes);  // the first, of the same date: overwritten
  const auto r = import::addTerritories(env(), o.out);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  EXPECT_EQ(r.territories, std::vector<std::string>{codes[0]});
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[0].text, said);
  EXPECT_EQ(dialogs.shown()[1].text, "Přidávané KU " + codes[0] + " je stejného data jako stávající. Přepsat?");
  EXPECT_EQ(snapshot(data() / codes[1]), secondBefore);
  EXPECT_EQ(territories(), codes);
  EXPECT_EQ(lines(data() / "VerzeKU.txt").size(), 3u);
  const auto prot = lines(program / "prot.lst");
  EXPECT_NE(std::find(prot.begin(), prot.end(), said), prot.end());

  // A new database of it holds the first territory alone: the second is
  // said to be gone with the database it replaces, in the protocol too.
  const std::string gone = "Katastrální území " + codes[1] + " " + name +
                           " nemá v souboru .VFK žádnou parcelu ani list vlastnictví; import je vynechal a nová "
                           "databáze je nebude obsahovat, ani jeho dosud uložená data.";
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);  // all data replaced
  newDatabase(o.out);
  EXPECT_EQ(territories(), std::vector<std::string>{codes[0]});
  ASSERT_GE(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].title, "Založení nové databáze");
  EXPECT_EQ(dialogs.shown()[1].text, gone);
  EXPECT_EQ(lines(data() / "VerzeKU.txt").size(), 1u);
  EXPECT_FALSE(fs::exists(data() / codes[1]));
  const auto newProt = lines(program / "prot.lst");
  EXPECT_NE(std::find(newProt.begin(), newProt.end(), gone), newProt.end());
  EXPECT_EQ(std::count(newProt.begin(), newProt.end(), said), std::count(prot.begin(), prot.end(), said));

  // The header naming the second territory alone: nothing to import.
  std::string text = platform::readFile(velan::platform::Location(o.out));
  const std::size_t list = text.find("\r\n", text.find("&HKATUZE")) + 2;
  text.erase(list, text.find("\r\n", list) + 2 - list);
  const fs::path second = dir / "second.vfk";
  platform::writeFileAtomic(velan::platform::Location(second), text);
  const auto before = snapshot(data());
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);  // all data replaced
  const auto refused = import::newDatabase(env(), second);
  EXPECT_EQ(refused.outcome, import::ImportOutcome::Failed);
  EXPECT_EQ(refused.message, "Soubor .VFK nemá parcely ani listy vlastnictví žádného katastrálního území, které uvádí (" +
                                 codes[1] + " " + name + ").\r\nV importu nelze pokračovat.\r\nDatabáze zůstala beze "
                                 "změny.");
  EXPECT_EQ(snapshot(data()), before);
}

TEST_F(ImportSite, FailedImportsLeaveTheStoreByteForByte) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());

  // A file cut in the middle (no end line).
  const std::string whole = platform::readFile(velan::platform::Location(files().v2));
  const fs::path cut = dir / "cut.vfk";
  platform::writeFileAtomic(velan::platform::Location(cut), whole.substr(0, whole.size() / 2));
  dialogs.clear();
  auto r = import::addTerritories(env(), cut);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_NE(r.message.find("Databáze zůstala beze změny."), std::string::npos);
  EXPECT_TRUE(snapshot(data()) == before) << "add";
  EXPECT_FALSE(fs::exists(stagingFolder()));

  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);
  r = import::newDatabase(env(), cut);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_TRUE(snapshot(data()) == before) << "new";

  // A territory code that cannot name a folder.
  std::string text = import::test::twoTerritoryFile();
  for (std::size_t p = text.find("100002"); p != std::string::npos; p = text.find("100002", p + 8))
    text.replace(p, 6, "1000.02");
  const fs::path badCode = dir / "code.vfk";
  platform::writeFileAtomic(velan::platform::Location(badCode), platform::utf8ToCp1250(text));
  dialogs.clear();
  r = import::addTerritories(env(), badCode);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_NE(r.message.find("chybným kódem \"1000.02\""), std::string::npos) << r.message;
  EXPECT_TRUE(snapshot(data()) == before) << "code";

  // A run of "X" written over the file from inside the quoted date of an
  // ownership row up to the end of a later field: the date, run and all, is
  // refused, naming its line.
  std::string dated = whole;
  const std::size_t row = dated.find("\n&DVLA;") + 1;
  const std::size_t date = dated.find(";\"", row) + 2;  // DATUM_VZNIKU, the row's first quoted field
  const std::size_t end = dated.find("\";", date + (std::size_t{64} << 10));
  dated.replace(date + 5, end - date - 5, end - date - 5, 'X');
  const fs::path badDate = dir / "date.vfk";
  platform::writeFileAtomic(velan::platform::Location(badDate), dated);
  dialogs.clear();
  r = import::addTerritories(env(), badDate);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  const auto line = std::count(dated.begin(), dated.begin() + static_cast<std::ptrdiff_t>(row), '\n') + 1;
  EXPECT_NE(r.message.find("Řádek " + std::to_string(line) + " souboru .VFK (datový blok VLA): položka DATUM_VZNIKU \"" +
                           dated.substr(date, 5) + std::string(35, 'X') + "…\" není platné datum"),
            std::string::npos)
      << r.message;
  EXPECT_NE(r.message.find("Databáze zůstala beze změny."), std::string::npos) << r.message;
  EXPECT_TRUE(snapshot(data()) == before) << "date";
}

// A damaged file as the generator writes it - records doubled (with an ID
// or without one), a parcel's ID out of range or empty, a name closed by a
// quote that never opened, a header line between the rows of the parcels
// - is refused
// by both commands, naming the block and what is damaged there; the store
// stays as it was.
TEST_F(ImportSite, DamagedRecordsAreRefusedAndTheStoreStaysAsItWas) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());
  struct Case {
    std::string damage, said;
  };
  const Case cases[] = {
      {"duplicate-par", "(datový blok PAR): záznam s ID "},
      {"duplicate-tel", "(datový blok TEL): záznam s ID "},
      {"duplicate-vla", "(datový blok VLA): záznam s ID "},
      {"stray-quote", "(datový blok OPSUB), položka NAZEV: text ukončený uvozovkou uvozovkou nezačíná."},
      {"long-par-id", "(datový blok PAR): položka ID \""},
      {"negative-par-id", "(datový blok PAR): položka ID \"-"},
      {"empty-par-id", "(datový blok PAR): položka ID je prázdná; záznam bez identifikátoru nelze importovat."},
      {"duplicate-bdp", "(datový blok BDP): záznam je v datovém bloku podruhé, stejný ve všech položkách (poprvé na řádku "},
      {"unknown-header-par", ": datový řádek bloku PAR stojí uvnitř datového bloku XYZ (hlavička na řádku "},
      {"lowercase-header-par", ": hlavička bloku \"par\" je míněna jako hlavička datového bloku PAR, ale její název se "
                               "liší velikostí písmen nebo mezerami."},
      {"trailing-space-header-par", ": hlavička bloku \"PAR \" je míněna jako hlavička datového bloku PAR"},
      {"leading-space-header-par", ": hlavička bloku \" PAR\" je míněna jako hlavička datového bloku PAR"},
  };
  for (const Case& c : cases) {
    vfkgen::Options o;
    o.out = (dir / (c.damage + ".vfk")).string();
    o.territories = 3;
    o.parcels = 60;
    o.seed = 11;
    o.version = 2;
    o.damage = {c.damage};
    vfkgen::generate(o);
    dialogs.clear();
    auto r = import::addTerritories(env(), o.out);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed) << c.damage;
    EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("V importu nelze pokračovat.\r\nDatabáze zůstala beze změny."), std::string::npos)
        << r.message;
    EXPECT_TRUE(snapshot(data()) == before) << c.damage << " (add)";

    dialogs.clear();
    dialogs.answerMessage(MessageAnswer::Ok);
    r = import::newDatabase(env(), o.out);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed) << c.damage;
    EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
    EXPECT_TRUE(snapshot(data()) == before) << c.damage << " (new)";
  }
}

// The real export with a header line between the rows of its parcels (a
// copy in the test's folder): refused by both commands, naming the line,
// where before half of its parcels were stored without a word; the store
// stays as it was.
TEST_F(ImportSite, TheRealExportWithAHeaderLineBetweenItsParcelsIsRefusedAndTheStoreStaysAsItWas) {
  const fs::path real = fs::path(VELAN_SHARED_VFK) / "789160.vfk";
  if (!fs::exists(real)) GTEST_SKIP() << "789160.vfk not present";
  install();
  newDatabase(real);
  const auto before = snapshot(data());
  const std::string whole = platform::readFile(velan::platform::Location(real));
  // Between the 72nd and the 73rd parcel.
  std::size_t at = whole.find("\n&DPAR;");
  for (int row = 1; row < 73; ++row) at = whole.find("\n&DPAR;", at + 1);
  ++at;
  const auto line = std::count(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  const std::string meant = "je míněna jako hlavička datového bloku PAR, ale její název se liší velikostí písmen "
                            "nebo mezerami.";
  struct Case {
    std::string header, said;
  };
  const Case cases[] = {
      {"&BXYZ;ID N30", "Řádek " + std::to_string(line + 1) + " souboru .VFK: datový řádek bloku PAR stojí uvnitř "
                       "datového bloku XYZ (hlavička na řádku " + std::to_string(line) + ")."},
      {"&Bpar;", "Řádek " + std::to_string(line) + " souboru .VFK: hlavička bloku \"par\" " + meant},
      {"&BPAR ;", "Řádek " + std::to_string(line) + " souboru .VFK: hlavička bloku \"PAR \" " + meant},
      {"&B PAR;", "Řádek " + std::to_string(line) + " souboru .VFK: hlavička bloku \" PAR\" " + meant},
  };
  const fs::path file = dir / "789160.vfk";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    platform::writeFileAtomic(velan::platform::Location(file), std::string(whole).insert(at, c.header + "\r\n"));
    const std::string said = c.said + "\r\nV importu nelze pokračovat.\r\nDatabáze zůstala beze změny.";
    dialogs.clear();
    auto r = import::addTerritories(env(), file);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, said);
    EXPECT_TRUE(snapshot(data()) == before) << "add";

    dialogs.clear();
    dialogs.answerMessage(MessageAnswer::Ok);
    r = import::newDatabase(env(), file);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, said);
    EXPECT_TRUE(snapshot(data()) == before) << "new";
  }
}

// The progress display of an import that changes the file when a phase
// starts.
struct ChangingProgress : import::Progress {
  std::string phase;
  std::function<void()> change;
  void showLabel1(const std::string& text) override {
    if (!phase.empty() && text.starts_with(phase)) {
      phase.clear();
      change();
    }
  }
};

// Writes one byte of a file in place and puts its times back as they were.
void changeInPlace(const fs::path& file, std::size_t at, char byte) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, &byte, 1, static_cast<off_t>(at)), 1);
  ::close(fd);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  struct stat now {};
  ASSERT_EQ(::stat(file.c_str(), &now), 0);
  ASSERT_EQ(now.st_size, st.st_size);
  ASSERT_EQ(now.st_mtim.tv_sec, st.st_mtim.tv_sec);
  ASSERT_EQ(now.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
}

TEST_F(ImportSite, AFileThatShrinksVanishesOrIsChangedDuringTheImportIsAReadErrorAndTheStoreStaysAsItWas) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());
  const fs::path file = dir / "meni.vfk";
  const std::string whole = platform::readFile(velan::platform::Location(files().v2));
  // A letter of a subject's name: the file stays one that imports.
  std::size_t letter = whole.find("&DOPSUB;");
  while (letter != std::string::npos && !std::isalpha(static_cast<unsigned char>(whole[letter + 1])))
    letter = whole.find(";\"", letter + 1);
  ASSERT_NE(letter, std::string::npos);
  letter += 2;
  const char other = whole[letter] == 'x' ? 'y' : 'x';
  struct Case {
    const char* phase;
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"Fáze 2", "cut to nothing", [&] { ASSERT_EQ(::truncate(file.c_str(), 0), 0); }},
      {"Fáze 3", "cut to a third",
       [&] { ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(whole.size() / 3)), 0); }},
      {"Fáze 2", "a byte written in place, its time put back", [&] { changeInPlace(file, letter, other); }},
      {"Fáze 3", "a byte written in place, its time put back", [&] { changeInPlace(file, letter, other); }},
      {"Fáze 3", "replaced under its name by a copy",
       [&] {
         platform::writeFileAtomic(velan::platform::Location(dir / "kopie.vfk"), whole);
         fs::rename(dir / "kopie.vfk", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phase) + ", " + c.what);
    platform::writeFileAtomic(velan::platform::Location(file), whole);
    ChangingProgress changing;
    changing.phase = c.phase;
    changing.change = c.change;
    import::ImportEnvironment e = env();
    import::ImportEnvironment changed{e.programFolder, e.root, dialogs, changing, {}, {}, {}, e.today, {}};
    dialogs.clear();
    const auto r = import::addTerritories(changed, file);
    EXPECT_TRUE(changing.phase.empty());
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, "Soubor " + file.string() +
                             " se během importu změnil nebo přestal být dostupný.\r\nV importu nelze pokračovat."
                             "\r\nDatabáze zůstala beze změny.");
    EXPECT_TRUE(snapshot(data()) == before);
    EXPECT_FALSE(fs::exists(stagingFolder()));
  }
}

TEST_F(ImportSite, AddingIntoAStoreThatLostAnAllTerritoryTableIsRefused) {
  install();
  newDatabase(files().v1);
  const fs::path added = dir / "two.vfk";
  platform::writeFileAtomic(velan::platform::Location(added), platform::utf8ToCp1250(import::test::twoTerritoryFile()));
  for (int folder : {5, 6})
    for (bool missing : {true, false}) {
      const fs::path table = store::allTerritoryTablePath(stored(), folder, "").path();
      const std::string kept = platform::readFile(velan::platform::Location(table));
      if (missing) fs::remove(table);
      else platform::writeFileAtomic(velan::platform::Location(table), std::string("\x08\0\0\0\0\0\0\0", 8));
      const auto before = snapshot(data());
      dialogs.clear();
      const auto r = import::addTerritories(env(), added);
      EXPECT_EQ(r.outcome, import::ImportOutcome::Failed) << folder << missing;
      EXPECT_NE(r.message.find("Databáze je poškozena"), std::string::npos) << r.message;
      EXPECT_NE(r.message.find("Databáze zůstala beze změny."), std::string::npos) << r.message;
      EXPECT_TRUE(snapshot(data()) == before) << folder << missing;
      platform::writeFileAtomic(velan::platform::Location(table), kept);
    }
}

TEST_F(ImportSite, AFailureInTheStagedStoreNamesTheDataFolder) {
  install();
  newDatabase(files().v1);
  // A file where the added territory's folder is to be made.
  platform::writeFileAtomic(velan::platform::Location(data() / "100001"), "not a folder");
  const fs::path added = dir / "two.vfk";
  platform::writeFileAtomic(velan::platform::Location(added), platform::utf8ToCp1250(import::test::twoTerritoryFile()));
  const auto before = snapshot(data());
  const auto r = import::addTerritories(env(), added);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_NE(r.message.find((data() / "100001").string()), std::string::npos) << r.message;
  EXPECT_EQ(r.message.find(stagingFolder().string()), std::string::npos) << r.message;
  EXPECT_TRUE(snapshot(data()) == before);
}

TEST_F(ImportSite, ALinkPlantedInTheStoreIsNeverWrittenThroughAndNothingIsLeft) {
  serverMode();
  install();
  newDatabase(files().v1);
  // Another user of the shared data root plants a link where the owner
  // table's temporary file used to be named.
  const fs::path secret = dir / "secret";
  platform::writeFileAtomic(velan::platform::Location(secret), "kept");
  const fs::path link = store::allTerritoryTablePath(stored(), 6, "").path().string() + ".tmp~";
  fs::create_symlink(secret, link);
  const auto before = snapshot(data());
  const auto r = import::addTerritories(env(), files().v2);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_NE(r.message.find("symbolický odkaz " + link.string() + "."), std::string::npos) << r.message;
  EXPECT_EQ(platform::readFile(velan::platform::Location(secret)), "kept");
  EXPECT_TRUE(snapshot(data()) == before);
  EXPECT_FALSE(fs::exists(stagingFolder()));
  EXPECT_FALSE(fs::exists(program / "pom"));
  // A new database takes nothing of the old folder 6 over: the link goes
  // with the old store.
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Ok);
  ASSERT_EQ(import::newDatabase(env(), files().v2).outcome, import::ImportOutcome::Done);
  EXPECT_EQ(platform::readFile(velan::platform::Location(secret)), "kept");
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_FALSE(fs::is_symlink(store::allTerritoryTablePath(stored(), 6, "").path()));
}

TEST_F(ImportSite, TheWorkFolderInTheProgramFolderIsClearedOnlyWhenItIsThePrograms) {
  serverMode();
  install();
  newDatabase(files().v1);
  const fs::path pom = program / "pom";
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere / "5");
  platform::writeFileAtomic(velan::platform::Location(elsewhere / "5" / "kept.dat"), "kept");
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string said;
  };
  const Case cases[] = {
      {"a link to another folder", [&] { fs::create_directory_symlink(elsewhere, pom); },
       ": program jej nevytvořil (je to symbolický odkaz)"},
      {"another user's folder",
       [&] {
         fs::create_directories(pom / "5");
         platform::writeFileAtomic(velan::platform::Location(pom / "5" / "kept.dat"), "kept");
         velan::testing::giveToOtherUser(pom);
       },
       ": program jej nevytvořil (patří jinému uživateli (nobody)), a proto jej neodstraní.\r\nOdstraňte jej jako "
       "uživatel, který k tomu má právo"},
  };
  for (const Case& c : cases) {
    c.plant();
    const auto before = snapshot(data());
    dialogs.clear();
    const auto r = import::addTerritories(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed) << c.what;
    EXPECT_NE(r.message.find("Importu stojí v cestě " + pom.string() + c.said), std::string::npos)
        << c.what << ": " << r.message;
    EXPECT_TRUE(snapshot(data()) == before) << c.what;
    EXPECT_EQ(platform::readFile(velan::platform::Location(elsewhere / "5" / "kept.dat")), "kept") << c.what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(pom))) << c.what;
    if (!fs::is_symlink(pom)) { EXPECT_EQ(platform::readFile(velan::platform::Location(pom / "5" / "kept.dat")), "kept") << c.what; }
    fs::remove_all(pom);
  }
  // What a run of this program that ended left (its own folder in "pom",
  // which no run holds any more) is cleared away.
  fs::create_directories(pom / "beh-ended0" / "5");
  platform::writeFileAtomic(velan::platform::Location(pom / "beh-ended0" / "5" / "stale.dat"), "stale");
  const auto r = import::addTerritories(env(), files().v2);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  EXPECT_FALSE(fs::exists(pom));
}

namespace {
// Another run of the same user's that emptied "pom" removes it (or a
// clearing of it removes a run folder not yet locked) the moment it is made.
fs::path removedOnce;
void removeWhenMade(const fs::path& p, platform::FolderStep step) {
  if (removedOnce.empty() || step != platform::FolderStep::Made) return;
  if (p == removedOnce || (removedOnce.filename() == "*" && p.parent_path() == removedOnce.parent_path())) {
    fs::remove(p);
    removedOnce.clear();
  }
}
}  // namespace

// The work folder, or the run's own folder in it, removed by another run of
// the user's in the moment between its making and its opening: the import
// makes it again and goes through.
TEST_F(ImportSite, AWorkFolderRemovedByAnotherRunOfTheUserAsItIsMadeIsMadeAgain) {
  const fs::path pom = program / "pom";
  for (const fs::path& removed : {pom, pom / "*"}) {
    fs::remove_all(data());
    install();
    newDatabase(files().v1);
    removedOnce = removed;
    velan::testing::ScopedHook folderObserver(platform::setFolderObserver, removeWhenMade);
    dialogs.clear();
    const auto r = import::addTerritories(env(), files().v2);
    folderObserver.restore();
    EXPECT_TRUE(removedOnce.empty()) << removed;
    EXPECT_EQ(r.outcome, import::ImportOutcome::Done) << removed << ": " << r.message;
    EXPECT_FALSE(fs::exists(pom)) << removed;
  }
}

TEST_F(ImportSite, AnImportWaitsForNoOtherButIsRefusedWhileOneRuns) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());
  {
    store::ImportLock running(store::testing::heldOpen(root));
    ASSERT_TRUE(running.held());
    dialogs.clear();
    auto r = import::addTerritories(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_NE(r.message.find("právě importuje data jiný běh programu"), std::string::npos) << r.message;
    EXPECT_TRUE(snapshot(data()) == before);
    dialogs.clear();
    dialogs.answerMessage(MessageAnswer::Ok);
    r = import::newDatabase(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_TRUE(snapshot(data()) == before);
  }
  // Once the other run ended, the import goes on.
  dialogs.clear();
  EXPECT_EQ(import::addTerritories(env(), files().v2).outcome, import::ImportOutcome::Done);
}

TEST_F(ImportSite, AddingWithoutADatabaseOrWithoutAFileStopsEarly) {
  install();
  int beeps = 0;
  const auto previous = platform::setBeepHandler([&] { ++beeps; });
  auto r = import::addTerritories(env());
  platform::setBeepHandler(previous);
  EXPECT_EQ(r.outcome, import::ImportOutcome::NotStarted);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Nejsou vytvořena žádná katastrální území.\r\nNení možné přidat katastrální území.");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(lines(program / "prot.lst"), (std::vector<std::string>{"Datum importu dat 1.2.2026", ""}));

  newDatabase(files().v1);
  dialogs.clear();
  dialogs.answerFile(std::nullopt);
  r = import::addTerritories(env());
  EXPECT_EQ(r.outcome, import::ImportOutcome::NotStarted);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].filter, "vfk|*.vfk");
  const auto prot = lines(program / "prot.lst");
  EXPECT_EQ(prot[prot.size() - 2], "Datum importu dat 1.2.2026");
  EXPECT_EQ(prot.back(), "");
}

TEST_F(ImportSite, AProtocolPlantedAsALinkOrPipeIsNeverWrittenThroughNorWaitedOn) {
  install();
  newDatabase(files().v1);
  const fs::path prot = program / "prot.lst";
  fs::remove(prot);
  const fs::path secret = dir / "secret";
  platform::writeFileAtomic(velan::platform::Location(secret), "kept");
  const auto before = snapshot(data());
  for (const bool pipe : {false, true}) {
    if (pipe) ASSERT_EQ(::mkfifo(prot.c_str(), 0600), 0);  // opened for writing, it would wait for a reader
    else fs::create_symlink(secret, prot);
    const std::string refusal = pipe ? "Soubor " + prot.string() + " nelze otevřít pro zápis: není to obyčejný soubor."
                                     : "Místo souboru je symbolický odkaz " + prot.string() +
                                           ".\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte "
                                           "(nebo jej nahraďte souborem, na který ukazuje).";
    dialogs.clear();
    auto r = import::addTerritories(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::NotStarted);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Chyba importu");
    // The new database's refusal (below), before the file is chosen.
    EXPECT_EQ(dialogs.shown()[0].text, refusal + "\r\nDatabáze zůstala beze změny.");
    EXPECT_EQ(r.message, dialogs.shown()[0].text);

    dialogs.clear();
    dialogs.answerMessage(MessageAnswer::Ok);
    r = import::newDatabase(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, refusal + "\r\nDatabáze zůstala beze změny.");

    EXPECT_EQ(platform::readFile(velan::platform::Location(secret)), "kept");
    EXPECT_TRUE(snapshot(data()) == before) << pipe;
    fs::remove(prot);
  }
}

TEST_F(ImportSite, ALockFileThatCannotBeMadeSaysWhy) {
  install();
  newDatabase(files().v1);
  const fs::path lock = lockFile();
  fs::remove(lock);
  const fs::path secret = dir / "secret";
  platform::writeFileAtomic(velan::platform::Location(secret), "kept");
  struct Case {
    const char* planted;
    std::string why;
  };
  const Case cases[] = {
      {"link", "je to symbolický odkaz.\r\nProgram do svých souborů přes odkazy nezapisuje; odkaz odstraňte."},
      {"folder", "je to adresář."},
  };
  for (const Case& c : cases) {
    if (std::string(c.planted) == "link") fs::create_symlink(secret, lock);
    else fs::create_directory(lock);
    dialogs.clear();
    const auto r = import::addTerritories(env(), files().v2);
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, "Zámek importu " + lock.string() + " nelze vytvořit: " + c.why + "\r\nDatabáze zůstala beze změny.");
    EXPECT_EQ(platform::readFile(velan::platform::Location(secret)), "kept");
    fs::remove(lock);
  }
}

// A file system without locks (a network disk mounted without them, whose
// flock says ENOLCK or EOPNOTSUPP): the import lock cannot be taken, and the
// refusal says what that means and what to do, never a bare error number;
// the store stays as it was.
TEST_F(ImportSite, AFileSystemWithoutLocksIsSaidWithWhatToDo) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());
  const std::string refusal =
      "Zámek importu " + lockFile().string() + " nelze vytvořit: systém souborů, na kterém je adresář " +
      root.string() + ", nepodporuje zámky souborů (bývá to síťový disk připojený bez zamykání).\r\nBez zámku "
      "nelze zajistit, aby databázi neměnily dva běhy programu najednou, a proto ji program nemění. Připojte disk se "
      "zamykáním souborů, nebo dejte datový adresář " + root.string() +
      " na systém souborů, který zámky podporuje (a uveďte jej v souboru cesty.dat).\r\nDatabáze zůstala beze změny.";
  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(error);
    const std::string said = velan::testing::withCallRefused(SYS_flock, error, [&] {
      const auto r = import::addTerritories(env(), files().v2);
      return std::string(r.outcome == import::ImportOutcome::Failed ? "failed: " : "not failed: ") + r.message;
    });
    EXPECT_EQ(said, "failed: " + refusal);
    EXPECT_TRUE(snapshot(data()) == before);
  }
}

TEST_F(ImportSite, AnOldStoreThatCannotBeRemovedIsSaidAndNeverBlocksTheNextImport) {
  install();
  newDatabase(files().v1);
  const std::string code = territories()[0];
  const velan::testing::LockedFolder locked(data() / code);

  dialogs.clear();
  auto r = import::addTerritories(env(), files().v2);
  ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  ASSERT_EQ(dialogs.shown().size(), 2u);
  const std::string staging = stagingFolder().string();
  const std::string note = dialogs.shown()[0].text;
  // Set aside before it was emptied: the folder refused lies there.
  const std::string aside = root.string() + "/data-stara-";
  const std::size_t at = note.find(aside);
  ASSERT_NE(at, std::string::npos) << note;
  const std::string asideFolder = note.substr(at, aside.size() + 12);
  EXPECT_EQ(note, "Starý stav databáze v adresáři " + staging + " nelze odstranit: chybí právo zápisu do adresáře " +
                      asideFolder + "/" + code + ".\r\nAdresář byl přejmenován na " + asideFolder +
                      "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).");
  EXPECT_EQ(dialogs.shown()[0].title, "Import dat");
  EXPECT_EQ(dialogs.shown()[1].text.rfind("konec importu dat", 0), 0u);
  EXPECT_FALSE(fs::exists(stagingFolder()));

  // The next import goes through, and says nothing of it.
  dialogs.clear();
  dialogs.answerQuestion(platform::kAnswerYesAll);
  r = import::addTerritories(env(), files().v2);
  EXPECT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
  EXPECT_EQ(dialogs.shown().size(), 2u);  // the question and the closing message
}

namespace {
fs::path vanishing;
void removeBeforeItIsCopied(const fs::path& p) {
  if (p == vanishing) fs::remove(p);
}
}  // namespace

TEST_F(ImportSite, AFailureOfTheStagingCopyNamesTheStagingFolderAsItIs) {
  install();
  newDatabase(files().v1);
  vanishing = data() / "cisel.dat";
  velan::testing::ScopedHook copyObserver(store::setCopyObserver, removeBeforeItIsCopied);
  const auto r = import::addTerritories(env(), files().v2);
  copyObserver.restore();
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_EQ(r.message, "Soubor " + vanishing.string() + " nelze zkopírovat do " +
                           (stagingFolder() / "cisel.dat").string() +
                           ": soubor mezitím přestal existovat.\r\nDatabáze zůstala beze změny.");
  EXPECT_FALSE(fs::exists(stagingFolder()));
}

namespace {
// Makes the territory folders of the staging folder read-only once phase 4
// begins, as the user who owns them might midway through the import.
class FreezingProgress : public import::Progress {
 public:
  explicit FreezingProgress(fs::path staging) : staging_(std::move(staging)) {}

 protected:
  void showLabel1(const std::string& text) override {
    if (text.rfind("Fáze 4", 0) != 0) return;
    for (const auto& e : fs::directory_iterator(staging_))
      if (e.path().filename().string().size() == 6) ::chmod(e.path().c_str(), 0555);
  }

 private:
  fs::path staging_;
};
}  // namespace

TEST_F(ImportSite, AFolderOfTheStagingFolderThatRefusesMidwayIsNamedAsItIsWithWhy) {
  install();
  newDatabase(files().v1);
  // The importing user is one whom permissions stop.
  velan::testing::giveToOtherUser(dir);
  const auto before = snapshot(data());
  const std::string staging = stagingFolder().string();
  const std::string said = velan::testing::asOtherUser([&] {
    FreezingProgress freezing(staging);
    import::ImportEnvironment e{program, root, dialogs, freezing, {}, {}, {}, {}, {}};
    e.today = [] { return std::string("1.2.2026"); };
    const auto r = import::addTerritories(e, files().v2);
    return r.outcome == import::ImportOutcome::Failed ? r.message : "imported: " + r.message;
  });
  // "Soubor <staging>/<code>/<query file> nelze zapsat: chybí právo zápisu
  // do adresáře <staging>/<code> (vlastník nobody, ...)."
  EXPECT_EQ(said.rfind("Soubor " + staging + "/", 0), 0u) << said;
  const std::size_t why = said.find(" nelze zapsat: chybí právo zápisu do adresáře " + staging + "/");
  ASSERT_NE(why, std::string::npos) << said;
  const std::string file = said.substr(7, why - 7);
  const std::string failure = "Soubor " + file + " nelze zapsat: chybí právo zápisu do adresáře " +
                              fs::path(file).parent_path().string() + " (vlastník " +
                              platform::userName(velan::testing::kOtherUser) + ", skupina " +
                              platform::groupName(velan::testing::kOtherGroup) +
                              ", práva r-xr-xr-x).\r\nDatabáze zůstala beze změny.";
  EXPECT_EQ(said, failure);
  // The staging folder goes all the same: the user gives himself back the
  // right to empty the folders of his own in it, whose files the data
  // folder holds.
  for (const auto& e : fs::directory_iterator(fs::path(staging).parent_path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("data-")) << e.path();
  EXPECT_TRUE(snapshot(data()) == before);
}

namespace {
// What another user of the shared program folder does to the import's own
// folders, at a moment a hook of the test chooses.
struct Meddling {
  fs::path folder;     // the folder meddled with
  fs::path elsewhere;  // where a link put in its place leads
  bool planted = false;
  bool done = false;
  // The folder is renamed away and a link of the other user's to
  // `elsewhere` put in its place.
  void swap() {
    fs::rename(folder, folder.string() + "-moved");
    velan::testing::putOtherUsersLink(elsewhere, folder);
    done = true;
  }
  // A folder of the other user's, open to all, stands where the folder is
  // about to be made.
  void plant() {
    fs::create_directories(folder);
    platform::writeFileAtomic(velan::platform::Location(folder / "planted.txt"), "another user's");
    velan::testing::giveToOtherUser(folder);
    ::chmod(folder.c_str(), 0777);
    planted = done = true;
  }
};
Meddling meddling;

void swapWhenMade(const fs::path& p, platform::FolderStep step) {
  if (!meddling.done && step == platform::FolderStep::Made && p == meddling.folder) meddling.swap();
}
void swapTheFirstMadeBelow(const fs::path& p, platform::FolderStep step) {
  if (meddling.done || step != platform::FolderStep::Made || p.parent_path() != meddling.folder) return;
  meddling.folder = p;
  meddling.swap();
}
void plantBeforeItIsMade(const fs::path& p, platform::FolderStep step) {
  if (!meddling.done && step == platform::FolderStep::AboutToMake && p == meddling.folder) meddling.plant();
}

// Swaps the meddled folder for a link once phase 3 writes the versions.
class SwappingProgress : public import::Progress {
 protected:
  void showLabel1(const std::string& text) override {
    if (!meddling.done && text.rfind("Fáze 3", 0) == 0) meddling.swap();
  }
};
}  // namespace

// Another user of the shared program folder (the data root of the single
// layout) swaps the import's work folder "pom", the staging folder
// "data-nova" or a folder below "pom" for a link the moment each is made or
// while the versions are written, or plants a folder of that user's own
// where "data-nova" or "pom" is about to be made: nothing is ever written
// where a link leads, a planted folder never becomes the data folder, and
// the import either ends as an undisturbed one would or refuses, naming what
// stood in its way (never the disk).
TEST_F(ImportSite, FoldersOfTheImportSwappedOrPlantedByAnotherUserLeadNothingElsewhere) {
  const MeddledSite site = meddledSite();
  const fs::path& elsewhere = site.elsewhere;
  const fs::path pom = program / "pom", staging = stagingFolder();
  // The folder just made, swapped by another user.
  const std::string replaced =
      ", který import právě vytvořil, mezitím nahradil jiný uživatel: na jeho místě je nyní symbolický odkaz, který "
      "patří jinému uživateli (nobody).\r\nProgram jej nezměnil ani neodstraní; odstraňte jej jako uživatel, který "
      "k tomu má právo (nebo jako správce).";
  const std::string swappedLater =
      ", ve kterém import připravil nová data, byl během importu přejmenován; na jeho místě je nyní symbolický "
      "odkaz, který patří jinému uživateli (nobody).\r\nNová data proto do databáze nepřešla; co na jeho místě "
      "stojí, program nezměnil.";

  struct Case {
    const char* what;
    bool newDb;
    fs::path folder;
    platform::FolderObserver hook;  // or nullptr: swapped in phase 3
    std::string said;               // the refusal begins so ("" when the import goes through)
  };
  const Case cases[] = {
      {"pom swapped when made", false, pom, swapWhenMade, "Adresář " + pom.string() + replaced},
      {"data-nova swapped when made", false, staging, swapWhenMade, "Adresář " + staging.string() + replaced},
      {"data-nova swapped when made (new database)", true, staging, swapWhenMade,
       "Adresář " + staging.string() + replaced},
      {"a folder below pom swapped when made", false, pom, swapTheFirstMadeBelow, "Adresář " + pom.string() + "/"},
      {"another user's folder planted at data-nova", false, staging, plantBeforeItIsMade,
       "Importu stojí v cestě " + staging.string() + ": program jej nevytvořil (patří jinému uživateli (nobody))"},
      {"another user's folder planted at data-nova (new database)", true, staging, plantBeforeItIsMade,
       "Importu stojí v cestě " + staging.string() + ": program jej nevytvořil (patří jinému uživateli (nobody))"},
      {"another user's folder planted at pom", false, pom, plantBeforeItIsMade,
       "Importu stojí v cestě " + pom.string() + ": program jej nevytvořil (patří jinému uživateli (nobody))"},
      {"data-nova swapped while the versions are written", false, staging, nullptr,
       "Adresář " + staging.string() + swappedLater},
      {"data-nova swapped while the versions are written (new database)", true, staging, nullptr,
       "Adresář " + staging.string() + swappedLater},
      {"pom swapped while the versions are written", false, pom, nullptr, ""},
  };
  for (const Case& c : cases) {
    const auto before = restore(site);
    meddling = Meddling{c.folder, elsewhere};
    velan::testing::ScopedHook folderObserver(platform::setFolderObserver, c.hook);
    SwappingProgress swapping;
    import::ImportEnvironment e = env();
    import::ImportEnvironment meddled{e.programFolder, e.root, e.dialogs, swapping, {}, {}, {}, e.today, {}};
    dialogs.clear();
    if (c.newDb) dialogs.answerMessage(MessageAnswer::Ok);
    const auto r = c.newDb ? import::newDatabase(c.hook ? e : meddled, files().v2)
                           : import::addTerritories(c.hook ? e : meddled, files().v2);
    folderObserver.restore();
    EXPECT_TRUE(meddling.done) << c.what;
    if (c.said.empty()) {
      EXPECT_EQ(r.outcome, import::ImportOutcome::Done) << c.what << ": " << r.message;
      EXPECT_TRUE(snapshot(data()) == site.undisturbed) << c.what;
    } else {
      EXPECT_EQ(r.outcome, import::ImportOutcome::Failed) << c.what;
      EXPECT_EQ(r.message.rfind(c.said, 0), 0u) << c.what << ": " << r.message;
      EXPECT_EQ(r.message.find("disk"), std::string::npos) << c.what << ": " << r.message;
      EXPECT_TRUE(snapshot(data()) == before) << c.what;
    }
    EXPECT_TRUE(velan::testing::treeOf(elsewhere) == site.elsewhereBefore) << c.what;
    if (meddling.planted) {
      EXPECT_EQ(platform::readFile(velan::platform::Location(c.folder / "planted.txt")), "another user's") << c.what;
      EXPECT_FALSE(fs::exists(data() / "planted.txt")) << c.what;
    } else if (meddling.folder.parent_path() != pom) {
      EXPECT_TRUE(fs::is_symlink(meddling.folder)) << c.what;  // left as it stands
    }
    // The staging folder renamed away while the run wrote into it is left
    // whole where it stands, and named: a run removes only what still
    // stands where it put it. One swapped the moment it was made holds
    // nothing.
    const fs::path moved = meddling.folder.string() + "-moved";
    if (!c.hook && c.folder == staging) {
      EXPECT_FALSE(fs::is_empty(moved)) << c.what;
      EXPECT_NE(r.message.find("Adresář " + staging.string() + ", ve kterém import připravoval nová data, mezitím "
                               "někdo přejmenoval na " + moved.string() + ": program z něj nic neodstranil.\r\nNa "
                               "místě adresáře " + staging.string() + ", kde jej program hledal, je nyní symbolický "
                               "odkaz, který patří jinému uživateli (nobody); ani to program nezměnil."),
                std::string::npos)
          << c.what << ": " << r.message;
    } else if (fs::exists(moved)) {
      EXPECT_TRUE(fs::is_empty(moved)) << c.what;
    }
    fs::remove_all(meddling.folder);
    fs::remove_all(moved);
    fs::remove_all(pom);
  }
}

// The same from another user's process racing the import: it renames "pom"
// and "data-nova" away the moment each appears and puts a link in its
// place, and would a folder below "pom" too. The program folder and the
// data root are one folder that every user may write: the import makes its
// work folder among the user's own folders, never there, so only
// "data-nova" is ever swapped.
TEST_F(ImportSite, FoldersOfTheImportRacedByAnotherUsersSwapsLeadNothingElsewhere) {
  const MeddledSite site = meddledSite();
  const fs::path& elsewhere = site.elsewhere;
  ::chmod(program.c_str(), 0777);
  const fs::path pom = program / "pom", staging = stagingFolder();
  int done = 0, refused = 0;
  for (const bool swapStaging : {false, true})
    for (int round = 0; round < 3; ++round) {
      const auto before = restore(site);
      dialogs.clear();
      import::ImportResult r;
      {
        std::vector<fs::path> folders{pom, pom / "16", pom / "5"};
        if (swapStaging) folders.push_back(staging);
        const velan::testing::OtherUserSwaps race(folders, elsewhere);
        r = import::addTerritories(env(), files().v2);
      }
      bool stagingNamed = false;
      if (r.outcome == import::ImportOutcome::Done) {
        ++done;
        EXPECT_TRUE(snapshot(data()) == site.undisturbed) << round;
      } else {
        ++refused;
        // Named: the link found in place of the folder made (or, caught
        // between the other user's two steps, the folder gone).
        auto names = [&r](const fs::path& folder) {
          return r.message.rfind("Importu stojí v cestě " + folder.string() +
                                     ": program jej nevytvořil (je to symbolický odkaz)",
                                 0) == 0 ||
                 r.message.rfind("Adresář " + folder.string() + ", ", 0) == 0;
        };
        stagingNamed = swapStaging && names(staging);
        EXPECT_TRUE(stagingNamed) << r.message;
        EXPECT_EQ(r.message.find("disk"), std::string::npos) << r.message;
        EXPECT_TRUE(snapshot(data()) == before) << round;
      }
      EXPECT_TRUE(velan::testing::treeOf(elsewhere) == site.elsewhereBefore) << round;
      int swapped = 0;
      for (const auto& e : fs::directory_iterator(program))
        if (e.path().filename().string().find("-moved-") != std::string::npos) {
          ++swapped;
          fs::remove_all(e.path());
        }
      // The other user swapped the staging folder when the refusal names it
      // (one that ends first leaves no time to swap it), and never "pom".
      EXPECT_EQ(swapped, stagingNamed ? 1 : swapped) << round;
      EXPECT_GE(swapped, stagingNamed ? 1 : 0) << round;
      EXPECT_FALSE(fs::exists(fs::symlink_status(pom))) << round;
      fs::remove(staging);
    }
  EXPECT_EQ(done + refused, 6);
  std::cout << "imports done " << done << ", refused " << refused << "\n";
}

namespace {
// While phase 3 writes the versions: which of the run's folders the other
// user could make a file in, and their modes.
class PeekingProgress : public import::Progress {
 public:
  explicit PeekingProgress(std::vector<fs::path> folders) : folders_(std::move(folders)) {}
  std::vector<std::string> seen;

 protected:
  void showLabel1(const std::string& text) override {
    if (text.rfind("Fáze 3", 0) != 0) return;
    for (const fs::path& f : folders_) {
      struct stat st {};
      if (::stat(f.c_str(), &st) != 0) continue;
      const std::string made = velan::testing::asOtherUser([&] {
        const int fd = ::open((f / "planted").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) ::close(fd);
        return std::string(fd >= 0 ? "other user writes" : "private");
      });
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
      seen.push_back(f.filename().string() + " " + mode + " " + made);
    }
  }

 private:
  std::vector<fs::path> folders_;
};
}  // namespace

// The folders of a run are private while it works, whatever the umask or a
// default ACL of the shared folder; the new data folder takes the mode and
// group of the one it replaces, so other users keep what they had.
TEST_F(ImportSite, TheRunsFoldersArePrivateAndTheNewDataFolderKeepsTheModeAndGroupOfTheOld) {
  install();
  newDatabase(files().v1);
  ::chmod(program.c_str(), 0777);
  ASSERT_TRUE(velan::testing::grantOtherUserByDefault(program));
  ASSERT_EQ(::chown(data().c_str(), static_cast<uid_t>(-1), velan::testing::kOtherGroup), 0);
  ASSERT_EQ(::chmod(data().c_str(), 0777), 0);
  // A program folder that others write: the work folder lies among the
  // user's own folders.
  const fs::path pom = ownState() / "pom", staging = stagingFolder();
  for (const mode_t umask : {mode_t{0}, mode_t{077}})
    for (const bool newDb : {false, true}) {
      PeekingProgress peeking({pom, staging});
      import::ImportEnvironment e = env();
      import::ImportEnvironment peeked{e.programFolder, e.root, e.dialogs, peeking, {}, {}, {}, e.today, {}};
      dialogs.clear();
      if (newDb) dialogs.answerMessage(MessageAnswer::Ok);
      const mode_t previous = ::umask(umask);
      const auto r = newDb ? import::newDatabase(peeked, files().v2) : import::addTerritories(peeked, files().v2);
      ::umask(previous);
      ASSERT_EQ(r.outcome, import::ImportOutcome::Done) << r.message;
      std::vector<std::string> expected{"data-nova 1700 private"};
      if (!newDb) expected.insert(expected.begin(), "pom 0700 private");
      EXPECT_EQ(peeking.seen, expected) << umask << newDb;
      struct stat st {};
      ASSERT_EQ(::stat(data().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0777u) << umask << newDb;
      EXPECT_EQ(st.st_gid, velan::testing::kOtherGroup) << umask << newDb;
    }
}

namespace {
// Another user renames "data" away and puts a link of theirs to `target` in
// its place, the moment the import's work folder "pom" is made.
fs::path linkedData, linkTarget;
void linkDataWhenPomIsMade(const fs::path& p, platform::FolderStep step) {
  if (step != platform::FolderStep::Made || p.filename() != "pom" || linkedData.empty()) return;
  fs::rename(linkedData, linkedData.string() + ".x");
  velan::testing::putOtherUsersLink(linkTarget, linkedData);
  linkedData.clear();
}
}  // namespace

// "data" swapped by another user for a link to a private store of the
// importing user's, before a new database or the moment an added
// territory's work folder is made: the import refuses, naming the link and
// its owner, and the private store and the folders beside it stay as they
// were.
TEST_F(ImportSite, AnImportNeverFollowsAnotherUsersLinkInPlaceOfTheDataFolder) {
  install();
  newDatabase(files().v1);
  const fs::path hidden = dir / "private", target = hidden / "data";
  fs::create_directories(hidden);
  fs::copy(data(), target, fs::copy_options::recursive);
  fs::create_directories(hidden / "data-stara-00112233aabb");
  platform::writeFileAtomic(velan::platform::Location(hidden / "data-stara-00112233aabb" / "kept.txt"), "root's");
  ::chmod(hidden.c_str(), 0700);
  const auto hiddenBefore = velan::testing::treeOf(hidden);
  const std::string refusal =
      "Adresář " + data().string() +
      " je symbolický odkaz uživatele nobody.\r\nProgram pracuje s databází přes symbolický odkaz jen tehdy, když "
      "odkaz (i každý další na cestě k ní) patří uživateli, který program spouští, nebo správci systému "
      "(root).\r\nDatabáze zůstala beze změny.";
  for (const bool newDb : {true, false}) {
    SCOPED_TRACE(newDb ? "new database" : "added territories");
    dialogs.clear();
    import::ImportResult r;
    if (newDb) {
      fs::rename(data(), data().string() + ".x");
      velan::testing::putOtherUsersLink(target, data());
      dialogs.answerMessage(MessageAnswer::Ok);
      r = import::newDatabase(env(), files().v2);
    } else {
      linkedData = data();
      linkTarget = target;
      velan::testing::ScopedHook folderObserver(platform::setFolderObserver, linkDataWhenPomIsMade);
      r = import::addTerritories(env(), files().v2);
      folderObserver.restore();
      EXPECT_TRUE(linkedData.empty());  // swapped
    }
    EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
    EXPECT_EQ(r.message, refusal);
    EXPECT_TRUE(fs::is_symlink(data()));
    EXPECT_EQ(velan::testing::treeOf(hidden), hiddenBefore);
    fs::remove(data());
    fs::rename(data().string() + ".x", data());
  }
}

namespace {
fs::path gapFolder;
int noExchangeAndAFolderInTheGap(store::SwapStep step) {
  if (step == store::SwapStep::Exchange) return EINVAL;
  if (step == store::SwapStep::RenameIn) {
    fs::create_directory(gapFolder);
    velan::testing::giveToOtherUser(gapFolder);
  }
  return 0;
}
}  // namespace

// Where the exchange is refused and another user makes a folder under the
// data folder's name the moment the store was renamed away, the import says
// where the store is, not that it stayed unchanged.
TEST_F(ImportSite, AnImportCutOffFromTheDataFolderInTheMidstOfTheSwapSaysWhereTheStoreIs) {
  install();
  newDatabase(files().v1);
  const auto before = snapshot(data());
  gapFolder = data();
  velan::testing::ScopedHook swapHook(store::setSwapHook, noExchangeAndAFolderInTheGap);
  const auto r = import::addTerritories(env(), files().v2);
  swapHook.restore();
  // The store was renamed away to a name of the program's own.
  std::string retired;
  for (const auto& e : fs::directory_iterator(data().parent_path()))
    if (e.path().filename().string().starts_with("data-stara-")) retired = e.path().string();
  ASSERT_FALSE(retired.empty());
  EXPECT_EQ(r.outcome, import::ImportOutcome::Failed);
  EXPECT_EQ(r.message, "Adresář " + data().string() +
                           " nelze nahradit novými daty: během výměny se na jeho místě objevil adresář, který patří "
                           "jinému uživateli (nobody).\r\nDatabáze (bez nových dat) je nyní v adresáři " + retired +
                           "; co stojí na místě adresáře " + data().string() +
                           ", program nezměnil. Až na místě adresáře " + data().string() +
                           " nebude nic, program při dalším spuštění vrátí databázi na místo.");
  EXPECT_TRUE(snapshot(retired) == before);
  EXPECT_TRUE(fs::is_empty(data()));
}

// A program folder and a data folder that every user may write (with or
// without the setgid bit): whatever the umask, what the imports make there
// (the store's folders and files, the lock, the protocol) gives the folder's
// group what the folder gives it, and everyone else at most to read and
// enter, never to write.
TEST_F(ImportSite, WhatAnImportMakesWhereEveryoneWritesNeverGivesEveryoneWrite) {
  for (const char* octal : {"0777", "02777"}) {
    SCOPED_TRACE(octal);
    const auto mode = static_cast<mode_t>(std::stoul(octal, nullptr, 8));
    fs::remove_all(program);
    fs::create_directories(program);
    install();
    for (const fs::path& folder : {program, data()}) ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    const mode_t previous = ::umask(0);
    dialogs.clear();
    const auto made = import::newDatabase(env(), files().v1);
    const auto added = import::addTerritories(env(), files().v2);
    ::umask(previous);
    ASSERT_EQ(made.outcome, import::ImportOutcome::Done) << made.message;
    ASSERT_EQ(added.outcome, import::ImportOutcome::Done) << added.message;
    // The protocol is the user's own (the program folder is not the user's
    // alone): nothing of the run is left in the program folder but the store
    // and, where everyone may write the data folder, the old state of the
    // store, of which the run removed only what everyone could (the store's
    // folders only their group may write), kept and named.
    std::vector<fs::path> entries{lockFile()};
    std::string shown;
    for (const auto& m : dialogs.messages()) shown += m.text + "\n";
    for (const auto& e : fs::directory_iterator(program)) {
      if (e.path() == data() || e.path() == lockFile()) continue;
      EXPECT_TRUE(e.path().filename().string().starts_with("data-stara-")) << e.path();
      EXPECT_NE(shown.find("ponechal jej v adresáři " + e.path().string()), std::string::npos) << shown;
      EXPECT_NE(shown.find("ne všichni uživatelé smějí odstraňovat soubory"), std::string::npos) << shown;
    }
    EXPECT_TRUE(fs::exists(ownState() / "prot.lst"));
    for (const auto& e : fs::recursive_directory_iterator(data())) entries.push_back(e.path());
    for (const fs::path& e : entries) {
      struct stat st {};
      ASSERT_EQ(::lstat(e.c_str(), &st), 0) << e;
      EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << e;
      // The installed code list, carried into each new state, gains no right.
      if (e == data() / "cisel.dat") continue;
      // The mark is its writer's alone to write.
      if (e.filename() == store::kProgramMark) {
        EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u) << e;
        continue;
      }
      const mode_t shared = S_ISDIR(st.st_mode) ? (S_IRWXG | S_IROTH | S_IXOTH) : (S_IRGRP | S_IWGRP | S_IROTH);
      EXPECT_EQ(st.st_mode & shared, shared) << e;
    }
    EXPECT_GT(entries.size(), 20u);
  }
}

namespace {
// Damage that keeps a store of territories from being read whole, each
// made in the data folder `data`; what the program says of it, as the
// start-up and an import name it.
struct UnreadStore {
  const char* name;
  std::function<void(const fs::path& data)> damage;
  std::function<std::string(const fs::path& data)> said;
  const char* advice;
};
const char* const kFromBackup = "Obnovte adresář DATA ze zálohy.";
std::string missing(const fs::path& file) { return platform::missingFileText(platform::Location(file)); }
const UnreadStore kUnreadStores[] = {
    {"the imported code lists emptied",
     [](const fs::path& data) { platform::writeFileAtomic(platform::Location(data / "cisel1.dat"), ""); },
     [](const fs::path& data) {
       return "Soubor číselníků " + (data / "cisel1.dat").string() +
              " je poškozen: je prázdný, ačkoli databáze obsahuje katastrální území.";
     },
     kFromBackup},
    {"the imported code lists missing", [](const fs::path& data) { fs::remove(data / "cisel1.dat"); },
     [](const fs::path& data) { return missing(data / "cisel1.dat"); }, kFromBackup},
    {"the right types missing", [](const fs::path& data) { fs::remove(data / "16" / "tt16.dat"); },
     [](const fs::path& data) { return missing(data / "16" / "tt16.dat"); }, kFromBackup},
    {"the folder of the right types missing", [](const fs::path& data) { fs::remove_all(data / "16"); },
     [](const fs::path& data) { return missing(data / "16" / "tt16.dat"); }, kFromBackup},
    {"the parts of municipalities another member's alone",
     [](const fs::path& data) {
       const fs::path table = data / "19" / "tt19.dat";
       ASSERT_EQ(::chown(table.c_str(), 4241, 4241), 0);
       ASSERT_EQ(::chmod(table.c_str(), 0600), 0);
     },
     [](const fs::path& data) {
       const std::string table = (data / "19" / "tt19.dat").string();
       return "Soubor " + table + " nelze otevřít: chybí právo čtení souboru " + table;
     },
     "Požádejte vlastníka souboru nebo adresáře (nebo správce), ať vám chybějící právo dá."},
};
}  // namespace

// A store of territories that the program cannot read whole (its code
// lists emptied or missing, a common table missing, or one only another
// member may read), as the user whom permissions stop meets it: an
// addition is refused before it changes anything, saying what it could
// not read, since what it merged into would hold only the new file's; a
// new database asks, naming how many territories go, and "Storno" keeps
// everything; confirmed, it is the user's choice and founds anew.
TEST_F(ImportSite, OverAStoreThatCannotBeReadWholeAnAdditionIsRefusedAndANewDatabaseAsksFirst) {
  for (const UnreadStore& c : kUnreadStores) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(storeOfFirstVersion());
    const std::vector<std::string> codes = territories();
    ASSERT_EQ(codes.size(), 3u);
    velan::testing::giveToOtherUser(dir);
    c.damage(data());
    const auto before = velan::testing::treeOf(data());
    const std::string said = velan::testing::asOtherUser([&] {
      dialogs.clear();
      const auto added = import::addTerritories(env(), files().v2);
      std::string out = (added.outcome == import::ImportOutcome::Failed ? "refused: " : "imported: ") + added.message;
      dialogs.clear();
      dialogs.answerMessage(MessageAnswer::Cancel);
      const auto made = import::newDatabase(env(), files().v2);
      out += "\n" + std::string(made.outcome == import::ImportOutcome::NotStarted ? "cancelled: " : "made: ");
      for (const auto& m : dialogs.shown()) out += "[" + m.title + "] " + m.text;
      return out;
    });
    const std::string refusal = "refused: Katastrální území nelze přidat: databázi nelze celou přečíst.\r\n" + c.said(data());
    EXPECT_EQ(said.rfind(refusal, 0), 0u) << said;
    const std::string rest = std::string("\r\n") + c.advice + "\r\nDatabáze zůstala beze změny.\ncancelled: "
                             "[Založení nové databáze] opravdu chcete smazat všechna data a založit novou databázi?"
                             "\r\nPočet katastrálních území, která budou smazána: 3.";
    EXPECT_NE(said.find(rest), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.size() - rest.size()), rest) << said;
    EXPECT_EQ(velan::testing::treeOf(data()), before);

    const std::string founded = velan::testing::asOtherUser([&] {
      dialogs.clear();
      dialogs.answerMessage(MessageAnswer::Ok);
      const auto made = import::newDatabase(env(), files().v2);
      return made.outcome == import::ImportOutcome::Done ? std::string("made") : made.message;
    });
    EXPECT_EQ(founded, "made");
    for (const std::string& code : codes) EXPECT_EQ(versions(code), std::vector<std::string>{files().id2}) << code;
  }
}

namespace {
// Dialogs that answer the question of a new database while a clerk
// protects a territory folder ("chmod a-w") meanwhile.
struct ProtectingMeanwhile : FakeDialogs {
  fs::path folder;
  MessageAnswer message(std::string_view text, std::string_view title, platform::MessageButtons buttons) override {
    if (title == "Založení nové databáze") {
      EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    return FakeDialogs::message(text, title, buttons);
  }
};
}  // namespace

// A territory folder protected while the user is asked whether to delete
// all data: the new database is refused all the same once its run holds the
// lock, before it changes anything (a store of versions the user may not
// remove is no store that "ano" deletes).
TEST_F(ImportSite, ANewDatabaseOverAFolderProtectedWhileTheUserWasAskedIsRefused) {
  ASSERT_NO_FATAL_FAILURE(storeOfFirstVersion());
  const fs::path folder = data() / territories().front();
  velan::testing::giveToOtherUser(dir);
  const auto before = velan::testing::treeOf(data());
  struct stat was {};
  ASSERT_EQ(::stat(data().c_str(), &was), 0);
  const std::string said = velan::testing::asOtherUser([&] {
    ProtectingMeanwhile asked;
    asked.folder = folder;
    asked.answerMessage(MessageAnswer::Ok);
    import::ImportEnvironment e{program, root, asked, progress, {}, {}, {}, {}, {}};
    const auto r = import::newDatabase(e, files().v2);
    return (r.outcome == import::ImportOutcome::Failed ? "refused: " : "made: ") + r.message;
  });
  struct stat protectedFolder {}, now {};
  ASSERT_EQ(::stat(folder.c_str(), &protectedFolder), 0);
  EXPECT_EQ(said, "refused: Novou databázi nelze založit: verze v adresáři katastrálního území, který je chráněn "
                  "proti zápisu, nová databáze nesmaže.\r\nKatastrální území " +
                      folder.filename().string() + ": chybí právo zápisu do adresáře " + folder.string() + " " +
                      platform::ownerText(protectedFolder) +
                      ".\r\nAdresář je váš: právo zápisu mu vraťte příkazem chmod u+w " + folder.string() +
                      ".\r\nDatabáze zůstala beze změny.");
  ASSERT_EQ(::stat(data().c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, was.st_ino);
  EXPECT_EQ(velan::testing::treeOf(data()), before);
}

// Whether a database stands is what the data folder holds: common tables
// without territories are one (no territory goes), and a data folder that
// cannot be listed may hold any (how many cannot be told); "Storno" keeps
// everything either way.
TEST_F(ImportSite, ANewDatabaseAsksOverCommonTablesAloneAndOverADataFolderItCannotList) {
  struct Case {
    const char* name;
    bool listed;
    std::string count;
  };
  const Case cases[] = {
      {"common tables alone", true, "Počet katastrálních území, která budou smazána: 0."},
      {"a data folder that cannot be listed", false,
       "Počet katastrálních území, která budou smazána, nelze zjistit: adresář DATA nelze přečíst."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(storeOfFirstVersion());
    for (const std::string& code : territories()) fs::remove_all(data() / code);
    velan::testing::giveToOtherUser(dir);
    if (!c.listed) {
      ASSERT_EQ(::chmod(data().c_str(), 0311), 0);
    }
    const auto before = velan::testing::treeOf(data());
    const std::string said = velan::testing::asOtherUser([&] {
      dialogs.clear();
      dialogs.answerMessage(MessageAnswer::Cancel);
      const auto made = import::newDatabase(env(), files().v2);
      std::string out = made.outcome == import::ImportOutcome::NotStarted ? "cancelled:" : "made:";
      for (const auto& m : dialogs.shown()) out += " [" + m.title + "] " + m.text;
      return out;
    });
    EXPECT_EQ(said, "cancelled: [Založení nové databáze] opravdu chcete smazat všechna data a založit novou "
                    "databázi?\r\n" + c.count);
    EXPECT_EQ(velan::testing::treeOf(data()), before);
    ASSERT_EQ(::chmod(data().c_str(), 0755), 0);
  }
}
