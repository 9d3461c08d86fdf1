// "Parcely" in the main window and the links that reach the parcel windows:
// "hledání podle parcelního čísla" through the parcel number dialog into one
// parcel window of the menu, "Statistika parcel v KÚ" built anew, the
// statistics of a territory box brought forward while they are current and
// rebuilt when the territory changed, and the LV window's parcel links and
// territory box (also in a window that outlived the loaded territory);
// "Soupis parcel v KÚ" through the filter dialog, "Informace o vybraných
// parcelách" from a list file with its report, export and stale links, and
// the territory check of the list commands; the errors of a drill-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>

#include "lv/qt/nkn_form.h"
#include "main/navigator.h"
#include "parcels/parcel_list_file.h"
#include "parcels/qt/frm_par_cis.h"
#include "parcels/qt/frm_par_xls.h"
#include "parcels/qt/frm_soup_par.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/dialogs_fake.h"
#include "platform/workbook.h"
#include "report/report_fixture.h"
#include "results/qt/frm_vyb_par.h"
#include "session/shared_checks.h"
#include "store/columns.h"
#include "support/store_testing.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"

namespace velan::parcels {
namespace {

using platform::FakeDialogs;

struct MainWindow : velan::testing::ProgramWindow {
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({1200, 11});

  void loadTerritory() { velan::testing::loadGenerated(session, g); }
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
  // A KN parcel that ZE parcels name (PAR CISLO_PKN), and one that none does.
  const store::Table& par = m.session.sada1.matTabPAR;
  std::set<std::string> named;
  for (int r = 1; r <= par.lastRecord(); ++r) named.insert(par.get(store::col::PAR::CISLO_PKN, r));
  std::string stem, lonely;
  for (const auto& p : m.g.facts("PAR"))
    if (p[2].find_first_not_of("0123456789") == std::string::npos) {
      if (stem.empty() && named.count(p[2])) stem = p[2];
      if (lonely.empty() && !named.count(p[2])) lonely = p[2];
    }
  ASSERT_FALSE(stem.empty());
  ASSERT_FALSE(lonely.empty());
  bool knOnly = false;
  const auto ask = [&](const std::string& number) {
    QTimer::singleShot(0, [&knOnly, number] {
      auto* d = qobject_cast<FrmParCis*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      knOnly = !d->optZE()->isEnabled() && d->windowTitle() == QString::fromUtf8("Srovnávací sestavení");
      d->txtCislo()->setText(QString::fromStdString(number));
      d->cmdHledej()->click();
    });
    m.w.item("mnuSrovSest")->trigger();
  };
  // Without related parcels: the message alone, no window.
  ask(lonely);
  EXPECT_TRUE(knOnly);
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text,
            "Parcela KN " + lonely + " nemá žádné související parcely zjednodušené evidence (ZE).");
  EXPECT_TRUE(m.shown<FrmSoupPar>().empty());
  EXPECT_FALSE(m.session.okna.singleOpen("frmsouppar"));
  m.dialogs.clear();
  ask(stem);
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
  // The menu again for a parcel without related ones: the message alone,
  // and the open list stays as it is.
  ask(lonely);
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.shown<FrmSoupPar>(), lists);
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

// The drill-downs report what goes wrong while a window opens, as the menu
// commands do, and a window that did not open leaves no slot taken: a
// window shown already gets "Formulář je už zobrazen.", any other error
// "Chyba: " and its text.
TEST(ParcelMenu, DrillDownErrorsAreReportedAndFreeTheirSlots) {
  velan::testing::testApplication();
  MainWindow m;
  m.loadTerritory();
  ui::ProgramNavigator& nav = m.w.navigator();
  const std::int32_t lv = std::stoi(m.g.facts("LV").at(0)[2]);
  lv::NknForm* form = nav.openLvInSlot(lv);
  ASSERT_TRUE(form);
  ASSERT_EQ(m.session.okna.usedCount(), 1);

  // The territory box of the LV window: the statistics need code lists
  // that are gone now.
  m.session.colCiselniky1 = store::CodeListCollection();
  m.dialogs.clear();
  form->katUzDoubleClicked();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, "Chyba: Číselník DRUPOZ neexistuje.");
  EXPECT_TRUE(m.shown<Psum>().empty());

