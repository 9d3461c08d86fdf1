// The easement comparison window on the generated two-version store: its
// caption, header boxes and one section grid under its title, the hidden
// choices, LV box and "Nový výběr", the print choice "Vše", a grid without
// links and the territory box; and "Časové horizonty" -> "Věcná břemena" of
// the main window with its two checks and its one window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "compare_easements/qt/frm_hor_vbr.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "session/session.h"
#include "session/shared_checks.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/generated_store_testing.h"

namespace velan::compare_easements {
namespace {

TEST(FrmHorVbr, OneSectionGridUnderItsTitleWithEverythingToPrint) {
  velan::testing::testApplication();
  velan::testing::TwoVersionStore& w = velan::testing::twoVersionStore({600, 11});
  velan::testing::TestData data;
  w.fillView(data);
  velan::testing::RecordingNavigator navigator;
  navigator.targets = results::LinkTargets::all();
  platform::FakeDialogs dialogs;
  FrmHorVbr f({data, dialogs, navigator, false});
  EXPECT_EQ(f.windowTitle().toStdString(), "Výpis změn věcných břemen -  Srovnání verzí 05.03.09 a 05.03.10");
  const std::vector<std::pair<std::string, std::string>> boxes = {{"Okres", "3306    Prachatice"},
                                                                   {"KatUzTxt", w.ku + "    Území"},
                                                                   {"Obec", "550094    Obec"},
                                                                   {"LVText", kNadpisC}};
  EXPECT_EQ(f.shownTexts(), boxes);
  EXPECT_TRUE(f.choiceFrame()->isHidden());
  EXPECT_TRUE(f.printFrame()->isHidden());
  EXPECT_TRUE(f.cmdVyber()->isHidden());
  EXPECT_FALSE(f.view(1)->isHidden());
  EXPECT_TRUE(f.check(1)->isChecked());
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(hasChanges(f.comparison()));
  const auto sections = f.printoutSections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].grid, &f.grids().grid());
  const results::PrintoutHead head = f.printoutHead();
  EXPECT_EQ(head.title, f.windowTitle().toStdString());
  EXPECT_EQ(head.dateText, "k datu : 5.3.2009");
  EXPECT_EQ(head.items, (std::vector<std::string>{"Okres:  3306    Prachatice", "Obec:  550094    Obec",
                                                   "Kat. území:  " + w.ku + "    Území"}));
  // No cell is a link and a double-click opens nothing; the territory box
  // opens the parcel statistics.
  const platform::GridModel& g = f.grids().grid();
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < g.cols(); ++c) EXPECT_FALSE(g.isLink(r, c));
  emit f.view(1)->cellDoubleClicked(1, 0);
  EXPECT_TRUE(navigator.opened.empty());
  f.katUzDoubleClicked();
  EXPECT_EQ(navigator.opened, std::vector<std::string>{"stats"});
}

// A comparison that lists no entry (a version with itself) says so as the
// window opens, and is an empty answer: its openers do not show it (the
// grid keeps its separator line).
TEST(FrmHorVbr, NoChangeIsToldInAMessage) {
  velan::testing::testApplication();
  velan::testing::TwoVersionStore& w = velan::testing::twoVersionStore({600, 11});
  velan::testing::TestData data;
  w.fillView(data);
  data.set2 = &w.set1;
  velan::testing::RecordingNavigator navigator;
  platform::FakeDialogs dialogs;
  FrmHorVbr f({data, dialogs, navigator, false});
  EXPECT_EQ(f.grids().entries(), 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Věcná břemena se mezi verzemi 05.03.09 a 05.03.10 nezměnila.");
  EXPECT_TRUE(f.emptyAnswer());
  EXPECT_EQ(f.grids().grid().text(2, 1), "-----");
}

TEST(FrmHorVbrMenu, VecnaBremenaChecksTheTerritoryAndTwoVersionsAndKeepsOneWindow) {
  velan::testing::testApplication();
  velan::testing::TwoVersionStore& g = velan::testing::twoVersionStore({600, 11});
  velan::testing::ProgramWindow m;
  m.w.setTimeMenuEnabled(true);
  QAction* cmd = m.w.item("mnuCasHorVbr");
  ASSERT_TRUE(cmd->isEnabled());
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 1u);
  EXPECT_EQ(m.dialogs.shown()[0].text, "Není vybráno katastrální území.");

  ui::Session& s = m.session;
  s.strVybrKodKU = g.ku;
  s.strVybrNazevKU = "Území";
  s.strVybrPoradiKU = "001";
  m.dialogs.clear();
  cmd->trigger();
  ASSERT_EQ(m.dialogs.shown().size(), 1u);
  EXPECT_EQ(m.dialogs.shown()[0].text, ui::kNejsou2Verze);
  EXPECT_TRUE(velan::testing::shownWindows<FrmHorVbr>().empty());

  velan::testing::loadGeneratedVersions(s, g);
  m.dialogs.clear();
  cmd->trigger();
  cmd->trigger();
  EXPECT_TRUE(m.dialogs.shown().empty());
  const auto windows = velan::testing::shownWindows<FrmHorVbr>();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->windowTitle().toStdString(), "Výpis změn věcných břemen -  Srovnání verzí 05.03.09 a 05.03.10");
  EXPECT_EQ(windows[0]->intFrmIndex, 0);
  EXPECT_TRUE(hasChanges(windows[0]->comparison()));
  EXPECT_FALSE(windows[0]->emptyAnswer());
  EXPECT_EQ(s.lngCisloLV, 1);
  EXPECT_TRUE(s.okna.singleOpen("frmhorvbr"));
  // Another choice of territory or versions leaves the window open.
  s.okna.ZrusFormulare();
  EXPECT_EQ(velan::testing::shownWindows<FrmHorVbr>().size(), 1u);
  windows[0]->cmdStorno()->click();
  EXPECT_TRUE(velan::testing::shownWindows<FrmHorVbr>().empty());
  EXPECT_FALSE(s.okna.singleOpen("frmhorvbr"));

  // Versions that do not differ: the message alone, no empty window; one
  // open from before stays as it was.
  cmd->trigger();
  const auto open = velan::testing::shownWindows<FrmHorVbr>();
  ASSERT_EQ(open.size(), 1u);
  store::NactiVerziKU(s.sada2, 2, std::stoll(g.ku), g.built1.version, true, {g.built1.root, g.built1.root});
  ++s.loadGeneration;
  for (const bool withOpen : {true, false}) {
    SCOPED_TRACE(withOpen ? "a window open" : "none open");
    if (!withOpen) open[0]->cmdStorno()->click();
    m.dialogs.clear();
    cmd->trigger();
    ASSERT_EQ(m.dialogs.shown().size(), 1u);
    EXPECT_EQ(m.dialogs.shown()[0].text, "Věcná břemena se mezi verzemi 05.03.09 a 05.03.10 nezměnila.");
    EXPECT_EQ(velan::testing::shownWindows<FrmHorVbr>(), withOpen ? open : decltype(open){});
    EXPECT_EQ(s.okna.singleOpen("frmhorvbr"), withOpen);
  }
}

}  // namespace
}  // namespace velan::compare_easements
