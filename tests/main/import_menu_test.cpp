// The import and maintenance commands from the main window's menu: the
// menus are locked while an import runs, the time shows in the status bar
// and the program ends after the closing message; the maintenance commands
// reach the data folder afresh.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTreeWidget>

#include <functional>
#include <map>

#include "fixture.h"
#include "import/vfk_fixture.h"
#include "main/frm_katastr.h"
#include "main/frm_rus_verze.h"
#include "main/frm_seznam_ku.h"
#include "main/progress_window.h"
#include "platform/dialogs_fake.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "session/session.h"
#include "session/startup.h"
#include "support/modal_watch.h"
#include "support/other_user.h"
#include "support/store_testing.h"
#include "support/write_faults.h"

namespace fs = std::filesystem;
using namespace velan;

namespace {

// Notes whether the menus were usable when each message was shown.
class WatchingDialogs : public platform::FakeDialogs {
 public:
  ui::FrmKatastr* window = nullptr;
  std::vector<bool> menusEnabled;
  // The progress windows that exist when each message is shown, and how
  // many of them are on the screen.
  std::vector<std::pair<int, int>> progressWindows;
  platform::MessageAnswer message(std::string_view text, std::string_view title,
                                  platform::MessageButtons buttons) override {
    if (window) menusEnabled.push_back(window->menuBar()->isEnabled());
    std::pair<int, int> seen{0, 0};
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<ui::ProgressWindow*>(top)) {
        ++seen.first;
        seen.second += top->isVisible();
      }
    progressWindows.push_back(seen);
    return FakeDialogs::message(text, title, buttons);
  }
};

}  // namespace

TEST(ImportMenu, NewDatabaseLocksTheMenusShowsTheTimeAndEndsTheProgram) {
  velan::testing::ensureApp();
  velan::testing::StoreFixture f;
  const fs::path file = f.base / "alfa.vfk";
  velan::testing::putFile(file, platform::utf8ToCp1250(import::test::twoTerritoryFile()));

  ui::Session session;
  WatchingDialogs dialogs;
  ui::FrmKatastr w(session, dialogs);
  dialogs.window = &w;
  std::vector<int> ended;
  w.endProgram = [&](int code) { ended.push_back(code); };
  ASSERT_EQ(w.start(f.program), ui::StartupOutcome::NoDatabase);
  ASSERT_TRUE(w.item("mnuNknImport")->isEnabled());

  dialogs.answerFile(file.string());
  w.item("mnuNknImport")->trigger();
  ASSERT_EQ(ended, std::vector<int>{0});
  EXPECT_EQ(dialogs.shown().front().fileKind, platform::FileKind::Vfk);
  ASSERT_FALSE(dialogs.messages().empty());
  EXPECT_EQ(dialogs.messages().back().text.rfind("konec importu dat", 0), 0u);
  EXPECT_EQ(dialogs.menusEnabled, std::vector<bool>{false});
  // The progress window has gone before the closing message.
  EXPECT_EQ(dialogs.progressWindows, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_TRUE(w.menuBar()->isEnabled());
  const auto labels = w.statusBar()->findChildren<QLabel*>();
  ASSERT_FALSE(labels.isEmpty());
  // hh:mm:ss of the run (its length depends on the disk's sync).
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(labels.front()->text()).hasMatch())
      << labels.front()->text().toStdString();
  EXPECT_TRUE(fs::exists(f.data / "100001"));
  EXPECT_TRUE(fs::exists(f.data / "VerzeKU.txt"));
}

