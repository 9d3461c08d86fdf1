// The BPEJ statistics on small tables: codes in ascending order with their
// counts and areas, the "Celkem" row, codes above any fixed range, the code
// 00000, parts without a code, codes that are no numbers, links.
#include "bpej_buildings/bpej_statistics.h"

#include <gtest/gtest.h>

#include "store/columns.h"
#include "support/store_testing.h"

namespace velan::bpej_buildings {
namespace {

using B = store::col::BDP;

store::Table bdp(const std::vector<std::pair<const char*, const char*>>& parts) {
  store::testing::Rows rows;
  for (const auto& [code, area] : parts) {
    std::vector<std::string> r(B::kCount);
    r[B::BPEJ_KOD] = code;
    r[B::VYMERA] = area;
    rows.push_back(r);
  }
  return store::testing::makeTable(B::kCount - 1, rows);
}

std::vector<std::vector<std::string>> rowsOf(const platform::GridModel& g) {
  std::vector<std::vector<std::string>> out;
  for (int r = 1; r < g.rows(); ++r) out.push_back(g.rowTexts(r));
  return out;
}

TEST(BpejStatistics, CodesInOrderWithCountsAreasAndTotal) {
  store::TableSet set;
  set.matTabBDP = bdp({{"00100", "120"}, {"987654", "7"}, {"", "50"}, {"00000", "3"}, {"00100", "45"},
                       {"5x1", "2"}, {"2147483648000", "1"}, {"00200", "abc"}, {"2147483647", "4"},
                       {"2147483648", "6"}});
  platform::GridModel g(1, 4);
  results::LinkTargets links;
  links.bpej = true;
  const int n = fillBpejStatistics(g, countBpej(set), links);
  EXPECT_EQ(n, 8);
  using R = std::vector<std::string>;
  EXPECT_EQ(rowsOf(g), (std::vector<R>{{"1", "00000", "1", "3"},
                                       {"2", "00100", "2", "165"},
                                       {"3", "00200", "1", "0"},
                                       {"4", "987654", "1", "7"},
                                       {"5", "2147483647", "1", "4"},
                                       {"6", "2147483648", "1", "6"},
                                       {"7", "2147483648000", "1", "1"},
                                       {"8", "5x1", "1", "2"},
                                       {"9", "Celkem", "9", "188"}}));
  // A link is a code that opens its list: a code of 32 bits, as a typed one.
  for (int r = 1; r <= 5; ++r) EXPECT_TRUE(g.isLink(r, 1)) << r;
  EXPECT_FALSE(g.isLink(6, 1)) << "a code beyond 32 bits opens no list";
  EXPECT_FALSE(g.isLink(7, 1));
  EXPECT_FALSE(g.isLink(8, 1)) << "a code that is no number opens nothing";
  EXPECT_FALSE(g.isLink(9, 1));
  EXPECT_FALSE(g.isLink(2, 2));

  // Without the BPEJ target nothing is painted.
  fillBpejStatistics(g, countBpej(set), {});
  EXPECT_FALSE(g.isLink(1, 1));
}

TEST(BpejStatistics, OnlyPartsWithoutCodeGiveTheTotalRowAlone) {
  store::TableSet set;
  set.matTabBDP = bdp({{"", "10"}, {"", "20"}});
  platform::GridModel g(1, 4);
  EXPECT_EQ(fillBpejStatistics(g, countBpej(set), {}), 0);
  EXPECT_EQ(rowsOf(g), (std::vector<std::vector<std::string>>{{"1", "Celkem", "0", "0"}}));
  EXPECT_EQ(bpejCodeText(7), "00007");
}

}  // namespace
}  // namespace velan::bpej_buildings
