#include "main/compare_menu.h"

#include "compare/qt/frm_hor_bpej.h"
#include "compare/qt/frm_hor_par.h"
#include "compare/qt/frm_hor_vla.h"
#include "compare/qt/frm_hor_zm.h"
#include "compare/qt/frm_tr_vla.h"
#include "compare_easements/qt/frm_hor_vbr.h"
#include "main/frm_katastr.h"
#include "main/navigator.h"
#include "session/session.h"
#include "session/shared_checks.h"

namespace velan::ui {

namespace {

// The checks of every comparison: a chosen territory, two versions.
bool comparisonChecks(FrmKatastr& w) {
  return territoryCheck(w.session(), w.dialogs()) && twoVersionCheck(w.session(), w.dialogs());
}

}  // namespace

void wireComparisonCommands(FrmKatastr& w) {
  // "Parcely": the parcel changes.
  w.setCommand("mnuCasHorParc", [&w] {
    if (!comparisonChecks(w)) return;
    w.navigator().showSingle("frmhorpar", new compare::FrmHorPar(w.navigator().context()));
  });
  // "Vlastníci": the order from frmTrVla ("Storno" opens nothing and leaves
  // an open owner comparison as it is), then the owner changes.
  w.setCommand("mnuCasHorVla", [&w] {
    if (!comparisonChecks(w)) return;
    const int mode = compare::FrmTrVla::ask(&w);
    if (mode == compare::kZruseno) return;
    w.navigator().showSingle("frmhorvla", new compare::FrmHorVla(w.navigator().context(), mode));
  });
  // "BPEJ": the changes of the BPEJ parts; the BPEJ selection is reset
  // before the checks and set to the KN parcels after them.
  w.setCommand("mnuCasHorBpej", [&w] {
    w.session().lngKodBPEJ = 0;
    if (!comparisonChecks(w)) return;
    w.session().lngKodBPEJ = 1;
    w.navigator().showSingle("frmhorbpej", new compare::FrmHorBpej(w.navigator().context()));
  });
  // "Seznam LV": the LVs touched by differences.
  w.setCommand("mnuCasHorZm", [&w] {
    if (!comparisonChecks(w)) return;
    w.navigator().showSingle("frmhorzm", new compare::FrmHorZm(w.navigator().context()));
  });
  // "Věcná břemena": the easements of the whole territory that differ; the
  // LV input is set to 1 (the window does not read it).
  w.setCommand("mnuCasHorVbr", [&w] {
    if (!comparisonChecks(w)) return;
    w.session().lngCisloLV = 1;
    w.navigator().showSingle("frmhorvbr", new compare_easements::FrmHorVbr(w.navigator().context()));
  });
}

}  // namespace velan::ui
