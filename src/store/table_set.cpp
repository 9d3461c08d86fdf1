/*
 * Maps section codes to a set's tables, clears the set, tells whether it holds records and
 * estimates its memory, and applies the fix-ups run on a loaded set. KlicBDP, DoplnOchranu,
 * DoplnKlicBudov and DoplnJednotky rewrite cells of one table from rows of another. Each first
 * resolves a stored row number and, where needed, falls back to an ID or house-number map that is
 * built once, on first need. IndexLV rebuilds the set's LV number index from TEL and sorts it.
 */
#include "store/table_set.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/values.h"
#include "store/columns.h"
#include "store/parcel_keys.h"

namespace velan::store {

namespace {

template <class K>
std::size_t indexBytes(const KeyIndex<K>& ix) {
  // Capacities rather than sizes are counted, so reserved but unused slots are included; string
  // keys with capacity above 15 add their buffer plus a terminator byte.
  std::size_t n = ix.keys.capacity() * sizeof(K) + ix.perm.capacity() * sizeof(std::int32_t);
  if constexpr (std::is_same_v<K, std::string>)
    for (const auto& k : ix.keys)
      if (k.capacity() > 15) n += k.capacity() + 1;
  return n;
}

std::size_t tableBytes(const Table& t) {
  if (!t.isDimensioned()) return 0;
  // Every cell object is counted, record 0 included: fields 0..3 with records 0..9 give 4 * 10
  // strings before any buffers.
  std::size_t n = static_cast<std::size_t>(t.lastField() + 1) * (t.lastRecord() + 1) * sizeof(std::string);
  for (int r = 0; r <= t.lastRecord(); ++r)
    for (int f = 0; f <= t.lastField(); ++f)
      if (t.at(f, r).capacity() > 15) n += t.at(f, r).capacity() + 1;
  return n;
}

}  // namespace

Table& TableSet::table(int code) {
  // Delegates to the const overload so that the code-to-table mapping exists only once.
  return const_cast<Table&>(static_cast<const TableSet&>(*this).table(code));
}

const Table& TableSet::table(int code) const {
  switch (code) {
    case 1: return matTabPAR;
    case 2: return matTabBUD;
    case 3: return matTabRZO;
    case 4: return matTabJED;
    case 5: return matTabBDP;
    case 6: return matTabOPSUB;
    case 7: return matTabVLA;
    case 8: return matTabTEL;
    case 9: return matTabJPV;
    case 10: return matTabLISTIN;
    case 11: return matTabLDU;
    case 12: return matTabRL;
    case 13: return matTabRIZENI;
    case 14: return matTabOBJRIZ;
    default: throw std::out_of_range("Neznámý kód sekce " + std::to_string(code));
  }
}

// Assigning a default set leaves every table not dimensioned and every index empty, resets
// intCislovaniPAR to 1 and kodKU to 0, and empties verze.
void TableSet::clear() { *this = TableSet(); }

bool TableSet::empty() const {
  // An erased table and the empty table both report recordCount() 0, so neither makes the set
  // non-empty.
  for (int c = 1; c <= 14; ++c)
    if (table(c).recordCount() > 0) return false;
  return true;
}

std::size_t TableSet::memoryBytes() const {
  std::size_t n = 0;
  for (int c = 1; c <= 14; ++c) n += tableBytes(table(c));
  for (const auto* ix : {&PAR, &BUD, &OPSUB, &VLA, &JPV, &LISTIN, &RIZENI, &BDP}) n += indexBytes(*ix);
  return n + indexBytes(dblCislaLV);
}

void SmazTabulky(TableSet& sada1) { sada1.clear(); }
void SmazTabulky2(TableSet& sada2) { sada2.clear(); }

void KlicBDP(Table& bdp, const Table& par) {
  for (int r = 1; r <= bdp.lastRecord(); ++r) {
    // Field 6 holds the parcel's row in the PAR section; a link that did not
    // resolve keeps the exchange file's parcel ID, which is the ID itself.
    std::string parcel;
    // For a row of 3 with 10 PAR records, the key starts with PAR row 3's ID. For 123456, the cell
    // text itself is used. A row below 1 or a non-number leaves the key as the BPEJ code alone.
    if (const auto row = platform::toWhole(bdp.at(col::BDP::RADEK_PAR, r))) {
      if (*row >= 1 && *row <= par.lastRecord())
        parcel = par.at(col::PAR::ID, static_cast<int>(*row));
      else if (*row > par.lastRecord())
        parcel = bdp.at(col::BDP::RADEK_PAR, r);
    }
    bdp.at(col::BDP::KLIC, r) = parcel + bdp.at(col::BDP::BPEJ_KOD, r);
  }
}

void DoplnOchranu(Table& par, const Table& rzo) {
  if (rzo.lastRecord() < 1) return;
  const int n = par.lastRecord();
  using P = col::PAR;
  for (int r = 1; r <= n; ++r) {
    // The previous codes move to the stored field, and field 3 is rebuilt from RZO. When RZO has
    // no records, the return above leaves PAR untouched.
    par.at(P::KODY_OCHRANY_ULOZENE, r) = std::move(par.at(P::KODY_OCHRANY, r));
    par.at(P::KODY_OCHRANY, r).clear();
  }
  std::unordered_map<std::int64_t, int> byId;  // parcel ID -> first record
  bool byIdBuilt = false;
  for (int k = 1; k <= rzo.lastRecord(); ++k) {
    const auto d = platform::toWhole(rzo.get(col::RZO::RADEK_PAR, k));
    if (!d || *d < 1) continue;
    int row = 0;
    // Values up to n are record numbers; larger values are taken as parcel IDs.
    if (*d <= n) {
      row = static_cast<int>(*d);
    } else {
      if (!byIdBuilt) {
        // Walking from n down to 1 lets the lowest record win for a duplicate ID.
        for (int r = n; r >= 1; --r)
          if (const auto id = platform::toWhole(par.at(P::ID, r))) byId[*id] = r;
        byIdBuilt = true;
      }
      const auto it = byId.find(*d);
      if (it != byId.end()) row = it->second;
    }
    if (row == 0) continue;
    const std::string& code = rzo.get(col::RZO::ZPOCHR_KOD, k);
    if (code.empty()) continue;
    std::string& list = par.at(P::KODY_OCHRANY, row);
    // Every code once, in RZO order.
    bool present = false;
    std::size_t start = 0;
    // Scans ";"-separated entries. For "A;B" and code "B", the first pass checks "A" (end 1); the
    // second sets end to list.size() (3) and checks "B". start then passes the size and the loop
    // ends.
    while (start <= list.size() && !list.empty()) {
      const std::size_t end = std::min(list.find(';', start), list.size());
      if (std::string_view(list).substr(start, end - start) == code) {
        present = true;
        break;
      }
      start = end + 1;
    }
    if (present) continue;
    if (!list.empty()) list += ';';
    list += code;
  }
}

void DoplnKlicBudov(const Table& par, Table& bud) {
  const int buildings = bud.lastRecord();
  using P = col::PAR;
  if (buildings < 1 || bud.lastField() < col::BUD::KLIC_PARCELY) return;
  for (int r = 1; r <= par.lastRecord(); ++r) {
    // Only parcels whose IDENT_BUD is "a" and that name a building row set a key.
    if (par.get(P::IDENT_BUD, r) != "a" || par.get(P::RADEK_BUD, r).empty()) continue;
    const auto b = platform::toWhole(par.at(P::RADEK_BUD, r));
    if (!b || *b < 1 || *b > buildings) continue;
    try {
      bud.at(col::BUD::KLIC_PARCELY, static_cast<int>(*b)) =
          ParKlic(DruhCislaPar(par, r), par.get(P::KMENOVE_CISLO_PAR, r), par.get(P::PODDELENI_CISLA_PAR, r),
                  par.get(P::DIL_PARCELY, r));
    } catch (const std::exception&) {
      // A parcel whose number parts are not numbers gives its building no key.
    }
  }
}

namespace {
// A building link the import left unresolved: empty, or the "0" it writes
// when the unit's building is not in the territory.
bool unresolvedRow(const std::string& cell) { return cell.empty() || cell == "0"; }
}  // namespace

void DoplnJednotky(TableSet& set) {
  Table& jed = set.matTabJED;
  const Table& rl = set.matTabRL;
  const Table& bud = set.matTabBUD;
  const int units = jed.lastRecord();
  using J = col::JED;
  if (units < 1 || jed.lastField() < J::CISLO_LV) return;
  for (int k = 1; k <= rl.lastRecord(); ++k) {
    const auto u = platform::toWhole(rl.get(col::RL::RADEK_JED, k));
    if (!u || *u < 1 || *u > units) continue;
    const int row = static_cast<int>(*u);
    // Filling the LV only when it is empty lets the first RL record for a unit win.
    if (jed.at(J::CISLO_LV, row).empty()) jed.at(J::CISLO_LV, row) = rl.get(col::RL::SEZNAM_LV, k);
    if (unresolvedRow(jed.at(J::RADEK_BUD, row)) && !unresolvedRow(rl.get(col::RL::RADEK_BUD, k)))
      jed.at(J::RADEK_BUD, row) = rl.get(col::RL::RADEK_BUD, k);
  }
  // Units still without a building: the building whose house number is the
  // unit number divided by 10000, else divided by 1000 (the last such
  // building wins).
  std::unordered_map<std::string, int> byHouseNumber;
  bool built = false;
  for (int r = 1; r <= units; ++r) {
    if (!unresolvedRow(jed.at(J::RADEK_BUD, r))) continue;
    const auto number = platform::toWhole(jed.at(J::CISLO_JEDNOTKY, r));
    if (!number || *number < 1) continue;
    if (!built) {
      // Built at the first unit still without a building; a later building with the same house
      // number overwrites the earlier one.
      for (int b = 1; b <= bud.lastRecord(); ++b) byHouseNumber[bud.get(col::BUD::CISLO_DOMOVNI, b)] = b;
      built = true;
    }
    for (const std::int64_t factor : {10000, 1000}) {
      // Integer division: unit 1230005 looks up "123", then "1230".
      const auto it = byHouseNumber.find(std::to_string(*number / factor));
      if (it == byHouseNumber.end()) continue;
      jed.at(J::RADEK_BUD, r) = std::to_string(it->second);
      break;
    }
  }
}

void IndexLV(TableSet& set) {
  const Table& tel = set.matTabTEL;
  DblKeyIndex& ix = set.dblCislaLV;
  // Rebuilt from scratch, so no keys from a previous load remain.
  ix = DblKeyIndex();
  ix.lower = 1;
  for (int r = 1; r <= tel.lastRecord(); ++r) {
    const auto v = platform::toDouble(tel.get(col::TEL::CISLO_TEL, r));
    // An empty or non-numeric LV becomes 0.0, so every TEL record gets exactly one key, in record
    // order, before sorting.
    ix.keys.push_back(v ? *v : 0.0);
  }
  SortDblIdx(ix);
}

}  // namespace velan::store
