// The territory switch of the windows over all territories, in the program
// as a user drives it: the version mode chosen from the menu "Výběr
// katastrálního území", a window over all territories opened from its menu,
// a double-click on another territory's code. The dialog of the mode shows
// (two versions, one dated version, none for the newest), the versions
// chosen load, the status bar and "Časové horizonty" follow the mode, the
// window stays open with its current cell; "Storno" leaves no territory
// chosen and the mode as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bpej_buildings/qt/bpej_forms.h"
#include "compare/qt/frm_hor_par.h"
#include "main/frm_katastr.h"
#include "main/frm_verze.h"
#include "main/frm_vyber_verze.h"
#include "main/frmn_ku.h"
#include "owners/owner_search_all.h"
#include "owners/qt/vla_form_all.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "results/qt/frm_vyb_par.h"
#include "session/session.h"
#include "support/modal_watch.h"
#include "support/program_store_testing.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/truth_testing.h"

namespace velan::testing {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

// Two generated territories at two dates: the first version made the
// database, the second added.
struct SwitchStore {
  fs::path dir = programFolder("velan-territory-switch-");
  std::vector<std::string> territories;  // codes, ascending
  std::string dates[2];                  // as the version dialogs show them
  std::string surname;                   // a surname's beginning found in both
  bool built = true;
  SwitchStore() {
    std::vector<std::vector<Fields>> facts;
    built = buildGeneratedVersions(dir, "--territories 2 --parcels 120 --seed 4", 2, &facts);
    for (const auto& e : fs::directory_iterator(dir / "root" / "data"))
      if (const std::string name = e.path().filename().string(); e.is_directory() && name.size() == 6)
        territories.push_back(name);
    std::sort(territories.begin(), territories.end());
    built = built && territories.size() == 2;
    if (!built) return;
    const std::vector<std::string> shown = shownVersionDates(dir, territories[0]);
    built = shown.size() == 2;
    for (std::size_t k = 0; k < shown.size() && k < 2; ++k) dates[k] = shown[k];
    const std::vector<Fields>& truth = facts.back();
    // The first letter of surnames of owners in both territories: the last
    // word of a natural person's name, when it is no title.
    std::map<char, std::set<std::string>> where;
    for (const Fields& f : truth)
      if (f[0] == "SUBJ" && f[2] == "OFO" && f.size() > 8) {
        const std::string last = f[4].substr(f[4].rfind(' ') + 1);
        if (last.find('.') == std::string::npos && last != "MBA" && last[0] >= 'A' && last[0] <= 'Z')
          for (const std::string& ku : territories)
            if (f[8].find(ku) != std::string::npos) where[last[0]].insert(ku);
      }
    for (const auto& [letter, kus] : where)
      if (surname.empty() && kus.size() == 2) surname = std::string(1, letter);
    built = built && !surname.empty();
  }
  ~SwitchStore() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// A single click on a list's item named `text`, where the user sees it.
void clickItem(QTreeWidget* list, const std::string& text, int column = 0) {
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < list->topLevelItemCount() && !item; ++i)
    if (list->topLevelItem(i)->text(column).toStdString() == text) item = list->topLevelItem(i);
  ASSERT_NE(item, nullptr) << text;
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// The dialogs the user answers, each noting its name in `shown`.
struct Answers {
  std::vector<std::string> shown;
  // The territory picker: the territory of a code, "O.K.".
  std::function<void(QWidget*)> picker(const std::string& code) {
    return [this, code](QWidget* d) {
      auto* w = qobject_cast<ui::FrmnKU*>(d);
      ASSERT_TRUE(w);
      shown.push_back("frmnKU");
      clickItem(w->lstKU(), code, 1);
      QTreeWidgetItem* item = w->lstKU()->currentItem();
      ASSERT_TRUE(item);
      emit w->lstKU()->itemDoubleClicked(item, 0);
      w->btnStore()->click();
    };
  }
  // frmVyberVerze: two versions and "OK", or "Storno" when none given.
  std::function<void(QWidget*)> two(const std::string& first = {}, const std::string& second = {}) {
    return [this, first, second](QWidget* d) {
      auto* w = qobject_cast<ui::FrmVyberVerze*>(d);
      ASSERT_TRUE(w);
      shown.push_back("frmVyberVerze");
      if (first.empty()) return w->cmdStorno()->click();
      clickItem(w->lstVerze(), first);
      clickItem(w->lstVybrVerze(), second);
      w->cmdOK()->click();
    };
  }
  // frmVerze: one version and "OK", or "Storno" when none given.
  std::function<void(QWidget*)> dated(const std::string& date = {}) {
    return [this, date](QWidget* d) {
      auto* w = qobject_cast<ui::FrmVerze*>(d);
      ASSERT_TRUE(w);
      shown.push_back("frmVerze");
      if (date.empty()) return w->bttnStorno()->click();
      clickItem(w->lstVerze(), date);
      w->bttnOK()->click();
    };
  }
  std::function<void(QWidget*)> filterOk() {
    return [this](QWidget* d) {
      auto* w = qobject_cast<results::FrmVybPar*>(d);
      ASSERT_TRUE(w);
      shown.push_back("frmVybPar");
      w->bttnOK()->click();
    };
  }
};

// Runs a command of the menus while `dialogs` answer the modal dialogs it
// shows, in order; the names of the dialogs shown.
std::vector<std::string> run(const std::function<void()>& command,
                             const std::function<void(Answers&, ModalWatch&)>& dialogs) {
  Answers answers;
  ModalWatch modal;
  dialogs(answers, modal);
  command();
  QApplication::processEvents();
  EXPECT_TRUE(modal.done()) << "a dialog did not show";
  return answers.shown;
}

// One of the two windows over all territories, opened from its menu, and
// the column of its territory codes.
struct AllWindow {
  const char* command;
  std::string answer;  // the input box
  bool filter;         // the filter dialog follows
  int codeColumn;
};

TEST(TerritorySwitch, FromEveryWindowOverAllTerritoriesInEachVersionMode) {
  SwitchStore store;
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0], b = store.territories[1];
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  const std::string id1 = d1.substr(6, 2) + d1.substr(3, 2) + d1.substr(0, 2);
  const std::string id2 = d2.substr(6, 2) + d2.substr(3, 2) + d2.substr(0, 2);
  const AllWindow windows[] = {{"mnuVlaAll", store.surname, false, owners::vlaall::KU},
                               {"mnuKodAllBPEJ", "0", true, 0}};
  for (const AllWindow& aw : windows) {
    SCOPED_TRACE(aw.command);
    testApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramWindow p;
    p.w.endProgram = [](int) {};
    ASSERT_EQ(p.w.start(store.dir / "prog", ui::startupHooks(p.w)), ui::StartupOutcome::Database);
    p.w.show();
    ui::Session& s = p.session;
    QMenu* horizonty = p.w.menu("mnuCasHor");
    const auto name = [&](const std::string& code) {
      for (int r = 0; r <= s.matSeznamKU.lastRecord(); ++r)
        if (s.matSeznamKU.at(0, r) == code) return s.matSeznamKU.at(2, r);
      return std::string();
    };
    // The mode and territory A from the menu, then the window over all
    // territories; its row of territory B.
    results::ListWindow* all = nullptr;
    int row = -1;
    const auto choose = [&](const char* modeCommand, const std::function<void(Answers&, ModalWatch&)>& versions) {
      run([&] { p.w.item(modeCommand)->trigger(); }, [&](Answers& x, ModalWatch& m) {
        m.then(x.picker(a));
        versions(x, m);
      });
      ASSERT_EQ(s.currentTerritoryCode(), a);
      p.dialogs.clear();
      p.dialogs.answerInput(aw.answer);
      run([&] { p.w.item(aw.command)->trigger(); }, [&](Answers& x, ModalWatch& m) {
        if (aw.filter) m.then(x.filterOk());
      });
      std::vector<results::ListWindow*> shown;
      for (auto* w : p.shown<owners::VlaFormAll>()) shown.push_back(w);
      for (auto* w : p.shown<bpej_buildings::BpejFormAll>()) shown.push_back(w);
      ASSERT_EQ(shown.size(), 1u);
      all = shown[0];
      row = -1;
      for (int r = 1; r < all->grid().rows() && row < 0; ++r)
        if (all->grid().text(r, aw.codeColumn) == b) row = r;
      ASSERT_GT(row, 0);
      EXPECT_TRUE(all->grid().isLink(row, aw.codeColumn));
    };
    const auto doubleClick = [&](const std::string& code, const std::function<void(Answers&, ModalWatch&)>& dialogs) {
      int r = 1;
      while (r < all->grid().rows() && all->grid().text(r, aw.codeColumn) != code) ++r;
      EXPECT_LT(r, all->grid().rows()) << code;
      p.dialogs.clear();
      all->grid().setCurrent(r, aw.codeColumn);  // where the user clicked
      all->view()->sync();
      QApplication::processEvents();
      const int top = all->grid().topRow();
      const std::vector<std::string> shown = run([&] { all->gridDoubleClicked(r, aw.codeColumn); }, dialogs);
      // The links follow the switch; the current cell and the rows shown stay.
      EXPECT_EQ(all->grid().row(), r);
      EXPECT_EQ(all->grid().col(), aw.codeColumn);
      EXPECT_EQ(all->grid().topRow(), top);
      return shown;
    };

    // Two versions: the two-version dialog; both versions of B loaded, the
    // comparisons open.
    choose("mnuDveCasoveVerze", [&](Answers& x, ModalWatch& m) { m.then(x.two(d1, d2)); });
    EXPECT_EQ(doubleClick(b, [&](Answers& x, ModalWatch& m) { m.then(x.two(d2, d1)); }),
              std::vector<std::string>{"frmVyberVerze"});
    EXPECT_EQ(p.w.statusTerritory(), "KÚ: " + name(b) + " " + d2 + "  " + d1);
    EXPECT_EQ(s.strKodNactenehoKU, b);
    EXPECT_EQ(s.strVerze1, id2);
    EXPECT_EQ(s.strVerze2, id1);
    EXPECT_TRUE(s.blnDveVerze);
    EXPECT_TRUE(horizonty->menuAction()->isEnabled());
    EXPECT_EQ(p.shown<results::ListWindow>().size(), 1u) << "the window over all territories stays";
    p.w.item("mnuCasHorParc")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(p.dialogs.messages().size(), 0u);
    EXPECT_EQ(p.shown<compare::FrmHorPar>().size(), 1u);
    // "Storno": no territory chosen, the mode and the tables stay, the rows
    // of B link no more.
    EXPECT_EQ(doubleClick(a, [&](Answers& x, ModalWatch& m) { m.then(x.two()); }),
              std::vector<std::string>{"frmVyberVerze"});
    EXPECT_EQ(p.w.statusTerritory(), "Katastrální území: nevybráno");
    EXPECT_FALSE(s.territoryChosen());
    EXPECT_EQ(s.strKodNactenehoKU, b);
    EXPECT_TRUE(s.blnDveVerze);
    EXPECT_TRUE(horizonty->menuAction()->isEnabled());
    EXPECT_TRUE(all->grid().isLink(row, aw.codeColumn));
    EXPECT_TRUE(p.dialogs.messages().empty());

    // One dated version: its dialog; that version of B loaded.
    choose("mnuCasovaVerze", [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); });
    EXPECT_EQ(doubleClick(b, [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); }),
              std::vector<std::string>{"frmVerze"});
    EXPECT_EQ(p.w.statusTerritory(), "KÚ: " + name(b) + " " + d1);
    EXPECT_EQ(s.strKodNactenehoKU, b);
    EXPECT_EQ(s.strVerze1, id1);
    EXPECT_FALSE(s.blnPoslVerze);
    EXPECT_FALSE(s.blnDveVerze);
    EXPECT_FALSE(horizonty->menuAction()->isEnabled());
    EXPECT_FALSE(all->grid().isLink(row, aw.codeColumn));
    EXPECT_EQ(doubleClick(a, [&](Answers& x, ModalWatch& m) { m.then(x.dated()); }),
              std::vector<std::string>{"frmVerze"});
    EXPECT_EQ(p.w.statusTerritory(), "Katastrální území: nevybráno");
    EXPECT_FALSE(s.territoryChosen());
    EXPECT_FALSE(s.blnPoslVerze);

    // The newest version: no dialog.
    choose("mnuJednaVerze", [](Answers&, ModalWatch&) {});
    EXPECT_EQ(doubleClick(b, [](Answers&, ModalWatch&) {}), std::vector<std::string>{});
    EXPECT_EQ(p.w.statusTerritory(), "KÚ: " + name(b) + " " + d2);
    EXPECT_EQ(s.strKodNactenehoKU, b);
    EXPECT_EQ(s.strVerze1, id2);
    EXPECT_TRUE(s.blnPoslVerze);
    EXPECT_FALSE(horizonty->menuAction()->isEnabled());
    EXPECT_TRUE(p.dialogs.messages().empty());
  }
}

}  // namespace
}  // namespace velan::testing
