#pragma once
// Rows of rights in the layout of sections B1, C and D, shared by the rows of
// one LV (14 columns) and the easement rows of a whole territory (16
// columns: 13 and 14 the entitled and burdened LV lists, 15 the change flag).
// Equal rows are merged through a hash of their merge key: proceedings,
// documents, right type, the text up to its last "/" and the section mark.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

// Row of a right type in matTypyPrav (the type code) when that row's column 0
// holds the code; 0 otherwise.
int rightTypeRow(const Table& matTypyPrav, std::string_view code);

// Parcel key of a PAR row; empty when its number parts are not numbers.
std::string parcelKeyOf(const Table& par, int row);

// Appends `value` to a list separated by `sep` unless it is empty or already
// one of the list's items.
void appendListItem(std::string& list, std::string_view value, char sep = ',');

// The "," list of LISTIN rows that the RL rows of right `jpvRow` name, in RL
// order, each once.
std::string documentsOfRight(const TableSet& set, const LvIndexes& ix, int jpvRow);

template <std::size_t N>
class RightRowBuilder {
  static_assert(N == 14 || N == 16);  // res::D::kCount, res::C::kCount

 public:
  RightRowBuilder(const TableSet& set, const LvIndexes& ix) : set_(set), ix_(ix) {}

  // Adds the row of right `i` of type row `t` with the section mark, merging
  // it into an equal earlier row. Units are named only when `units` is set.
  void add(int i, int t, const std::string& mark, bool units);
  // Adds the row with column 0 already known.
  void add(int i, int t, const std::string& mark, bool units, std::string documents);

  std::size_t size() const { return rows_.size(); }
  // The rows as a table from row 0; the single empty cell when none.
  Table table();

 private:
  const TableSet& set_;
  const LvIndexes& ix_;
  std::vector<std::array<std::string, N>> rows_;
  std::unordered_map<std::string, std::size_t> byKey_;
};

}  // namespace velan::store