// A full disk under the protocol: its first or its second line cannot be
// written. Both commands refuse with the same message and leave the store
// as it was; the new database ends the program as any run that started,
// the addition (refused before its file is chosen) lets it go on.
TEST(ImportMenu, AProtocolThatCannotBeWrittenRefusesBothImportsWithOneMessage) {
  velan::testing::ensureApp();
  velan::testing::StoreFixture f;
  const fs::path file = f.base / "alfa.vfk";
  velan::testing::putFile(file, platform::utf8ToCp1250(import::test::twoTerritoryFile()));
  f.writeDatabase();
  velan::testing::putFile(f.program / "prot.lst", "");
  auto storeFiles = [&] {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(f.data))
      if (e.is_regular_file()) out[e.path().string()] = platform::readFile(velan::platform::Location(e.path()));
    return out;
  };
  const auto before = storeFiles();
  const fs::path prot = f.program / "prot.lst";
  const std::string refusal =
      "Soubor " + prot.string() + " nelze zapsat: na disku není dost místa.\r\nDatabáze zůstala beze změny.";
  for (const char* command : {"mnuNknImport", "mnuAddKU"})
    for (int write : {1, 2}) {
      SCOPED_TRACE(std::string(command) + ", write " + std::to_string(write));
      const bool add = std::string(command) == "mnuAddKU";
      ui::Session session;
      platform::FakeDialogs dialogs;
      ui::FrmKatastr w(session, dialogs);
      std::vector<int> ended;
      w.endProgram = [&](int code) { ended.push_back(code); };
      ASSERT_EQ(w.start(f.program), ui::StartupOutcome::Database);
      dialogs.clear();
      if (!add) {
        dialogs.answerMessage(platform::MessageAnswer::Ok);  // all data are to be replaced
        dialogs.answerFile(file.string());
      }
      const std::string protocol = platform::readFile(velan::platform::Location(prot));
      velanFailWrites("prot.lst", write);
      w.item(command)->trigger();
      velanFailWrites("", 0);
      ASSERT_FALSE(dialogs.messages().empty());
      EXPECT_EQ(dialogs.messages().back().text, refusal);
      EXPECT_EQ(dialogs.messages().back().title, "Chyba importu");
      EXPECT_EQ(dialogs.pending(), 0u);
      EXPECT_EQ(ended, add ? std::vector<int>{} : std::vector<int>{1});
      EXPECT_TRUE(w.menuBar()->isEnabled());
      EXPECT_TRUE(storeFiles() == before);
      // What the protocol holds: its heading when the second line failed.
      const std::string heading = platform::utf8ToCp1250(add ? "Datum importu dat " : "Datum spusteni programu ");
      const std::string now = platform::readFile(velan::platform::Location(prot));
      EXPECT_EQ(now.substr(0, protocol.size()), protocol);
      EXPECT_EQ(now.size() > protocol.size(), write == 2);
      EXPECT_EQ(now.compare(protocol.size(), heading.size(), heading) == 0, write == 2);
    }
}

TEST(ImportMenu, CancelledImportKeepsTheProgramAndDateDialogListsVersions) {
  velan::testing::ensureApp();
  velan::testing::StoreFixture f;
  ui::Session session;
  platform::FakeDialogs dialogs;
  ui::FrmKatastr w(session, dialogs);
  std::vector<int> ended;
  w.endProgram = [&](int code) { ended.push_back(code); };
  ASSERT_EQ(w.start(f.program), ui::StartupOutcome::NoDatabase);
  dialogs.answerFile(std::nullopt);
  w.item("mnuNknImport")->trigger();
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(dialogs.messages().empty());

  // Two versions of one territory: the newest cannot be chosen, the older can.
  for (const char* id : {"240101", "250101"}) store::testing::writeEmptyVersion(f.data, 100001, id);
  const import::MaintenanceEnvironment env{session.places, dialogs, {}};
  ui::FrmRusVerze dialog(env, &w);
  ASSERT_EQ(dialog.lstVerze()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.lstVerze()->topLevelItem(0)->text(0), QStringLiteral("01.01.25"));
  dialog.lstVerze()->topLevelItem(0)->setSelected(true);
  dialog.enterOnVersions();
  EXPECT_EQ(dialog.lstVybrVerze()->topLevelItemCount(), 0);
  dialog.lstVerze()->clearSelection();
  dialog.lstVerze()->topLevelItem(1)->setSelected(true);
  dialog.enterOnVersions();
  dialog.enterOnVersions();
  ASSERT_EQ(dialog.lstVybrVerze()->topLevelItemCount(), 1);
  dialog.lstVybrVerze()->topLevelItem(0)->setSelected(true);
  dialog.enterOnChosen();
  EXPECT_EQ(dialog.lstVybrVerze()->topLevelItemCount(), 0);
}

