// The owner windows in the program over a generated store: the commands of
// "Hledání vlastníků" and "Úhrnné údaje LV" with their prompts and
// messages, the links between the windows (LV cells, owner names and
// identifiers, the LV box and label, the territory switch of the search
// over all territories), "Nový výběr", a printout and an export.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QStyleHints>
#include <QTest>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "lv/qt/nkn_form.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "owners/qt/frm_uhrn_lv.h"
#include "owners/qt/vla_form.h"
#include "owners/qt/vla_form_all.h"
#include "owners_store.h"
#include "platform/atomic.h"
#include "platform/dialogs_fake.h"
#include "platform/reading.h"
#include "platform/workbook.h"
#include "session/territory_choice.h"
#include "support/generated_store_testing.h"
#include "support/grid_testing.h"
#include "support/program_window_testing.h"
#include "support/qt_application.h"
#include "support/store_testing.h"
#include "support/tool_testing.h"
#include "support/window_context_testing.h"

namespace velan::owners {
namespace {

namespace fs = std::filesystem;
using platform::FakeDialogs;

struct Program {
  testing::OwnersStore& g = testing::ownersStore();
  ui::Session s;
  FakeDialogs dialogs;
  std::unique_ptr<ui::FrmKatastr> w;

  Program() {
    velan::testing::testApplication();
    w = std::make_unique<ui::FrmKatastr>(s, dialogs);
    w->endProgram = [](int) {};
    EXPECT_EQ(w->start(g.program, ui::startupHooks(*w)), ui::StartupOutcome::Database);
    dialogs.clear();
  }
  ~Program() {
    QApplication::closeAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void choose(const std::string& ku) {
    ui::NoVersionDialogs none;  // the newest version needs no dialog
    ASSERT_TRUE(ui::makeTerritoryCurrent(s, std::stoll(ku), dialogs, none));
  }
  void run(const char* command) { w->item(command)->trigger(); }
  template <class W>
  std::vector<W*> shown() {
    return velan::testing::shownWindows<W>();
  }
  // The summary of an LV whose owners have two names, opened from the menu.
  FrmUhrnLV* summaryOfTwoNames() {
    const std::string ku = g.territories[0];
    choose(ku);
    std::string lv;
    for (const auto& f : g.facts("LV", ku)) {
      if (!f[4].empty() || !lv.empty()) continue;
      const LvSummary sum = NactiUhrnLV(std::stoi(f[2]), s.sada1, s.matTypyPrav);
      for (const SummaryOwner& o : sum.owners)
        if (o.searchKey != sum.owners[0].searchKey) lv = f[2];
    }
    EXPECT_FALSE(lv.empty());
    dialogs.answerInput(lv);
    run("mnuUhrnLV");
    const auto open = shown<FrmUhrnLV>();
    return open.size() == 1 ? open[0] : nullptr;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs.shown()) out.push_back(m.text);
    return out;
  }
};

int firstRow(const platform::GridModel& g, int col, const std::string& text) {
  for (int r = 1; r < g.rows(); ++r)
    if (g.text(r, col) == text) return r;
  return -1;
}

TEST(OwnerWindows, ListsByNameIdentityLvAndRegister) {
  Program p;
  p.run("mnuVla");
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Není vybráno katastrální území."}));
  p.choose(p.g.territories[0]);

  // Nothing found: the message, no window.
  p.dialogs.clear();
  p.dialogs.answerInput("Qqq");
  p.run("mnuVla");
  ASSERT_EQ(p.dialogs.shown().size(), 2u);
  EXPECT_EQ(p.dialogs.shown()[0].text, "Zadej příjmení vlastníka (nájemce)");
  EXPECT_EQ(p.dialogs.shown()[0].title, "Výběr dat KN podle příjmení");
  EXPECT_EQ(p.dialogs.shown()[1].text, "Neexistuje vlastník tohoto jména");
  EXPECT_EQ(p.dialogs.shown()[1].title, "Chyba výběru");
  EXPECT_TRUE(p.shown<VlaForm>().empty());

  p.dialogs.answerInput("nov");
  p.run("mnuVla");
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  VlaForm* list = p.shown<VlaForm>()[0];
  EXPECT_EQ(list->windowTitle().toStdString(), "Výpis vlastníků podle příjmení");
  EXPECT_EQ(list->intFrmIndex, 0);
  ASSERT_GT(list->grid().rows(), 2);
  const int rows = list->grid().rows();

  // An LV cell opens the LV extract in a slot.
  list->gridDoubleClicked(1, vla::LV);
  EXPECT_EQ(p.s.okna.usedCount(), 1);
  ASSERT_EQ(p.shown<lv::NknForm>().size(), 1u);
  EXPECT_EQ(std::to_string(p.shown<lv::NknForm>()[0]->lngCisloLV()), list->grid().text(1, vla::LV));

  // "Nový výběr": nothing found keeps the rows; a name found fills anew.
  p.dialogs.clear();
  p.dialogs.answerInput("Qqq");
  list->cmdVyber()->click();
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Zadej příjmení vlastníka (nájemce)", "Neexistuje vlastník tohoto jména"}));
  EXPECT_EQ(list->grid().rows(), rows);
  p.dialogs.answerInput("Dvoř");
  list->cmdVyber()->click();
  EXPECT_EQ(list->str(), "Dvoř");
  EXPECT_EQ(list->grid().text(1, vla::JMENO).rfind("Dvoř", 0), 0u) << list->grid().text(1, vla::JMENO);

  // By birth number typed with its "/": searched without it, in the one
  // window of the menu.
  const std::string rc = list->grid().text(1, vla::RC_ICO);
  p.dialogs.clear();
  p.dialogs.answerInput(rc);
  p.run("mnuRCICO");
  EXPECT_EQ(p.dialogs.shown()[0].text, "Zadej rodné číslo ");
  EXPECT_EQ(p.dialogs.shown()[0].title, "Výběr dat KN podle RČ");
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  VlaForm* byRc = p.shown<VlaForm>()[0];
  EXPECT_EQ(byRc->vlaFormMode(), kPodleRC);
  EXPECT_EQ(byRc->str(), results::withoutSlashes(rc));
  EXPECT_EQ(byRc->windowTitle().toStdString(), "Výpis vlastníků podle rodného čísla/IČO");

  // The list per LV: no "Nový výběr"; printed into a PDF file and exported.
  p.run("mnuSeznam");
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  VlaForm* seznam = p.shown<VlaForm>()[0];
  EXPECT_EQ(seznam->windowTitle().toStdString(), "Seznam vlastníků");
  EXPECT_EQ(seznam->cmdVyber(), nullptr);
  // Birth numbers, shares and proceedings stand whole; so do the names
  // unless the window has grown as wide as its screen (the test's screen
  // is small).
  EXPECT_EQ(velan::testing::cutCells(*seznam->view(), vla::JMENO), std::vector<std::string>{});
  if (!velan::testing::cutCells(*seznam->view()).empty()) {
    EXPECT_GE(seznam->frameGeometry().width(), seznam->screen()->availableGeometry().width() - 60);
  }
  store::testing::TempFolder tmp;
  const fs::path pdf = tmp.path() / "seznam.pdf";
  p.dialogs.answerFile(pdf.string());
  seznam->VypisSestavu(2);
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("Seznam vlastníků"), std::string::npos);
  EXPECT_NE(text.find("Jméno - název"), std::string::npos);
  p.dialogs.answerFile((tmp.path() / "seznam.xls").string());
  ASSERT_TRUE(seznam->exportXls());
  const platform::SheetRead back = platform::readSheet(tmp.path() / "seznam.xlsx");
  ASSERT_TRUE(back.ok) << back.error;
  ASSERT_EQ(back.rows.size(), static_cast<std::size_t>(seznam->grid().rows()));
  EXPECT_EQ(back.rows[0].size(), 7u) << "the visible columns, the sort key left out";
  EXPECT_EQ(back.rows[1][0].text, seznam->grid().text(1, vla::LV));

