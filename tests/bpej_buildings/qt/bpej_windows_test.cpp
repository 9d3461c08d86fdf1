// The BPEJ parcel lists over a generated store as a user runs them: the
// menu commands with their prompts, filter dialog and checks, "Nový výběr",
// the drill-down from the statistics (every code link opens), the parcel links, a window that
// outlived a territory change; the list of all territories with its
// territory switch and parcel links.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "bpej_buildings/qt/bpej_forms.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "main/territory_choice_qt.h"
#include "parcels/qt/p_form.h"
#include "platform/atomic.h"
#include "platform/workbook.h"
#include "program_store.h"
#include "results/parcel_row.h"
#include "results/qt/frm_vyb_par.h"
#include "store/columns.h"
#include "support/store_testing.h"
#include "support/tool_testing.h"
#include "support/window_context_testing.h"

namespace velan::bpej_buildings {
namespace {

using testing::Fields;
using testing::Program;
using testing::ProgramStore;
using Kind = BpejSelection::Kind;

// The filter dialog that opens next answers with "OK" (every parcel, or
// what `tick` ticks first) or "Storno".
void answerFilter(bool ok, std::function<void(results::FrmVybPar&)> tick = {}) {
  QTimer::singleShot(0, [ok, tick] {
    if (auto* d = qobject_cast<results::FrmVybPar*>(QApplication::activeModalWidget())) {
      if (tick) tick(*d);
      (ok ? d->bttnOK() : d->bttnStorno())->click();
    }
  });
}

// The frames the dialog offers.
std::vector<results::FilterFrame> framesOf(const results::FrmVybPar& d) {
  std::vector<results::FilterFrame> out;
  for (const auto& f : d.choice().frames()) out.push_back(f.frame);
  return out;
}

std::size_t partsOfCode(const ProgramStore& store, const std::string& ku, const std::string& code) {
  std::size_t n = 0;
  for (const Fields& f : store.facts("BDP", ku)) n += f[3] == code;
  return n;
}

// The row of a text in a column; 0 when none.
int rowOf(const platform::GridModel& g, int col, const std::string& text) {
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, col) == text) return r;
  return 0;
}

