// The comparison windows of "Časové horizonty": the commands' checks and
// messages, one window of each kind, the order dialog of the owner
// comparison; each window's caption, listing and links (only rows of
// version 1, refused once the loaded data changed), its report and export.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "compare/bpej_changes.h"
#include "compare/lv_list_changes.h"
#include "compare/owner_changes.h"
#include "compare/qt/frm_hor_bpej.h"
#include "compare/qt/frm_hor_par.h"
#include "compare/qt/frm_hor_vla.h"
#include "compare/qt/frm_hor_zm.h"
#include "compare/qt/frm_tr_vla.h"
#include "compare_lv/qt/frm_hor_nkn.h"
#include "platform/lines.h"
#include "platform/workbook.h"
#include "report/report_fixture.h"
#include "support/parcel_testing.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"
#include "support/window_context_testing.h"

namespace velan::compare {
namespace {

using platform::FakeDialogs;
using velan::testing::TwoVersionStore;

// Every test here uses the same generated two-version store.
TwoVersionStore& store2() { return velan::testing::twoVersionStore({600, 11}); }

using MainWindow = velan::testing::ProgramWindow;

// Answers the order dialog once it is shown: "podle jména/názvu" then
// "O.K.", or "Storno".
void answerOrder(bool byName, bool cancel = false) {
  // A zero-delay timer queues the answer so that it runs inside the modal dialog's event loop,
  // once trigger() below is blocked showing the dialog.
  QTimer::singleShot(0, [byName, cancel] {
    // The dialog open at that moment must be the order dialog.
    auto* d = qobject_cast<FrmTrVla*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    // Each time the dialog is shown, the first option starts checked.
    EXPECT_TRUE(d->option1()->isChecked());
    if (byName) d->option2()->click();
    (cancel ? d->btnStorno() : d->btnOK())->click();
  });
}

// The four comparison commands first check that territories are chosen, then open at most one
// window of each kind.
TEST(ComparisonMenu, ChecksThenOneWindowOfEachKind) {
  velan::testing::testApplication();
  MainWindow m;
  const char* commands[] = {"mnuCasHorParc", "mnuCasHorVla", "mnuCasHorBpej", "mnuCasHorZm"};
  // With no territory chosen, each command reports the same message and opens nothing.
  for (const char* c : commands) m.w.item(c)->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 4u);
  for (const auto& msg : m.dialogs.messages()) EXPECT_EQ(msg.text, "Není vybráno katastrální území.");
  // A territory in one version.
  m.session.strVybrPoradiKU = "001";
  m.dialogs.clear();
  for (const char* c : commands) m.w.item(c)->trigger();
  ASSERT_EQ(m.dialogs.messages().size(), 4u);
  for (const auto& msg : m.dialogs.messages()) EXPECT_EQ(msg.text, "Nejsou vybrána 2 katastrální území");
  EXPECT_TRUE(m.shown<ComparisonWindow>().empty());

