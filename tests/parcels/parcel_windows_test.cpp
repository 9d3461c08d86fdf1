// The parcel windows on the generated store: the statistics window and the
// parcel window on the list-window frame (boxes, grid, links, "Nový výběr",
// report lines, export read back) and the parcel number dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "parcels/parcel_statistics.h"
#include "parcels/qt/frm_par_cis.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "platform/workbook.h"
#include "report/report_fixture.h"
#include "report/rtf_page.h"
#include "results/frame_config_testing.h"
#include "platform/text.h"
#include "support/generated_store_testing.h"
#include "support/grid_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/window_context_testing.h"

namespace velan::parcels {
namespace {

using platform::FakeDialogs;
using velan::testing::Fields;

struct WindowTest : ::testing::Test {
  velan::testing::GeneratedStore* g = nullptr;
  velan::testing::TestData data;
  velan::testing::RecordingNavigator nav;
  FakeDialogs dialogs;

  void SetUp() override {
    velan::testing::testApplication();
    g = &velan::testing::generatedStore({1200, 11});
    data.set1 = &g->set;
    data.typy = &g->typy;
    data.lists = &g->lists;
    data.header = results::headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"}, {g->ku, "Území"}, "5.3.2009");
  }
  results::WindowContext context(bool printing = false) { return {data, dialogs, nav, printing}; }
  std::vector<std::string> reportLines(const results::ListWindow& w) {
    report::testing::FakeReportHost host;
    report::ReportWriter writer(host, report::testing::scratchDir());
    writeFrameReport(writer, 1, w.report());
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    return report::testing::lineFileLines(writer);
  }
  // A box of the parcel window by its control name.
  static QLineEdit* box(const PForm& w, const std::string& name) {
    const std::map<std::string, int> order = {{"ParCisTxt", 0}, {"cPop", 1},  {"Vymera", 2}, {"dPoz", 3}, {"Ochrana", 4},
                                              {"Vyuziti", 5},   {"PolVZ", 6}, {"Text7", 7},  {"Mapa", 8}};
    std::vector<QLineEdit*> boxes;
    for (QLineEdit* b : w.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
      if (b != w.listVlast() && b != w.okres() && b != w.obec() && b != w.katUz() && b != w.datum()) boxes.push_back(b);
    return boxes.at(static_cast<std::size_t>(order.at(name)));
  }
  static std::string text(const std::vector<std::pair<std::string, std::string>>& boxes, const std::string& name) {
    for (const auto& [n, t] : boxes)
      if (n == name) return t;
    return "?";
  }
  // A parcel of the ground truth that passes the test.
  std::string parcelWhere(const std::function<bool(const Fields&)>& test) const {
    for (const auto& p : g->facts("PAR"))
      if (test(p)) return p[2];
    return {};
  }
};

bool has(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(WindowTest, StatisticsWindow) {
  nav.targets = results::LinkTargets::all();
  Psum w(context());
  EXPECT_EQ(w.windowTitle().toStdString(), "Statistika parcel v KÚ k datu 5.3.2009");
  const StatistikaKU s = spocitejStatistiku(g->set, g->typy);
  const auto rows = statisticsRows(s, g->lists);
  ASSERT_EQ(w.grid().rows(), static_cast<int>(rows.size()));
  for (int r = 0; r < w.grid().rows(); ++r) EXPECT_EQ(w.grid().rowTexts(r), rows[static_cast<std::size_t>(r)]);
  // Hectares with the decimal comma, whatever the machine's locale.
  int fractions = 0;
  for (int r = 1; r < w.grid().rows(); ++r)
    for (int c : {1, 5}) {
      EXPECT_EQ(w.grid().text(r, c).find('.'), std::string::npos) << w.grid().text(r, c);
      fractions += w.grid().text(r, c).find(',') != std::string::npos ? 1 : 0;
    }
  EXPECT_GT(fractions, 0);
  EXPECT_EQ(w.grid().fixedCols(), 1);
  // Land kinds stand whole ("trvalý travní porost"), so do the uses unless
  // the window has grown as wide as its screen (the test's screen is small).
  EXPECT_EQ(velan::testing::cutCells(*w.view(), 4), std::vector<std::string>{});
  if (!velan::testing::cutCells(*w.view()).empty()) {
    EXPECT_GE(w.frameGeometry().width(), w.screen()->availableGeometry().width() - 60);
  }
  const auto boxes = w.shownTexts();
  EXPECT_EQ(text(boxes, "Datum"), "5.3.2009");
  EXPECT_EQ(text(boxes, "txtListy"), std::to_string(s.lngLV));
  EXPECT_EQ(text(boxes, "txtSpoluvlastnici"), std::to_string(s.lngSpoluvlastnici));
  EXPECT_EQ(text(boxes, "txtDomy"), std::to_string(s.lngDomySPopCisly));
  EXPECT_EQ(text(boxes, "txtVymera"), platform::hectaresText(s.dblVymeraPZE));
  // The territory box is no link here; the search is the simple one.
  w.katUzDoubleClicked();
  EXPECT_TRUE(nav.opened.empty());
  dialogs.answerInput("zemědělská");
  emit w.view()->headerRightClicked(0);
  EXPECT_EQ(dialogs.shown().at(0).defaultText, "");
  EXPECT_EQ(w.grid().text(w.grid().row(), 0), "zemědělská půda");
  dialogs.answerInput("nic takového");
  emit w.view()->headerRightClicked(0);
  EXPECT_EQ(dialogs.messages().size(), 0u) << "no message from the simple search";

  // Report: two heading lines of its own, the grid rows, the closing block.
  const auto lines = reportLines(w);
  EXPECT_TRUE(has(lines, "Statistické údaje o katastrálním území"));
  EXPECT_TRUE(has(lines, "z toho"));
  EXPECT_TRUE(has(lines, "Využití nemovitostí"));
  EXPECT_TRUE(has(lines, "Celkem"));
  EXPECT_TRUE(has(lines, "Parcely ve zjednodušené evidenci"));
  EXPECT_TRUE(has(lines, "Výměra v ha\\cell")) << "no blank after the report's label";

  // Export: all eight columns; areas and counts as numbers.
  store::testing::TempFolder tmp;
  dialogs.answerFile((tmp.path() / "stat.xlsx").string());
  ASSERT_TRUE(w.exportXls());
  const platform::SheetRead back = platform::readSheet(tmp.path() / "stat.xlsx");
  ASSERT_TRUE(back.ok) << back.error;
  ASSERT_EQ(back.rows.size(), rows.size());
  ASSERT_EQ(back.rows[0].size(), 8u);
  EXPECT_EQ(back.rows[0][7].text, "Počet dílů");
  const auto& total = back.rows.back();
  EXPECT_EQ(total[0].text, "Celkem");
  EXPECT_TRUE(total[1].number && total[2].number);
  EXPECT_EQ(total[2].text, rows.back()[2]);
}

// The statistics on paper: areas and counts right-aligned under their
// captions, every cell a blank or more from its neighbour (they stood
// left-aligned, "373,6342 194").
TEST_F(WindowTest, StatisticsPrintoutNumbersRightAlignedAndApart) {
  Psum w(context());
  report::testing::FakeReportHost host;
  report::ReportWriter writer(host, report::testing::scratchDir());
  writeFrameReport(writer, 1, w.report());
  ASSERT_TRUE(writer.Paginate());
  ASSERT_TRUE(writer.ReadPage(1));
  auto measurer = std::make_shared<platform::FixedWidthMeasurer>();
  platform::RecordedSurface page(measurer, report::testing::kA4Width, report::testing::kA4Height);
  report::RenderPage(writer.pageText(), page, 1, false);
  const auto texts = page.pages().at(0).texts();
  const auto right = [&](const platform::TextOp* t) { return t->x + measurer->textWidth(t->text); };
  // Each line: its texts in order, a blank (100 twips) or more apart.
  std::map<double, std::vector<const platform::TextOp*>> lines;
  for (const auto* t : texts) lines[t->y].push_back(t);
  for (auto& [y, line] : lines) {
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x < b->x; });
    for (std::size_t k = 1; k < line.size(); ++k)
      EXPECT_GE(line[k]->x - right(line[k - 1]), 100) << "'" << line[k - 1]->text << "' '" << line[k]->text << "'";
  }
  // The figures of the first data rows end where their captions end ("ha",
  // "parcel", "dílů" of the second caption line).
  const platform::GridModel& g = w.grid();
  const auto endOf = [&](const std::string& caption) {
    for (const auto* t : texts)
      if (t->text == caption) return right(t);
    ADD_FAILURE() << caption;
    return 0.0;
  };
  const double columns[3] = {endOf("ha"), endOf("parcel"), endOf("dílů")};
  int checked = 0;
  for (int r = 1; r < g.rows() && r < 12; ++r)
    for (int c = 1; c <= 3; ++c) {
      const std::string& figure = g.text(r, c);
      if (figure.empty()) continue;
      bool found = false;
      for (const auto* t : texts) found = found || (t->text == figure && right(t) == columns[c - 1]);
      EXPECT_TRUE(found) << figure;
      ++checked;
    }
  EXPECT_GT(checked, 6);
}

TEST_F(WindowTest, ParcelWindowBoxesLinksNewChoiceAndReport) {
  nav.targets.lv = true;
  nav.targets.parcelStats = true;
  // A parcel of the state: the state owns it, the land office manages it.
  const std::string state = parcelWhere([](const Fields& p) { return p[4] == "60000"; });
  ASSERT_FALSE(state.empty());
  PForm w(context(), state);
  EXPECT_EQ(w.windowTitle().toStdString(), "Hledání podle parcelního čísla k datu 5.3.2009");
  EXPECT_EQ(text(w.shownTexts(), "ParCisTxt"), state);
  EXPECT_EQ(text(w.shownTexts(), "ListVlast"), "60000");
  ASSERT_EQ(w.grid().rows(), 4);
  EXPECT_EQ(w.grid().text(2, 3), "Příslušnost hospodařit s majetkem státu");
  EXPECT_EQ(w.grid().text(3, 1), "kód BPEJ:");
  EXPECT_FALSE(w.grid().isLink(1, 2)) << "owner links wait for the owner list";

  // The LV box and the territory box open their windows.
  w.listVlastDoubleClicked();
  w.katUzDoubleClicked();
  EXPECT_EQ(nav.opened, (std::vector<std::string>{"lv 60000", "stats"}));

  // Report: one title, the two blocks, the owner grid with its header.
  const auto lines = reportLines(w);
  EXPECT_TRUE(has(lines, "Výpis údajů z katastru nemovitostí k datu 5.3.2009"));
  EXPECT_TRUE(has(lines, "Informace o parcele číslo:\\cell\\pard\\intbl " + state + "\\cell"));
  EXPECT_TRUE(has(lines, "Vlastnický\\cell\\pard\\intbl \\cell")) << "the label wraps, its box is empty";
  EXPECT_TRUE(has(lines, "RČ/IČO"));
  // The right's name in the share column beside the owner, whose column
  // takes the rest of the page: whole, or broken between its words only.
  std::vector<std::string> share;
  bool inRecord = false;
  for (const auto& row : results::testing::tableRows(lines)) {
    if (row.size() != 4) continue;
    if (row[3] == "Příslušnost" || row[3].rfind("Příslušnost ", 0) == 0) {
      share = {row[3]};
      inRecord = true;
    } else if (inRecord && row[0].empty()) {
      if (!row[3].empty()) share.push_back(row[3]);
    } else {
      inRecord = false;
    }
  }
  EXPECT_EQ(platform::join(share, ' '), "Příslušnost hospodařit s majetkem státu");

  // "Nový výběr": a building parcel with a house; then one that does not
  // exist, which leaves nothing of the previous one.
  const std::string house = parcelWhere([this](const Fields& p) {
    if (p[7].empty() || p[8] != "a") return false;
    for (const auto& b : g->facts("BUD"))
      if (b[2] == p[7]) return b[3].rfind("č.p.", 0) == 0;
    return false;
  });
  ASSERT_FALSE(house.empty());
  std::string answer = house;
  w.askDesignation = [&] { return answer; };
  w.cmdVyber()->click();
  EXPECT_EQ(w.strCisloParcely(), house);
  EXPECT_EQ(text(w.shownTexts(), "cPop").rfind("č.p. ", 0), 0u);
  EXPECT_EQ(w.grid().rows(), static_cast<int>(w.info().owners.size()) + 2);
  // Every box shows its text whole ("13  zastavěná plocha a nádvoří"), the
  // right-hand column of boxes clear of the left one; the grid's cells too.
  EXPECT_EQ(text(w.shownTexts(), "dPoz"), "13  zastavěná plocha a nádvoří");
  int rightColumn = w.width();
  for (const char* name : {"Vyuziti", "PolVZ", "Text7", "Mapa"}) rightColumn = std::min(rightColumn, box(w, name)->x());
  for (const char* name : {"ParCisTxt", "cPop", "Vymera", "dPoz", "Ochrana", "Vyuziti", "PolVZ", "Text7", "Mapa"}) {
    const QLineEdit* b = box(w, name);
    const QRect inner = b->contentsRect().marginsRemoved(b->textMargins());
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), inner.width() - 2 * 2 - 1) << name;
  }
  for (const char* name : {"cPop", "Vymera", "dPoz", "Ochrana"}) EXPECT_LT(box(w, name)->geometry().right(), rightColumn);
  EXPECT_EQ(velan::testing::cutCells(*w.view(), 2), std::vector<std::string>{});
  answer = "st.99999";
  w.cmdVyber()->click();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "V daném KU neexistuje parcela tohoto parcelního čísla ");
  EXPECT_EQ(dialogs.messages()[0].title, "Chyba výběru");
  EXPECT_EQ(text(w.shownTexts(), "ParCisTxt"), "st.99999");
  EXPECT_EQ(text(w.shownTexts(), "cPop"), "");
  EXPECT_EQ(text(w.shownTexts(), "ListVlast"), "");
  EXPECT_EQ(w.grid().rows(), 3);
  // A cancelled dialog changes nothing.
  answer.clear();
  w.cmdVyber()->click();
  EXPECT_EQ(w.strCisloParcely(), "st.99999");

  // After another territory was loaded the links refuse.
  w.NajdiParcelu(state);
  ++data.gen;
  nav.opened.clear();
  dialogs.clear();
  w.listVlastDoubleClicked();
  EXPECT_TRUE(nav.opened.empty());
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, results::kOknoJinehoKU);
}

