#include "main/buildings_menu.h"

#include "bpej_buildings/qt/building_windows.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/shared_checks.h"

namespace velan::ui {

namespace {

// A building or unit window of type intTyp: the territory check, the check
// that the loaded version has such rows (when `empty` gives its message),
// the table of parts of municipalities that names the buildings, then the
// one window of its kind anew.
template <class Window>
void openList(FrmKatastr& w, const char* name, int intTyp, const store::Table& rows, const char* empty,
              const char* title) {
  Session& s = w.session();
  if (!territoryCheck(s, w.dialogs())) return;
  if (empty && rows.lastRecord() < 1) {
    w.dialogs().message(empty, title);
    return;
  }
  ProgramNavigator& nav = w.navigator();
  const auto parts = bpej_buildings::checkedPartsOfTown(nav.data().dataFolder(), w.dialogs());
  if (!parts) return;
  nav.showSingle(name, new Window(nav.context(), intTyp, *parts));
}

}  // namespace

void wireBuildingCommands(FrmKatastr& w) {
  using bpej_buildings::FrmSoupBud;
  using bpej_buildings::FrmSoupJed;
  const char* noBuildings = "V daném KU nejsou budovy ";
  const char* noUnits = "V daném KU nejsou jednotky ";
  // "Rejstřík budov" does not test for buildings; both unit commands test
  // for units.
  w.setCommand("mnuSoupBud", [&w, noBuildings] {
    openList<FrmSoupBud>(w, "frmsoupbud", 1, w.session().sada1.matTabBUD, noBuildings, "Soupis budov");
  });
  w.setCommand("mnuRejsBud",
               [&w] { openList<FrmSoupBud>(w, "frmsoupbud", 2, w.session().sada1.matTabBUD, nullptr, nullptr); });
  w.setCommand("mnuSoupJed", [&w, noUnits] {
    openList<FrmSoupJed>(w, "frmsoupjed", 1, w.session().sada1.matTabJED, noUnits, "Soupis jednotek");
  });
  w.setCommand("mnuRejstJed", [&w, noUnits] {
    openList<FrmSoupJed>(w, "frmsoupjed", 2, w.session().sada1.matTabJED, noUnits, "Soupis jednotek");
  });
}

}  // namespace velan::ui
