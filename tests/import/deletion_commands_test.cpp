// The version maintenance commands: their questions, input checks and
// messages, and the state of the dialog "Rušení verzí"; what the file
// system refuses, the import lock, and a data folder replaced by another
// user's link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/deletion_commands.h"
#include "platform/dialogs_fake.h"
#include "platform/atomic.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "store/catalogue.h"
#include "store/import_lock.h"
#include "store/all_territory_rows.h"
#include "store/staged_store.h"
#include "store/version_deletion.h"
#include "store/table.h"
#include "support/lock_probe.h"
#include "support/other_user.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace velan;
using platform::FakeDialogs;
using platform::MessageAnswer;

namespace {

// What the deletion by the date 10.02.24 says of Beta, whose only version
// it is.
const std::string kBetaStays =
    "\r\nKatastrální území 610002: verze 10.02.24 zůstává, je to jeho nejnovější celá verze.";

struct Maintenance : ::testing::Test {
  // The data folder in a data root of its own, which holds the import lock.
  const velan::testing::TempFolder tmp;
  fs::path root = tmp.path() / "root";
  fs::path data = root / "data";
  FakeDialogs dialogs;
  int busy = 0;
  import::MaintenanceEnvironment env{store::testing::openPlaces(root), dialogs,
                                     [this](bool on) { busy += on ? 1 : -1; }};

  void SetUp() override {
    add("610001", {"230105", "240210", "250315"});
    add("610002", {"240210"});
    store::Table katuze;
    katuze.dimension(2, 2);
    katuze.at(0, 1) = "610001";
    katuze.at(2, 1) = "Alfa";
    katuze.at(0, 2) = "610002";
    katuze.at(2, 2) = "Beta";
    fs::create_directories(data / "18");
    store::writeTableFile(velan::platform::Location(data / "18" / "tt18.dat"), katuze);
  }
  void add(const std::string& code, const std::vector<std::string>& ids) {
    fs::create_directories(data / code);
    // Whole query files, their section indexes lost (the loaders walk them).
    for (const auto& id : ids) fs::remove(store::testing::writeEmptyVersion(data, std::stoll(code), id).sectionIndex);
  }
  std::vector<std::string> versions(const std::string& code) {
    std::vector<std::string> ids;
    store::ZjistiVerze(velan::platform::Location(data / code), ids);
    return ids;
  }
  std::string lastMessage() const { return dialogs.shown().empty() ? "" : dialogs.shown().back().text; }
  // A deletion asked with its question answered Yes.
  import::MaintenanceOutcome confirmed(const std::function<import::MaintenanceOutcome()>& command) {
    dialogs.answerMessage(MessageAnswer::Yes);
    return command();
  }
  // "Rušení starých verzí (ponechání ...)" keeping one version, confirmed.
  import::MaintenanceOutcome keepingOne() {
    dialogs.answerInput("1");
    return confirmed([this] { return import::rusAzNaPocet(env); });
  }
  // The three deletions, each confirmed: by count (keeping one), by the
  // list, and by the dates of `choice`.
  struct Deletion {
    const char* command;
    std::function<import::MaintenanceOutcome()> run;
  };
  std::vector<Deletion> everyDeletion(const import::VersionDeletionChoice& choice) {
    return {
        {"by count", [this] { return keepingOne(); }},
        {"by the list", [this] { return confirmed([this] { return import::rusPodleSeznamu(env); }); }},
        {"by dates", [this, &choice] { return confirmed([this, &choice] { return choice.confirm(env); }); }},
    };
  }
  // "Rušení starých verzí (ponechání ...)" keeping one, run by a member of
  // the group (uid 4242, umask 022): refused or done, the title of its last
  // message (`titled`) and the message.
  std::string memberKeepingOne(bool titled = false) const {
    return velan::testing::asUser(velan::testing::groupMember(4242, 022), [&] {
      FakeDialogs member;
      member.answerInput("1");
      member.answerMessage(MessageAnswer::Yes);
      const auto outcome = import::rusAzNaPocet({store::testing::openPlaces(root), member, {}});
      return std::string(outcome == import::MaintenanceOutcome::Refused ? "odmítnuto\n" : "provedeno\n") +
             (titled ? member.shown().back().title + "\n" : "") + member.shown().back().text;
    });
  }
  // What a deletion says of the territory `code` whose folder is a link of
  // the user `owner`.
  std::string linkRefusal(const std::string& code, uid_t owner) const {
    return "Katastrální území " + code + ": adresář " + (data / code).string() + " je symbolický odkaz uživatele " +
           platform::userName(owner) +
           ".\r\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen obyčejné soubory a "
           "adresáře.";
  }
};

}  // namespace

