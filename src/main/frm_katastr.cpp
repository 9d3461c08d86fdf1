/*
 * Builds the program's main window: a fixed table of menus and their items, the menu bar made from
 * it with unique shortcut letters, a three-panel status bar and a hidden phase label and progress
 * bar. Every item starts disabled and is keyed by its control name in items_; setCommand stores a
 * handler in handlers_ and enables the item, and a chosen item calls runCommand, which looks the
 * handler up by name at that moment. applyDatabaseState hides what needs a database, and start
 * runs the start-up and then applies its outcome. withProgress locks the menu bar around long work
 * and unlocks it even when that work throws.
 */
#include "main/frm_katastr.h"
#include "main/navigator.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <set>

#include "import/deletion_commands.h"
#include "platform/qt/window_helpers.h"
#include "platform/qt/dialogs_qt.h"

namespace velan::ui {

using platform::twipsSize;
using platform::centreOnScreen;

// The table is built once, on the first call, and every later call returns the same vector, so
// buildMenus and applyDatabaseState walk menus and items in the same order.
const std::vector<MenuDef>& menuTree() {
  static const std::vector<MenuDef> tree = {
      {{"mnuSelKUmain", "Výběr katastrálního území"},
       {{"mnuJednaVerze", "výběr poslední verze KÚ"},
        {"mnuCasovaVerze", "výběr časové verze KÚ"},
        {"mnuDveCasoveVerze", "výběr dvou časových verzí KÚ"}},
       false},
      {{"mnuLV", "Listy vlastnictví"}, {{"mnuNknLv", "Výpis LV"}, {"mnuUhrnLV", "Úhrnné údaje LV"}}, false},
      {{"mnuHleVla", "Hledání vlastníků"},
       {{"mnuVlaAll", "podle příjmení/názvu ze všech KÚ"},
        {"mnuVla", "podle příjmení"},
        {"mnuRCICO", "podle rodného čísla/IČO"},
        {"mnuSeznam", "Seznam (LV)"},
        {"mnuRejstrik", "Rejstřík (příjmení/název)"}},
       false},
      {{"mnuParcHle", "Parcely"},
       {{"mnuParcely", "hledání podle parcelního čísla"},
        {"ParXls", "Informace o vybraných parcelách (zadaných v souboru typu XLS nebo TXT)"},
        {"mnuSrovSest", "Srovnávací sestavení s parcelou KN"},
        {"mnuSoupPar", "Soupis parcel v KÚ"},
        {"mnupsum", "Statistika parcel v KÚ"},
        {"StatPar", "Statistika parcel v databázi"}},
       false},
      {{"mnuBudHle", "Budovy,Jednotky"},
       {{"mnuSoupBud", "Soupis budov"},
        {"mnuRejsBud", "Rejstřík budov"},
        {"mnuSoupJed", "Soupis jednotek"},
        {"mnuRejstJed", "Rejstřík jednotek"}},
       false},
      {{"mnuBPEJ", "BPEJ"},
       {{"mnuKodAllBPEJ", "Parcely se zadaným kódem BPEJ ze všech KÚ"},
        {"mnuKodBpej", "Parcely se zadaným kódem BPEJ"},
        {"mnuKnBPEJ", "Soupis parcel KN s kódy BPEJ"},
        {"mnuZeBPEJ", "Soupis parcel ZE s kódy BPEJ"},
        {"mnuBPEJsum", "Statistika BPEJ"}},
       false},
      {{"MnuDB", "Databáze KN"},
       {{"mnuNknImport", "Založení nové databáze KN"},
        {"mnuAddKU", "Přidání (oprava) katastrálních území"},
        {"oddelovac", "-"},
        {"mnuSezKURus", import::kSeznamVerziTitle},
        {"mnuRusPodleSeznamu", import::kRusPodleSeznamuTitle},
        {"mnuRuseniAzNaPocet", "Rušení starých verzí (ponechání zvoleného počtu nejnovějších verzí)"},
        {"mnuRusZadVerze", "Rušení verzí podle data"}},
       true},
      {{"mnuPomoc", "Pomocné funkce"}, {{"mnuPrinter", "Nastavení aktivní tiskárny"}, {"mnuAbout", "O aplikaci"}}, true},
      {{"mnuCasHor", "Časové horizonty"},
       {{"mnuCasHorParc", "Parcely"},
        {"mnuCasHorVla", "Vlastníci"},
        {"mnuCasHorBpej", "BPEJ"},
        {"mnuCasHorLV", "Výpis LV"},
        {"mnuCasHorZm", "Seznam LV"},
        {"mnuCasHorVbr", "Věcná břemena"}},
       false},
  };
  return tree;
}

// Letters are compared in lower case, so "P" and "p" clash; for {"Parcely", "Pomocné funkce"} the
// first gets "&Parcely", and the second finds "p" taken and gets "Pomocné &funkce".
std::vector<std::string> withMnemonics(const std::vector<std::string>& captions) {
  std::vector<std::string> out;
  // Shared across the whole list, so each letter is given to at most one caption of the list.
  std::set<char> taken;
  // Only ASCII letters qualify; the bytes of accented UTF-8 letters never match, so they are never
  // marked.
  const auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  for (const std::string& caption : captions) {
    // The letters in the order they are tried: first letters of words, then
    // the others.
    std::vector<std::size_t> tried;
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < caption.size(); ++i) {
        // A letter begins a word at the start or after a space, comma, opening bracket, slash or
        // hyphen.
        const bool wordStart = i == 0 || caption[i - 1] == ' ' || caption[i - 1] == ',' || caption[i - 1] == '(' ||
                               caption[i - 1] == '/' || caption[i - 1] == '-';
        // Pass 0 collects word-start letters and pass 1 the rest, so tried lists all word starts
        // before any other letter.
        if (plain(caption[i]) && wordStart == (pass == 0)) tried.push_back(i);
      }
    std::string marked = caption;
    for (std::size_t i : tried)
      if (taken.insert(lower(caption[i])).second) {
        // Only one '&' is inserted before the loop breaks, so the byte index taken from the
        // unmarked caption is still right.
        marked.insert(i, 1, '&');
        break;
      }
    out.push_back(std::move(marked));
  }
  return out;
}

