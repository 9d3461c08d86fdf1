/*
 * Assembles the result tables of one LV from a loaded table set and its LvIndexes. These are the
 * ownership rows (A) and their owners, parcels (B), RL rows, rights rows and section E documents,
 * units, and BDP parts (F). Each selector takes its rows from the indexes instead of scanning
 * tables and copies the store fields it needs into rows numbered from 0. An empty selection
 * returns the flag 1 or the single empty cell. VyberSekceLV calls them in a fixed order: PravaLV
 * reads the owners DoplnVlastniky fills, and it rewrites designations in the RL rows VyberRL
 * returns. Helpers format document numbers, building names and unit numbers.
 */
#include "store/lv_sections.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"
#include "store/right_kinds.h"
#include "store/right_rows.h"

namespace velan::store {

namespace {

// The 15-digit cap keeps the value within long long. Signs, spaces and any other non-digit give
// nullopt.
std::optional<long long> digitsValue(std::string_view cell) {
  if (cell.empty() || cell.size() > 15) return std::nullopt;
  long long v = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Table of `rows` (each of `columns` cells) with rows from 0; the single
// empty cell when there are none.
template <std::size_t N>
Table toTable(std::vector<std::array<std::string, N>>& rows) {
  // The strings are moved out, so the caller's vector is left holding emptied cells.
  if (rows.empty()) return Table::emptyTable();
  Table t;
  t.dimension(static_cast<int>(N) - 1, static_cast<int>(rows.size()) - 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < N; ++c) t.at(static_cast<int>(c), static_cast<int>(r)) = std::move(rows[r][c]);
  return t;
}

// Copies whole records of a store table into result rows from 0.
Table copyRecords(const Table& src, const std::vector<int>& records) {
  // A source that is not dimensioned also gives the single empty cell. Otherwise every field
  // 0..lastField of each record is copied.
  if (records.empty() || !src.isDimensioned()) return Table::emptyTable();
  Table t;
  t.dimension(src.lastField(), static_cast<int>(records.size()) - 1);
  for (std::size_t k = 0; k < records.size(); ++k)
    for (int f = 0; f <= src.lastField(); ++f) t.at(f, static_cast<int>(k)) = src.at(f, records[k]);
  return t;
}

// Returns null when either the list or the code is missing; callers then leave the caption out.
const std::string* caption(const CodeListCollection& lists, std::string_view list, std::string_view code) {
  const CodeList* l = lists.find(list);
  return l ? l->find(code) : nullptr;
}

// Returns 0 for a cell parseDate rejects; callers accept only years above 0.
int yearOf(std::string_view cell) {
  const auto d = platform::parseDate(cell);
  return d ? d->year : 0;
}

}  // namespace

// Example: ordinal "15", a ROK_ZHOTOVITELE date in 2019 and prefix "ABC" give "ABC 15/19".
// rightChars keeps the last two digits of the year. Without an ordinal the year is dropped and
// only the prefix remains. A row outside 1..lastRecord gives an empty text.
std::string documentNumber(const Table& listin, int row) {
  using L = col::LISTIN;
  if (row < 1 || row > listin.lastRecord()) return {};
  // A table without the appended column (its last field is one the store
  // names) has no prefix.
  const int prefixColumn = L::zkratkaRejstriku(listin);
  const std::string prefix = prefixColumn > L::KODY_LDU ? platform::trim(listin.get(prefixColumn, row)) : std::string();
  std::string number = platform::trim(listin.get(L::PORADOVE_CISLO_ZHOTOVITELE, row));
  if (!number.empty())
    if (const int year = yearOf(listin.get(L::ROK_ZHOTOVITELE, row)); year > 0)
      number += "/" + platform::rightChars(std::to_string(year), 2);
  if (prefix.empty()) return number;
  return number.empty() ? prefix : prefix + " " + number;
}

// An empty house number gives "bez čp/če" whatever the building type. Otherwise TYPBUD_KOD "2"
// selects "č.e." and any other code, empty included, selects "č.p.".
std::string NazevBudovy(const Table& bud, int row) {
  if (row < 1 || row > bud.lastRecord()) return {};
  const std::string& number = bud.get(col::BUD::CISLO_DOMOVNI, row);
  if (number.empty()) return "bez čp/če";
  return (bud.get(col::BUD::TYPBUD_KOD, row) == "2" ? "č.e. " : "č.p. ") + number;
}

// A stored number that is not plain digits is returned unchanged. With building house number 12,
// "12305" gives 12 from 12305/1000, hence "12/305"; "7" is below 1000, hence "12/7"; "45001"
// matches neither factor and is returned as stored. A house number that is zero or not digits also
// returns the stored text.
std::string CisloJednotky(const TableSet& set, int jedRow) {
  const Table& jed = set.matTabJED;
  if (jedRow < 1 || jedRow > jed.lastRecord()) return {};
  const std::string& stored = jed.get(col::JED::CISLO_JEDNOTKY, jedRow);
  const auto n = digitsValue(stored);
  if (!n) return stored;
  const int b = linkRow(jed.get(col::JED::RADEK_BUD, jedRow), set.matTabBUD.lastRecord());
  if (b) {
    const auto house = digitsValue(set.matTabBUD.get(col::BUD::CISLO_DOMOVNI, b));
    if (house && *house > 0) {
      for (long long factor : {10000LL, 1000LL})
        if (*n / factor == *house) return std::to_string(*house) + "/" + std::to_string(*n % factor);
      if (*n < 1000) return std::to_string(*house) + "/" + std::to_string(*n);
    }
    return stored;
  }
  // Without a building: five digits and more are house number * 10000 +
  // unit, shorter numbers house number * 1000 + unit.
  const long long factor = *n >= 10000 ? 10000 : 1000;
  return std::to_string(*n / factor) + "/" + std::to_string(*n % factor);
}

// Returns 1 with the single empty cell when the LV has no parcels, otherwise 0. Result row i is
// parcel rows[i], in table order.
int ParcelyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matPar) {
  const auto& rows = ix.of(ix.parcels, lv);
  if (rows.empty()) {
    matPar = Table::emptyTable();
    return 1;
  }
  const Table& par = set.matTabPAR;
  const Table& bud = set.matTabBUD;
  using P = col::PAR;
  using M = res::Par;
  matPar = rowsFromRecords(par, rows, M::kCount - 1,
                           {{M::KMENOVE_CISLO, P::KMENOVE_CISLO_PAR},
                            {M::PODDELENI, P::PODDELENI_CISLA_PAR},
                            {M::DIL, P::DIL_PARCELY},
                            {M::VYMERA, P::VYMERA_PARCELY},
                            {M::ZPURVY_KOD, P::ZPURVY_KOD},
                            {M::DRUPOZ_KOD, P::DRUPOZ_KOD},
                            {M::KODY_OCHRANY, P::KODY_OCHRANY},
                            {M::ZPVYPA_KOD, P::ZPVYPA_KOD},
                            {M::KODY_BPEJ, P::KODY_BPEJ},
                            {M::RADEK_BUD, P::RADEK_BUD},
                            {M::CISLO_LV, P::CISLO_LV},
                            {M::CISLO_PKN, P::CISLO_PKN},
                            {M::OZNACENI_RIZENI, P::OZNACENI_RIZENI}});
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = rows[k];
    const int i = static_cast<int>(k);
    matPar.at(M::DRUH, i) = DruhCislaPar(par, r);
    matPar.at(M::RADEK_PAR, i) = std::to_string(r);
    // With no valid building link, CISLO_LV_BUDOVY keeps what rowsFromRecords left.
    if (const int b = linkRow(par.get(P::RADEK_BUD, r), bud.lastRecord()))
      matPar.at(M::CISLO_LV_BUDOVY, i) = bud.get(col::BUD::CISLO_LV, b);
    // The size test guards the vector. A parcel that is an object of a proceeding carries its row
    // negated, so row 42 becomes "-42"; unmarked parcels carry "42".
    const bool marked = static_cast<std::size_t>(r) < ix.parcelMarked.size() && ix.parcelMarked[static_cast<std::size_t>(r)];
    matPar.at(M::RADEK_OBJEKTU, i) = std::to_string(marked ? -r : r);
  }
  return 0;
}

