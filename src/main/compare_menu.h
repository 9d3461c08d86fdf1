#pragma once
// The comparisons of two versions in the main window's menu "Časové
// horizonty": the parcel, owner, BPEJ and LV-list changes, each the one
// window of its kind, closed and built anew by its command.
namespace velan::ui {

class FrmKatastr;

// Wires "Parcely" (mnuCasHorParc), "Vlastníci" (mnuCasHorVla, after the
// order dialog), "BPEJ" (mnuCasHorBpej) and "Seznam LV" (mnuCasHorZm).
void wireComparisonCommands(FrmKatastr& w);

}  // namespace velan::ui
