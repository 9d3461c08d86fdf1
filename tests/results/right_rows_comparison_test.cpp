// Keys of rows of rights in two versions: rows pair on the rights they hold
// (their IDs, never row numbers) within their group; a row whose rights
// split into two rows pairs with one of them, the other is one-sided.
#include <gtest/gtest.h>

#include "results/right_rows_comparison.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/result_columns.h"

namespace velan::results {
namespace {

namespace col = store::col;
namespace res = store::res;

// A table set whose rights table holds the IDs given (row 1 on).
store::TableSet rights(const std::vector<std::string>& ids) {
  store::TableSet set;
  set.matTabJPV.dimension(col::JPV::kCount - 1, static_cast<int>(ids.size()));
  for (std::size_t i = 0; i < ids.size(); ++i) set.matTabJPV.at(col::JPV::ID, static_cast<int>(i) + 1) = ids[i];
  return set;
}

// Rows of rights: each row the ","-list of the JPV rows it holds.
store::Table rows(const std::vector<std::string>& jpvRows) {
  store::Table t;
  t.dimension(res::D::kCount - 1, static_cast<int>(jpvRows.size()) - 1);
  for (std::size_t r = 0; r < jpvRows.size(); ++r) {
    t.at(res::D::RADEK_JPV, static_cast<int>(r)) = jpvRows[r];
    t.at(res::D::TEXT, static_cast<int>(r)) = "Věcné břemeno";
  }
  return t;
}

// The steps of the merge of both versions' rows by their keys, as
// "row1/row2" (-1 for none), with a change test that finds every pair equal.
std::vector<std::string> steps(const store::Table& a, const store::TableSet& s1, const std::vector<std::string>& g1,
                               const store::Table& b, const store::TableSet& s2, const std::vector<std::string>& g2) {
  std::vector<std::string> k1, k2, out;
  rightRowKeys(a, s1, g1, b, s2, g2, k1, k2);
  mergeVersions(sortedKeys(k1), sortedKeys(k2), [](int, int) { return false; },
                [&](const MergeStep& s) { out.push_back(std::to_string(s.row1) + "/" + std::to_string(s.row2)); });
  return out;
}

TEST(RightRowKeys, RowsPairOnTheirRightsNeverOnRowNumbers) {
  // Version 1: rights A (row 1), B (row 2); version 2 holds them in the
  // other order of its table, and C besides.
  const store::TableSet s1 = rights({"A", "B"}), s2 = rights({"C", "B", "A"});
  EXPECT_EQ(steps(rows({"1", "2"}), s1, {"d", "d"}, rows({"3", "2", "1"}), s2, {"d", "d", "d"}),
            (std::vector<std::string>{"0/0", "1/1", "-1/2"}));
}

TEST(RightRowKeys, ARowWhoseRightsSplitPairsWithOneOfTheParts) {
  // One version-1 row holds A and B; version 2 writes them as two rows.
  const store::TableSet s1 = rights({"A", "B"}), s2 = rights({"A", "B"});
  EXPECT_EQ(steps(rows({"1,2"}), s1, {"d"}, rows({"2", "1"}), s2, {"d", "d"}),
            (std::vector<std::string>{"0/0", "-1/1"}));
}

TEST(RightRowKeys, OtherGroupsNeverPair) {
  // The same right citing another document in version 2.
  const store::TableSet s = rights({"A"});
  EXPECT_EQ(steps(rows({"1"}), s, {"doc1"}, rows({"1"}), s, {"doc2"}), (std::vector<std::string>{"0/-1", "-1/0"}));
}

}  // namespace
}  // namespace velan::results
