/*
 * Runs existence lookups in the loaded table set; when nothing is found, shows a message titled
 * store::kChybaVyberu and returns false. The owner checks share ownerCheck, which runs the search
 * and keeps the rule that by name only owners holding something count. The BPEJ check picks its
 * message by selection code.
 */
#include "session/shared_checks.h"

#include "store/owners.h"
#include "store/parcel_lookup.h"

namespace velan::ui {

bool twoVersionCheck(const store::TerritoryState& s, platform::Dialogs& dialogs) {
  // All three must hold: two-version mode, a chosen first version and a loaded second version.
  if (s.blnDveVerze && !s.strVybrVerze1.empty() && !s.strVerze2.empty()) return true;
  dialogs.message(kNejsou2Verze);
  return false;
}

namespace {
constexpr std::string_view kTitle = store::kChybaVyberu;

bool ownerCheck(std::string& text, int mode, const store::TableSet& set, const store::LvIndexes& ix,
                platform::Dialogs& dialogs, store::Table& owners, store::Table& rows, std::string_view message) {
  store::HledejVlastnika(text, mode, set, ix, owners, rows);
  // By name the owner list shows only those who own something; by birth
  // number or IČO every person found.
  if (!isEmptyResult(owners) && (mode != 1 || store::anyOwnerHolds(owners))) return true;
  dialogs.message(message, kTitle);
  return false;
}
}  // namespace

bool isEmptyResult(const store::Table& t) {
  // A table that is not dimensioned, or whose only cell (0,0) is empty, counts as empty.
  return !t.isDimensioned() || (t.lastField() <= 0 && t.lastRecord() <= 0 && t.get(0, 0).empty());
}

bool ExistujeParcela(const std::string& designation, const store::TableSet& sada1, platform::Dialogs& dialogs) {
  std::string lv;
  // Any nonzero result means found; the LV it writes into `lv` is not used.
  if (store::HledejParcelu(designation, sada1, lv) != 0) return true;
  dialogs.message(store::kNeexistujeParcela, kTitle);
  return false;
}

bool ExistujeVlastnikJmeno(const std::string& text, const store::TableSet& sada1, const store::LvIndexes& ix,
                           platform::Dialogs& dialogs, store::Table& matVlastnici, store::Table& matRadkyA) {
  // Copied because the search takes the text by non-const reference, so the caller's text stays as
  // given.
  std::string search = text;
  return ownerCheck(search, 1, sada1, ix, dialogs, matVlastnici, matRadkyA, kNeexistujeVlastnik);
}

bool ExistujeVlastnikRC(std::string& text, const store::TableSet& sada1, const store::LvIndexes& ix,
                        platform::Dialogs& dialogs, store::Table& matVlastnici, store::Table& matRadkyA) {
  // The removal stays in the caller's string, so "12/34" is searched and kept as "1234".
  std::erase(text, '/');
  return ownerCheck(text, 2, sada1, ix, dialogs, matVlastnici, matRadkyA, "Neexistuje vlastník s tímto rodným číslem");
}

bool ExistujeBDP(int code, const store::TableSet& sada1, platform::Dialogs& dialogs, store::Table& matVyberBDP) {
  matVyberBDP = store::VyberBDP(code, sada1);
  if (!isEmptyResult(matVyberBDP)) return true;
  // Code 0 with no rows returns false without any message.
  if (code == 1)
    dialogs.message("Parcely KN v tabulce BDP neexistují ", kTitle);
  else if (code == 2)
    dialogs.message("Parcely ZE v tabulce BDP neexistují ", kTitle);
  else if (code != 0)
    dialogs.message("Kód BPEJ v tabulce BDP neexistuje ", kTitle);
  return false;
}

}  // namespace velan::ui
