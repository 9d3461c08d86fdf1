// The grouping of row hashes: the hashes that stand twice are found
// whether they fall into one piece or into pieces grouped apart, and
// whether the grouping ends or is left unfinished.
#include "import/row_hashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace velan::import {
namespace {

// Hashes of `n` rows, spread over the whole range; the rows listed in
// `repeats` take the hash of the row before them by `back` places.
std::vector<std::uint64_t> hashesOf(std::size_t n, const std::vector<std::size_t>& repeats, std::size_t back) {
  std::mt19937_64 random(n);
  std::vector<std::uint64_t> hashes(n);
  for (auto& h : hashes) h = random();
  for (std::size_t r : repeats) hashes[r] = hashes[r - back];
  return hashes;
}

TEST(RowHashes, FindsHashesStandingTwiceNearAndFarApart) {
  struct Case {
    std::size_t rows, back;
    std::vector<std::size_t> repeats;
  };
  const std::vector<Case> cases = {
      {1, 0, {}},
      {5, 1, {4}},
      {1000, 999, {999}},
      // Many pieces: in the same piece, across pieces, in the last piece.
      {700001, 3, {10, 200000, 262145, 500000, 524289, 700000}},
      {700001, 300000, {300001, 400000, 524287, 600000, 700000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const auto hashes = hashesOf(c.rows, c.repeats, c.back);
    RowHashes grouped;
    for (std::uint64_t h : hashes) grouped.push(h);
    std::vector<std::uint64_t> twice = grouped.twice();
    std::vector<std::uint64_t> expected;
    for (std::size_t r : c.repeats) expected.push_back(hashes[r]);
    std::sort(twice.begin(), twice.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(twice, expected);
  }
}

TEST(RowHashes, LeftUnfinishedWhileGrouping) {
  // A block whose reading fails: its hashes go without a search.
  RowHashes grouped;
  for (std::uint64_t h : hashesOf(600000, {}, 0)) grouped.push(h);
}

}  // namespace
}  // namespace velan::import