TEST(BpejWindows, ListsFromTheMenusWithPromptsChecksNewChoiceAndDrillDowns) {
  ProgramStore store;
  Program p(store);
  for (const char* item : {"mnuKodBpej", "mnuKnBPEJ", "mnuZeBPEJ"}) {
    p.dialogs.clear();
    p.s.lngKodBPEJ = 7;
    p.run(item);
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << item;
    EXPECT_EQ(p.dialogs.shown()[0].text, "Není vybráno katastrální území.");
    EXPECT_EQ(p.s.lngKodBPEJ, 0) << item;
  }
  const std::string ku = store.territories.at(1);
  ASSERT_TRUE(p.choose(ku));
  p.dialogs.clear();

  // The KN list: no "Nový výběr".
  p.run("mnuKnBPEJ");
  ASSERT_EQ(p.shown<BpejForm>().size(), 1u);
  BpejForm* kn = p.shown<BpejForm>()[0];
  EXPECT_EQ(kn->windowTitle().toStdString(), "Soupis parcel KN s kódy BPEJ");
  EXPECT_TRUE(kn->cmdVyber()->isHidden());
  EXPECT_EQ(p.s.lngKodBPEJ, 1);

  // A code that is not a number; a code without parts: messages, the open
  // list stays.
  p.dialogs.answerInput("12a");
  p.run("mnuKodBpej");
  p.dialogs.answerInput("99999");
  answerFilter(true);
  p.run("mnuKodBpej");
  ASSERT_EQ(p.dialogs.shown().size(), 4u);
  EXPECT_EQ(p.dialogs.shown()[0].text, kZadejKodBpej);
  EXPECT_EQ(p.dialogs.shown()[0].title, kVyberKoduBpej);
  EXPECT_EQ(p.dialogs.shown()[1].text, "Chybně zadán kód BPEJ");
  EXPECT_EQ(p.dialogs.shown()[3].text, "Kód BPEJ v tabulce BDP neexistuje ");
  EXPECT_EQ(p.shown<BpejForm>(), std::vector<BpejForm*>{kn});

  // A code of the territory: the one list anew, with every part of it.
  const std::string code = store.facts("BDP", ku).at(0)[3];
  p.dialogs.clear();
  p.dialogs.answerInput(code);
  answerFilter(true);
  p.run("mnuKodBpej");
  EXPECT_TRUE(p.dialogs.shown().size() == 1u) << p.dialogs.shown().back().text;
  ASSERT_EQ(p.shown<BpejForm>().size(), 1u);
  BpejForm* list = p.shown<BpejForm>()[0];
  EXPECT_EQ(list->windowTitle().toStdString(), "Soupis všech parcel se zadaným kódem BPEJ  " + code);
  EXPECT_FALSE(list->cmdVyber()->isHidden());
  EXPECT_EQ(list->filled().rows, static_cast<int>(partsOfCode(store, ku, code)));

  // A land kind ticked in the dialog: the parts of the code on parcels of
  // that kind (a code whose parts lie on several kinds).
  std::map<std::string, std::map<std::string, int>> kindsOfCode;  // code -> land kind -> parts
  std::map<std::string, std::string> kindOf;                      // designation -> land kind
  for (const Fields& f : store.facts("PAR", ku)) kindOf[f[2]] = f[9];
  for (const Fields& f : store.facts("BDP", ku))
    if (!kindOf.at(f[2]).empty()) ++kindsOfCode[f[3]][kindOf.at(f[2])];
  const auto mixed = std::max_element(kindsOfCode.begin(), kindsOfCode.end(),
                                      [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  ASSERT_GE(mixed->second.size(), 2u);
  // Named apart, not bound: clang 14 cannot capture a structured binding.
  const std::string& kind = mixed->second.begin()->first;
  const int parts = mixed->second.begin()->second;
  std::vector<results::FilterFrame> frames;
  p.dialogs.clear();
  p.dialogs.answerInput(mixed->first);
  answerFilter(true, [&](results::FrmVybPar& d) {
    frames = framesOf(d);
    const auto& items = d.choice().frame(results::FilterFrame::LandKind)->items;
    const auto at = std::find(items.begin(), items.end(), results::captionOrCode(p.s.colCiselniky1, "DRUPOZ", kind));
    ASSERT_NE(at, items.end());
    d.item(results::FilterFrame::LandKind, static_cast<int>(at - items.begin()))->click();
  });
  p.run("mnuKodBpej");
  using F = results::FilterFrame;
  EXPECT_EQ(frames, (std::vector<F>{F::Numbering, F::LandUse, F::Protection, F::Parcels, F::LandKind}));
  ASSERT_EQ(p.shown<BpejForm>().size(), 1u);
  list = p.shown<BpejForm>()[0];
  EXPECT_EQ(list->filled().rows, parts);
  EXPECT_LT(list->filled().rows, static_cast<int>(partsOfCode(store, ku, mixed->first)));

  // "Nový výběr": an empty answer and a cancelled filter leave the list.
  const int rows = list->grid().rows();
  p.dialogs.answerInput("");
  list->NovyVyber();
  p.dialogs.answerInput("1");
  answerFilter(false);
  list->NovyVyber();
  EXPECT_EQ(list->grid().rows(), rows);
  EXPECT_EQ(list->selection(), BpejSelection::ofCode(std::stoll(mixed->first)));
  EXPECT_EQ(list->report().title2, list->windowTitle().toStdString());
  // Typed 0: every part, in place.
  p.dialogs.answerInput("0");
  answerFilter(true);
  list->NovyVyber();
  EXPECT_EQ(list->selection().kind, Kind::All);
  EXPECT_EQ(list->windowTitle().toStdString(), "Soupis všech parcel s kódy BPEJ");
  EXPECT_EQ(list->report().title2, "Soupis všech parcel s kódy BPEJ");
  EXPECT_EQ(list->filled().rows, static_cast<int>(store.facts("BDP", ku).size()));

  // A parcel opens its window.
  list->gridDoubleClicked(1, 0);
  EXPECT_EQ(p.shown<parcels::PForm>().size(), 1u);

  // The statistics: a code cell opens that code's list in a slot.
  p.run("mnuBPEJsum");
  ASSERT_EQ(p.shown<Bpejsum>().size(), 1u);
  Bpejsum* sum = p.shown<Bpejsum>()[0];
  const int r = rowOf(sum->grid(), 1, code);
  ASSERT_GT(r, 0);
  ASSERT_TRUE(sum->grid().isLink(r, 1));
  sum->gridDoubleClicked(r, 1);
  BpejForm* drilled = nullptr;
  for (BpejForm* f : p.shown<BpejForm>())
    if (f->intFrmIndex > 0) drilled = f;
  ASSERT_TRUE(drilled);
  EXPECT_EQ(drilled->selection(), BpejSelection::ofCode(std::stoll(code)));
  EXPECT_EQ(drilled->filled().rows, static_cast<int>(partsOfCode(store, ku, code)));

  // Another territory: the list keeps its rows and refuses its links.
  ASSERT_TRUE(p.choose(store.territories.at(0)));
  p.dialogs.clear();
  drilled->gridDoubleClicked(1, 0);
  ASSERT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].text, results::kOknoJinehoKU);
  EXPECT_EQ(drilled->header().katUz.substr(0, 6), ku);
}

