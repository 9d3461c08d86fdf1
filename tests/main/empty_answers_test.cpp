// The empty answers of the menus' windows, in the program and in
// window-dump alike: for every window that a command of the menus opens,
// a case where the command finds nothing to show (a territory without
// buildings, units or BPEJ parts, an LV, parcel, owner or code that does
// not exist, an LV of one version only) shows its message, or nothing, and
// no window; window-dump of the same window prints that message alone
// (exit 2) and writes no printout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lv/qt/nkn_form.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "parcels/qt/frm_par_cis.h"
#include "platform/dialogs_fake.h"
#include "results/qt/frm_vyb_par.h"
#include "session/session.h"
#include "session/territory_choice.h"
#include "support/modal_watch.h"
#include "support/program_store_testing.h"
#include "support/qt_application.h"
#include "support/truth_testing.h"

namespace velan::testing {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

constexpr const char* kTerritory = "610003";  // buildings, units, BPEJ parts
constexpr const char* kBare = "610076";       // none of them (vfkgen --bare-last)

// Two generated territories, the second without buildings, units and BPEJ
// parts, at two dates: the first version made the database, the second
// added; with the ground truth of both.
struct EmptyCaseStore {
  fs::path dir = programFolder("velan-empty-answers-");
  std::vector<Fields> truth[2];
  std::string dates[2];  // as the version dialog shows them
  bool built = true;
  EmptyCaseStore() {
    std::vector<std::vector<Fields>> facts;
    built = buildGeneratedVersions(dir, "--territories 2 --parcels 150 --seed 9 --bare-last", 2, &facts);
    for (std::size_t k = 0; k < facts.size() && k < 2; ++k) truth[k] = facts[k];
    const std::vector<std::string> shown = shownVersionDates(dir, kTerritory);
    built = built && shown.size() == 2;
    for (std::size_t k = 0; k < shown.size() && k < 2; ++k) dates[k] = shown[k];
  }
  ~EmptyCaseStore() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The LV numbers of the territory in version v (1 or 2).
  std::set<std::string> lvs(int v) const {
    std::set<std::string> out;
    for (const Fields& f : truth[v - 1])
      if (f[0] == "LV" && f[1] == kTerritory) out.insert(f[2]);
    return out;
  }
  // An LV of one version that the other lacks.
  std::string lvOnlyIn(int v) const {
    const std::set<std::string> other = lvs(3 - v);
    for (const std::string& lv : lvs(v))
      if (!other.count(lv)) return lv;
    return {};
  }
  // A KN land parcel of the bare territory (a number alone) that no parcel
  // of simplified evidence names.
  std::string parcelWithoutZe() const {
    std::set<std::string> named, numbers;
    for (const Fields& f : truth[1])
      if (f[0] == "PAR" && f[1] == kBare && f.size() > 12) {
        if (f[11] == "PZE") named.insert(f[12]);
        else if (f[2].find_first_not_of("0123456789") == std::string::npos) numbers.insert(f[2]);
      }
    for (const std::string& p : numbers)
      if (!named.count(p)) return p;
    return {};
  }
};

// The program started over the store, its menus used as a user uses them.
struct Program {
  ui::Session s;
  platform::FakeDialogs dialogs;
  std::unique_ptr<ui::FrmKatastr> w;
  explicit Program(const fs::path& folder) {
    testApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    w = std::make_unique<ui::FrmKatastr>(s, dialogs);
    w->endProgram = [](int) {};
    w->start(folder);
    w->show();
    dialogs.clear();
  }
  ~Program() {
    QApplication::closeAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The territory with its newest version, or with the two versions.
  bool choose(const std::string& code, const std::string* dates) {
    if (!w->navigator().makeTerritoryCurrent(std::stoll(code))) return false;
    w->setTimeMenuEnabled(dates != nullptr);
    return !dates || ui::loadTwoVersions(s, dates[0], dates[1], dialogs);
  }
  // The windows shown besides the main window.
  std::set<QWidget*> shown() const {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::set<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != w.get() && top->isVisible()) out.insert(top);
    return out;
  }
};

// The parcel number dialog: a number entered and sought; a parcel that the
// dialog refuses leaves it open, and it is cancelled then.
std::function<void(QWidget*)> parcelNumber(const std::string& number) {
  return [number](QWidget* d) {
    auto* dialog = qobject_cast<parcels::FrmParCis*>(d);
    ASSERT_TRUE(dialog);
    dialog->txtCislo()->setText(QString::fromStdString(number));
    dialog->cmdHledej()->click();
    if (dialog->isVisible()) dialog->cmdCancel()->click();
  };
}

void filterOk(QWidget* d) {
  auto* filter = qobject_cast<results::FrmVybPar*>(d);
  ASSERT_TRUE(filter);
  filter->bttnOK()->click();
}

struct Case {
  const char* command;          // the menu command
  std::string territory;        // empty: none needed
  bool twoVersions;
  std::vector<std::string> answers;  // the input boxes, in order
  std::string file;                  // the file dialog's answer
  std::vector<std::function<void(QWidget*)>> dialogs;  // the modal dialogs, in order
  std::string dump;             // window-dump's window and inputs
  std::string message;          // what the program says last (empty: nothing at all)
};

TEST(EmptyAnswers, TheProgramAndWindowDumpShowTheSameMessageAndNoWindow) {
  EmptyCaseStore store;
  ASSERT_TRUE(store.built);
  const std::string onlyIn2 = store.lvOnlyIn(2), parcel = store.parcelWithoutZe();
  ASSERT_FALSE(onlyIn2.empty());
  ASSERT_FALSE(parcel.empty());
  const fs::path nothing = store.dir / "nic.txt";
  std::ofstream(nothing) << "99999\r\n";
  const std::string xls = nothing.string();
  const std::vector<Case> cases = {
      {"mnuSoupBud", kBare, false, {}, "", {}, "frmSoupBud intTyp=1", "V daném KU nejsou budovy "},
      {"mnuSoupJed", kBare, false, {}, "", {}, "frmSoupJed intTyp=1", "V daném KU nejsou jednotky "},
      {"mnuRejstJed", kBare, false, {}, "", {}, "frmSoupJed intTyp=2", "V daném KU nejsou jednotky "},
      {"mnuBPEJsum", kBare, false, {}, "", {}, "bpejsum", "Údaje o bonitách v tomto KU neexistují "},
      {"mnuKnBPEJ", kBare, false, {}, "", {}, "bpejForm vyber=KN", "Parcely KN neexistují "},
      {"mnuZeBPEJ", kBare, false, {}, "", {}, "bpejForm vyber=ZE", "Parcely ZE v tabulce BDP neexistují "},
      {"mnuKodBpej", kTerritory, false, {"12345"}, "", {filterOk}, "bpejForm lngKodBPEJ=12345",
       "Kód BPEJ v tabulce BDP neexistuje "},
      {"mnuKodBpej", kBare, false, {"0"}, "", {filterOk}, "bpejForm lngKodBPEJ=0", ""},
      {"mnuKodAllBPEJ", "", false, {"12345"}, "", {filterOk}, "bpejFormAll lngKodBPEJ=12345", "Kód BPEJ neexistuje "},
      {"mnuNknLv", kTerritory, false, {"99999"}, "", {}, "nknForm lngCisloLV=99999", "V daném KU neexistuje toto LV "},
      {"mnuUhrnLV", kTerritory, false, {"99999"}, "", {}, "frmUhrnLV lngCisloLV=99999",
       "V daném KU neexistuje toto LV "},
      {"mnuVla", kTerritory, false, {"Xyzzy"}, "", {}, "vlaForm mode=1 key=Xyzzy", "Neexistuje vlastník tohoto jména"},
      {"mnuRCICO", kTerritory, false, {"123"}, "", {}, "vlaForm mode=2 key=123",
       "Neexistuje vlastník s tímto rodným číslem"},
      {"mnuVlaAll", "", false, {"Xyzzy"}, "", {}, "vlaFormAll key=Xyzzy", "Neexistuje vlastník tohoto jména"},
      {"mnuParcely", kTerritory, false, {}, "", {parcelNumber("99999")}, "pForm strCisloParcely=99999",
       "V daném KU neexistuje parcela tohoto parcelního čísla "},
      {"mnuSrovSest", kTerritory, false, {}, "", {parcelNumber("99999")},
       "frmSoupPar ParCis=99999 intSelParOption1=10", "V daném KU neexistuje parcela tohoto parcelního čísla "},
      // A number that the parcel dialog refuses: nothing entered, letters.
      {"mnuSrovSest", kTerritory, false, {}, "", {parcelNumber("")}, "frmSoupPar intSelParOption1=10 intSelParOption2=10",
       "Chyba v zadani: "},
      {"mnuParcely", kTerritory, false, {}, "", {parcelNumber("12a")}, "pForm strCisloParcely=12a", "Chyba v zadani: 12a"},
      {"mnuSrovSest", kBare, false, {}, "", {parcelNumber(parcel)}, "frmSoupPar ParCis=" + parcel + " intSelParOption1=10",
       "Parcela KN " + parcel + " nemá žádné související parcely zjednodušené evidence (ZE)."},
      {"ParXls", kTerritory, false, {}, xls, {}, "frmParXls file=" + xls,
       "Položky seznamu, které neoznačují žádnou parcelu KÚ, byly vynechány (1): 99999"},
      {"mnuCasHorBpej", kBare, true, {}, "", {}, "frmHorBpej", "V katastrálním území nejsou bonity"},
      {"mnuCasHorLV", kTerritory, true, {onlyIn2}, "", {}, "frmHorNkn lngCisloLV=" + onlyIn2,
       "LV neexistuje v 1. KU a existuje ve 2. KU."},
      {"mnuCasHorLV", kTerritory, true, {"99999"}, "", {}, "frmHorNkn lngCisloLV=99999",
       "LV neexistuje ani v jednom z obou KU."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " / " + c.dump);
    // The program: the command as a user gives it.
    Program p(store.dir / "prog");
    if (!c.territory.empty()) {
      ASSERT_TRUE(p.choose(c.territory, c.twoVersions ? store.dates : nullptr));
    }
    p.dialogs.clear();
    for (const std::string& a : c.answers) p.dialogs.answerInput(a);
    if (!c.file.empty()) p.dialogs.answerFile(c.file);
    ModalWatch modal;
    for (const auto& d : c.dialogs) modal.then(d);
    const std::set<QWidget*> before = p.shown();
    p.w->item(c.command)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(modal.done());
    EXPECT_EQ(p.shown(), before) << "a window opened";
    std::vector<std::string> said;
    for (const auto& m : p.dialogs.messages()) said.push_back("M\t" + m.title + "\t" + m.text);
    if (c.message.empty()) {
      EXPECT_EQ(said, std::vector<std::string>{});
    } else {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.back().substr(said.back().rfind('\t') + 1), c.message);
    }
    // window-dump: the same messages alone, no printout.
    const fs::path pdf = store.dir / "tisk.pdf";
    fs::remove(pdf);
    std::string where = c.territory.empty() ? "" : " --territory " + c.territory;
    if (c.twoVersions) where += " --versions " + store.dates[0] + " " + store.dates[1];
    const ToolRun r = windowDump("--program-dir " + (store.dir / "prog").string() + where + " " + c.dump +
                                 " pdf=" + pdf.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.lines, said);
    EXPECT_FALSE(fs::exists(pdf));
  }
}

