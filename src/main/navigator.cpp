#include "main/navigator.h"

#include <QApplication>

#include "bpej_buildings/qt/bpej_forms.h"
#include "compare_lv/qt/frm_hor_nkn.h"
#include "lv/qt/nkn_form.h"
#include "main/frm_verze.h"
#include "main/territory_choice_qt.h"
#include "main/window_slots_qt.h"
#include "owners/qt/frm_uhrn_lv.h"
#include "owners/qt/vla_form.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/qt/window_helpers.h"
#include "report/report_writer.h"
#include "results/qt/list_window.h"
#include "session/shared_checks.h"
#include "session/territory_choice.h"
#include "session/version_dialogs.h"
#include "store/columns.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

results::HeaderTexts SessionData::headerTexts() const {
  using O = store::col::OkresObec;
  const store::Table& oo = s_.matOkresObec;
  results::HeaderTexts h = results::headerTextsOf({oo.get(O::KOD, 0), oo.get(O::NAZEV, 0)},
                                                  {oo.get(O::KOD, s_.intIndexObce), oo.get(O::NAZEV, s_.intIndexObce)},
                                                  {s_.strVybrKodKU, s_.strVybrNazevKU}, store::DatumVerze(s_));
  if (!s_.strVerze2.empty()) h.datumVerze2 = store::DatumPoslVerze(s_.strVerze2);
  // No date where the version list gives none (the commands said why).
  if (s_.newestDateUnknown.empty()) h.datumPoslVerze = store::DatumPoslVerze(s_.strPoslVerze);
  return h;
}

std::filesystem::path SessionData::reportFolder() const { return report::reportScratchFolder(); }

ProgramNavigator::ProgramNavigator(Session& s, platform::Dialogs& dialogs,
                                   std::function<void(const std::string&)> showStatus)
    : s_(s), dialogs_(dialogs), showStatus_(std::move(showStatus)), data_(s) {}

results::WindowContext ProgramNavigator::context() { return {data_, dialogs_, *this}; }

bool ProgramNavigator::guarded(const std::function<void()>& open) {
  try {
    open();
    return true;
  } catch (...) {
    ChybaHlaseni(dialogs_, kChybaFormularZobrazen, std::string(kFormularZobrazen), std::current_exception());
    return false;
  }
}

void ProgramNavigator::openLv(std::int32_t lv) {
  guarded([&] {
    if (!opens(results::LinkTarget::Lv) || !store::ExistujeLV(lv, s_.sada1, dialogs_)) return;
    s_.lngCisloLV = lv;
    openLvInSlot(lv);
  });
}

lv::NknForm* ProgramNavigator::openLvInSlot(std::int32_t lv) {
  return showInSlot<lv::NknForm>([&] { return new lv::NknForm(context(), lv); });
}

void ProgramNavigator::showLvExtract(std::int32_t lv) {
  showSingle("nknform", new lv::NknForm(context(), lv));
}

bool answeredEmpty(const QWidget* window) {
  const auto* answer = dynamic_cast<const results::EmptyAnswer*>(window);
  return answer && answer->emptyAnswer();
}

void ProgramNavigator::showSingle(const std::string& name, QWidget* window) {
  // An empty answer has been said: the window is not shown, and an open
  // one of its kind stays as it is.
  if (answeredEmpty(window)) {
    delete window;
    return;
  }
  // Registered first: a window shown already is refused before the open
  // one of its kind closes.
  QWidget* open = shownSingle(name);
  holdSingle(s_.okna, name, window);
  singles_[name] = window;
  if (open) open->close();
  window->show();
}

QWidget* ProgramNavigator::shownSingle(const std::string& name) const {
  const auto it = singles_.find(name);
  QWidget* w = it == singles_.end() ? nullptr : it->second.data();
  return w && !w->isHidden() ? w : nullptr;
}

void ProgramNavigator::openParcel(const std::string& designation) {
  guarded([&] {
    if (!opens(results::LinkTarget::Parcel) || !ExistujeParcela(designation, s_.sada1, dialogs_)) return;
    s_.strCisloParcely = designation;
    showInSlot<parcels::PForm>([&] { return new parcels::PForm(context(), designation); });
  });
}

void ProgramNavigator::openParcelChoice(const std::vector<std::string>& designations) {
  guarded([&] {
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
  });
}

void ProgramNavigator::openParcelStatistics() {
  guarded([&] {
    if (!opens(results::LinkTarget::ParcelStats)) return;
    // The one statistics window: an open one that shows the loaded territory
    // and versions comes forward as it is, any other is built anew.
    s_.okna.ZmenaKlice("psum", "");
    auto* open = qobject_cast<results::ListWindow*>(shownSingle("psum"));
    if (open && open->dataCurrent()) {
      open->raise();
      open->activateWindow();
      return;
    }
    showSingle("psum", new parcels::Psum(context()));
  });
}