// Every code painted as a link in the statistics opens its list: codes of
// ten digits within 32 bits too; longer ones are no links.
TEST(BpejWindows, StatisticsCodesThatAreLinksOpenTheirLists) {
  velan::testing::testApplication();
  store::TableSet set;
  store::testing::Rows rows;
  for (const char* code : {"00100", "2147483647", "2147483648", "123456789012345678"}) {
    std::vector<std::string> r(store::col::BDP::kCount);
    r[store::col::BDP::BPEJ_KOD] = code;
    r[store::col::BDP::VYMERA] = "10";
    rows.push_back(r);
  }
  set.matTabBDP = store::testing::makeTable(store::col::BDP::kCount - 1, rows);
  velan::testing::TestData data;
  data.set1 = &set;
  platform::FakeDialogs dialogs;
  velan::testing::RecordingNavigator nav;
  nav.targets.bpej = true;
  Bpejsum sum({data, dialogs, nav, false});
  const platform::GridModel& g = sum.grid();
  for (int r = 1; r < g.rows(); ++r) sum.gridDoubleClicked(r, 1);
  EXPECT_EQ(nav.opened, (std::vector<std::string>{"bpej 100", "bpej 2147483647"}));
  for (int r = 1; r < g.rows(); ++r)
    EXPECT_EQ(g.isLink(r, 1), r <= 2) << g.text(r, 1);
  EXPECT_TRUE(dialogs.shown().empty());
}

