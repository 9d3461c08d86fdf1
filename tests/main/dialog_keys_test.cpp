// The small dialogs as a user drives them, with the toolkit's key and mouse
// events on the real dialogs: the territory picker opens with the last name
// selected so that typing replaces it; a date clicked once in a version
// dialog is the one "OK" takes; Escape cancels every dialog as its "Storno"
// does; Enter takes "O.K." in the dialogs of one action; the list of
// versions has one name in the menu and on its dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "compare/qt/frm_tr_vla.h"
#include "import/deletion_commands.h"
#include "main/fixture.h"
#include "main/frm_katastr.h"
#include "main/frm_rus_verze.h"
#include "main/frm_seznam_ku.h"
#include "main/frm_verze.h"
#include "main/frm_vyber_verze.h"
#include "main/frmn_ku.h"
#include "parcels/qt/frm_par_cis.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/dialogs_qt.h"
#include "results/qt/frm_vyb_par.h"
#include "support/beep_testing.h"
#include "support/picker_testing.h"
#include "support/store_testing.h"

namespace velan::ui {
namespace {

namespace fs = std::filesystem;

using velan::testing::BeepCounter;

// The territory table as start-up reads it: municipality, code, ordinal, name.
const store::testing::Rows kTerritories = {{"500001", "610003", "1", "ŘEDHOŠŤ"},
                                           {"500002", "610004", "2", "TŘEBĚTICE"},
                                           {"500003", "610005", "3", "ADAMOV"},
                                           {"500004", "610006", "4", "ŽICHOVICE"}};

QTreeWidgetItem* itemNamed(QTreeWidget* list, const char* text) {
  const auto found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly, 0);
  return found.isEmpty() ? nullptr : found.front();
}

// A single click on a list's item, where the user sees it.
void clickItem(QTreeWidget* list, QTreeWidgetItem* item) {
  ASSERT_NE(item, nullptr);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

TEST(DialogKeys, PickerOpensWithTheLastNameSelectedSoThatTypingReplacesIt) {
  testing::ensureApp();
  velan::testing::PickerFixture p(kTerritories);
  const store::TerritoryState& st = p.st;
  BeepCounter& beeps = p.beeps;
  {
    const auto w = p.window();
    w->show();
    QTest::sendKeyEvent(QTest::Click, w->nazevKU(), Qt::Key_unknown, QString::fromUtf8("ř"), Qt::NoModifier);
    QTest::keyClick(w->nazevKU(), Qt::Key_Return);
    QTest::mouseClick(w->btnStore(), Qt::LeftButton);
    ASSERT_EQ(w->result(), QDialog::Accepted);
  }
  ASSERT_EQ(st.strVybrNazevKU, "Ředhošť");
  // The picker again: the name is there, selected, in the box with the
  // focus; "T" replaces it and the list follows.
  const auto window = p.window();
  FrmnKU& w = *window;
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.focusWidget(), w.nazevKU());
  EXPECT_EQ(w.nazevKU()->text().toStdString(), "Ředhošť");
  EXPECT_EQ(w.nazevKU()->selectedText().toStdString(), "Ředhošť");
  QTest::keyClick(w.nazevKU(), Qt::Key_T);
  EXPECT_EQ(w.nazevKU()->text().toStdString(), "t");
  ASSERT_NE(w.lstKU()->currentItem(), nullptr);
  EXPECT_EQ(w.lstKU()->currentItem()->text(0).toStdString(), "Třebětice");
  QTest::keyClick(w.nazevKU(), Qt::Key_Return);
  EXPECT_EQ(w.nazevKU()->text().toStdString(), "Třebětice");
  EXPECT_EQ(w.identKU()->text().toStdString(), "610004");
  QTest::mouseClick(w.btnStore(), Qt::LeftButton);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(st.strVybrNazevKU, "Třebětice");
  EXPECT_EQ(st.strVybrKodKU, "610004");
  EXPECT_EQ(st.strVybrPoradiKU, "002");
  EXPECT_EQ(beeps.count, 0);
  // A territory clicked once in the list, or reached by an arrow key, is the
  // one "O.K." takes, not the one chosen before.
  {
    const auto w2 = p.window();
    w2->show();
    clickItem(w2->lstKU(), itemNamed(w2->lstKU(), "Adamov"));
    QTest::mouseClick(w2->btnStore(), Qt::LeftButton);
    EXPECT_EQ(w2->result(), QDialog::Accepted);
    EXPECT_EQ(st.strVybrNazevKU, "Adamov");
    EXPECT_EQ(st.strVybrKodKU, "610005");
  }
  const auto window3 = p.window();
  FrmnKU& w3 = *window3;
  w3.show();
  QApplication::processEvents();
  const int adamov = w3.lstKU()->indexOfTopLevelItem(itemNamed(w3.lstKU(), "Adamov"));
  ASSERT_GE(adamov, 0);
  w3.lstKU()->setFocus();
  QTest::keyClick(w3.lstKU(), adamov == 0 ? Qt::Key_Down : Qt::Key_Up);
  const std::string highlighted = w3.lstKU()->currentItem()->text(0).toStdString();
  ASSERT_NE(highlighted, "Adamov");
  QTest::mouseClick(w3.btnStore(), Qt::LeftButton);
  EXPECT_EQ(w3.result(), QDialog::Accepted);
  EXPECT_EQ(st.strVybrNazevKU, highlighted);
  EXPECT_EQ(beeps.count, 0);
  EXPECT_TRUE(p.dialogs.shown().empty());
}

// Typing a new name: the code and ordinal boxes follow the row the list
// highlights (never the territory chosen before), and "O.K." takes that
// row, also for a name typed in part. A name that no row begins with
// empties them and leaves no row highlighted; "O.K." then says why.
TEST(DialogKeys, PickerBoxesFollowTheHighlightedRowAndOkTakesIt) {
  testing::ensureApp();
  velan::testing::PickerFixture p(kTerritories);
  p.st.strVybrNazevKU = "Třebětice";
  p.st.strVybrKodKU = "610004";
  p.st.strVybrPoradiKU = "002";
  p.picker.listHighlight(1);  // Třebětice, chosen before
  const auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
  {
    const auto w = p.window();
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(text(w->identKU()), "610004");
    QTest::sendKeyEvent(QTest::Click, w->nazevKU(), Qt::Key_unknown, QString::fromUtf8("Ž"), Qt::NoModifier);
    EXPECT_EQ(text(w->nazevKU()), "Ž");
    ASSERT_NE(w->lstKU()->currentItem(), nullptr);
    EXPECT_EQ(w->lstKU()->currentItem()->text(0).toStdString(), "Žichovice");
    EXPECT_EQ(text(w->identKU()), "610006") << "not the code of Třebětice";
    EXPECT_EQ(text(w->PorcisKU()), "4");
    QTest::mouseClick(w->btnStore(), Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  EXPECT_EQ(p.st.strVybrNazevKU, "Žichovice");
  EXPECT_EQ(p.st.strVybrKodKU, "610006");
  EXPECT_EQ(p.st.strVybrPoradiKU, "004");
  EXPECT_EQ(p.beeps.count, 0);
  EXPECT_TRUE(p.dialogs.shown().empty());

  // A name that no row begins with: a beep, the boxes emptied; "O.K."
  // beeps, says why and stays open, the focus in the name box.
  const auto w = p.window();
  w->show();
  QApplication::processEvents();
  QTest::keyClicks(w->nazevKU(), "Adx");
  EXPECT_EQ(text(w->nazevKU()), "Adx");
  EXPECT_EQ(text(w->identKU()), "");
  EXPECT_EQ(text(w->PorcisKU()), "");
  EXPECT_EQ(p.beeps.count, 1);
  // No row stays highlighted.
  EXPECT_EQ(w->lstKU()->currentItem(), nullptr);
  EXPECT_TRUE(w->lstKU()->selectedItems().isEmpty());
  QTest::mouseClick(w->btnStore(), Qt::LeftButton);
  EXPECT_EQ(p.beeps.count, 2);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->focusWidget(), w->nazevKU());
  ASSERT_EQ(p.dialogs.messages().size(), 1u);
  EXPECT_EQ(p.dialogs.messages()[0].text, TerritoryPicker::okMessage("Adx", "", ""));
  EXPECT_EQ(p.dialogs.messages()[0].text,
            "Katastrální území „Adx“ v seznamu není.\r\nVyberte je v seznamu, nebo zadejte začátek jeho názvu, jeho "
            "kód nebo pořadové číslo.");
  EXPECT_EQ(p.st.strVybrNazevKU, "Žichovice") << "the choice before stays";
  // The name box emptied: "O.K." says that no territory is chosen.
  p.dialogs.clear();
  w->nazevKU()->selectAll();
  QTest::keyClick(w->nazevKU(), Qt::Key_Backspace);
  EXPECT_EQ(text(w->nazevKU()), "");
  QTest::mouseClick(w->btnStore(), Qt::LeftButton);
  ASSERT_EQ(p.dialogs.messages().size(), 1u);
  EXPECT_EQ(p.dialogs.messages()[0].text, TerritoryPicker::okMessage("", "", ""));
  EXPECT_NE(p.dialogs.messages()[0].text.find("Není vybráno katastrální území."), std::string::npos);
  // "Ad", then Backspace after "x": Adamov highlighted again, the boxes
  // follow it; "O.K." takes it.
  QTest::keyClicks(w->nazevKU(), "adx");
  EXPECT_EQ(w->lstKU()->currentItem(), nullptr);
  QTest::keyClick(w->nazevKU(), Qt::Key_Backspace);
  EXPECT_EQ(text(w->nazevKU()), "ad");
  ASSERT_NE(w->lstKU()->currentItem(), nullptr);
  EXPECT_EQ(w->lstKU()->currentItem()->text(0).toStdString(), "Adamov");
  EXPECT_EQ(text(w->PorcisKU()), "3");
  QTest::mouseClick(w->btnStore(), Qt::LeftButton);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(p.st.strVybrNazevKU, "Adamov");
  EXPECT_EQ(p.st.strVybrPoradiKU, "003");
}

// A territory folder with three versions.
struct VersionStore {
  store::testing::TempFolder temp;
  fs::path root = temp.path();
  fs::path data = root / "data";
  store::TerritoryState st;
  platform::FakeDialogs dialogs;
  VersionStore() {
    testing::ensureApp();
    for (const char* id : {"081201", "090301", "090715"}) store::testing::writeEmptyVersion(data, 789160, id);
    st.strVybrKodKU = "789160";
    st.strVybrNazevKU = "Lhota";
    st.strVybrPoradiKU = "001";
  }
};

TEST(DialogKeys, VersionDialogsTakeTheDateClickedOnce) {
  BeepCounter beeps;
  {
    VersionStore s;
    VersionPick pick;
    pick.loadVersions(s.st, velan::platform::Location(s.data), s.dialogs);
    FrmVerze w(pick, s.st);
    w.show();
    QApplication::processEvents();
    clickItem(w.lstVerze(), itemNamed(w.lstVerze(), "01.03.09"));
    EXPECT_EQ(w.txtVerze()->text().toStdString(), "01.03.09");
    QTest::mouseClick(w.bttnOK(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.st.strVerze1, "090301");
  }
  {
    VersionStore s;
    TwoVersionPick pick;
    pick.load(s.st, velan::platform::Location(s.data), s.dialogs);
    FrmVyberVerze w(pick, s.st, s.dialogs);
    w.show();
    QApplication::processEvents();
    clickItem(w.lstVerze(), itemNamed(w.lstVerze(), "01.03.09"));
    clickItem(w.lstVybrVerze(), itemNamed(w.lstVybrVerze(), "15.07.09"));
    EXPECT_EQ(w.label2()->text().toStdString(), "01.03.09");
    EXPECT_EQ(w.label3()->text().toStdString(), "15.07.09");
    QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(s.dialogs.shown().empty());
    EXPECT_EQ(s.st.strVybrVerze1, "01.03.09");
    EXPECT_EQ(s.st.strVybrVerze2, "15.07.09");
  }
  {
    // The loaded version stands as version 1 until the user clicks another.
    VersionStore s;
    s.st.strVerze1 = "090715";
    s.st.strKodNactenehoKU = "789160";
    TwoVersionPick pick;
    pick.load(s.st, velan::platform::Location(s.data), s.dialogs);
    FrmVyberVerze w(pick, s.st, s.dialogs);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.label2()->text().toStdString(), "15.07.09");
    clickItem(w.lstVerze(), itemNamed(w.lstVerze(), "01.12.08"));
    clickItem(w.lstVybrVerze(), itemNamed(w.lstVybrVerze(), "15.07.09"));
    QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.st.strVybrVerze1, "01.12.08");
    EXPECT_EQ(s.st.strVybrVerze2, "15.07.09");
  }
  EXPECT_EQ(beeps.count, 0);
}

// Presses `key`, after `prepare`, in the control that has the focus in the
// modal dialog that `open` shows (or in the control `prepare` returns);
// true when that closed the dialog. A dialog that the key leaves open is
// closed by its "Storno" (so that the test goes on).
bool keyCloses(Qt::Key key, const std::function<void()>& open,
               const std::function<QWidget*(QWidget*)>& prepare = {}) {
  bool closed = false;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    timer.stop();
    QWidget* target = prepare ? prepare(m) : nullptr;
    if (!target) target = m->focusWidget() ? m->focusWidget() : m;
    QTest::keyClick(target, key);
    QApplication::processEvents();
    closed = !m->isVisible();
    if (closed) return;
    for (QPushButton* b : m->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Storno") || b->text() == QString::fromUtf8("Zrušit")) {
        b->click();
        return;
      }
  });
  timer.start();
  open();
  return closed;
}
bool escapeCloses(const std::function<void()>& open) { return keyCloses(Qt::Key_Escape, open); }

