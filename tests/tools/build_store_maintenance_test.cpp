// The version maintenance commands of the menu "Databáze KN" without
// windows: build-store runs them over a store that the generator's versions
// fill, prints what the program says and answers its questions, and exits 0
// when the command was done or had nothing to do, 1 when it was refused (an
// import holding the lock, a folder the user may not change, a wrong
// answer).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_messages.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/import_lock.h"
#include "store/staged_store.h"
#include "store/store_layout.h"
#include "store/table.h"
#include "support/other_user.h"
#include "support/program_fixture.h"
#include "support/program_store_testing.h"
#include "support/store_testing.h"

namespace {

namespace fs = std::filesystem;
using velan::testing::shownVersionDates;
using velan::testing::ToolRun;

struct BuildStoreMaintenance : ::testing::Test {
  fs::path dir = velan::testing::programFolder("velan-maintenance-tool-");
  fs::path data = dir / "root" / "data";
  std::vector<std::string> codes;

  // The generator's two versions of two territories; with `older`, each
  // territory gets a third, older version too (a copy of its first, dated
  // 1 January 2001).
  void build(bool older) {
    ASSERT_TRUE(velan::testing::buildGeneratedVersions(dir, "--territories 2 --parcels 30 --seed 5", 2));
    for (const std::string& name : velan::platform::listFolders(velan::platform::Location(data)))
      if (name.size() == 6) codes.push_back(name);
    ASSERT_EQ(codes.size(), 2u);
    if (!older) return;
    for (const std::string& code : codes) {
      const std::string first = shownVersionDates(dir, code)[0];
      const std::string id = first.substr(6, 2) + first.substr(3, 2) + first.substr(0, 2);
      for (const char* kind : {"t", "s"}) {
        const std::string end = std::string(kind) == "t" ? ".out" : ".sek";
        fs::copy_file(data / code / (kind + id + code + end), data / code / (kind + std::string("010101") + code + end));
      }
    }
  }
  void TearDown() override { fs::remove_all(dir); }

  // build-store with the maintenance arguments: what it printed (both
  // outputs) and its exit status. `copied`: the copy in `dir`/bin, which
  // another user may run wherever the build lies.
  ToolRun run(const std::string& args, bool copied = false) const {
    const fs::path program = (copied ? dir / "bin" : velan::testing::binFolder()) / "build-store";
    return velan::testing::runTool(program.string() + " --program-dir " + (dir / "prog").string() + " " + args +
                                   " 2>&1");
  }
  std::string said(const ToolRun& r) const {
    std::string out;
    for (const std::string& line : r.lines) out += line + "\n";
    return out;
  }
};

}  // namespace