  p.run("mnuRejstrik");
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  EXPECT_EQ(p.shown<VlaForm>()[0]->windowTitle().toStdString(), "Rejstřík vlastníků");
}

// A version list that is missing gives no newest date: the search over all
// territories says so, naming the list, and its window shows no date.
TEST(OwnerWindows, SearchOverAllTerritoriesWithoutTheNewestDateSaysWhy) {
  testing::OwnersStore& g = testing::ownersStore();
  const fs::path list = g.built.dataFolder / "VerzeKU.txt", aside = g.built.dataFolder / "VerzeKU.txt.bak";
  fs::rename(list, aside);
  struct PutBack {
    fs::path from, to;
    ~PutBack() { fs::rename(from, to); }
  } putBack{aside, list};
  Program p;
  p.dialogs.answerInput("nov");
  p.run("mnuVlaAll");
  ASSERT_EQ(p.shown<VlaFormAll>().size(), 1u);
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Zadej příjmení vlastníka (nájemce)",
                                                 "Datum nejnovější verze nelze uvést: seznam verzí " + list.string() +
                                                     " neexistuje.\r\nSeznam obnoví příští import."}));
  EXPECT_EQ(p.shown<VlaFormAll>()[0]->datum()->text().toStdString(), "");
}

// Another member imports after the program started: the search over all
// territories shows the newest date of the store it read its table from,
// not the one the start-up found.
TEST(OwnerWindows, SearchOverAllTerritoriesShowsTheNewestDateOfTheStoreItRead) {
  testing::OwnersStore& g = testing::ownersStore();
  const fs::path list = g.built.dataFolder / "VerzeKU.txt";
  const std::string kept = platform::readFile(platform::Location(list));
  // Another member's import: a newer version of 610003 (its files as the
  // version before, under the newer date).
  const fs::path folder = g.built.dataFolder / "610003";
  std::vector<fs::path> before, added;
  for (const auto& e : fs::directory_iterator(folder)) before.push_back(e.path());
  for (const fs::path& f : before)
    if (const std::string name = f.filename().string(); name.size() == 17) {
      added.push_back(folder / (name.substr(0, 1) + "250303" + name.substr(7)));
      fs::copy_file(f, added.back());
    }
  ASSERT_EQ(added.size(), 2u);
  struct PutBack {
    fs::path list;
    std::string text;
    std::vector<fs::path> added;
    ~PutBack() {
      platform::writeFileAtomic(platform::Location(list), text);
      for (const fs::path& f : added) fs::remove(f);
    }
  } putBack{list, kept, added};
  Program p;
  // The list names it (and every territory still, else the date would be
  // the folders').
  std::string newer = kept;
  const std::size_t line = newer.find("610003 ");
  ASSERT_NE(line, std::string::npos) << newer;
  newer.replace(line + 7, 6, "250303");
  platform::writeFileAtomic(platform::Location(list), newer);
  p.dialogs.answerInput("nov");
  p.run("mnuVlaAll");
  ASSERT_EQ(p.shown<VlaFormAll>().size(), 1u);
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Zadej příjmení vlastníka (nájemce)"}));
  EXPECT_EQ(p.shown<VlaFormAll>()[0]->datum()->text().toStdString(), "3.3.2025");
}

