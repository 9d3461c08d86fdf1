#include <gtest/gtest.h>

#include <sstream>

#include "import/progress.h"

namespace velan::import {
namespace {

TEST(Progress, StartsWithTheDesignedTexts) {
  HeadlessProgress p;
  EXPECT_EQ(p.label1(), "Import dat");
  EXPECT_EQ(p.label2(), "Fáze 1");
  EXPECT_EQ(p.bar1(), 0);
}

TEST(Progress, BarsStayInRange) {
  HeadlessProgress p;
  p.setPbar1(150);
  p.setPbar2(-5);
  EXPECT_EQ(p.bar1(), 100);
  EXPECT_EQ(p.bar2(), 0);
  p.setPbar2(12.5);
  EXPECT_EQ(p.bar2(), 12.5);
  EXPECT_EQ(p.yields(), 3);
}

TEST(Progress, Phase1CountsLinesAndShowsTheReadPosition) {
  HeadlessProgress p;
  p.setUpdate1(20000);  // the lower bar moves every 2 lines
  p.set1Label2(1, "PAR");
  EXPECT_EQ(p.label2(), "Datový blok  PAR   0");
  for (int i = 1; i <= 1000; ++i) p.update1(i * 25);
  EXPECT_EQ(p.totalLines(), 1000);
  EXPECT_EQ(p.tableLines(1), 1000);
  // Every 1000th line refreshes the text and steps the upper bar by one.
  EXPECT_EQ(p.label2(), "Datový blok  PAR   1000");
  EXPECT_EQ(p.bar1(), 1);
  // Past the end of the file the bar stops at 99.99.
  EXPECT_EQ(p.bar2(), 99.99);
  p.update1(15000);  // at 75 %
  p.update1(15000);
  EXPECT_DOUBLE_EQ(p.bar2(), 15001.0 / 20000.0 * 100.0);
  // The next block goes on counting the total; its own count starts at 0.
  p.set1Label2(2, "BUD");
  EXPECT_EQ(p.label2(), "Datový blok  BUD   1002");
  p.update1(1);
  EXPECT_EQ(p.tableLines(2), 1);
  EXPECT_EQ(p.tableLines(1), 1002);
}

TEST(Progress, ShortInputNeverMovesTheLowerBar) {
  HeadlessProgress p;
  p.setUpdate1(9999);
  for (int i = 0; i < 5000; ++i) p.update1(i);
  EXPECT_EQ(p.bar2(), 0);
}

TEST(Progress, UpperBarWrapsAfterHundredSteps) {
  HeadlessProgress p(nullptr, false);
  p.setUpdate1(0);
  for (int i = 0; i < 101000; ++i) p.update1(i);
  EXPECT_EQ(p.bar1(), 1);
}

TEST(Progress, Phase2) {
  HeadlessProgress p;
  p.set1Label2(7, "VLA");
  for (int i = 0; i < 3000; ++i) p.update1(i);
  p.set1Label2(8, "TEL");
  for (int i = 0; i < 1000; ++i) p.update1(i);
  p.setUpdate2();
  EXPECT_EQ(p.bar1(), 0);
  // A block without lines leaves the lower text alone.
  p.setLabel2("x");
  p.set2Label2(4, "JED");
  EXPECT_EQ(p.label2(), "x");
  p.setUpd2();
  EXPECT_EQ(p.label2(), "x");
  p.set2Label2(7, "VLA");
  EXPECT_EQ(p.label2(), "Datový blok  VLA   0");
  p.setUpd2();
  for (int i = 0; i < 2000; ++i) p.upd2();
  EXPECT_EQ(p.label2(), "Datový blok  VLA   2000/3000");
  EXPECT_EQ(p.bar1(), 67);  // 66.67 to the nearest whole number
  std::int64_t sum = 0;
  p.update2(7, sum);
  EXPECT_EQ(sum, 3000);
  EXPECT_EQ(p.bar2(), 75);
  p.update2(8, sum);
  p.update2(7, sum);  // more than the total stays at the total
  EXPECT_EQ(sum, 4000);
  EXPECT_EQ(p.bar2(), 100);
}

TEST(Progress, Phase3Steps) {
  HeadlessProgress p;
  p.setUpd3(18);
  for (int i = 0; i < 9; ++i) p.upd3();
  EXPECT_EQ(p.bar1(), 50);
  for (int i = 0; i < 20; ++i) p.upd3();
  EXPECT_EQ(p.bar1(), 100);
  p.update3(1, 4);
  EXPECT_EQ(p.bar2(), 25);
  p.update3(1, 0);
  EXPECT_EQ(p.bar2(), 100);
}

TEST(Progress, HeadlessRecordsWhatIsShown) {
  std::ostringstream echo;
  HeadlessProgress p(&echo);
  p.setLabel1("Fáze 3 - ukládání dat");
  p.setLabel2("Katastrální území Alfa");
  EXPECT_EQ(echo.str(), "Fáze 3 - ukládání dat\n  Katastrální území Alfa\n");
  ASSERT_EQ(p.events().size(), 4u);
  EXPECT_EQ(p.events()[0].kind, HeadlessProgress::Event::Label1);
  EXPECT_EQ(p.events()[1].kind, HeadlessProgress::Event::Yield);
}

}  // namespace
}  // namespace velan::import