TEST_F(BuildStoreMaintenance, TheListTheDatesTheMarksAndTheCount) {
  ASSERT_NO_FATAL_FAILURE(build(true));
  const std::vector<std::string> dates = shownVersionDates(dir, codes[0]);
  ASSERT_EQ(dates.size(), 3u);

  ToolRun r = run("--list-versions 2");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_NE(said(r).find("] Soubor " + (data / "SeznamKU.txt").string() + " vytvořen."), std::string::npos)
      << said(r);

  // The oldest date, as the dialog "Rušení verzí" chooses it, and a date
  // that names no version.
  r = run("--delete-dates 01.01.99");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(said(r).find("Verze 01.01.99 v databázi není."), std::string::npos) << said(r);
  r = run("--delete-dates '" + dates[0] + "' --answer ne");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_EQ(shownVersionDates(dir, codes[0]).size(), 3u);
  r = run("--delete-dates '" + dates[0] + "'");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_EQ(said(r),
            "[Rušení vybraných verzí] Chceš zrušit vybrané verze?\n  -> Ano\n[Rušení starých verzí] Staré verze "
            "zrušeny.\n");
  EXPECT_EQ(shownVersionDates(dir, codes[0]), (std::vector<std::string>{dates[1], dates[2]}));

  // The middle version of the first territory marked in the list.
  ASSERT_EQ(run("--list-versions").status, 0);
  std::string list = velan::platform::readFile(velan::platform::Location(data / "SeznamKU.txt"));
  const std::size_t line = list.find(codes[0] + " " + dates[1]);
  ASSERT_NE(line, std::string::npos) << list;
  list.insert(line, "x ");
  velan::platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), list);
  r = run("--delete-marked");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_NE(said(r).find("[Rušení starých verzí] Staré verze zrušeny."), std::string::npos) << said(r);
  EXPECT_EQ(shownVersionDates(dir, codes[0]), std::vector<std::string>{dates[2]});

  // The count is the answer of the input box, checked as typed there.
  r = run("--keep dva");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(said(r).find("[Chyba zadání] Musí být zadáno číslo."), std::string::npos) << said(r);
  r = run("--keep 1");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_NE(said(r).find("[Rušení starých verzí] Staré verze zrušeny. Zachována 1 nejnovější verze."),
            std::string::npos)
      << said(r);
  EXPECT_EQ(shownVersionDates(dir, codes[1]), std::vector<std::string>{dates[2]});
  r = run("--keep 1");
  EXPECT_EQ(r.status, 0) << said(r);
  EXPECT_NE(said(r).find("[Rušení starých verzí] Nebylo co rušit."), std::string::npos) << said(r);
  EXPECT_EQ(run("--keep").status, 2);
}

// While another run imports (it holds the lock of the data root), a
// deletion refuses and deletes nothing; where the user may not change the
// territory folders, it says which file, which right and whose the folder
// is.
TEST_F(BuildStoreMaintenance, RefusedWhileAnImportRunsAndWhereTheFoldersAreNotTheUsers) {
  ASSERT_NO_FATAL_FAILURE(build(false));
  {
    const velan::store::ImportLock importing(velan::store::testing::heldOpen(dir / "root"));
    ASSERT_TRUE(importing.held());
    const ToolRun r = run("--keep 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(said(r).find("[Rušení starých verzí] Do databáze právě importuje data jiný běh programu (zámek " +
                           (dir / "root" / "import.lock").string() +
                           ").\nVerze nebyly zrušeny; zrušte je, až skončí."),
              std::string::npos)
        << said(r);
    EXPECT_EQ(shownVersionDates(dir, codes[0]).size(), 2u);
  }
  // Another user, who may write the program folder and the data root (the
  // start-up asks it) but not the store's folders, which are root's.
  for (const fs::path& folder : {dir, dir / "prog", dir / "root"}) ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  ASSERT_TRUE(velan::testing::copyPrograms(dir / "bin", {"build-store"}));
  const std::string out = velan::testing::asOtherUser([&] {
    const ToolRun r = run("--keep 1", true);
    return "exit " + std::to_string(r.status) + "\n" + said(r);
  });
  const fs::path first = data / codes[0];
  struct stat folder {};
  ASSERT_EQ(::stat(first.c_str(), &folder), 0);
  const std::string oldest = shownVersionDates(dir, codes[0])[0];
  const std::string id = oldest.substr(6, 2) + oldest.substr(3, 2) + oldest.substr(0, 2);
  EXPECT_EQ(out.rfind("exit 1\n", 0), 0u) << out;
  EXPECT_NE(out.find("[Rušení starých verzí] Staré verze nelze zrušit.\nKatastrální území " + codes[0] + ", verze " +
                     oldest + ": soubor " + (first / ("s" + id + codes[0] + ".sek")).string() +
                     " nelze odstranit: chybí právo zápisu do adresáře " + first.string() + " " +
                     velan::platform::ownerText(folder) + "."),
            std::string::npos)
      << out;
  EXPECT_EQ(shownVersionDates(dir, codes[0]).size(), 2u);
  EXPECT_EQ(shownVersionDates(dir, codes[1]).size(), 2u);
}

