/*
 * Builds, from one loaded table set, lookups that map LV numbers, persons, parcels and rights to
 * the 1-based rows that refer to them, and caches them against reloads. buildLvIndexes makes a
 * fixed series of linear passes over the set's tables. It resolves link cells to rows with linkRow
 * and splits ";"-lists with forEachItem. Rows are appended in ascending table order, so every list
 * stays sorted. LvIndexCache::get compares a stamp of the set with the stamp the cached indexes
 * were built from and rebuilds only when they differ. reset makes the next get rebuild.
 */
#include "store/lv_indexes.h"

#include <algorithm>

#include "store/columns.h"

namespace velan::store {

// The 10-digit cap keeps v within int64, and the range test runs before the cast, so the int is
// exact. With lastRow 10, "007" gives 7, while "12", "-3", " 3" and "" all give 0.
int linkRow(std::string_view cell, int lastRow) {
  if (cell.empty() || cell.size() > 10) return 0;
  std::int64_t v = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= lastRow ? static_cast<int>(v) : 0;
}

// forEachItem skips empty items and each item is compared as a whole, so "5;;12" holds "12" but
// not "1". The scan goes on past a match.
bool lvListHas(std::string_view list, std::string_view lv) {
  if (list.empty() || lv.empty()) return false;
  bool found = false;
  forEachItem(list, ';', [&](std::string_view item) { found = found || item == lv; });
  return found;
}

// Result row k takes record records[k]. Columns that no pair names keep what dimension left in
// them.
Table rowsFromRecords(const Table& src, const std::vector<int>& records, int lastColumn,
                      std::initializer_list<ColumnCopy> columns) {
  if (records.empty()) return Table::emptyTable();
  Table t;
  t.dimension(lastColumn, static_cast<int>(records.size()) - 1);
  for (std::size_t k = 0; k < records.size(); ++k)
    for (const ColumnCopy& c : columns) t.at(c.to, static_cast<int>(k)) = src.get(c.from, records[k]);
  return t;
}

// find does not insert, so an unknown LV leaves the map unchanged. The function-local static gives
// callers an empty list that outlives the call.
const LvIndexes::Rows& LvIndexes::of(const ByLv& map, const std::string& lv) const {
  static const Rows none;
  const auto it = map.find(lv);
  return it == map.end() ? none : it->second;
}

namespace {

// This only drops a repeat of the row pushed last. That is enough because each pass visits rows in
// ascending order, so one record naming the same key twice is stored once. Example: LV list "5;5",
// or both partner columns naming one person.
void addOnce(LvIndexes::Rows& rows, int row) {
  if (rows.empty() || rows.back() != row) rows.push_back(row);
}

}  // namespace

LvIndexes buildLvIndexes(const TableSet& s) {
  LvIndexes ix;
  const Table& par = s.matTabPAR;
  const Table& bud = s.matTabBUD;
  const Table& jed = s.matTabJED;
  const Table& bdp = s.matTabBDP;
  const Table& opsub = s.matTabOPSUB;
  const Table& vla = s.matTabVLA;
  const Table& jpv = s.matTabJPV;
  const Table& rl = s.matTabRL;
  // A negative last record becomes 0. The per-row vectors are then one entry long, and linkRow
  // rejects every link into an empty table.
  const int nPar = std::max(0, par.lastRecord());
  const int nBud = std::max(0, bud.lastRecord());
  const int nOs = std::max(0, opsub.lastRecord());
  const int nJpv = std::max(0, jpv.lastRecord());

  // Parcels: own LV, or the LV of the building the parcel carries. PAR 4
  // alone is not trusted: without a building it keeps the exchange file's
  // context flag.
  for (int r = 1; r <= nPar; ++r) {
    const std::string& own = par.get(col::PAR::CISLO_LV, r);
    if (!own.empty()) ix.parcels[own].push_back(r);
    // A parcel whose building lies on another LV is listed under both LVs. When the building's LV
    // equals the parcel's own LV, the parcel is listed once.
    if (const int b = linkRow(par.get(col::PAR::RADEK_BUD, r), nBud)) {
      const std::string& blv = bud.get(col::BUD::CISLO_LV, b);
      if (!blv.empty() && blv != own) ix.parcels[blv].push_back(r);
    }
  }
  for (int r = 1; r <= nBud; ++r)
    if (!bud.get(col::BUD::CISLO_LV, r).empty()) ix.buildings[bud.get(col::BUD::CISLO_LV, r)].push_back(r);
  for (int r = 1; r <= jed.lastRecord(); ++r)
    if (!jed.get(col::JED::CISLO_LV, r).empty()) ix.units[jed.get(col::JED::CISLO_LV, r)].push_back(r);
  for (int r = 1; r <= vla.lastRecord(); ++r)
    if (!vla.get(col::VLA::CISLO_LV, r).empty()) ix.ownership[vla.get(col::VLA::CISLO_LV, r)].push_back(r);

  // Each per-row vector has one more entry than the table has records, so a 1-based row indexes it
  // directly; entry 0 stays empty.
  ix.bdpOfParcel.assign(static_cast<std::size_t>(nPar) + 1, {});
  // A BDP row whose parcel link names no valid row is left out of both indexes. bpejParts follows
  // the parcel's own LV only, never its building's.
  for (int r = 1; r <= bdp.lastRecord(); ++r) {
    const int p = linkRow(bdp.get(col::BDP::RADEK_PAR, r), nPar);
    if (!p) continue;
    ix.bdpOfParcel[static_cast<std::size_t>(p)].push_back(r);
    const std::string& lv = par.get(col::PAR::CISLO_LV, p);
    if (!lv.empty()) ix.bpejParts[lv].push_back(r);
  }

  ix.rlOfRight.assign(static_cast<std::size_t>(nJpv) + 1, {});
  for (int r = 1; r <= rl.lastRecord(); ++r) {
    forEachItem(rl.get(col::RL::SEZNAM_LV, r), ';', [&](std::string_view lv) { addOnce(ix.rl[std::string(lv)], r); });
    if (const int j = linkRow(rl.get(col::RL::RADEK_JPV, r), nJpv)) ix.rlOfRight[static_cast<std::size_t>(j)].push_back(r);
  }

  ix.rightsOfPerson.assign(static_cast<std::size_t>(nOs) + 1, {});
  // A JPV row that lists one LV in both lists, or names one person on both sides, is entered once
  // thanks to addOnce.
  for (int r = 1; r <= nJpv; ++r) {
    for (int c : {col::JPV::SEZNAM_LV_PRO, col::JPV::SEZNAM_LV_K})
      forEachItem(jpv.get(c, r), ';', [&](std::string_view lv) { addOnce(ix.rights[std::string(lv)], r); });
    for (int c : {col::JPV::RADEK_OPSUB_PRO, col::JPV::RADEK_OPSUB_K})
      if (const int o = linkRow(jpv.get(c, r), nOs)) addOnce(ix.rightsOfPerson[static_cast<std::size_t>(o)], r);
  }

  ix.ownershipOfPerson.assign(static_cast<std::size_t>(nOs) + 1, {});
  for (int r = 1; r <= vla.lastRecord(); ++r)
    if (const int o = linkRow(vla.get(col::VLA::RADEK_OPSUB, r), nOs)) ix.ownershipOfPerson[static_cast<std::size_t>(o)].push_back(r);

  // emplace keeps the first row of a duplicated ID, so personById maps an ID to its first row.
  for (int r = 1; r <= nOs; ++r)
    if (!opsub.get(col::OPSUB::ID, r).empty()) ix.personById.emplace(opsub.get(col::OPSUB::ID, r), r);
  ix.couplesOfPerson.assign(static_cast<std::size_t>(nOs) + 1, {});
  // The joint-holding row r is listed under each partner it names. Example: row 9 whose partner
  // IDs resolve to rows 3 and 4 gives couplesOfPerson[3] = {9} and couplesOfPerson[4] = {9}. An ID
  // that matches no row is ignored.
  for (int r = 1; r <= nOs; ++r)
    for (int c : {col::OPSUB::ID_JE_1_PARTNER_BSM, col::OPSUB::ID_JE_2_PARTNER_BSM}) {
      const std::string& id = opsub.get(c, r);
      if (id.empty()) continue;
      const auto it = ix.personById.find(id);
      if (it != ix.personById.end()) addOnce(ix.couplesOfPerson[static_cast<std::size_t>(it->second)], r);
    }

  ix.parcelMarked.assign(static_cast<std::size_t>(nPar) + 1, 0);
  const Table& obj = s.matTabOBJRIZ;
  for (int r = 1; r <= obj.lastRecord(); ++r)
    if (const int p = linkRow(obj.get(col::OBJRIZ::RADEK_PAR, r), nPar)) ix.parcelMarked[static_cast<std::size_t>(p)] = 1;

  const Table& riz = s.matTabRIZENI;
  for (int r = 1; r <= riz.lastRecord(); ++r)
    if (!riz.get(col::RIZENI::ID, r).empty()) ix.proceedingById.emplace(riz.get(col::RIZENI::ID, r), r);

  const Table& tel = s.matTabTEL;
  for (int r = 1; r <= tel.lastRecord(); ++r)
    if (!tel.get(col::TEL::CISLO_TEL, r).empty()) ix.lvNumbers.push_back(tel.get(col::TEL::CISLO_TEL, r));
  // The sort orders by length first, so digit texts without leading zeros fall in numeric order:
  // "9", "10", "100". Sorting first lets unique drop every duplicate.
  std::sort(ix.lvNumbers.begin(), ix.lvNumbers.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  ix.lvNumbers.erase(std::unique(ix.lvNumbers.begin(), ix.lvNumbers.end()), ix.lvNumbers.end());
  return ix;
}

LvIndexCache::Stamp LvIndexCache::stampOf(const TableSet& set) {
  Stamp s;
  s.set = &set;
  s.ku = set.kodKU;
  s.version = set.verze;
  // The set's address is part of the stamp, so one cache asked about a different set rebuilds even
  // when territory, version and sizes match.
  for (int c = 1; c <= 14; ++c) s.sizes.push_back(set.table(c).lastRecord());
  return s;
}

const LvIndexes& LvIndexCache::get(const TableSet& set) {
  Stamp now = stampOf(set);
  // built_ makes the first call build whatever the default stamp holds.
  if (!built_ || !(now == stamp_)) {
    ix_ = buildLvIndexes(set);
    stamp_ = std::move(now);
    built_ = true;
  }
  return ix_;
}

// Clearing ix_ releases the index memory now rather than at the next rebuild.
void LvIndexCache::reset() {
  built_ = false;
  ix_ = LvIndexes();
  stamp_ = Stamp();
}

}  // namespace velan::store
