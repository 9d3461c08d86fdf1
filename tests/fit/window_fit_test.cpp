// Every window and dialog as a user opens it, on the screen the test runs
// on (tests/fit/CMakeLists.txt gives three): nothing of it is cut, it lies
// on the screen's available area, and it stands centred on the window that
// opened it; the parcel filter shows its three columns whole, with scroll
// bars only where the screen is too small; a message box stands over the
// dialog that raised it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "compare/qt/frm_tr_vla.h"
#include "main/about.h"
#include "main/frm_dotaz.h"
#include "main/frm_rus_verze.h"
#include "main/frm_seznam_ku.h"
#include "main/frm_verze.h"
#include "main/frm_vyber_verze.h"
#include "main/frmn_ku.h"
#include "main/navigator.h"
#include "main/progress_window.h"
#include "parcels/qt/frm_par_cis.h"
#include "platform/qt/dialogs_qt.h"
#include "report/qt/frm_nahled_report.h"
#include "report/qt/frm_vlast_tisk.h"
#include "report/qt/report_host_qt.h"
#include "platform/qt/window_helpers.h"
#include "results/list_frame.h"
#include "results/qt/frm_vyb_par.h"
#include "results/qt/list_window.h"
#include "results/qt/section_window.h"
#include "session/territory_picker.h"
#include "session/version_dialogs.h"
#include "support/fit_testing.h"
#include "support/grid_testing.h"
#include "support/modal_watch.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace velan::testing {
namespace {

namespace fs = std::filesystem;

TwoVersionStore& store2() { return twoVersionStore({600, 11}); }

// The checks of one window opened from `opener`: nothing cut, on the
// screen, centred on its opener, every label apart from the boxes beside it.
void expectFits(QWidget* w, const QWidget* opener) {
  SCOPED_TRACE(where(w));
  EXPECT_EQ(cutControls(w), std::vector<std::string>{});
  EXPECT_EQ(crowdedLabels(w, platform::TwipsLayout(w).px(results::kLabelGap) - 1), std::vector<std::string>{});
  EXPECT_TRUE(onScreen(w)) << where(w) << " on " << availableArea(w).width() << "x" << availableArea(w).height();
  if (opener) {
    EXPECT_TRUE(centredOn(w, opener)) << where(w) << " over " << where(opener);
  }
}

std::set<QWidget*> shownWindows() {
  std::set<QWidget*> out;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) out.insert(top);
  return out;
}

// The program over both versions of a generated territory, its main window
// shown and active.
struct ApplicationFirst {
  ApplicationFirst() {
    testApplication();
    // The windows of one test closing must not end the dialogs of the next.
    QApplication::setQuitOnLastWindowClosed(false);
  }
};
struct Program : ApplicationFirst, ProgramWindow {
  TwoVersionStore& g = store2();
  const TempFolder tmpFolder;
  const fs::path tmp = tmpFolder.path();
  Program() {
    loadGeneratedVersions(session, g);
    session.strCestaKoren = g.built1.root.string();
    session.strCestaData = (g.built1.root / "data").string() + "/";
    session.vCestaProgramu = g.built1.root;
    session.places = store::Places::open(g.built1.root, g.built1.root);
    w.endProgram = [](int) {};
    w.setTimeMenuEnabled(true);
    // Away from the screen's middle, so that a window centred on the
    // screen is not by chance centred on it.
    w.move(30, 20);
    w.show();
    w.activateWindow();
    QApplication::processEvents();
  }
  std::string lv() const {
    for (const auto& f : g.facts(1, "LV"))
      if (f[4].empty()) return f[2];
    return {};
  }
  std::string parcel() const { return g.facts(1, "PAR").front()[2]; }
  // The windows that a command opens, each checked over the main window.
  std::vector<QWidget*> run(const char* command) {
    const std::set<QWidget*> before = shownWindows();
    // The menu is used in the main window: it is the active one.
    w.activateWindow();
    QApplication::processEvents();
    w.item(command)->trigger();
    QApplication::processEvents();
    std::vector<QWidget*> opened;
    for (QWidget* top : shownWindows())
      if (!before.count(top)) opened.push_back(top);
    return opened;
  }
};

