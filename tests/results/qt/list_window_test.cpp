// The list-window frame as a window uses it: a window configured by a plain
// description and its own fill, run through the column search, a drill-down
// through the program's navigator into a full slot table, the stale-window
// refusal, the report's lines, the printout into a PDF file and the export
// read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "lv/qt/nkn_form.h"
#include "main/navigator.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "platform/workbook.h"
#include "report/grid_export.h"
#include "report/report_fixture.h"
#include "results/frame_config_testing.h"
#include "results/links.h"
#include "results/qt/list_window.h"
#include "session/session.h"
#include "store/columns.h"
#include "support/grid_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/tool_testing.h"

namespace velan::results {
namespace {

namespace fs = std::filesystem;
using platform::FakeDialogs;

const char* const kSlotsFull = "Je otevřeno příliš mnoho formulářů.\r\nJe potřeba některé formuláře zrušit.";


// A window of the frame: LV numbers as links, parcels, areas, a sort key.
class TestList : public ListWindow {
 public:
  TestList(WindowContext ctx, ListFrameConfig c) : ListWindow(ctx, std::move(c)) { fill(); }
  int choices = 0;

  void fill() { fill({{"12", "st.5", "120", "a1"}, {"0015", "7/3", "45,5", "a2"}, {"12", "st.15", "3", "a3"}}); }
  void fill(const std::vector<std::vector<std::string>>& rows) {
    grid().setRows(static_cast<int>(rows.size()) + 1);
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < 4; ++c) grid().setText(r, c, rows[static_cast<std::size_t>(r) - 1][static_cast<std::size_t>(c)]);
      markLink(grid(), r, 0, LinkTarget::Lv, openedTargets(ctx_.navigator));
    }
    gridFilled();
  }

 protected:
  void linkDoubleClicked(int row, int col) override {
    if (col == 0) follow(ctx_.navigator, {LinkTarget::Lv, 0, grid().text(row, 0), {}});
  }
  void newChoice() override {
    ++choices;
    fill();
  }
};

// A loaded territory with two LVs in the session, as the program holds it.
struct Program {
  store::testing::TempFolder tmp;
  ui::Session s;
  FakeDialogs dialogs;
  std::unique_ptr<ui::ProgramNavigator> nav;

  Program() {
    velan::testing::testApplication();
    using T = store::col::TEL;
    std::vector<std::string> tel1(T::kCount), tel2(T::kCount);
    tel1[T::CISLO_TEL] = "12";
    tel2[T::CISLO_TEL] = "14";
    s.sada1.matTabTEL = store::testing::makeTable(T::kCount - 1, {tel1, tel2});
    store::IndexLV(s.sada1);
    s.matOkresObec.dimension(store::col::OkresObec::KOD, 1);
    s.matOkresObec.at(store::col::OkresObec::KOD, 0) = "3306";
    s.matOkresObec.at(store::col::OkresObec::NAZEV, 0) = "Prachatice";
    s.matOkresObec.at(store::col::OkresObec::KOD, 1) = "550094";
    s.matOkresObec.at(store::col::OkresObec::NAZEV, 1) = "Vimperk";
    s.intIndexObce = 1;
    s.strVybrKodKU = "789160";
    s.strVybrNazevKU = "Saladín";
    s.strVybrPoradiKU = "001";
    s.strVerze1 = "090305";
    s.vCestaProgramu = tmp.path();
    s.strCestaKoren = tmp.path().string();
    nav = std::make_unique<ui::ProgramNavigator>(s, dialogs);
  }
  WindowContext context(bool printing = false) {
    WindowContext c = nav->context();
    c.printing = printing;
    return c;
  }
};