  // A window that fails while it is built frees the slot it was given.
  m.dialogs.clear();
  EXPECT_EQ(nav.showInSlot<lv::NknForm>([]() -> lv::NknForm* { throw std::runtime_error("okno nelze sestavit"); }),
            nullptr);
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, "Chyba: okno nelze sestavit");
  EXPECT_EQ(m.session.okna.usedCount(), 1);
  // A window shown already: the message, its own slot kept, no second one.
  m.dialogs.clear();
  EXPECT_EQ(nav.showInSlot<lv::NknForm>([form] { return form; }), nullptr);
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, "Formulář je už zobrazen.");
  EXPECT_EQ(m.session.okna.usedCount(), 1);
  EXPECT_EQ(form->intFrmIndex, 1);
  EXPECT_EQ(m.shown<lv::NknForm>().size(), 1u);
  // The next drill-down takes the freed slot.
  EXPECT_EQ(nav.openLvInSlot(lv)->intFrmIndex, 2);
}

// Clicks item `k` of a frame of the filter dialog (unless k < 0), then OK
// or Storno, once the dialog is shown.
void answerFilterDialog(results::FilterFrame frame, int k, bool ok) {
  QTimer::singleShot(0, [=] {
    auto* d = qobject_cast<results::FrmVybPar*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    if (k >= 0) d->item(frame, k)->click();
    (ok ? d->bttnOK() : d->bttnStorno())->click();
  });
}

TEST(ParcelMenu, ParcelListAndListedParcelsFromTheirCommands) {
  velan::testing::testApplication();
  MainWindow m;
  // Without a territory each list command says so and opens nothing.
  for (const char* command : {"mnuSoupPar", "mnuSrovSest", "ParXls"}) {
    m.dialogs.clear();
    m.w.item(command)->trigger();
    ASSERT_EQ(m.dialogs.messages().size(), 1u) << command;
    EXPECT_EQ(m.dialogs.messages()[0].text, "Není vybráno katastrální území.") << command;
  }
  EXPECT_TRUE(m.shown<FrmSoupPar>().empty());
  m.loadTerritory();

  // "Soupis parcel v KÚ": KN parcels; a cancelled dialog keeps the list.
  answerFilterDialog(results::FilterFrame::Numbering, 1, true);
  m.w.item("mnuSoupPar")->trigger();
  auto lists = m.shown<FrmSoupPar>();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->windowTitle().toStdString(), "Soupis parcel KN v KÚ");
  EXPECT_GT(lists[0]->grid().rows(), 1);
  answerFilterDialog(results::FilterFrame::Numbering, -1, false);
  m.w.item("mnuSoupPar")->trigger();
  EXPECT_EQ(m.shown<FrmSoupPar>(), lists);

  // "Informace o vybraných parcelách": a missing file is reported.
  store::testing::TempFolder tmp;
  const std::filesystem::path missing = tmp.path() / "chybi.txt";
  m.dialogs.clear();
  m.dialogs.answerFile(missing.string());
  m.w.item("ParXls")->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, "Soubor " + missing.string() + " neexistuje nebo je prazdny.");
  EXPECT_EQ(m.dialogs.shown()[0].fileKind, platform::FileKind::ParcelList);
  EXPECT_TRUE(m.shown<FrmParXls>().empty());
  // A text list: a parcel of an LV with owners, and a heading that is no
  // parcel number.
  std::map<std::string, int> owners;
  for (const auto& o : m.g.facts("OWN")) ++owners[o[2]];
  std::string parcel;
  int lines = 0;
  for (const auto& p : m.g.facts("PAR"))
    if (parcel.empty() && owners.count(p[4])) {
      parcel = p[2];
      lines = owners[p[4]];
    }
  ASSERT_FALSE(parcel.empty());
  const std::filesystem::path list = tmp.path() / "seznam.txt";
  std::ofstream(list) << "Parcela\r\n" << parcel << "\r\n";
  m.dialogs.clear();
  m.dialogs.answerFile(list.string());
  m.w.item("ParXls")->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, skippedMessage({"Parcela"}));
  EXPECT_EQ(m.dialogs.messages()[0].text, "Položky seznamu, které nejsou čísly parcel, byly vynechány (1): Parcela");
  auto listed = m.shown<FrmParXls>();
  ASSERT_EQ(listed.size(), 1u);
  FrmParXls& x = *listed[0];
  EXPECT_EQ(x.windowTitle().toStdString(), kParXlsCaption);
  const platform::GridModel& grid = x.grid();
  ASSERT_EQ(grid.rows(), 2 + lines);
  EXPECT_EQ(grid.text(1, results::ParcelCol::PARCELA), parcel);
  const std::string owner = grid.text(2, 0);
  EXPECT_TRUE(grid.mergeRow(2));

  // Its report: the second title, an owner line as one cell across the table.
  report::testing::FakeReportHost host;
  report::ReportWriter writer{host, report::testing::scratchDir()};
  results::writeFrameReport(writer, 1, x.report());
  const std::vector<std::string> written = report::testing::lineFileLines(writer);
  // (A long line wraps onto continuation rows of the same single cell.)
  const std::string start = "\\pard\\intbl " + owner.substr(0, 12);
  const auto line = std::find_if(written.begin(), written.end(),
                                 [&](const std::string& l) { return l.find(start) != std::string::npos; });
  ASSERT_NE(line, written.end()) << owner << "\n" << platform::join(written, '\n');
  EXPECT_EQ(line->find("\\cellx"), line->rfind("\\cellx")) << "one cell across the table: " << *line;
  EXPECT_NE(std::find_if(written.begin(), written.end(),
                         [](const std::string& l) { return l.find(kParXlsCaption) != std::string::npos; }),
            written.end());
  // Its export: the owner line once, in column B.
  const std::filesystem::path book = tmp.path() / "parcely.xlsx";
  m.dialogs.answerFile(book.string());
  ASSERT_TRUE(x.exportXls());
  const platform::SheetRead sheet = platform::readSheet(book);
  ASSERT_TRUE(sheet.ok) << sheet.error;
  ASSERT_GE(sheet.rows.size(), 3u);
  EXPECT_EQ(platform::trim(sheet.rows[1][0].text), parcel);
  EXPECT_EQ(sheet.rows[2][0].text, "");
  EXPECT_EQ(sheet.rows[2][1].text, owner);
  EXPECT_EQ(sheet.rows[2].size(), 2u);

  // Another territory loaded: the rows stay, the links refuse.
  ++m.session.loadGeneration;
  m.dialogs.clear();
  x.gridDoubleClicked(1, results::ParcelCol::PARCELA);
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text, results::kOknoJinehoKU);
  EXPECT_TRUE(m.shown<PForm>().empty());
  EXPECT_EQ(x.grid().rows(), 2 + lines);
}

