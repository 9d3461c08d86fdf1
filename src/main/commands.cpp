// The commands of the main window's menu. Each part of the program wires the
// items it provides here; an item without a handler stays disabled.
#include "main/about.h"
#include "main/bpej_menu.h"
#include "main/buildings_menu.h"
#include "main/compare_menu.h"
#include "main/compare_lv_menu.h"
#include "main/frm_katastr.h"
#include "main/import_menu.h"
#include "main/lv_menu.h"
#include "main/parcel_menu.h"
#include "main/owners_menu.h"
#include "main/territory_choice_qt.h"

namespace velan::ui {

void wireCommands(FrmKatastr& w) {
  // "Výběr katastrálního území": the territory and version choice.
  wireTerritoryChoice(w);
  // "Databáze KN": the imports and the version maintenance.
  wireImportCommands(w);
  // "Listy vlastnictví": the LV extract.
  wireLvCommands(w);
  // "Parcely": the parcel by its number, the statistics of the territory
  // and the parcel lists.
  wireParcelCommands(w);
  wireParcelListCommands(w);
  // "Budovy,Jednotky": the building and unit lists and registers.
  wireBuildingCommands(w);
  // "BPEJ": the BPEJ lists and statistics.
  wireBpejCommands(w);
  // "Hledání vlastníků" and the LV summary.
  wireOwnerCommands(w);
  // "Časové horizonty": the comparisons of two versions.
  wireComparisonCommands(w);
  // "Časové horizonty": the comparison of an LV in two versions.
  wireLvComparisonCommands(w);
  // "Konec": ends the program at once; nothing is asked or saved.
  w.setCommand("mnuKonec", [&w] {
    if (w.endProgram) w.endProgram(0);
  });
  // "Nastavení aktivní tiskárny": the printer set-up; the choice applies to
  // later printing.
  w.setCommand("mnuPrinter", [&w] { w.dialogs().printerSetup(); });
  // "O aplikaci": the about box, modal.
  w.setCommand("mnuAbout", [&w] {
    About about(w.session(), &w);
    about.exec();
  });
}

StartupHooks startupHooks(FrmKatastr&) {
  StartupHooks hooks;
  addTerritoryHooks(hooks);
  return hooks;
}

}  // namespace velan::ui