Table JednotkyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix) {
  return copyRecords(set.matTabJED, ix.of(ix.units, lv));
}

// Every copied row's SEZNAM_LV is narrowed to the asked LV, so a row listing "5;12" shows "12"
// when asked for LV 12. The emptiness test keeps the single empty cell untouched.
Table VyberRL(const std::string& lv, const TableSet& set, const LvIndexes& ix) {
  Table t = copyRecords(set.matTabRL, ix.of(ix.rl, lv));
  if (t.lastField() >= col::RL::SEZNAM_LV && !ix.of(ix.rl, lv).empty())
    for (int r = 0; r <= t.lastRecord(); ++r) t.at(col::RL::SEZNAM_LV, r) = lv;
  return t;
}

// True when a parcel or building that JPV row i names, on the entitled or the burdened side, has
// `lv` as its own LV. A parcel counts by its PAR LV only, not by its building's.
bool JeNemovitostLV(const std::string& lv, int i, const TableSet& set) {
  const Table& jpv = set.matTabJPV;
  const Table& par = set.matTabPAR;
  const Table& bud = set.matTabBUD;
  if (i < 1 || i > jpv.lastRecord()) return false;
  using J = col::JPV;
  for (int c : {J::RADEK_PAR_PRO, J::RADEK_PAR_K})
    if (const int p = linkRow(jpv.get(c, i), par.lastRecord()); p && par.get(col::PAR::CISLO_LV, p) == lv) return true;
  for (int c : {J::RADEK_BUD_PRO, J::RADEK_BUD_K})
    if (const int b = linkRow(jpv.get(c, i), bud.lastRecord()); b && bud.get(col::BUD::CISLO_LV, b) == lv) return true;
  return false;
}

void PravaLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav,
             const CodeListCollection& colCiselniky1, const Table& matObOrg, Table& matRadkyRL, Table& matD,
             Table& matE, ProceedingsSource proceedings) {
  const Table& jpv = set.matTabJPV;
  const Table& opsub = set.matTabOPSUB;
  const int nOs = std::max(0, opsub.lastRecord());

  // Persons holding a share on the LV: the owners and the partners of the
  // joint holdings among them.
  std::unordered_set<int> persons;
  // A matObOrg without the RADEK_OPSUB column, such as the single empty cell, contributes no
  // persons. Partners are added only when their ID is non-empty and resolves through personById.
  if (matObOrg.lastField() >= res::ObOrg::RADEK_OPSUB)
    for (int r = 0; r <= matObOrg.lastRecord(); ++r)
      if (const int o = linkRow(matObOrg.at(res::ObOrg::RADEK_OPSUB, r), nOs)) {
        persons.insert(o);
        for (int c : {col::OPSUB::ID_JE_1_PARTNER_BSM, col::OPSUB::ID_JE_2_PARTNER_BSM}) {
          const auto it = ix.personById.find(opsub.get(c, o));
          if (!opsub.get(c, o).empty() && it != ix.personById.end()) persons.insert(it->second);
        }
      }

  // The rights listing the LV are merged with those naming any share-holding person. Sorting and
  // unique then handle each JPV row once, in table order, which is the order of matD.
  std::vector<int> candidates = ix.of(ix.rights, lv);
  for (int p : persons)
    if (static_cast<std::size_t>(p) < ix.rightsOfPerson.size())
      candidates.insert(candidates.end(), ix.rightsOfPerson[static_cast<std::size_t>(p)].begin(),
                        ix.rightsOfPerson[static_cast<std::size_t>(p)].end());
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  using J = col::JPV;
  using T = col::TYPRAV;
  RightRowBuilder<14> rows(set, ix);
  for (int i : candidates) {
    // A right whose type code gives no row of matTypyPrav is skipped, as are types outside
    // sections B, C and D.
    const int t = rightTypeRow(matTypyPrav, jpv.get(J::TYPRAV_KOD, i));
    if (!t) continue;
    const std::string& sekce = matTypyPrav.get(T::SEKCE, t);
    if (sekce != "B" && sekce != "C" && sekce != "D") continue;
    const bool entitled = lvListHas(jpv.get(J::SEZNAM_LV_PRO, i), lv);
    const bool burdened = lvListHas(jpv.get(J::SEZNAM_LV_K, i), lv);
    bool bySubject = false;
    // The subject path is tried only when the LV is in neither list. It needs a listed person on
    // that side, the type's flag for that side equal to "a", and either a right against a person
    // or a property of this LV.
    if (!entitled && !burdened) {
      // Notes against a person (enforcement, insolvency) stand on every LV
      // where that person holds a share.
      const bool againstPerson = isRightAgainstPerson([&](int c) { return !jpv.get(c, i).empty(); });
      for (auto [c, flag] : {std::pair{J::RADEK_OPSUB_K, T::K_OS}, std::pair{J::RADEK_OPSUB_PRO, T::PRO_OS}}) {
        const int o = linkRow(jpv.get(c, i), nOs);
        if (o && persons.count(o) && matTypyPrav.get(flag, t) == "a" && (againstPerson || JeNemovitostLV(lv, i, set)))
          bySubject = true;
      }
    }
    // One right can give two rows. If it is entitled and burdened here with PRO_NEMOVITOST "a", it
    // gives a "B1" row and a "" row. If it is entitled with any other flag value, it gives a
    // single "" row.
    const bool forProperty = matTypyPrav.get(T::PRO_NEMOVITOST, t) == "a";
    if (entitled && forProperty) rows.add(i, t, "B1", true);
    if (burdened || bySubject || (entitled && !forProperty)) rows.add(i, t, "", true);
  }
  matD = rows.table();

  // Documents of section E: RL rows with a document and no right.
  using L = col::LISTIN;
  using R = col::RL;
  using Z = col::RIZENI;
  using E = res::E;
  const Table& listin = set.matTabLISTIN;
  // When proceedings names another set, RIZENI rows are read from that set, and its proceedingById
  // is used only when its index is given too.
  const Table& riz = proceedings.set ? proceedings.set->matTabRIZENI : set.matTabRIZENI;
  const auto& proceedingById = proceedings.set && proceedings.ix ? proceedings.ix->proceedingById : ix.proceedingById;
  const int nListin = std::max(0, listin.lastRecord());
  std::vector<std::array<std::string, E::kCount>> e;
  std::unordered_map<std::string, std::size_t> docRow;
  const bool haveRl = matRadkyRL.lastField() >= R::RADEK_JPV;
  // Only RL rows without a JPV link and with a LISTIN link inside the table yield E rows.
  for (int r = 0; haveRl && r <= matRadkyRL.lastRecord(); ++r) {
    if (!matRadkyRL.at(R::RADEK_JPV, r).empty()) continue;
    const int d = linkRow(matRadkyRL.at(R::RADEK_LISTIN, r), nListin);
    if (!d) continue;
    // Proceedings designation with the workplace of the proceedings.
    const auto pit = proceedingById.find(listin.get(L::RIZENI_ID, d));
    if (!listin.get(L::RIZENI_ID, d).empty() && pit != proceedingById.end()) {
      const int p = pit->second;
      const int year = yearOf(riz.get(Z::ROK, p));
      if (year > 0) {
        std::string workplace = riz.get(Z::PRACOVISTE, p);
        if (workplace.empty()) workplace = platform::rightChars(listin.get(L::ID, d), 3);
        // The designation is written back into matRadkyRL, so the caller's RL table changes.
        // Example: type "V", ordinal "123", year 2020 and workplace "701" give "V-123/2020-701".
        // An empty workplace takes the last three characters of the LISTIN ID.
        matRadkyRL.at(R::OZNACENI_RIZENI, r) = riz.get(Z::TYPRIZ_KOD, p) + "-" + riz.get(Z::PORADOVE_CISLO, p) + "/" +
                                              std::to_string(year) + "-" + workplace;
      }
    }
    std::array<std::string, E::kCount> row;
    row[E::RADEK_LISTIN] = std::to_string(d);
    row[E::RADKY_OPSUB] = matRadkyRL.at(R::RADEK_OPSUB, r);
    row[E::POPIS] = listin.get(L::POPIS, d);
    {
      std::string text;
      // The type caption stays empty when TYPLIS has none. If the first KODY_LDU item is numeric,
      // the DUL caption and ZHOTOVITEL are added, and a missing DUL caption empties the whole
      // text.
      if (const std::string* c = caption(colCiselniky1, "TYPLIS", listin.get(L::TYPLIST_KOD, d))) {
        text = *c;
        const std::string& ldu = listin.get(L::KODY_LDU, d);
        const std::string first = ldu.substr(0, ldu.find(';'));
        if (platform::isNumeric(first)) {
          const std::string* dul = caption(colCiselniky1, "DUL", platform::trim(first));
          text = dul ? text + " " + *dul + " " + listin.get(L::ZHOTOVITEL, d) : std::string();
        }
      }
      row[E::TYP_LISTINY] = std::move(text);
    }
    row[E::KODY_LDU] = listin.get(L::KODY_LDU, d);
    row[E::RIZENI] = matRadkyRL.at(R::OZNACENI_RIZENI, r);
    row[E::CISLO_LISTINY] = documentNumber(listin, d);
    if (const int p = linkRow(matRadkyRL.at(R::RADEK_PAR, r), set.matTabPAR.lastRecord()))
      row[E::PARCELY] = parcelKeyOf(set.matTabPAR, p);
    if (const int b = linkRow(matRadkyRL.at(R::RADEK_BUD, r), set.matTabBUD.lastRecord()))
      row[E::BUDOVY] = NazevBudovy(set.matTabBUD, b);
    row[E::PORADI_RL] = std::to_string(r);
    // RL rows naming one document merge into its first E row. Their persons, parcels and buildings
    // are appended to its lists, and its other cells, PORADI_RL included, stay as first written.
    const auto [it, inserted] = docRow.emplace(row[E::RADEK_LISTIN], e.size());
    if (inserted) {
      e.push_back(std::move(row));
      continue;
    }
    auto& earlier = e[it->second];
    for (int c : {E::RADKY_OPSUB, E::PARCELY, E::BUDOVY})
      appendListItem(earlier[static_cast<std::size_t>(c)], row[static_cast<std::size_t>(c)]);
    const auto last2 = [](const std::string& s) { return platform::rightChars(s, 2); };
    // The designation is swapped only when the kept row's POPIS and RIZENI differ in their last
    // two characters while the new row's agree.
    if (last2(earlier[E::POPIS]) != last2(earlier[E::RIZENI]) && last2(row[E::POPIS]) == last2(row[E::RIZENI]))
      earlier[E::RIZENI] = row[E::RIZENI];
  }
  matE = toTable(e);
}