  velan::testing::loadGeneratedVersions(m.session, store2());
  m.dialogs.clear();
  // Triggering the parcel command twice still leaves a single parcel window.
  m.w.item("mnuCasHorParc")->trigger();
  m.w.item("mnuCasHorParc")->trigger();
  ASSERT_EQ(m.shown<FrmHorPar>().size(), 1u);
  EXPECT_GT(m.shown<FrmHorPar>()[0]->grid().rows(), 1);
  // The BPEJ command resets the session's BPEJ code to 1 before opening its window.
  m.session.lngKodBPEJ = 7;
  m.w.item("mnuCasHorBpej")->trigger();
  EXPECT_EQ(m.session.lngKodBPEJ, 1);
  ASSERT_EQ(m.shown<FrmHorBpej>().size(), 1u);
  m.w.item("mnuCasHorZm")->trigger();
  ASSERT_EQ(m.shown<FrmHorZm>().size(), 1u);
  // An LV of both versions opens the LV comparison in a window slot.
  FrmHorZm* zm = m.shown<FrmHorZm>()[0];
  int both = -1;
  // A blank first character in the LV column marks an LV held by both versions, and only such rows
  // link to the LV comparison.
  for (int r = 1; r < zm->grid().rows() && both < 0; ++r)
    if (zm->grid().text(r, LvListCol::LV)[0] == ' ') both = r;
  ASSERT_GT(both, 0);
  EXPECT_TRUE(zm->grid().isLink(both, LvListCol::LV));
  zm->gridDoubleClicked(both, LvListCol::LV);
  ASSERT_EQ(m.shown<compare_lv::FrmHorNkn>().size(), 1u);
  // The LV comparison takes its LV number from the row's key column.
  EXPECT_EQ(m.session.lngCisloLV, std::stoi(zm->grid().text(both, LvListCol::KLIC)));
  // Owners: the order dialog first; "Storno" leaves the open window.
  answerOrder(true);
  m.w.item("mnuCasHorVla")->trigger();
  ASSERT_EQ(m.shown<FrmHorVla>().size(), 1u);
  FrmHorVla* byName = m.shown<FrmHorVla>()[0];
  EXPECT_EQ(byName->vlaFormMode(), kPodleJmena);
  // "Storno" opens no new window; the window open in name order stays.
  answerOrder(false, true);
  m.w.item("mnuCasHorVla")->trigger();
  ASSERT_EQ(m.shown<FrmHorVla>().size(), 1u);
  EXPECT_EQ(m.shown<FrmHorVla>()[0], byName);
  // O.K. with the default option leaves one owner window, now in LV order.
  answerOrder(false);
  m.w.item("mnuCasHorVla")->trigger();
  ASSERT_EQ(m.shown<FrmHorVla>().size(), 1u);
  EXPECT_EQ(m.shown<FrmHorVla>()[0]->vlaFormMode(), kPodleLV);
  EXPECT_TRUE(m.dialogs.messages().empty());
  // Another territory chosen: the comparison windows stay open (the LV
  // comparison in its slot closes).
  m.session.okna.ZrusFormulare();
  EXPECT_EQ(m.shown<ComparisonWindow>().size(), 4u);
  EXPECT_TRUE(m.shown<compare_lv::FrmHorNkn>().empty());
}

// ctx is declared after data, dialogs and nav because members are built in declaration order, and
// the context is built from those three.
struct Fixture {
  TwoVersionStore& g = store2();
  velan::testing::TestData data;
  FakeDialogs dialogs;
  velan::testing::RecordingNavigator nav;
  results::WindowContext ctx{data, dialogs, nav, false};
  Fixture() {
    velan::testing::testApplication();
    g.fillView(data);
    // Every kind of link target is accepted, so a refused link can only come from the window
    // itself.
    nav.targets = results::LinkTargets::all();
  }
  // The first grid row of a change flag.
  static int rowOf(const ComparisonWindow& w, int flag) {
    for (std::size_t k = 0; k < w.listing().rows.size(); ++k)
      if (w.listing().rows[k].flag == flag) return static_cast<int>(k) + 1;
    return -1;
  }
};

TEST(ComparisonWindows, ParcelChangesCaptionLinksAndStaleData) {
  Fixture f;
  FrmHorPar w(f.ctx);
  EXPECT_EQ(w.windowTitle().toStdString(), "Soupis změn údajů o parcelách  -  Srovnání verzí 05.03.09 a 05.03.10");
  // The parcel comparison window has no selection button.
  EXPECT_EQ(w.cmdVyber(), nullptr);
  // The grid holds the listing plus one caption row.
  ASSERT_EQ(w.grid().rows(), static_cast<int>(w.listing().rows.size()) + 1);
  const int one = Fixture::rowOf(w, results::kOnly1), two = Fixture::rowOf(w, results::kOnly2),
            changed2 = Fixture::rowOf(w, results::kChanged2);
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 0);
  ASSERT_GT(changed2, 0);
  // substr(1) drops the change mark in front of the parcel number.
  const std::string parcel = w.grid().text(one, results::ParcelCol::PARCELA).substr(1);
  const std::string lv = w.grid().text(one, results::ParcelCol::LV);
  // Of these five double-clicks, only the first two open anything: the parcel and the LV of a
  // version-1 row. Version-2 rows and the area column do not link.
  w.gridDoubleClicked(one, results::ParcelCol::PARCELA);
  w.gridDoubleClicked(one, results::ParcelCol::LV);
  w.gridDoubleClicked(two, results::ParcelCol::PARCELA);       // version 2: no link
  w.gridDoubleClicked(changed2, results::ParcelCol::PARCELA);  // version 2: no link
  w.gridDoubleClicked(one, results::ParcelCol::VYMERA);
  EXPECT_EQ(f.nav.opened, (std::vector<std::string>{"parcel " + parcel, "lv " + lv}));
  // Other data loaded: the listing stays, the links refuse.
  const int rows = w.grid().rows();
  // Raising the data generation makes the loaded data count as changed. The next link is refused
  // with one message, and the listing itself is kept.
  ++f.data.gen;
  w.gridDoubleClicked(one, results::ParcelCol::PARCELA);
  EXPECT_EQ(f.nav.opened.size(), 2u);
  EXPECT_EQ(f.dialogs.messages().size(), 1u);
  EXPECT_EQ(w.grid().rows(), rows);
}

