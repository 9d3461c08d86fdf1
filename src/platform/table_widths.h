#pragma once
// How the columns of a printed table share the table's width: the one rule
// of every printout (the LV printouts and their comparisons, the lists and
// statistics of the report writer).
//
// A column asks for two widths: `least`, what its widest word takes (it is
// never narrower, so no word is broken), and `whole`, what its longest
// text takes on one line. The table gives every column its whole width
// when the columns fit together; when they do not, every column gets at
// least its least width and the rest of the table goes to the columns whose
// texts need the least more, each made whole in turn, so that a short text
// is never broken while another column keeps room it does not need; a
// text that would take more than three quarters of the table is not made
// whole at the others' cost, but shares with them what is left. Only
// the columns that cannot all be whole share what is then left, in
// proportion to what each still lacks: a text breaks only when the columns
// together cannot hold the texts on one line. A least width wider than
// half the table counts as half the table (such a word is cut). When even
// the least widths pass the table, the column that takes the rest (below)
// gives way first, its words broken down to those that never break
// (`unbroken`: numbers, codes, dates), and the table is shared as above;
// when that is not enough, the other columns give way down to their
// unbroken words, each in proportion to what it can give, and only when
// even the unbroken words pass the table is every column scaled down.
#include <vector>

namespace velan::platform {

struct ColumnWant {
  double least = 0.0;   // the widest word (twips, its padding included)
  double whole = 0.0;   // the longest text on one line; at least `least`
  double weight = 0.0;  // its share of room the columns do not need
  // A column with nothing below its caption: its caption stands whole only
  // where no text of another column stays broken; otherwise the room it
  // would take goes to the texts still short.
  bool captionOnly = false;
  // Its widest word that is never broken (a number, code or date, or a
  // word of its caption); at most `least`.
  double unbroken = 0.0;
};

// The widths of the columns (hidden ones ask nothing and get 0). Room
// that every whole text leaves over goes to the columns in proportion to
// their weight, a column whose whole width passes its proportional share
// keeping its whole width; with no weight it stays unused (the widths then
// add up to less than the table). `takesRest` (-1: none) names a column
// that takes what the others leave (the column that a list lets give up
// width, its main text): the others are made whole only while they leave
// it half the room beyond the least widths (or what it lacks, when that is
// less), and what is left after them goes to it first, but what a column
// of a caption alone would take beyond its least width (its caption
// broken) goes to the texts still short.
std::vector<double> shareTableWidth(const std::vector<ColumnWant>& wants, double table, int takesRest = -1);

}  // namespace velan::platform
