#pragma once
// The territory and version choice of the main window's menu "Výběr
// katastrálního území", without widgets: the three commands set the version
// mode, close the result windows, let the user pick the territory, find its
// municipality and district, obtain the version(s) and load them into table
// sets 1 and 2; the status bar tells what is loaded.
#include "session/window_slots.h"
#include "store/territory.h"

namespace velan::ui {

// The dialogs of the choice, shown modally: the territory picker and the two
// version dialogs.
class TerritoryChoiceDialogs : public store::VersionDialogs {
 public:
  // The territory picker: "O.K." sets the chosen territory; "Storno" keeps a
  // territory chosen before, or leaves none.
  virtual void pickTerritory(store::TerritoryState& st) = 0;
};

// The three commands: mnuJednaVerze (Newest), mnuCasovaVerze (Dated),
// mnuDveCasoveVerze (Two).
enum class VersionMode { Newest, Dated, Two };

// Sets blnPoslVerze and blnDveVerze for the command (the two-version
// command first empties strVerze2). Returns whether the menu "Časové
// horizonty" is enabled: exactly in two-version mode.
bool setVersionMode(store::TerritoryState& st, VersionMode mode);

// VyberKUVerze: the choice. `ctx.versionDialogs` is normally `dialogs`.
// Returns true when a territory was loaded.
bool VyberKUVerze(const store::TerritoryContext& ctx, WindowSlots& slots, TerritoryChoiceDialogs& dialogs);

}  // namespace velan::ui
