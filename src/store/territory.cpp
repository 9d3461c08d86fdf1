#include "store/territory.h"

#include "store/places.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_messages.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/store_layout.h"

namespace velan::store {

bool territoryCheck(const TerritoryState& st, platform::Dialogs& dialogs) {
  if (st.territoryChosen()) return true;
  dialogs.message("Není vybráno katastrální území.");
  return false;
}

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

int territoryRow(const Table& matTabKU, std::int64_t code) {
  for (int r = 1; r <= matTabKU.lastRecord(); ++r) {
    const auto v = platform::toDouble(matTabKU.get(col::TabKU::KOD, r));
    if (v && static_cast<std::int64_t>(*v) == code) return r;
  }
  return 0;
}

void chooseTerritoryRow(TerritoryState& st, const Table& matTabKU, int row) {
  char ordinal[16];
  std::snprintf(ordinal, sizeof ordinal, "%03d", row);
  st.strVybrNazevKU = matTabKU.get(col::TabKU::NAZEV, row);
  const auto code = platform::toDouble(matTabKU.get(col::TabKU::KOD, row));
  st.strVybrKodKU = territoryCodeText(code ? static_cast<std::int64_t>(*code) : 0);
  st.strVybrPoradiKU = ordinal;
  st.strVybrKodObceKU = matTabKU.get(col::TabKU::OBEC, row);
}

std::string loadFailedText(const std::string& code, const std::string& version, const std::string& detail) {
  return "Katastrální území " + code + " nelze načíst" + (version.empty() ? "" : " (verze " + versionText(version) + ")") +
         ".\r\n" + detail;
}

std::string noVersionText(const std::string& code) {
  return "Katastrální území " + code +
         " nemá v databázi žádnou verzi.\r\nChcete-li s ním pracovat, přidejte znovu jeho export (v nabídce „Databáze "
         "KN“ příkaz „Přidání (oprava) katastrálních území“).";
}

std::string damagedVersionAdvice(const std::string& code, const std::string& versionId) {
  const std::string date = versionText(versionId);
  return "Verzi " + date + " opravíte tak, že ji zrušíte (v nabídce „Databáze KN“ příkaz „Rušení verzí podle data“, " +
         "datum " + date + ") a export katastrálního území " + code + " k datu " + date +
         " přidáte znovu (příkaz „Přidání (oprava) katastrálních území“).";
}

std::string withDamagedVersionAdvice(const std::string& said, const std::string& code, const std::string& versionId) {
  return versionId.empty() ? said : said + "\r\n" + damagedVersionAdvice(code, versionId);
}

std::string noVersionToOpenText(const std::string& code, const TerritoryVersions& t) {
  if (!t.incomplete.empty()) {
    // What is left of the newest one, and what to do with it.
    const TerritoryVersions::Incomplete& newestLeft = t.incomplete.back();
    return withDamagedVersionAdvice(loadFailedText(code, newestLeft.id, newestLeft.why), code, newestLeft.id);
  }
  if (!t.folder.isOpen() || code.empty()) return "Katastrální území " + code + " neexistuje.";
  // Its folder stands, without a version: a deletion took its last one.
  return noVersionText(code);
}

void PassedOver::add(const std::string& text, const std::string& id) {
  said += (said.empty() ? "" : "\r\n") + text;
  ids.push_back(id);
}

NewestChoice VyberPoslVerzi(TerritoryState& st, const platform::Location& dataFolder, platform::Dialogs& dialogs,
                            PassedOver* passed, std::vector<std::string>* older) {
  // A territory that cannot be read (a link in place of its folder or of a
  // version file, which is never followed) is said as such, never taken
  // for a territory without versions.
  TerritoryVersions t;
  // Placed: the load that follows judges the version it chooses, and passes
  // over to the next one where it refuses it.
  if (!st.strVybrKodKU.empty()) t = readTerritory(dataFolder, st.strVybrKodKU, true, VersionCheck::Placed);
  if (!t.leftOut.empty()) {
    dialogs.message(loadFailedText(st.strVybrKodKU, {}, t.leftOut));
    st.forgetChosen();
    return NewestChoice::Unreadable;
  }
  // The newest version is the newest whole one; an undated one is taken
  // only where the territory has no dated version.
  const bool found = (!t.ids.empty() || t.undated) && !st.strVybrKodKU.empty();
  const std::string newest = t.ids.empty() ? std::string() : t.ids.back();
  // The version list names the newest version of each territory; a listed
  // version whose query file is gone, or not whole, is damage, not a
  // territory without it.
  std::string listed;
  if (!st.strVybrKodKU.empty()) {
    VersionMap list;
    try {
      if (CtiSznKU(dataFolder, list) && list.count(st.strVybrKodKU)) listed = list.at(st.strVybrKodKU);
    } catch (const std::exception&) {
      // An unreadable list was reported at start-up.
    }
  }
  // What is left of a listed version that is not whole is passed over where
  // a whole version stands: it is said with the version loaded instead.
  const auto partLeft = std::find_if(t.incomplete.begin(), t.incomplete.end(),
                                     [&](const TerritoryVersions::Incomplete& v) { return v.id == listed; });
  const bool lost = isVersionId(listed) && platform::isDigits(st.strVybrKodKU) && (!found || newest < listed);
  if (lost && (!found || partLeft == t.incomplete.end())) {
    const platform::Location gone = queryFilePath(dataFolder, std::stoll(st.strVybrKodKU), listed);
    dialogs.message(loadFailedText(st.strVybrKodKU, listed,
                                   partLeft != t.incomplete.end() ? partLeft->why : platform::missingFileText(gone)));
  } else if (found) {
    if (lost && passed) passed->add(loadFailedText(st.strVybrKodKU, listed, partLeft->why), listed);
    st.strVerze1 = newest;
    if (older && t.ids.size() > 1) older->assign(t.ids.rbegin() + 1, t.ids.rend());
    return NewestChoice::Found;
  } else {
    dialogs.message(noVersionToOpenText(st.strVybrKodKU, t));
  }
  st.forgetChosen();
  return NewestChoice::None;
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

// A choice or a switch that ends without a territory: the sets keep what
// was loaded before, but nothing may reach it any more; the windows filled
// from it see the data change (their links are refused from now on).
void noTerritory(const TerritoryContext& ctx) {
  ctx.state.forgetChosen();
  ++ctx.state.loadGeneration;
  ctx.setStatus(std::string(kNoTerritoryStatus));
}

// Loads the version(s) into the sets; reports a failure. The versions are
// read beside the sets loaded before, which stay, with the territory and
// the status as they were, when a version cannot be read. The newest
// version that the load refuses as damaged (not whole) is passed over for
// the next of `older` that loads (the newest version's choice: its whole
// versions older than the chosen one, newest first); `passed` is what the
// choice passed over before. What was passed over is said with the
// version loaded instead.
bool loadSets(const TerritoryContext& ctx, const LoadedTerritory& before, PassedOver passed = {},
              const std::vector<std::string>& older = {}) {
  TerritoryState& st = ctx.state;
  if (ctx.busy) ctx.busy(true);
  const std::string code = territoryCodeText(st.lngKodKU);
  std::string loading = st.strVerze1;
  TableSet next1, next2;
  // What to do with each version passed over, or refused, as not whole.
  const auto advice = [&](const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out = withDamagedVersionAdvice(out, code, id);
    return out;
  };
  auto failed = [&](const std::exception& e, bool notWhole) {
    if (ctx.busy) ctx.busy(false);
    const std::string text = loadFailedText(code, loading, e.what());
    before.restore(ctx);
    if (notWhole) passed.ids.push_back(loading);
    ctx.dialogs.message((passed.said.empty() ? text : passed.said + "\r\n" + text) + advice(passed.ids));
    return false;
  };
  try {
    for (std::size_t next = 0;; ++next) {
      try {
        NactiVerziKU(next1, 1, st.lngKodKU, st.strVerze1, st.blnDveVerze, ctx.site);
        break;
      } catch (const TableError& e) {
        if (st.blnDveVerze || next >= older.size()) throw;
        passed.add(loadFailedText(code, loading, e.what()), loading);
        st.strVerze1 = loading = older[next];
      }
    }
    if (st.blnDveVerze) {
      loading = st.strVerze2;
      NactiVerziKU(next2, 2, st.lngKodKU, st.strVerze2, true, ctx.site);
    }
  } catch (const TableError& e) {
    return failed(e, true);
  } catch (const std::exception& e) {
    return failed(e, false);
  }
  if (!passed.said.empty()) {
    ctx.setStatus(statusOneVersion(st.strNazevKU, st.strVerze1));
    ctx.dialogs.message(passed.said + "\r\nNačtena je nejnovější celá verze " + versionText(st.strVerze1) + "." +
                        advice(passed.ids));
  }
  // Loaded: the new sets take the place of the old ones whole.
  ++st.loadGeneration;
  ctx.sada1 = std::move(next1);
  st.strKodNactenehoKU = territoryCodeText(st.lngKodKU);
  if (st.blnDveVerze) ctx.sada2 = std::move(next2);
  if (ctx.busy) ctx.busy(false);
  return true;
}

}  // namespace

LoadedTerritory LoadedTerritory::of(const TerritoryContext& ctx) {
  LoadedTerritory t;
  t.state = ctx.state;
  // The chosen territory is the loaded one (a switch names the next one
  // before it begins), or none when the status says so.
  TerritoryState& st = t.state;
  st.forgetChosen();
  const bool chosen = !st.strKodNactenehoKU.empty() && st.panel3 != kNoTerritoryStatus;
  if (const int row = chosen ? territoryRow(ctx.matTabKU, st.lngKodKU) : 0) {
    chooseTerritoryRow(st, ctx.matTabKU, row);
    st.strVybrNazevKU = st.strNazevKU;
  }
  for (int f = 0; f <= ctx.matOkresObec.lastField() && ctx.matOkresObec.lastRecord() >= 0; ++f)
    t.districtRow.push_back(ctx.matOkresObec.at(f, 0));
  return t;
}

void LoadedTerritory::restore(const TerritoryContext& ctx) const {
  // The territory comes back with the mode it was loaded in; without one,
  // the mode chosen since stays (as after a cancelled choice).
  const bool poslVerze = ctx.state.blnPoslVerze, dveVerze = ctx.state.blnDveVerze;
  ctx.state = state;
  if (!state.territoryChosen()) {
    ctx.state.blnPoslVerze = poslVerze;
    ctx.state.blnDveVerze = dveVerze;
  }
  for (std::size_t f = 0; f < districtRow.size() && static_cast<int>(f) <= ctx.matOkresObec.lastField(); ++f)
    ctx.matOkresObec.at(static_cast<int>(f), 0) = districtRow[f];
  ctx.setStatus(state.panel3);
}

bool ObtainAndLoadVersions(const TerritoryContext& ctx, const LoadedTerritory& before) {
  TerritoryState& st = ctx.state;
  // A territory that cannot be read, said by the dialog or the newest
  // version's choice, puts back the territory loaded before, as a version
  // that cannot be loaded does.
  const auto unreadable = [&] {
    before.restore(ctx);
    return false;
  };
  if (st.blnDveVerze) {
    if (!ctx.versionDialogs.chooseTwoVersions(st)) return unreadable();
    if (st.strVybrVerze1.empty() || st.strVybrVerze2.empty()) {
      noTerritory(ctx);
      return false;
    }
    st.strVerze1 = versionIdFromText(st.strVybrVerze1);
    st.strVerze2 = versionIdFromText(st.strVybrVerze2);
    ctx.setStatus(statusTwoVersions(st.strNazevKU, st.strVerze1, st.strVerze2));
  } else if (!st.blnPoslVerze) {
    if (!ctx.versionDialogs.chooseDatedVersion(st)) return unreadable();
    if (st.strVerze1.empty()) {
      noTerritory(ctx);
      return false;
    }
    ctx.setStatus(statusOneVersion(st.strNazevKU, st.strVerze1));
  } else {
    // The store reached afresh, as every command reaches it, and held while
    // the newest version is looked up; an import that swaps a new state in
    // meanwhile (and removes the old one) leads to another look, in the new
    // state (Places::readStore), whatever the look found: of an old state
    // emptied part way, a version passed over for an older one, or an older
    // one taken for the newest, is of no state the store had.
    NewestChoice newest = NewestChoice::None;
    const TerritoryState chosen = st;
    PassedOver passed;
    std::vector<std::string> older;
    try {
      newest = placesOf(ctx.site)->readStore(
          ctx.dialogs,
          [&](const platform::Folder& data, platform::Dialogs& said) {
            st = chosen;
            passed = {};
            older.clear();
            return VyberPoslVerzi(st, data.here(), said, &passed, &older);
          },
          kReadAgainWhereSwapped);
    } catch (const StoreBusy& e) {
      // The territory loaded before stays.
      ctx.dialogs.message(e.what());
      newest = NewestChoice::Unreadable;
    } catch (const platform::FileError& e) {
      ctx.dialogs.message(e.what());
      st.forgetChosen();
      newest = NewestChoice::None;
    }
    if (newest == NewestChoice::Unreadable) return unreadable();
    if (newest != NewestChoice::Found) {
      noTerritory(ctx);
      return false;
    }
    ctx.setStatus(statusOneVersion(st.strNazevKU, st.strVerze1));
    return loadSets(ctx, before, passed, older);
  }
  return loadSets(ctx, before);
}

bool PrepniKU(const TerritoryContext& ctx) {
  const LoadedTerritory before = LoadedTerritory::of(ctx);
  TerritoryState& st = ctx.state;
  st.strNazevKU = st.strVybrNazevKU;
  const auto code = platform::toDouble(st.strVybrKodKU);
  st.lngKodKU = code ? static_cast<std::int64_t>(*code) : 0;
  if (st.strNazevKU.empty()) {
    noTerritory(ctx);
    return false;
  }
  ctx.setStatus(statusPicked(st.strNazevKU));
  NajdiObecKU(ctx, true);
  return ObtainAndLoadVersions(ctx, before);
}

}  // namespace velan::store
