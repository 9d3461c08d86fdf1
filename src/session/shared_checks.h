#pragma once
// The shared existence checks that commands and result windows run before
// they open a window: a parcel, an owner by name, an owner by birth number
// or IČO, and rows of the BPEJ parts. Each reports absence in a message
// titled "Chyba výběru" and returns false; the caller then opens nothing.
#include <string>

#include "platform/dialogs.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"
#include "store/territory.h"

namespace velan::ui {

// The check of every command on the chosen territory: false after the
// message "Není vybráno katastrální území." when none is chosen.
using store::territoryCheck;

// The check of the comparison commands ("Časové horizonty") after the
// territory check: false after the message kNejsou2Verze when two versions
// are not chosen and loaded.
inline constexpr const char* kNejsou2Verze = "Nejsou vybrána 2 katastrální území";
bool twoVersionCheck(const store::TerritoryState& s, platform::Dialogs& dialogs);

// True when a routine's result is the single empty cell (nothing found).
bool isEmptyResult(const store::Table& t);

// The parcel of a designation in the loaded territory; message
// "V daném KU neexistuje parcela tohoto parcelního čísla ".
bool ExistujeParcela(const std::string& designation, const store::TableSet& sada1, platform::Dialogs& dialogs);

// The message when no owner of a name is found.
inline constexpr const char* kNeexistujeVlastnik = "Neexistuje vlastník tohoto jména";

// Owners by surname or name (search mode 1, joint ownerships also through
// either partner's surname) into matVlastnici and matRadkyA; message
// "Neexistuje vlastník tohoto jména" also when no one found owns anything
// (the owner list would show no row).
bool ExistujeVlastnikJmeno(const std::string& text, const store::TableSet& sada1, const store::LvIndexes& ix,
                           platform::Dialogs& dialogs, store::Table& matVlastnici, store::Table& matRadkyA);

// Owners by birth number or IČO (mode 2, joint ownerships also through
// either partner's birth number); every "/" is removed from `text` (found
// or not); message "Neexistuje vlastník s tímto rodným číslem".
bool ExistujeVlastnikRC(std::string& text, const store::TableSet& sada1, const store::LvIndexes& ix,
                        platform::Dialogs& dialogs, store::Table& matVlastnici, store::Table& matRadkyA);

// BPEJ rows of a selection code (0 all rows, 1 KN parcels, 2 ZE parcels,
// otherwise a BPEJ code) into matVyberBDP. Messages: none for code 0,
// "Parcely KN v tabulce BDP neexistují ", "Parcely ZE v tabulce BDP
// neexistují ", "Kód BPEJ v tabulce BDP neexistuje ".
bool ExistujeBDP(int code, const store::TableSet& sada1, platform::Dialogs& dialogs, store::Table& matVyberBDP);

}  // namespace velan::ui
