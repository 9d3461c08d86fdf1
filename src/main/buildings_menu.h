#pragma once
// The menu "Budovy,Jednotky": the building list and register, the unit
// list and register, each the one window of its kind.
namespace velan::ui {

class FrmKatastr;

// Wires "Soupis budov" (mnuSoupBud), "Rejstřík budov" (mnuRejsBud),
// "Soupis jednotek" (mnuSoupJed) and "Rejstřík jednotek" (mnuRejstJed).
void wireBuildingCommands(FrmKatastr& w);

}  // namespace velan::ui
