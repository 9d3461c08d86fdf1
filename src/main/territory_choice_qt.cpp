#include "main/territory_choice_qt.h"

#include "main/territory_picker_dialog.h"
#include "main/version_dialogs_qt.h"

namespace velan::ui {

QtChoiceDialogs::QtChoiceDialogs(TerritoryPicker& picker, platform::Dialogs& dialogs,
                                 std::function<std::filesystem::path()> dataFolder, QWidget* parent)
    : picker_(picker), dialogs_(dialogs), dataFolder_(std::move(dataFolder)), parent_(parent) {}

void QtChoiceDialogs::pickTerritory(store::TerritoryState& st) {
  FrmnKU window(picker_, st, parent_);
  window.exec();
}

void QtChoiceDialogs::chooseDatedVersion(store::TerritoryState& st) {
  VersionPick pick;
  pick.loadVersions(st, dataFolder_(), dialogs_);
  FrmVerze window(pick, st, parent_);
  window.exec();
}

void QtChoiceDialogs::chooseTwoVersions(store::TerritoryState& st) {
  TwoVersionPick pick;
  pick.load(st, dataFolder_());
  FrmVyberVerze window(pick, st, dialogs_, parent_);
  window.exec();
}

}  // namespace velan::ui
