#pragma once
// The program-wide state: the settings that start-up sets, the paths, the
// code lists and start-up tables, the chosen territory and the query inputs.
// One Session object lives for the whole run; windows and routines receive
// it. Members keep the names the rest of the program knows them by.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "session/territory_picker.h"
#include "session/window_slots.h"
#include "store/codelists.h"
#include "store/table.h"
#include "store/table_set.h"
#include "store/territory.h"

namespace velan::ui {

// The chosen and the loaded territory, the version mode, the version ids
// and the status text come from store::TerritoryState (blnPoslVerze,
// blnDveVerze, strVybrNazevKU, strVybrKodKU, strVybrPoradiKU,
// strVybrKodObceKU, strNazevKU, lngKodKU, intIndexObce, strVerze1,
// strVerze2, strVybrVerze1, strVybrVerze2, territoryChosen()).
struct Session : store::TerritoryState {
  // --- settings (start values; start-up sets them again) ---
  // Fixed decisions that no member carries: the all-territory tables are
  // the undated "tt.d05"/"tt.d06"; result windows are modeless; a drill-down
  // opens a new window in a slot; link cells have the one link colour
  // platform::kLinkRgb; academic titles are store::kTituly.
  std::string strPlatformaOS;  // platform code for the report writer's row layout ("2")
  std::vector<std::string> strPredponyParcel;  // 0..9 parcel-number prefix by parcel kind
  std::vector<std::string> strMalaSlova;       // 0..8 small words of territory names (0 empty)

  // --- paths (UTF-8, "/" as separator) ---
  std::string strCestaKoren;   // data root: first line of "cesty.dat", one trailing separator removed
  std::string strCestaData;    // strCestaKoren + "/data/"
  std::filesystem::path vCestaProgramu;  // the program folder
  // The folders start-up opened: the program folder, the data root and the
  // user's own places (store/places.h).
  std::shared_ptr<const store::Places> places;

  // --- code lists and start-up tables ---
  store::CodeListCollection colCiselniky;   // "cisel.dat" (the list DOPLKOD)
  store::CodeListCollection colCiselniky1;  // "cisel1.dat" (the imported code lists)
  store::Table matTypyPrav;                 // right types by code (field, code)
  store::Table matTabKU;      // territories: 0 municipality code, 1 code, 2 row number, 3 name
  store::Table matOkresy;     // districts: 1 region, 2 municipality count, 3 name, 4 code
  store::Table matOkresObec;  // municipalities (rows 1..n) and the current district (row 0)
  bool blnDatabaze = false;   // a database exists (start-up found and read its tables)
  std::string strPoslVerze;   // newest version id in "verzeKU.txt"
  // Why the newest version's date cannot be shown (the list missing,
  // naming no version, unreadable): the message the windows that show the
  // date give instead (messageNewestDateUnknown); empty when it can.
  std::string newestDateUnknown;
  // Where the version list and the territory folders disagree (the
  // territories whose rows the windows over all territories may hold of
  // another version than they open at): what those windows say at every
  // opening (messageVersionListDisagrees); empty where they agree.
  std::string versionListDisagrees;

  // --- the loaded territory: table sets 1 and 2 ---
  store::TableSet sada1;  // the chosen version; every query reads it
  store::TableSet sada2;  // the second version of the comparisons
  // --- territory picker (frmnKU), its list matSeznamKU (0 code, 1 ordinal,
  // 2 display name; rows 0..n-1), and the result-window registry ---
  TerritoryPicker frmnKU;
  store::Table matSeznamKU;
  WindowSlots okna;

  // --- query inputs that the menu commands set ---
  std::int32_t lngCisloLV = 0;  // LV number
  std::string strCisloParcely;  // parcel designation
  std::int32_t lngKodBPEJ = 0;  // BPEJ selection or code

  // Link colour as RGB (0xRRGGBB).
  std::uint32_t linkRgb() const { return platform::kLinkRgb; }
  // Server mode: the data root is not the program folder.
  bool serverMode() const;
};

// Status-bar text while no territory is chosen.
inline constexpr std::string_view kNoTerritory = "Katastrální území: nevybráno";

}  // namespace velan::ui