TEST_F(Maintenance, CountIsCheckedConfirmedAndRepeatedAsTyped) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"", ""}, {"dva", "Musí být zadáno číslo."}, {"0", "Musí být zadáno kladné číslo."},
               {"-2", "Musí být zadáno kladné číslo."}, {"0.4", "Musí být zadáno kladné číslo."}};
  for (const Case& c : cases) {
    dialogs.clear();
    dialogs.answerInput(c.typed);
    import::rusAzNaPocet(env);
    EXPECT_EQ(lastMessage(), c.typed[0] ? c.message : "Zadej počet nejnovějších zachovaných verzí") << c.typed;
    if (c.typed[0]) {
      EXPECT_EQ(dialogs.shown().back().title, "Chyba zadání");
    }
  }
  EXPECT_EQ(versions("610001").size(), 3u);

  // "No" to the confirmation deletes nothing.
  dialogs.clear();
  dialogs.answerInput("1");
  dialogs.answerMessage(MessageAnswer::No);
  import::rusAzNaPocet(env);
  EXPECT_EQ(dialogs.shown().back().text, "Chceš zrušit staré verze?");
  EXPECT_EQ(versions("610001").size(), 3u);

  dialogs.clear();
  dialogs.answerInput(" 1.5 ");  // rounds to 2, half to even
  dialogs.answerMessage(MessageAnswer::Yes);
  import::rusAzNaPocet(env);
  // The number kept is said, not the text typed: Beta holds only one.
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny. Zachovány nejvýše 2 nejnovější verze; méně jich zůstalo v "
                           "katastrálních územích, která víc celých verzí neměla: 610002 (1).");
  EXPECT_EQ(dialogs.shown().back().title, "Rušení starých verzí");
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"240210", "250315"}));

  dialogs.clear();
  dialogs.answerInput("2");
  dialogs.answerMessage(MessageAnswer::Yes);
  import::rusAzNaPocet(env);
  EXPECT_EQ(lastMessage(), "Nebylo co rušit.");
  EXPECT_EQ(busy, 0);
}

TEST_F(Maintenance, ListIsWrittenAndDeletedByItsMarks) {
  dialogs.answerMessage(MessageAnswer::Yes);
  import::rusPodleSeznamu(env);
  EXPECT_EQ(lastMessage(), "Neexistuje soubor SeznamKU.txt.");

  // The message says where the list is and what to do with it; the user
  // marks a line of the written list as it says.
  dialogs.clear();
  import::vytvorSeznamVerzi(env, 2);
  EXPECT_EQ(lastMessage(), "Soubor " + data.string() +
                               "/SeznamKU.txt vytvořen.\r\nVerze ke zrušení v něm označte písmenem x na začátku "
                               "řádku, soubor uložte a zvolte „Rušení starých verzí  podle seznamu“.");
  std::string list = platform::readFile(velan::platform::Location(data / "SeznamKU.txt"));
  const std::size_t line = list.find("610001 10.02.24");
  ASSERT_NE(line, std::string::npos) << list;
  list.insert(line, "x ");
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), list);
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::No);
  import::rusPodleSeznamu(env);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(versions("610001").size(), 3u);
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Yes);
  import::rusPodleSeznamu(env);
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.");
  EXPECT_EQ(versions("610001").size(), 2u);

  fs::remove(data / "18" / "tt18.dat");
  dialogs.clear();
  import::vytvorSeznamVerzi(env, 1);
  EXPECT_EQ(lastMessage(), "Nepodařilo se vytvořit seznam verzí.\r\nSoubor " + (data / "18" / "tt18.dat").string() +
                               " neexistuje.");
}

TEST_F(Maintenance, AListThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  // "SeznamKU.txt" cannot be replaced: a folder of that name holds a file.
  fs::create_directories(data / "SeznamKU.txt");
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt" / "keep"), "x");
  import::vytvorSeznamVerzi(env, 1);
  EXPECT_EQ(lastMessage().rfind("Nepodařilo se vytvořit seznam verzí.\r\nSoubor ", 0), 0u) << lastMessage();
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "SeznamKU.txt" / "keep")), "x");
  EXPECT_EQ(busy, 0);
}

