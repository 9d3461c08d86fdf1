#pragma once
// The dialogs of the territory choice shown as windows: the territory
// picker frmnKU over the program's one TerritoryPicker, and the version
// dialogs frmVerze (mode 1) and frmVyberVerze built anew at every show.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "session/startup.h"
#include "session/territory_choice.h"
#include "session/territory_picker.h"
#include "session/version_dialogs.h"

namespace velan::ui {

class QtChoiceDialogs : public TerritoryChoiceDialogs {
 public:
  // `places`: the folders the session holds open, through which each show
  // reaches the store's data folder afresh.
  QtChoiceDialogs(TerritoryPicker& picker, platform::Dialogs& dialogs, std::shared_ptr<const store::Places> places,
                  QWidget* parent);

  void pickTerritory(store::TerritoryState& st) override;
  bool chooseDatedVersion(store::TerritoryState& st) override;
  bool chooseTwoVersions(store::TerritoryState& st) override;

 private:
  TerritoryPicker& picker_;
  platform::Dialogs& dialogs_;
  std::shared_ptr<const store::Places> places_;
  QPointer<QWidget> parent_;
};

class FrmKatastr;

// Wires the three commands of "Výběr katastrálního území" of the main
// window: each sets the version mode, enables "Časové horizonty" exactly in
// two-version mode, and runs the choice; the status bar follows.
void wireTerritoryChoice(FrmKatastr& w);
// The start-up hooks of the choice: the picker's list (initKU) and the
// newest version of the store (NajdiPoslVerzi).
void addTerritoryHooks(StartupHooks& hooks);

}  // namespace velan::ui
