// "Listy vlastnictví" -> "Výpis LV" of the main window: the territory check,
// the LV number asked until it is a number, the existence check, and one LV
// extract window of the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "generated_store.h"
#include "lv/qt/nkn_form.h"
#include "main/frm_katastr.h"
#include "session/session.h"
#include "platform/dialogs_fake.h"
#include "support/program_window_testing.h"

namespace velan::lv {
namespace {

using platform::FakeDialogs;

using MainWindow = velan::testing::ProgramWindow;

TEST(LvMenu, VypisLvAsksChecksAndKeepsOneWindow) {
  testing::ensureApplication();
  testing::GeneratedStore& g = testing::generatedStore();
  MainWindow m;
  QAction* cmd = m.w.item("mnuNknLv");
  ASSERT_TRUE(cmd->isEnabled());
  // No territory chosen.
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 1u);
  EXPECT_EQ(m.dialogs.shown()[0].text, "Není vybráno katastrální území.");

  ui::Session& s = m.session;
  velan::testing::loadGenerated(s, g);

  // Letters ask again, a missing LV is reported and opens nothing.
  m.dialogs.clear();
  m.dialogs.answerInput("abc");
  m.dialogs.answerInput("999999");
  m.dialogs.answerMessage(platform::MessageAnswer::Ok);
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 3u);
  EXPECT_EQ(m.dialogs.shown()[0].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(m.dialogs.shown()[1].title, "Výběr podle LV");
  EXPECT_EQ(m.dialogs.shown()[2].text, "V daném KU neexistuje toto LV ");
  EXPECT_FALSE(s.okna.singleOpen("nknform"));

  // Two LVs one after another leave one window, showing the second.
  std::vector<std::string> lvs;
  for (const auto& f : g.facts("LV"))
    if (f[4].empty() && lvs.size() < 2) lvs.push_back(f[2]);
  ASSERT_EQ(lvs.size(), 2u);
  for (const std::string& lv : lvs) {
    m.dialogs.clear();
    m.dialogs.answerInput(lv);
    cmd->trigger();
    EXPECT_TRUE(m.dialogs.shown().size() == 1u) << m.dialogs.shown().back().text;
    EXPECT_EQ(s.lngCisloLV, std::stoi(lv));
    QApplication::processEvents();
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int open = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<NknForm*>(top); f && f->isVisible()) {
      ++open;
      EXPECT_EQ(f->listVlast(), lvs[1]);
    }
  EXPECT_EQ(open, 1);
  EXPECT_TRUE(s.okna.singleOpen("nknform"));
  // The territory choice closes it.
  s.okna.ZrusFormulare();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(s.okna.singleOpen("nknform"));
}

}  // namespace
}  // namespace velan::lv
