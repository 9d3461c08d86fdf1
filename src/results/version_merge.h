#pragma once
// The two-version merge of the comparisons ("Časové horizonty"): the records
// of version 1 (table set 1) and version 2 (table set 2) of one kind are
// matched by a key, in one walk over both versions' keys in sorted order.
// Every comparison uses it: the LV comparison per section, the comparison
// lists (parcels, BPEJ, owners, LV list) and the easement comparison. What a
// record's key is, when a matched pair counts as changed and what is done
// with each result are the caller's: the change test is a parameter and
// every result goes to the caller's step function, which writes flags or
// grid rows (and may stop the walk, for a row cap).
//
//   const auto v1 = results::sortedKeys(keys1);   // keys1[r]: key of row r
//   const auto v2 = results::sortedKeys(keys2);
//   results::mergeVersions(v1, v2,
//       [&](int r1, int r2) { return !sameText(a.get(3, r1), b.get(3, r2)); },
//       [&](const results::MergeStep& s) {
//         if (s.row1 >= 0) flags1[s.row1] = s.flag1();
//         if (s.row2 >= 0) flags2[s.row2] = s.flag2();
//       });
//
// The walk, keys ascending:
//   - a key only in version 1: a step with row2 = -1 (flag 1, mark "+");
//   - a key only in version 2: a step with row1 = -1 (flag 2, mark "-");
//   - a key in both: a pair; the change test decides whether it changed
//     (flags 3 and 4, both marked with a blank) or not (flag 0);
//   - runs at either end (every key of one version below or above the other
//     version's keys) are one-sided steps; an empty version makes every
//     record of the other one-sided.
// Equal keys pair deterministically: a key held by several records in a
// version forms a run; within the two runs of one key the records are
// first paired with an unchanged partner (each version-1 record in run order
// takes the first free version-2 record that the change test finds equal),
// then the records left are paired in run order as changed pairs, and the
// records still left are one-sided. Runs keep the order that sortedKeys
// gave equal keys: the order of the rows. So the same inputs always give the
// same steps, and a version compared with itself gives unchanged pairs only.
// (Runs of more than kRunSearchLimit candidate pairs skip the search for
// unchanged partners and pair in run order.)
//
// Steps come in key order; within one key: the pairs and the version-1-only
// records in version-1 run order, then the version-2-only records. A step
// function that returns false stops the walk at once (a listing's row cap);
// mergeVersions then returns false.
//
// Key order: `less`, by default the keys' own operator< (character-code order
// for texts). naturalKeyLess orders texts of digits by their value.
//
// The value comparisons of the change tests are below the walk: texts
// without regard to case and surrounding blanks, lists in any order, sets,
// dates as dates.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velan::results {

// The change flags of the comparisons.
enum ChangeFlag : int {
  kSame = 0,      // in both versions, unchanged
  kOnly1 = 1,     // only in version 1
  kOnly2 = 2,     // only in version 2
  kChanged1 = 3,  // the version-1 record of a changed pair
  kChanged2 = 4,  // the version-2 record of a changed pair
};

// The change mark written in front of a record: "+" for flag 1, "-" for
// flag 2, one blank for 0, 3 and 4, empty for anything else.
const char* changeMark(int flag);

// One result of the walk.
struct MergeStep {
  int row1 = -1;         // the version-1 record; -1: only in version 2
  int row2 = -1;         // the version-2 record; -1: only in version 1
  bool changed = false;  // a pair that the change test found different
  bool paired() const { return row1 >= 0 && row2 >= 0; }
  // The flags of the two records (0 to 4).
  int flag1() const { return row2 < 0 ? kOnly1 : (changed ? kChanged1 : kSame); }
  int flag2() const { return row1 < 0 ? kOnly2 : (changed ? kChanged2 : kSame); }
};

// One version's keys in ascending order, with the row each came from.
template <class Key>
struct SortedKeys {
  std::vector<Key> keys;
  std::vector<int> rows;
  std::size_t size() const { return keys.size(); }
};

// Sorts the keys of rows firstRow, firstRow + 1, ... (keys[k] is the key of
// row firstRow + k). Equal keys keep the order of their rows.
template <class Key, class Less = std::less<>>
SortedKeys<Key> sortedKeys(std::vector<Key> keys, int firstRow = 0, Less less = {}) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return less(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
  });
  SortedKeys<Key> out;
  out.keys.reserve(keys.size());
  out.rows.reserve(keys.size());
  for (int k : order) {
    out.keys.push_back(std::move(keys[static_cast<std::size_t>(k)]));
    out.rows.push_back(firstRow + k);
  }
  return out;
}

// Above this many candidate pairs in the runs of one key, the records are
// paired in run order without looking for unchanged partners.
inline constexpr std::size_t kRunSearchLimit = 4096;

namespace detail {

template <class Step, class F>
bool callStep(F& step, const Step& s) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, const Step&>>) {
    step(s);
    return true;
  } else {
    return static_cast<bool>(step(s));
  }
}

}  // namespace detail