TEST(DialogKeys, EscapeCancelsEveryDialogAsStornoDoes) {
  testing::ensureApp();
  BeepCounter beeps;
  QApplication::setQuitOnLastWindowClosed(false);
  VersionStore s;
  {
    SCOPED_TRACE("the territory picker: the territory chosen before stays");
    velan::testing::PickerFixture p(kTerritories);
    store::TerritoryState& st = p.st;
    st.strVybrNazevKU = "Ředhošť";
    st.strVybrKodKU = "610003";
    st.strVybrPoradiKU = "001";
    int result = -1;
    EXPECT_TRUE(escapeCloses([&] { result = p.window()->exec(); }));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(st.strVybrNazevKU, "Ředhošť");
    EXPECT_EQ(st.strVybrPoradiKU, "001");
  }
  {
    SCOPED_TRACE("one version: no territory chosen then");
    VersionPick pick;
    pick.loadVersions(s.st, velan::platform::Location(s.data), s.dialogs);
    store::TerritoryState st = s.st;
    EXPECT_TRUE(escapeCloses([&] { FrmVerze(pick, st).exec(); }));
    EXPECT_FALSE(st.territoryChosen());
    EXPECT_EQ(st.strVerze1, "");
  }
  {
    SCOPED_TRACE("the parcel pick: no parcel");
    VersionPick pick;
    pick.loadParcels("12 13/1");
    store::TerritoryState st = s.st;
    EXPECT_TRUE(escapeCloses([&] {
      FrmVerze w(pick, st);
      w.show();
      clickItem(w.lstVerze(), w.lstVerze()->topLevelItem(1));
      w.exec();
    }));
    EXPECT_EQ(pick.strVybrHodn, "");
    EXPECT_TRUE(st.territoryChosen());
  }
  {
    SCOPED_TRACE("two versions: neither");
    store::TerritoryState st = s.st;
    st.strVerze1 = "090715";
    st.strKodNactenehoKU = "789160";
    TwoVersionPick pick;
    pick.load(st, velan::platform::Location(s.data), s.dialogs);
    EXPECT_TRUE(escapeCloses([&] { FrmVyberVerze(pick, st, s.dialogs).exec(); }));
    EXPECT_EQ(st.strVybrVerze1, "");
    EXPECT_EQ(st.strVybrVerze2, "");
  }
  {
    SCOPED_TRACE("the order of the owner comparison: cancelled");
    int mode = -1;
    EXPECT_TRUE(escapeCloses([&] { mode = compare::FrmTrVla::ask(); }));
    EXPECT_EQ(mode, compare::kZruseno);
  }
  {
    SCOPED_TRACE("the parcel filter: cancelled");
    store::CodeListCollection lists;
    results::ParcelFilter f;
    EXPECT_TRUE(escapeCloses([&] { f = results::askParcelFilter(1, lists, s.dialogs); }));
    EXPECT_TRUE(f.cancelled());
  }
  {
    SCOPED_TRACE("the parcel number: none");
    std::string found = "x";
    EXPECT_TRUE(escapeCloses([&] { found = parcels::FrmParCis::ask(0, s.dialogs, {}); }));
    EXPECT_EQ(found, "");
  }
  {
    SCOPED_TRACE("the list of versions: not written");
    const import::MaintenanceEnvironment env{store::testing::openPlaces(s.root), s.dialogs, {}};
    EXPECT_TRUE(escapeCloses([&] { FrmSeznamKU(env).exec(); }));
    EXPECT_TRUE(escapeCloses([&] { FrmRusVerze(env).exec(); }));
    EXPECT_FALSE(fs::exists(s.data / "SeznamKU.txt"));
    EXPECT_TRUE(s.dialogs.shown().empty());
  }
  {
    SCOPED_TRACE("an input box: the empty answer");
    platform::QtDialogs dialogs;
    std::string answer = "x";
    EXPECT_TRUE(escapeCloses([&] { answer = dialogs.input("Zadej  číslo listu vlastnictví", "Výběr podle LV", "12"); }));
    EXPECT_EQ(answer, "");
  }
  EXPECT_EQ(beeps.count, 0);
}