TEST_F(Maintenance, DateChoiceRefusesTheNewestAndRepeats) {
  import::VersionDeletionChoice c;
  ASSERT_TRUE(c.load(env));
  ASSERT_EQ(c.versions().size(), 3u);
  EXPECT_EQ(c.versions()[0].date, "15.03.25");
  EXPECT_FALSE(c.choose(0));  // the store's newest
  EXPECT_TRUE(c.choose(1));
  EXPECT_FALSE(c.choose(1));
  EXPECT_TRUE(c.choose(2));
  EXPECT_EQ(c.chosenIds(), "240210;230105");
  EXPECT_EQ(c.chosen()[1].key, "2");
  c.unchoose(0);
  EXPECT_EQ(c.chosenIds(), "230105");
  EXPECT_TRUE(c.choose(1));
  EXPECT_EQ(c.chosen()[1].key, "3");

  dialogs.answerMessage(MessageAnswer::Yes);
  EXPECT_EQ(c.confirm(env), import::MaintenanceOutcome::Done);
  EXPECT_EQ(dialogs.shown()[0].text, "Chceš zrušit vybrané verze?");
  EXPECT_EQ(dialogs.shown()[0].title, "Rušení vybraných verzí");
  // 240210 is the only (newest) version of 610002 and stays, said.
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.\r\nKatastrální území 610002: verze 10.02.24 zůstává, je to jeho "
                           "nejnovější celá verze.");
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"240210"});

  // A store without any version: both lists stay empty.
  const fs::path emptyRoot = tmp.path() / "empty";
  fs::create_directories(emptyRoot / "data");
  import::VersionDeletionChoice empty;
  EXPECT_TRUE(empty.load({store::testing::openPlaces(emptyRoot), dialogs, {}}));
  EXPECT_TRUE(empty.versions().empty());
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Yes);
  empty.confirm(env);
  EXPECT_EQ(lastMessage(), "Nebylo co rušit.");
}

// Where a version of the store's newest date is not whole (Beta's
// 15.03.25: its query file gone, its index kept), that date may be chosen:
// it goes where it is not whole, never where it is a territory's newest
// whole version, and the command does not say that there was nothing to
// delete.
TEST_F(Maintenance, TheNewestDateIsChosenWhereAVersionOfItIsNotWhole) {
  store::testing::writeEmptyVersion(data, 610002, "250315");
  fs::remove(data / "610002" / "t250315610002.out");
  import::VersionDeletionChoice c;
  ASSERT_TRUE(c.load(env));
  ASSERT_EQ(c.versions()[0].date, "15.03.25");
  EXPECT_TRUE(c.choose(0));
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Yes);
  EXPECT_EQ(c.confirm(env), import::MaintenanceOutcome::Done);
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.\r\nKatastrální území 610001: verze 15.03.25 zůstává, je to jeho "
                           "nejnovější celá verze.\r\nKatastrální území 610002 se nyní otevírá ve verzi 10.02.24; "
                           "údaje k datu 15.03.25 budou zpět, až export k tomuto datu přidáte znovu.");
  EXPECT_FALSE(fs::exists(data / "610002" / "s250315610002.sek"));
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"230105", "240210", "250315"}));
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"240210"});
}

// A territory folder gone that the version list names: a deletion had
// nothing to delete there and says so truthfully, naming it after what it
// did ("Nepřečteno: ..."), not a deletion done only in part; and, as a
// territory left out, it ends the command refused (exit 1 of build-store).
// A version not whole in a territory that no mark reaches is named by the
// deletion by the list as by the others.
TEST_F(Maintenance, WhatADeletionLeftIsNamedAfterWhatItDid) {
  store::Table katuze;
  katuze.dimension(2, 3);
  for (int r = 1; r <= 3; ++r) katuze.at(0, r) = "61000" + std::to_string(r);
  store::writeTableFile(velan::platform::Location(data / "18" / "tt18.dat"), katuze);
  platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), "610001 250315\r\n610003 250315\r\n");
  const std::string gone = "\r\nKatastrální území 610003, jehož adresář " + (data / "610003").string() +
                           " neexistuje, je vyřazeno ze seznamu verzí VerzeKU.txt i z tabulek všech katastrálních "
                           "území.";
  dialogs.answerInput("2");
  EXPECT_EQ(confirmed([this] { return import::rusAzNaPocet(env); }), import::MaintenanceOutcome::Done);
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny. Zachovány nejvýše 2 nejnovější verze; méně jich zůstalo v "
                           "katastrálních územích, která víc celých verzí neměla: 610002 (1)." + gone);
  EXPECT_EQ(versions("610001"), (std::vector<std::string>{"240210", "250315"}));

  // Beta's only version lost its query file's first section header.
  const fs::path beta = data / "610002" / "t240210610002.out";
  {
    std::ofstream f(beta, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    f.write("XXXXXXXX", 8);
  }
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), "x 610001 10.02.24   Alfa\r\n");
  dialogs.clear();
  EXPECT_EQ(confirmed([this] { return import::rusPodleSeznamu(env); }), import::MaintenanceOutcome::Refused);
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.\r\nNepřečteno: 610002: Soubor " + beta.string() +
                               " je poškozen: sekce PAR je poškozena nebo neúplná: verze 10.02.24 není celá. " +
                               std::string(store::kNotWholeAdvice));
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
}

