#include "session/territory_choice.h"

#include "platform/values.h"

namespace velan::ui {

bool setVersionMode(store::TerritoryState& st, VersionMode mode) {
  st.blnPoslVerze = mode == VersionMode::Newest;
  st.blnDveVerze = mode == VersionMode::Two;
  if (st.blnDveVerze) st.strVerze2.clear();
  return st.blnDveVerze;
}

bool VyberKUVerze(const store::TerritoryContext& ctx, WindowSlots& slots, TerritoryChoiceDialogs& dialogs) {
  store::TerritoryState& st = ctx.state;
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
  return store::ObtainAndLoadVersions(ctx);
}

}  // namespace velan::ui