// Enter takes "O.K." in the dialogs of one action.
TEST(DialogKeys, EnterTakesOkInDialogsOfOneAction) {
  testing::ensureApp();
  VersionStore s;
  {
    SCOPED_TRACE("the order of the owner comparison");
    int mode = -1;
    EXPECT_TRUE(keyCloses(Qt::Key_Return, [&] { mode = compare::FrmTrVla::ask(); }, [](QWidget* d) -> QWidget* {
      for (QRadioButton* r : d->findChildren<QRadioButton*>())
        if (r->text() == QString::fromUtf8("podle jména/názvu")) {
          r->click();
          r->setFocus();
          return r;
        }
      return nullptr;
    }));
    EXPECT_EQ(mode, compare::kPodleJmena);
  }
  {
    SCOPED_TRACE("the list of versions");
    const import::MaintenanceEnvironment env{store::testing::openPlaces(s.root), s.dialogs, {}};
    s.dialogs.clear();
    EXPECT_TRUE(keyCloses(Qt::Key_Return, [&] { FrmSeznamKU(env).exec(); }));
    EXPECT_EQ(s.dialogs.shown().size(), 1u) << "the command ran and told its outcome";
  }
  for (const bool inList : {true, false}) {
    SCOPED_TRACE(inList ? "one version: Enter in the list" : "one version: Enter in the box");
    VersionPick pick;
    pick.loadVersions(s.st, velan::platform::Location(s.data), s.dialogs);
    store::TerritoryState st = s.st;
    EXPECT_TRUE(keyCloses(Qt::Key_Return, [&] { FrmVerze(pick, st).exec(); }, [&](QWidget* d) -> QWidget* {
      auto* w = static_cast<FrmVerze*>(d);
      clickItem(w->lstVerze(), itemNamed(w->lstVerze(), "01.03.09"));
      if (inList) return w->lstVerze();
      w->txtVerze()->setFocus();
      return w->txtVerze();
    }));
    EXPECT_EQ(st.strVerze1, "090301");
  }
}

TEST(DialogKeys, TheListOfVersionsHasOneNameInTheMenuAndOnItsDialog) {
  testing::ensureApp();
  std::string menuCaption;
  for (const MenuDef& def : menuTree())
    for (const MenuEntry& e : def.items)
      if (std::string_view(e.name) == "mnuSezKURus") menuCaption = e.caption;
  platform::FakeDialogs dialogs;
  const import::MaintenanceEnvironment env{nullptr, dialogs, {}};
  EXPECT_EQ(menuCaption, FrmSeznamKU(env).windowTitle().toStdString());
  EXPECT_EQ(menuCaption, "Vytvoření seznamu verzí");
}

}  // namespace
}  // namespace velan::ui