TEST(ComparisonWindows, LvListLinksOpenTheLvComparison) {
  Fixture f;
  FrmHorZm w(f.ctx);
  EXPECT_EQ(w.windowTitle().toStdString(),
            "Zjištění rozdílů v listech vlastnictví  -  Srovnání verzí 05.03.09 a 05.03.10");
  int both = -1, one = -1;
  for (int r = 1; r < w.grid().rows(); ++r) {
    const char mark = w.grid().text(r, LvListCol::LV)[0];
    if (mark == ' ' && both < 0) both = r;
    if (mark != ' ' && one < 0) one = r;
  }
  ASSERT_GT(both, 0);
  ASSERT_GT(one, 0);
  // A one-sided LV, the parcels column and the LV column of a shared LV are tried; only the last
  // one opens the LV comparison.
  w.gridDoubleClicked(one, LvListCol::LV);
  w.gridDoubleClicked(both, LvListCol::PARCELY);
  w.gridDoubleClicked(both, LvListCol::LV);
  EXPECT_EQ(f.nav.opened, std::vector<std::string>{"compare " + w.grid().text(both, LvListCol::KLIC)});
}

TEST(ComparisonWindows, OwnerAndBpejChangesLinks) {
  Fixture f;
  FrmHorVla owners(f.ctx, kPodleJmena);
  EXPECT_EQ(owners.windowTitle().toStdString(),
            "Výpis změn údajů o vlastnících - srovnání verzí 05.03.09 a 05.03.10");
  const int one = Fixture::rowOf(owners, results::kChanged1);
  ASSERT_GT(one, 0);
  // In the owner window the LV column links and the name column does not.
  owners.gridDoubleClicked(one, OwnerCol::LV);
  owners.gridDoubleClicked(one, OwnerCol::JMENO);
  ASSERT_EQ(f.nav.opened.size(), 1u);
  EXPECT_EQ(f.nav.opened[0], "lv " + owners.grid().text(one, OwnerCol::LV).substr(1));

  f.nav.opened.clear();
  FrmHorBpej bpej(f.ctx);
  EXPECT_EQ(bpej.windowTitle().toStdString(), "Výpis změn údajů BPEJ - Srovnání verzí 05.03.09 a 05.03.10");
  const int part = Fixture::rowOf(bpej, results::kOnly1);
  ASSERT_GT(part, 0);
  // In the BPEJ window the parcel column links and the code column does not.
  bpej.gridDoubleClicked(part, BpejCol::PARCELA);
  bpej.gridDoubleClicked(part, BpejCol::KOD_BPEJ);
  EXPECT_EQ(f.nav.opened, std::vector<std::string>{"parcel " + bpej.grid().text(part, BpejCol::PARCELA).substr(1)});
  EXPECT_TRUE(f.dialogs.messages().empty());

  // Neither version with BPEJ parts: the message, an empty listing.
  store::TableSet empty;
  // Both versions now point at one empty set, so neither version has BPEJ parts.
  f.data.set1 = &empty;
  f.data.set2 = &empty;
  FrmHorBpej none(f.ctx);
  // With no parts on either side, the window reports the message instead of showing a list.
  EXPECT_TRUE(none.emptyAnswer()) << "said, and not shown";
  ASSERT_EQ(f.dialogs.messages().size(), 1u);
  EXPECT_EQ(f.dialogs.messages()[0].text, "V katastrálním území nejsou bonity");
}

// Two versions that do not differ: each comparison list opens with its
// caption row alone and says nothing (its empty list is the answer); its
// columns of numbers stand right in the empty list as with rows.
TEST(ComparisonWindows, NothingChangedShowsTheEmptyListWithItsNumbersRight) {
  Fixture f;
  // Both versions point at the same set, so nothing can differ.
  f.data.set2 = f.data.set1;
  // An empty comparison is still an answer: only the caption row is shown, no message appears, and
  // the numeric columns stay right-aligned.
  const auto expectEmpty = [&](const ComparisonWindow& w, std::vector<int> right) {
    SCOPED_TRACE(w.windowTitle().toStdString());
    EXPECT_FALSE(w.emptyAnswer());
    EXPECT_EQ(w.grid().rows(), 1);
    EXPECT_TRUE(f.dialogs.messages().empty());
    for (const int c : right) EXPECT_EQ(w.grid().colAlignment(c), platform::HAlign::Right) << c;
  };
  expectEmpty(FrmHorPar(f.ctx), {results::ParcelCol::VYMERA, results::ParcelCol::LV});
  expectEmpty(FrmHorVla(f.ctx, kPodleLV), {OwnerCol::LV});
  expectEmpty(FrmHorZm(f.ctx), {LvListCol::LV});
  expectEmpty(FrmHorBpej(f.ctx), {BpejCol::VYMERA});
}