// Unlike ParcelyLV, no parts gives one row with kCount columns instead of the single empty cell,
// with return value 1.
int VyberDilyBPEJ(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matBo) {
  const auto& rows = ix.of(ix.bpejParts, lv);
  const Table& bdp = set.matTabBDP;
  const Table& par = set.matTabPAR;
  if (rows.empty()) {
    matBo = Table();
    matBo.dimension(res::Bo::kCount - 1, 0);
    return 1;
  }
  using B = col::BDP;
  using M = res::Bo;
  matBo = rowsFromRecords(bdp, rows, M::kCount - 1,
                          {{M::KMENOVE_CISLO, B::KMENOVE_CISLO},
                           {M::PODDELENI_A_DIL, B::PODDELENI_A_DIL},
                           {M::OZNACENI_RIZENI, B::OZNACENI_RIZENI},
                           {M::KOD_BPEJ, B::BPEJ_KOD},
                           {M::VYMERA, B::VYMERA},
                           {M::RADEK_PAR, B::RADEK_PAR}});
  for (std::size_t k = 0; k < rows.size(); ++k)
    matBo.at(M::DRUH, static_cast<int>(k)) = DruhCislaPar(par, linkRow(bdp.get(B::RADEK_PAR, rows[k]), par.lastRecord()));
  return 0;
}