// A deletion that the file system refuses in part says what went and what
// could not, with the file, the missing right and whose the folder is; one
// that it refuses wholly says only what could not. Neither is "nothing to
// delete".
TEST_F(Maintenance, WhatCouldNotBeDeletedIsSaidBesideWhatWent) {
  using velan::testing::kGroupOfTwo;
  add("610002", {"250101"});
  for (const auto& [code, mode] : {std::pair{"610001", 02750}, std::pair{"610002", 02770}}) {
    ASSERT_EQ(::chown((data / code).c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod((data / code).c_str(), static_cast<mode_t>(mode)), 0);
  }
  { const store::ImportLock made(store::testing::heldOpen(root)); }  // the lock file that every member opens
  struct stat alfa {};
  ASSERT_EQ(::stat((data / "610001").c_str(), &alfa), 0);
  const std::string refused = "Katastrální území 610001, verze 05.01.23, 10.02.24: soubor " +
                              (data / "610001" / "t230105610001.out").string() +
                              " nelze odstranit: chybí právo zápisu do adresáře " + (data / "610001").string() + " " +
                              platform::ownerText(alfa) + ".";
  const auto keepOne = [&] { return memberKeepingOne(true); };
  EXPECT_EQ(keepOne(), "odmítnuto\nRušení starých verzí\nStaré verze zrušeny jen zčásti.\r\nZrušeno: 1 verze.\r\n"
                       "Katastrální území 610002, verze 10.02.24.\r\nNezrušeno:\r\n" +
                           refused);
  EXPECT_EQ(keepOne(), "odmítnuto\nRušení starých verzí\nStaré verze nelze zrušit.\r\n" + refused);
  EXPECT_EQ(versions("610001").size(), 3u);
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"250101"});
}

// While an import holds the lock of the data root (it copies the store and
// swaps the copy in), no deletion runs: each says that an import is running
// and deletes nothing.
TEST_F(Maintenance, WhileAnImportHoldsTheLockNothingIsDeleted) {
  ASSERT_TRUE(store::ZapisSeznamKU(store::testing::heldOpen(data), 1));
  std::string list = platform::readFile(velan::platform::Location(data / "SeznamKU.txt"));
  list.insert(list.find("610001 10.02.24"), "x ");
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), list);
  import::VersionDeletionChoice choice;
  ASSERT_TRUE(choice.load(env));
  ASSERT_TRUE(choice.choose(1));

  const store::ImportLock importing(store::testing::heldOpen(root));
  ASSERT_TRUE(importing.held());
  const std::string said = "Do databáze právě importuje data jiný běh programu (zámek " +
                           (root / "import.lock").string() +
                           ").\r\nVerze nebyly zrušeny; zrušte je, až skončí.";
  for (const auto& c : everyDeletion(choice)) {
    dialogs.clear();
    EXPECT_EQ(c.run(), import::MaintenanceOutcome::Refused) << c.command;
    EXPECT_EQ(lastMessage(), said) << c.command;
    EXPECT_EQ(dialogs.shown().back().title, "Rušení starých verzí") << c.command;
    EXPECT_EQ(versions("610001").size(), 3u) << c.command;
  }
  EXPECT_EQ(busy, 0);
}

