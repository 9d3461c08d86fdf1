#include "store/right_rows.h"

#include "store/lv_sections.h"
#include "store/parcel_keys.h"

namespace velan::store {

int rightTypeRow(const Table& matTypyPrav, std::string_view code) {
  const int t = linkRow(code, matTypyPrav.lastRecord());
  return t && matTypyPrav.get(0, t) == code ? t : 0;
}

std::string parcelKeyOf(const Table& par, int row) {
  try {
    return ParKlic(DruhCislaPar(par, row), par.get(12, row), par.get(14, row), par.get(15, row));
  } catch (const std::exception&) {
    return {};
  }
}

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
  if (jpvRow < 1 || static_cast<std::size_t>(jpvRow) >= ix.rlOfRight.size()) return docs;
  const int nListin = set.matTabLISTIN.lastRecord();
  for (int r : ix.rlOfRight[static_cast<std::size_t>(jpvRow)])
    if (const int d = linkRow(set.matTabRL.get(7, r), nListin)) appendListItem(docs, std::to_string(d));
  return docs;
}

namespace {

// The text of a right up to and including its last "/"; empty without one.
std::string_view textKey(std::string_view text) {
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
  const Table& jpv = set_.matTabJPV;
  const Table& par = set_.matTabPAR;
  const Table& bud = set_.matTabBUD;
  const Table& jed = set_.matTabJED;
  std::array<std::string, N> row;
  row[0] = std::move(documents);
  row[1] = std::to_string(t);
  row[2] = jpv.get(14, i);
  row[3] = jpv.get(4, i);
  for (int side = 0; side < 2; ++side) {
    const int offset = side * 3;  // entitled 7, 8, 9; burdened 10, 11, 12
    if (const int p = linkRow(jpv.get(7 + offset, i), par.lastRecord())) row[4 + side] = parcelKeyOf(par, p);
    if (const int b = linkRow(jpv.get(8 + offset, i), bud.lastRecord())) row[6 + side] = NazevBudovy(bud, b);
    if (units)
      if (const int u = linkRow(jpv.get(9 + offset, i), jed.lastRecord()))
        row[8 + side] = CisloJednotky(set_, u) + "|" + jed.get(13, u) + "|" + jed.get(14, u);
    row[10 + side] = jpv.get(16 + side, i);
  }
  row[12] = std::to_string(i);
  if constexpr (N == 14) {
    row[13] = mark;
  } else {
    row[13] = jpv.get(5, i);
    row[14] = jpv.get(6, i);
    row[15].assign(1, '0');  // the comparison's change flag, not yet set
  }
  std::string key = row[3];
  key += '\x1f';
  key += row[0];
  key += '\x1f';
  key += row[1];
  key += '\x1f';
  key += textKey(row[2]);
  key += '\x1f';
  key += mark;
  const auto [it, inserted] = byKey_.emplace(std::move(key), rows_.size());
  if (inserted) {
    rows_.push_back(std::move(row));
    return;
  }
  auto& earlier = rows_[it->second];
  for (int c = 4; c <= 11; ++c) appendListItem(earlier[static_cast<std::size_t>(c)], row[static_cast<std::size_t>(c)]);
  if constexpr (N == 16) {
    // The merged row keeps the LV lists of every right it stands for.
    for (int c : {13, 14})
      forEachItem(row[static_cast<std::size_t>(c)], ';',
                  [&](std::string_view lv) { appendListItem(earlier[static_cast<std::size_t>(c)], lv, ';'); });
  }
}

template <std::size_t N>
Table RightRowBuilder<N>::table() {
  if (rows_.empty()) return Table::emptyTable();
  Table t;
  t.dimension(static_cast<int>(N) - 1, static_cast<int>(rows_.size()) - 1);
  for (std::size_t r = 0; r < rows_.size(); ++r)
    for (std::size_t c = 0; c < N; ++c) t.at(static_cast<int>(c), static_cast<int>(r)) = std::move(rows_[r][c]);
  rows_.clear();
  byKey_.clear();
  return t;
}

template class RightRowBuilder<14>;
template class RightRowBuilder<16>;

}  // namespace velan::store
