#include "main/owners_menu.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>

#include "lv/lv_extract.h"
#include "main/frm_katastr.h"
#include "session/shared_checks.h"
#include "session/startup.h"
#include "main/navigator.h"
#include "owners/qt/frm_uhrn_lv.h"
#include "owners/qt/vla_form.h"
#include "owners/qt/vla_form_all.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"
#include "platform/values.h"
#include "results/all_territory_table.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

namespace {

// The owner list of the menu: the search of the mode, then its one window.
void showOwnerList(FrmKatastr& w, int mode, std::string key) {
  auto search = owners::checkedOwnerSearch(mode, std::move(key), w.navigator().data(), w.dialogs());
  if (!search) return;
  w.navigator().showSingle("vlaform", new owners::VlaForm(w.navigator().context(), std::move(*search)));
}

// The search over all territories with the main window's progress bar;
// no command starts meanwhile. No table or nothing found: its message, no
// window.
void searchAllTerritories(FrmKatastr& w) {
  platform::Dialogs& dialogs = w.dialogs();
  const auto version =
      results::checkedAllTerritoryVersion(*w.session().places, results::AllTerritoryKind::Opsub, dialogs);
  if (!version) return;
  const std::string answer = dialogs.input(owners::kZadejPrijmeni, owners::kVyberPrijmeni);
  if (answer.empty()) return;

  std::optional<owners::AllOwnerSearch> found;
  NewestVersion newest;
  w.withProgress(owners::kHledaniVsechKU, [&](const std::function<void(double)>& progress) {
    found = owners::checkedAllTerritorySearch(w.navigator().data(), *version, answer, dialogs, progress,
                                              [&](const platform::Folder& held) { newest = newestVersionOf(held); });
  });
  if (!found) return;
  // The date the window shows is of the store the table was read from.
  takeNewestVersion(w.session(), newest);
  sayNewestDateUnknown(w.session(), dialogs);
  w.navigator().showSingle("vlaformall", new owners::VlaFormAll(w.navigator().context(), std::move(*found), answer));
}

}  // namespace

void wireOwnerCommands(FrmKatastr& w) {
  // "podle příjmení" and "podle rodného čísla/IČO": the text, its owners,
  // then the list.
  w.setCommand("mnuVla", [&w] {
    if (!territoryCheck(w.session(), w.dialogs())) return;
    const std::string answer = w.dialogs().input(owners::kZadejPrijmeni, owners::kVyberPrijmeni);
    if (!answer.empty()) showOwnerList(w, owners::kPodleJmena, answer);
  });
  w.setCommand("mnuRCICO", [&w] {
    if (!territoryCheck(w.session(), w.dialogs())) return;
    const std::string answer = w.dialogs().input(owners::kZadejRC, owners::kVyberRC);
    if (!answer.empty()) showOwnerList(w, owners::kPodleRC, answer);
  });
  // "Seznam (LV)" and "Rejstřík (příjmení/název)": every owner.
  w.setCommand("mnuSeznam", [&w] {
    if (territoryCheck(w.session(), w.dialogs())) showOwnerList(w, owners::kSeznam, "");
  });
  w.setCommand("mnuRejstrik", [&w] {
    if (territoryCheck(w.session(), w.dialogs())) showOwnerList(w, owners::kRejstrik, "");
  });
  // "podle příjmení/názvu ze všech KÚ": no territory needed.
  w.setCommand("mnuVlaAll", [&w] { searchAllTerritories(w); });
  // "Úhrnné údaje LV": the LV number once (an answer that is no number ends
  // the command), its existence, then the one summary window.
  w.setCommand("mnuUhrnLV", [&w] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    s.lngCisloLV = 0;
    const std::string answer = dialogs.input(lv::kZadejLV, lv::kVyberLV);
    if (answer.empty() || !platform::isNumeric(answer)) return;
    const auto number = platform::toLong(answer);
    if (!number) return;
    s.lngCisloLV = *number;
    if (!store::ExistujeLV(s.lngCisloLV, s.sada1, dialogs)) return;
    w.navigator().showLvSummary(s.lngCisloLV);
  });
}

}  // namespace velan::ui