// These items are kept visible by applyDatabaseState even without a database; they sit in the two
// menus whose withoutDatabase flag is true, or on the menu bar itself ("mnuKonec").
bool itemWithoutDatabase(std::string_view name) {
  return name == "mnuNknImport" || name == "mnuPrinter" || name == "mnuAbout" || name == "mnuKonec";
}

// The navigator gets a callback that writes its text into the territory panel of this window.
FrmKatastr::FrmKatastr(Session& session, platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      dialogs_(dialogs),
      navigator_(std::make_unique<ProgramNavigator>(session, dialogs,
                                                    [this](const std::string& text) { setStatusTerritory(text); })) {
  // The default ends the application's event loop; closeEvent calls it with 0.
  endProgram = [](int code) { QCoreApplication::exit(code); };
  setWindowTitle(QStringLiteral("Informační systém YRK - Katastr nemovitostí"));
  // The same designed size is used again in applyDatabaseState, which may only widen the window.
  setFixedSize(twipsSize(this, 13380, 5652));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  // The stretch above pushes the phase label and the progress bar to the bottom of the window.
  layout->addStretch(1);
  lblFaze_ = new QLabel(central);
  lblFaze_->hide();
  pBar_ = new QProgressBar(central);
  pBar_->setRange(0, 100);
  pBar_->hide();
  layout->addWidget(lblFaze_);
  layout->addWidget(pBar_);
  setCentralWidget(central);

  panel1_ = new QLabel(this);
  panel2_ = new QLabel(QStringLiteral(" "), this);
  panel3_ = new QLabel(this);
  statusBar()->addWidget(panel1_);
  statusBar()->addWidget(panel2_);
  // Stretch factor 1 gives the territory panel all the width the first two panels leave.
  statusBar()->addWidget(panel3_, 1);
  statusBar()->setSizeGripEnabled(false);

  buildMenus();
  // Must follow buildMenus: setCommand silently ignores a name not yet in items_, so a command
  // wired earlier would never be enabled.
  wireCommands(*this);
}

void FrmKatastr::buildMenus() {
  // Every menu and item has its letter (Alt + the letter on the menu bar,
  // the letter in an open menu).
  std::vector<std::string> titles;
  // "Konec" is added to the titles so that its letter is kept apart from the menus' letters; it is
  // the last title, read back as barTitles.back().
  for (const MenuDef& def : menuTree()) titles.push_back(def.menu.caption);
  titles.push_back("Konec");
  const std::vector<std::string> barTitles = withMnemonics(titles);
  // barTitles[k] matches menu k because the titles were pushed in the table's order.
  for (std::size_t k = 0; k < menuTree().size(); ++k) {
    const MenuDef& def = menuTree()[k];
    QMenu* m = menuBar()->addMenu(QString::fromUtf8(barTitles[k]));
    m->setObjectName(QString::fromUtf8(def.menu.name));
    menus_.emplace(def.menu.name, m);
    std::vector<std::string> captions;
    for (const MenuEntry& e : def.items) captions.push_back(e.caption);
    const std::vector<std::string> marked = withMnemonics(captions);
    for (std::size_t i = 0; i < def.items.size(); ++i) {
      const MenuEntry& e = def.items[i];
      // Separators are also registered under their name, because applyDatabaseState dereferences
      // item() for every entry of the table.
      QAction* a = std::string_view(e.caption) == "-" ? m->addSeparator() : m->addAction(QString::fromUtf8(marked[i]));
      a->setObjectName(QString::fromUtf8(e.name));
      a->setEnabled(false);
      items_.emplace(e.name, a);
      // The handler is looked up only when the item is triggered, so a handler set or replaced
      // after this still runs.
      connect(a, &QAction::triggered, this, [this, name = std::string(e.name)] { runCommand(name); });
    }
  }
  // F10 opens the first menu that can be opened with its first item chosen,
  // as Alt and a menu's letter open one: Enter runs that item; the arrows
  // go on from there.
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, [this] {
    // "Konec" has no menu and is skipped; menus hidden without a database or disabled are passed
    // over.
    for (QAction* a : menuBar()->actions())
      if (a->menu() && a->isVisible() && a->isEnabled()) {
        menuBar()->setActiveAction(a);
        for (QAction* item : a->menu()->actions())
          if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            a->menu()->setActiveAction(item);
            break;
          }
        // Only the first openable menu is activated, even when none of its items is usable.
        return;
      }
  });
  QAction* konec = menuBar()->addAction(QString::fromUtf8(barTitles.back()));
  konec->setObjectName(QStringLiteral("mnuKonec"));
  konec->setEnabled(false);
  // Registered like any other item so that setCommand can enable it and applyDatabaseState can
  // make it visible.
  items_.emplace("mnuKonec", konec);
  connect(konec, &QAction::triggered, this, [this] { runCommand("mnuKonec"); });
  // "Časové horizonty" starts disabled; the two-version choice enables it.
  setTimeMenuEnabled(false);
}

