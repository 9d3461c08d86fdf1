/*
 * Implements the shared pieces of the comparison lists. Rows built per merge step are sorted by
 * their order text. They are then cut at a cap without splitting a changed pair, and written into
 * the grid with links only on version-1 rows.
 */
#include "compare/comparison_list.h"

#include <algorithm>
#include <cstdio>

namespace velan::compare {

const char* keySuffix(int flag) { return flag == results::kChanged2 ? "1" : "0"; }

ListedRow listedRow(int flag, int pair) {
  ListedRow row;
  row.flag = flag;
  row.pair = pair;
  row.linked = flag == results::kOnly1 || flag == results::kChanged1;
  return row;
}

Listing finishListing(std::vector<ListedRow> rows, int cap) {
  // Order texts are zero-padded numbers, so byte order matches numeric order.
  std::stable_sort(rows.begin(), rows.end(), [](const ListedRow& a, const ListedRow& b) { return a.order < b.order; });
  Listing out;
  if (cap >= 0 && rows.size() > static_cast<std::size_t>(cap)) {
    out.capped = true;
    std::size_t keep = static_cast<std::size_t>(cap);
    // A changed pair is not cut in two.
    if (keep > 0 && rows[keep - 1].flag == results::kChanged1 && rows[keep].flag == results::kChanged2 &&
        rows[keep - 1].pair == rows[keep].pair)
      ++keep;
    // Recomputed, so keeping the partner that was the last row leaves capped false.
    out.capped = keep < rows.size();
    rows.resize(keep);
  }
  out.rows = std::move(rows);
  return out;
}

void writeListing(platform::GridModel& grid, const Listing& listing, const std::vector<LinkColumn>& links,
                  const results::LinkTargets& targets) {
  // The caller's redraw setting is restored at the end.
  const bool redraw = grid.redraw();
  grid.setRedraw(false);
  // Row 0 is the caption row; listed row i goes to grid row i.
  grid.setRows(1 + static_cast<int>(listing.rows.size()));
  int g = 0;
  for (const ListedRow& row : listing.rows) {
    ++g;
    // Cells beyond the grid's column count are dropped.
    for (std::size_t c = 0; c < row.cells.size() && static_cast<int>(c) < grid.cols(); ++c)
      grid.setText(g, static_cast<int>(c), row.cells[c]);
    if (row.linked)
      for (const LinkColumn& l : links) results::markLink(grid, g, l.col, l.target, targets);
  }
  // The current cell moves to the first data row, or to row 0 when there are no data rows.
  grid.setCurrent(grid.fixedRows() < grid.rows() ? grid.fixedRows() : 0, 0);
  grid.setRedraw(redraw);
}

std::string versionsTitle(const std::string& title, const store::TerritoryState& st) {
  return title + st.strVybrVerze1 + " a " + st.strVybrVerze2;
}

results::ListFrameConfig comparisonConfig(const std::string& formName, const std::string& caption,
                                          const std::string& reportTitle, const store::TerritoryState& st) {
  results::ListFrameConfig c;
  c.formName = formName;
  c.caption = caption;
  c.captionSuffix = results::CaptionSuffix::TwoVersions;
  c.exportMode = results::FrameExport::Rows;
  c.reportTitle2 = versionsTitle(reportTitle, st);
  c.newChoice = false;
  c.takesSlot = false;
  return c;
}

std::string parcelOrderText(const results::ParcelOrder& o) {
  char buf[80];
  // Padding to 19 digits makes text order equal numeric order for values 0 and up; e.g. 5 sorts
  // before 12.
  std::snprintf(buf, sizeof buf, "%d|%019lld|%019lld|%019lld", o.kind, static_cast<long long>(o.stem),
                static_cast<long long>(o.subdivision), static_cast<long long>(o.part));
  return buf;
}

// An empty cell stays empty instead of failing on substr.
std::string withoutMark(const std::string& cell) { return cell.empty() ? cell : cell.substr(1); }

}  // namespace velan::compare