TEST(ListWindow, SearchDrillDownIntoFullSlotsAndStaleLinks) {
  Program p;
  TestList w(p.context(), testing::testListConfig());
  // The frame from the description: caption, header boxes, grid, buttons.
  EXPECT_EQ(w.windowTitle().toStdString(), "Zkušební seznam k datu 5.3.2009");
  const auto texts = w.shownTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], (std::pair<std::string, std::string>{"Okres", "3306    Prachatice"}));
  EXPECT_EQ(texts[2], (std::pair<std::string, std::string>{"KatUzTxt", "789160    Saladín"}));
  EXPECT_EQ(texts[3], (std::pair<std::string, std::string>{"Datum", "5.3.2009"}));
  ASSERT_TRUE(w.cmdExport() && w.cmdVyber());
  EXPECT_EQ(w.cmdVyber()->text(), QString::fromUtf8("Nový výběr"));
  EXPECT_FALSE(w.grid().isColumnVisible(3));
  EXPECT_TRUE(w.grid().isLink(1, 0));
  EXPECT_FALSE(w.grid().isLink(1, 1));

  // Full column search: hit, next hit, not found at the end, from the top again.
  for (int i = 0; i < 3; ++i) p.dialogs.answerInput("st.");
  p.dialogs.answerMessage(platform::MessageAnswer::Ok);
  p.dialogs.answerInput("st.");
  for (int i = 0; i < 4; ++i) emit w.view()->headerRightClicked(1);
  ASSERT_EQ(p.dialogs.shown().size(), 5u);
  EXPECT_EQ(p.dialogs.shown()[0].text, "zadej řetězec");
  EXPECT_EQ(p.dialogs.shown()[1].defaultText, "st.");
  EXPECT_EQ(p.dialogs.shown()[3].text, "Řetězec st. nenalezen.");
  EXPECT_EQ(w.grid().row(), 1) << "after the message the search starts at the top";
  // A new fill ("Nový výběr") starts a new search.
  w.cmdVyber()->click();
  EXPECT_EQ(w.choices, 1);
  EXPECT_EQ(w.columnSearch().text(), "");

  // Drill-down: an LV cell opens an LV window in a slot; with every slot
  // taken the user is told and nothing opens.
  p.dialogs.clear();
  w.gridDoubleClicked(1, 1);  // not a link
  EXPECT_EQ(p.s.okna.usedCount(), 0);
  w.gridDoubleClicked(1, 0);  // the LV window opens (and says its LV has no parcels)
  EXPECT_EQ(p.s.okna.usedCount(), 1);
  while (p.s.okna.DejSlotFormulare(p.dialogs) != 0) {
  }
  EXPECT_EQ(p.s.okna.usedCount(), ui::WindowSlots::kSlots);
  p.dialogs.clear();
  w.gridDoubleClicked(3, 0);
  ASSERT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].text, kSlotsFull);
  // A missing LV is reported by the navigator's check.
  p.s.okna.release(20);
  p.dialogs.clear();
  w.gridDoubleClicked(2, 0);
  ASSERT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].text, "V daném KU neexistuje toto LV ");

  // Another territory loaded: the window keeps its rows, its links refuse.
  ++p.s.loadGeneration;
  p.dialogs.clear();
  w.gridDoubleClicked(1, 0);
  w.katUzDoubleClicked();
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].text, kOknoJinehoKU);
  EXPECT_EQ(p.dialogs.shown()[1].text, kOknoJinehoKU) << "the territory box";
  EXPECT_EQ(w.grid().text(1, 1), "st.5");
  QApplication::closeAllWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Escape pressed on a control of the window (a key the control leaves alone).
void pressEscape(QWidget* on) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(on, &press);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Escape does what "Storno" does in every kind of result window: the window
// closes, and one held in a slot frees it.
TEST(ResultWindows, EscapeDoesWhatStornoDoes) {
  Program p;
  // A list window and an LV window (the section-window base) in slots.
  QPointer<TestList> list = p.nav->showInSlot<TestList>([&] { return new TestList(p.context(), testing::testListConfig()); });
  QPointer<lv::NknForm> lvWindow = p.nav->openLvInSlot(12);
  ASSERT_TRUE(list && lvWindow);
  EXPECT_EQ(p.s.okna.usedCount(), 2);
  pressEscape(list->view());
  EXPECT_TRUE(list.isNull()) << "closed and released";
  EXPECT_EQ(p.s.okna.usedCount(), 1);
  pressEscape(lvWindow->view(1));
  EXPECT_TRUE(lvWindow.isNull());
  EXPECT_EQ(p.s.okna.usedCount(), 0);
  // The LV summary, the one window of its kind.
  p.nav->showLvSummary(12);
  QPointer<QWidget> summary = p.nav->shownSingle("frmuhrnlv");
  ASSERT_TRUE(summary);
  pressEscape(summary->findChild<QLineEdit*>());
  EXPECT_TRUE(summary.isNull());
  EXPECT_FALSE(p.s.okna.singleOpen("frmuhrnlv"));
  // Another key, or Escape with a modifier, leaves a window open.
  TestList stays(p.context(), testing::testListConfig());
  stays.show();
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(stays.view(), &other);
  QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
  QApplication::sendEvent(stays.view(), &shifted);
  EXPECT_TRUE(stays.isVisible());
}

