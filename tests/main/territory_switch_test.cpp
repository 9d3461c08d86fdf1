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
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bpej_buildings/qt/bpej_forms.h"
#include "compare/qt/frm_hor_par.h"
#include "main/frm_katastr.h"
#include "main/frm_verze.h"
#include "main/frm_vyber_verze.h"
#include "main/frmn_ku.h"
#include "main/navigator.h"
#include "lv/qt/nkn_form.h"
#include "owners/owner_search_all.h"
#include "owners/qt/vla_form.h"
#include "owners/qt/vla_form_all.h"
#include "parcels/qt/p_form.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/grid_view.h"
#include "results/qt/frm_vyb_par.h"
#include "session/session.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "store/territory.h"
#include "support/modal_watch.h"
#include "support/program_store_testing.h"
#include "support/program_window_testing.h"
#include "support/store_testing.h"
#include "support/qt_application.h"
#include "support/truth_testing.h"

namespace velan::testing {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

// Generated territories (two unless said) at two dates: the first version
// made the database, the second added.
struct SwitchStore {
  fs::path dir;
  std::vector<std::string> territories;  // codes, ascending
  std::string dates[2];                  // as the version dialogs show them
  std::string surname;                   // a surname's beginning found in the first two
  bool built = true;
  explicit SwitchStore(std::size_t count = 2)
      : dir(programFolder("velan-territory-switch-" + std::to_string(count) + "-")) {
    std::vector<std::vector<Fields>> facts;
    built = buildGeneratedVersions(
        dir, "--territories " + std::to_string(count) + " --parcels 120 --seed 4", 2, &facts);
    for (const auto& e : fs::directory_iterator(dir / "root" / "data"))
      if (const std::string name = e.path().filename().string(); e.is_directory() && name.size() == 6)
        territories.push_back(name);
    std::sort(territories.begin(), territories.end());
    built = built && territories.size() == count;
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
      if (surname.empty() && kus.count(territories[0]) && kus.count(territories[1]))
        surname = std::string(1, letter);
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

// The program with its store, and both windows over all territories open
// beside each other: the owners of a surname and the BPEJ parts of every
// parcel.
struct BothWindows {
  QApplication& app = testApplication();
  ProgramWindow p;
  owners::VlaFormAll* owners = nullptr;
  bpej_buildings::BpejFormAll* bpej = nullptr;

  explicit BothWindows(const SwitchStore& store) {
    QApplication::setQuitOnLastWindowClosed(false);
    p.w.endProgram = [](int) {};
    started = p.w.start(store.dir / "prog", ui::startupHooks(p.w)) == ui::StartupOutcome::Database;
    p.w.show();
  }
  bool started = false;

  // The version mode and territory `code` from the menu (`versions`
  // answers the mode's dialog), then both windows.
  void choose(const char* modeCommand, const std::string& code,
              const std::function<void(Answers&, ModalWatch&)>& versions, const std::string& surname) {
    run([&] { p.w.item(modeCommand)->trigger(); }, [&](Answers& x, ModalWatch& m) {
      m.then(x.picker(code));
      versions(x, m);
    });
    ASSERT_EQ(p.session.currentTerritoryCode(), code);
    p.dialogs.clear();
    p.dialogs.answerInput(surname);
    run([&] { p.w.item("mnuVlaAll")->trigger(); }, [](Answers&, ModalWatch&) {});
    p.dialogs.answerInput("0");
    run([&] { p.w.item("mnuKodAllBPEJ")->trigger(); }, [](Answers& x, ModalWatch& m) { m.then(x.filterOk()); });
    ASSERT_EQ(p.shown<owners::VlaFormAll>().size(), 1u);
    ASSERT_EQ(p.shown<bpej_buildings::BpejFormAll>().size(), 1u);
    owners = p.shown<owners::VlaFormAll>()[0];
    bpej = p.shown<bpej_buildings::BpejFormAll>()[0];
    p.dialogs.clear();
  }

  // A double-click on a cell of a window, as the user makes it; the names
  // of the dialogs that `dialogs` answered.
  std::vector<std::string> doubleClick(results::ListWindow* w, int row, int col,
                                       const std::function<void(Answers&, ModalWatch&)>& dialogs = {}) {
    w->grid().setCurrent(row, col);
    w->view()->sync();
    return run([&] { w->gridDoubleClicked(row, col); }, [&](Answers& x, ModalWatch& m) {
      if (dialogs) dialogs(x, m);
    });
  }

  // The result windows shown (the main window aside).
  std::size_t windows() {
    std::size_t n = 0;
    for (QWidget* w : shownWindows<QWidget>()) n += w != &p.w && !w->isModal();
    return n;
  }
};

// Columns of the territory code and of the links of the loaded territory's
// rows in each window.
constexpr int kOwnerCode = owners::vlaall::KU;
constexpr int kBpejCode = 0, kBpejParcel = 1;

// The rows of a territory.
std::vector<int> rowsOf(const platform::GridModel& g, int codeColumn, const std::string& code) {
  std::vector<int> rows;
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, codeColumn) == code) rows.push_back(r);
  return rows;
}
int rowOf(const platform::GridModel& g, int codeColumn, const std::string& code) {
  const std::vector<int> rows = rowsOf(g, codeColumn, code);
  return rows.empty() ? 0 : rows.front();
}

// Whether every row of the window links as the territory `current` (empty:
// none chosen) asks: its code unless it is current, its own links
// (`linkColumns`; a cell may be empty and no link) only when it is.
::testing::AssertionResult linksFollow(const platform::GridModel& g, int codeColumn, std::vector<int> linkColumns,
                                       const std::string& current, int lastRow) {
  for (int r = 1; r <= lastRow; ++r) {
    const bool ofCurrent = g.text(r, codeColumn) == current;
    if (g.isLink(r, codeColumn) == ofCurrent)
      return ::testing::AssertionFailure() << "row " << r << " code " << g.text(r, codeColumn);
    for (int c : linkColumns)
      if (g.isLink(r, c) && !ofCurrent)
        return ::testing::AssertionFailure() << "row " << r << " column " << c << " of " << g.text(r, codeColumn);
    if (ofCurrent && !g.isLink(r, linkColumns.front()))
      return ::testing::AssertionFailure() << "row " << r << " of the current territory is no link";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ownersFollow(const owners::VlaFormAll& w, const std::string& current) {
  return linksFollow(w.grid(), kOwnerCode, {owners::vlaall::JMENO, owners::vlaall::RC_ICO}, current,
                     w.grid().rows() - 1);
}

::testing::AssertionResult bpejFollows(const bpej_buildings::BpejFormAll& w, const std::string& current) {
  // (The closing row of the totals is no territory's.)
  return linksFollow(w.grid(), kBpejCode, {kBpejParcel}, current, w.grid().rows() - 2);
}

// The territory box of a result window.
std::string katUzOf(const results::ListWindow& w) {
  for (const auto& [name, text] : w.shownTexts())
    if (name == "KatUzTxt") return text;
  return {};
}

// The territory box of an LV window.
std::string katUzOf(const results::SectionWindow& w) {
  for (const auto& [name, text] : w.shownTexts())
    if (name == "KatUzTxt") return text;
  return {};
}

// How a switch ends that leaves the tables loaded before in memory.
struct Ending {
  const char* name;
  const char* modeCommand;
  std::function<void(Answers&, ModalWatch&)> choose;    // the mode's dialog of the menu choice
  std::function<void(Answers&, ModalWatch&)> switchTo;  // the mode's dialog of the switch
  int target;          // the territory switched to: 1 or 2
  bool damaged;        // its newest version is damaged: the load fails
  bool withoutVersions;  // it has no version
  bool unreadable;     // its newest version, listed, cannot be read
  bool nameless = false;  // its row of the territory table has no name
  // With `damaged`: every version of it damaged, not only its newest (the
  // newest version's choice opens a territory at its newest version that
  // loads, so it fails only where none does).
  bool everyVersion = false;
};

// The name of a territory's row in the territory table and the territory
// list emptied for one case, and put back after it.
class Nameless {
 public:
  Nameless(ui::Session& s, const std::string& code, bool on) : s_(s) {
    if (!on) return;
    row_ = store::territoryRow(s.matTabKU, std::stoll(code));
    if (row_ == 0) return;
    names_ = {s.matTabKU.at(store::col::TabKU::NAZEV, row_), s.matSeznamKU.at(store::col::SeznamKU::NAZEV, row_ - 1)};
    s.matTabKU.at(store::col::TabKU::NAZEV, row_).clear();
    s.matSeznamKU.at(store::col::SeznamKU::NAZEV, row_ - 1).clear();
  }
  ~Nameless() {
    if (row_ == 0) return;
    s_.matTabKU.at(store::col::TabKU::NAZEV, row_) = names_.first;
    s_.matSeznamKU.at(store::col::SeznamKU::NAZEV, row_ - 1) = names_.second;
  }
  bool named() const { return row_ != 0; }

 private:
  ui::Session& s_;
  int row_ = 0;
  std::pair<std::string, std::string> names_;
};

// The newest version of a territory made unusable for one case, and put
// back after it.
class Broken {
 public:
  Broken(const SwitchStore& store, const std::string& code, const Ending& e) : folder_(store.dir / "root" / "data" / code) {
    const fs::path data = store.dir / "root" / "data";
    std::vector<fs::path> out, indexes;
    for (const auto& f : fs::directory_iterator(folder_)) {
      if (f.path().extension() == ".out") out.push_back(f.path());
      if (f.path().extension() == ".sek") indexes.push_back(f.path());
    }
    std::sort(out.begin(), out.end());
    if (out.empty()) return;
    aside_ = store.dir / "aside";
    fs::create_directories(aside_);
    const auto keep = [&](const fs::path& f) {
      fs::copy_file(f, aside_ / f.filename(), fs::copy_options::overwrite_existing);
      kept_.push_back(f);
    };
    if (e.damaged) {
      // Its last block cut short: the version is listed (its index agrees
      // with the file), its load fails.
      for (std::size_t k = e.everyVersion ? 0 : out.size() - 1; k < out.size(); ++k) {
        keep(out[k]);
        fs::resize_file(out[k], fs::file_size(out[k]) - 1);
      }
    } else if (e.unreadable) {
      // The query file and its section index gone (an index without its
      // query file is a version that is not whole).
      const fs::path index = folder_ / ("s" + out.back().stem().string().substr(1) + ".sek");
      for (const fs::path& f : {out.back(), index}) {
        keep(f);
        fs::remove(f);
      }
    } else if (e.withoutVersions) {
      // Its query files and their section indexes (an index without its
      // query file is a version that is not whole).
      for (const std::vector<fs::path>* files : {&out, &indexes})
        for (const fs::path& f : *files) {
          keep(f);
          fs::remove(f);
        }
      // Nor does the version list name one.
      list_ = data / "VerzeKU.txt";
      keep(list_);
      std::ifstream in(list_, std::ios::binary);
      std::string lines, line;
      while (std::getline(in, line))
        if (line.rfind(code, 0) != 0) lines += line + "\n";
      in.close();
      std::ofstream(list_, std::ios::binary) << lines;
    }
  }
  ~Broken() {
    for (const fs::path& f : kept_) fs::copy_file(aside_ / f.filename(), f, fs::copy_options::overwrite_existing);
  }

 private:
  fs::path folder_, aside_, list_;
  std::vector<fs::path> kept_;
};

// A switch from one window over all territories that is cancelled in the
// mode's dialog, finds no version, cannot load it or goes to a row of the
// territory table without a name: afterwards no link of
// the other window, nor of the windows opened from it before, reaches the
// tables still loaded under the name of the territory switched to. A load
// that fails puts the territory before back, whose links then open its own
// windows.
TEST(TerritorySwitch, ACancelledOrFailedSwitchLeavesNoLinkToTheTablesLoadedBefore) {
  SwitchStore store(3);
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0];
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  const auto none = [](Answers&, ModalWatch&) {};
  const Ending endings[] = {
      {"newest, a territory without versions", "mnuJednaVerze", none, none, 2, false, true, false},
      {"newest, a listed version that cannot be read", "mnuJednaVerze", none, none, 2, false, false, true},
      {"dated, Storno", "mnuCasovaVerze", [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); },
       [](Answers& x, ModalWatch& m) { m.then(x.dated()); }, 1, false, false, false},
      {"two versions, Storno", "mnuDveCasoveVerze", [&](Answers& x, ModalWatch& m) { m.then(x.two(d1, d2)); },
       [](Answers& x, ModalWatch& m) { m.then(x.two()); }, 1, false, false, false},
      {"newest, every version damaged", "mnuJednaVerze", none, none, 2, true, false, false, false, true},
      {"newest, a territory row without a name", "mnuJednaVerze", none, none, 2, false, false, false, true},
  };
  BothWindows b(store);
  ASSERT_TRUE(b.started);
  ui::Session& s = b.p.session;
  for (const Ending& e : endings)
    for (const bool fromOwners : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (fromOwners ? ", switched in the owners" : ", switched in the BPEJ list"));
      const std::string target = store.territories[static_cast<std::size_t>(e.target)];
      b.choose(e.modeCommand, a, e.choose, store.surname);
      if (::testing::Test::HasFatalFailure()) return;
      results::ListWindow* from = fromOwners ? static_cast<results::ListWindow*>(b.owners) : b.bpej;
      results::ListWindow* other = fromOwners ? static_cast<results::ListWindow*>(b.bpej) : b.owners;
      const int codeColumn = fromOwners ? kBpejCode : kOwnerCode;
      const int linkColumn = fromOwners ? kBpejParcel : owners::vlaall::JMENO;
      // A window opened from the other one while A is loaded: the parcel
      // window or the owner list of a row of A.
      const std::size_t before = b.windows();
      int rowA = 0;
      for (int r : rowsOf(other->grid(), codeColumn, a)) {
        ASSERT_TRUE(other->grid().isLink(r, linkColumn));
        b.p.dialogs.clear();
        b.doubleClick(other, r, linkColumn);
        if (b.windows() > before) {
          rowA = r;
          break;
        }
      }
      ASSERT_GT(rowA, 0);
      ASSERT_EQ(b.windows(), before + 1);
      results::ListWindow* opened = nullptr;
      for (auto* w : b.p.shown<results::ListWindow>())
        if (w != b.owners && w != b.bpej) opened = w;
      ASSERT_TRUE(opened);
      EXPECT_EQ(katUzOf(*opened).substr(0, 6), a);
      const std::string openedKatUz = katUzOf(*opened);
      // And an LV of A in its window.
      b.p.w.navigator().openLv(std::stoi(s.sada1.matTabTEL.get(store::col::TEL::CISLO_TEL, 1)));
      ASSERT_EQ(b.p.shown<lv::NknForm>().size(), 1u);
      lv::NknForm& lvWindow = *b.p.shown<lv::NknForm>()[0];
      const std::string lvKatUz = katUzOf(lvWindow);
      EXPECT_EQ(lvKatUz.substr(0, 6), a);

      // The switch.
      const Broken broken(store, target, e);
      const Nameless nameless(s, target, e.nameless);
      ASSERT_EQ(nameless.named(), e.nameless);
      const int rowTarget = rowOf(from->grid(), fromOwners ? kOwnerCode : kBpejCode, target);
      ASSERT_GT(rowTarget, 0);
      b.p.dialogs.clear();
      b.doubleClick(from, rowTarget, fromOwners ? kOwnerCode : kBpejCode, e.switchTo);
      const bool restored = e.damaged;
      EXPECT_EQ(s.territoryChosen(), restored);
      EXPECT_EQ(b.p.dialogs.messages().size(), e.damaged || e.unreadable || e.withoutVersions ? 1u : 0u);
      // A territory without versions is said to have none.
      for (const auto& m : b.p.dialogs.messages())
        EXPECT_EQ(m.text.rfind(e.withoutVersions ? store::noVersionText(target)
                                                 : "Katastrální území " + target + " nelze načíst",
                               0),
                  0u)
            << m.text;
      EXPECT_EQ(s.currentTerritoryCode(), restored ? a : "");
      EXPECT_EQ(b.p.w.statusTerritory().rfind(restored ? "KÚ: " : "Katastrální území: nevybráno", 0), 0u);
      // Both windows show at once the links of what is loaded now.
      EXPECT_TRUE(ownersFollow(*b.owners, s.currentTerritoryCode()));
      EXPECT_TRUE(bpejFollows(*b.bpej, s.currentTerritoryCode()));

      b.p.dialogs.clear();
      const std::size_t shown = b.windows();
      if (restored) {
        // A stays loaded: its links open its own windows.
        b.doubleClick(other, rowA, linkColumn);
        EXPECT_EQ(b.windows(), shown + 1);
        for (auto* w : b.p.shown<results::ListWindow>()) {
          if (w != b.owners && w != b.bpej && w != opened) {
            EXPECT_EQ(katUzOf(*w).substr(0, 6), a);
          }
        }
        EXPECT_TRUE(b.p.dialogs.messages().empty());
        continue;
      }
      // Every link of the other window's row of A opens nothing.
      for (int c : fromOwners ? std::vector<int>{kBpejParcel} : std::vector<int>{owners::vlaall::JMENO, owners::vlaall::RC_ICO})
        b.doubleClick(other, rowA, c);
      EXPECT_EQ(b.windows(), shown);
      EXPECT_TRUE(b.p.dialogs.messages().empty());
      // The window opened from it before refuses its links and a new
      // search, and keeps its own header.
      int links = 0;
      for (int r = 1; r < opened->grid().rows(); ++r)
        for (int c = 0; c < opened->grid().cols(); ++c)
          if (opened->grid().isLink(r, c) && links < 3) {
            ++links;
            b.doubleClick(opened, r, c);
          }
      ASSERT_GT(links, 0);
      EXPECT_EQ(b.windows(), shown);
      ASSERT_EQ(b.p.dialogs.messages().size(), static_cast<std::size_t>(links));
      for (const auto& m : b.p.dialogs.messages()) EXPECT_EQ(m.text, results::kOknoJinehoKU);
      b.p.dialogs.clear();
      ASSERT_TRUE(opened->cmdVyber());
      {
        ModalWatch asked;  // (a dialog that asks for the new search is closed)
        asked.then([](QWidget*) {});
        opened->cmdVyber()->click();
        QApplication::processEvents();
      }
      ASSERT_EQ(b.p.dialogs.shown().size(), 1u);
      EXPECT_EQ(b.p.dialogs.shown()[0].text, "Není vybráno katastrální území.");
      EXPECT_EQ(katUzOf(*opened), openedKatUz);
      // So does the LV window.
      b.p.dialogs.clear();
      lvWindow.linkDoubleClicked(1, 1, 0);
      lvWindow.cmdVyber()->click();
      ASSERT_EQ(b.p.dialogs.shown().size(), 2u);
      EXPECT_EQ(b.p.dialogs.shown()[0].text, results::kOknoJinehoKU);
      EXPECT_EQ(b.p.dialogs.shown()[1].text, "Není vybráno katastrální území.");
      EXPECT_EQ(katUzOf(lvWindow), lvKatUz);
      EXPECT_EQ(b.windows(), shown);
    }
}

