#include "session/territory_choice.h"

#include <stdexcept>

#include "platform/values.h"
#include "session/session.h"
#include "store/catalogue.h"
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

bool VyberKUVerze(const store::TerritoryContext& ctx, WindowSlots& slots, TerritoryChoiceDialogs& dialogs) {
  store::TerritoryState& st = ctx.state;
  const store::LoadedTerritory before = store::LoadedTerritory::of(ctx);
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

namespace {

// The switch asks no version dialog: it always takes the newest version.
class NoVersionDialogs : public store::VersionDialogs {
 public:
  void chooseDatedVersion(store::TerritoryState&) override {}
  void chooseTwoVersions(store::TerritoryState&) override {}
};

}  // namespace

bool makeTerritoryCurrent(Session& s, std::int64_t territoryCode, platform::Dialogs& dialogs,
                          const std::function<void(const std::string&)>& showStatus) {
  const std::string code = store::territoryCodeText(territoryCode);
  const int row = store::territoryRow(s.matTabKU, territoryCode);
  if (row == 0) {
    dialogs.message("Katastrální území " + code + " neexistuje.");
    return false;
  }
  // The chosen territory as the picker would set it, on a copy of the state.
  store::TerritoryState next = s;
  store::chooseTerritoryRow(next, s.matTabKU, row);
  next.blnPoslVerze = true;
  next.blnDveVerze = false;
  const std::filesystem::path dataFolder = store::dataFolderOf(s.strCestaKoren);
  if (!store::VyberPoslVerzi(next, dataFolder, dialogs)) return false;
  store::TableSet loaded;
  try {
    store::NactiVerziKU(loaded, 1, territoryCode, next.strVerze1, false, {s.vCestaProgramu, s.strCestaKoren});
  } catch (const std::exception& e) {
    dialogs.message(store::loadFailedText(code, next.strVerze1, e.what()));
    return false;
  }
  // The load succeeded: commit.
  next.strNazevKU = next.strVybrNazevKU;
  next.lngKodKU = territoryCode;
  next.strVerze2.clear();
  next.strVybrVerze1.clear();
  next.strVybrVerze2.clear();
  next.strKodNactenehoKU = code;
  next.loadGeneration = s.loadGeneration + 1;
  static_cast<store::TerritoryState&>(s) = next;
  s.sada1 = std::move(loaded);
  s.sada2.clear();
  NoVersionDialogs none;
  const store::TerritoryContext ctx{s, s.sada1, s.sada2, s.matTabKU, s.matOkresObec, s.matOkresy,
                                    {s.vCestaProgramu, s.strCestaKoren}, dialogs, none, showStatus, {}};
  store::NajdiObecKU(ctx, true);
  ctx.setStatus(store::statusOneVersion(s.strNazevKU, s.strVerze1));
  return true;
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
  const store::StoreSite site{s.vCestaProgramu, s.strCestaKoren};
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
