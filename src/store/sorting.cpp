#include "store/sorting.h"

#include <cstddef>
#include <utility>

#include "store/text_detail.h"

namespace velan::store {

namespace {

// The pivot generator: splitmix64 from a fixed seed, one per thread, shared by
// the four sorts. Never seeded from the clock, so runs repeat exactly.
double nextRandom() {
  thread_local std::uint64_t state = 0x5EED5EED5EED5EEDULL;
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // [0, 1)
}

constexpr std::ptrdiff_t kInsertionLimit = 16;

template <class K, class Less>
void insertionSort(K* keys, std::int32_t* perm, std::ptrdiff_t n, Less less) {
  for (std::ptrdiff_t i = 1; i < n; ++i) {
    if (!less(keys[i], keys[i - 1])) continue;
    K key = std::move(keys[i]);
    const std::int32_t entry = perm[i];
    std::ptrdiff_t j = i;
    do {
      keys[j] = std::move(keys[j - 1]);
      perm[j] = perm[j - 1];
      --j;
    } while (j > 0 && less(key, keys[j - 1]));
    keys[j] = std::move(key);
    perm[j] = entry;
  }
}

// Quicksort with a random pivot and a three-way partition (Bentley and
// McIlroy): keys equal to the pivot are gathered at both ends while the
// range is scanned and then swapped into the middle, where they are final.
// A run of equal keys thus takes one pass instead of going quadratic. The
// smaller side is sorted by recursion and the larger one by the loop, which
// bounds the depth by log2(n). `cmp` returns a negative, zero or positive
// value, so each scan step costs one comparison.
template <class K, class Cmp>
void quickSort(K* keys, std::int32_t* perm, std::ptrdiff_t n, Cmp cmp) {
  const auto exchange = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
    std::swap(keys[x], keys[y]);
    std::swap(perm[x], perm[y]);
  };
  while (n > kInsertionLimit) {
    const auto pick = static_cast<std::ptrdiff_t>(nextRandom() * static_cast<double>(n));
    exchange(0, pick < n ? pick : n - 1);
    const K& pivot = keys[0];  // stays at position 0 until the final sweep
    std::ptrdiff_t i = 0, j = n, p = 0, q = n;
    for (;;) {
      int below, above;
      while ((below = cmp(keys[++i], pivot)) < 0)
        if (i == n - 1) break;
      while ((above = cmp(pivot, keys[--j])) < 0)
        if (j == 0) break;
      if (i == j && below == 0) exchange(++p, i);
      if (i >= j) break;
      exchange(i, j);
      if (above == 0) exchange(++p, i);  // keys[i] came from j
      if (below == 0) exchange(--q, j);  // keys[j] came from i
    }
    i = j + 1;
    for (std::ptrdiff_t k = 0; k <= p; ++k) exchange(k, j--);
    for (std::ptrdiff_t k = n - 1; k >= q; --k) exchange(k, i++);
    // Now 0..j are below the pivot, j+1..i-1 equal to it, i..n-1 above it.
    const std::ptrdiff_t lower = j + 1;
    const std::ptrdiff_t upper = n - i;
    if (lower < upper) {
      quickSort(keys, perm, lower, cmp);
      keys += i;
      perm += i;
      n = upper;
    } else {
      quickSort(keys + i, perm + i, upper, cmp);
      n = lower;
    }
  }
  insertionSort(keys, perm, n, [&](const K& a, const K& b) { return cmp(a, b) < 0; });
}

template <class K, class Cmp>
void sortRange(KeyIndex<K>& index, int low, int high, Cmp cmp) {
  if (low < index.low()) low = index.low();
  if (high > index.high()) high = index.high();
  if (low >= high) return;
  const auto offset = static_cast<std::size_t>(low - index.lower);
  quickSort(index.keys.data() + offset, index.perm.data() + offset, static_cast<std::ptrdiff_t>(high - low) + 1,
            cmp);
}

template <class K>
void startPermutation(KeyIndex<K>& index) {
  index.perm.resize(index.keys.size());
  for (std::size_t i = 0; i < index.perm.size(); ++i) index.perm[i] = index.lower + static_cast<std::int32_t>(i);
}

// Probe position: (low + high) / 2 rounded to the nearest integer, an exact
// half to the even neighbour.
int middle(int low, int high) {
  const std::int64_t sum = static_cast<std::int64_t>(low) + high;
  std::int64_t mid = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);  // floor
  if (sum % 2 != 0 && mid % 2 != 0) ++mid;
  return static_cast<int>(mid);
}