// Every maintenance command reaches the data folder afresh, as the start-up
// reaches it: a data folder that another user replaced by a link of theirs
// after the program started is refused in the start-up's words, and the
// store the link leads to is left as it was.
TEST(ImportMenu, TheCommandsRefuseADataFolderReplacedByAnotherUsersLink) {
  velan::testing::ensureApp();
  velan::testing::StoreFixture f;
  for (const char* id : {"240101", "250101"})
    for (const char* kind : {"t", "s"})
      velan::testing::putFile(f.data / "100001" / (kind + std::string(id) + "100001." + (kind[0] == 't' ? "out" : "sek")), "q");
  ui::Session session;
  platform::FakeDialogs dialogs;
  ui::FrmKatastr w(session, dialogs);
  ASSERT_EQ(w.start(f.program), ui::StartupOutcome::NoDatabase);

  // Another member's store, which the link leads to, with a list marked.
  const fs::path other = f.base / "cizi" / "data";
  fs::create_directories(other.parent_path());
  fs::copy(f.data, other, fs::copy_options::recursive);
  velan::testing::putFile(other / "SeznamKU.txt", "x 100001 01.01.24   Alfa\r\n");
  const auto before = store::testing::filesBelow(other);
  fs::rename(f.data, f.root / "puvodni");
  velan::testing::putOtherUsersLink(other, f.data);

  // What the start-up says of it.
  ui::Session again;
  platform::FakeDialogs startup;
  ASSERT_EQ(ui::runStartup(again, f.program, startup), ui::StartupOutcome::Fatal);
  ASSERT_FALSE(startup.messages().empty());
  const std::string refused = startup.messages().back().text;
  ASSERT_NE(refused.find("symbolický odkaz"), std::string::npos) << refused;

  // The dialog of a command, worked as the user would ("OK" of the list's
  // dialog); the dates' dialog does not open on a store it cannot reach.
  const auto pressOK = [](QWidget* m) {
    if (auto* list = qobject_cast<ui::FrmSeznamKU*>(m)) list->cmdOK()->click();
  };
  const struct {
    const char* item;
    std::function<void()> answers;
    std::function<void(QWidget*)> dialog;
    std::string said;
  } commands[] = {
      {"mnuSezKURus", [] {}, pressOK, "Nepodařilo se vytvořit seznam verzí.\r\n" + refused},
      {"mnuRuseniAzNaPocet",
       [&] {
         dialogs.answerInput("1");
         dialogs.answerMessage(platform::MessageAnswer::Yes);
       },
       {}, refused},
      {"mnuRusPodleSeznamu", [&] { dialogs.answerMessage(platform::MessageAnswer::Yes); }, {}, refused},
      {"mnuRusZadVerze", [] {}, {}, refused},
      {"StatPar", [] {}, {}, "Statistiku parcel nelze sestavit.\r\n" + refused},
  };
  for (const auto& c : commands) {
    dialogs.clear();
    c.answers();
    bool opened = false;
    velan::testing::ModalWatch watch;
    watch.then([&](QWidget* m) {
      opened = true;
      if (c.dialog) c.dialog(m);
    });
    w.item(c.item)->trigger();
    EXPECT_EQ(opened, static_cast<bool>(c.dialog)) << c.item;
    ASSERT_FALSE(dialogs.messages().empty()) << c.item;
    EXPECT_EQ(dialogs.messages().back().text, c.said) << c.item;
  }
  EXPECT_EQ(store::testing::filesBelow(other), before);
}