// A version list missing gives no newest date: the list over all
// territories says so, naming the list, and heads itself with no date
// (never "0.0.2000" or "..20"); a whole list gives the date, and so does a
// list emptied (cut at its start) from the territory folders (the
// start-up says that the list and the folders disagree).
TEST(BpejWindows, AllTerritoriesWithoutTheNewestDateSayWhy) {
  ProgramStore store(1, 20);
  const std::filesystem::path list = store.root / "data" / "VerzeKU.txt";
  ui::StartupHooks hooks;
  ui::addTerritoryHooks(hooks);
  for (const char* state : {"", "neuvádí žádnou verzi", "neexistuje"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "neuvádí žádnou verzi")
      platform::writeFileAtomic(platform::Location(list), "");
    else if (std::string(state) == "neexistuje")
      std::filesystem::remove(list);
    Program p(store, hooks);
    p.dialogs.answerInput("0");
    answerFilter(true);
    p.run("mnuKodAllBPEJ");
    // The list emptied: the date is known, the window says nothing.
    const bool emptied = std::string(state) == "neuvádí žádnou verzi";
    const std::string said = "Datum nejnovější verze nelze uvést: seznam verzí " + list.string() + " " + state +
                             ".\r\nSeznam obnoví příští import.";
    int times = 0;
    for (const auto& m : p.dialogs.shown()) times += m.text == said;
    EXPECT_EQ(times, *state && !emptied ? 1 : 0);
    ASSERT_EQ(p.shown<BpejFormAll>().size(), 1u);
    const std::string date = p.shown<BpejFormAll>()[0]->datum()->text().toStdString();
    EXPECT_EQ(date, *state && !emptied ? "" : "1.4.2024");
  }
}

// Another member imports after the program started: the list over all
// territories shows the newest date of the store it read its table from,
// not the one the start-up found (and says so where the list is gone).
TEST(BpejWindows, AllTerritoriesShowTheNewestDateOfTheStoreTheyRead) {
  ProgramStore store(1, 20);
  const std::filesystem::path list = store.root / "data" / "VerzeKU.txt";
  ui::StartupHooks hooks;
  ui::addTerritoryHooks(hooks);
  Program p(store, hooks);
  for (const char* later : {"250303", ""}) {
    SCOPED_TRACE(later);
    if (*later) {
      // The import: its version's files (those of the version before under
      // the newer date), then the list.
      const std::filesystem::path folder = store.root / "data" / "610003";
      std::vector<std::filesystem::path> before;
      for (const auto& e : std::filesystem::directory_iterator(folder)) before.push_back(e.path());
      for (const std::filesystem::path& f : before)
        if (const std::string name = f.filename().string(); name.size() == 17)
          std::filesystem::copy_file(f, folder / (name.substr(0, 1) + later + name.substr(7)));
      platform::writeFileAtomic(platform::Location(list), std::string("610003 ") + later + "\r\n");
    } else {
      std::filesystem::remove(list);
    }
    p.dialogs.clear();
    p.dialogs.answerInput("0");
    answerFilter(true);
    p.run("mnuKodAllBPEJ");
    ASSERT_EQ(p.shown<BpejFormAll>().size(), 1u);
    EXPECT_EQ(p.shown<BpejFormAll>()[0]->datum()->text().toStdString(), *later ? "3.3.2025" : "");
    int said = 0;
    for (const auto& m : p.dialogs.shown())
      said += m.text == "Datum nejnovější verze nelze uvést: seznam verzí " + list.string() +
                            " neexistuje.\r\nSeznam obnoví příští import.";
    EXPECT_EQ(said, *later ? 0 : 1);
  }
}

// Where the version list and a territory folder disagree after the
// start-up (the rows the windows over all territories hold of it may be of
// another version than it opens at), both windows over all territories
// say so at every opening, and head themselves with the date of the rows
// the list names.
TEST(BpejWindows, AllTerritoriesNameADisagreeingTerritoryAtEveryOpening) {
  ProgramStore store(1, 20);
  const std::filesystem::path list = store.root / "data" / "VerzeKU.txt";
  ui::StartupHooks hooks;
  ui::addTerritoryHooks(hooks);
  Program p(store, hooks);
  std::string code;
  for (const auto& e : std::filesystem::directory_iterator(store.root / "data"))
    if (e.path().filename().string().size() == 6) code = e.path().filename().string();
  platform::writeFileAtomic(platform::Location(list), code + " 991231\r\n");
  const std::string said = "nesouhlasí s adresáři katastrálních území:\r\nkatastrální území " + code +
                           " nemá celou verzi 31.12.99, kterou uvádí seznam";
  for (const char* command : {"mnuKodAllBPEJ", "mnuVlaAll"})
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(std::string(command) + " " + std::to_string(opening));
      p.dialogs.clear();
      p.dialogs.answerInput(std::string(command) == "mnuVlaAll" ? "N" : "0");
      if (std::string(command) == "mnuKodAllBPEJ") answerFilter(true);
      p.run(command);
      int times = 0;
      for (const auto& m : p.dialogs.shown()) times += m.text.find(said) != std::string::npos;
      EXPECT_EQ(times, 1);
    }
  ASSERT_EQ(p.shown<BpejFormAll>().size(), 1u);
  EXPECT_EQ(p.shown<BpejFormAll>()[0]->datum()->text().toStdString(), "31.12.2099");
}