// Another member's import while the list of versions is made. One that
// holds the lock of the data root (it copied the store before and swaps the
// copy in after): the command says that an import is running and writes
// nothing, so the older list that stands after the import is not taken for
// the one it made. One that comes the moment the command reaches the data
// folder, taking the lock as imports do: the list the command says it made
// is in the store after it.
TEST_F(Maintenance, AListMadeWhileAnImportRunsIsInTheStoreAfterItOrSaidNotMade) {
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), "older");
  {
    const store::ImportLock importing(store::testing::heldOpen(root));
    ASSERT_TRUE(importing.held());
    store::StagedStore staged(store::testing::heldOpen(root), store::StagedStore::Start::Copy);
    EXPECT_EQ(import::vytvorSeznamVerzi(env, 1), import::MaintenanceOutcome::Refused);
    staged.commit();
  }
  EXPECT_EQ(lastMessage(), "Nepodařilo se vytvořit seznam verzí.\r\nDo databáze právě importuje data jiný běh programu "
                           "(zámek " + (root / "import.lock").string() +
                               ").\r\nSeznam verzí vytvořte znovu, až skončí.");
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "SeznamKU.txt")), "older");

  store::testing::StoreSwapsAtReach swaps(root);
  swaps.arm(1, 0, true);
  dialogs.clear();
  EXPECT_EQ(import::vytvorSeznamVerzi(env, 1), import::MaintenanceOutcome::Done) << lastMessage();
  EXPECT_EQ(swaps.reaches(), 1);
  EXPECT_EQ(swaps.refused(), 1) << "the import waits for the command";
  EXPECT_EQ(lastMessage(), import::seznamVytvorenText(data));
  EXPECT_NE(platform::readFile(velan::platform::Location(data / "SeznamKU.txt")).find("610001 15.03.25"),
            std::string::npos);
  EXPECT_EQ(busy, 0);
}

// The data folder is reached afresh by every command, as the start-up
// reaches it: one that another user replaced by a link of theirs after the
// program started is refused in the start-up's words, and the store the
// link leads to is left as it was.
TEST_F(Maintenance, ADataFolderReplacedByAnotherUsersLinkIsRefused) {
  import::VersionDeletionChoice choice;
  ASSERT_TRUE(choice.load(env));
  ASSERT_TRUE(choice.choose(1));
  // Another member's store, which the link leads to.
  const fs::path other = root / "cizi" / "data";
  fs::create_directories(other.parent_path());
  fs::copy(data, other, fs::copy_options::recursive);
  ASSERT_TRUE(store::ZapisSeznamKU(store::testing::heldOpen(other), 1));
  std::string list = platform::readFile(velan::platform::Location(other / "SeznamKU.txt"));
  list.insert(list.find("610001 10.02.24"), "x ");
  platform::writeFileAtomic(velan::platform::Location(other / "SeznamKU.txt"), list);
  const auto before = store::testing::filesBelow(other);
  fs::rename(data, root / "puvodni");
  velan::testing::putOtherUsersLink(other, data);

  std::string startup;
  try {
    (void)env.places->data();
  } catch (const platform::FileError& e) {
    startup = e.what();
  }
  ASSERT_NE(startup.find("symbolický odkaz"), std::string::npos) << startup;
  const struct {
    const char* command;
    std::function<import::MaintenanceOutcome()> run;
    std::string said;
  } commands[] = {
      {"the list", [&] { return import::vytvorSeznamVerzi(env, 1); }, "Nepodařilo se vytvořit seznam verzí.\r\n" + startup},
      {"by count", [&] { return keepingOne(); }, startup},
      {"by the list", [&] { return confirmed([&] { return import::rusPodleSeznamu(env); }); }, startup},
      {"by dates", [&] { return confirmed([&] { return choice.confirm(env); }); }, startup},
      {"the dates' dialog",
       [&] {
         import::VersionDeletionChoice again;
         return again.load(env) ? import::MaintenanceOutcome::Done : import::MaintenanceOutcome::Refused;
       },
       startup},
  };
  for (const auto& c : commands) {
    dialogs.clear();
    EXPECT_EQ(c.run(), import::MaintenanceOutcome::Refused) << c.command;
    EXPECT_EQ(lastMessage(), c.said) << c.command;
  }
  EXPECT_EQ(store::testing::filesBelow(other), before);
  EXPECT_EQ(busy, 0);
}

