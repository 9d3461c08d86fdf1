#pragma once
// The owner commands of the main window: "Hledání vlastníků" (by surname,
// by birth number/IČO, the list per LV, the register, by name in all
// territories) and "Listy vlastnictví" -> "Úhrnné údaje LV", each with its
// one window of the menu.
namespace velan::ui {

class FrmKatastr;

void wireOwnerCommands(FrmKatastr& w);

}  // namespace velan::ui
