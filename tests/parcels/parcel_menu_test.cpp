// "Parcely" in the main window and the links that reach the parcel windows:
// "hledání podle parcelního čísla" through the parcel number dialog into one
// parcel window of the menu, "Statistika parcel v KÚ" built anew, the
// statistics of a territory box brought forward while they are current and
// rebuilt when the territory changed, and the LV window's parcel links and
// territory box (also in a window that outlived the loaded territory).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "lv/qt/nkn_form.h"
#include "main/navigator.h"
#include "parcels/qt/frm_par_cis.h"
#include "parcels/qt/frm_soup_par.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/dialogs_fake.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"

namespace velan::parcels {
namespace {

using platform::FakeDialogs;

struct MainWindow : velan::testing::ProgramWindow {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});

  void loadTerritory() { velan::testing::loadGenerated(session, g); }
  template <class W>
  std::vector<W*> shown() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<W*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<W*>(top); f && f->isVisible()) out.push_back(f);
    return out;
  }
  ~MainWindow() {
    session.okna.ZrusFormulare();
    QApplication::closeAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// Answers the parcel number dialog once it is shown: KN land parcel `number`.
void answerParcelDialog(const std::string& number) {
  QTimer::singleShot(0, [number] {
    auto* d = qobject_cast<FrmParCis*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->txtCislo()->setText(QString::fromStdString(number));
    d->cmdHledej()->click();
  });
}

TEST(ParcelMenu, ParcelByNumberAndStatisticsKeepOneWindowEach) {
  velan::testing::testApplication();
  MainWindow m;
  QAction* parcely = m.w.item("mnuParcely");
  QAction* psum = m.w.item("mnupsum");
  ASSERT_TRUE(parcely->isEnabled() && psum->isEnabled());
  parcely->trigger();
  psum->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 2u);
  EXPECT_EQ(m.dialogs.messages()[0].text, "Není vybráno katastrální území.");
  EXPECT_EQ(m.dialogs.messages()[1].text, "Není vybráno katastrální území.");

  m.loadTerritory();
  m.dialogs.clear();
  // Two parcels one after another: one parcel window, showing the second.
  std::vector<std::string> stems;
  for (const auto& p : m.g.facts("PAR"))
    if (p[2].find_first_not_of("0123456789") == std::string::npos && stems.size() < 2) stems.push_back(p[2]);
  ASSERT_EQ(stems.size(), 2u);
  for (const std::string& stem : stems) {
    answerParcelDialog(stem);
    parcely->trigger();
  }
  EXPECT_TRUE(m.dialogs.messages().empty());
  EXPECT_EQ(m.session.strCisloParcely, stems[1]);
  auto forms = m.shown<PForm>();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->strCisloParcely(), stems[1]);
  EXPECT_EQ(forms[0]->intFrmIndex, 0);
  EXPECT_TRUE(m.session.okna.singleOpen("pform"));

  // The statistics: the menu builds them anew every time.
  psum->trigger();
  auto first = m.shown<Psum>();
  ASSERT_EQ(first.size(), 1u);
  psum->trigger();
  auto second = m.shown<Psum>();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  // The territory box of another window brings the open one forward while
  // it shows the loaded data, and builds it anew once they changed.
  ui::ProgramNavigator& nav = m.w.navigator();
  nav.openParcelStatistics();
  auto same = m.shown<Psum>();
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0], second[0]);
  ++m.session.loadGeneration;  // another territory made current from an all-territory window
  nav.openParcelStatistics();
  auto rebuilt = m.shown<Psum>();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_NE(rebuilt[0], second[0]);
  EXPECT_TRUE(rebuilt[0]->dataCurrent());

  // A territory choice closes them.
  m.session.okna.ZrusFormulare();
  EXPECT_TRUE(m.shown<PForm>().empty());
  EXPECT_TRUE(m.shown<Psum>().empty());
}

TEST(ParcelMenu, ComparisonListAroundAKnParcelAsksTheDialogInItsKnMode) {
  velan::testing::testApplication();
  MainWindow m;
  m.loadTerritory();
  std::string stem;
  for (const auto& p : m.g.facts("PAR"))
    if (stem.empty() && p[2].find_first_not_of("0123456789") == std::string::npos) stem = p[2];
  bool knOnly = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<FrmParCis*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    knOnly = !d->optZE()->isEnabled() && d->windowTitle() == QString::fromUtf8("Srovnávací sestavení");
    d->txtCislo()->setText(QString::fromStdString(stem));
    d->cmdHledej()->click();
  });
  m.w.item("mnuSrovSest")->trigger();
  EXPECT_TRUE(knOnly);
  auto lists = m.shown<FrmSoupPar>();
  ASSERT_EQ(lists.size(), 1u) << (m.dialogs.messages().empty() ? "" : m.dialogs.messages().back().text);
  EXPECT_EQ(lists[0]->inputs().ParCis, stem);
  EXPECT_TRUE(lists[0]->inputs().filter.comparison());
  // "Nový výběr" asks again; a cancelled dialog keeps the list.
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<FrmParCis*>(QApplication::activeModalWidget())) d->cmdCancel()->click();
  });
  lists[0]->NovyVyber();
  EXPECT_EQ(lists[0]->inputs().ParCis, stem);
}

TEST(ParcelMenu, LvWindowLinksOpenTheParcelWindowsAndRefuseWhenStale) {
  velan::testing::testApplication();
  MainWindow m;
  m.loadTerritory();
  ui::ProgramNavigator& nav = m.w.navigator();
  // The LV of the municipality: it holds many parcels.
  std::int32_t lv = 0;
  for (const auto& f : m.g.facts("LV"))
    if (f[4] == "municipality") lv = std::stoi(f[2]);
  lv::NknForm* form = nav.openLvInSlot(lv);
  ASSERT_TRUE(form);
  EXPECT_EQ(m.session.okna.usedCount(), 1);
  const platform::GridModel& b = form->extract().grid(2);
  int parcelRow = 0;
  for (int r = 1; r < b.rows() && !parcelRow; ++r)
    if (b.isLink(r, 0)) parcelRow = r;
  ASSERT_GT(parcelRow, 0) << "parcel cells are links now";
  form->linkDoubleClicked(2, parcelRow, 0);
  auto parcels = m.shown<PForm>();
  ASSERT_EQ(parcels.size(), 1u);
  EXPECT_EQ(parcels[0]->intFrmIndex, 2) << "a drill-down parcel window holds a slot";
  EXPECT_EQ(m.session.okna.usedCount(), 2);
  EXPECT_TRUE(parcels[0]->info().found);
  EXPECT_EQ(parcels[0]->info().lv, std::to_string(lv));
  form->katUzDoubleClicked();
  EXPECT_EQ(m.shown<Psum>().size(), 1u);
  // Closing the parcel window frees its slot.
  parcels[0]->cmdStorno()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m.session.okna.usedCount(), 1);

  // Another territory loaded: the LV window keeps its rows, its links refuse.
  ++m.session.loadGeneration;
  m.dialogs.clear();
  form->katUzDoubleClicked();
  form->linkDoubleClicked(2, parcelRow, 0);
  ASSERT_EQ(m.dialogs.messages().size(), 2u);
  EXPECT_EQ(m.dialogs.messages()[0].text, results::kOknoJinehoKU);
  EXPECT_EQ(m.dialogs.messages()[1].text, results::kOknoJinehoKU);
  EXPECT_TRUE(m.shown<PForm>().empty());
}

}  // namespace
}  // namespace velan::parcels