// A territory chosen from the menu in one version mode, then a command of
// another mode whose version of another territory cannot be loaded: the
// territory comes back with the mode it was loaded in, so the status bar,
// the mode, "Časové horizonty" and what the comparisons reach agree.
TEST(TerritorySwitch, AChoiceThatCannotLoadPutsTheTerritoryBackWithItsMode) {
  SwitchStore store;
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0], b = store.territories[1];
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  struct Case {
    const char* loaded;   // the mode A is loaded in
    std::function<void(Answers&, ModalWatch&)> versionsOfA;
    const char* failing;  // the command whose version of B is damaged
    std::function<void(Answers&, ModalWatch&)> versionsOfB;
    std::string dates;    // of A in the status bar
    bool two;
  };
  const Case cases[] = {
      {"mnuDveCasoveVerze", [&](Answers& x, ModalWatch& m) { m.then(x.two(d1, d2)); }, "mnuCasovaVerze",
       [&](Answers& x, ModalWatch& m) { m.then(x.dated(d2)); }, d1 + "  " + d2, true},
      {"mnuDveCasoveVerze", [&](Answers& x, ModalWatch& m) { m.then(x.two(d1, d2)); }, "mnuJednaVerze",
       [](Answers&, ModalWatch&) {}, d1 + "  " + d2, true},
      {"mnuCasovaVerze", [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); }, "mnuDveCasoveVerze",
       [&](Answers& x, ModalWatch& m) { m.then(x.two(d1, d2)); }, d1, false},
  };
  BothWindows program(store);  // (the program only: no window is opened)
  ASSERT_TRUE(program.started);
  ProgramWindow& p = program.p;
  ui::Session& s = p.session;
  QMenu* horizonty = p.w.menu("mnuCasHor");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loaded) + " then " + c.failing);
    run([&] { p.w.item(c.loaded)->trigger(); }, [&](Answers& x, ModalWatch& m) {
      m.then(x.picker(a));
      c.versionsOfA(x, m);
    });
    ASSERT_EQ(s.currentTerritoryCode(), a);
    const std::string status = p.w.statusTerritory();
    ASSERT_EQ(status.substr(status.size() - c.dates.size()), c.dates);
    const Ending damaged{"", "", {}, {}, 1, true, false, false, false, std::string(c.failing) == "mnuJednaVerze"};
    const Broken broken(store, b, damaged);
    p.dialogs.clear();
    run([&] { p.w.item(c.failing)->trigger(); }, [&](Answers& x, ModalWatch& m) {
      m.then(x.picker(b));
      c.versionsOfB(x, m);
    });
    ASSERT_EQ(p.dialogs.messages().size(), 1u);
    EXPECT_EQ(p.dialogs.messages()[0].text.rfind("Katastrální území " + b + " nelze načíst (verze " + d2 + ")", 0), 0u)
        << p.dialogs.messages()[0].text;
    EXPECT_EQ(s.currentTerritoryCode(), a);
    EXPECT_EQ(p.w.statusTerritory(), status);
    EXPECT_EQ(s.blnDveVerze, c.two);
    EXPECT_FALSE(s.blnPoslVerze);
    EXPECT_EQ(horizonty->menuAction()->isEnabled(), c.two);
    // In two-version mode the comparisons reach both versions of A again.
    p.dialogs.clear();
    if (c.two) {
      p.w.item("mnuCasHorParc")->trigger();
      QApplication::processEvents();
      EXPECT_TRUE(p.dialogs.messages().empty());
      EXPECT_EQ(p.shown<compare::FrmHorPar>().size(), 1u);
    }
  }
}