TEST(ParcelMenu, ListedParcelsTellTheEntriesThatNameNoParcelAndRefuseTooLongAList) {
  velan::testing::testApplication();
  MainWindow m;
  m.loadTerritory();
  store::testing::TempFolder tmp;
  // Nothing matched: both messages in one box, and no window.
  const std::filesystem::path list = tmp.path() / "seznam.txt";
  std::ofstream(list, std::ios::binary) << "Parcela\r9999/9\r\r9999/9\r99999\r";
  m.dialogs.answerFile(list.string());
  m.w.item("ParXls")->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.dialogs.messages()[0].text,
            "Položky seznamu, které nejsou čísly parcel, byly vynechány (1): Parcela\r\n"
            "Položky seznamu, které neoznačují žádnou parcelu KÚ, byly vynechány (2): 9999/9, 99999");
  EXPECT_TRUE(m.shown<FrmParXls>().empty());
  // A list that names a parcel opens the window; one that names none later
  // leaves it as it is.
  std::string parcel;
  for (const auto& p : m.g.facts("PAR"))
    if (parcel.empty() && p[2].find_first_not_of("0123456789") == std::string::npos) parcel = p[2];
  const std::filesystem::path good = tmp.path() / "dobry.txt";
  std::ofstream(good, std::ios::binary) << parcel << "\r\n";
  m.dialogs.clear();
  m.dialogs.answerFile(good.string());
  m.w.item("ParXls")->trigger();
  EXPECT_TRUE(m.dialogs.messages().empty());
  auto listed = m.shown<FrmParXls>();
  ASSERT_EQ(listed.size(), 1u);
  m.dialogs.clear();
  m.dialogs.answerFile(list.string());
  m.w.item("ParXls")->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_EQ(m.shown<FrmParXls>(), listed);
  // A list of too many distinct entries: its message, and the window stays.
  const std::filesystem::path big = tmp.path() / "velky.txt";
  {
    std::ofstream out(big, std::ios::binary);
    for (int i = 0; i <= kMaxListEntries; ++i) out << i << "\n";
  }
  m.dialogs.clear();
  m.dialogs.answerFile(big.string());
  m.w.item("ParXls")->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 1u);
  EXPECT_NE(m.dialogs.messages()[0].text.find("má více než 26 920 různých položek"), std::string::npos);
  EXPECT_EQ(m.shown<FrmParXls>(), listed);
}

}  // namespace
}  // namespace velan::parcels
