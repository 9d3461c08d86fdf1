/*
 * Holds the section grids of an LV window and sizes them in twips. The constructor creates grids
 * 1..count from the caption and width lists and runs setUp, which lays out each caption row and
 * its designed column widths. After a grid is filled, finish measures its cells into words_ and
 * texts_, fits its columns to the current room, and sets its width and height. setRoom refits
 * every measured grid when the room changes, and wholeTextsWidth reports the room that shows every
 * text whole. Grid 0 is never created, so every index loop starts at 1.
 */
#include "results/section_grids.h"

#include <algorithm>
#include <limits>

#include "platform/values.h"

namespace velan::results {

using platform::GridModel;

namespace {

// A width that is not a number counts as 0, and its column then gets no width and no design.
int toInt(const std::string& s) {
  const auto v = platform::toLong(s);
  return v ? *v : 0;
}

}  // namespace

SectionGrids::SectionGrids(const platform::TextMeasurer& measurer, SectionLayout layout,
                           std::vector<const char*> captions, std::vector<const char*> widths)
    : measurer_(measurer),
      layout_(layout),
      captions_(std::move(captions)),
      widthLists_(std::move(widths)),
      room_(layout.innerWidth - layout.gridLeft - 400) {
  grids_.resize(captions_.size());
  // Entry 0 stays null; count() is the vector size less one.
  for (std::size_t k = 1; k < grids_.size(); ++k) grids_[k] = std::make_unique<GridModel>(2, 1);
  designed_.resize(grids_.size());
  words_.resize(grids_.size());
  texts_.resize(grids_.size());
  widths_.assign(grids_.size(), 0.0);
  heights_.assign(grids_.size(), 0.0);
  setUp();
}

void SectionGrids::setUp() {
  const double room = layout_.innerWidth - layout_.gridLeft;
  for (int k = 1; k <= count(); ++k) {
    GridModel& g = *grids_[static_cast<std::size_t>(k)];
    const std::vector<std::string> caps = platform::splitCommaList(captions_[static_cast<std::size_t>(k)]);
    const std::vector<std::string> nums =
        platform::splitCommaList(static_cast<std::size_t>(k) < widthLists_.size() ? widthLists_[static_cast<std::size_t>(k)] : "");
    const int n = static_cast<int>(caps.size());
    int sum = 0;
    for (int c = 0; c < n && c < static_cast<int>(nums.size()); ++c) sum += toInt(nums[static_cast<std::size_t>(c)]);
    // Twips per width unit: a grid that would not fit is narrowed to the window.
    const double t = measurer_.digitsWidth(sum);
    // Example: widths "10,20" give a sum of 30. If 30 digits measure t = 3000 and room - 500 >
    // 3000, the unit is 100 twips; otherwise the whole list is squeezed into room - 400.
    const double unit = sum == 0 ? 0 : (room - 500 > t ? t / sum : (room - 400) / sum);
    // As designed whatever the window's room: the width of its "9" digits.
    const double designedUnit = sum == 0 ? 0 : t / sum;
    g.setRows(1);
    g.setCols(n);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRowHeight(layout_.rowHeight);
    for (int c = 0; c < n; ++c) {
      g.setText(0, c, caps[static_cast<std::size_t>(c)]);
      g.setColAlignment(c, platform::HAlign::Left);
      const int w = c < static_cast<int>(nums.size()) ? toInt(nums[static_cast<std::size_t>(c)]) : 0;
      // Shown widths round half to even, while the unrounded design is kept apart in the model.
      g.setColWidth(c, platform::roundHalfEven(unit * w));
      g.setDesignedWidth(c, designedUnit * w);
    }
    designed_[static_cast<std::size_t>(k)].clear();
    // designed_ keeps the widths as set here, possibly narrowed, and columnWidths treats them as
    // floors; a column whose entry is 0 stays at 0 there.
    for (int c = 0; c < n; ++c) designed_[static_cast<std::size_t>(k)].push_back(g.colWidth(c));
    widths_[static_cast<std::size_t>(k)] = g.totalWidth() + 100;
    heights_[static_cast<std::size_t>(k)] = 0.8 * layout_.windowHeight;
  }
  stornoLeft_ = layout_.stornoLeft;
}

void SectionGrids::finish(int index) {
  GridModel& g = grid(index);
  // A grid that got no data rows still gets one empty body row below its captions.
  if (g.rows() == 1) g.setRows(2);
  measureContent(index);
  fitToContent(index);
  const double total = g.totalWidth();
  const double needed = g.rows() * g.rowHeight() + 70;
  const double room = layout_.buttonTop() - layout_.gridTop - 200;
  // Example: 10 rows of 240 need 2470 twips. With the designed layout the room is 8190 - 375 - 300
  // - 1920 - 200 = 5395, so they fit and the width is total + 100; otherwise it is total + 350.
  widths_.at(static_cast<std::size_t>(index)) = total + (needed < room ? 100 : 350);
  heights_.at(static_cast<std::size_t>(index)) = room * 0.99;
  // Grid width plus gridLeft less stornoWidth puts Storno's right edge at the last grid's right
  // edge.
  if (index == count()) stornoLeft_ = widths_.at(static_cast<std::size_t>(index)) + layout_.gridLeft - layout_.stornoWidth;
}

void SectionGrids::measureContent(int index) {
  const GridModel& g = grid(index);
  const double pad = platform::cellPad(measurer_);
  platform::TextWidths widths(measurer_);
  const double stop = platform::itemStop(g, widths);
  words_.at(static_cast<std::size_t>(index)) =
      platform::columnNeeds(g, widths, platform::CellFit::LongestWord, platform::CellJoin::MarkedRows, stop, pad);
  texts_.at(static_cast<std::size_t>(index)) =
      platform::columnNeeds(g, widths, platform::CellFit::WholeText, platform::CellJoin::MarkedRows, stop, pad);
}

std::vector<double> SectionGrids::columnWidths(int index, double room) const {
  const std::vector<double>& designed = designed_.at(static_cast<std::size_t>(index));
  const platform::ColumnNeeds& words = words_.at(static_cast<std::size_t>(index));
  const platform::ColumnNeeds& texts = texts_.at(static_cast<std::size_t>(index));
  // n bounds every loop, so columns beyond either the designed widths or the measurements are left
  // out of the result.
  const std::size_t n = std::min(designed.size(), words.single.size());
  // Each need gets 5% slack but never more than the whole room; with an infinite room the cap
  // never applies.
  const auto need = [room](double twips) { return std::min(1.05 * twips, room); };
  const auto spanWidth = [](const std::vector<double>& w, const platform::ColumnNeeds::Span& span) {
    double sum = 0;
    for (int c = span.first; c <= span.last; ++c) sum += w[static_cast<std::size_t>(c)];
    return sum;
  };
  const auto widen = [&](std::vector<double>& w, const platform::ColumnNeeds::Span& span, double want) {
    const double sum = spanWidth(w, span);
    // Only the span's first column grows, by the shortfall: a span needing 900 over columns of 300
    // and 400 adds 200 to the first.
    if (sum < want) w[static_cast<std::size_t>(span.first)] += want - sum;
  };
  // m: what must show (every word, every line of parcels); t: what shows
  // every text of a single cell whole.
  std::vector<double> m(n, 0.0), t(n, 0.0), w(n, 0.0);
  for (std::size_t c = 0; c < n; ++c)
    if (designed[c] > 0) m[c] = need(words.single[c]);
  for (const auto& span : words.spans)
    if (span.items && span.last < static_cast<int>(n)) widen(m, span, need(span.need));
  for (std::size_t c = 0; c < n; ++c)
    if (designed[c] > 0) t[c] = std::max(m[c], need(texts.single[c]));
  // As designed or as the texts ask, whichever is wider.
  double total = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (designed[c] > 0) w[c] = std::max(t[c], designed[c]);
    total += w[c];
  }
  // A text across several columns widens the widest designed column of its
  // span, as far as the room allows.
  for (const auto& span : texts.spans) {
    // A full room ends the loop, and so does a span reaching past n, which also skips every later
    // span.
    if (total >= room || span.last >= static_cast<int>(n)) break;
    const double lack = std::min(need(span.need) - spanWidth(w, span), room - total);
    if (lack <= 0) continue;
    std::size_t widest = static_cast<std::size_t>(span.first);
    // Ties keep the first column, since only a strictly larger design replaces it.
    for (int c = span.first; c <= span.last; ++c)
      if (designed[static_cast<std::size_t>(c)] > designed[widest]) widest = static_cast<std::size_t>(c);
    w[widest] += lack;
    total += lack;
  }
  // While the grid is wider than the room, columns give first what they
  // hold to spare, then what their texts ask beyond their words.
  for (const std::vector<double>* floor : {&t, &m}) {
    if (total <= room) break;
    double spare = 0;
    for (std::size_t c = 0; c < n; ++c) spare += std::max(0.0, w[c] - (*floor)[c]);
    if (spare <= 0) continue;
    const double cut = std::min(spare, total - room);
    for (std::size_t c = 0; c < n; ++c) w[c] -= std::max(0.0, w[c] - (*floor)[c]) / spare * cut;
    total -= cut;
  }
  return w;
}