// After a switch made in one window over all territories the other one
// shows the links of the new territory at once, and a switch made there
// goes at the first double-click: in each version mode, a switch from
// each window, then from the other.
TEST(TerritorySwitch, BothWindowsOverAllTerritoriesFollowASwitchMadeInEither) {
  SwitchStore store;
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0], t = store.territories[1];
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  struct Mode {
    const char* command;
    std::function<void(Answers&, ModalWatch&)> versions;
    const char* dialog;
  };
  const Mode modes[] = {
      {"mnuJednaVerze", [](Answers&, ModalWatch&) {}, nullptr},
      {"mnuCasovaVerze", [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); }, "frmVerze"},
      {"mnuDveCasoveVerze", [&](Answers& x, ModalWatch& m) { m.then(x.two(d2, d1)); }, "frmVyberVerze"},
  };
  BothWindows b(store);
  ASSERT_TRUE(b.started);
  ui::Session& s = b.p.session;
  for (const Mode& mode : modes)
    for (const bool ownersFirst : {true, false}) {
      SCOPED_TRACE(std::string(mode.command) + (ownersFirst ? ", the owners first" : ", the BPEJ list first"));
      b.choose(mode.command, a, mode.versions, store.surname);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_TRUE(ownersFollow(*b.owners, a));
      EXPECT_TRUE(bpejFollows(*b.bpej, a));
      std::string current = a;
      for (int k = 0; k < 3; ++k) {
        const bool inOwners = ownersFirst == (k % 2 == 0);
        const std::string next = current == a ? t : a;
        SCOPED_TRACE("to " + next + (inOwners ? " in the owners" : " in the BPEJ list"));
        results::ListWindow* w = inOwners ? static_cast<results::ListWindow*>(b.owners) : b.bpej;
        const int col = inOwners ? kOwnerCode : kBpejCode;
        const int r = rowOf(w->grid(), col, next);
        ASSERT_GT(r, 0);
        ASSERT_TRUE(w->grid().isLink(r, col));
        b.p.dialogs.clear();
        const std::vector<std::string> shown = b.doubleClick(w, r, col, mode.versions);
        EXPECT_EQ(shown, mode.dialog ? std::vector<std::string>{mode.dialog} : std::vector<std::string>{});
        EXPECT_TRUE(b.p.dialogs.messages().empty());
        ASSERT_EQ(s.currentTerritoryCode(), next);
        current = next;
        // Both windows, the one switched in and the other, link as the
        // territory loaded now asks.
        EXPECT_TRUE(ownersFollow(*b.owners, current));
        EXPECT_TRUE(bpejFollows(*b.bpej, current));
      }
    }
}