// "--list-versions 2" orders the list by the territories' names, as text by
// character code (a name that begins with Č after one that begins with Z);
// without a number, or with 1, by their codes.
TEST_F(BuildStoreMaintenance, TheListIsOrderedByCodeOrByName) {
  ASSERT_NO_FATAL_FAILURE(build(false));
  // Names against the order of the codes.
  const fs::path table = data / "18" / "tt18.dat";
  velan::store::Table katuze;
  ASSERT_TRUE(velan::store::readTableFile(velan::platform::Location(table), katuze));
  for (int r = 1; r <= katuze.lastRecord(); ++r) {
    const std::string code = velan::platform::trim(katuze.get(velan::store::col::KATUZE::KOD, r));
    if (code == codes[0]) katuze.at(velan::store::col::KATUZE::NAZEV, r) = "Čáslav";
    if (code == codes[1]) katuze.at(velan::store::col::KATUZE::NAZEV, r) = "Zbraslav";
  }
  velan::store::writeTableFile(velan::platform::Location(table), katuze);
  const struct {
    const char* args;
    std::string first, second;
  } cases[] = {
      {"--list-versions", codes[0], codes[1]},
      {"--list-versions 1", codes[0], codes[1]},
      {"--list-versions 2", codes[1], codes[0]},
  };
  for (const auto& c : cases) {
    const ToolRun r = run(c.args);
    ASSERT_EQ(r.status, 0) << c.args << "\n" << said(r);
    std::vector<std::string> order;
    for (const std::string& line : velan::platform::splitLines(velan::platform::readFile(velan::platform::Location(data / "SeznamKU.txt"))))
      if (!line.empty()) order.push_back(line.substr(0, 6));
    EXPECT_EQ(order, (std::vector<std::string>{c.first, c.first, c.second, c.second})) << c.args;
  }
}

// A link in place of a territory folder (here another user's) is said as
// such and never followed; a deletion that cannot work there fails (exit 1)
// as the other refusals do, also when nothing else is left to delete.
TEST_F(BuildStoreMaintenance, ALinkInPlaceOfATerritoryFolderFailsTheDeletion) {
  ASSERT_NO_FATAL_FAILURE(build(false));
  const std::vector<std::string> dates = shownVersionDates(dir, codes[0]);
  ASSERT_EQ(dates.size(), 2u);
  const fs::path link = data / codes[1], elsewhere = dir / "jinde" / codes[1];
  fs::create_directories(elsewhere.parent_path());
  fs::rename(link, elsewhere);
  velan::testing::putOtherUsersLink(elsewhere, link);
  const auto before = velan::store::testing::filesBelow(elsewhere);
  const std::string refused = "Katastrální území " + codes[1] + ": adresář " + link.string() +
                              " je symbolický odkaz uživatele " + velan::platform::userName(velan::testing::kOtherUser) +
                              ".\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen "
                              "obyčejné soubory a adresáře.\n";
  const std::string title = "[Rušení starých verzí] ";
  ToolRun r = run("--keep 1");
  EXPECT_EQ(r.status, 1) << said(r);
  EXPECT_NE(said(r).find(title + "Staré verze zrušeny jen zčásti.\nZrušeno: 1 verze.\nKatastrální území " + codes[0] +
                         ", verze " + dates[0] + ".\nNezrušeno:\n" + refused),
            std::string::npos)
      << said(r);
  r = run("--keep 1");
  EXPECT_EQ(r.status, 1) << said(r);
  EXPECT_NE(said(r).find(title + "Staré verze nelze zrušit.\n" + refused), std::string::npos) << said(r);
  EXPECT_EQ(said(r).find("Nebylo co rušit."), std::string::npos) << said(r);
  EXPECT_EQ(velan::store::testing::filesBelow(elsewhere), before);
}