template <class K, class V, class Less>
int binarySearch(const KeyIndex<K>& index, int low, int high, const V& value, Less less) {
  if (low < index.low()) low = index.low();
  if (high > index.high()) high = index.high();
  while (low <= high) {
    const int mid = middle(low, high);
    const K& key = index.key(mid);
    const bool below = less(value, key);
    if (!below && !less(key, value)) return mid;
    if (low >= high) return -1;
    if (below) high = mid - 1;
    else low = mid + 1;
  }
  return -1;
}

template <class K>
int compareValues(const K& a, const K& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

const auto lessStr = [](std::string_view a, std::string_view b) { return a < b; };
const auto lessNum = [](auto a, auto b) { return a < b; };
const auto cmpStr = [](const std::string& a, const std::string& b) { return a.compare(b); };
const auto cmpNum = [](auto a, auto b) { return compareValues(a, b); };

}  // namespace

int compareVar(const VarValue& a, const VarValue& b) {
  const auto* an = std::get_if<double>(&a);
  const auto* bn = std::get_if<double>(&b);
  const auto* as = std::get_if<std::string>(&a);
  const auto* bs = std::get_if<std::string>(&b);
  if (an && bn) return compareValues(*an, *bn);
  if (as && bs) return compareValues(std::string_view(*as), std::string_view(*bs));
  if (an && bs) return -1;  // a number before a text
  if (as && bn) return 1;
  // At least one side is empty.
  if (an) return compareValues(*an, 0.0);
  if (bn) return compareValues(0.0, *bn);
  if (as) return as->empty() ? 0 : 1;
  if (bs) return bs->empty() ? 0 : -1;
  return 0;
}

void QSortStr(StrKeyIndex& index, int low, int high) { sortRange(index, low, high, cmpStr); }
void QSortDbl(DblKeyIndex& index, int low, int high) { sortRange(index, low, high, cmpNum); }
void QSortLng(LngKeyIndex& index, int low, int high) { sortRange(index, low, high, cmpNum); }
void QSortVar(VarKeyIndex& index, int low, int high) { sortRange(index, low, high, compareVar); }

void SortStrIdx(StrKeyIndex& index) {
  startPermutation(index);
  QSortStr(index, index.low(), index.high());
}

void SortDblIdx(DblKeyIndex& index) {
  startPermutation(index);
  QSortDbl(index, index.low(), index.high());
}

void SortLngIdx(LngKeyIndex& index) {
  startPermutation(index);
  QSortLng(index, index.low(), index.high());
}

void SortVarIdx(VarKeyIndex& index) {
  startPermutation(index);
  QSortVar(index, index.low(), index.high());
}

StrKeyIndex IndexTabulky(const Table& table) { return SortSloupecStr(0, table, 1); }

StrKeyIndex SortSloupecStr(int column, const Table& table, int firstRecord) {
  StrKeyIndex index;
  index.lower = firstRecord;
  for (int r = firstRecord; r <= table.lastRecord(); ++r) index.keys.push_back(table.get(column, r));
  SortStrIdx(index);
  return index;
}

LngKeyIndex SortSloupecCislo(int column, const Table& table, int firstRecord) {
  LngKeyIndex index;
  index.lower = firstRecord;
  for (int r = firstRecord; r <= table.lastRecord(); ++r) index.keys.push_back(PrvniCisloSeznamu(table.get(column, r)));
  SortLngIdx(index);
  return index;
}

int BinSearchStr(const StrKeyIndex& index, int low, int high, std::string_view text) {
  return binarySearch(index, low, high, text, lessStr);
}

int BinSearchDbl(const DblKeyIndex& index, int low, int high, double value) {
  return binarySearch(index, low, high, value, lessNum);
}

int BinSearchStr(const StrKeyIndex& index, std::string_view text) {
  return BinSearchStr(index, index.low(), index.high(), text);
}

int BinSearchDbl(const DblKeyIndex& index, double value) { return BinSearchDbl(index, index.low(), index.high(), value); }

std::int32_t PrvniCisloSeznamu(std::string_view text) {
  if (text.empty()) return 0;
  const char separator = text.find(',') != std::string_view::npos ? ',' : ';';
  return detail::textToInt32(text.substr(0, text.find(separator)));
}

}  // namespace velan::store