// A window of one territory that stays open through a switch made in a
// window over all territories refuses its links; a new search in it
// ("Nový výběr") searches the territory loaded now and names that one in
// its header and caption.
TEST(TerritorySwitch, ANewSearchInAWindowThatOutlivedASwitchNamesTheTerritoryLoadedNow) {
  SwitchStore store;
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0], t = store.territories[1];
  BothWindows b(store);
  ASSERT_TRUE(b.started);
  ui::Session& s = b.p.session;
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  b.choose("mnuCasovaVerze", a, [&](Answers& x, ModalWatch& m) { m.then(x.dated(d1)); }, store.surname);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const auto lvOf = [&] { return s.sada1.matTabTEL.get(store::col::TEL::CISLO_TEL, 1); };
  const auto parcelOf = [&](const std::string& code) {
    return b.bpej->grid().text(rowOf(b.bpej->grid(), kBpejCode, code), kBpejParcel);
  };
  // An LV and a parcel of A, each in its window.
  b.p.w.navigator().openLv(std::stoi(lvOf()));
  b.p.w.navigator().openParcel(parcelOf(a));
  ASSERT_EQ(b.p.shown<lv::NknForm>().size(), 1u);
  ASSERT_EQ(b.p.shown<parcels::PForm>().size(), 1u);
  lv::NknForm& lvWindow = *b.p.shown<lv::NknForm>()[0];
  parcels::PForm& parcelWindow = *b.p.shown<parcels::PForm>()[0];
  EXPECT_EQ(katUzOf(lvWindow).substr(0, 6), a);
  EXPECT_EQ(katUzOf(parcelWindow).substr(0, 6), a);
  const QString lvCaption = lvWindow.windowTitle(), parcelCaption = parcelWindow.windowTitle();

  // The other version of the other territory, from the owners.
  const int r = rowOf(b.owners->grid(), kOwnerCode, t);
  ASSERT_GT(r, 0);
  b.doubleClick(b.owners, r, kOwnerCode, [&](Answers& x, ModalWatch& m) { m.then(x.dated(d2)); });
  ASSERT_EQ(s.currentTerritoryCode(), t);
  EXPECT_EQ(katUzOf(lvWindow).substr(0, 6), a);
  const auto reportDate = [](const std::string& shown) {  // 05.03.25 -> 5.3.2025
    return std::to_string(std::stoi(shown.substr(0, 2))) + "." + std::to_string(std::stoi(shown.substr(3, 2))) +
           ".20" + shown.substr(6, 2);
  };
  EXPECT_TRUE(lvCaption.endsWith(QString::fromStdString(reportDate(d1)))) << lvCaption.toStdString();
  EXPECT_TRUE(parcelCaption.endsWith(QString::fromStdString(reportDate(d1)))) << parcelCaption.toStdString();

  b.p.dialogs.clear();
  const std::string lvT = lvOf(), parcelT = parcelOf(t);
  b.p.dialogs.answerInput(lvT);
  lvWindow.cmdVyber()->click();
  parcelWindow.askDesignation = [&] { return parcelT; };
  parcelWindow.cmdVyber()->click();
  EXPECT_TRUE(b.p.dialogs.messages().empty());
  EXPECT_EQ(lvWindow.listVlast(), lvT);
  EXPECT_EQ(katUzOf(lvWindow).substr(0, 6), t);
  EXPECT_EQ(parcelWindow.strCisloParcely(), parcelT);
  EXPECT_EQ(katUzOf(parcelWindow).substr(0, 6), t);
  const auto later = [&](const QString& caption) {
    return QString(caption)
        .replace(QString::fromStdString(reportDate(d1)), QString::fromStdString(reportDate(d2)))
        .toStdString();
  };
  EXPECT_EQ(lvWindow.windowTitle().toStdString(), later(lvCaption));
  EXPECT_EQ(parcelWindow.windowTitle().toStdString(), later(parcelCaption));
}