TEST(OwnerWindows, SearchOverAllTerritoriesSwitchesTheTerritoryThroughALink) {
  Program p;
  // Without a chosen territory; an empty answer opens nothing.
  p.dialogs.answerInput("");
  p.run("mnuVlaAll");
  EXPECT_TRUE(p.shown<VlaFormAll>().empty());
  p.dialogs.clear();
  p.dialogs.answerInput("nov");
  p.run("mnuVlaAll");
  ASSERT_EQ(p.shown<VlaFormAll>().size(), 1u);
  VlaFormAll* all = p.shown<VlaFormAll>()[0];
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Zadej příjmení vlastníka (nájemce)"}));
  EXPECT_EQ(all->windowTitle().toStdString(), "Hledání vlastníků podle příjmení ze všech KÚ");
  EXPECT_TRUE(p.w->menuBar()->isEnabled());
  EXPECT_FALSE(p.w->pBar()->isVisible());
  const platform::GridModel& g = all->grid();
  EXPECT_EQ(velan::testing::cutCells(*all->view()), std::vector<std::string>{}) << "names over all territories";
  for (int r = 1; r < g.rows(); ++r) {
    EXPECT_TRUE(g.isLink(r, vlaall::KU));
    EXPECT_FALSE(g.isLink(r, vlaall::JMENO));
  }

  // A territory code makes its territory current; its rows link by name
  // and RČ/IČO, the others by their code.
  const std::string target = p.g.territories[1];
  const int row = firstRow(g, vlaall::KU, target);
  ASSERT_GT(row, 0);
  all->gridDoubleClicked(row, vlaall::KU);
  EXPECT_EQ(p.s.strKodNactenehoKU, target);
  EXPECT_TRUE(p.s.territoryChosen());
  for (int r = 1; r < g.rows(); ++r) {
    const bool here = g.text(r, vlaall::KU) == target;
    EXPECT_EQ(g.isLink(r, vlaall::KU), !here);
    EXPECT_EQ(g.isLink(r, vlaall::JMENO), here);
    EXPECT_EQ(g.isLink(r, vlaall::RC_ICO), here && !g.text(r, vlaall::RC_ICO).empty());
  }
  // Name and RČ/IČO open the owner list of the territory in new windows.
  all->gridDoubleClicked(row, vlaall::JMENO);
  all->gridDoubleClicked(row, vlaall::RC_ICO);
  EXPECT_EQ(p.s.okna.usedCount(), g.text(row, vlaall::RC_ICO).empty() ? 1 : 2);
  const auto lists = p.shown<VlaForm>();
  ASSERT_FALSE(lists.empty());
  EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), [&](VlaForm* f) {
    return f->vlaFormMode() == kPodleJmena && f->str() == all->found().rows[static_cast<std::size_t>(row) - 1].searchKey;
  }));

  // A territory whose folder is gone: the catalogue's message (its listed
  // version cannot be read), and no territory chosen (as after a cancelled
  // choice); the tables loaded before stay, and no row links by name any
  // more.
  const int other = firstRow(g, vlaall::KU, p.g.territories[0]);
  ASSERT_GT(other, 0);
  const fs::path folder = p.g.built.dataFolder / p.g.territories[0];
  fs::rename(folder, folder.string() + ".x");
  p.dialogs.clear();
  all->gridDoubleClicked(other, vlaall::KU);
  fs::rename(folder.string() + ".x", folder);
  ASSERT_EQ(p.texts().size(), 1u);
  EXPECT_NE(p.texts()[0].find(p.g.territories[0]), std::string::npos) << p.texts()[0];
  EXPECT_EQ(p.w->statusTerritory(), "Katastrální území: nevybráno");
  EXPECT_FALSE(p.s.territoryChosen());
  EXPECT_EQ(p.s.strKodNactenehoKU, target);
  EXPECT_FALSE(g.isLink(row, vlaall::JMENO));
  EXPECT_TRUE(g.isLink(row, vlaall::KU));
  EXPECT_TRUE(g.isLink(other, vlaall::KU));

  // Another window made a third territory current: the links follow it
  // (the old territory's name is no link any more, and says nothing).
  p.choose(p.g.territories[2]);
  p.dialogs.clear();
  all->gridDoubleClicked(row, vlaall::JMENO);
  EXPECT_TRUE(p.dialogs.shown().empty());
  EXPECT_FALSE(g.isLink(row, vlaall::JMENO));
  EXPECT_TRUE(g.isLink(row, vlaall::KU));

  // Again, and now its code of the territory it linked by name until then
  // is a link: the first double-click on it switches.
  const int third = firstRow(g, vlaall::KU, p.g.territories[2]);
  ASSERT_GT(third, 0);
  EXPECT_FALSE(g.isLink(third, vlaall::KU));
  p.choose(target);
  p.dialogs.clear();
  all->gridDoubleClicked(third, vlaall::KU);
  EXPECT_TRUE(p.dialogs.shown().empty());
  EXPECT_EQ(p.s.currentTerritoryCode(), p.g.territories[2]);
  EXPECT_FALSE(g.isLink(third, vlaall::KU));
  EXPECT_TRUE(g.isLink(third, vlaall::JMENO));
  EXPECT_TRUE(g.isLink(row, vlaall::KU));
}