// After a fill every column holds its longest text; the window grows to
// show them. Made larger, the window's grid follows it: the stretch column
// takes the extra width, "Storno" and the territory box keep to the grid's
// right edge, the buttons to the bottom.
TEST(ListWindow, ColumnsHoldTheirTextsAndTheGridFollowsTheWindow) {
  Program p;
  TestList w(p.context(), testing::testListConfig());
  const int designed = w.width();
  const std::string parcel = "PKst.123456/789/12 a dlouhý popis parcely, který se do sloupce dlouho nevejde";
  w.fill({{"123456789012", parcel, "1234567890,1234", "a1"}, {"7", "st.1", "1", "a2"}});
  EXPECT_EQ(velan::testing::cutCells(*w.view()), std::vector<std::string>{});
  EXPECT_GT(w.width(), designed);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(velan::testing::cutCells(*w.view()), std::vector<std::string>{});

  const auto rightOf = [](const QWidget* x) { return x->geometry().right(); };
  const std::vector<double> before = {w.grid().colWidth(0), w.grid().colWidth(1), w.grid().colWidth(2)};
  const int viewBottomGap = w.cmdStorno()->y() - w.view()->geometry().bottom();
  w.resize(w.width() + 300, w.height() + 200);
  QApplication::processEvents();
  EXPECT_EQ(w.grid().colWidth(0), before[0]);
  EXPECT_NEAR(w.grid().colWidth(1) - before[1], 300 * 1440.0 / w.logicalDpiX(), 30) << "the stretch column";
  EXPECT_EQ(w.grid().colWidth(2), before[2]);
  EXPECT_EQ(rightOf(w.cmdStorno()), rightOf(w.view()));
  EXPECT_EQ(rightOf(w.katUz()), rightOf(w.view()));
  EXPECT_EQ(w.cmdStorno()->y() - w.view()->geometry().bottom(), viewBottomGap);
  EXPECT_EQ(w.cmdTisk()->y(), w.cmdStorno()->y());
  EXPECT_EQ(velan::testing::cutCells(*w.view()), std::vector<std::string>{});
  // Never smaller than what it holds needs.
  w.resize(100, 100);
  QApplication::processEvents();
  EXPECT_GE(w.width(), w.minimumWidth());
  EXPECT_EQ(velan::testing::cutCells(*w.view()), std::vector<std::string>{});
  QApplication::closeAllWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The captions of the columns of numbers stand right over their numbers,
// and in an empty list too; the others as captions stand.
TEST(ListWindow, CaptionsOfNumbersStandRightAlsoInAnEmptyList) {
  Program p;
  TestList w(p.context(), testing::testListConfig());
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "filled");
    if (empty) w.fill({});
    w.view()->sync();
    const auto caption = [&](int col) {
      return w.view()->adapter()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_EQ(caption(0), Qt::AlignRight | Qt::AlignVCenter) << "LV";
    EXPECT_EQ(caption(2), Qt::AlignRight | Qt::AlignVCenter) << "Výměra";
    EXPECT_FALSE(caption(1) & Qt::AlignRight) << "Parcela";
  }
}

TEST(ListWindow, ReportPrintoutAndExportReadBack) {
  Program p;
  TestList w(p.context(true), testing::testListConfig());

  // The report's lines, as the report writer gets them.
  report::testing::FakeReportHost host;
  report::ReportWriter writer(host, report::testing::scratchDir());
  writeFrameReport(writer, 1, w.report());
  const std::vector<std::string> lines = report::testing::lineFileLines(writer);
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_NE(all.find("Výpis údajů z katastru nemovitostí k datu 5.3.2009"), std::string::npos);
  EXPECT_NE(all.find("Zkušební sestava"), std::string::npos);
  EXPECT_NE(all.find("3306 Prachatice"), std::string::npos);
  EXPECT_NE(all.find("st.15"), std::string::npos);
  EXPECT_EQ(all.find("a2"), std::string::npos) << "the sort key stays out";

  // "Tisk" with no printer set up: the printout goes into a PDF file.
  const fs::path pdf = p.tmp.path() / "seznam.pdf";
  p.dialogs.answerFile(pdf.string());
  w.cmdTisk()->click();
  ASSERT_TRUE(fs::exists(pdf)) << (p.dialogs.shown().empty() ? "" : p.dialogs.shown().back().text);
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("Zkušební sestava"), std::string::npos) << text;
  EXPECT_NE(text.find("st.15"), std::string::npos);
  // "Náhled": the preview window over the same pages.
  EXPECT_TRUE(velan::testing::modalShownBy([&] { w.cmdNahled()->click(); }));

  // "Export XLS": the save dialog proposes the window's name with the
  // territory's code, as "Tisk" proposes its PDF file; the visible columns,
  // areas and LV numbers as numbers (an LV of a leading zero stays text),
  // and the message where the workbook lies.
  const fs::path xlsx = p.tmp.path() / "seznam.xlsx";
  p.dialogs.clear();
  p.dialogs.answerFile((p.tmp.path() / "seznam.xls").string());
  w.cmdExport()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].title, report::kExportTitle);
  EXPECT_EQ(p.dialogs.shown()[0].defaultText, "ZkusebniSeznam789160.xlsx");
  EXPECT_EQ(p.dialogs.shown()[1].text, "Výstup byl uložen do souboru " + xlsx.string() + ".");
  const platform::SheetRead back = platform::readSheet(xlsx);
  ASSERT_TRUE(back.ok) << back.error;
  using C = platform::SheetCell;
  ASSERT_EQ(back.rows.size(), 4u);
  EXPECT_EQ(back.rows[0], (std::vector<C>{{"LV", false}, {"Parcela", false}, {"Výměra", false}}));
  EXPECT_EQ(back.rows[1], (std::vector<C>{{"12", true}, {"st.5", false}, {"120", true}}));
  EXPECT_EQ(back.rows[2], (std::vector<C>{{"0015", false}, {"7/3", false}, {"45.5", true}}));
  QApplication::closeAllWindows();
}

}  // namespace
}  // namespace velan::results
