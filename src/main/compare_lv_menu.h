#pragma once
// The LV comparison from the main window: the command "Časové horizonty" ->
// "Výpis LV" and its one comparison window of the menu.
namespace velan::ui {

class FrmKatastr;

// Wires "Výpis LV" of "Časové horizonty" (mnuCasHorLV).
void wireLvComparisonCommands(FrmKatastr& w);

}  // namespace velan::ui
