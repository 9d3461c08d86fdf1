// The version maintenance commands: their questions, input checks and
// messages, and the state of the dialog "Rušení verzí".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/deletion_commands.h"
#include "platform/dialogs_fake.h"
#include "platform/files.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace fs = std::filesystem;
using namespace velan;
using platform::FakeDialogs;
using platform::MessageAnswer;

namespace {

struct Maintenance : ::testing::Test {
  fs::path data = fs::temp_directory_path() /
                  ("velan-maintenance-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  FakeDialogs dialogs;
  int busy = 0;
  import::MaintenanceEnvironment env{data, dialogs, [this](bool on) { busy += on ? 1 : -1; }};

  void SetUp() override {
    fs::remove_all(data);
    add("610001", {"230105", "240210", "250315"});
    add("610002", {"240210"});
    store::Table katuze;
    katuze.dimension(2, 2);
    katuze.at(0, 1) = "610001";
    katuze.at(2, 1) = "Alfa";
    katuze.at(0, 2) = "610002";
    katuze.at(2, 2) = "Beta";
    fs::create_directories(data / "18");
    store::writeTableFile(data / "18" / "tt18.dat", katuze);
  }
  void TearDown() override { fs::remove_all(data); }
  void add(const std::string& code, const std::vector<std::string>& ids) {
    fs::create_directories(data / code);
    for (const auto& id : ids) platform::writeFileAtomic(data / code / ("t" + id + code + ".out"), "q");
  }
  std::vector<std::string> versions(const std::string& code) {
    std::vector<std::string> ids;
    store::ZjistiVerze(data / code, ids);
    return ids;
  }
  std::string lastMessage() const { return dialogs.shown().empty() ? "" : dialogs.shown().back().text; }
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
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny. Zachovány  1.5  nejnovější verze.");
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
  EXPECT_EQ(lastMessage(), "Neexistuje soubor SeznamKu.txt.");

  // The message says where the list is and what to do with it; the user
  // marks a line of the written list as it says.
  dialogs.clear();
  import::vytvorSeznamVerzi(env, 2);
  EXPECT_EQ(lastMessage(), "Soubor " + data.string() +
                               "/SeznamKU.txt vytvořen.\r\nVerze ke zrušení v něm označte písmenem x na začátku "
                               "řádku, soubor uložte a zvolte „Rušení starých verzí  podle seznamu“.");
  std::string list = platform::readFile(data / "SeznamKU.txt");
  const std::size_t line = list.find("610001 10.02.24");
  ASSERT_NE(line, std::string::npos) << list;
  list.insert(line, "x ");
  platform::writeFileAtomic(data / "SeznamKU.txt", list);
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
  EXPECT_EQ(lastMessage(), "Nepodařilo se vytvořit seznam verzí.");
}

TEST_F(Maintenance, AListThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  // "SeznamKU.txt" cannot be replaced: a folder of that name holds a file.
  fs::create_directories(data / "SeznamKU.txt");
  platform::writeFileAtomic(data / "SeznamKU.txt" / "keep", "x");
  import::vytvorSeznamVerzi(env, 1);
  EXPECT_EQ(lastMessage().rfind("Nepodařilo se vytvořit seznam verzí.\r\nSoubor ", 0), 0u) << lastMessage();
  EXPECT_EQ(platform::readFile(data / "SeznamKU.txt" / "keep"), "x");
  EXPECT_EQ(busy, 0);
}

TEST_F(Maintenance, DateChoiceRefusesTheNewestAndRepeats) {
  import::VersionDeletionChoice c;
  c.load(data);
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
  EXPECT_TRUE(c.confirm(env));
  EXPECT_EQ(dialogs.shown()[0].text, "Chceš zrušit vybrané verze?");
  EXPECT_EQ(dialogs.shown()[0].title, "Rušení vybraných verzí");
  EXPECT_EQ(lastMessage(), "Staré verze zrušeny.");
  // 240210 is the only (newest) version of 610002 and stays.
  EXPECT_EQ(versions("610001"), std::vector<std::string>{"250315"});
  EXPECT_EQ(versions("610002"), std::vector<std::string>{"240210"});

  import::VersionDeletionChoice empty;
  empty.load(data / "nothing");
  EXPECT_TRUE(empty.versions().empty());
  dialogs.clear();
  dialogs.answerMessage(MessageAnswer::Yes);
  empty.confirm(env);
  EXPECT_EQ(lastMessage(), "Nebylo co rušit.");
}
