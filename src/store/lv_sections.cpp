#include "store/lv_sections.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"
#include "platform/values.h"
#include "store/owners.h"
#include "store/parcel_keys.h"
#include "store/right_rows.h"

namespace velan::store {

namespace {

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
  if (rows.empty()) return Table::emptyTable();
  Table t;
  t.dimension(static_cast<int>(N) - 1, static_cast<int>(rows.size()) - 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < N; ++c) t.at(static_cast<int>(c), static_cast<int>(r)) = std::move(rows[r][c]);
  return t;
}

// Copies whole records of a store table into result rows from 0.
Table copyRecords(const Table& src, const std::vector<int>& records) {
  if (records.empty() || !src.isDimensioned()) return Table::emptyTable();
  Table t;
  t.dimension(src.lastField(), static_cast<int>(records.size()) - 1);
  for (std::size_t k = 0; k < records.size(); ++k)
    for (int f = 0; f <= src.lastField(); ++f) t.at(f, static_cast<int>(k)) = src.at(f, records[k]);
  return t;
}

const std::string* caption(const CodeListCollection& lists, std::string_view list, std::string_view code) {
  const CodeList* l = lists.find(list);
  return l ? l->find(code) : nullptr;
}

int yearOf(std::string_view cell) {
  const auto d = platform::parseDate(cell);
  return d ? d->year : 0;
}

}  // namespace

std::string NazevBudovy(const Table& bud, int row) {
  if (row < 1 || row > bud.lastRecord()) return {};
  const std::string& number = bud.get(9, row);
  if (number.empty()) return "bez čp/če";
  return (bud.get(7, row) == "2" ? "č.e. " : "č.p. ") + number;
}

std::string CisloJednotky(const TableSet& set, int jedRow) {
  const Table& jed = set.matTabJED;
  if (jedRow < 1 || jedRow > jed.lastRecord()) return {};
  const std::string& stored = jed.get(9, jedRow);
  const auto n = digitsValue(stored);
  if (!n) return stored;
  const int b = linkRow(jed.get(7, jedRow), set.matTabBUD.lastRecord());
  if (b) {
    const auto house = digitsValue(set.matTabBUD.get(9, b));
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

int ParcelyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matPar) {
  const auto& rows = ix.of(ix.parcels, lv);
  if (rows.empty()) {
    matPar = Table::emptyTable();
    return 1;
  }
  const Table& par = set.matTabPAR;
  const Table& bud = set.matTabBUD;
  matPar = rowsFromRecords(par, rows, 18,
                           {{1, 12}, {2, 14}, {3, 15}, {4, 21}, {5, 17}, {6, 18}, {7, 3}, {8, 19}, {9, 23}, {10, 26},
                            {12, 24}, {14, 7}, {17, 5}});
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int r = rows[k];
    const int i = static_cast<int>(k);
    matPar.at(0, i) = DruhCislaPar(par, r);
    matPar.at(11, i) = std::to_string(r);
    if (const int b = linkRow(par.get(26, r), bud.lastRecord())) matPar.at(13, i) = bud.get(12, b);
    const bool marked = static_cast<std::size_t>(r) < ix.parcelMarked.size() && ix.parcelMarked[static_cast<std::size_t>(r)];
    matPar.at(18, i) = std::to_string(marked ? -r : r);
  }
  return 0;
}

Table JednotkyLV(const std::string& lv, const TableSet& set, const LvIndexes& ix) {
  return copyRecords(set.matTabJED, ix.of(ix.units, lv));
}

Table VyberRL(const std::string& lv, const TableSet& set, const LvIndexes& ix) {
  Table t = copyRecords(set.matTabRL, ix.of(ix.rl, lv));
  if (t.lastField() >= 1 && !ix.of(ix.rl, lv).empty())
    for (int r = 0; r <= t.lastRecord(); ++r) t.at(1, r) = lv;
  return t;
}

