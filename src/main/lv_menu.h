#pragma once
// The LV extract from the main window: the command "Listy vlastnictví" ->
// "Výpis LV" and its one window of the menu.
namespace velan::ui {

class FrmKatastr;

// Wires "Výpis LV" (mnuNknLv).
void wireLvCommands(FrmKatastr& w);

}  // namespace velan::ui