TEST_F(WindowTest, ParcelNumberDialog) {
  std::vector<std::string> asked;
  const auto exists = [&](const std::string& d) {
    asked.push_back(d);
    return d == "st.45";
  };
  {
    FrmParCis d(0, dialogs, exists);
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Výběr podle parcelního čísla"));
    EXPECT_TRUE(d.optKN()->isChecked() && d.optPoz()->isChecked());
    EXPECT_FALSE(d.combo()->isEnabled());
    EXPECT_EQ(d.combo()->count(), 4);
    EXPECT_EQ(d.combo()->currentText(), QString());
    d.optStav()->click();
    d.optZE()->click();
    EXPECT_TRUE(d.combo()->isEnabled());
    EXPECT_TRUE(d.optPoz()->isChecked()) << "a ZE parcel starts as a land parcel";
    d.txtCislo()->setText("12a");
    d.cmdHledej()->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "Chyba v zadani: 12a") << "ZE without source, a letter in the number";
    EXPECT_TRUE(d.isVisible());
    d.optKN()->click();
    d.optStav()->click();
    d.txtCislo()->setText(" 46 ");
    d.cmdHledej()->click();
    EXPECT_TRUE(d.isVisible()) << "the parcel does not exist: the check has told so";
    d.txtCislo()->setText("45");
    d.cmdHledej()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.strParcCis(), "st.45");
    EXPECT_EQ(asked, (std::vector<std::string>{"st.46", "st.45"}));
  }
  // The comparison mode takes KN parcels only; the close box cancels.
  FrmParCis d(1, dialogs, exists);
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Srovnávací sestavení"));
  EXPECT_FALSE(d.optZE()->isEnabled());
  QTimer::singleShot(0, &d, [&d] {
    d.txtCislo()->setText("45");
    d.close();
  });
  EXPECT_EQ(d.ask(), "");
  QTimer::singleShot(0, &d, [&d] {
    d.optStav()->click();
    d.txtCislo()->setText("45");
    d.cmdHledej()->click();
  });
  EXPECT_EQ(d.ask(), "st.45");
}

}  // namespace
}  // namespace velan::parcels
