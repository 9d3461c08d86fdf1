// The LV extract window on the generated store, the wiring it needs:
// loading, section and print choice, the layout growing with the window,
// "Nový výběr" with its prompt and checks, disabled print buttons, the
// column search keeping its text, and link double-clicks through the
// navigator (one parcel, the choice of several, building parcels of F).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QResizeEvent>
#include <QPushButton>
#include <QRadioButton>

#include "generated_store.h"
#include "nkn_context_testing.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs_fake.h"
#include "platform/item_columns.h"
#include "platform/qt/grid_view.h"
#include "platform/text.h"
#include "store/lv_sections.h"

namespace velan::lv {
namespace {

using platform::FakeDialogs;

class NknFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureApplication();
    w_ = &testing::generatedStore();
    testing::fillContext(store_, *w_);
  }
  results::WindowContext context(LinkTargets links = {}) {
    store_.navigator.targets = links;
    return store_.context(dialogs_);
  }
  // The LV of the territory with the most parcels, and an LV with units only.
  std::string lvWithFlag(const std::string& flag) {
    for (const auto& f : w_->facts("LV"))
      if (f[4] == flag) return f[2];
    return {};
  }

  testing::GeneratedStore* w_ = nullptr;
  testing::StoreContext store_;
  FakeDialogs dialogs_;
};