// Where the start-up runs without the database (a table that another
// member's rights keep from the user, imported code lists cut short), the
// program offers no version maintenance: each command says so after the
// start-up's message and does nothing (exit 1). A missing right is said
// with whose the file is, and the advice is to get the right, not a
// backup.
TEST_F(BuildStoreMaintenance, WithoutItsDatabaseNoCommandDoesItsWork) {
  ASSERT_NO_FATAL_FAILURE(build(true));
  const velan::testing::TestUser user = velan::testing::groupMember(4242, 022);
  const std::string notDone = "Příkaz nebyl proveden: program běží bez databáze, databáze zůstala beze změny.";
  struct Case {
    const char* what;
    const char* file;  // the file damaged, in the data folder
    // Damages the file; returns what the start-up says.
    std::function<std::string(const fs::path& file)> damage;
  };
  const Case cases[] = {
      {"a table of another member's that the user may not read", "19/tt19.dat",
       [](const fs::path& table) {
         (void)::chown(table.c_str(), velan::testing::kOtherUser, velan::testing::kOtherGroup);
         (void)::chmod(table.c_str(), 0600);
         struct stat status {};
         (void)::stat(table.c_str(), &status);
         return "Soubor " + table.string() + " nelze otevřít: chybí právo čtení souboru " + table.string() + " " +
                velan::platform::ownerText(status) +
                ".\nProgram poběží bez databáze; požádejte vlastníka souboru nebo adresáře (nebo správce), ať vám "
                "chybějící právo dá, a program spusťte znovu.";
       }},
      {"imported code lists cut short", "cisel1.dat",
       [](const fs::path& lists) {
         const std::string whole = velan::platform::readFile(velan::platform::Location(lists));
         velan::platform::writeFileAtomic(velan::platform::Location(lists), whole.substr(0, whole.size() - 4));
         return "Soubor číselníků " + lists.string() +
                " je poškozen: chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen).\nProgram poběží bez "
                "databáze; obnovte adresář DATA ze zálohy.";
       }},
  };
  ASSERT_TRUE(velan::testing::copyPrograms(dir / "bin", {"build-store"}));
  for (const auto& e : fs::recursive_directory_iterator(dir)) (void)::lchown(e.path().c_str(), user.uid, user.gid);
  (void)::lchown(dir.c_str(), user.uid, user.gid);
  const std::string oldest = shownVersionDates(dir, codes[0])[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = data / c.file;
    const std::string bytes = velan::platform::readFile(velan::platform::Location(file));
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string said = c.damage(file);
    const auto damaged = velan::store::testing::filesBelow(data);
    for (const std::string& args : {std::string("--list-versions"), std::string("--keep 1"),
                                    "--delete-dates '" + oldest + "'", std::string("--delete-marked")}) {
      SCOPED_TRACE(args);
      const std::string out = velan::testing::asUser(user, [&] {
        const ToolRun r = run(args, true);
        return "exit " + std::to_string(r.status) + "\n" + this->said(r);
      });
      EXPECT_EQ(out, "exit 1\n[Chyba VELAN] " + said + "\n" + notDone + "\n");
      EXPECT_EQ(velan::store::testing::filesBelow(data), damaged);
    }
    EXPECT_FALSE(fs::exists(data / "SeznamKU.txt"));
    // Mended, the store is as it was.
    fs::remove(file);
    velan::testing::putFile(file, bytes);
    (void)::chown(file.c_str(), before.st_uid, before.st_gid);
    (void)::chmod(file.c_str(), before.st_mode & 07777);
  }
  // And the commands work again.
  const std::string out = velan::testing::asUser(user, [&] {
    const ToolRun r = run("--keep 1", true);
    return "exit " + std::to_string(r.status) + "\n" + said(r);
  });
  EXPECT_EQ(out.rfind("exit 0\n", 0), 0u) << out;
  EXPECT_EQ(shownVersionDates(dir, codes[0]).size(), 1u);
}
