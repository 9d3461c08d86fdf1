// The grouping of row hashes: the hashes that stand twice are found
// whether they fall into one piece or into pieces grouped apart, and
// whether the grouping ends or is left unfinished.
#include "import/row_hashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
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

// One group holds as many hashes as a block gives it: its pages stop
// doubling at a bound and go on at that size. A group filled far past the
// pages of its first 110 528 hashes (and past a slab), another group's
// hashes coming between its later ones: the hashes that stand twice are
// found in both, at the last places of the early pages and beyond.
TEST(RowHashes, FindsHashesStandingTwiceInAGroupFilledPastManyPages) {
  constexpr std::size_t kEarly = 110528;  // the hashes of a group's first 58 pages
  std::mt19937_64 random(58);
  auto inGroup = [&](std::uint64_t group) { return group << 55 | random() >> 9; };
  std::vector<std::uint64_t> one(400000), other(one.size() - kEarly);
  for (auto& h : one) h = inGroup(0);
  for (auto& h : other) h = inGroup(7);
  // Places (from 0) in a group that take the hash of an earlier place.
  const std::vector<std::pair<std::size_t, std::size_t>> oneAgain = {
      {kEarly - 1, 1}, {kEarly, 2}, {kEarly + 1, 100000}, {kEarly + 2, kEarly - 2},
      {262144 + 5, kEarly + 3}, {one.size() - 1, 300000}};
  const std::vector<std::pair<std::size_t, std::size_t>> otherAgain = {{10, 0}, {other.size() - 1, 20}};
  std::vector<std::uint64_t> expected;
  for (const auto& [again, first] : oneAgain) expected.push_back(one[again] = one[first]);
  for (const auto& [again, first] : otherAgain) expected.push_back(other[again] = other[first]);

  RowHashes grouped;
  for (std::size_t i = 0; i < kEarly; ++i) grouped.push(one[i]);
  for (std::size_t i = 0; i < other.size(); ++i) {
    grouped.push(one[kEarly + i]);
    grouped.push(other[i]);
  }
  std::vector<std::uint64_t> twice = grouped.twice();
  std::sort(twice.begin(), twice.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(twice, expected);
}

TEST(RowHashes, LeftUnfinishedWhileGrouping) {
  // A block whose reading fails: its hashes go without a search.
  RowHashes grouped;
  for (std::uint64_t h : hashesOf(600000, {}, 0)) grouped.push(h);
}

}  // namespace
}  // namespace velan::import