// A link in place of a territory folder, the user's own or another user's,
// is never followed: each deletion says whose link it is and fails, as the
// other refusals do, never "Nebylo co rušit.".
TEST_F(Maintenance, ALinkInPlaceOfATerritoryFolderFailsEveryDeletion) {
  // Each real territory holds its newest version only; the folder that the
  // link of 610003 leads to holds two.
  for (const char* id : {"230105", "240210"}) fs::remove(data / "610001" / ("t" + std::string(id) + "610001.out"));
  const fs::path elsewhere = root / "jinde" / "610003";
  fs::create_directories(elsewhere);
  for (const char* id : {"230105", "250315"})
    platform::writeFileAtomic(velan::platform::Location(elsewhere / ("t" + std::string(id) + "610003.out")), "q");
  const auto before = store::testing::filesBelow(elsewhere);
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), "x 610003 05.01.23   Gama\r\n");
  import::VersionDeletionChoice choice;
  ASSERT_TRUE(choice.load(env));
  ASSERT_TRUE(choice.choose(1));  // 10.02.24, the newest of 610002
  for (const bool other : {false, true}) {
    fs::remove(data / "610003");
    fs::create_directory_symlink(elsewhere, data / "610003");
    if (other) velan::testing::giveToOtherUser(data / "610003");
    for (const auto& c : everyDeletion(choice)) {
      dialogs.clear();
      EXPECT_EQ(c.run(), import::MaintenanceOutcome::Refused) << c.command << " " << other;
      EXPECT_EQ(lastMessage(), "Staré verze nelze zrušit.\r\n" +
                                   linkRefusal("610003", other ? velan::testing::kOtherUser : ::geteuid()) +
                                   (c.command == std::string("by dates") ? kBetaStays : ""))
          << c.command << " " << other;
    }
  }
  EXPECT_EQ(store::testing::filesBelow(elsewhere), before);
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"240210"});
}

// A deletion message names at most ten territories in each of its lists,
// then how many more there are.
TEST_F(Maintenance, AtMostTenTerritoriesAreNamedInEachListOfADeletionMessage) {
  const fs::path elsewhere = root / "jinde";
  fs::create_directories(elsewhere);
  const struct {
    int deleted, linked;
    std::string moreDeleted, moreLinked;
  } cases[] = {
      {10, 1, "", ""},
      {11, 15, "\r\n… a další 1 katastrální území.", "\r\n… a další 5 katastrálních území."},
  };
  for (const auto& c : cases) {
    std::vector<fs::path> territories;
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().size() == 6) territories.push_back(e.path());
    for (const fs::path& t : territories) fs::remove_all(t);
    std::string went, refused;
    for (int i = 1; i <= c.deleted; ++i) {
      const std::string code = std::to_string(620000 + i);
      add(code, {"230105", "250315"});
      if (i <= 10) went += "\r\nKatastrální území " + code + ", verze 05.01.23.";
    }
    for (int i = 1; i <= c.linked; ++i) {
      const std::string code = std::to_string(630000 + i);
      fs::create_directory_symlink(elsewhere, data / code);
      if (i <= 10) refused += "\r\n" + linkRefusal(code, ::geteuid());
    }
    dialogs.clear();
    EXPECT_EQ(keepingOne(), import::MaintenanceOutcome::Refused) << c.deleted;
    EXPECT_EQ(lastMessage(), "Staré verze zrušeny jen zčásti.\r\nZrušeno: " + std::to_string(c.deleted) + " verzí." +
                                 went + c.moreDeleted + "\r\nNezrušeno:" + refused + c.moreLinked)
        << c.deleted;
  }
}

