#pragma once
// The territory and version choice of the main window's menu "Výběr
// katastrálního území", without widgets: the three commands set the version
// mode, close the result windows, let the user pick the territory, find its
// municipality and district, obtain the version(s) and load them into table
// sets 1 and 2; the status bar tells what is loaded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/dialogs.h"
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

// VyberKUVerze: the command of `mode`: sets the mode (setVersionMode), then
// the choice. `ctx.versionDialogs` is normally `dialogs`. Returns true when
// a territory was loaded. A version that cannot be loaded puts back the
// territory loaded before together with the mode it was loaded in (its
// status names its versions); without a territory before, the mode of the
// command stays, as after a cancelled choice. "Časové horizonty" follows
// the mode in force afterwards (st.blnDveVerze).
bool VyberKUVerze(const store::TerritoryContext& ctx, WindowSlots& slots, TerritoryChoiceDialogs& dialogs,
                  VersionMode mode);

// What is said of the territory `territoryCode` that the start-up's
// territory list does not name, where the store (`places`, reached afresh)
// names it now: an import added it after the start-up (the list is read
// once), and the program is to be started again to work with it. Nothing
// where the store does not name it or cannot be read (or no store is
// given).
std::optional<std::string> addedAfterStartUpText(const store::Places* places, std::int64_t territoryCode);
// The words of it, of a territory known to be such.
std::string addedAfterStartUpWords(std::int64_t territoryCode);
// The store's territories as they stand now (`places` reached afresh), laid
// out as the start-up lays out Session::matTabKU; nothing where the store
// cannot be read (or no store is given).
std::optional<store::Table> territoriesNow(const store::Places* places);

struct Session;

// Makes the territory of a six-digit code current, as a double-click on a
// territory code of a result window over all territories asks for it: in
// the version mode the user chose, through that mode's dialog (`versions`:
// two versions, or one dated version; the newest needs none), loaded into
// table set 1 (and set 2 in two-version mode); no window is closed and the
// mode stays. The status (`showStatus`) follows; `busy` (optional) shows
// the hourglass while the versions load, not while a dialog waits.
// A cancelled dialog or a territory without a version leaves no territory
// chosen ("Katastrální území: nevybráno") with the table sets as they were;
// a version that cannot be loaded is reported and the territory loaded
// before stays current; an unknown code is reported and changes nothing.
// True when the territory is current.
bool makeTerritoryCurrent(Session& s, std::int64_t territoryCode, platform::Dialogs& dialogs,
                          store::VersionDialogs& versions,
                          const std::function<void(const std::string&)>& showStatus = {},
                          const std::function<void(bool)>& busy = {});

// The version dialogs of a run without a user (window-dump, tests that
// take the newest version): asked, each answers as its "Storno" does.
class NoVersionDialogs : public store::VersionDialogs {
 public:
  bool chooseDatedVersion(store::TerritoryState& st) override;
  bool chooseTwoVersions(store::TerritoryState& st) override;
};

// Loads two dated versions of the current territory into table sets 1 and 2
// as the two-version choice loads them, for a headless run (window-dump,
// tests): the versions as the version dialog shows their dates
// ("05.11.21"; the same date may be given twice). A date that is no date
// throws std::invalid_argument; a load that fails is reported
// (store::loadFailedText) and leaves the sets partly loaded: false then.
bool loadTwoVersions(Session& s, const std::string& shown1, const std::string& shown2, platform::Dialogs& dialogs);

}  // namespace velan::ui
