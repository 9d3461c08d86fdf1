/*
 * Drives a RecordedSurface through the fixed-width measurer and checks what it keeps for each
 * page: texts with the font they were drawn in, lines with their width, and the operations after a
 * page break. Replay then copies a recorded page onto a second surface, and the font-family map
 * and digit widths are checked apart from any surface.
 */
#include "platform/page_surface.h"

#include <gtest/gtest.h>

using namespace velan::platform;

namespace {
std::shared_ptr<TextMeasurer> fixed() { return std::make_shared<FixedWidthMeasurer>(); }
}  // namespace

TEST(RecordedSurface, RecordsTextLinesAndPagesInTwips) {
  RecordedSurface s(fixed(), 11906, 16838);
  s.setFontName("MS Sans Serif");
  s.setFontSize(12);
  // The fixed measurer gives 80 twips a character at 8 points and so 120 at 12: five characters
  // are 600.
  EXPECT_DOUBLE_EQ(s.textWidth("VÝPIS"), 5 * 120.0);
  s.drawText(400, 700, "VÝPIS");
  s.setFontSize(8);
  s.setLineWidth(30);
  s.drawLine(400, 1800, 11306, 1800);
  s.moveTo(400, 2000);
  // print ends the line: x goes back to 0 and y moves down one line of 24 twips a point, 192 at 8
  // points.
  s.print("a");
  EXPECT_DOUBLE_EQ(s.currentX(), 0.0);
  EXPECT_DOUBLE_EQ(s.currentY(), 2000 + 8 * 24.0);
  s.moveTo(10, 10);
  s.lineTo(20, 30);
  EXPECT_DOUBLE_EQ(s.currentY(), 30.0);
  ASSERT_TRUE(s.newPage());
  s.drawRect(0, 0, 100, 50, true, 0xFF0000);

  ASSERT_EQ(s.pages().size(), 2u);
  const RecordedPage& p = s.pages()[0];
  const TextOp* title = p.findText("VÝPIS");
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->x, 400);
  EXPECT_DOUBLE_EQ(title->font.size, 12);
  const TextOp* a = p.findText("a");
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a->font.size, 8);
  // The two lines are the drawLine and the moveTo/lineTo stroke; the filled rectangle went to the
  // second page as its only operation.
  ASSERT_EQ(p.lines().size(), 2u);
  EXPECT_DOUBLE_EQ(p.lines()[0]->width, 30);
  EXPECT_EQ(s.pages()[1].ops.size(), 1u);
}

TEST(RecordedSurface, ReplayDrawsTheSameOperationsElsewhere) {
  RecordedSurface a(fixed(), 1000, 2000);
  a.setBold(true);
  a.setColour(0x123456);
  a.drawText(1, 2, "x");
  a.setLineWidth(5);
  a.drawLine(0, 0, 10, 10);
  a.drawPicture(5, 5, 10, 10, Picture{1, 1, {0xFF000000u}});
  RecordedSurface b(fixed(), 1000, 2000);
  // Replay draws with the page's own settings, then the target gets back what it had, so b's
  // colour is black again afterwards.
  replay(a.pages()[0], b);
  EXPECT_EQ(a.pages()[0].ops, b.pages()[0].ops);
  EXPECT_EQ(b.colour(), kBlack) << "the target's own settings come back";
}

TEST(TextMeasurer, WindowsFontsMapToLiberation) {
  EXPECT_EQ(mapFontFamily("Arial CE"), "Liberation Sans");
  EXPECT_EQ(mapFontFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(mapFontFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(mapFontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(mapFontFamily("DejaVu Sans"), "DejaVu Sans");
  FixedWidthMeasurer m;
  // Three digits at 80 twips each make 240; no digits measure 0.
  EXPECT_DOUBLE_EQ(m.digitsWidth(3), 240.0);
  EXPECT_DOUBLE_EQ(m.digitsWidth(0), 0.0);
}