// The std::less<> comparator lets a string_view be looked up without building a std::string.
QMenu* FrmKatastr::menu(std::string_view name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QAction* FrmKatastr::item(std::string_view name) const {
  const auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

// A name with no handler, or with an empty one, is ignored.
void FrmKatastr::runCommand(const std::string& name) {
  const auto it = handlers_.find(name);
  if (it == handlers_.end() || !it->second) return;
  // A failure of a command is reported; the program goes on.
  std::string failure;
  try {
    it->second();
  } catch (const std::bad_alloc&) {
    failure = "Pro tento příkaz není dost paměti.";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  // A handler that locked the menu bar and then threw leaves the bar usable again, and the loop
  // above pops every stacked override cursor.
  menuBar()->setEnabled(true);
  dialogs_.message("Příkaz nelze provést.\r\n" + failure, "Chyba");
}

// For an unknown name nothing is stored and nothing is enabled.
void FrmKatastr::setCommand(std::string_view name, std::function<void()> handler) {
  QAction* a = item(name);
  if (!a) return;
  handlers_[std::string(name)] = std::move(handler);
  a->setEnabled(true);
}

// True also when the stored handler is empty.
bool FrmKatastr::hasCommand(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

void FrmKatastr::applyDatabaseState(bool database) {
  for (const MenuDef& def : menuTree()) {
    QMenu* m = menu(def.menu.name);
    // Every menu of the table was registered in buildMenus, so menu() is never null here.
    m->menuAction()->setVisible(database || def.withoutDatabase);
    for (const MenuEntry& e : def.items) item(e.name)->setVisible(database || itemWithoutDatabase(e.name));
  }
  item("mnuKonec")->setVisible(true);
  // The menu bar keeps every menu in one row: the window widens when the
  // captions need more than its designed width.
  const QSize designed = twipsSize(this, 13380, 5652);
  // Width is at least the designed width, and the height stays fixed at the designed height.
  setFixedSize(std::max(designed.width(), menuBar()->sizeHint().width()), designed.height());
}

void FrmKatastr::setTimeMenuEnabled(bool enabled) {
  // The menu itself carries the state: a menu disabled on its own stays
  // disabled when the menu bar is locked and unlocked around long work.
  QMenu* m = menu("mnuCasHor");
  m->setEnabled(enabled);
  // Both the QMenu and its action on the bar are switched, so the bar entry also shows the state.
  m->menuAction()->setEnabled(enabled);
}

void FrmKatastr::setStatusTerritory(const std::string& text) { panel3_->setText(platform::toQString(text)); }

std::string FrmKatastr::statusTerritory() const { return platform::fromQString(panel3_->text()); }

FrmKatastr::~FrmKatastr() = default;

void FrmKatastr::setStatusPanel2(const std::string& text) { panel2_->setText(platform::toQString(text)); }

StartupOutcome FrmKatastr::start(const std::filesystem::path& programFolder, const StartupHooks& hooks) {
  // Each start leaves the time menu disabled, whatever an earlier choice did.
  setTimeMenuEnabled(false);
  centreOnScreen(this);
  StartupHooks withCursor = hooks;
  // A copy of the caller's hooks is made, and its hourglass is always replaced with the platform's
  // wait-cursor switch.
  withCursor.hourglass = platform::waitCursorSwitch();
  const StartupOutcome outcome = runStartup(session_, programFolder, dialogs_, withCursor);
  // On Fatal the menus and status bar are left exactly as buildMenus made them.
  if (outcome == StartupOutcome::Fatal) return outcome;
  setStatusTerritory(std::string(kNoTerritory));
  setStatusPanel2(" ");
  // Only the Database outcome shows the full menus; every other non-fatal outcome shows the
  // reduced set.
  applyDatabaseState(outcome == StartupOutcome::Database);
  // Centred again because applyDatabaseState may have widened the window.
  centreOnScreen(this);
  return outcome;
}

void FrmKatastr::closeEvent(QCloseEvent* e) {
  // The close is always accepted; ending_ makes endProgram run at most once however many close
  // events arrive.
  e->accept();
  if (!ending_) {
    ending_ = true;
    if (endProgram) endProgram(0);
  }
}

void FrmKatastr::withProgress(const std::string& phase,
                              const std::function<void(const std::function<void(double)>& progress)>& work) {
  // Locks every command while the work runs; done and the catch below undo it on both paths.
  menuBar()->setEnabled(false);
  lblFaze_->setText(QString::fromUtf8(phase));
  lblFaze_->setVisible(true);
  pBar_->setValue(0);
  pBar_->setVisible(true);
  const auto done = [this] {
    pBar_->setVisible(false);
    lblFaze_->setVisible(false);
    lblFaze_->clear();
    menuBar()->setEnabled(true);
  };
  try {
    // The wait-cursor object lives only for the try block, so it is destroyed before done runs,
    // whether work returned or threw.
    const platform::WaitCursor busy;
    // Paints the label and bar before work starts, while clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    work([this](double percent) {
      // The share is truncated (42.9 shows 42); the bar's range is 0 to 100, set in the
      // constructor.
      pBar_->setValue(static_cast<int>(percent));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  } catch (...) {
    done();
    // The exception goes on after the window is restored, so runCommand can report it.
    throw;
  }
  done();
}

}  // namespace velan::ui
