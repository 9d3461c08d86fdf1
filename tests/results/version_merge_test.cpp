// The two-version merge on tables of cases, and the value comparisons of
// the change tests.
#include "results/version_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velan::results {
namespace {

// A version as its records "key=value"; the change test compares values.
struct Record {
  std::string key, value;
};
// Splits each text at its first '='. A text without '=' becomes a key with an empty value, because
// substr(0, npos) takes the whole text.
std::vector<Record> records(const std::vector<std::string>& texts) {
  std::vector<Record> out;
  for (const std::string& t : texts) {
    const std::size_t eq = t.find('=');
    out.push_back({t.substr(0, eq), eq == std::string::npos ? std::string() : t.substr(eq + 1)});
  }
  return out;
}

// The steps of the walk: "r1/r2" an unchanged pair, "r1/r2*" a changed one,
// "r1/_" only in version 1, "_/r2" only in version 2.
std::string walk(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Keys are gathered in row order, so the row indexes in the steps are positions in `a` and `b`.
  // The change test looks up the values by those indexes.
  const auto v1 = records(a), v2 = records(b);
  std::vector<std::string> k1, k2;
  for (const auto& r : v1) k1.push_back(r.key);
  for (const auto& r : v2) k2.push_back(r.key);
  std::string out;
  mergeVersions(
      sortedKeys(k1), sortedKeys(k2),
      [&](int r1, int r2) { return v1[static_cast<std::size_t>(r1)].value != v2[static_cast<std::size_t>(r2)].value; },
      [&](const MergeStep& s) {
        // Steps are separated by single spaces, so a walk with no steps gives "".
        if (!out.empty()) out += ' ';
        // A negative row means that side has no row for the key. It is shown as "_".
        out += (s.row1 < 0 ? "_" : std::to_string(s.row1)) + "/" + (s.row2 < 0 ? "_" : std::to_string(s.row2));
        if (s.changed) out += '*';
      });
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> v1, v2;
  const char* steps;
};

TEST(VersionMerge, CaseTable) {
  // Steps come in key order, not row order. In "another row order", version 1 sorts to a(1), b(2),
  // c(0), which gives "1/0 2/1 0/2". With duplicate keys, the expected pairing is by value where
  // one matches: in "twice in 1, once in 2", k=2 pairs with k=2 and k=1 is one-sided.
  const std::vector<Case> cases = {
      {"both empty", {}, {}, ""},
      {"equal sides", {"a=1", "b=2", "c=3"}, {"a=1", "b=2", "c=3"}, "0/0 1/1 2/2"},
      {"equal sides in another row order", {"c=3", "a=1", "b=2"}, {"a=1", "b=2", "c=3"}, "1/0 2/1 0/2"},
      {"version 2 empty", {"b=2", "a=1"}, {}, "1/_ 0/_"},
      {"version 1 empty", {}, {"a=1", "b=2"}, "_/0 _/1"},
      {"changed pairs", {"a=1", "b=2", "c=3"}, {"a=1", "b=9", "c=8"}, "0/0 1/1* 2/2*"},
      {"one-sided in the middle", {"a=1", "c=3"}, {"a=1", "b=2", "c=3"}, "0/0 _/1 1/2"},
      {"runs at both ends", {"a=1", "b=2", "x=5", "y=6"}, {"c=3", "d=4", "x=5"}, "0/_ 1/_ _/0 _/1 2/2 3/_"},
      {"every key of 1 below every key of 2", {"a=1", "b=1"}, {"c=1", "d=1"}, "0/_ 1/_ _/0 _/1"},
      {"every key of 1 above every key of 2", {"y=1", "z=1"}, {"a=1"}, "_/0 0/_ 1/_"},
      {"duplicate key: twice in 1, once in 2", {"k=1", "k=2"}, {"k=2"}, "0/_ 1/0"},
      {"duplicate key: once in 1, twice in 2", {"k=2"}, {"k=1", "k=2"}, "0/1 _/0"},
      {"duplicate key, all changed", {"k=1", "k=2"}, {"k=3"}, "0/0* 1/_"},
      {"duplicate key on both sides, swapped order", {"k=1", "k=2"}, {"k=2", "k=1"}, "0/1 1/0"},
      {"duplicate key on both sides, one changed", {"k=1", "k=2", "k=3"}, {"k=3", "k=9", "k=1"}, "0/2 1/1* 2/0"},
      {"keys compare by character code", {"10=1", "9=1"}, {"9=1", "10=1"}, "0/1 1/0"},
  };
  // Each failure is reported with its case's name.
  for (const Case& c : cases) EXPECT_EQ(walk(c.v1, c.v2), c.steps) << c.name;
}

// Flags start at -1, so the expected vectors show every row got a flag. a is kOnly1 and d is
// kOnly2. b pairs with equal values (2 and 2), so it is kSame. c pairs with 3 against 4, so it is
// kChanged1 on side 1 and kChanged2 on side 2.
TEST(VersionMerge, FlagsOfBothVersions) {
  const std::vector<std::string> k1 = {"a", "b", "c"}, k2 = {"b", "c", "d"};
  std::vector<int> f1(3, -1), f2(3, -1);
  const std::vector<int> v1 = {1, 2, 3}, v2 = {2, 4, 5};
  mergeFlags(sortedKeys(k1), sortedKeys(k2), [&](int r1, int r2) { return v1[r1] != v2[r2]; }, f1, f2);
  EXPECT_EQ(f1, (std::vector<int>{kOnly1, kSame, kChanged1}));
  EXPECT_EQ(f2, (std::vector<int>{kSame, kChanged2, kOnly2}));
}

// The step function returns false on its second call. The walk stops there and mergeVersions
// returns false even though rows remain.
TEST(VersionMerge, StepFunctionStopsTheWalk) {
  std::vector<std::string> k1 = {"a", "b", "c", "d"}, k2;
  int seen = 0;
  const bool complete = mergeVersions(
      sortedKeys(k1), sortedKeys(k2), [](int, int) { return false; },
      [&](const MergeStep&) { return ++seen < 2; });
  EXPECT_FALSE(complete);
  EXPECT_EQ(seen, 2);
}

// Rows count from 1 and keys sort by NaturalKeyLess: 9(2), 010(4), 10(1), x(3). The merge gets the
// same order, so 9 pairs with 9 and 10 pairs with 10. 010 stays one-sided although it has the same
// number as 10.
TEST(VersionMerge, FirstRowAndKeyOrderAreParameters) {
  // Rows counted from 1, keys ordered by their numeric value.
  const auto v = sortedKeys(std::vector<std::string>{"10", "9", "x", "010"}, 1, NaturalKeyLess{});
  EXPECT_EQ(v.keys, (std::vector<std::string>{"9", "010", "10", "x"}));
  EXPECT_EQ(v.rows, (std::vector<int>{2, 4, 1, 3}));
  std::string out;
  mergeVersions(
      v, sortedKeys(std::vector<std::string>{"9", "10"}, 1, NaturalKeyLess{}), [](int, int) { return false; },
      [&](const MergeStep& s) { out += std::to_string(s.row1) + "/" + std::to_string(s.row2) + " "; },
      NaturalKeyLess{});
  EXPECT_EQ(out, "2/1 4/-1 1/2 3/-1 ");
}

// Digit runs compare by number. A tie such as 007 against 7 puts more leading zeros first, and
// digits sort before letters. A non-empty key sorts before an empty one, so "0" is less than ""
// but not the reverse.
TEST(VersionMerge, NaturalKeyOrder) {
  struct {
    const char *a, *b;
    bool less;
  } cases[] = {{"9", "10", true}, {"10", "9", false}, {"007", "7", true}, {"7", "007", false},
               {"99", "a", true}, {"a", "99", false}, {"a", "b", true},   {"", "0", false},
               {"0", "", true},   {"5", "5", false}};
  for (const auto& c : cases) EXPECT_EQ(naturalKeyLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// "+" marks a row only in version 1 and "-" a row only in version 2. Any paired row gets a blank,
// and a flag outside the known ones gets "".
TEST(VersionMerge, ChangeMarks) {
  EXPECT_STREQ(changeMark(kOnly1), "+");
  EXPECT_STREQ(changeMark(kOnly2), "-");
  EXPECT_STREQ(changeMark(kSame), " ");
  EXPECT_STREQ(changeMark(kChanged1), " ");
  EXPECT_STREQ(changeMark(kChanged2), " ");
  EXPECT_STREQ(changeMark(7), "");
}

// The capture-less lambdas convert to the plain function pointer `same`.
TEST(VersionMerge, ValueComparisons) {
  struct {
    const char* what;
    bool (*same)(std::string_view, std::string_view);
    const char *a, *b;
    bool equal;
  } cases[] = {
      {"case and outer blanks", [](auto a, auto b) { return sameText(a, b); }, " Novák ", "NOVÁK", true},
      {"inner blanks count", [](auto a, auto b) { return sameText(a, b); }, "a  b", "a b", false},
      {"empty and blanks", [](auto a, auto b) { return sameText(a, b); }, "", "   ", true},
      {"list order", [](auto a, auto b) { return sameList(a, b, ','); }, "3,1,2", "1,2,3", true},
      {"list case", [](auto a, auto b) { return sameList(a, b, ','); }, "st.1,a", "A,ST.1", true},
      {"list blank after comma", [](auto a, auto b) { return sameList(a, b, ','); }, "1,2", "1, 2", false},
      {"list one more item", [](auto a, auto b) { return sameList(a, b, ','); }, "1,2", "1,2,2", false},
      {"set order and repeats", [](auto a, auto b) { return sameSet(a, b, ';'); }, "1;2;2", "2;1", true},
      {"set blanks and empties", [](auto a, auto b) { return sameSet(a, b, ';'); }, "1; 2;", "2;1", true},
      {"set differs", [](auto a, auto b) { return sameSet(a, b, ';'); }, "1;2", "1;3", false},
      {"dates as dates", [](auto a, auto b) { return sameDate(a, b); }, "01.02.2009 00:00:00", "1.2.2009", true},
      {"dates differ", [](auto a, auto b) { return sameDate(a, b); }, "01.02.2009", "02.02.2009", false},
      {"not dates", [](auto a, auto b) { return sameDate(a, b); }, "x", " X ", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.same(c.a, c.b), c.equal) << c.what;
  // "12,3" is expected to stay as it is, so list items sort as text, not as numbers.
  EXPECT_EQ(SetridSeznam("3,1,2"), "1,2,3");
  EXPECT_EQ(SetridSeznam("12,3"), "12,3");
  EXPECT_EQ(SetridSeznam(""), "");
  EXPECT_EQ(SetridSeznam("b;a", ';'), "a;b");
}

// A version compared with itself must give the same steps on every run. Even its repeated key k
// must pair with no changed and no one-sided row.
TEST(VersionMerge, SameInputsSameStepsAndSelfComparisonIsUnchanged) {
  const std::vector<std::string> v = {"k=1", "k=2", "a=1", "k=1", "b=3"};
  const std::string once = walk(v, v);
  EXPECT_EQ(once, walk(v, v));
  EXPECT_EQ(once.find('*'), std::string::npos);
  EXPECT_EQ(once.find('_'), std::string::npos);
}

}  // namespace
}  // namespace velan::results