// A row marked "B1" is section B1. Otherwise its TYP_PRAVA row picks the section from matTypyPrav,
// and a row or type out of range gives an empty text.
std::string SekceRadku(const Table& matD, int row, const Table& matTypyPrav) {
  if (matD.lastField() < res::D::SEKCE_B1 || row < 0 || row > matD.lastRecord()) return {};
  if (matD.at(res::D::SEKCE_B1, row) == "B1") return "B1";
  const int t = linkRow(matD.at(res::D::TYP_PRAVA, row), matTypyPrav.lastRecord());
  return t ? matTypyPrav.get(col::TYPRAV::SEKCE, t) : std::string();
}

// A non-zero selection flag counts 0 rows whatever the table holds.
int LvSections::rowsA() const { return flagA ? 0 : matRadkyA.lastRecord() + 1; }
int LvSections::rowsB() const { return flagB ? 0 : matParcelyLV.lastRecord() + 1; }
// A table with no field beyond 0, as the single empty cell, counts 0 rows.
int LvSections::rowsUnits() const { return matJednotkyLV.lastField() > 0 ? matJednotkyLV.lastRecord() + 1 : 0; }
int LvSections::rowsE() const { return matRadkyE.lastField() > 0 ? matRadkyE.lastRecord() + 1 : 0; }
int LvSections::rowsF() const { return flagF ? 0 : matDilyBPEJ.lastRecord() + 1; }