void ProgramNavigator::showParcelStatistics() {
  if (auto psum = parcels::checkedParcelStatistics(context())) showSingle("psum", psum.release());
}

// The owner list of a name or an RČ/IČO of the loaded territory in a new
// window; nothing found: the check's message, no window.
void ProgramNavigator::openOwners(int mode, const std::string& key) {
  guarded([&] {
    if (!opens(results::LinkTarget::Owner) || (mode != 1 && mode != 2)) return;
    auto search = owners::checkedOwnerSearch(mode, key, data_, dialogs_);
    if (!search) return;
    showInSlot<owners::VlaForm>([&] { return new owners::VlaForm(context(), std::move(*search)); });
  });
}

void ProgramNavigator::openBpejList(std::int32_t code) {
  guarded([&] {
    // A code from a cell is a code, also 0, 1 and 2: the list of that code
    // with every numbering kind, building and land parcels.
    const bpej_buildings::BpejSelection sel = bpej_buildings::BpejSelection::ofCode(code);
    if (!opens(results::LinkTarget::Bpej) || !bpej_buildings::bpejPartsExist(s_.sada1, sel, dialogs_)) return;
    s_.lngKodBPEJ = code;
    showInSlot<bpej_buildings::BpejForm>([&] { return new bpej_buildings::BpejForm(context(), sel); });
  });
}

// The menu's owner list for a name: brought to the front when it holds
// that search of the data loaded now, otherwise searched and shown anew
// (nothing found: the message, and an open list stays as it is).
void ProgramNavigator::showOwnersShared(const std::string& key) {
  guarded([&] {
    if (!opens(results::LinkTarget::Owner)) return;
    if (auto* open = qobject_cast<owners::VlaForm*>(shownSingle("vlaform"));
        open && open->dataCurrent() && open->vlaFormMode() == owners::kPodleJmena && open->str() == key) {
      open->raise();
      open->activateWindow();
      return;
    }
    auto search = owners::checkedOwnerSearch(owners::kPodleJmena, key, data_, dialogs_);
    if (!search) return;
    showSingle("vlaform", new owners::VlaForm(context(), std::move(*search)));
  });
}

void ProgramNavigator::openLvComparison(std::int32_t lv) {
  guarded([&] {
    if (!twoVersionCheck(s_, dialogs_)) return;
    if (!compare_lv::ExistujeLVvObouVerzich(lv, s_.sada1, s_.sada2, dialogs_)) return;
    s_.lngCisloLV = lv;
    showInSlot<compare_lv::FrmHorNkn>([&] { return new compare_lv::FrmHorNkn(context(), lv); });
  });
}

std::string ProgramNavigator::summaryKey(std::int32_t lv) const {
  return std::to_string(lv) + "@" + std::to_string(s_.loadGeneration);
}

// A double-click on an LV box: the open summary of the same LV (of the data
// loaded now) comes to the front; otherwise the summary is shown anew.
void ProgramNavigator::openLvSummary(std::int32_t lv) {
  guarded([&] {
    if (!opens(results::LinkTarget::LvSummary) || !store::ExistujeLV(lv, s_.sada1, dialogs_)) return;
    s_.lngCisloLV = lv;
    const bool changed = s_.okna.ZmenaKlice("frmuhrnlv", summaryKey(lv));
    if (QWidget* open = shownSingle("frmuhrnlv"); open && !changed) {
      open->raise();
      open->activateWindow();
      return;
    }
    showSingle("frmuhrnlv", new owners::FrmUhrnLV(context(), lv));
  });
}

void ProgramNavigator::showLvSummary(std::int32_t lv) {
  s_.okna.UlozKlicFormulare("frmuhrnlv", summaryKey(lv));
  showSingle("frmuhrnlv", new owners::FrmUhrnLV(context(), lv));
}

bool ProgramNavigator::makeTerritoryCurrent(std::int64_t territoryCode) {
  bool current = false;
  guarded([&] {
    // The version dialogs of the mode, over the window whose code was
    // double-clicked; the hourglass only while the versions load.
    QtChoiceDialogs versions(s_.frmnKU, dialogs_, s_.places, QApplication::activeWindow());
    current = ui::makeTerritoryCurrent(s_, territoryCode, dialogs_, versions, showStatus_, platform::waitCursorSwitch());
  });
  followTerritory();
  return current;
}

void ProgramNavigator::followTerritory() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<results::ListWindow*>(w)) window->followLoadedData();
}

}  // namespace velan::ui
