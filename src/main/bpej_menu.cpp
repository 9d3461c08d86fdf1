#include "main/bpej_menu.h"

#include "bpej_buildings/qt/bpejsum.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/shared_checks.h"

namespace velan::ui {

void wireBpejCommands(FrmKatastr& w) {
  // "Statistika BPEJ": the open statistics close, and open anew when the
  // loaded version has BPEJ parts.
  w.setCommand("mnuBPEJsum", [&w] {
    Session& s = w.session();
    if (!territoryCheck(s, w.dialogs())) return;
    s.lngKodBPEJ = 0;
    ProgramNavigator& nav = w.navigator();
    if (QWidget* open = nav.shownSingle("bpejsum")) open->close();
    if (s.sada1.matTabBDP.lastRecord() < 1) {
      w.dialogs().message("Údaje o bonitách v tomto KU neexistují ", "Chyba výběru");
      return;
    }
    nav.showSingle("bpejsum", new bpej_buildings::Bpejsum(nav.context()));
  });
}

}  // namespace velan::ui