// "B" is folded into "B1" before the comparison, so asking for "B" always counts 0.
int LvSections::rowsOfSection(const std::string& section, const Table& matTypyPrav) const {
  if (matRadkyBCD.lastField() < res::D::SEKCE_B1) return 0;
  int n = 0;
  for (int r = 0; r <= matRadkyBCD.lastRecord(); ++r) {
    std::string s = SekceRadku(matRadkyBCD, r, matTypyPrav);
    if (s == "B") s = "B1";
    if (s == section) ++n;
  }
  return n;
}

// PravaLV takes matVlastnici as its owner rows. When flagA is non-zero, that table is the single
// empty cell and only the LV lists select rights. VyberRL must run before PravaLV, which writes
// designations into matRadkyRL.
LvSections VyberSekceLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, const Table& matTypyPrav,
                        const CodeListCollection& colCiselniky1, ProceedingsSource proceedings) {
  LvSections s;
  s.flagA = VyberVlastnictvi(lv, set, ix, s.matRadkyA);
  if (s.flagA == 0) DoplnVlastniky(set, s.matRadkyA, s.matVlastnici);
  else s.matVlastnici = Table::emptyTable();
  s.flagB = ParcelyLV(lv, set, ix, s.matParcelyLV);
  s.matRadkyRL = VyberRL(lv, set, ix);
  PravaLV(lv, set, ix, matTypyPrav, colCiselniky1, s.matVlastnici, s.matRadkyRL, s.matRadkyBCD, s.matRadkyE,
          proceedings);
  s.matJednotkyLV = JednotkyLV(lv, set, ix);
  s.flagF = VyberDilyBPEJ(lv, set, ix, s.matDilyBPEJ);
  return s;
}

}  // namespace velan::store