TEST(BpejWindows, AllTerritoriesWithoutATerritoryThenSwitchingFromTheList) {
  ProgramStore store;
  Program p(store);
  p.dialogs.answerInput("abc");
  p.run("mnuKodAllBPEJ");
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].text, kZadejKodBpejVse);
  EXPECT_EQ(p.dialogs.shown()[1].text, "Chybně zadán kód BPEJ");
  p.dialogs.clear();
  p.dialogs.answerInput("0");
  // Its table gives a part's parcel its numbering and land use only: the
  // dialog has no land-kind or protection frame.
  std::vector<results::FilterFrame> frames;
  answerFilter(true, [&](results::FrmVybPar& d) { frames = framesOf(d); });
  p.run("mnuKodAllBPEJ");
  using F = results::FilterFrame;
  EXPECT_EQ(frames, (std::vector<F>{F::Numbering, F::LandUse, F::Parcels}));
  EXPECT_TRUE(p.w->menuBar()->isEnabled());
  ASSERT_EQ(p.shown<BpejFormAll>().size(), 1u);
  BpejFormAll& all = *p.shown<BpejFormAll>()[0];
  EXPECT_EQ(all.windowTitle().toStdString(), "Soupis všech parcel ze všech KÚ s kódy BPEJ");
  const platform::GridModel& g = all.grid();
  ASSERT_EQ(g.rows(), static_cast<int>(store.facts("BDP").size()) + 2);
  for (int r = 1; r + 1 < g.rows(); ++r) ASSERT_TRUE(g.isLink(r, 0) && !g.isLink(r, 1)) << "no territory loaded";
  EXPECT_FALSE(all.datum()->text().isEmpty());

  // A territory code makes it current; its parcels become links and open.
  const std::string ku = store.territories.at(2);
  const int r = rowOf(g, 0, ku);
  ASSERT_GT(r, 0);
  all.gridDoubleClicked(r, 0);
  EXPECT_EQ(p.s.strVybrKodKU, ku);
  for (int k = 1; k + 1 < g.rows(); ++k) ASSERT_EQ(g.isLink(k, 1), g.text(k, 0) == ku) << k;
  p.dialogs.clear();
  all.gridDoubleClicked(r, 1);
  EXPECT_TRUE(p.dialogs.shown().empty()) << p.dialogs.shown().front().text;
  EXPECT_EQ(p.shown<parcels::PForm>().size(), 1u);
}

