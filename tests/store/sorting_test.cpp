/*
 * Exercises the store's key indexes: each holds keys sorted ascending beside a permutation that
 * maps each sorted position back to its record number, counted from `lower`, which is 1 unless a
 * test sets it to 0. Indexes come from table columns (IndexTabulky, SortSloupecStr,
 * SortSloupecVar, SortSloupecCislo) or from keys filled in directly and sorted in place
 * (SortStrIdx and its kin), and BinSearchStr/BinSearchDbl look a key up by its position.
 * expectValidIndex states the invariant every sort must keep; the other tests pin the order, the
 * edge cases and the parsing of numbered lists.
 */
#include "store/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/store_testing.h"

namespace velan::store {
namespace {

using testing::makeTable;

// Checks ascending keys and that the permutation leads each sorted key back
// to its original position exactly once.
template <class K, class Less>
void expectValidIndex(const KeyIndex<K>& ix, const std::vector<K>& original, int lower, Less less) {
  // One position per original key: a sort may neither drop nor duplicate a record.
  ASSERT_EQ(ix.size(), static_cast<int>(original.size()));
  std::vector<int> seen(original.size(), 0);
  for (int k = ix.low(); k <= ix.high(); ++k) {
    if (k > ix.low()) {
      // Written as "not less than the previous" so that runs of equal keys pass.
      EXPECT_FALSE(less(ix.key(k), ix.key(k - 1))) << "position " << k;
    }
    const int r = ix.record(k);
    ASSERT_GE(r, lower);
    // The record number minus `lower` must index the original keys, so a permutation counted from
    // the wrong base fails here.
    ASSERT_LT(r - lower, static_cast<int>(original.size()));
    ++seen[static_cast<std::size_t>(r - lower)];
    // Equality through two `less` calls, so doubles and variant values need no `==` of their own.
    EXPECT_FALSE(less(ix.key(k), original[static_cast<std::size_t>(r - lower)]) ||
                 less(original[static_cast<std::size_t>(r - lower)], ix.key(k)));
  }
  // Every record reached exactly once: the permutation is a bijection.
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

const auto lessStr = [](const std::string& a, const std::string& b) { return a < b; };

TEST(Sorting, OneRecordGivesOneKey) {
  const StrKeyIndex ix = IndexTabulky(makeTable({{"77", "x"}}));
  ASSERT_EQ(ix.size(), 1);
  EXPECT_EQ(ix.low(), 1);
  EXPECT_EQ(ix.key(1), "77");
  EXPECT_EQ(ix.record(1), 1);
}

TEST(Sorting, TextsCompareByCharacterCode) {
  const StrKeyIndex ix = IndexTabulky(makeTable({{"9"}, {"10"}, {"100"}}));
  // Byte order, not numeric: "10" < "100" < "9"; the permutation gives the table records of those
  // rows, counted from 1.
  EXPECT_EQ(ix.keys, (std::vector<std::string>{"10", "100", "9"}));
  EXPECT_EQ(ix.perm, (std::vector<std::int32_t>{2, 3, 1}));

  const StrKeyIndex names = SortSloupecStr(1, makeTable({{"", "Čermák"}, {"", "adam"}, {"", "Zajíc"}, {"", "Beneš"},
                                                          {"", "Ben"}}));
  // A prefix sorts first ("Ben" before "Beneš"), capitals before lower-case letters, and "Čermák",
  // whose first byte lies above every ASCII byte, last.
  EXPECT_EQ(names.keys, (std::vector<std::string>{"Ben", "Beneš", "Zajíc", "adam", "Čermák"}));
}

TEST(Sorting, EmptyTableGivesEmptyIndexAndSearchesFail) {
  const StrKeyIndex ix = IndexTabulky(Table::emptyTable());
  EXPECT_TRUE(ix.empty());
  EXPECT_EQ(BinSearchStr(ix, ""), -1);
  EXPECT_TRUE(IndexTabulky(Table()).empty());
  // Result rows counted from 0: the single empty cell is one key at position 0.
  const StrKeyIndex rows = SortSloupecStr(0, Table::emptyTable(), 0);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.record(0), 0);
}

TEST(Sorting, EqualKeysKeepEveryRecordOnce) {
  for (int n : {2, 17, 1000, 100000}) {
    StrKeyIndex ix;
    ix.keys.assign(static_cast<std::size_t>(n), "5");
    const auto original = ix.keys;
    SortStrIdx(ix);
    expectValidIndex(ix, original, 1, lessStr);
  }
}

TEST(Sorting, RandomKeysOfEveryKindSortAscending) {
  std::mt19937 gen(7);
  for (int n : {3, 16, 17, 100, 5000}) {
    StrKeyIndex s;
    DblKeyIndex d;
    LngKeyIndex l;
    s.lower = d.lower = l.lower = 0;  // rows counted from 0
    for (int i = 0; i < n; ++i) {
      const int v = static_cast<int>(gen() % 50);  // many repeats
      s.keys.push_back(std::to_string(v));
      d.keys.push_back(v / 4.0 - 3);
      l.keys.push_back(v - 25);
    }
    const auto sk = s.keys;
    const auto dk = d.keys;
    const auto lk = l.keys;
    SortStrIdx(s);
    SortDblIdx(d);
    SortLngIdx(l);
    expectValidIndex(s, sk, 0, lessStr);
    expectValidIndex(d, dk, 0, [](double a, double b) { return a < b; });
    expectValidIndex(l, lk, 0, [](std::int32_t a, std::int32_t b) { return a < b; });
  }
}

TEST(Sorting, OrderedAndPatternedInputs) {
  const int n = 3000;
  const std::vector<std::vector<std::int32_t>> inputs = [&] {
    std::vector<std::vector<std::int32_t>> v(6);
    for (int i = 0; i < n; ++i) {
      v[0].push_back(i);                         // ascending
      v[1].push_back(n - i);                     // descending
      v[2].push_back(i == n / 2 ? -1 : 7);       // one odd key in a run
      v[3].push_back(i % 2);                     // two alternating keys
      v[4].push_back(i % 50);                    // sawtooth
      v[5].push_back(i < n / 2 ? i : n - i);     // organ pipe
    }
    return v;
  }();
  for (const auto& keys : inputs) {
    LngKeyIndex ix;
    ix.keys = keys;
    SortLngIdx(ix);
    expectValidIndex(ix, keys, 1, [](std::int32_t a, std::int32_t b) { return a < b; });
  }
}

TEST(Sorting, QSortSortsOnlyTheGivenRange) {
  StrKeyIndex ix;
  ix.keys = {"z", "d", "c", "b", "a"};
  ix.perm = {1, 2, 3, 4, 5};
  QSortStr(ix, 2, 4);
  // Only positions 2 to 4 (counted from 1) are sorted: "d","c","b" become "b","c","d", their
  // record numbers 2,3,4 move with them as 4,3,2, and positions 1 and 5 stay.
  EXPECT_EQ(ix.keys, (std::vector<std::string>{"z", "b", "c", "d", "a"}));
  EXPECT_EQ(ix.perm, (std::vector<std::int32_t>{1, 4, 3, 2, 5}));
}

TEST(Sorting, VariantKeys) {
  VarKeyIndex ix;
  ix.keys = {VarValue{std::string("b")}, VarValue{5.0}, VarValue{}, VarValue{std::string("a")}, VarValue{-2.0}};
  const auto original = ix.keys;
  SortVarIdx(ix);
  expectValidIndex(ix, original, 1, [](const VarValue& a, const VarValue& b) { return compareVar(a, b) < 0; });
  // Numbers first, numerically; the empty value sorts as 0 among them and
  // before every non-empty text.
  EXPECT_EQ(ix.record(1), 5);
  // Traced: record 5 (-2), record 3 (empty, as 0), record 2 (5), record 4 ("a"), record 1 ("b").
  EXPECT_EQ(ix.record(2), 3);
  EXPECT_EQ(ix.record(3), 2);
  EXPECT_EQ(ix.record(4), 4);
  EXPECT_EQ(ix.record(5), 1);
  EXPECT_LT(compareVar(VarValue{}, VarValue{std::string("a")}), 0);
  EXPECT_EQ(compareVar(VarValue{}, VarValue{std::string()}), 0);
  // Any number precedes any text, even a large number before the text "0".
  EXPECT_LT(compareVar(VarValue{1e9}, VarValue{std::string("0")}), 0);

  const Table t = makeTable({{"x", "2"}, {"y", "10"}, {"z", ""}});
  const VarKeyIndex col = SortSloupecVar(1, 1, 3, [&](int c, int r) -> VarValue {
    const std::string& s = t.get(c, r);
    return s.empty() ? VarValue{} : VarValue{std::stod(s)};
  });
  // The cells read as 2, 10 and empty (0), so the order is record 3, 1, 2; as text "10" would come
  // before "2".
  EXPECT_EQ(col.perm, (std::vector<std::int32_t>{3, 1, 2}));
}

TEST(Sorting, BinarySearchFindsEveryKeyAndOnlyThose) {
  StrKeyIndex ix;
  for (int i = 0; i < 200; ++i) ix.keys.push_back(std::to_string(1000 + 3 * i));
  SortStrIdx(ix);
  // All keys have four digits, so text order matches numeric order here.
  for (int k = ix.low(); k <= ix.high(); ++k) EXPECT_EQ(BinSearchStr(ix, ix.key(k)), k);
  EXPECT_EQ(BinSearchStr(ix, "0"), -1);      // below the smallest
  EXPECT_EQ(BinSearchStr(ix, "9999"), -1);   // above the largest
  EXPECT_EQ(BinSearchStr(ix, "1001"), -1);   // between keys
  // A sub-range.
  EXPECT_EQ(BinSearchStr(ix, 1, 10, ix.key(50)), -1);
  EXPECT_EQ(BinSearchStr(ix, 40, 60, ix.key(50)), 50);
  EXPECT_EQ(BinSearchStr(ix, 5, 4, ix.key(5)), -1);  // empty range

  StrKeyIndex one;
  one.keys = {"a"};
  SortStrIdx(one);
  EXPECT_EQ(BinSearchStr(one, "b"), -1);
  EXPECT_EQ(BinSearchStr(one, "a"), 1);
}

TEST(Sorting, BinarySearchAmongEqualKeysAndNumbers) {
  StrKeyIndex ix;
  ix.keys = {"b", "a", "b", "c", "b"};
  SortStrIdx(ix);
  const int k = BinSearchStr(ix, "b");
  ASSERT_NE(k, -1);
  // Among equal keys any matching position may come back, so only its key is checked.
  EXPECT_EQ(ix.key(k), "b");

  DblKeyIndex lv;
  lv.keys = {12, 0, 7, 1000, 7};
  SortDblIdx(lv);
  EXPECT_EQ(lv.record(1), 2);  // an empty LV number (0) sorts first
  // Key 12 is the first record, so its position maps back to record 1.
  EXPECT_EQ(lv.record(BinSearchDbl(lv, 12)), 1);
  EXPECT_EQ(lv.key(BinSearchDbl(lv, 7)), 7);
  EXPECT_EQ(BinSearchDbl(lv, 8), -1);
  EXPECT_EQ(BinSearchDbl(lv, -1), -1);
  EXPECT_EQ(BinSearchDbl(lv, 1001), -1);
}

TEST(Sorting, PrvniCisloSeznamu) {
  struct Case {
    const char* text;
    std::int32_t want;
  } cases[] = {
      {"12,15", 12}, {"7;3", 7}, {"5", 5}, {"", 0}, {" 8 ;9", 8},
      {"2.5", 2},    {"3.5", 4}, {"3.51", 4}, {"-1.5", -2}, {"2147483647", 2147483647},
  };
  // Halves round to the even neighbour (2.5 to 2, 3.5 to 4, -1.5 to -2); an empty text gives 0,
  // and only the first item of the list counts.
  for (const auto& c : cases) EXPECT_EQ(PrvniCisloSeznamu(c.text), c.want) << c.text;
  // With a comma present the text is cut there, leaving "12;5", which does not parse.
  EXPECT_THROW(PrvniCisloSeznamu("12;5,3"), std::invalid_argument);  // split at the comma
  EXPECT_THROW(PrvniCisloSeznamu("abc"), std::invalid_argument);
  // An empty first item throws, unlike a wholly empty text.
  EXPECT_THROW(PrvniCisloSeznamu(",5"), std::invalid_argument);
  // Beyond the 32-bit range the parse reports out_of_range.
  EXPECT_THROW(PrvniCisloSeznamu("3000000000"), std::out_of_range);
}

TEST(Sorting, SortSloupecCisloOrdersByFirstNumberOfTheList) {
  const Table t = makeTable({{"a", "12;3"}, {"b", "4,100"}, {"c", ""}, {"d", "7"}});
  const LngKeyIndex ix = SortSloupecCislo(1, t);
  EXPECT_EQ(ix.keys, (std::vector<std::int32_t>{0, 4, 7, 12}));
  // First numbers 12, 4, 0 and 7 sort to 0, 4, 7, 12, i.e. records 3, 2, 4, 1.
  EXPECT_EQ(ix.perm, (std::vector<std::int32_t>{3, 2, 4, 1}));
  // Column 0 holds letters, so the parse error propagates out of the sort.
  EXPECT_THROW(SortSloupecCislo(0, t), std::invalid_argument);
}

}  // namespace
}  // namespace velan::store