TEST(WindowFit, MainWindowAndResultWindowsOfTheMenus) {
  Program p;
  expectFits(&p.w, nullptr);
  const std::string lv = p.lv();
  std::ofstream(p.tmp / "seznam.txt") << p.parcel() << "\r\n";
  ModalWatch modal;
  const auto okFilter = [](QWidget* d) {
    auto* f = qobject_cast<results::FrmVybPar*>(d);
    ASSERT_TRUE(f);
    f->bttnOK()->click();
  };
  struct Command {
    const char* name;
    std::function<void()> answer;
  };
  const std::vector<Command> commands = {
      {"mnuNknLv", [&] { p.dialogs.answerInput(lv); }},
      {"mnuUhrnLV", [&] { p.dialogs.answerInput(lv); }},
      {"mnuSeznam", {}},
      {"mnuRejstrik", {}},
      {"mnuVlaAll", [&] { p.dialogs.answerInput("a"); }},
      {"ParXls", [&] { p.dialogs.answerFile((p.tmp / "seznam.txt").string()); }},
      {"mnuSoupPar", [&] { modal.then(okFilter); }},
      {"mnupsum", {}},
      {"mnuSoupBud", {}},
      {"mnuSoupJed", {}},
      {"mnuKodAllBPEJ", [&] { p.dialogs.answerInput("0"); modal.then(okFilter); }},
      {"mnuKnBPEJ", {}},
      {"mnuBPEJsum", {}},
      {"mnuCasHorParc", {}},
      {"mnuCasHorVla", [&] {
         modal.then([](QWidget* d) {
           auto* f = qobject_cast<compare::FrmTrVla*>(d);
           ASSERT_TRUE(f);
           f->btnOK()->click();
         });
       }},
      {"mnuCasHorBpej", {}},
      {"mnuCasHorLV", [&] { p.dialogs.answerInput(lv); }},
      {"mnuCasHorZm", {}},
      {"mnuCasHorVbr", {}},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    p.dialogs.clear();
    if (c.answer) c.answer();
    const std::vector<QWidget*> opened = p.run(c.name);
    EXPECT_TRUE(modal.done());
    ASSERT_EQ(opened.size(), 1u) << (p.dialogs.messages().empty() ? "" : p.dialogs.messages().back().text);
    expectFits(opened[0], &p.w);
    // Its "Export XLS" proposes a workbook's name, as "Tisk" proposes the
    // PDF file's.
    if (const auto* list = dynamic_cast<const results::ListWindow*>(opened[0]); list && list->cmdExport()) {
      EXPECT_FALSE(list->config().exportName.empty());
    }
    opened[0]->close();
    QApplication::processEvents();
  }
}

TEST(WindowFit, DrillDownsCentreOnTheWindowTheyWereOpenedFrom) {
  Program p;
  p.dialogs.answerInput(p.lv());
  std::vector<QWidget*> opened = p.run("mnuNknLv");
  ASSERT_EQ(opened.size(), 1u);
  QWidget* lvWindow = opened[0];
  lvWindow->move(lvWindow->x() + 40, lvWindow->y() + 30);
  lvWindow->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), lvWindow);
  const std::set<QWidget*> before = shownWindows();
  p.w.navigator().openParcel(p.parcel());
  QApplication::processEvents();
  std::vector<QWidget*> drilled;
  for (QWidget* top : shownWindows())
    if (!before.count(top)) drilled.push_back(top);
  ASSERT_EQ(drilled.size(), 1u);
  expectFits(drilled[0], lvWindow);
}

