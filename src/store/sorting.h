#pragma once
// Key indexes of the in-memory tables: a sorted copy of one key column with
// the permutation that leads from each sorted position back to its record.
// Tables are never reordered; lookups go through the key index by binary
// search.
//
// Order is ascending. Texts compare by character code (UTF-8 byte order is
// code-point order): case-sensitive, no locale rules, so "10" < "9" and
// "Z" < "Č". Numbers compare numerically. The sorts are not stable: keys that
// compare equal come out in no defined order. Runs of equal keys cost linear
// time (three-way partition), so a column of one repeated value sorts fast.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/table.h"

namespace velan::store {

// Sorted keys with their permutation, addressed by positions low()..high()
// (the bounds of the record dimension the keys came from: 1..R for a table of
// the store, 0..n for result rows counted from 0). After sorting, key(k) is
// the k-th smallest key and record(k) the position it came from.
template <class K>
struct KeyIndex {
  int lower = 1;                    // position of the first element
  std::vector<K> keys;              // keys[k - lower]
  std::vector<std::int32_t> perm;   // perm[k - lower]

  int low() const { return lower; }
  int high() const { return lower + static_cast<int>(keys.size()) - 1; }
  int size() const { return static_cast<int>(keys.size()); }
  bool empty() const { return keys.empty(); }
  const K& key(int k) const { return keys[static_cast<std::size_t>(k - lower)]; }
  std::int32_t record(int k) const { return perm[static_cast<std::size_t>(k - lower)]; }
};

// A value of a mixed column: empty, number or text. Two numbers compare
// numerically, two texts by character code, a number comes before a text, and
// an empty value counts as 0 against a number and as "" against a text.
using VarValue = std::variant<std::monostate, double, std::string>;
// Negative, 0 or positive as a is below, equal to or above b.
int compareVar(const VarValue& a, const VarValue& b);

using StrKeyIndex = KeyIndex<std::string>;
using DblKeyIndex = KeyIndex<double>;
using LngKeyIndex = KeyIndex<std::int32_t>;
using VarKeyIndex = KeyIndex<VarValue>;

// Sorts keys(low..high) ascending, moving the permutation in step. Positions
// are those of the index. The pivot is drawn from a pseudo-random generator
// that starts from the same fixed seed in every run (one per thread).
void QSortStr(StrKeyIndex& index, int low, int high);
void QSortDbl(DblKeyIndex& index, int low, int high);
void QSortLng(LngKeyIndex& index, int low, int high);
void QSortVar(VarKeyIndex& index, int low, int high);

// Sets permutation(i) := i for every position, then sorts the whole index.
// The keys (and `lower`) must be filled in before.
void SortStrIdx(StrKeyIndex& index);
void SortDblIdx(DblKeyIndex& index);
void SortLngIdx(LngKeyIndex& index);
void SortVarIdx(VarKeyIndex& index);

// Key index of field 0 (the ID) of records 1..R of a store table. The empty
// or erased table gives an empty index.
StrKeyIndex IndexTabulky(const Table& table);
// Key index of one column of records firstRecord..lastRecord (firstRecord 1
// for store tables, 0 for result rows counted from 0).
StrKeyIndex SortSloupecStr(int column, const Table& table, int firstRecord = 1);
// As SortSloupecStr with the keys PrvniCisloSeznamu(cell); a cell whose first
// item is not a number throws std::invalid_argument or std::out_of_range.
LngKeyIndex SortSloupecCislo(int column, const Table& table, int firstRecord = 1);
// Key index of one column of a mixed table: keys := cell(column, row) for
// rows firstRow..lastRow, where `cell` returns a VarValue.
template <class CellFn>
VarKeyIndex SortSloupecVar(int column, int firstRow, int lastRow, CellFn&& cell) {
  VarKeyIndex index;
  index.lower = firstRow;
  for (int r = firstRow; r <= lastRow; ++r) index.keys.push_back(cell(column, r));
  SortVarIdx(index);
  return index;
}

// Binary search over positions low..high of sorted keys: the position of a key
// equal to the value (any one of several equal keys), or -1. An empty range
// gives -1.
int BinSearchStr(const StrKeyIndex& index, int low, int high, std::string_view text);
int BinSearchDbl(const DblKeyIndex& index, int low, int high, double value);
// The same over the whole index.
int BinSearchStr(const StrKeyIndex& index, std::string_view text);
int BinSearchDbl(const DblKeyIndex& index, double value);

// First number of a list: 0 for an empty text; otherwise the text is split at
// commas when it has one, else at semicolons, and the first item converted to
// a 32-bit integer (blanks around allowed, a fraction rounded to the nearest
// integer, halves to even). "12,15" -> 12, "7;3" -> 7, "12;5,3" fails since
// its first item is "12;5". A first item that is not a number throws
// std::invalid_argument, one beyond 32 bits std::out_of_range (Czech messages).
std::int32_t PrvniCisloSeznamu(std::string_view text);

}  // namespace velan::store