TEST_F(NknFormTest, OpensOnSectionAKeepsItsChoicesAndGrowsWithTheWindow) {
  std::int32_t lv = std::stoi(lvWithFlag("municipality"));
  NknForm f(context(), lv);
  EXPECT_EQ(f.windowTitle().toStdString(), "Výpis z katastru nemovitostí    k datu: 5.3.2009");
  EXPECT_EQ(f.listVlast(), std::to_string(lv));
  EXPECT_EQ(f.shownSection(), 1);
  EXPECT_EQ(f.lvText(), " A   Oprávněné subjekty");
  EXPECT_TRUE(f.option(1)->isChecked());
  EXPECT_FALSE(f.view(1)->isHidden());
  for (int k = 2; k <= 7; ++k) EXPECT_TRUE(f.view(k)->isHidden());
  EXPECT_TRUE(f.check(1)->isChecked());
  EXPECT_EQ(f.intTiskOddilu()[1], 1);
  EXPECT_FALSE(f.cmdTisk()->isEnabled());
  EXPECT_FALSE(f.cmdNahled()->isEnabled());
  EXPECT_TRUE(f.cmdVyber()->isEnabled());
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_GT(f.extract().grid(2).rows(), 20);
  // Section switching.
  f.option(3)->click();
  EXPECT_EQ(f.shownSection(), 3);
  EXPECT_EQ(f.lvText(), " B1  Jiná práva");
  EXPECT_TRUE(f.view(1)->isHidden());
  EXPECT_FALSE(f.view(3)->isHidden());
  // "Storno" lines up with the right edge of the grids.
  EXPECT_NEAR(f.extract().stornoLeft() + f.extract().layout().stornoWidth,
              f.extract().gridWidth(7) + f.extract().layout().gridLeft, 0.5);

  // The print choice: "Vše" and the single sections exclude each other.
  f.check(3)->click();  // B
  EXPECT_FALSE(f.check(1)->isChecked());
  EXPECT_EQ(f.intTiskOddilu()[1], 0);
  EXPECT_EQ(f.intTiskOddilu()[3], 1);
  EXPECT_TRUE(f.sectionPrinted(2));
  EXPECT_FALSE(f.sectionPrinted(1));
  f.check(1)->click();
  for (int k = 2; k <= 8; ++k) EXPECT_FALSE(f.check(k)->isChecked());
  std::array<int, 9> only{0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(f.intTiskOddilu(), only);
  f.check(1)->click();  // every box clear: nothing is printed
  for (int s = 1; s <= 7; ++s) EXPECT_FALSE(f.sectionPrinted(s));

  // Every button of the two frames within its frame, the frames within the
  // window, at the designed size and at a larger one; the grids fill the
  // window down to the button row and "Storno" ends where they end.
  const auto layoutHolds = [&f] {
    for (QGroupBox* frame : {f.choiceFrame(), f.printFrame()}) {
      EXPECT_LE(frame->geometry().right(), f.width());
      for (QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_LE(w->geometry().right(), frame->contentsRect().right()) << w->metaObject()->className();
    }
    const QRect grid = f.view(3)->geometry();
    EXPECT_EQ(f.cmdStorno()->geometry().right(), grid.right());
    EXPECT_LT(grid.bottom(), f.cmdTisk()->geometry().top());
    EXPECT_LT(f.width() - grid.right(), 20);
  };
  EXPECT_GE(f.width(), f.minimumWidth());
  layoutHolds();
  const QRect before = f.view(3)->geometry();
  // The columns fill their grid; the widest designed column (the names of
  // section A) takes what the grid gains.
  const auto filled = [&f](int k) {
    f.view(k)->sync();
    const platform::GridModel& g = *f.view(k)->grid();
    int columns = 0;
    for (int c = 0; c < g.cols(); ++c) columns += f.view(k)->columnWidth(c);
    EXPECT_GT(columns, f.view(k)->width() - 40) << "section " << k;
    EXPECT_LE(columns, f.view(k)->width()) << "section " << k;
  };
  filled(1);
  const int names = f.view(1)->columnWidth(1), identifiers = f.view(1)->columnWidth(2);
  f.resize(f.width() + 300, f.height() + 200);
  QResizeEvent grown(f.size(), f.size());
  QApplication::sendEvent(&f, &grown);
  EXPECT_EQ(f.view(3)->width(), before.width() + 300);
  EXPECT_NEAR(f.view(3)->height(), before.height() + 200, 3);
  layoutHolds();
  for (int k = 1; k <= 7; ++k) filled(k);
  EXPECT_NEAR(f.view(1)->columnWidth(1), names + 300, 2);
  EXPECT_EQ(f.view(1)->columnWidth(2), identifiers);
}

TEST_F(NknFormTest, ColumnSearchAndNovyVyberKeepTheTextAndTheLvOnAMissingOne) {
  std::int32_t lv = std::stoi(lvWithFlag("municipality"));
  NknForm f(context(), lv);
  const std::string first = f.listVlast();
  // The column search steps down the column and starts again after the last.
  platform::GridModel& b = f.extract().grid(2);
  int hits = 0;
  for (int r = 1; r < b.rows(); ++r)
    if (b.text(r, 2).find("orná") != std::string::npos) ++hits;
  ASSERT_GE(hits, 2);
  for (int i = 0; i < hits; ++i) dialogs_.answerInput("ORNÁ");
  for (int i = 0; i < hits; ++i) {
    const int hit = f.columnSearch().run(b, 2);
    EXPECT_GT(hit, 0);
    EXPECT_NE(b.text(hit, 2).find("orná"), std::string::npos);
  }
  dialogs_.answerInput("ORNÁ");
  EXPECT_EQ(f.columnSearch().run(b, 2), -1);
  EXPECT_EQ(b.row(), 0);
  EXPECT_EQ(b.col(), 0);
  EXPECT_EQ(f.columnSearch().text(), "ORNÁ");
  dialogs_.clear();
  const std::string other = lvWithFlag("units-only");
  f.option(4)->click();
  // Letters in the number ask again; then a missing LV keeps the old one.
  dialogs_.answerInput("12a");
  dialogs_.answerInput("999999");
  dialogs_.answerMessage(platform::MessageAnswer::Ok);
  f.NovyVyber();
  ASSERT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_EQ(dialogs_.shown()[0].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(dialogs_.shown()[0].title, "Výběr podle LV");
  EXPECT_EQ(dialogs_.shown()[1].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(dialogs_.shown()[2].text, "V daném KU neexistuje toto LV ");
  EXPECT_EQ(dialogs_.shown()[2].title, "Chyba výběru");
  EXPECT_EQ(f.listVlast(), first);
  // An empty answer cancels.
  dialogs_.clear();
  dialogs_.answerInput("");
  f.NovyVyber();
  EXPECT_EQ(f.listVlast(), first);
  // An LV holding only units opens without a message, on section A.
  dialogs_.clear();
  dialogs_.answerInput(other);
  f.NovyVyber();
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(f.listVlast(), other);
  EXPECT_EQ(f.shownSection(), 1);
  EXPECT_TRUE(f.option(1)->isChecked());
  const platform::GridModel& units = f.extract().grid(2);
  EXPECT_TRUE(units.text(1, 0).empty());
  EXPECT_EQ(units.text(2, 0), "Číslo jednotky");
  // The search text stays for the window's life: the next search of the
  // new LV proposes it.
  dialogs_.clear();
  dialogs_.answerInput("");
  f.columnSearch().run(f.extract().grid(2), 0);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "zadej řetězec");
  EXPECT_EQ(dialogs_.shown()[0].defaultText, "ORNÁ");
}

TEST_F(NknFormTest, AnLvWithoutParcelsOrUnitsTellsSoAndStillOpens) {
  const std::string lvText = lvWithFlag("no-owner");
  ASSERT_FALSE(lvText.empty());
  std::int32_t lv = std::stoi(lvText);
  dialogs_.answerMessage(platform::MessageAnswer::Ok);
  NknForm f(context(), lv);
  EXPECT_EQ(f.listVlast(), lvText);  // opens with or without owners
  for (const auto& c : dialogs_.shown()) EXPECT_EQ(c.text, "Na tomto LV není žádní parcela ");
  EXPECT_EQ(f.extract().grid(1).rows(), 2);
}

TEST_F(NknFormTest, LinksGoToTheNavigatorOnlyForSwitchedOnTargets) {
  std::int32_t lv = std::stoi(lvWithFlag("municipality"));
  LinkTargets parcels;
  parcels.parcel = true;
  NknForm f(context(parcels), lv);
  const std::vector<std::string>& opened = store_.navigator.opened;
  const platform::GridModel& b = f.extract().grid(2);
  int parcelRow = 0;
  for (int r = 1; r < b.rows() && !parcelRow; ++r)
    if (b.isLink(r, 0)) parcelRow = r;
  ASSERT_GT(parcelRow, 0);
  f.linkDoubleClicked(2, parcelRow, 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].starts_with("parcel ") || opened[0].starts_with("choice ")) << opened[0];
  EXPECT_GT(opened[0].size(), std::string("parcel ").size());
  // Owners are not linked yet: section A has no link cell and does nothing.
  f.linkDoubleClicked(1, 1, 1);
  EXPECT_FALSE(f.extract().grid(1).isLink(1, 1));
  EXPECT_EQ(opened.size(), 1u);
  // Positions outside the grid are clamped, never read past it.
  f.linkDoubleClicked(2, 100000, 100);
  f.linkDoubleClicked(7, -5, -5);

  // An LV whose lists name several parcels in a cell and whose section F
  // holds a building parcel: the cell opens the parcel choice, the building
  // parcel opens with its "st.".
  struct Found {
    std::string lv;
    int section = 0, row = 0, col = 0, fRow = 0;
  };
  const auto look = [&](const std::string& number) {
    platform::FixedWidthMeasurer m;
    LvExtract x(m, LvLayout{}, LinkTargets::all());
    const store::LvSections s = store::VyberSekceLV(number, w_->set, w_->ix(), w_->typy, w_->lists);
    x.NactiLV(number, s, LvSources{w_->set, w_->ix(), w_->typy, w_->lists});
    Found found{number};
    for (int k = 3; k <= 6 && !found.section; ++k)
      for (int r = 1; r < x.grid(k).rows() && !found.section; ++r)
        for (int c : {1, 3})
          if (x.grid(k).isLink(r, c) && platform::itemsOf(x.grid(k).text(r, c)).size() > 1 && !found.section)
            found = {number, k, r, c};
    for (int r = 1; r < x.grid(7).rows() && !found.fRow; ++r)
      if (x.grid(7).text(r, 1).rfind("st.", 0) == 0) found.fRow = r;
    return found;
  };
  Found list, building;
  for (const auto& fact : w_->facts("LV")) {
    const Found here = look(fact[2]);
    if (here.section && list.lv.empty()) list = here;
    if (here.fRow && building.lv.empty()) building = here;
  }
  ASSERT_FALSE(list.lv.empty());
  ASSERT_FALSE(building.lv.empty());
  store_.navigator.opened.clear();
  NknForm g(context(parcels), std::stoi(list.lv));
  const std::string cell = g.extract().grid(list.section).text(list.row, list.col);
  g.linkDoubleClicked(list.section, list.row, list.col);
  std::string choice = "choice";
  for (std::string_view d : platform::itemsOf(cell)) choice += " " + std::string(d);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], choice);
  NknForm h(context(parcels), std::stoi(building.lv));
  h.linkDoubleClicked(7, building.fRow, 1);
  ASSERT_EQ(opened.size(), 2u);
  const platform::GridModel& parts = h.extract().grid(7);
  EXPECT_EQ(opened[1], "parcel " + platform::trim(parts.text(building.fRow, 0) + parts.text(building.fRow, 1)));
  EXPECT_NE(opened[1].find("st."), std::string::npos) << opened[1];
}

}  // namespace
}  // namespace velan::lv
