#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>

#include <sys/stat.h>

#include "fixture.h"
#include "main/about.h"
#include "main/frm_dotaz.h"
#include "main/frm_katastr.h"
#include "main/frmn_ku.h"
#include "platform/dialogs_fake.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "support/modal_watch.h"
#include "support/other_user.h"

using namespace velan::ui;
using velan::platform::FakeDialogs;
using velan::testing::StoreFixture;
namespace fs = std::filesystem;

namespace {

struct Window {
  Session session;
  FakeDialogs dialogs;
  FrmKatastr w{session, dialogs};
  std::vector<int> ended;
  Window() { w.endProgram = [this](int code) { ended.push_back(code); }; }
};

// The menu-bar entries that can be seen, by control name.
std::vector<std::string> visibleMenus(const FrmKatastr& w) {
  std::vector<std::string> names;
  for (QAction* a : w.menuBar()->actions())
    if (a->isVisible()) names.push_back(a->menu() ? a->menu()->objectName().toStdString() : a->objectName().toStdString());
  return names;
}

// Items that can be chosen: visible and enabled, in a visible, enabled menu.
std::vector<std::string> usableItems(const FrmKatastr& w) {
  std::vector<std::string> names;
  for (const MenuDef& def : menuTree()) {
    QMenu* m = w.menu(def.menu.name);
    if (!m->menuAction()->isVisible() || !m->menuAction()->isEnabled()) continue;
    for (const MenuEntry& e : def.items) {
      QAction* a = w.item(e.name);
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) names.push_back(e.name);
    }
  }
  QAction* konec = w.item("mnuKonec");
  if (konec->isVisible() && konec->isEnabled()) names.push_back("mnuKonec");
  return names;
}

// A caption as it reads, without its mnemonic mark.
QString shown(QString text) { return text.remove(QLatin1Char('&')); }

// The letter after the one mark of a caption; 0 when it has no single mark
// before a letter a-z.
char mnemonicOf(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  if (at < 0 || text.indexOf(QLatin1Char('&'), at + 1) >= 0 || at + 1 >= text.size()) return 0;
  const QChar c = text[at + 1].toLower();
  return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? static_cast<char>(c.unicode()) : 0;
}

}  // namespace

TEST(FrmKatastr, MenuTreeAndCaptions) {
  velan::testing::ensureApp();
  Window t;
  EXPECT_EQ(t.w.windowTitle(), QStringLiteral("Informační systém YRK - Katastr nemovitostí"));
  EXPECT_EQ(visibleMenus(t.w), (std::vector<std::string>{"mnuSelKUmain", "mnuLV", "mnuHleVla", "mnuParcHle", "mnuBudHle",
                                                         "mnuBPEJ", "MnuDB", "mnuPomoc", "mnuCasHor", "mnuKonec"}));
  EXPECT_EQ(shown(t.w.menu("mnuBudHle")->title()), QStringLiteral("Budovy,Jednotky"));
  EXPECT_EQ(shown(t.w.item("mnuRusPodleSeznamu")->text()), QStringLiteral("Rušení starých verzí  podle seznamu"));
  EXPECT_EQ(shown(t.w.item("ParXls")->text()),
            QStringLiteral("Informace o vybraných parcelách (zadaných v souboru typu XLS nebo TXT)"));
  EXPECT_TRUE(t.w.item("oddelovac")->isSeparator());
  EXPECT_EQ(shown(t.w.item("mnuKonec")->text()), QStringLiteral("Konec"));
  EXPECT_EQ(t.w.item("nothing"), nullptr);
  EXPECT_EQ(t.w.menu("mnuNknLv"), nullptr);
  std::size_t items = 0;
  for (const auto& def : menuTree()) items += def.items.size();
  EXPECT_EQ(items, 40u);  // the separator included
  // Every command is wired (a command without its window would be disabled,
  // never a placeholder).
  EXPECT_TRUE(t.w.item("mnuCasHorVbr")->isEnabled());
  EXPECT_TRUE(t.w.item("mnuUhrnLV")->isEnabled());
  EXPECT_TRUE(t.w.item("mnuNknLv")->isEnabled());
  EXPECT_TRUE(t.w.item("mnuNknImport")->isEnabled());
  EXPECT_TRUE(t.w.item("mnuAbout")->isEnabled());
  EXPECT_FALSE(t.w.menu("mnuCasHor")->menuAction()->isEnabled());
}