// "Výpis LV" of "Časové horizonty" for an LV of the first version alone:
// the message, then the LV extract of that version, in the program and in
// window-dump.
TEST(EmptyAnswers, AnLvOfTheFirstVersionAloneShowsItsExtractAfterTheMessage) {
  EmptyCaseStore store;
  ASSERT_TRUE(store.built);
  const std::string onlyIn1 = store.lvOnlyIn(1);
  ASSERT_FALSE(onlyIn1.empty());
  Program p(store.dir / "prog");
  ASSERT_TRUE(p.choose(kTerritory, store.dates));
  p.dialogs.clear();
  p.dialogs.answerInput(onlyIn1);
  p.w->item("mnuCasHorLV")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(p.dialogs.messages().size(), 1u);
  EXPECT_EQ(p.dialogs.messages()[0].text, "LV existuje v 1. KU a neexistuje ve 2. KU.");
  std::vector<lv::NknForm*> extracts;
  for (QWidget* top : p.shown())
    if (auto* f = qobject_cast<lv::NknForm*>(top)) extracts.push_back(f);
  ASSERT_EQ(extracts.size(), 1u);
  const ToolRun r = windowDump("--program-dir " + (store.dir / "prog").string() + " --territory " + kTerritory +
                               " --versions " + store.dates[0] + " " + store.dates[1] +
                               " frmHorNkn lngCisloLV=" + onlyIn1);
  EXPECT_EQ(r.status, 2);
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], "M\t" + p.dialogs.messages()[0].title + "\t" + p.dialogs.messages()[0].text);
  EXPECT_EQ(r.lines[1], "C\t" + extracts[0]->windowTitle().toStdString());
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "B\tListVlast\t" + onlyIn1), r.lines.end());
}

}  // namespace
}  // namespace velan::testing