bool JeNemovitostLV(const std::string& lv, int i, const TableSet& set) {
  const Table& jpv = set.matTabJPV;
  const Table& par = set.matTabPAR;
  const Table& bud = set.matTabBUD;
  if (i < 1 || i > jpv.lastRecord()) return false;
  for (int col : {7, 10})
    if (const int p = linkRow(jpv.get(col, i), par.lastRecord()); p && par.get(24, p) == lv) return true;
  for (int col : {8, 11})
    if (const int b = linkRow(jpv.get(col, i), bud.lastRecord()); b && bud.get(12, b) == lv) return true;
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
  if (matObOrg.lastField() >= 5)
    for (int r = 0; r <= matObOrg.lastRecord(); ++r)
      if (const int o = linkRow(matObOrg.at(5, r), nOs)) {
        persons.insert(o);
        for (int col : {7, 8}) {
          const auto it = ix.personById.find(opsub.get(col, o));
          if (!opsub.get(col, o).empty() && it != ix.personById.end()) persons.insert(it->second);
        }
      }

  std::vector<int> candidates = ix.of(ix.rights, lv);
  for (int p : persons)
    if (static_cast<std::size_t>(p) < ix.rightsOfPerson.size())
      candidates.insert(candidates.end(), ix.rightsOfPerson[static_cast<std::size_t>(p)].begin(),
                        ix.rightsOfPerson[static_cast<std::size_t>(p)].end());
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  RightRowBuilder<14> rows(set, ix);
  for (int i : candidates) {
    const int t = rightTypeRow(matTypyPrav, jpv.get(13, i));
    if (!t) continue;
    const std::string& sekce = matTypyPrav.get(8, t);
    if (sekce != "B" && sekce != "C" && sekce != "D") continue;
    const bool entitled = lvListHas(jpv.get(5, i), lv);
    const bool burdened = lvListHas(jpv.get(6, i), lv);
    bool bySubject = false;
    if (!entitled && !burdened) {
      // Notes that name a person and no property (enforcement, insolvency)
      // stand on every LV where that person holds a share.
      bool namesProperty = false;
      for (int col = 7; col <= 12; ++col) namesProperty = namesProperty || !jpv.get(col, i).empty();
      for (auto [col, flag] : {std::pair{17, 11}, std::pair{16, 4}}) {
        const int o = linkRow(jpv.get(col, i), nOs);
        if (o && persons.count(o) && matTypyPrav.get(flag, t) == "a" &&
            (!namesProperty || JeNemovitostLV(lv, i, set)))
          bySubject = true;
      }
    }
    const bool forProperty = matTypyPrav.get(5, t) == "a";
    if (entitled && forProperty) rows.add(i, t, "B1", true);
    if (burdened || bySubject || (entitled && !forProperty)) rows.add(i, t, "", true);
  }
  matD = rows.table();

  // Documents of section E: RL rows with a document and no right.
  const Table& listin = set.matTabLISTIN;
  const Table& riz = proceedings.set ? proceedings.set->matTabRIZENI : set.matTabRIZENI;
  const auto& proceedingById = proceedings.set && proceedings.ix ? proceedings.ix->proceedingById : ix.proceedingById;
  const int nListin = std::max(0, listin.lastRecord());
  std::vector<std::array<std::string, 11>> e;
  std::unordered_map<std::string, std::size_t> docRow;
  const bool haveRl = matRadkyRL.lastField() >= 12;
  for (int r = 0; haveRl && r <= matRadkyRL.lastRecord(); ++r) {
    if (!matRadkyRL.at(12, r).empty()) continue;
    const int d = linkRow(matRadkyRL.at(7, r), nListin);
    if (!d) continue;
    // Proceedings designation with the workplace of the proceedings.
    const auto pit = proceedingById.find(listin.get(11, d));
    if (!listin.get(11, d).empty() && pit != proceedingById.end()) {
      const int p = pit->second;
      const int year = yearOf(riz.get(3, p));
      if (year > 0) {
        std::string workplace = riz.get(17, p);
        if (workplace.empty()) workplace = platform::rightChars(listin.get(0, d), 3);
        matRadkyRL.at(5, r) = riz.get(1, p) + "-" + riz.get(2, p) + "/" + std::to_string(year) + "-" + workplace;
      }
    }
    std::array<std::string, 11> row;
    row[0] = std::to_string(d);
    row[1] = matRadkyRL.at(11, r);
    row[2] = listin.get(2, d);
    {
      std::string text;
      if (const std::string* c = caption(colCiselniky1, "TYPLIS", listin.get(1, d))) {
        text = *c;
        const std::string& l14 = listin.get(14, d);
        const std::string first = l14.substr(0, l14.find(';'));
        if (platform::isNumeric(first)) {
          const std::string* dul = caption(colCiselniky1, "DUL", platform::trim(first));
          text = dul ? text + " " + *dul + " " + listin.get(6, d) : std::string();
        }
      }
      row[3] = std::move(text);
    }
    row[4] = listin.get(14, d);
    row[5] = matRadkyRL.at(5, r);
    {
      const int year = yearOf(listin.get(8, d));
      row[6] = listin.get(7, d);
      if (year > 0) row[6] += "/" + platform::rightChars(std::to_string(year), 2);
    }
    if (const int p = linkRow(matRadkyRL.at(8, r), set.matTabPAR.lastRecord())) row[7] = parcelKeyOf(set.matTabPAR, p);
    if (const int b = linkRow(matRadkyRL.at(9, r), set.matTabBUD.lastRecord())) row[8] = NazevBudovy(set.matTabBUD, b);
    row[9] = std::to_string(r);
    const auto [it, inserted] = docRow.emplace(row[0], e.size());
    if (inserted) {
      e.push_back(std::move(row));
      continue;
    }
    auto& earlier = e[it->second];
    for (int c : {1, 7, 8}) appendListItem(earlier[static_cast<std::size_t>(c)], row[static_cast<std::size_t>(c)]);
    const auto last2 = [](const std::string& s) { return platform::rightChars(s, 2); };
    if (last2(earlier[2]) != last2(earlier[5]) && last2(row[2]) == last2(row[5])) earlier[5] = row[5];
  }
  matE = toTable(e);
}

