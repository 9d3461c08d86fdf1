#pragma once
// The parcel commands of the main window's menu "Parcely": the parcel list
// with its filter dialog, the parcels of a list file.
namespace velan::ui {

class FrmKatastr;

// Wires "Soupis parcel v KÚ" (mnuSoupPar) and "Informace o vybraných
// parcelách (zadaných v souboru typu XLS nebo TXT)" (ParXls).
void wireParcelListCommands(FrmKatastr& w);

}  // namespace velan::ui