// A missing all-territory table (or its folder): the command over all
// territories names it and asks nothing, no window opens.
TEST(BpejWindows, AllTerritoryCommandsNameAMissingTable) {
  ProgramStore store(1, 20);
  Program p(store);
  const std::filesystem::path data = store.root / "data";
  struct Case {
    const char* item;
    std::filesystem::path removed, named;
  };
  const Case cases[] = {
      {"mnuKodAllBPEJ", data / "5" / "tt.d05", data / "5" / "tt.d05"},
      {"mnuKodAllBPEJ", data / "5", data / "5" / "tt.d05"},
      {"mnuVlaAll", data / "6" / "tt.d06", data / "6" / "tt.d06"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(c.removed);
    p.dialogs.clear();
    p.run(c.item);
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << c.removed;
    EXPECT_EQ(p.dialogs.shown()[0].text, "Soubor " + c.named.string() + " neexistuje.");
    EXPECT_EQ(p.dialogs.shown()[0].title, "Informační systém VELAN-KN");
    EXPECT_TRUE(p.shown<BpejFormAll>().empty());
    EXPECT_TRUE(p.w->menuBar()->isEnabled());
  }
}

// The two commands over all territories lock the menu bar while they read;
// afterwards every menu is as it was: "Časové horizonty" stays disabled with
// one version chosen, and enabled with two.
TEST(BpejWindows, AllTerritoryCommandsLeaveTheMenusAsTheyWere) {
  ProgramStore store;
  Program p(store);
  ASSERT_TRUE(p.choose(store.territories.at(0)));
  QAction* casHor = p.w->menu("mnuCasHor")->menuAction();
  for (const bool twoVersions : {false, true}) {
    p.w->setTimeMenuEnabled(twoVersions);
    p.dialogs.clear();
    p.dialogs.answerInput("nov");
    p.run("mnuVlaAll");
    EXPECT_EQ(p.dialogs.pending(), 0u);
    EXPECT_TRUE(p.w->menuBar()->isEnabled());
    EXPECT_EQ(casHor->isEnabled(), twoVersions) << "after the owners of all territories";
    p.dialogs.answerInput("0");
    answerFilter(true);
    p.run("mnuKodAllBPEJ");
    EXPECT_EQ(p.shown<BpejFormAll>().size(), 1u);
    EXPECT_TRUE(p.w->menuBar()->isEnabled());
    EXPECT_EQ(casHor->isEnabled(), twoVersions) << "after the BPEJ parcels of all territories";
    for (const char* other : {"mnuLV", "mnuHleVla", "mnuBPEJ", "MnuDB"})
      EXPECT_TRUE(p.w->menu(other)->menuAction()->isEnabled()) << other;
  }
}

TEST(BpejWindows, ListPrintedPreviewedAndExportedWithItsClosingRow) {
  ProgramStore store;
  Program p(store);
  const std::string ku = store.territories.at(1);
  ASSERT_TRUE(p.choose(ku));
  const std::string code = store.facts("BDP", ku).at(0)[3];
  BpejForm w(p.printingContext(), BpejSelection::ofCode(std::stoll(code)), {});
  const int n = w.filled().rows;
  ASSERT_GT(n, 0);

  const std::filesystem::path pdf = store.dir / "bpej.pdf";
  p.dialogs.answerFile(pdf.string());
  w.cmdTisk()->click();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("Soupis všech parcel se zadaným kódem BPEJ " + code), std::string::npos) << text;
  EXPECT_NE(text.find(w.grid().text(1, 0)), std::string::npos);
  EXPECT_EQ(text.find(w.grid().text(1, 4)), std::string::npos) << "the key stays out";

  EXPECT_TRUE(velan::testing::modalShownBy([&] { w.cmdNahled()->click(); }));

  p.dialogs.answerFile((store.dir / "bpej.xls").string());
  w.cmdExport()->click();
  const platform::SheetRead back = platform::readSheet(store.dir / "bpej.xlsx");
  ASSERT_TRUE(back.ok) << back.error;
  ASSERT_EQ(static_cast<int>(back.rows.size()), n + 2);
  ASSERT_EQ(back.rows[0].size(), 4u) << "the key column stays out";
  EXPECT_EQ(back.rows[0][0].text, "Číslo parcely");
  EXPECT_TRUE(back.rows[1][1].number) << "areas are numbers";
  EXPECT_EQ(back.rows[n + 1][0].text, std::to_string(n));
}

}  // namespace
}  // namespace velan::bpej_buildings
