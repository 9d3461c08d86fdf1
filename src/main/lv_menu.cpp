#include "main/lv_menu.h"

#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/session.h"
#include "session/shared_checks.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

void wireLvCommands(FrmKatastr& w) {
  // "Výpis LV": the LV number until a number is given (an empty answer
  // stops), its existence in the loaded version, then the one LV extract
  // window of the menu, closed and shown again.
  w.setCommand("mnuNknLv", [&w] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    s.lngCisloLV = 0;
    const std::optional<std::int32_t> asked = results::askLvNumber(dialogs);
    if (!asked) return;
    s.lngCisloLV = *asked;
    if (!store::ExistujeLV(s.lngCisloLV, s.sada1, dialogs)) return;
    w.navigator().showLvExtract(s.lngCisloLV);
  });
}

}  // namespace velan::ui
