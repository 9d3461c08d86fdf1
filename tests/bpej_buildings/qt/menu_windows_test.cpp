// The menus "Budovy,Jednotky" and "BPEJ" → "Statistika BPEJ" over a
// generated store as a user runs them: the territory and existence checks
// with their messages, one window of each kind, the windows that outlive a
// territory choice with their links refused; the building list printed
// into a PDF file, previewed and exported, the workbook read back.
#include <gtest/gtest.h>

#include <QPushButton>

#include "bpej_buildings/qt/bpejsum.h"
#include "bpej_buildings/qt/building_windows.h"
#include "platform/atomic.h"
#include "platform/qt/grid_view.h"
#include "platform/workbook.h"
#include "program_store.h"
#include "support/grid_testing.h"
#include "support/tool_testing.h"

namespace velan::bpej_buildings {
namespace {

using testing::Program;
using testing::ProgramStore;
namespace fs = std::filesystem;

TEST(MenuWindows, BuildingsUnitsAndStatisticsFromTheMenus) {
  ProgramStore store;
  Program p(store);
  // No territory: every command says so.
  for (const char* item : {"mnuSoupBud", "mnuRejsBud", "mnuSoupJed", "mnuRejstJed", "mnuBPEJsum"}) {
    p.dialogs.clear();
    p.run(item);
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << item;
    EXPECT_EQ(p.dialogs.shown()[0].text, "Není vybráno katastrální území.");
  }
  const std::string ku = store.territories.at(1);
  ASSERT_TRUE(p.choose(ku));
  p.dialogs.clear();

  // Each command opens its window; a second run leaves one window.
  p.run("mnuSoupBud");
  p.run("mnuRejsBud");
  p.run("mnuSoupJed");
  p.run("mnuBPEJsum");
  p.run("mnuBPEJsum");
  EXPECT_TRUE(p.dialogs.shown().empty()) << p.dialogs.shown().front().text;
  const auto buds = p.shown<FrmSoupBud>();
  ASSERT_EQ(buds.size(), 1u);
  EXPECT_EQ(buds[0]->windowTitle().toStdString(), "Rejstřík budov v KÚ");
  EXPECT_EQ(buds[0]->intTyp(), 2);
  EXPECT_EQ(buds[0]->grid().rows() - 1, static_cast<int>(store.facts("BUD", ku).size()));
  const auto jeds = p.shown<FrmSoupJed>();
  ASSERT_EQ(jeds.size(), 1u);
  EXPECT_EQ(jeds[0]->windowTitle().toStdString(), "Soupis jednotek v KÚ");
  EXPECT_EQ(jeds[0]->grid().rows() - 1, static_cast<int>(store.facts("JED", ku).size()));
  const auto sums = p.shown<Bpejsum>();
  ASSERT_EQ(sums.size(), 1u);
  Bpejsum& sum = *sums[0];
  EXPECT_EQ(sum.windowTitle().toStdString(),
            "Výpis z katastru nemovitostí    k datu: " + sum.header().datumVerze + " - statistika BPEJ");
  const auto texts = sum.shownTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2].second.substr(0, 6), ku);
  const int last = sum.grid().rows() - 1;
  EXPECT_EQ(sum.grid().text(last, 1), "Celkem");
  EXPECT_EQ(sum.grid().text(last, 2), std::to_string(store.facts("BDP", ku).size()));
  // Nothing is cut: unit kinds ("jednotka vymezená podle zákona o
  // vlastnictví bytů"), buildings, the statistics.
  bool longKind = false;
  for (int r = 1; r < jeds[0]->grid().rows(); ++r) longKind = longKind || jeds[0]->grid().text(r, 2).size() > 40;
  EXPECT_TRUE(longKind);
  for (platform::GridView* v : {jeds[0]->view(), buds[0]->view(), sum.view()})
    EXPECT_EQ(velan::testing::cutCells(*v), std::vector<std::string>{});

