#include "main/parcel_menu.h"

#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "parcels/database_statistics.h"
#include "parcels/parcel_list_file.h"
#include "parcels/qt/frm_par_cis.h"
#include "parcels/qt/frm_par_xls.h"
#include "parcels/qt/frm_soup_par.h"
#include "parcels/qt/p_form.h"
#include "platform/qt/window_helpers.h"
#include "results/qt/frm_vyb_par.h"
#include "session/session.h"
#include "session/shared_checks.h"

namespace velan::ui {

void wireParcelCommands(FrmKatastr& w) {
  // "hledání podle parcelního čísla": the designation from the parcel
  // number dialog (which checks that the parcel exists; empty when
  // cancelled), then the menu's one parcel window, closed and shown anew.
  w.setCommand("mnuParcely", [&w] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    const std::string designation = parcels::FrmParCis::ask(
        0, dialogs, [&](const std::string& d) { return ExistujeParcela(d, s.sada1, dialogs); }, &w);
    s.strCisloParcely = designation;
    if (designation.empty()) return;
    w.navigator().showSingle("pform", new parcels::PForm(w.navigator().context(), designation));
  });
  // "Statistika parcel v KÚ": the statistics window, computed anew.
  w.setCommand("mnupsum", [&w] {
    if (!territoryCheck(w.session(), w.dialogs())) return;
    w.navigator().showParcelStatistics();
  });
}

namespace {
// The parcel number dialog in its comparison mode (KN parcels only), with
// the existence check in the loaded version; empty when cancelled.
std::string askKnParcel(FrmKatastr& w) {
  Session& s = w.session();
  platform::Dialogs& dialogs = w.dialogs();
  return parcels::FrmParCis::ask(
      1, dialogs, [&](const std::string& d) { return ExistujeParcela(d, s.sada1, dialogs); }, &w);
}
}  // namespace

void wireParcelListCommands(FrmKatastr& w) {
  // "Srovnávací sestavení s parcelou KN": a KN parcel from the parcel
  // number dialog, then the one parcel list window as the comparison list
  // around it; its "Nový výběr" asks the dialog again.
  w.setCommand("mnuSrovSest", [&w] {
    if (!territoryCheck(w.session(), w.dialogs())) return;
    parcels::SoupParInputs in;
    in.ParCis = askKnParcel(w);
    if (in.ParCis.empty()) return;
    in.filter.intSelParOption1 = in.filter.intSelParOption2 = 10;
    w.navigator().showSingle("frmsouppar", new parcels::FrmSoupPar(w.navigator().context(), in,
                                                                   [&w] { return askKnParcel(w); }));
  });

  // "Soupis parcel v KÚ": the filter dialog for the parcel list; unless it
  // was cancelled, the one parcel list window closes and opens anew.
  w.setCommand("mnuSoupPar", [&w] {
    Session& s = w.session();
    if (!territoryCheck(s, w.dialogs())) return;
    parcels::SoupParInputs in;
    in.filter = results::askParcelFilter(1, s.colCiselniky1, w.dialogs(), &w);
    if (in.filter.cancelled()) return;
    w.navigator().showSingle("frmsouppar", new parcels::FrmSoupPar(w.navigator().context(), in));
  });

  // "Informace o vybraných parcelách (zadaných v souboru typu XLS nebo
  // TXT)": the list file, its entries matched to the loaded parcels, then
  // the listed parcels' window anew. A file that gives no entry, or too
  // many, is reported and the open window stays. Entries that are no parcel
  // numbers and entries that name no parcel are told in one message before
  // the window opens; when nothing matched, the message alone is shown and
  // the open window stays.
  w.setCommand("ParXls", [&w] {
    Session& s = w.session();
    platform::Dialogs& dialogs = w.dialogs();
    if (!territoryCheck(s, dialogs)) return;
    const auto path = dialogs.openFile(platform::FileKind::ParcelList, {}, parcels::kParcelListFilter);
    if (!path) return;
    parcels::ParcelListMatch match;
    {
      const platform::WaitCursor busy;
      const parcels::ParcelListEntries read = parcels::readParcelListFile(*path);
      if (!read.ok) {
        dialogs.message(read.message);
        return;
      }
      match = parcels::matchParcelList(read.entries, s.sada1);
    }
    w.navigator().showSingle("frmparxls", new parcels::FrmParXls(w.navigator().context(), match));
  });

  // "Statistika parcel v databázi": no territory needed; every territory's
  // newest version counted into the workbook in the data folder, without
  // touching the loaded territory; the user is told where it is, or why it
  // failed.
  w.setCommand("StatPar", [&w] {
    Session& s = w.session();
    parcels::StatistikaParcelResult res;
    {
      const platform::WaitCursor busy;
      res = parcels::StatistikaParcel({s.places, {}});
    }
    w.dialogs().message(res.message);
  });
}

}  // namespace velan::ui
