#include "store/territory.h"

#include "platform/files.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/store_layout.h"

namespace velan::store {

std::string statusPicked(const std::string& name) {
  return platform::charCount(name) > 11 ? "KÚ: " + name : "Katastrální území: " + name;
}

std::string statusOneVersion(const std::string& name, const std::string& verze1) {
  return "KÚ: " + name + " " + versionText(verze1);
}

std::string statusTwoVersions(const std::string& name, const std::string& verze1, const std::string& verze2) {
  return statusOneVersion(name, verze1) + "  " + versionText(verze2);
}

std::string DatumVerze(const TerritoryState& st) { return reportDate(st.strVerze1); }
std::string DatumPoslVerze(const std::string& strPoslVerze) { return reportDate(strPoslVerze); }

void TerritoryContext::setStatus(const std::string& text) const {
  state.panel3 = text;
  if (showStatus) showStatus(text);
}

std::filesystem::path TerritoryContext::dataFolder() const { return dataFolderOf(site.root); }

bool VyberPoslVerzi(TerritoryState& st, const std::filesystem::path& dataFolder, platform::Dialogs& dialogs) {
  const auto newest = findNewestVersion(dataFolder / st.strVybrKodKU);
  if (newest.status == NewestVersion::Found && !st.strVybrKodKU.empty()) {
    st.strVerze1 = newest.id;
    return true;
  }
  if (newest.status == NewestVersion::NoFolder || st.strVybrKodKU.empty())
    dialogs.message("Katastrální území " + st.strVybrKodKU + " neexistuje.");
  st.forgetChosen();
  return false;
}

void NajdiObecKU(const TerritoryContext& ctx, bool setDistrict) {
  const auto ordinal = platform::toLong(ctx.state.strVybrPoradiKU);
  if (!ordinal || *ordinal < 1 || *ordinal > ctx.matTabKU.lastRecord()) return;
  using M = col::OkresObec;
  using D = col::Okresy;
  const std::string& obec = ctx.matTabKU.get(col::TabKU::OBEC, *ordinal);
  Table& obce = ctx.matOkresObec;
  for (int i = 1; i <= obce.lastRecord(); ++i) {
    if (obce.get(M::KOD, i) != obec) continue;
    ctx.state.intIndexObce = i;
    if (!setDistrict || obce.lastField() < M::KOD) return;
    const Table& okresy = ctx.matOkresy;
    int district = 0;
    for (int d = 1; d <= okresy.lastRecord(); ++d)
      if (okresy.get(D::KOD, d) == obce.get(M::KOD_OKRESU, i)) {
        district = d;
        break;
      }
    if (district == 0 && okresy.lastRecord() >= 1) district = 1;
    if (district == 0) return;
    obce.at(M::KOD_OKRESU, 0) = okresy.get(D::KRAJ, district);
    obce.at(M::KOD, 0) = okresy.get(D::KOD, district);
    obce.at(M::PORADI, 0) = "1";
    obce.at(M::NAZEV, 0) = okresy.get(D::NAZEV, district);
    return;
  }
}

namespace {

void noTerritory(const TerritoryContext& ctx) {
  ctx.state.forgetChosen();
  ctx.setStatus(std::string(kNoTerritoryStatus));
}

// Loads the version(s) into the sets; reports a failure.
bool loadSets(const TerritoryContext& ctx) {
  TerritoryState& st = ctx.state;
  if (ctx.busy) ctx.busy(true);
  ++st.loadGeneration;
  std::string loading = st.strVerze1;
  try {
    SmazTabulky(ctx.sada1);
    NactiVerziKU(ctx.sada1, 1, st.lngKodKU, st.strVerze1, st.blnDveVerze, ctx.site);
    st.strKodNactenehoKU = territoryCodeText(st.lngKodKU);
    if (st.blnDveVerze) {
      loading = st.strVerze2;
      SmazTabulky2(ctx.sada2);
      NactiVerziKU(ctx.sada2, 2, st.lngKodKU, st.strVerze2, true, ctx.site);
    }
  } catch (const std::exception& e) {
    if (ctx.busy) ctx.busy(false);
    SmazTabulky(ctx.sada1);
    SmazTabulky2(ctx.sada2);
    st.strKodNactenehoKU.clear();
    st.strVerze1.clear();
    st.strVerze2.clear();
    noTerritory(ctx);
    ctx.dialogs.message("Verzi " + versionText(loading) + " katastrálního území " + territoryCodeText(st.lngKodKU) +
                        " nelze načíst.\r\n" + e.what());
    return false;
  }
  if (ctx.busy) ctx.busy(false);
  return true;
}

}  // namespace

bool ObtainAndLoadVersions(const TerritoryContext& ctx) {
  TerritoryState& st = ctx.state;
  if (st.blnDveVerze) {
    ctx.versionDialogs.chooseTwoVersions(st);
    if (st.strVybrVerze1.empty() || st.strVybrVerze2.empty()) {
      noTerritory(ctx);
      return false;
    }
    st.strVerze1 = versionIdFromText(st.strVybrVerze1);
    st.strVerze2 = versionIdFromText(st.strVybrVerze2);
    ctx.setStatus(statusTwoVersions(st.strNazevKU, st.strVerze1, st.strVerze2));
  } else if (!st.blnPoslVerze) {
    ctx.versionDialogs.chooseDatedVersion(st);
    if (st.strVerze1.empty()) {
      noTerritory(ctx);
      return false;
    }
    ctx.setStatus(statusOneVersion(st.strNazevKU, st.strVerze1));
  } else {
    if (!VyberPoslVerzi(st, ctx.dataFolder(), ctx.dialogs)) {
      noTerritory(ctx);
      return false;
    }
    ctx.setStatus(statusOneVersion(st.strNazevKU, st.strVerze1));
  }
  return loadSets(ctx);
}

void PrepniKU(const TerritoryContext& ctx) {
  TerritoryState& st = ctx.state;
  st.strNazevKU = st.strVybrNazevKU;
  const auto code = platform::toDouble(st.strVybrKodKU);
  st.lngKodKU = code ? static_cast<std::int64_t>(*code) : 0;
  if (st.strNazevKU.empty()) {
    ctx.setStatus(std::string(kNoTerritoryStatus));
    return;
  }
  ctx.setStatus(statusPicked(st.strNazevKU));
  NajdiObecKU(ctx, true);
  ObtainAndLoadVersions(ctx);
}

}  // namespace velan::store