// Every menu title and item has a letter of its own within its menu (the
// menu bar for the titles), a plain one that every keyboard types, first
// letters of words where they are free.
TEST(FrmKatastr, EveryMenuAndItemHasItsOwnLetter) {
  velan::testing::ensureApp();
  Window t;
  const auto expectOwnLetters = [](const QList<QAction*>& actions, const std::string& where) {
    std::set<char> letters;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      const char c = mnemonicOf(a->text());
      EXPECT_NE(c, 0) << where << ": " << a->text().toStdString();
      EXPECT_TRUE(letters.insert(c).second) << where << ": " << a->text().toStdString();
    }
  };
  expectOwnLetters(t.w.menuBar()->actions(), "menu bar");
  for (const MenuDef& def : menuTree()) {
    QMenu* m = t.w.menu(def.menu.name);
    EXPECT_EQ(shown(m->title()).toStdString(), def.menu.caption);
    expectOwnLetters(m->actions(), def.menu.name);
    for (const MenuEntry& e : def.items) {
      if (t.w.item(e.name)->isSeparator()) continue;
      EXPECT_EQ(shown(t.w.item(e.name)->text()).toStdString(), e.caption);
    }
  }
  EXPECT_EQ(t.w.menu("mnuParcHle")->title(), QStringLiteral("&Parcely"));
  EXPECT_EQ(t.w.item("mnuKonec")->text(), QStringLiteral("&Konec"));
  EXPECT_EQ(withMnemonics({"Parcely", "Vlastníci", "BPEJ", "Výpis LV", "-"}),
            (std::vector<std::string>{"&Parcely", "&Vlastníci", "&BPEJ", "Výpis &LV", "-"}));
}

// The menus as a keyboard opens them: Alt and a menu's letter, F10 for the
// first menu and the arrows on, a menu item's letter in the open menu.
TEST(FrmKatastr, TheMenusOpenFromTheKeyboard) {
  velan::testing::ensureApp();
  StoreFixture f;
  f.writeDatabase();
  Window t;
  ASSERT_EQ(t.w.start(f.program), StartupOutcome::Database);
  t.w.show();
  t.w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&t.w));
  const auto letter = [](const QString& text) { return Qt::Key(Qt::Key_A + (mnemonicOf(text) - 'a')); };

  QMenu* lv = t.w.menu("mnuLV");
  ASSERT_NE(mnemonicOf(lv->title()), 0);
  ASSERT_NE(mnemonicOf(t.w.item("mnuUhrnLV")->text()), 0);
  QTest::keyClick(&t.w, letter(lv->title()), Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lv->isVisible(); }, 1000));
  EXPECT_EQ(lv->activeAction(), t.w.item("mnuNknLv"));
  // The item's letter in the open menu runs its command (no territory: the
  // command says so).
  QTest::keyClick(lv, letter(t.w.item("mnuUhrnLV")->text()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lv->isVisible(); }, 1000));
  ASSERT_EQ(t.dialogs.shown().size(), 1u);
  EXPECT_EQ(t.dialogs.shown()[0].text, "Není vybráno katastrální území.");

  // F10 opens the first menu with its first item chosen, as Alt and a
  // letter open a menu: the first Enter runs that item (the territory
  // picker shows).
  QTest::keyClick(&t.w, Qt::Key_F10);
  QMenu* first = t.w.menu("mnuSelKUmain");
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 1000));
  EXPECT_EQ(first->activeAction(), t.w.item("mnuJednaVerze"));
  QTest::keyClick(first, Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return lv->isVisible() && !first->isVisible(); }, 1000));
  QTest::keyClick(lv, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lv->isVisible(); }, 1000));
  QTest::keyClick(&t.w, Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 1000));
  velan::testing::ModalWatch modal;
  bool picker = false;
  modal.then([&](QWidget* d) { picker = qobject_cast<FrmnKU*>(d) != nullptr; });
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return modal.done(); }, 2000));
  EXPECT_TRUE(picker);
  EXPECT_FALSE(first->isVisible());
  t.w.close();
}