// A territory folder that the user may not read, or may read but not
// enter, is never passed by as one without anything to delete: every
// deletion refuses it, saying the right that is missing and whose the
// folder is.
TEST_F(Maintenance, ATerritoryFolderTheUserMayNotReadFailsEveryDeletion) {
  using velan::testing::kGroupOfTwo;
  ASSERT_EQ(::chown((data / "610002").c_str(), 0, kGroupOfTwo), 0);
  ASSERT_EQ(::chmod((data / "610002").c_str(), 02770), 0);
  { const store::ImportLock made(store::testing::heldOpen(root)); }  // the lock file that every member opens
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), "x 610001 05.01.23   Alfa\r\n");
  import::VersionDeletionChoice choice;
  ASSERT_TRUE(choice.load(env));
  ASSERT_TRUE(choice.choose(1));  // 10.02.24
  const struct {
    const char* command;
    const char* count;  // typed into the input box, if the command asks
    std::function<import::MaintenanceOutcome(const import::MaintenanceEnvironment&)> run;
  } commands[] = {
      {"by count", "1", [](const import::MaintenanceEnvironment& e) { return import::rusAzNaPocet(e); }},
      {"by the list", nullptr, [](const import::MaintenanceEnvironment& e) { return import::rusPodleSeznamu(e); }},
      {"by dates", nullptr, [&](const import::MaintenanceEnvironment& e) { return choice.confirm(e); }},
  };
  const fs::path alfa = data / "610001";
  for (const auto& [mode, right] : {std::pair{02700, "čtení"}, std::pair{02740, "vstupu do"}}) {
    ASSERT_EQ(::chown(alfa.c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(alfa.c_str(), static_cast<mode_t>(mode)), 0);
    struct stat folder {};
    ASSERT_EQ(::stat(alfa.c_str(), &folder), 0);
    for (const auto& c : commands) {
      const std::string said = velan::testing::asUser(velan::testing::groupMember(4242, 022), [&] {
        FakeDialogs member;
        if (c.count) member.answerInput(c.count);
        member.answerMessage(MessageAnswer::Yes);
        const auto outcome = c.run({store::testing::openPlaces(root), member, {}});
        return std::string(outcome == import::MaintenanceOutcome::Refused ? "odmítnuto\n" : "provedeno\n") +
               member.shown().back().text;
      });
      EXPECT_EQ(said, "odmítnuto\nStaré verze nelze zrušit.\r\nKatastrální území 610001: adresář " + alfa.string() +
                          " nelze přečíst: chybí právo " + right + " adresáře " + alfa.string() + " " +
                          platform::ownerText(folder) + "." +
                          (c.command == std::string("by dates") ? kBetaStays : ""))
          << c.command << " " << right;
    }
  }
  ASSERT_EQ(::chmod(alfa.c_str(), 0755), 0);
  EXPECT_EQ(versions("610001").size(), 3u);
}

// While a real command holds the lock of the data root (a deletion by
// count, by the list or by dates, the writing of the list of versions),
// another member's deletion is refused, told what that command does, and
// deletes nothing.
TEST_F(Maintenance, AnotherRunIsToldWhatTheCommandHoldingTheLockDoes) {
  platform::writeFileAtomic(velan::platform::Location(data / "SeznamKU.txt"), "x 610001 05.01.23   Alfa\r\n");
  import::VersionDeletionChoice choice;
  ASSERT_TRUE(choice.load(env));
  ASSERT_TRUE(choice.choose(2));  // 05.01.23
  const std::string lock = " (zámek " + (root / "import.lock").string() + ").\r\n";
  const std::string deleting = "Z databáze právě ruší staré verze jiný běh programu";
  const struct {
    const char* command;
    std::function<import::MaintenanceOutcome()> run;
    std::string holder;
  } commands[] = {
      {"by count", [this] { return keepingOne(); }, deleting},
      {"by the list", [this] { return confirmed([this] { return import::rusPodleSeznamu(env); }); }, deleting},
      {"by dates", [&] { return confirmed([&] { return choice.confirm(env); }); }, deleting},
      {"the list of versions", [this] { return import::vytvorSeznamVerzi(env, 1); },
       "Do databáze právě zapisuje seznam verzí SeznamKU.txt jiný běh programu"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> before = versions("610001");
    store::testing::LockProbeAtReach probe(root, [this] {
      FakeDialogs member;
      member.answerInput("1");
      member.answerMessage(MessageAnswer::Yes);
      const auto outcome = import::rusAzNaPocet({env.places, member, {}});
      return std::string(outcome == import::MaintenanceOutcome::Refused ? "" : "provedeno\n") +
             member.shown().back().text;
    });
    dialogs.clear();
    c.run();
    EXPECT_EQ(probe.said(), c.holder + lock + "Verze nebyly zrušeny; zrušte je, až skončí.");
    // The other member deleted nothing: what went is the command's own.
    if (std::string(c.command) == "the list of versions") {
      EXPECT_EQ(versions("610001"), before);
    }
  }
}

// A version list that a deletion cannot rewrite (the data folder another
// member keeps without the group's write right, the territory folders
// open to the group): the deletion says so and ends refused.
TEST_F(Maintenance, AVersionListADeletionCannotRewriteIsSaidAndRefused) {
  using velan::testing::kGroupOfTwo;
  platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), "610001 230105\r\n610002 240210\r\n");
  { const store::ImportLock made(store::testing::heldOpen(root)); }  // the lock file that every member opens
  for (const char* code : {"610001", "610002"}) {
    ASSERT_EQ(::chown((data / code).c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod((data / code).c_str(), 02770), 0);
  }
  ASSERT_EQ(::chown(data.c_str(), 0, kGroupOfTwo), 0);
  ASSERT_EQ(::chmod(data.c_str(), 02750), 0);
  const std::string said = memberKeepingOne();
  ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  EXPECT_EQ(said.rfind("odmítnuto\nStaré verze zrušeny. Zachována 1 nejnovější verze.\r\nSeznam verzí VerzeKU.txt "
                       "nelze přepsat: ",
                       0),
            0u)
      << said;
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "VerzeKU.txt")), "610001 230105\r\n610002 240210\r\n");
}