// The lists of the version dialogs read while imports swap the store in
// under the read, two of them one after the other, or one that has begun to
// remove the old state, of which the older version is gone already: the list
// is read again in the state that stands, and offers the territory's
// versions, without a word of a state on its way out.
TEST(TerritorySwitch, TheVersionDialogsListTheVersionsOfOneStateWhileImportsSwapTheStore) {
  SwitchStore store;
  ASSERT_TRUE(store.built);
  const std::string a = store.territories[0];
  const std::string d1 = store.dates[0], d2 = store.dates[1];
  BothWindows program(store);
  ASSERT_TRUE(program.started);
  ProgramWindow& p = program.p;
  const std::string older = store::versionIdFromText(d1);
  const std::int64_t code = std::stoll(a);
  const std::vector<std::string> olderFiles{a + "/" + store::queryFileName(older, code),
                                            a + "/" + store::sectionIndexFileName(older, code)};
  struct Case {
    const char* command;
    std::function<std::function<void(QWidget*)>(Answers&)> versions;
    std::string panel3;
  };
  const Case cases[] = {
      {"mnuCasovaVerze", [&](Answers& x) { return x.dated(d1); }, d1},
      {"mnuDveCasoveVerze", [&](Answers& x) { return x.two(d1, d2); }, d1 + "  " + d2},
  };
  for (const bool partWay : {false, true}) {
    SCOPED_TRACE(partWay ? "the old state removed part way" : "two imports");
    std::optional<store::testing::StoreSwapsAtReach> imports;
    std::optional<store::testing::StoreSwapsPartWay> removing;
    if (partWay)
      removing.emplace(store.dir / "root", olderFiles);
    else
      imports.emplace(store.dir / "root");
    // The swaps as the dialog's list is read, or none.
    const auto arm = [&](bool on) { partWay ? removing->arm(on ? 1 : 0) : imports->arm(on ? 2 : 0); };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      p.dialogs.clear();
      const std::vector<std::string> shown = run([&] { p.w.item(c.command)->trigger(); }, [&](Answers& x, ModalWatch& m) {
        m.then([&x, &arm, a](QWidget* d) {
          x.picker(a)(d);
          arm(true);
        });
        m.then(c.versions(x));
      });
      EXPECT_TRUE(partWay ? removing->done() : imports->left() == 0);
      arm(false);
      EXPECT_EQ(shown.size(), 2u);
      EXPECT_TRUE(p.dialogs.messages().empty()) << p.dialogs.messages()[0].text;
      EXPECT_EQ(p.session.currentTerritoryCode(), a);
      EXPECT_EQ(p.w.statusTerritory().substr(p.w.statusTerritory().size() - c.panel3.size()), c.panel3);
    }
  }
}

}  // namespace
}  // namespace velan::testing
