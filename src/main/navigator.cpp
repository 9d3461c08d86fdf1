#include "main/navigator.h"

#include "lv/qt/nkn_form.h"
#include "main/version_dialogs_qt.h"
#include "main/window_slots_qt.h"
#include "session/territory_choice.h"
#include "session/version_dialogs.h"
#include "store/columns.h"
#include "store/parcel_lookup.h"
#include "store/store_layout.h"

namespace velan::ui {

results::HeaderTexts SessionData::headerTexts() const {
  using O = store::col::OkresObec;
  const store::Table& oo = s_.matOkresObec;
  results::HeaderTexts h;
  h.okres = results::boxText(oo.get(O::KOD, 0), oo.get(O::NAZEV, 0));
  h.obec = results::boxText(oo.get(O::KOD, s_.intIndexObce), oo.get(O::NAZEV, s_.intIndexObce));
  h.katUz = results::boxText(s_.strVybrKodKU, s_.strVybrNazevKU);
  h.datumVerze = store::DatumVerze(s_);
  if (!s_.strVerze2.empty()) h.datumVerze2 = store::DatumPoslVerze(s_.strVerze2);
  return h;
}

std::filesystem::path SessionData::dataFolder() const { return store::dataFolderOf(s_.strCestaKoren); }

ProgramNavigator::ProgramNavigator(Session& s, platform::Dialogs& dialogs,
                                   std::function<void(const std::string&)> showStatus)
    : s_(s), dialogs_(dialogs), showStatus_(std::move(showStatus)), data_(s) {}

results::WindowContext ProgramNavigator::context() { return {data_, dialogs_, *this}; }

void ProgramNavigator::openLv(std::int32_t lv) {
  if (!opens(results::LinkTarget::Lv) || !store::ExistujeLV(lv, s_.sada1, dialogs_)) return;
  s_.lngCisloLV = lv;
  openLvInSlot(lv);
}

lv::NknForm* ProgramNavigator::openLvInSlot(std::int32_t lv) {
  const int slot = s_.okna.DejSlotFormulare(dialogs_);
  if (slot == 0) return nullptr;
  auto* form = new lv::NknForm(context(), lv);
  holdInSlot(s_.okna, slot, form);
  form->intFrmIndex = slot;
  form->show();
  return form;
}

// Targets whose windows are not built yet: their links are not painted, so
// these are reached only through a switched-off target and do nothing.
void ProgramNavigator::openParcel(const std::string& designation) {
  if (!opens(results::LinkTarget::Parcel)) return;
  s_.strCisloParcely = designation;
}

void ProgramNavigator::openParcelChoice(const std::vector<std::string>& designations) {
  if (!opens(results::LinkTarget::Parcel) || designations.empty()) return;
  // The parcel pick: the version dialog in its parcel mode.
  std::string list;
  for (const std::string& d : designations) list += (list.empty() ? "" : " ") + d;
  VersionPick pick;
  pick.intTypVerze = 0;
  pick.loadParcels(list);
  FrmVerze window(pick, s_);
  window.exec();
  if (!pick.strVybrHodn.empty()) openParcel(pick.strVybrHodn);
}

void ProgramNavigator::openOwners(int, const std::string&) {}
void ProgramNavigator::openBpejList(std::int32_t code) {
  if (opens(results::LinkTarget::Bpej)) s_.lngKodBPEJ = code;
}
void ProgramNavigator::openParcelStatistics() {}
void ProgramNavigator::openLvSummary(std::int32_t) {}
void ProgramNavigator::openLvComparison(std::int32_t) {}

bool ProgramNavigator::makeTerritoryCurrent(std::int64_t territoryCode) {
  return ui::makeTerritoryCurrent(s_, territoryCode, dialogs_, showStatus_);
}

}  // namespace velan::ui
