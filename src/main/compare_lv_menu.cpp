#include "main/compare_lv_menu.h"

#include "compare_lv/qt/frm_hor_nkn.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/session.h"
#include "session/shared_checks.h"

namespace velan::ui {

void wireLvComparisonCommands(FrmKatastr& w) {
  // "Výpis LV": a chosen territory in two versions, the LV number until a
  // number is given (an empty answer stops), the LV in both versions (only
  // in version 1: the one LV extract of the menu instead, closed and shown
  // again), then the one comparison window of the menu, closed and shown
  // again.
  w.setCommand("mnuCasHorLV", [&w] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs) || !twoVersionCheck(s, dialogs)) return;
    s.lngCisloLV = 0;
    const std::optional<std::int32_t> asked = results::askLvNumber(dialogs);
    if (!asked) return;
    s.lngCisloLV = *asked;
    const compare_lv::LvVeVerzich where = compare_lv::checkedLvInVersions(s.lngCisloLV, s.sada1, s.sada2, dialogs);
    if (where == compare_lv::LvVeVerzich::Only1) w.navigator().showLvExtract(s.lngCisloLV);
    if (where != compare_lv::LvVeVerzich::Both) return;
    w.navigator().showSingle("frmhornkn", new compare_lv::FrmHorNkn(w.navigator().context(), s.lngCisloLV));
  });
}

}  // namespace velan::ui
