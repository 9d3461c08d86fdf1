// "Časové horizonty" -> "Výpis LV" of the main window: the territory and
// two-version checks, the LV number asked until it is a number, the three
// existence messages (an LV of version 1 only shows the menu's one LV
// extract), one comparison window of the menu; and the navigator's opening of a
// comparison in a window slot.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "compare_lv/qt/frm_hor_nkn.h"
#include "lv/qt/nkn_form.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "store/loader.h"
#include "session/shared_checks.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "two_version_store.h"

namespace velan::compare_lv {
namespace {

using MainWindow = velan::testing::ProgramWindow;

template <class W>
std::vector<W*> shown() {
  QApplication::processEvents();
  return velan::testing::shownWindows<W>();
}

TEST(CompareLvMenu, VypisLvChecksBothVersionsAndKeepsOneWindow) {
  velan::testing::testApplication();
  testing::TwoVersionStore& g = testing::twoVersionStore();
  MainWindow m;
  m.w.setTimeMenuEnabled(true);
  QAction* cmd = m.w.item("mnuCasHorLV");
  ASSERT_TRUE(cmd->isEnabled());
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 1u);
  EXPECT_EQ(m.dialogs.shown()[0].text, "Není vybráno katastrální území.");

  ui::Session& s = m.session;
  s.strVybrKodKU = g.ku;
  s.strVybrNazevKU = "Území";
  s.strVybrPoradiKU = "001";
  s.matTypyPrav = g.typy;
  s.colCiselniky1 = g.lists;
  m.dialogs.clear();
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 1u);
  EXPECT_EQ(m.dialogs.shown()[0].text, ui::kNejsou2Verze);

  velan::testing::loadGeneratedVersions(s, g);

  std::string only1, only2, both1, both2;
  for (const auto& c : g.changes) {
    const std::string lv = c[2].substr(c[2].rfind(' ') + 1);
    if (c[1] == "lv-closed") only1 = lv;
    if (c[1] == "lv-new") only2 = lv;
    if (c[1] == "share-change") both1 = lv;
    if (c[1] == "ownership-sale") both2 = lv;
  }
  // Letters ask again; an LV of version 2 only opens nothing.
  m.dialogs.clear();
  m.dialogs.answerInput("abc");
  m.dialogs.answerInput(only2);
  m.dialogs.answerMessage(platform::MessageAnswer::Ok);
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 3u);
  EXPECT_EQ(m.dialogs.shown()[0].text, kZadejLV);
  EXPECT_EQ(m.dialogs.shown()[1].title, kVyberLV);
  EXPECT_EQ(m.dialogs.shown()[2].text, kLvJenV2);
  EXPECT_TRUE(shown<FrmHorNkn>().empty());
  // An LV of version 1 only: the message, then the menu's one LV extract,
  // closed and shown anew each time; it takes no window slot.
  for (int run = 0; run < 2; ++run) {
    m.dialogs.clear();
    m.dialogs.answerInput(only1);
    m.dialogs.answerMessage(platform::MessageAnswer::Ok);
    cmd->trigger();
    EXPECT_EQ(m.dialogs.shown().back().text, kLvJenV1);
    const auto extracts = shown<lv::NknForm>();
    ASSERT_EQ(extracts.size(), 1u) << "run " << run;
    EXPECT_EQ(extracts[0]->listVlast(), only1);
    EXPECT_EQ(extracts[0]->intFrmIndex, 0);
    EXPECT_EQ(s.okna.usedCount(), 0);
    EXPECT_TRUE(s.okna.singleOpen("nknform"));
  }
  EXPECT_TRUE(shown<FrmHorNkn>().empty());
  // It is the extract of "Listy vlastnictví" -> "Výpis LV" too.
  m.dialogs.clear();
  m.dialogs.answerInput(both1);
  m.w.item("mnuNknLv")->trigger();
  const auto extracts = shown<lv::NknForm>();
  ASSERT_EQ(extracts.size(), 1u);
  EXPECT_EQ(extracts[0]->listVlast(), both1);
  // Two LVs of both versions one after another leave one window.
  for (const std::string& lv : {both1, both2}) {
    m.dialogs.clear();
    m.dialogs.answerInput(lv);
    cmd->trigger();
    EXPECT_EQ(m.dialogs.shown().size(), 1u) << m.dialogs.shown().back().text;
  }
  const auto comparisons = shown<FrmHorNkn>();
  ASSERT_EQ(comparisons.size(), 1u);
  EXPECT_EQ(comparisons[0]->listVlast(), both2);
  EXPECT_EQ(comparisons[0]->intFrmIndex, 0);
  EXPECT_TRUE(s.okna.singleOpen("frmhornkn"));

  // The navigator opens a comparison in a window slot, after the same test.
  m.dialogs.clear();
  m.dialogs.answerMessage(platform::MessageAnswer::Ok);
  m.w.navigator().openLvComparison(std::stoi(only2));
  EXPECT_EQ(m.dialogs.shown().back().text, kLvJenV2);
  m.w.navigator().openLvComparison(std::stoi(both1));
  const auto after = shown<FrmHorNkn>();
  ASSERT_EQ(after.size(), 2u);
  for (FrmHorNkn* f : after) {
    if (f->listVlast() == both1) {
      EXPECT_GT(f->intFrmIndex, 0);
    }
  }
  for (QWidget* top : QApplication::topLevelWidgets()) top->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velan::compare_lv
