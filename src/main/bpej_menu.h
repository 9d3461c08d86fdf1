#pragma once
// The menu "BPEJ": the parcels of a BPEJ code in all territories, in the
// chosen territory, the KN and ZE parcels with BPEJ codes, and the BPEJ
// statistics.
namespace velan::ui {

class FrmKatastr;

// Wires the commands of the menu "BPEJ" (mnuKodAllBPEJ, mnuKodBpej,
// mnuKnBPEJ, mnuZeBPEJ, mnuBPEJsum).
void wireBpejCommands(FrmKatastr& w);

}  // namespace velan::ui