  // The simple search: from the top every time, no message without a hit.
  p.dialogs.answerInput("celk");
  p.dialogs.answerInput("nic takového");
  emit sum.view()->headerRightClicked(1);
  EXPECT_EQ(sum.grid().row(), last);
  emit sum.view()->headerRightClicked(1);
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].defaultText, "");

  // Another territory: the three windows stay with their rows; the
  // territory box refuses.
  ASSERT_TRUE(p.choose(store.territories.at(0)));
  p.dialogs.clear();
  EXPECT_EQ(p.shown<Bpejsum>().size(), 1u);
  EXPECT_EQ(p.shown<FrmSoupBud>().size(), 1u);
  EXPECT_EQ(sum.grid().text(last, 1), "Celkem");
  EXPECT_EQ(sum.header().katUz.substr(0, 6), ku) << "the report keeps the territory it was filled from";

  // A version without buildings or units: the list commands say so, the
  // building register opens with its captions alone.
  p.s.sada1.matTabBUD = store::Table::emptyTable();
  p.s.sada1.matTabPAR = store::Table::emptyTable();
  p.s.sada1.matTabJED = store::Table::emptyTable();
  p.s.sada1.matTabBDP = store::Table::emptyTable();
  p.dialogs.clear();
  p.run("mnuSoupBud");
  p.run("mnuSoupJed");
  p.run("mnuRejstJed");
  p.run("mnuBPEJsum");
  ASSERT_EQ(p.dialogs.shown().size(), 4u);
  EXPECT_EQ(p.dialogs.shown()[0].text, "V daném KU nejsou budovy ");
  EXPECT_EQ(p.dialogs.shown()[0].title, "Soupis budov");
  EXPECT_EQ(p.dialogs.shown()[1].text, "V daném KU nejsou jednotky ");
  EXPECT_EQ(p.dialogs.shown()[2].title, "Soupis jednotek");
  EXPECT_EQ(p.dialogs.shown()[3].text, "Údaje o bonitách v tomto KU neexistují ");
  EXPECT_EQ(p.dialogs.shown()[3].title, "Chyba výběru");
  EXPECT_TRUE(p.shown<Bpejsum>().empty()) << "the command closed the statistics first";
  EXPECT_EQ(p.shown<FrmSoupJed>().size(), 1u) << "a refused command leaves the open list";
  p.run("mnuRejsBud");
  ASSERT_EQ(p.shown<FrmSoupBud>().size(), 1u);
  EXPECT_EQ(p.shown<FrmSoupBud>()[0]->grid().rows(), 1);

  // The table of parts of municipalities damaged or gone after the start-up:
  // no list opens over it, the message names it, the open list stays.
  FrmSoupBud* open = p.shown<FrmSoupBud>()[0];
  const fs::path parts = store.root / "data" / "19" / "tt19.dat";
  platform::writeFileAtomic(velan::platform::Location(parts), std::string(40, '\0'));
  p.dialogs.clear();
  p.run("mnuRejsBud");
  ASSERT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].text.rfind("Soubor tabulky " + parts.string() + " je poškozen: ", 0), 0u)
      << p.dialogs.shown()[0].text;
  fs::remove(parts);
  p.dialogs.clear();
  p.run("mnuRejsBud");
  ASSERT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].text, "Soubor " + parts.string() + " neexistuje.");
  ASSERT_EQ(p.shown<FrmSoupBud>().size(), 1u);
  EXPECT_EQ(p.shown<FrmSoupBud>()[0], open);
}

TEST(MenuWindows, BuildingListPrintedPreviewedAndExported) {
  ProgramStore store;
  Program p(store);
  const std::string ku = store.territories.at(1);
  ASSERT_TRUE(p.choose(ku));
  FrmSoupBud w(p.printingContext(), 1, readPartsOfTown(*p.s.places));
  ASSERT_GT(w.grid().rows(), 2);
  const std::string first = w.grid().text(1, 2);

  const fs::path pdf = store.dir / "budovy.pdf";
  p.dialogs.answerFile(pdf.string());
  w.cmdTisk()->click();
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("Soupis budov v KÚ"), std::string::npos) << text;
  EXPECT_NE(text.find("Vyhotoveno:"), std::string::npos);
  EXPECT_NE(text.find(first), std::string::npos);

  EXPECT_TRUE(velan::testing::modalShownBy([&] { w.cmdNahled()->click(); }));

  p.dialogs.clear();
  p.dialogs.answerFile((store.dir / "budovy.xls").string());
  w.cmdExport()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].defaultText, "SoupisBudov" + p.s.strVybrKodKU + ".xlsx");
  EXPECT_EQ(p.dialogs.shown()[1].text, "Výstup byl uložen do souboru " + (store.dir / "budovy.xlsx").string() + ".");
  const platform::SheetRead back = platform::readSheet(store.dir / "budovy.xlsx");
  ASSERT_TRUE(back.ok) << back.error;
  ASSERT_EQ(static_cast<int>(back.rows.size()), w.grid().rows());
  ASSERT_EQ(back.rows[0].size(), 5u) << "the key column stays out";
  EXPECT_EQ(back.rows[0][0].text, "Budova");
  EXPECT_EQ(back.rows[1][2].text, first);
  EXPECT_TRUE(back.rows[1][4].number) << "LV numbers are numbers";
  EXPECT_EQ(back.rows[1][4].text, w.grid().text(1, 4));
}

}  // namespace
}  // namespace velan::bpej_buildings