TEST(ComparisonWindows, ReportAndExportLeaveTheKeyColumnOut) {
  Fixture f;
  FrmHorPar w(f.ctx);
  report::testing::FakeReportHost host;
  report::ReportWriter writer(host, report::testing::scratchDir());
  results::writeFrameReport(writer, 1, w.report());
  std::string lines;
  for (const auto& l : report::testing::lineFileLines(writer)) lines += l + "\n";
  // The report heading is its own text, not the window caption.
  EXPECT_NE(lines.find("Výpis změn údajů o parcelách - srovnání verzí 05.03.09 a 05.03.10"), std::string::npos);
  EXPECT_NE(lines.find("Výpis údajů z katastru nemovitostí k datu 5.3.2009"), std::string::npos);
  // The key column's text from row 1 appears nowhere in the report.
  EXPECT_EQ(lines.find(w.grid().text(1, results::ParcelCol::KLIC)), std::string::npos);

  const velan::testing::TempFolder tmp("velan-compare-export-");
  const std::filesystem::path file = tmp.path() / "parcely.xlsx";
  // The fake dialogs answer the save-file question with this path.
  f.dialogs.answerFile(file.string());
  ASSERT_TRUE(w.exportXls());
  const platform::SheetRead sheet = platform::readSheet(file);
  // The file is removed as soon as it has been read, before any assertion can stop the test.
  std::filesystem::remove(file);
  ASSERT_TRUE(sheet.ok) << sheet.error;
  ASSERT_EQ(sheet.rows.size(), static_cast<std::size_t>(w.grid().rows()));
  // The header row has as many cells as the key column's index, so the key column is not written.
  EXPECT_EQ(sheet.rows[0].size(), static_cast<std::size_t>(results::ParcelCol::KLIC));
  // Texts without the blank of a change mark, numbers (areas, LV numbers)
  // as numbers.
  const auto trimmed = [](const std::string& t) { return t.substr(t.find_first_not_of(' ')); };
  for (int r = 1; r < w.grid().rows(); ++r) {
    SCOPED_TRACE(w.grid().text(r, 0));
    EXPECT_EQ(sheet.rows[r][0].text, trimmed(w.grid().text(r, 0)));
    EXPECT_FALSE(sheet.rows[r][0].number);
    for (const int c : {results::ParcelCol::VYMERA, results::ParcelCol::LV}) {
      // Empty cells are skipped, because a blank area or LV is written as no number.
      if (w.grid().text(r, c).empty()) continue;
      ASSERT_LT(static_cast<std::size_t>(c), sheet.rows[r].size());
      // Areas and LV numbers keep their grid text and are stored as numbers, not text.
      EXPECT_EQ(sheet.rows[r][c].text, w.grid().text(r, c));
      EXPECT_TRUE(sheet.rows[r][c].number);
    }
  }
}

}  // namespace
}  // namespace velan::compare

namespace velan::compare {
namespace {

TEST(ComparisonWindows, TheCapCutsTheListingOnceWithItsMessage) {
  velan::testing::testApplication();
  // 27 000 parcels only in version 1.
  std::vector<velan::testing::Record> parcels;
  // 27,000 parcels exist only in version 1, and version 2 has none, so every parcel is listed.
  for (int k = 1; k <= 27000; ++k) {
    velan::testing::Record r = velan::testing::parcelRecord(2, std::to_string(k));
    r[store::col::PAR::ID] = std::to_string(k);
    parcels.push_back(r);
  }
  store::TableSet set1, set2;
  set1.matTabPAR = store::testing::makeTable(store::col::PAR::kCount - 1, parcels);
  velan::testing::TestData data;
  data.set1 = &set1;
  data.set2 = &set2;
  data.state.strVybrVerze1 = "05.03.09";
  data.state.strVybrVerze2 = "05.03.10";
  FakeDialogs dialogs;
  results::InertNavigator nav;
  FrmHorPar w({data, dialogs, nav, false});
  // The cap leaves kParcelCap listed rows plus the caption.
  EXPECT_EQ(w.grid().rows(), kParcelCap + 1);
  // The last row kept is parcel number kParcelCap, so the cut keeps the first parcels in numeric
  // order.
  EXPECT_EQ(w.grid().text(kParcelCap, results::ParcelCol::PARCELA), "+" + std::to_string(kParcelCap));
  // Exactly one message is shown, for a single cut.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "Příliš velký počet parcel, výpis bude omezen");
  EXPECT_EQ(dialogs.messages()[0].title, "Omezení počtu vypisovaných parcel");
}

}  // namespace
}  // namespace velan::compare