// The walk (see the top of this file). `changed(row1, row2)` is the change
// test of a pair; `step(const MergeStep&)` receives every result and may
// return false to stop. Returns false when a step stopped the walk.
template <class Key, class Changed, class Step, class Less = std::less<>>
bool mergeVersions(const SortedKeys<Key>& v1, const SortedKeys<Key>& v2, Changed&& changed, Step&& step,
                   Less less = {}) {
  const std::size_t n1 = v1.size(), n2 = v2.size();
  std::size_t i = 0, j = 0;
  auto only1 = [&](std::size_t k) { return detail::callStep(step, MergeStep{v1.rows[k], -1, false}); };
  auto only2 = [&](std::size_t k) { return detail::callStep(step, MergeStep{-1, v2.rows[k], false}); };
  std::vector<int> partner;  // run scratch: version-2 run position of each version-1 record
  std::vector<char> taken;
  while (i < n1 && j < n2) {
    if (less(v1.keys[i], v2.keys[j])) {
      if (!only1(i++)) return false;
      continue;
    }
    if (less(v2.keys[j], v1.keys[i])) {
      if (!only2(j++)) return false;
      continue;
    }
    // The runs of this key in both versions.
    std::size_t e1 = i + 1, e2 = j + 1;
    while (e1 < n1 && !less(v1.keys[i], v1.keys[e1])) ++e1;
    while (e2 < n2 && !less(v2.keys[j], v2.keys[e2])) ++e2;
    const std::size_t a = e1 - i, b = e2 - j;
    if (a == 1 && b == 1) {
      const int r1 = v1.rows[i], r2 = v2.rows[j];
      if (!detail::callStep(step, MergeStep{r1, r2, static_cast<bool>(changed(r1, r2))})) return false;
    } else {
      partner.assign(a, -1);
      taken.assign(b, 0);
      std::vector<char> same(a, 0);
      if (a * b <= kRunSearchLimit)
        for (std::size_t x = 0; x < a; ++x)
          for (std::size_t y = 0; y < b; ++y)
            if (!taken[y] && !changed(v1.rows[i + x], v2.rows[j + y])) {
              partner[x] = static_cast<int>(y);
              taken[y] = 1;
              same[x] = 1;
              break;
            }
      std::size_t y = 0;
      for (std::size_t x = 0; x < a; ++x) {
        if (partner[x] >= 0) continue;
        while (y < b && taken[y]) ++y;
        if (y == b) break;
        partner[x] = static_cast<int>(y);
        taken[y] = 1;
      }
      for (std::size_t x = 0; x < a; ++x) {
        const int r1 = v1.rows[i + x];
        if (partner[x] < 0) {
          if (!only1(i + x)) return false;
          continue;
        }
        const int r2 = v2.rows[j + static_cast<std::size_t>(partner[x])];
        const bool c = same[x] ? false : static_cast<bool>(changed(r1, r2));
        if (!detail::callStep(step, MergeStep{r1, r2, c})) return false;
      }
      for (std::size_t q = 0; q < b; ++q)
        if (!taken[q] && !only2(j + q)) return false;
    }
    i = e1;
    j = e2;
  }
  for (; i < n1; ++i)
    if (!only1(i)) return false;
  for (; j < n2; ++j)
    if (!only2(j)) return false;
  return true;
}

// Flags of both versions' rows from one walk: flags1[r] and flags2[r] for
// the rows of the sorted keys (vectors sized to hold every row; rows not in
// the keys keep their value).
template <class Key, class Changed, class Less = std::less<>>
void mergeFlags(const SortedKeys<Key>& v1, const SortedKeys<Key>& v2, Changed&& changed, std::vector<int>& flags1,
                std::vector<int>& flags2, Less less = {}) {
  mergeVersions(
      v1, v2, changed,
      [&](const MergeStep& s) {
        if (s.row1 >= 0) flags1[static_cast<std::size_t>(s.row1)] = s.flag1();
        if (s.row2 >= 0) flags2[static_cast<std::size_t>(s.row2)] = s.flag2();
      },
      less);
}

// Key order of texts in which texts of digits stand first, in the order of
// their values (a text of more digits after one of fewer, "9" before "10"),
// and every other text after them in character-code order. Digit texts of
// equal value ("7", "007") are ordered by their text, so they are not equal.
bool naturalKeyLess(std::string_view a, std::string_view b);
struct NaturalKeyLess {
  bool operator()(std::string_view a, std::string_view b) const { return naturalKeyLess(a, b); }
};

// ---- value comparisons of the change tests ----

// Equal texts without regard to letter case (Czech letters too) and to
// leading and trailing blanks; an empty text equals a text of blanks.
bool sameText(std::string_view a, std::string_view b);

// SetridSeznam: the items of a list (split at `sep`) sorted in character-
// code order and joined again; items are not trimmed and empty items stay.
// The empty text stays empty.
std::string SetridSeznam(std::string_view list, char sep = ',');
// Equal lists in any order of their items, without regard to letter case;
// blanks inside and around items count.
bool sameList(std::string_view a, std::string_view b, char sep = ',');
// Equal sets: the items (trimmed, empty ones left out, repeats counted once)
// of both lists are the same, in any order, without regard to letter case.
bool sameSet(std::string_view a, std::string_view b, char sep = ';');
// Equal dates: both texts read as dates (any time of day ignored) give the
// same day; when either is not a date, the texts compare as sameText.
bool sameDate(std::string_view a, std::string_view b);

}  // namespace velan::results