// All-territory tables that a deletion cannot write (their folders kept
// without the group's write right): the territories whose rows they hold
// of another version than they open at keep their lines of the version
// list (so that the windows over all territories name them), and the
// deletion says why and ends refused; the other lines are brought in line.
TEST_F(Maintenance, TablesADeletionCannotWriteKeepTheirTerritoriesLinesAndAreSaid) {
  using velan::testing::kGroupOfTwo;
  // Alfa's rows in both tables, though its versions hold none.
  const std::string record = [] {
    std::string r;
    for (const std::string f : {"610001", "1", "", "", "", "", "", "", ""})
      r += std::string{static_cast<char>(f.size()), '\0'} + f;
    return r;
  }();
  fs::create_directories(data / "5");
  platform::writeFileAtomic(velan::platform::Location(data / "5" / "tt.d05"), store::tableHeader(8, 1) + record);
  platform::writeFileAtomic(velan::platform::Location(data / "VerzeKU.txt"), "610001 230105\r\n610002 240210\r\n");
  { const store::ImportLock made(store::testing::heldOpen(root)); }
  for (const fs::path& p : {data, data / "610001", data / "610002"}) {
    ASSERT_EQ(::chown(p.c_str(), 0, kGroupOfTwo), 0);
    ASSERT_EQ(::chmod(p.c_str(), 02770), 0);
  }
  ASSERT_EQ(::chown((data / "5").c_str(), 0, kGroupOfTwo), 0);
  ASSERT_EQ(::chmod((data / "5").c_str(), 02750), 0);
  const std::string said = memberKeepingOne();
  EXPECT_EQ(said.rfind("odmítnuto\nStaré verze zrušeny. Zachována 1 nejnovější verze.\r\nTabulky všech katastrálních "
                       "území nelze uvést do souladu se zachovanými verzemi: ",
                       0),
            0u)
      << said;
  EXPECT_NE(said.find("\r\nU katastrálních území 610001 v nich zůstaly údaje verze, kterou uvádí seznam verzí "
                      "VerzeKU.txt (ten u nich zůstal, jak byl); okna ze všech katastrálních území je při každém "
                      "otevření uvedou. Do souladu je uvede příští rušení verzí nebo import."),
            std::string::npos)
      << said;
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "VerzeKU.txt")), "610001 230105\r\n610002 240210\r\n");
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "5" / "tt.d05")), store::tableHeader(8, 1) + record);
  // Once the tables may be written, the next deletion brings both in line.
  ASSERT_EQ(::chmod((data / "5").c_str(), 02770), 0);
  dialogs.answerInput("1");
  EXPECT_EQ(confirmed([this] { return import::rusAzNaPocet(env); }), import::MaintenanceOutcome::Nothing);
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "VerzeKU.txt")), "610001 250315\r\n610002 240210\r\n");
  EXPECT_EQ(platform::readFile(velan::platform::Location(data / "5" / "tt.d05")), store::tableHeader(8, 0));
}

// A store none of whose versions is whole (its one territory's only
// version damaged): the dialog of dates offers that date all the same,
// and deleting it says that the territory has no version now and that
// date's export is to be added again.
TEST_F(Maintenance, AStoreWithoutAWholeVersionOffersTheDatesOfThoseThatAreNot) {
  fs::remove_all(data / "610001");
  {
    std::fstream f(data / "610002" / "t240210610002.out", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    f.write("XXXXXXXX", 8);
  }
  import::VersionDeletionChoice c;
  ASSERT_TRUE(c.load(env));
  ASSERT_EQ(c.versions().size(), 1u);
  EXPECT_EQ(c.versions()[0].date, "10.02.24");
  ASSERT_TRUE(c.choose(0));
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Yes);
  EXPECT_EQ(c.confirm(env), import::MaintenanceOutcome::Done);
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.\r\nKatastrální území 610002 nyní nemá žádnou verzi; přidejte znovu "
                           "jeho export k datu 10.02.24.");
  EXPECT_TRUE(versions("610002").empty());
}
