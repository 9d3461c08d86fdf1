// The windows of the territory choice, headless: keys and double-clicks
// reach the dialogs' state, and result windows free their slots on closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeWidget>

#include "main/frmn_ku.h"
#include "main/frm_vyber_verze.h"
#include "main/territory_choice_qt.h"
#include "main/window_slots_qt.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/store_layout.h"
#include "main/fixture.h"
#include "support/picker_testing.h"
#include "support/store_testing.h"

namespace velan::ui {
namespace {

// Sends a key press and release to a widget, as typing does.
void key(QWidget* w, int k, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

TEST(TerritoryWindows, PickerTakesTypedNameAndDoubleClick) {
  testing::ensureApp();
  velan::testing::PickerFixture p({{"500001", "789160", "1", "LHOTA"}, {"500002", "600001", "2", "ADAMOV"}});
  const int& beeps = p.beeps.count;
  const store::TerritoryState& st = p.st;
  {
    const auto window = p.window();
    FrmnKU& w = *window;
    w.show();
    w.nazevKU()->setFocus();
    key(w.nazevKU(), Qt::Key_A, QStringLiteral("a"));
    key(w.nazevKU(), Qt::Key_D, QStringLiteral("d"));
    EXPECT_EQ(w.nazevKU()->text(), QStringLiteral("ad"));
    key(w.nazevKU(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w.identKU()->text(), QStringLiteral("600001"));
    EXPECT_EQ(w.PorcisKU()->text(), QStringLiteral("2"));
    EXPECT_EQ(beeps, 0);
    // Letters are refused in the code box.
    key(w.identKU(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(w.identKU()->text(), QStringLiteral("600001"));
    EXPECT_EQ(beeps, 1);
    // A double-click copies the item into the boxes.
    QTreeWidgetItem* first = w.lstKU()->topLevelItem(0);
    w.lstKU()->setCurrentItem(first);
    emit w.lstKU()->itemDoubleClicked(first, 0);
    EXPECT_EQ(w.nazevKU()->text(), QStringLiteral("Lhota"));
    EXPECT_EQ(w.identKU()->text(), QStringLiteral("789160"));
    w.btnStore()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(st.strVybrPoradiKU, "001");
  EXPECT_EQ(st.strVybrNazevKU, "Lhota");
}

// The picker of the program's start-up, over the territory list it read: a
// territory that an import added to the store after that (the store's
// territory table names it now), typed by its code, its name or its
// ordinal, is said to have been added, not to be missing from the list.
TEST(TerritoryWindows, ATerritoryTypedThatWasAddedAfterTheStartUpIsSaidAsAdded) {
  testing::ensureApp();
  const store::testing::TempFolder t;
  const std::filesystem::path root = t.path() / "root";
  store::testing::writeCommonTable(root / "data", store::table_no::KATUZE,
                                   store::testing::makeTable({{"789160", "500001", "LHOTA"}, {"610295", "500002", "NOVÁ VES"}}));
  StartupHooks hooks;
  addTerritoryHooks(hooks);
  Session s;
  s.matTabKU = store::testing::makeTable({{"500001", "789160", "1", "LHOTA"}});
  s.places = store::testing::openPlaces(root);
  hooks.initKU(s);
  const struct {
    const char* box;
    QString typed;
  } cases[] = {{"identKU", QStringLiteral("610295")}, {"nazevKU", QStringLiteral("Nová Ves")},
               {"PorcisKU", QStringLiteral("2")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    platform::FakeDialogs dialogs;
    store::TerritoryState st;
    FrmnKU w(s.frmnKU, st, dialogs);
    w.show();
    for (QLineEdit* box : {w.nazevKU(), w.identKU(), w.PorcisKU()}) box->clear();
    QLineEdit* box = std::string(c.box) == "identKU" ? w.identKU() : std::string(c.box) == "nazevKU" ? w.nazevKU() : w.PorcisKU();
    box->setFocus();
    for (const QChar ch : c.typed) key(box, ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A, QString(ch));
    ASSERT_EQ(box->text(), c.typed);
    w.btnStore()->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              "Katastrální území 610295 přibylo do databáze až po spuštění programu.\r\nChcete-li s ním pracovat, "
              "spusťte program znovu.");
    EXPECT_NE(w.result(), QDialog::Accepted);
  }
}

TEST(TerritoryWindows, TwoVersionWindowCloseBoxCancels) {
  testing::ensureApp();
  platform::FakeDialogs dialogs;
  store::TerritoryState st;
  st.strVybrVerze1 = "01.03.09";
  TwoVersionPick pick;
  FrmVyberVerze w(pick, st, dialogs);
  w.show();
  w.close();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_EQ(st.strVybrVerze1, "");
}

TEST(TerritoryWindows, WindowsFreeTheirSlotsWhenTheyClose) {
  testing::ensureApp();
  platform::FakeDialogs dialogs;
  WindowSlots registry;
  auto* a = new QWidget();
  const int slotA = registry.DejSlotFormulare(dialogs);
  holdInSlot(registry, slotA, a);
  a->show();
  a->close();  // the close box
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(registry.used(slotA));
  // A territory choice closes the rest; a late release of a closed window
  // does not free the slot its successor took.
  auto* b = new QWidget();
  const int slotB = registry.DejSlotFormulare(dialogs);
  holdInSlot(registry, slotB, b);
  auto* single = new QWidget();
  holdSingle(registry, "pform", single);
  registry.ZrusFormulare();
  EXPECT_FALSE(registry.singleOpen("pform"));
  auto* c = new QWidget();
  const int slotC = registry.DejSlotFormulare(dialogs);
  EXPECT_EQ(slotC, slotB);
  holdInSlot(registry, slotC, c);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // b goes now
  EXPECT_TRUE(registry.used(slotC));
  delete c;
  EXPECT_FALSE(registry.used(slotC));
}

}  // namespace
}  // namespace velan::ui
