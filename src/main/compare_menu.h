#pragma once
// The comparisons of two versions in the main window's menu "Časové
// horizonty": the parcel, owner, BPEJ, LV-list and easement changes, each
// the one window of its kind, closed and built anew by its command.
namespace velan::ui {

class FrmKatastr;

// Wires "Parcely" (mnuCasHorParc), "Vlastníci" (mnuCasHorVla, after the
// order dialog), "BPEJ" (mnuCasHorBpej), "Seznam LV" (mnuCasHorZm) and
// "Věcná břemena" (mnuCasHorVbr).
void wireComparisonCommands(FrmKatastr& w);

}  // namespace velan::ui
