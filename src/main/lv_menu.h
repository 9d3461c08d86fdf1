#pragma once
// The LV extract from the main window: the command "Listy vlastnictví" ->
// "Výpis LV" and the opener of LV extract windows in window slots.
#include <cstdint>

#include "lv/qt/nkn_form.h"

namespace velan::ui {

class FrmKatastr;
struct Session;

// What an LV window of the session reads: table set 1, the code lists, the
// header texts of the chosen territory and the version date.
lv::NknContext lvContext(Session& s, platform::Dialogs& dialogs, store::LvIndexCache& indexes);

// Wires "Výpis LV" (mnuNknLv).
void wireLvCommands(FrmKatastr& w);

// Opens a new LV window for *lngCisloLV (already checked) in a window slot,
// as a double-click on an LV number in another result window does; nullptr
// when no slot is free (the user has been told).
lv::NknForm* openLvInSlot(Session& s, platform::Dialogs& dialogs, store::LvIndexCache& indexes);

}  // namespace velan::ui
