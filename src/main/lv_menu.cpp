#include "main/lv_menu.h"

#include <QPointer>
#include <memory>

#include "lv/qt/lv_printing_qt.h"
#include "main/frm_katastr.h"
#include "session/session.h"
#include "main/window_slots_qt.h"
#include "platform/values.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

namespace {

// "Není vybráno katastrální území." when no territory is chosen.
bool territoryCheck(const Session& s, platform::Dialogs& dialogs) {
  if (s.territoryChosen()) return true;
  dialogs.message("Není vybráno katastrální území.");
  return false;
}

}  // namespace

lv::NknContext lvContext(Session& s, platform::Dialogs& dialogs, store::LvIndexCache& indexes) {
  lv::NknContext c;
  c.sada1 = &s.sada1;
  c.indexes = &indexes;
  c.matTypyPrav = &s.matTypyPrav;
  c.colCiselniky1 = &s.colCiselniky1;
  c.dialogs = &dialogs;
  c.lngCisloLV = &s.lngCisloLV;
  const store::Table& oo = s.matOkresObec;
  c.okres = lv::boxText(oo.get(4, 0), oo.get(3, 0));
  c.obec = lv::boxText(oo.get(4, s.intIndexObce), oo.get(3, s.intIndexObce));
  c.katUz = lv::boxText(s.strVybrKodKU, s.strVybrNazevKU);
  c.datumVerze = store::DatumVerze(s);
  // No target window of the links exists yet: every link target stays off.
  // "Tisk" and "Náhled": the printout on the active printer and its preview.
  lv::installLvPrinting(c);
  return c;
}

lv::NknForm* openLvInSlot(Session& s, platform::Dialogs& dialogs, store::LvIndexCache& indexes) {
  const int slot = s.okna.DejSlotFormulare(dialogs);
  if (slot == 0) return nullptr;
  auto* form = new lv::NknForm(lvContext(s, dialogs, indexes));
  holdInSlot(s.okna, slot, form);
  form->intFrmIndex = slot;
  form->show();
  return form;
}

void wireLvCommands(FrmKatastr& w) {
  // The indexes of table set 1 live with the command; they are built again
  // whenever the set holds another load.
  auto indexes = std::make_shared<store::LvIndexCache>();
  auto shared = std::make_shared<QPointer<lv::NknForm>>();
  // "Výpis LV": the LV number until a number is given (an empty answer
  // stops), its existence in the loaded version, then the one LV extract
  // window of the menu, closed and shown again.
  w.setCommand("mnuNknLv", [&w, indexes, shared] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    s.lngCisloLV = 0;
    std::string answer;
    while (true) {
      answer = dialogs.input(lv::kZadejLV, lv::kVyberLV);
      if (answer.empty()) return;
      if (platform::isNumeric(answer) && platform::toLong(answer)) break;
    }
    s.lngCisloLV = *platform::toLong(answer);
    if (!store::ExistujeLV(s.lngCisloLV, s.sada1, dialogs)) return;
    if (*shared) (*shared)->close();
    auto* form = new lv::NknForm(lvContext(s, dialogs, *indexes));
    holdSingle(s.okna, "nknform", form);
    *shared = form;
    form->show();
  });
}

}  // namespace velan::ui