TEST(OwnerWindows, LvSummaryFromTheMenuTheLvBoxAndItsLinks) {
  Program p;
  p.run("mnuUhrnLV");
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Není vybráno katastrální území."}));
  const std::string ku = p.g.territories[0];
  p.choose(ku);
  p.dialogs.clear();
  p.dialogs.answerInput("abc");
  p.run("mnuUhrnLV");
  EXPECT_EQ(p.texts(), (std::vector<std::string>{"Zadej  číslo listu vlastnictví"}));
  EXPECT_EQ(p.dialogs.shown()[0].title, "Výběr podle LV");
  p.dialogs.clear();
  p.dialogs.answerInput("999999");
  p.run("mnuUhrnLV");
  EXPECT_EQ(p.texts().back(), "V daném KU neexistuje toto LV ");
  EXPECT_TRUE(p.shown<FrmUhrnLV>().empty());

  FrmUhrnLV* summary = p.summaryOfTwoNames();
  ASSERT_NE(summary, nullptr);
  const std::string lv = std::to_string(summary->summary().lv);
  EXPECT_EQ(summary->windowTitle().toStdString(), "Úhrnné údaje listu vlastnictví");
  EXPECT_EQ(summary->lblLV()->text().toStdString(), lv);
  ASSERT_GT(summary->cbVlastnik()->count(), 0);

  // An owner line shows the menu's owner list for the owner's surname or
  // name: the same search again brings that window to the front, another
  // owner's search takes its place. The LV label opens the LV extract.
  const auto& owners = summary->summary().owners;
  summary->ownerDoubleClicked();
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  VlaForm* list = p.shown<VlaForm>()[0];
  EXPECT_EQ(list->intFrmIndex, 0);
  EXPECT_EQ(list->str(), owners[0].searchKey);
  summary->ownerDoubleClicked();
  EXPECT_EQ(p.shown<VlaForm>(), std::vector<VlaForm*>{list});
  const auto other = std::find_if(owners.begin(), owners.end(),
                                  [&](const SummaryOwner& o) { return o.searchKey != owners[0].searchKey; });
  ASSERT_NE(other, owners.end());
  summary->cbVlastnik()->setCurrentIndex(static_cast<int>(other - owners.begin()));
  summary->ownerDoubleClicked();
  ASSERT_EQ(p.shown<VlaForm>().size(), 1u);
  EXPECT_EQ(p.shown<VlaForm>()[0]->str(), other->searchKey);
  EXPECT_EQ(p.s.okna.usedCount(), 0);
  summary->lvDoubleClicked();
  ASSERT_EQ(p.shown<lv::NknForm>().size(), 1u);
  lv::NknForm* extract = p.shown<lv::NknForm>()[0];
  EXPECT_EQ(p.s.okna.usedCount(), 1);

  // The LV box of the extract brings the open summary of the same LV to the
  // front; another LV shows the summary anew.
  extract->listVlastDoubleClicked();
  ASSERT_EQ(p.shown<FrmUhrnLV>().size(), 1u);
  EXPECT_EQ(p.shown<FrmUhrnLV>()[0], summary);
  // An owner's name in section A opens the owner list in a new window.
  const platform::GridModel& a = extract->extract().grid(1);
  for (int r = 1; r < a.rows(); ++r)
    for (int c = 0; c < a.cols(); ++c)
      if (a.isLink(r, c)) {
        const int before = p.s.okna.usedCount();
        extract->linkDoubleClicked(1, r, c);
        EXPECT_EQ(p.s.okna.usedCount(), before + 1) << a.text(r, c);
        r = a.rows();
        break;
      }

  // The printout.
  store::testing::TempFolder tmp;
  const fs::path pdf = tmp.path() / "uhrn.pdf";
  p.dialogs.answerFile(pdf.string());
  summary->VypisSestavu(2);
  const std::string text = velan::testing::pdfText(pdf);
  EXPECT_NE(text.find("Úhrnné údaje listu vlastnictví číslo: " + lv), std::string::npos) << text;
  EXPECT_NE(text.find("Parcely ve zjednodušené evidenci"), std::string::npos);
}

