#pragma once
// The parcel commands of the main window's menu "Parcely": the parcel by its
// number (the parcel number dialog, then the one parcel window of the menu),
// the parcel statistics of the territory (built anew), the parcel list with
// its filter dialog or as the comparison list around a KN parcel, the
// parcels of a list file.
namespace velan::ui {

class FrmKatastr;

// Wires "hledání podle parcelního čísla" (mnuParcely) and "Statistika
// parcel v KÚ" (mnupsum).
void wireParcelCommands(FrmKatastr& w);
// Wires "Srovnávací sestavení s parcelou KN" (mnuSrovSest), "Soupis
// parcel v KÚ" (mnuSoupPar) and "Informace o vybraných parcelách
// (zadaných v souboru typu XLS nebo TXT)" (ParXls) and "Statistika parcel
// v databázi" (StatPar).
void wireParcelListCommands(FrmKatastr& w);

}  // namespace velan::ui