void SectionGrids::fitToContent(int index) {
  GridModel& g = grid(index);
  const std::vector<double>& designed = designed_.at(static_cast<std::size_t>(index));
  const double room = room_;
  std::vector<double> w = columnWidths(index, room);
  const std::size_t n = w.size();
  double total = 0;
  for (double x : w) total += x;
  // The rest of the room to the widest designed column.
  const auto widest = std::max_element(designed.begin(), designed.end());
  // The rest of the room goes to the first column of greatest design; if no column has a positive
  // design, the widths stay as computed.
  if (widest != designed.end() && *widest > 0 && static_cast<std::size_t>(widest - designed.begin()) < n &&
      total < room)
    w[static_cast<std::size_t>(widest - designed.begin())] += room - total;
  for (int c = 0; c < g.cols() && c < static_cast<int>(n); ++c) {
    const double width = platform::roundHalfEven(w[static_cast<std::size_t>(c)]);
    if (g.colWidth(c) != width) g.setColWidth(c, width);
  }
}

double SectionGrids::wholeTextsWidth() const {
  double widest = 0;
  for (int k = 1; k <= count(); ++k) {
    // Grids not yet measured have no needs and are skipped, which makes the result 0 before any
    // fill.
    if (words_[static_cast<std::size_t>(k)].single.empty()) continue;
    double total = 0;
    // An infinite room disables both the cap on needs and the shrinking passes, so each column is
    // the larger of its whole text and its design, plus span widening.
    for (double x : columnWidths(k, std::numeric_limits<double>::infinity())) total += x;
    widest = std::max(widest, total);
  }
  return widest;
}

void SectionGrids::setRoom(double twips) {
  // The comparison is exact: any other value refits every measured grid.
  if (twips == room_) return;
  room_ = twips;
  for (int k = 1; k <= count(); ++k)
    if (!words_[static_cast<std::size_t>(k)].single.empty()) fitToContent(k);
}

}  // namespace velan::results
