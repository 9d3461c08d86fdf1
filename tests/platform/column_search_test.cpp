/*
 * Drives ColumnSearch in its List, Simple and Lv styles over a GridModel whose row 0 is a caption
 * and whose column 1 holds the names. Script stands in for the input box: it hands out queued
 * answers in order and records the prompt, the title, each proposed default and each message. A
 * return of -1 means no hit, and a hit moves the grid's current cell and selection.
 */
#include "platform/column_search.h"

#include <gtest/gtest.h>

#include <deque>

using namespace velan::platform;

namespace {

// Answers the input box from a script and keeps what was asked and shown.
struct Script {
  std::deque<std::string> answers;
  std::vector<std::string> proposed;
  std::vector<std::string> messages;
  std::string prompt, title;

  // The lambdas capture this, so the Script must outlive the returned ColumnSearch.
  ColumnSearch make(SearchStyle style) {
    return ColumnSearch(
        style,
        [this](const std::string& p, const std::string& t, const std::string& def) {
          prompt = p;
          title = t;
          proposed.push_back(def);
          // An exhausted queue answers with an empty string, the same as an empty reply.
          std::string a = answers.empty() ? std::string() : answers.front();
          if (!answers.empty()) answers.pop_front();
          return a;
        },
        [this](const std::string& m) { messages.push_back(m); });
  }
};

// Caption row and data rows; column 1 holds the names.
void fill(GridModel& g, const std::vector<std::string>& names) {
  // Columns 0 and 2 stay empty, so only column 1 can match.
  g.setCols(3);
  g.setRows(static_cast<int>(names.size()) + 1);
  g.setText(0, 1, "Jméno");
  for (std::size_t i = 0; i < names.size(); ++i) g.setText(static_cast<int>(i) + 1, 1, names[i]);
}

}  // namespace

TEST(ColumnSearchList, StepsThroughHitsThenReportsAndStartsAgain) {
  GridModel g;
  fill(g, {"Novák Jan", "Svoboda", "NOVÁKOVÁ Eva", "Dvořák"});
  // Only two rows are in view, so the hit in row 3 must scroll.
  g.setVisibleRows(2);
  Script s;
  s.answers = {" novák ", "novák", "novák", "novák"};
  auto search = s.make(SearchStyle::List);
  // A List hit selects the whole row, from column 0 to column 2.
  EXPECT_EQ(search.run(g, 1), 1);
  EXPECT_EQ(s.prompt, "zadej řetězec");
  EXPECT_EQ(s.title, "Hledání ve sloupci");
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 0);
  EXPECT_EQ(g.colSel(), 2);
  EXPECT_EQ(search.run(g, 1), 3) << "case ignored, Czech letters too";
  EXPECT_EQ(g.topRow(), 3) << "a hit out of view becomes the top row";
  // Row 4 holds no hit, so the third run reports the text once and the fourth starts over.
  EXPECT_EQ(search.run(g, 1), -1);
  EXPECT_EQ(s.messages, (std::vector<std::string>{"Řetězec novák nenalezen."}));
  EXPECT_EQ(search.run(g, 1), 1) << "after the message the search starts at row 1";
  EXPECT_EQ(s.proposed[1], "novák") << "the trimmed text is proposed next time";
}

TEST(ColumnSearchList, HitInLastRowThenSameTextReportsAtOnce) {
  GridModel g;
  fill(g, {"a", "b", "xyz"});
  Script s;
  s.answers = {"xy", "xy", "xy"};
  auto search = s.make(SearchStyle::List);
  EXPECT_EQ(search.run(g, 1), 3);
  // The hit was in the last row, so nothing is left to search and the miss is reported at once.
  EXPECT_EQ(search.run(g, 1), -1);
  EXPECT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(search.run(g, 1), 3);
}

TEST(ColumnSearchList, EmptyAnswerChangedTextAndCaptionOnlyGrid) {
  GridModel g;
  fill(g, {"abc", "abd"});
  Script s;
  s.answers = {"ab", "", "ab", "abd"};
  auto search = s.make(SearchStyle::List);
  EXPECT_EQ(search.run(g, 1), 1);
  EXPECT_EQ(search.run(g, 1), -1) << "empty answer ends silently";
  EXPECT_TRUE(s.messages.empty());
  // The kept text is the empty one, so "ab" counts as changed. "abd" then counts as changed too,
  // and row 1's "abc" does not hold it, which gives row 2.
  EXPECT_EQ(search.run(g, 1), 1) << "a changed text starts at row 1";
  EXPECT_EQ(search.run(g, 1), 2);

  GridModel empty;
  fill(empty, {});
  Script s2;
  s2.answers = {"x"};
  auto search2 = s2.make(SearchStyle::List);
  EXPECT_EQ(search2.run(empty, 1), -1);
  EXPECT_EQ(s2.messages, (std::vector<std::string>{"Řetězec x nenalezen."}));
  search.reset();
  EXPECT_EQ(search.text(), "");
  EXPECT_EQ(search.nextRow(), 0);
}

TEST(ColumnSearchSimple, AlwaysFromRowOneWithoutStateOrMessage) {
  GridModel g;
  fill(g, {"orná půda", "zahrada", "Orná"});
  Script s;
  s.answers = {"ORNÁ", "ORNÁ", " zahrada", "les"};
  auto search = s.make(SearchStyle::Simple);
  EXPECT_EQ(search.run(g, 1), 1);
  EXPECT_EQ(search.run(g, 1), 1);
  EXPECT_EQ(search.run(g, 1), -1) << "the answer is used as typed, blank included";
  EXPECT_EQ(search.run(g, 1), -1);
  EXPECT_TRUE(s.messages.empty());
  for (const auto& p : s.proposed) EXPECT_EQ(p, "");
}

TEST(ColumnSearchLv, FollowsTheCurrentRowAndGoesBackToTheCornerSilently) {
  GridModel g;
  fill(g, {"x1", "x2", "y", "x3", "x4", "x5"});
  Script s;
  s.answers = {"x", "x", "", "x"};
  auto search = s.make(SearchStyle::Lv);
  // An Lv hit selects from the searched column to the last one, here 1 to 2.
  EXPECT_EQ(search.run(g, 1), 1);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 1);
  EXPECT_EQ(g.colSel(), 2);
  EXPECT_EQ(g.topRow(), 1) << "cannot scroll above the first scrollable row";
  g.setCurrent(3, 0);  // the user clicked row 3
  EXPECT_EQ(search.run(g, 2), -1) << "column 2 holds nothing";
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 0);
  EXPECT_EQ(search.run(g, 1), -1);
  EXPECT_EQ(search.text(), "") << "an empty answer is kept";
  g.setCurrent(3, 0);
  // The search starts after the current row 3 ("y"), so the next "x" is "x3" in row 4.
  EXPECT_EQ(search.run(g, 1), 4);
  EXPECT_EQ(g.topRow(), 2);
  EXPECT_TRUE(s.messages.empty());

  // A hit in the last column selects that cell alone.
  GridModel h;
  fill(h, {});
  // The grid has two rows, the caption row and one data row, whose only text is in column 2.
  h.setRows(2);
  h.setText(1, 2, "X");
  Script s2;
  s2.answers = {"x"};
  auto lv = s2.make(SearchStyle::Lv);
  EXPECT_EQ(lv.run(h, 7), 1) << "a column beyond the grid counts as the last";
  EXPECT_EQ(h.colSel(), 2);
}
