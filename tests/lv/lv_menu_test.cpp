// "Listy vlastnictví" -> "Výpis LV" of the main window: the territory check,
// the LV number asked until it is a number, the existence check, and one LV
// extract window of the menu; a link cell of several parcels through the
// parcel choice into the parcel window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "generated_store.h"
#include "lv/qt/nkn_form.h"
#include "main/frm_verze.h"
#include "main/navigator.h"
#include "parcels/qt/p_form.h"
#include "platform/item_columns.h"
#include "store/lv_sections.h"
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

TEST(LvMenu, ACellOfSeveralParcelsOpensTheChoiceAndThenTheChosenParcel) {
  testing::ensureApplication();
  testing::GeneratedStore& g = testing::generatedStore();
  MainWindow m;
  velan::testing::loadGenerated(m.session, g);
  // An LV with a cell that names several parcels.
  std::string lv;
  int section = 0, row = 0;
  for (const auto& f : g.facts("LV")) {
    platform::FixedWidthMeasurer measurer;
    LvExtract x(measurer, LvLayout{}, LinkTargets::all());
    x.NactiLV(f[2], store::VyberSekceLV(f[2], g.set, g.ix(), g.typy, g.lists), LvSources{g.set, g.ix(), g.typy, g.lists});
    for (int k = 3; k <= 6 && lv.empty(); ++k)
      for (int r = 1; r < x.grid(k).rows() && lv.empty(); ++r)
        if (x.grid(k).isLink(r, 1) && platform::itemsOf(x.grid(k).text(r, 1)).size() > 1) {
          lv = f[2];
          section = k;
          row = r;
        }
    if (!lv.empty()) break;
  }
  ASSERT_FALSE(lv.empty());
  NknForm* form = m.w.navigator().openLvInSlot(std::stoi(lv));
  ASSERT_TRUE(form);
  const std::string cell = form->extract().grid(section).text(row, 1);
  const std::vector<std::string_view> items = platform::itemsOf(cell);
  // The choice (the version dialog in its parcel mode) lists every parcel of
  // the cell; "Storno" opens nothing, a parcel chosen opens its window.
  std::vector<std::string> listed;
  const auto answer = [&listed](bool ok, int pick) {
    QTimer::singleShot(0, [&listed, ok, pick] {
      auto* d = qobject_cast<ui::FrmVerze*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      listed.clear();
      for (int i = 0; i < d->lstVerze()->topLevelItemCount(); ++i)
        listed.push_back(d->lstVerze()->topLevelItem(i)->text(0).toStdString());
      if (!ok) {
        d->bttnStorno()->click();
        return;
      }
      d->lstVerze()->setCurrentItem(d->lstVerze()->topLevelItem(pick));
      d->txtVerze()->setText(d->lstVerze()->topLevelItem(pick)->text(0));
      d->bttnOK()->click();
    });
  };
  const auto parcelWindows = [] {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<parcels::PForm*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<parcels::PForm*>(top); p && p->isVisible()) out.push_back(p);
    return out;
  };
  answer(false, 0);
  form->linkDoubleClicked(section, row, 1);
  EXPECT_EQ(listed, std::vector<std::string>(items.begin(), items.end()));
  EXPECT_TRUE(parcelWindows().empty());
  answer(true, 1);
  form->linkDoubleClicked(section, row, 1);
  const auto opened = parcelWindows();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0]->info().found);
  EXPECT_EQ(m.session.strCisloParcely, std::string(items[1]));
  m.session.okna.ZrusFormulare();
  QApplication::closeAllWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velan::lv
