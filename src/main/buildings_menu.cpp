#include "main/buildings_menu.h"

#include "bpej_buildings/qt/building_windows.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/shared_checks.h"

namespace velan::ui {

namespace {

// A building or unit window of type intTyp: the territory check, the
// command's own check (bpej_buildings::checkedBuildingList or
// checkedUnitList), then the one window of its kind anew.
template <class Window>
void openList(FrmKatastr& w, const char* name, int intTyp, const bpej_buildings::ListCheck& check) {
  Session& s = w.session();
  if (!territoryCheck(s, w.dialogs())) return;
  ProgramNavigator& nav = w.navigator();
  const auto parts = check(intTyp, s.sada1, *s.places, w.dialogs());
  if (!parts) return;
  nav.showSingle(name, new Window(nav.context(), intTyp, *parts));
}

}  // namespace

void wireBuildingCommands(FrmKatastr& w) {
  using namespace bpej_buildings;
  w.setCommand("mnuSoupBud", [&w] { openList<FrmSoupBud>(w, "frmsoupbud", 1, checkedBuildingList); });
  w.setCommand("mnuRejsBud", [&w] { openList<FrmSoupBud>(w, "frmsoupbud", 2, checkedBuildingList); });
  w.setCommand("mnuSoupJed", [&w] { openList<FrmSoupJed>(w, "frmsoupjed", 1, checkedUnitList); });
  w.setCommand("mnuRejstJed", [&w] { openList<FrmSoupJed>(w, "frmsoupjed", 2, checkedUnitList); });
}

}  // namespace velan::ui
