#include "session/territory_choice.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/values.h"
#include "session/session.h"
#include "session/startup.h"
#include "store/places.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/loader.h"
#include "store/store_layout.h"
#include "store/territory.h"

namespace velan::ui {

bool setVersionMode(store::TerritoryState& st, VersionMode mode) {
  st.blnPoslVerze = mode == VersionMode::Newest;
  st.blnDveVerze = mode == VersionMode::Two;
  if (st.blnDveVerze) st.strVerze2.clear();
  return st.blnDveVerze;
}

bool VyberKUVerze(const store::TerritoryContext& ctx, WindowSlots& slots, TerritoryChoiceDialogs& dialogs,
                  VersionMode mode) {
  store::TerritoryState& st = ctx.state;
  // What a load that fails puts back: the territory with the mode (and the
  // versions) it was loaded in.
  const store::LoadedTerritory before = store::LoadedTerritory::of(ctx);
  setVersionMode(st, mode);
  slots.ZrusFormulare();
  dialogs.pickTerritory(st);
  st.strNazevKU = st.strVybrNazevKU;
  const auto code = st.strVybrPoradiKU.empty() ? std::nullopt : platform::toDouble(st.strVybrKodKU);
  st.lngKodKU = code ? static_cast<std::int64_t>(*code) : 0;
  if (st.strNazevKU.empty()) {
    ctx.setStatus(std::string(store::kNoTerritoryStatus));
    return false;
  }
  ctx.setStatus(store::statusPicked(st.strNazevKU));
  store::NajdiObecKU(ctx, true);
  return store::ObtainAndLoadVersions(ctx, before);
}

bool NoVersionDialogs::chooseDatedVersion(store::TerritoryState& st) {
  st.strVerze1.clear();
  st.forgetChosen();
  return true;
}

bool NoVersionDialogs::chooseTwoVersions(store::TerritoryState& st) {
  st.strVybrVerze1.clear();
  st.strVybrVerze2.clear();
  return true;
}

std::optional<store::Table> territoriesNow(const store::Places* places) {
  if (!places) return std::nullopt;
  try {
    return places->readStore([](const platform::Folder& data) { return readTerritoryTables(data.here()).matTabKU; });
  } catch (const std::exception&) {
    // Not to be told: what the list lacks is not in the list.
  }
  return std::nullopt;
}

std::string addedAfterStartUpWords(std::int64_t territoryCode) {
  return "Katastrální území " + store::territoryCodeText(territoryCode) +
         " přibylo do databáze až po spuštění programu.\r\nChcete-li s ním pracovat, spusťte program znovu.";
}

std::optional<std::string> addedAfterStartUpText(const store::Places* places, std::int64_t territoryCode) {
  const std::optional<store::Table> now = territoriesNow(places);
  if (now && store::territoryRow(*now, territoryCode) != 0) return addedAfterStartUpWords(territoryCode);
  return std::nullopt;
}

namespace {
// What is said of a territory that the territory list of the start-up does
// not name: one that the store's territory table names now was added by an
// import after the start-up (the list is read once); else it does not exist.
std::string unknownTerritoryText(const Session& s, std::int64_t territoryCode) {
  if (auto added = addedAfterStartUpText(s.places.get(), territoryCode)) return *std::move(added);
  return "Katastrální území " + store::territoryCodeText(territoryCode) + " neexistuje.";
}
}  // namespace

bool makeTerritoryCurrent(Session& s, std::int64_t territoryCode, platform::Dialogs& dialogs,
                          store::VersionDialogs& versions, const std::function<void(const std::string&)>& showStatus,
                          const std::function<void(bool)>& busy) {
  const int row = store::territoryRow(s.matTabKU, territoryCode);
  if (row == 0) {
    dialogs.message(unknownTerritoryText(s, territoryCode));
    return false;
  }
  const store::TerritoryContext ctx{s,         s.sada1, s.sada2, s.matTabKU, s.matOkresObec, s.matOkresy,
                                    {s.vCestaProgramu, s.strCestaKoren, s.places}, dialogs, versions, showStatus, busy};
  // The territory chosen as the territory list names it; the switch then
  // goes as the choice does, without the picker and without closing windows.
  store::chooseTerritoryRow(s, s.matTabKU, row);
  // Its name as the territory list shows it.
  if (row - 1 <= s.matSeznamKU.lastRecord())
    s.strVybrNazevKU = s.matSeznamKU.get(store::col::SeznamKU::NAZEV, row - 1);
  return store::PrepniKU(ctx);
}

bool loadTwoVersions(Session& s, const std::string& shown1, const std::string& shown2, platform::Dialogs& dialogs) {
  const std::string id1 = store::versionIdFromText(shown1), id2 = store::versionIdFromText(shown2);
  if (id1.size() != 6) throw std::invalid_argument("chybné datum verze: " + shown1);
  if (id2.size() != 6) throw std::invalid_argument("chybné datum verze: " + shown2);
  s.blnPoslVerze = false;
  s.blnDveVerze = true;
  s.strVerze1 = id1;
  s.strVerze2 = id2;
  s.strVybrVerze1 = shown1;
  s.strVybrVerze2 = shown2;
  const store::StoreSite site{s.vCestaProgramu, s.strCestaKoren, s.places};
  std::string loading = s.strVerze1;
  try {
    store::NactiVerziKU(s.sada1, 1, s.lngKodKU, s.strVerze1, true, site);
    loading = s.strVerze2;
    store::NactiVerziKU(s.sada2, 2, s.lngKodKU, s.strVerze2, true, site);
  } catch (const std::exception& e) {
    dialogs.message(store::loadFailedText(store::territoryCodeText(s.lngKodKU), loading, e.what()));
    return false;
  }
  ++s.loadGeneration;
  return true;
}

}  // namespace velan::ui
