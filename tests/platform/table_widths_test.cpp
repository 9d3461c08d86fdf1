// The rule by which the columns of a printed table share its width.
#include "platform/table_widths.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace velan::platform {
namespace {

TEST(TableWidths, ColumnsShareTheTableByTheirWordsAndTexts) {
  struct Case {
    const char* what;
    std::vector<ColumnWant> wants;
    double table;
    int takesRest;
    std::vector<double> want;
  };
  const std::vector<Case> cases = {
      {"every text fits: whole, the rest by weight", {{100, 300, 1}, {100, 200, 3}}, 1000, -1, {300, 700}},
      {"a whole text wider than its weight's share keeps it", {{100, 600, 1}, {100, 200, 1}}, 1000, -1, {600, 400}},
      {"no weight: whole widths, the rest unused", {{100, 300, 0}, {100, 200, 0}}, 1000, -1, {300, 200}},
      // The short texts (a kind of land, 150 more than its longest word)
      // are made whole before the long one (a use, 700 more), which takes
      // what is left: only it breaks.
      {"short texts whole first, the long one takes the rest",
       {{200, 350, 1}, {300, 1000, 6}, {100, 250, 1}}, 1200, -1, {350, 600, 250}},
      // Two texts each longer than three quarters of the line (a person
      // with an address, a document): neither is made whole leaving the
      // other its longest word, they share what is left.
      {"texts that take most of the line share it",
       {{100, 800, 1}, {100, 1000, 1}, {100, 100, 1}}, 1000, -1, {406.25, 493.75, 100}},
      {"what is left shared by what the texts still lack",
       {{100, 500, 1}, {100, 700, 1}, {400, 400, 1}}, 800, -1, {180, 220, 400}},
      // Column 0 takes the rest: the others are made whole in the room
      // beyond the words but what it lacks (400 of 600), column 0 gets what
      // is left up to its whole width, the last column short the rest.
      {"the column that takes the rest keeps half the room", {{100, 300, 0}, {100, 800, 1}, {100, 400, 0}}, 900, 0,
       {300, 200, 400}},
      // A text that would leave it less than half of 700 stays broken.
      {"what the others leave goes to it first", {{100, 300, 0}, {100, 800, 1}, {100, 900, 0}}, 1000, 1,
       {300, 600, 100}},
      // A column of a caption alone (an empty "Posl.změna") breaks its
      // caption while a text stays short: the 100 it would take go to that
      // text (the share beside the names), not to column 1.
      {"a caption alone gives way to a text still short",
       {{100, 300, 0}, {100, 800, 1}, {100, 900, 0}, {100, 200, 0, true}}, 1100, 1, {300, 500, 200, 100}},
      // Where every text stands whole, the caption does too.
      {"a caption alone whole where the texts are", {{100, 300, 0}, {100, 800, 1}, {100, 200, 0, true}}, 1000, 1,
       {300, 500, 200}},
      // The long word may be cut: its whole width is made last.
      {"a word wider than half the table counts as half", {{900, 900, 1}, {100, 200, 1}}, 1000, -1, {800, 200}},
      {"words beyond the table scaled down", {{400, 400, 1}, {400, 500, 1}, {400, 400, 1}}, 900, -1,
       {300, 300, 300}},
      {"hidden columns get nothing", {{0, 0, 0}, {100, 300, 1}}, 1000, -1, {0, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = shareTableWidth(c.wants, c.table, c.takesRest);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6) << i;
    EXPECT_LE(std::accumulate(got.begin(), got.end(), 0.0), c.table + 1e-6);
  }
}

}  // namespace
}  // namespace velan::platform
