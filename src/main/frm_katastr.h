#pragma once
// The main window: the whole menu tree, the status bar and the start-up.
//
// Every menu and item has its control name ("mnuLV", "mnuNknLv", ...).
// Items start disabled; a command becomes usable when its handler is wired
// with setCommand (see commands.cpp, where every part of the program wires
// its commands). Without a database the menus that need one are hidden.
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "session/session.h"
#include "session/startup.h"
#include "platform/dialogs.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace velan::ui {
class ProgramNavigator;
}

namespace velan::ui {

// One entry of the menu tree: a control name and its caption.
struct MenuEntry {
  const char* name;
  const char* caption;
};
// The menu tree in menu order: each menu with its items; "-" is a separator.
struct MenuDef {
  MenuEntry menu;
  std::vector<MenuEntry> items;
  bool withoutDatabase;  // the menu stays visible without a database
};
const std::vector<MenuDef>& menuTree();
// The captions of one menu, or of the menu bar, each with its mnemonic
// ("&Parcely"), the letters apart within the list: the first free letter
// that begins a word, else any free letter (the letters a to z only, which
// every keyboard has); "-" stays as it is.
std::vector<std::string> withMnemonics(const std::vector<std::string>& captions);
// Items that stay visible without a database (in menus that stay).
bool itemWithoutDatabase(std::string_view name);

class FrmKatastr : public QMainWindow {
  Q_OBJECT
 public:
  FrmKatastr(Session& session, platform::Dialogs& dialogs, QWidget* parent = nullptr);

  ~FrmKatastr() override;
  Session& session() { return session_; }
  platform::Dialogs& dialogs() { return dialogs_; }
  // How result windows open each other, and their context.
  ProgramNavigator& navigator() { return *navigator_; }

  // Runs the start-up over the shown window and sets the menus and the
  // status bar from its outcome. On Fatal the caller ends the program.
  StartupOutcome start(const std::filesystem::path& programFolder, const StartupHooks& hooks = {});

  // A menu ("mnuLV") or an item ("mnuNknLv", "mnuKonec") by its control
  // name; nullptr for an unknown name. "mnuKonec" is an item of the menu bar.
  QMenu* menu(std::string_view name) const;
  QAction* item(std::string_view name) const;

  // Wires a command: the item becomes enabled and runs the handler when it
  // is chosen (a second call replaces the handler).
  void setCommand(std::string_view name, std::function<void()> handler);
  bool hasCommand(std::string_view name) const;

  // Shows the full menu (with a database) or only what works without one.
  void applyDatabaseState(bool database);
  // Enables or disables the menu "Časové horizonty".
  void setTimeMenuEnabled(bool enabled);

  // Status bar: panel 3 (the chosen territory) and panel 2.
  void setStatusTerritory(const std::string& text);
  std::string statusTerritory() const;
  void setStatusPanel2(const std::string& text);
  // Panel 1: the duration of an import (ZobrazCas; defined with the import commands).
  void setStatusPanel1(const std::string& text);

  // The hidden progress bar and phase label that the imports use.
  QProgressBar* pBar() const { return pBar_; }
  QLabel* lblFaze() const { return lblFaze_; }
  // Runs a long read over the store with the phase label and the progress
  // bar shown, the hourglass pointer and the menus locked (no command starts
  // meanwhile). `work` gets the function that shows a share read, in
  // percent, and lets the window repaint.
  void withProgress(const std::string& phase,
                    const std::function<void(const std::function<void(double)>& progress)>& work);

  // Ends the program ("Konec", the close box): by default the application's
  // event loop ends with the given code; tests replace it.
  std::function<void(int)> endProgram;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Runs the command of a menu item; a failure shows its message.
  void runCommand(const std::string& name);
  void buildMenus();

  Session& session_;
  platform::Dialogs& dialogs_;
  std::unique_ptr<ProgramNavigator> navigator_;
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::map<std::string, QAction*, std::less<>> items_;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QLabel* panel3_ = nullptr;
  QProgressBar* pBar_ = nullptr;
  QLabel* lblFaze_ = nullptr;
  bool ending_ = false;
};

// Wires the commands that exist so far (defined in commands.cpp).
void wireCommands(FrmKatastr& w);
// The start-up hooks of the parts that join the start-up (commands.cpp).
StartupHooks startupHooks(FrmKatastr& w);

}  // namespace velan::ui