TEST(FrmKatastr, StartsInTheNoDatabaseState) {
  velan::testing::ensureApp();
  StoreFixture f;
  Window t;
  t.w.show();
  EXPECT_EQ(t.w.start(f.program), StartupOutcome::NoDatabase);
  EXPECT_TRUE(t.dialogs.shown().empty());
  EXPECT_EQ(t.w.statusTerritory(), "Katastrální území: nevybráno");
  EXPECT_EQ(visibleMenus(t.w), (std::vector<std::string>{"MnuDB", "mnuPomoc", "mnuKonec"}));
  EXPECT_TRUE(t.w.item("mnuNknImport")->isVisible());
  for (const char* hidden : {"mnuAddKU", "oddelovac", "mnuSezKURus", "mnuRusZadVerze"})
    EXPECT_FALSE(t.w.item(hidden)->isVisible()) << hidden;
  EXPECT_EQ(usableItems(t.w), (std::vector<std::string>{"mnuNknImport", "mnuPrinter", "mnuAbout", "mnuKonec"}));
  EXPECT_TRUE(t.w.hasCommand("mnuNknImport"));
  t.w.close();
}

// A data folder that another user keeps to himself (the user may not read
// it, or may list it but not enter it): the program runs without the
// database, as the README says, after a message that names the folder, the
// right that is missing and whose the folder is, and advises asking for the
// right; it does not end.
TEST(FrmKatastr, OverADataFolderTheUserMayNotReadOrEnterItRunsWithoutTheDatabase) {
  velan::testing::ensureApp();
  const struct {
    fs::perms mode;
    const char* right;
  } cases[] = {{fs::perms::owner_all, "chybí právo čtení adresáře "},
               {fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read, "chybí právo vstupu do adresáře "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    StoreFixture f;
    f.writeDatabase();
    fs::permissions(f.root, fs::perms::all);  // the user may write the data root
    fs::permissions(f.data, c.mode);          // root's
    struct stat data {};
    ASSERT_EQ(::stat(f.data.c_str(), &data), 0);
    const std::string said = velan::testing::asOtherUser([&] {
      Window t;
      t.w.show();
      const StartupOutcome outcome = t.w.start(f.program);
      std::string out = outcome == StartupOutcome::NoDatabase ? "bez databáze" : "jinak";
      for (const auto& m : t.dialogs.shown()) out += "\n[" + m.title + "] " + m.text;
      for (const std::string& menu : visibleMenus(t.w)) out += "\n" + menu;
      out += t.ended.empty() ? "" : "\nkonec";
      t.w.close();
      return out;
    });
    EXPECT_EQ(said, "bez databáze\n[Chyba VELAN] Adresář " + f.data.string() + " nelze otevřít: " + c.right +
                        f.data.string() + " " + velan::platform::ownerText(data) +
                        ".\r\nProgram poběží bez databáze; požádejte vlastníka souboru nebo adresáře (nebo správce), "
                        "ať vám chybějící právo dá, a program spusťte znovu.\nMnuDB\nmnuPomoc\nmnuKonec");
  }
}

TEST(FrmKatastr, WithADatabaseEveryMenuShowsAndTimeMenuIsDisabled) {
  velan::testing::ensureApp();
  StoreFixture f;
  f.writeDatabase();
  Window t;
  EXPECT_EQ(t.w.start(f.program), StartupOutcome::Database);
  EXPECT_EQ(visibleMenus(t.w).size(), 10u);
  EXPECT_TRUE(t.w.item("mnuRusZadVerze")->isVisible());
  // The whole menu bar fits in one row.
  EXPECT_GE(t.w.width(), t.w.menuBar()->sizeHint().width());
  EXPECT_FALSE(t.w.menu("mnuCasHor")->menuAction()->isEnabled());
  t.w.setTimeMenuEnabled(true);
  EXPECT_TRUE(t.w.menu("mnuCasHor")->menuAction()->isEnabled());
  EXPECT_EQ(t.w.statusTerritory(), "Katastrální území: nevybráno");
}

TEST(FrmKatastr, FatalStartShowsItsMessage) {
  velan::testing::ensureApp();
  StoreFixture f;
  std::filesystem::remove(f.program / "cesty.dat");
  Window t;
  EXPECT_EQ(t.w.start(f.program), StartupOutcome::Fatal);
  ASSERT_EQ(t.dialogs.shown().size(), 1u);
  EXPECT_EQ(t.dialogs.shown()[0].title, "Informační systém VELAN-KN");
}

TEST(FrmKatastr, EscapeDoesNothingInTheMainWindow) {
  velan::testing::ensureApp();
  Window t;
  t.w.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(t.w.menuBar(), &press);
  QApplication::sendEvent(&t.w, &press);
  EXPECT_TRUE(t.w.isVisible());
  EXPECT_TRUE(t.ended.empty());
  t.w.hide();
}

TEST(FrmKatastr, KonecAndTheCloseBoxEndTheProgram) {
  velan::testing::ensureApp();
  Window t;
  t.w.item("mnuKonec")->trigger();
  EXPECT_EQ(t.ended, std::vector<int>{0});
  Window u;
  u.w.show();
  u.w.close();
  EXPECT_EQ(u.ended, std::vector<int>{0});
  EXPECT_TRUE(u.dialogs.shown().empty());  // nothing is asked
}

TEST(FrmKatastr, AFailingCommandShowsItsMessageAndTheProgramGoesOn) {
  velan::testing::ensureApp();
  Window t;
  t.w.setCommand("mnuSezKURus", [] { throw velan::platform::FileError("Soubor /data/SeznamKU.txt nelze zapsat."); });
  t.w.item("mnuSezKURus")->trigger();
  ASSERT_EQ(t.dialogs.shown().size(), 1u);
  EXPECT_EQ(t.dialogs.shown()[0].text, "Příkaz nelze provést.\r\nSoubor /data/SeznamKU.txt nelze zapsat.");
  EXPECT_TRUE(t.ended.empty());
}

TEST(FrmKatastr, PrinterSetupGoesThroughTheDialogs) {
  velan::testing::ensureApp();
  Window t;
  t.w.item("mnuPrinter")->trigger();
  ASSERT_EQ(t.dialogs.shown().size(), 1u);
  EXPECT_EQ(t.dialogs.shown()[0].kind, FakeDialogs::Kind::PrinterSetup);
}

TEST(FrmDotaz, ButtonsAnswerAndTheCloseBoxSaysNe) {
  velan::testing::ensureApp();
  FrmDotaz dlg;
  EXPECT_EQ(dlg.cmdAno->text(), QStringLiteral("Ano"));
  EXPECT_EQ(dlg.cmdZadne->text(), QStringLiteral("Žádné KU"));
  QTimer::singleShot(0, &dlg, [&] { dlg.cmdVsechny->click(); });
  EXPECT_EQ(dlg.ask(QStringLiteral("Import"), QStringLiteral("KÚ 789160 je v databázi. Přepsat?")), 3);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import"));
  EXPECT_EQ(dlg.lblHlaska->text(), QStringLiteral("KÚ 789160 je v databázi. Přepsat?"));
  // The next show starts with no answer: the close box gives "Ne", not the
  // answer before.
  QTimer::singleShot(0, &dlg, [&] { dlg.close(); });
  EXPECT_EQ(dlg.ask(QStringLiteral("Import"), QStringLiteral("Další?")), 2);
  EXPECT_EQ(dlg.intOdpoved, 2);
  for (int i = 1; i <= 4; ++i) {
    QPushButton* b[] = {dlg.cmdAno, dlg.cmdNe, dlg.cmdVsechny, dlg.cmdZadne};
    QTimer::singleShot(0, &dlg, [&, i] { b[i - 1]->click(); });
    EXPECT_EQ(dlg.ask(QStringLiteral("c"), QStringLiteral("q")), i);
  }
}

TEST(About, TextsAndDistrict) {
  velan::testing::ensureApp();
  EXPECT_EQ(aboutCaption(), "O aplikaci  Informační systém VELAN-KN");
  EXPECT_EQ(aboutVersionText({1, 3, 4}), "Verze 1.3.4 ze dne 19.7.2009 \r\n pro výměnný formát 3.2");
  QCoreApplication::setApplicationVersion(QStringLiteral("1.3.4"));
  const ProgramVersion v = programVersion();
  EXPECT_EQ(v.major, 1);
  EXPECT_EQ(v.minor, 3);
  EXPECT_EQ(v.revision, 4);

  Session none;
  EXPECT_EQ(aboutDistrict(none), "");
  About empty(none);
  EXPECT_TRUE(empty.lblDistrict->text().isEmpty());
  EXPECT_EQ(empty.windowTitle(), QStringLiteral("O aplikaci  Informační systém VELAN-KN"));
  EXPECT_EQ(empty.lblVersion->text(), QStringLiteral("Verze 1.3.4 ze dne 19.7.2009 \n pro výměnný formát 3.2"));

  Session s;
  s.matOkresObec.dimension(4, 0);
  s.matOkresObec.at(3, 0) = "Jihlava";
  About about(s);
  EXPECT_EQ(about.lblDistrict->text(), QStringLiteral("Jihlava"));
}
