#include "main/bpej_menu.h"

#include "bpej_buildings/qt/bpej_forms.h"
#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "results/all_territory_table.h"
#include "results/qt/frm_vyb_par.h"
#include "session/shared_checks.h"
#include "session/startup.h"

namespace velan::ui {

namespace {

using bpej_buildings::BpejForm;
using bpej_buildings::BpejFormAll;
using bpej_buildings::BpejSelection;

// A BPEJ code asked with `prompt` (it becomes lngKodBPEJ), then the filter
// dialog for the BPEJ list of the territory or of all territories
// (`typVyberu`): nothing when the answer is empty or not a number (after its
// message), or the dialog was cancelled.
std::optional<std::pair<BpejSelection, results::ParcelFilter>> askQuery(FrmKatastr& w, const char* prompt,
                                                                       int typVyberu) {
  Session& s = w.session();
  const std::string answer = w.dialogs().input(prompt, bpej_buildings::kVyberKoduBpej);
  if (answer.empty()) return std::nullopt;
  const auto code = results::bpejCodeOf(answer);
  if (!code) {
    w.dialogs().message(bpej_buildings::kChybnyKodBpej);
    return std::nullopt;
  }
  s.lngKodBPEJ = *code;
  const results::ParcelFilter filter = results::askParcelFilter(typVyberu, s.colCiselniky1, w.dialogs(), &w);
  if (filter.cancelled()) return std::nullopt;
  return std::pair(BpejSelection::typed(*code), filter);
}

void showList(FrmKatastr& w, BpejSelection sel, const results::ParcelFilter& filter) {
  ProgramNavigator& nav = w.navigator();
  nav.showSingle("bpejform", new BpejForm(nav.context(), sel, filter));
}

// The KN or ZE list of the menu: every numbering kind, building and land
// parcels; the ZE list only when there are ZE parts.
void showKnZeList(FrmKatastr& w, std::int32_t selection) {
  Session& s = w.session();
  s.lngKodBPEJ = 0;
  if (!territoryCheck(s, w.dialogs())) return;
  s.lngKodBPEJ = selection;
  const BpejSelection sel = BpejSelection::typed(selection);
  if (!bpej_buildings::bpejListOpens(s.sada1, sel, false, w.dialogs())) return;
  showList(w, sel, {});
}

// The read of the all-territory table with the main window's progress bar;
// the menus stay locked meanwhile. A damaged table gives its message and
// nothing.
std::optional<bpej_buildings::AllBpejRead> readAllTerritories(FrmKatastr& w, const std::string& version,
                                                              const BpejSelection& sel,
                                                              const results::ParcelFilter& filter) {
  const SessionData& data = w.navigator().data();
  std::optional<bpej_buildings::AllBpejRead> read;
  NewestVersion newest;
  w.withProgress(bpej_buildings::kHledaniBpejVse, [&](const std::function<void(double)>& progress) {
    try {
      results::readAllTerritoryTable(
          data, results::AllTerritoryKind::Bdp, version,
          [&](const platform::Location& file) {
            read = bpej_buildings::readAllTerritoryBpej(file, sel, filter, data.colCiselniky1(), progress);
          },
          [&](const platform::Folder& held) { newest = newestVersionOf(held); });
    } catch (const results::AllTerritoryError& e) {
      w.dialogs().message(e.what());
    }
  });
  // The date the window shows is of the store the table was read from.
  if (read) takeNewestVersion(w.session(), newest);
  return read;
}

}  // namespace

void wireBpejCommands(FrmKatastr& w) {
  // "Parcely se zadaným kódem BPEJ ze všech KÚ": no territory needed; the
  // newest all-territory table (none: the command ends with a message naming
  // it), the code, the filter, then the one window anew.
  w.setCommand("mnuKodAllBPEJ", [&w] {
    Session& s = w.session();
    const auto version = results::checkedAllTerritoryVersion(*s.places, results::AllTerritoryKind::Bdp, w.dialogs());
    if (!version) return;
    s.lngKodBPEJ = 0;
    const auto query = askQuery(w, bpej_buildings::kZadejKodBpejVse, results::kVyberBpejVse);
    if (!query) return;
    const auto& [sel, filter] = *query;
    const auto read = readAllTerritories(w, *version, sel, filter);
    if (!read) return;
    sayNewestDateUnknown(s, w.dialogs());
    ProgramNavigator& nav = w.navigator();
    nav.showSingle("bpejformall", new BpejFormAll(nav.context(), sel, filter, *read));
  });
  // "Parcely se zadaným kódem BPEJ": the code (0, 1 and 2 select every
  // part, KN and ZE), the filter, the existence check, then the one window.
  w.setCommand("mnuKodBpej", [&w] {
    Session& s = w.session();
    s.lngKodBPEJ = 0;
    if (!territoryCheck(s, w.dialogs())) return;
    const auto query = askQuery(w, bpej_buildings::kZadejKodBpej, results::kVyberBpej);
    if (!query) return;
    if (!bpej_buildings::bpejListOpens(s.sada1, query->first, true, w.dialogs())) return;
    showList(w, query->first, query->second);
  });
  // "Soupis parcel KN s kódy BPEJ" and "Soupis parcel ZE s kódy BPEJ".
  w.setCommand("mnuKnBPEJ", [&w] { showKnZeList(w, 1); });
  w.setCommand("mnuZeBPEJ", [&w] { showKnZeList(w, 2); });
  // "Statistika BPEJ": the open statistics close, and open anew when the
  // loaded version has BPEJ parts.
  w.setCommand("mnuBPEJsum", [&w] {
    Session& s = w.session();
    if (!territoryCheck(s, w.dialogs())) return;
    s.lngKodBPEJ = 0;
    ProgramNavigator& nav = w.navigator();
    if (QWidget* open = nav.shownSingle("bpejsum")) open->close();
    if (!bpej_buildings::bpejStatisticsExist(s.sada1, w.dialogs())) return;
    nav.showSingle("bpejsum", new bpej_buildings::Bpejsum(nav.context()));
  });
}

}  // namespace velan::ui