int VyberDilyBPEJ(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matBo) {
  const auto& rows = ix.of(ix.bpejParts, lv);
  const Table& bdp = set.matTabBDP;
  const Table& par = set.matTabPAR;
  if (rows.empty()) {
    matBo = Table();
    matBo.dimension(8, 0);
    return 1;
  }
  matBo = rowsFromRecords(bdp, rows, 8, {{1, 2}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {6, 6}});
  for (std::size_t k = 0; k < rows.size(); ++k)
    matBo.at(0, static_cast<int>(k)) = DruhCislaPar(par, linkRow(bdp.get(6, rows[k]), par.lastRecord()));
  return 0;
}

std::string SekceRadku(const Table& matD, int row, const Table& matTypyPrav) {
  if (matD.lastField() < 13 || row < 0 || row > matD.lastRecord()) return {};
  if (matD.at(13, row) == "B1") return "B1";
  const int t = linkRow(matD.at(1, row), matTypyPrav.lastRecord());
  return t ? matTypyPrav.get(8, t) : std::string();
}

int LvSections::rowsA() const { return flagA ? 0 : matRadkyA.lastRecord() + 1; }
int LvSections::rowsB() const { return flagB ? 0 : matParcelyLV.lastRecord() + 1; }
int LvSections::rowsUnits() const { return matJednotkyLV.lastField() > 0 ? matJednotkyLV.lastRecord() + 1 : 0; }
int LvSections::rowsE() const { return matRadkyE.lastField() > 0 ? matRadkyE.lastRecord() + 1 : 0; }
int LvSections::rowsF() const { return flagF ? 0 : matDilyBPEJ.lastRecord() + 1; }

int LvSections::rowsOfSection(const std::string& section, const Table& matTypyPrav) const {
  if (matRadkyBCD.lastField() < 13) return 0;
  int n = 0;
  for (int r = 0; r <= matRadkyBCD.lastRecord(); ++r) {
    std::string s = SekceRadku(matRadkyBCD, r, matTypyPrav);
    if (s == "B") s = "B1";
    if (s == section) ++n;
  }
  return n;
}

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