TEST(WindowFit, DialogsOfTheMenusAndTheImport) {
  Program p;
  ModalWatch modal;
  std::vector<std::string> seen;
  const auto check = [&](QWidget* d) {
    seen.push_back(d->metaObject()->className());
    expectFits(d, &p.w);
  };
  for (int i = 0; i < 9; ++i) modal.then(check);
  {
    ui::About about(p.session, &p.w);
    about.exec();
  }
  ui::FrmDotaz(&p.w).ask(QStringLiteral("Import"), QStringLiteral("Katastrální území 610003 už v databázi je.\nPřepsat?"));
  compare::FrmTrVla::ask(&p.w);
  parcels::FrmParCis::ask(0, p.dialogs, [](const std::string&) { return false; }, &p.w);
  parcels::FrmParCis::ask(1, p.dialogs, [](const std::string&) { return false; }, &p.w);
  const import::MaintenanceEnvironment env{p.session.places, p.dialogs, {}};
  ui::FrmSeznamKU(env, &p.w).exec();
  ui::FrmRusVerze(env, &p.w).exec();
  store::TerritoryState st;
  st.strVybrKodKU = p.g.ku;
  st.strVybrNazevKU = "Území";
  st.strVybrPoradiKU = "001";
  ui::VersionPick pick;
  pick.loadVersions(st, velan::platform::Location(p.g.built1.dataFolder), p.dialogs);
  ui::FrmVerze(pick, st, &p.w).exec();
  ui::TwoVersionPick two;
  two.load(st, velan::platform::Location(p.g.built1.dataFolder), p.dialogs);
  ui::FrmVyberVerze(two, st, p.dialogs, &p.w).exec();
  EXPECT_TRUE(modal.done());
  EXPECT_EQ(seen.size(), 9u);

  // The territory picker, and the import's progress window over the main
  // window.
  store::Table seznam;
  ui::TerritoryPicker picker;
  picker.initKU(p.session.matTabKU, seznam);
  modal.then(check);
  ui::FrmnKU(picker, st, p.dialogs, &p.w).exec();
  EXPECT_TRUE(modal.done());
  ui::ProgressWindow progress(&p.w);
  progress.show();
  QApplication::processEvents();
  expectFits(&progress, &p.w);
  progress.hide();

  // The report preview, over the whole screen, and its print options.
  QPrinter printer(QPrinter::HighResolution);
  report::QtReportHost host(p.dialogs, printer, &p.w);
  report::ReportWriter writer(host, p.tmp);
  report::FrmNahled preview(writer, host, &p.w);
  preview.show();
  QApplication::processEvents();
  expectFits(&preview, nullptr);
  modal.then([&](QWidget* d) { expectFits(d, &preview); });
  preview.createPrintDialog()->exec();
  EXPECT_TRUE(modal.done());
}

// "Výběr parcel" with the code lists of the imported data: its frames side
// by side, every caption whole; scroll bars only when the screen is too
// small for it.
TEST(WindowFit, ParcelFilterShowsItsColumnsWhole) {
  Program p;
  for (int typ : {results::kVyberParcel, results::kVyberBpej, results::kVyberBpejVse}) {
    SCOPED_TRACE(typ);
    ModalWatch modal;
    modal.then([&](QWidget* d) {
      auto* f = qobject_cast<results::FrmVybPar*>(d);
      ASSERT_TRUE(f);
      expectFits(f, &p.w);
      QWidget* inner = f->area()->widget();
      EXPECT_EQ(cutControls(inner), std::vector<std::string>{});
      const QRect area = availableArea(f);
      const QSize needed = f->sizeHint();
      const bool fits = needed.width() <= area.width() && needed.height() <= area.height();
      EXPECT_EQ(f->area()->verticalScrollBar()->isVisible(), needed.height() > area.height());
      EXPECT_EQ(f->area()->horizontalScrollBar()->isVisible(), needed.width() > area.width());
      if (fits) {
        EXPECT_EQ(f->size(), needed);
      } else {
        EXPECT_TRUE(area.contains(f->frameGeometry()));
      }
      // Whole frames, side by side: the land-use, building-use and
      // protection frames each in full width inside the inner area.
      for (auto frame : {results::FilterFrame::LandUse, results::FilterFrame::BuildingUse,
                         results::FilterFrame::Protection, results::FilterFrame::LandKind}) {
        if (QGroupBox* box = f->frameBox(frame)) {
          EXPECT_TRUE(inner->rect().contains(box->geometry())) << box->title().toStdString();
        }
      }
      f->bttnStorno()->click();
    });
    results::askParcelFilter(typ, p.session.colCiselniky1, p.dialogs, &p.w);
    EXPECT_TRUE(modal.done());
  }
}

