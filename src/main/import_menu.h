#pragma once
// The commands of the menu "Databáze KN": the two imports (under the
// progress window, with the menus locked while they run; a run that started
// its phases ends the program) and the four version maintenance commands.
namespace velan::ui {

class FrmKatastr;

void wireImportCommands(FrmKatastr& w);

}  // namespace velan::ui
