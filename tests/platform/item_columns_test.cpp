// Lines of items in columns and what a grid's cells need of its columns,
// measured with the fixed-width measurer (80 twips a character at 8 points).
#include "platform/item_columns.h"

#include <gtest/gtest.h>

using namespace velan::platform;

TEST(ItemColumns, ItemsStandAStopApartAndGoOnInTheSameColumns) {
  FixedWidthMeasurer m;
  EXPECT_TRUE(hasItems("a\tb"));
  EXPECT_FALSE(hasItems("a b"));
  EXPECT_EQ(itemsAsText("st.12\t45/1"), "st.12 45/1");
  GridModel g(3, 2);
  EXPECT_DOUBLE_EQ(itemStop(g, m), 0.0);
  g.setText(1, 0, "st.12\t4");
  g.setText(2, 1, "12345/12\t1");  // the widest item of the grid: 8 characters
  g.setText(2, 0, "no items at all, however long");
  EXPECT_DOUBLE_EQ(itemStop(g, m), 8 * 80.0 + itemGap(m));
  EXPECT_DOUBLE_EQ(itemGap(m), 160.0);
  EXPECT_DOUBLE_EQ(lineWidth("ab\tcd\te", 500, m), 2 * 500 + 80);
  EXPECT_DOUBLE_EQ(lineWidth("plain text", 500, m), 800);
  // Five items 500 apart: a line of all five needs 2160 twips, of four 1660;
  // in less than 2160 four a line, then the fifth in the first column.
  struct Case {
    double width;
    std::vector<std::pair<int, double>> places;  // (line, x) per item
  };
  for (const Case& c : std::vector<Case>{
           {2160.1, {{0, 0}, {0, 500}, {0, 1000}, {0, 1500}, {0, 2000}}},
           {2000, {{0, 0}, {0, 500}, {0, 1000}, {0, 1500}, {1, 0}}},
           {700, {{0, 0}, {0, 500}, {1, 0}, {1, 500}, {2, 0}}},
           {10, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
       }) {
    SCOPED_TRACE(c.width);
    const auto got = placeItems("aa\tbb\tcc\tdd\tee", 500, c.width, m);
    ASSERT_EQ(got.size(), c.places.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].line, c.places[i].first) << i;
      EXPECT_DOUBLE_EQ(got[i].x, c.places[i].second) << i;
    }
  }
}

TEST(ItemColumns, ColumnNeedsOfCellsAndOfSpans) {
  FixedWidthMeasurer m;
  GridModel g(4, 4);
  g.setColWidth(3, 0);  // hidden: needs nothing
  g.setText(0, 0, "Typ");
  g.setText(0, 1, "Pro");
  g.setText(0, 2, "Pro");
  g.setText(1, 0, "dlouhé slovíčko");
  g.setText(1, 3, "skrytý text");
  g.setText(2, 1, "a\tbb");
  g.setText(2, 2, "a\tbb");
  g.setText(3, 1, "x");
  g.setMergeCells(MergeMode::RestrictRows);
  g.setMergeRow(2, true);
  // Whole texts, joined as a view joins them (rows marked for merging).
  ColumnNeeds whole = columnNeeds(g, m, CellFit::WholeText, CellJoin::MarkedRows, 300, 10);
  EXPECT_EQ(whole.single, (std::vector<double>{15 * 80 + 10, 3 * 80 + 10, 3 * 80 + 10, 0}));
  ASSERT_EQ(whole.spans.size(), 1u);
  EXPECT_EQ(whole.spans[0].first, 1);
  EXPECT_EQ(whole.spans[0].last, 2);
  EXPECT_DOUBLE_EQ(whole.spans[0].need, 300 + 160 + 10);
  EXPECT_TRUE(whole.spans[0].items);
  // Longest words, joined as the printouts join them (equal neighbours of
  // any row): the captions "Pro" span columns 1 and 2 as well.
  ColumnNeeds words = columnNeeds(g, m, CellFit::LongestWord, CellJoin::EqualNeighbours, 300, 0);
  EXPECT_EQ(words.single, (std::vector<double>{8 * 80, 80, 0, 0}));
  ASSERT_EQ(words.spans.size(), 2u);
  EXPECT_DOUBLE_EQ(words.spans[0].need, 240);
  EXPECT_FALSE(words.spans[0].items);
  EXPECT_DOUBLE_EQ(words.spans[1].need, 460);
  EXPECT_TRUE(words.spans[1].items);
}

// A long list's columns measured by their few longest texts (by characters):
// captions count, hidden columns and the cells of merged runs need nothing.
TEST(ItemColumns, LongestTextNeedsOfAList) {
  FixedWidthMeasurer m;
  GridModel g(6, 4);
  const char* cells[6][4] = {{"Parcela", "Výměra", "Jméno", "Klíč"},
                             {"st.5", "120", "Novák Jan", "k1"},
                             {"12345/678", "7", "Dvořáček Miroslav a Dvořáčková Helena", "k2"},
                             {"3", "45", "Ťoupalíková Iveta", "k3"},
                             {"sloučeno přes všechny sloupce", "sloučeno přes všechny sloupce",
                              "sloučeno přes všechny sloupce", "sloučeno přes všechny sloupce"},
                             {"", "", "", ""}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) g.setText(r, c, cells[r][c]);
  g.setColWidth(3, 0);
  g.setMergeCells(MergeMode::RestrictRows);
  g.setMergeRow(4, true);
  TextWidths widths(m);
  const std::vector<double> needs = longestTextNeeds(g, widths, 5);
  EXPECT_EQ(needs, (std::vector<double>{9 * 80 + 5, 6 * 80 + 5, 37 * 80 + 5, 0}));
  // Many rows: still the longest of them.
  GridModel big(20001, 1);
  for (int r = 0; r < big.rows(); ++r) big.setText(r, 0, r == 12345 ? "nejdelší text v seznamu" : std::to_string(r));
  EXPECT_DOUBLE_EQ(longestTextNeeds(big, widths, 0)[0], 23 * 80);
  EXPECT_DOUBLE_EQ(cellPad(m), 80 + 120);
}