// A message box raised by a dialog stands over that dialog.
TEST(WindowFit, MessageBoxStandsOverTheDialogThatRaisedIt) {
  Program p;
  platform::QtDialogs dialogs(&p.w);
  ModalWatch modal;
  QPointer<QWidget> filter;
  modal.then([&](QWidget* d) {
    auto* f = qobject_cast<results::FrmVybPar*>(d);
    ASSERT_TRUE(f);
    filter = f;
    f->move(f->x() + 20, f->y() + 10);
    // Nothing ticked in the land-use frame: "OK" says so.
    f->item(results::FilterFrame::LandUse, 0)->click();
    QTimer::singleShot(0, f->bttnOK(), &QPushButton::click);
  }, true);
  modal.then([&](QWidget* box) {
    EXPECT_TRUE(qobject_cast<QMessageBox*>(box));
    EXPECT_EQ(box->parentWidget(), filter.data());
    expectFits(box, filter);
    box->close();
    QTimer::singleShot(0, [&] {
      if (filter) static_cast<results::FrmVybPar*>(filter.data())->bttnStorno()->click();
    });
  });
  results::askParcelFilter(1, p.session.colCiselniky1, dialogs, &p.w);
  EXPECT_TRUE(modal.done());
}

// The LV window and the easement comparison open as wide as the texts of
// their section grids need, where the screen has room: no text of a grid
// is cut then; on a screen too narrow for them they are as wide as it.
TEST(WindowFit, SectionWindowsOpenAsWideAsTheirTexts) {
  Program p;
  // The LV burdened with the most rights of section C (the burdened side
  // of a right is written "PAR:designation@LV").
  std::map<std::string, int> rights;
  for (const auto& f : p.g.facts(1, "JPV"))
    if (const std::size_t at = f[6].rfind('@'); f[4] == "C" && at != std::string::npos) ++rights[f[6].substr(at + 1)];
  ASSERT_FALSE(rights.empty());
  const auto most = std::max_element(rights.begin(), rights.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const char* command : {"mnuNknLv", "mnuCasHorVbr"}) {
    SCOPED_TRACE(command);
    p.dialogs.clear();
    p.dialogs.answerInput(most->first);
    const std::vector<QWidget*> opened = p.run(command);
    ASSERT_EQ(opened.size(), 1u) << (p.dialogs.messages().empty() ? "" : p.dialogs.messages().back().text);
    auto* w = qobject_cast<results::SectionWindow*>(opened[0]);
    ASSERT_TRUE(w);
    // (Before it is shown a window leaves 40 pixels of the screen's width
    // for its frame, as the list windows do.)
    const QRect area = availableArea(w);
    const bool room = w->frameGeometry().width() < area.width() - 40;
    for (int k = 1; k <= w->sections(); ++k) {
      SCOPED_TRACE(k);
      if (w->sections() > 1) w->option(k)->click();
      QApplication::processEvents();
      if (room) {
        EXPECT_EQ(cutCells(*w->view(k)), std::vector<std::string>{}) << where(w);
      }
    }
    if (!room) {
      EXPECT_GE(w->width(), area.width() - 40) << where(w);
    }
    expectFits(w, &p.w);
    w->close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace velan::testing