// The owner box as the user handles it, by the toolkit's mouse and key
// events on the box, its drop-down list and what stands under the list.
TEST(OwnerWindows, TheOwnerBoxOpensTheOwnerListByDoubleClickAndEnter) {
  Program p;
  FrmUhrnLV* summary = p.summaryOfTwoNames();
  ASSERT_NE(summary, nullptr);
  const auto& owners = summary->summary().owners;
  const int other = static_cast<int>(
      std::find_if(owners.begin(), owners.end(),
                   [&](const SummaryOwner& o) { return o.searchKey != owners[0].searchKey; }) -
      owners.begin());
  ASSERT_LT(other, static_cast<int>(owners.size()));
  QComboBox* box = summary->cbVlastnik();
  QAbstractItemView* list = box->view();
  const auto itemAt = [&](int i) { return list->visualRect(list->model()->index(i, 0)).center(); };
  // The owner list the double-click opened (its search), and closed again.
  const auto opened = [&]() -> std::string {
    const auto shown = p.shown<VlaForm>();
    if (shown.size() != 1) return "(" + std::to_string(shown.size()) + " owner lists)";
    const std::string key = shown[0]->str();
    shown[0]->close();
    QApplication::processEvents();
    return key;
  };

  // A double-click on the closed box: the first click opens the list over
  // the box, the second lands there on the box's owner.
  QTest::mousePress(box, Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, itemAt(0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, itemAt(0));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, itemAt(0));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(opened(), owners[0].searchKey);

  // A double-click on another owner of the open list: the first click
  // chooses the owner and closes the list, the second lands on what stood
  // under it, and is no click of its own there.
  const int doubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  QTest::qWait(doubleClickTime + 100);  // the pointer moves to the owner
  const QPoint at = list->viewport()->mapToGlobal(itemAt(other));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemAt(other));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(box->currentIndex(), other);
  EXPECT_TRUE(p.shown<VlaForm>().empty()) << "one click only chooses";
  ASSERT_TRUE(summary->rect().contains(summary->mapFromGlobal(at)));
  QWidget* under = summary->childAt(summary->mapFromGlobal(at));
  if (!under) under = summary;
  QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
  QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
  EXPECT_EQ(opened(), owners[static_cast<std::size_t>(other)].searchKey);
  if (auto* edit = qobject_cast<QLineEdit*>(under)) {
    EXPECT_FALSE(edit->hasSelectedText());
  }

  // One click on an owner, and a double-click elsewhere after the
  // double-click time: that one is the other control's own (the LV box
  // opens the LV extract).
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::qWait(doubleClickTime + 100);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemAt(0));
  ASSERT_FALSE(list->isVisible());
  QTest::qWait(doubleClickTime + 100);
  QTest::mouseDClick(summary->lblLV(), Qt::LeftButton);
  EXPECT_TRUE(p.shown<VlaForm>().empty());
  EXPECT_EQ(p.shown<lv::NknForm>().size(), 1u);

  // The keyboard: an arrow chooses the next owner on the closed box, Enter
  // opens the owner list for it.
  summary->activateWindow();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  ASSERT_EQ(box->currentIndex(), 1);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(opened(), owners[1].searchKey);
}

