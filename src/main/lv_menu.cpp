#include "main/lv_menu.h"

#include <QPointer>
#include <memory>

#include "lv/qt/nkn_form.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "main/window_slots_qt.h"
#include "session/session.h"
#include "session/shared_checks.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

void wireLvCommands(FrmKatastr& w) {
  auto shared = std::make_shared<QPointer<lv::NknForm>>();
  // "Výpis LV": the LV number until a number is given (an empty answer
  // stops), its existence in the loaded version, then the one LV extract
  // window of the menu, closed and shown again.
  w.setCommand("mnuNknLv", [&w, shared] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    s.lngCisloLV = 0;
    const std::optional<std::int32_t> asked = results::askLvNumber(dialogs);
    if (!asked) return;
    s.lngCisloLV = *asked;
    if (!store::ExistujeLV(s.lngCisloLV, s.sada1, dialogs)) return;
    if (*shared) (*shared)->close();
    auto* form = new lv::NknForm(w.navigator().context(), s.lngCisloLV);
    holdSingle(s.okna, "nknform", form);
    *shared = form;
    form->show();
  });
}

}  // namespace velan::ui
