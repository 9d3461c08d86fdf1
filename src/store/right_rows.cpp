/*
 * Builds the rows of the rights sections of an LV: each right gets its type row, parcel keys,
 * building names, units, subject rows and the LISTIN rows of its documents. RightRowBuilder merges
 * rights that share proceedings, documents, type, text up to the last "/" and mark into one row,
 * whose property columns become ","-lists. table() then moves the rows into a Table and empties
 * the builder. The builder is instantiated for the 14 columns of res::D and the 16 of the easement
 * rows.
 */
#include "store/right_rows.h"

#include "store/columns.h"
#include "store/lv_sections.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"

namespace velan::store {

// The row linkRow gives for the code counts only where its KOD cell is that very code; otherwise,
// and where linkRow gives 0, the result is 0.
int rightTypeRow(const Table& matTypyPrav, std::string_view code) {
  const int t = linkRow(code, matTypyPrav.lastRecord());
  return t && matTypyPrav.get(col::TYPRAV::KOD, t) == code ? t : 0;
}

// An exception while building the key yields an empty key, so a parcel that cannot be keyed leaves
// its cell empty and does not stop the extract.
std::string parcelKeyOf(const Table& par, int row) {
  try {
    return ParKlic(DruhCislaPar(par, row), par.get(col::PAR::KMENOVE_CISLO_PAR, row), par.get(col::PAR::PODDELENI_CISLA_PAR, row), par.get(col::PAR::DIL_PARCELY, row));
  } catch (const std::exception&) {
    return {};
  }
}

// Empty values and values already in the list are skipped: with ',' the list "3,5" stays as it is
// for "5" and becomes "3,5,7" for "7".
void appendListItem(std::string& list, std::string_view value, char sep) {
  if (value.empty()) return;
  bool present = false;
  forEachItem(list, sep, [&](std::string_view item) { present = present || item == value; });
  if (present) return;
  if (!list.empty()) list += sep;
  list += value;
}

std::string documentsOfRight(const TableSet& set, const LvIndexes& ix, int jpvRow) {
  std::string docs;
  // Rows below 1 or beyond the index of RL rows have no documents.
  if (jpvRow < 1 || static_cast<std::size_t>(jpvRow) >= ix.rlOfRight.size()) return docs;
  const int nListin = set.matTabLISTIN.lastRecord();
  // Each RL row adds its LISTIN row once, in RL order; a link that resolves to 0 adds nothing.
  for (int r : ix.rlOfRight[static_cast<std::size_t>(jpvRow)])
    if (const int d = linkRow(set.matTabRL.get(col::RL::RADEK_LISTIN, r), nListin)) appendListItem(docs, std::to_string(d));
  return docs;
}

namespace {

// The text of a right up to and including its last "/"; empty without one.
std::string_view textKey(std::string_view text) {
  // For example, "A/B/c" gives "A/B/", so rights whose texts differ only after the last "/" share
  // a key.
  const std::size_t slash = text.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
}

}  // namespace

template <std::size_t N>
void RightRowBuilder<N>::add(int i, int t, const std::string& mark, bool units) {
  add(i, t, mark, units, documentsOfRight(set_, ix_, i));
}

template <std::size_t N>
void RightRowBuilder<N>::add(int i, int t, const std::string& mark, bool units, std::string documents) {
  using J = col::JPV;
  using D = res::D;
  const Table& jpv = set_.matTabJPV;
  const Table& par = set_.matTabPAR;
  const Table& bud = set_.matTabBUD;
  const Table& jed = set_.matTabJED;
  std::array<std::string, N> row;
  row[D::RADKY_LISTIN] = std::move(documents);
  row[D::TYP_PRAVA] = std::to_string(t);
  row[D::TEXT] = jpv.get(J::POPIS_PRAVNIHO_VZTAHU, i);
  row[D::RIZENI] = jpv.get(J::RIZENI, i);
  // Entitled side (PRO) and burdened side (K): their columns stand pairwise.
  const std::array<int, 2> parCol = {J::RADEK_PAR_PRO, J::RADEK_PAR_K}, budCol = {J::RADEK_BUD_PRO, J::RADEK_BUD_K},
                           jedCol = {J::RADEK_JED_PRO, J::RADEK_JED_K},
                           opsubCol = {J::RADEK_OPSUB_PRO, J::RADEK_OPSUB_K};
  // Side 0 fills a PRO column and side 1 the K column right after it, which relies on res::D
  // keeping each K column next to its PRO column.
  for (int side = 0; side < 2; ++side) {
    if (const int p = linkRow(jpv.get(parCol[side], i), par.lastRecord())) row[D::PARCELY_PRO + side] = parcelKeyOf(par, p);
    if (const int b = linkRow(jpv.get(budCol[side], i), bud.lastRecord())) row[D::BUDOVY_PRO + side] = NazevBudovy(bud, b);
    if (units)
      if (const int u = linkRow(jpv.get(jedCol[side], i), jed.lastRecord()))
        row[D::JEDNOTKY_PRO + side] = CisloJednotky(set_, u) + "|" + jed.get(col::JED::PODIL_CITATEL, u) + "|" +
                                      jed.get(col::JED::PODIL_JMENOVATEL, u);
    row[D::RADKY_OPSUB_PRO + side] = jpv.get(opsubCol[side], i);
  }
  row[D::RADEK_JPV] = std::to_string(i);
  if constexpr (N == D::kCount) {
    row[D::SEKCE_B1] = mark;
  } else {
    row[res::C::SEZNAM_LV_PRO] = jpv.get(J::SEZNAM_LV_PRO, i);
    row[res::C::SEZNAM_LV_K] = jpv.get(J::SEZNAM_LV_K, i);
    row[res::C::ZMENA].assign(1, '0');  // the comparison's change flag, not yet set
  }
  // The '\x1f' separators keep fields from running together, so "a" + "bc" and "ab" + "c" give
  // different keys.
  std::string key = row[D::RIZENI];
  key += '\x1f';
  key += row[D::RADKY_LISTIN];
  key += '\x1f';
  key += row[D::TYP_PRAVA];
  key += '\x1f';
  key += textKey(row[D::TEXT]);
  key += '\x1f';
  key += mark;
  // The first right under a key opens a row; later ones are merged into that row.
  const auto [it, inserted] = byKey_.emplace(std::move(key), rows_.size());
  if (inserted) {
    rows_.push_back(std::move(row));
    return;
  }
  auto& earlier = rows_[it->second];
  // For example, an earlier RADEK_JPV of "4" merged with a right in row 9 becomes "4,9".
  for (int c = D::PARCELY_PRO; c <= D::RADEK_JPV; ++c) appendListItem(earlier[static_cast<std::size_t>(c)], row[static_cast<std::size_t>(c)]);
  if constexpr (N == res::C::kCount) {
    // The merged row keeps the LV lists of every right it stands for.
    for (int c : {res::C::SEZNAM_LV_PRO, res::C::SEZNAM_LV_K})
      forEachItem(row[static_cast<std::size_t>(c)], ';',
                  [&](std::string_view lv) { appendListItem(earlier[static_cast<std::size_t>(c)], lv, ';'); });
  }
}

template <std::size_t N>
Table RightRowBuilder<N>::table() {
  if (rows_.empty()) return Table::emptyTable();
  Table t;
  // dimension() takes the last column and last row index, hence the - 1.
  t.dimension(static_cast<int>(N) - 1, static_cast<int>(rows_.size()) - 1);
  for (std::size_t r = 0; r < rows_.size(); ++r)
    for (std::size_t c = 0; c < N; ++c) t.at(static_cast<int>(c), static_cast<int>(r)) = std::move(rows_[r][c]);
  // Clearing both members lets the same builder gather a new table.
  rows_.clear();
  byKey_.clear();
  return t;
}

template class RightRowBuilder<14>;
template class RightRowBuilder<16>;

}  // namespace velan::store