// An export without personal data names no one: a double-click or Enter on
// such an owner in the LV summary says why no owner list opens.
TEST(OwnerWindows, AnOwnerWithoutANameSaysWhyNoOwnerListOpens) {
  velan::testing::testApplication();
  velan::testing::GeneratedStore& g = velan::testing::generatedStore({120, 5, 1, false, true});
  velan::testing::TestData data;
  data.set1 = &g.set;
  data.typy = &g.typy;
  data.lists = &g.lists;
  velan::testing::RecordingNavigator nav;
  nav.targets = results::LinkTargets::all();
  FakeDialogs dialogs;
  std::int32_t lv = 0;
  int nameless = -1;
  for (const std::string& text : g.ix().lvNumbers) {
    const LvSummary sum = NactiUhrnLV(std::stoi(text), g.set, g.typy);
    for (std::size_t i = 0; i < sum.owners.size() && nameless < 0; ++i)
      if (sum.owners[i].searchKey.empty()) {
        lv = sum.lv;
        nameless = static_cast<int>(i);
      }
    if (nameless >= 0) break;
  }
  ASSERT_GE(nameless, 0);
  FrmUhrnLV w({data, dialogs, nav, false}, lv);
  w.show();
  w.activateWindow();
  QComboBox* box = w.cbVlastnik();
  box->setCurrentIndex(nameless);
  w.chooseOwner(nameless);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  w.ownerDoubleClicked();
  EXPECT_EQ(nav.opened, std::vector<std::string>{});
  ASSERT_EQ(dialogs.messages().size(), 2u);
  for (const auto& m : dialogs.messages())
    EXPECT_EQ(m.text, "Vlastník nemá v datech příjmení ani název; výpis vlastníků podle příjmení nelze otevřít.");
}

}  // namespace
}  // namespace velan::owners
