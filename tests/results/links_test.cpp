/*
 * Tests the three link painters on a GridModel. OznacOdkaz marks a cell as a link and makes it
 * current. OznacBunku repaints the cell in the menu colour, so it no longer counts as a link.
 * ZrusOdkaz gives it back the window colour. Coordinates outside the grid change neither colours
 * nor the current cell.
 */
#include "results/links.h"

#include <gtest/gtest.h>

using namespace velan::platform;
using namespace velan::results;

TEST(LinkPainters, PaintersSetTheColourAndMakeTheCellCurrent) {
  GridModel g(5, 4);
  g.setCurrent(4, 3);
  OznacOdkaz(g, 2, 1);
  EXPECT_TRUE(g.isLink(2, 1));
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(g.col(), 1);
  OznacBunku(g, 2, 1);
  EXPECT_EQ(g.colour(2, 1), CellColour::Menu);
  EXPECT_FALSE(g.isLink(2, 1)) << "a double-click handler no longer takes it for a link";
  OznacBunku(g, 2, 1);
  EXPECT_EQ(g.colour(2, 1), CellColour::Menu) << "painting a neutral cell again changes nothing";
  OznacOdkaz(g, 3, 0);
  ZrusOdkaz(g, 3, 0);
  EXPECT_EQ(g.colour(3, 0), CellColour::Window);
  EXPECT_EQ(g.row(), 3);
  EXPECT_EQ(g.col(), 0);
}

TEST(LinkPainters, CoordinatesOutsideTheGridDoNothing) {
  GridModel g(3, 3);
  g.setCurrent(1, 1);
  // Each pair lies one step past an edge of the 3 by 3 grid (-1, or 3, which equals the size) or
  // far beyond it, so each of them must be ignored.
  for (auto [r, c] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {99, 99}}) {
    OznacOdkaz(g, r, c);
    OznacBunku(g, r, c);
    ZrusOdkaz(g, r, c);
  }
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.colour(r, c), CellColour::Default);
}
