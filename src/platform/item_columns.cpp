/*
 * Measures grid texts in twips to fit columns. A text holding item separators is laid out as items
 * at one common stop; any other text counts by its whole width or by its longest word. TextWidths
 * caches each character's width, so many texts can be summed cheaply. itemStop takes the stop from
 * the widest item in the whole grid. columnNeeds and longestTextNeeds turn each row's texts, plus
 * a pad such as cellPad, into the width a column needs, or a run of columns that a cell spans.
 */
#include "platform/item_columns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/text.h"

namespace velan::platform {

namespace {

// A line of items takes one stop for each item but the last, then the last item's own width: three
// items with a stop of 1000 and a last item of 400 need 2400.
double itemsLine(std::string_view text, double stop, TextWidths& width) {
  const std::vector<std::string_view> items = itemsOf(text);
  return static_cast<double>(items.size() - 1) * stop + width(items.back());
}

}  // namespace

// Words end at a blank, CR or LF; runs of these give empty words, which are skipped, so an empty
// or blank text gives 0.
double longestWordWidth(std::string_view text, TextWidths& width) {
  double most = 0.0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) most = std::max(most, width(text.substr(start, end - start)));
    start = end + 1;
  }
  return most;
}

bool hasItems(std::string_view text) { return text.find(kItemSeparator) != std::string_view::npos; }

std::vector<std::string_view> itemsOf(std::string_view text) { return split(text, kItemSeparator); }

std::string itemsAsText(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), kItemSeparator, ' ');
  return out;
}

// Two digits' width keeps the widest item clear of the next one.
double itemGap(const TextMeasurer& measurer) { return measurer.digitsWidth(2); }

// Each character is measured once by itself and then read from the cache: code points below 128
// from a fixed table where a negative width means not yet measured, all others from a map.
double TextWidths::character(std::string_view utf8, char32_t c) {
  if (c < 128) {
    double& w = ascii_[c];
    if (w < 0.0) w = measurer_.textWidth(utf8);
    return w;
  }
  const auto it = others_.find(c);
  return it != others_.end() ? it->second : others_.emplace(c, measurer_.textWidth(utf8)).first->second;
}

// The width of a text is the sum of the widths its characters have alone, walking its UTF-8 one
// code point at a time.
double TextWidths::operator()(std::string_view text) {
  double sum = 0.0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8Next(text, pos);
    sum += character(text.substr(start, pos - start), c);
  }
  return sum;
}

double itemStop(const GridModel& grid, const TextMeasurer& measurer) {
  TextWidths widths(measurer);
  return itemStop(grid, widths);
}

// One stop for the whole grid, so items line up in every cell: the widest item of any cell with
// items, plus itemGap; 0 when no cell has items, as widest then stays at -1.
double itemStop(const GridModel& grid, TextWidths& width) {
  double widest = -1.0;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      const std::string& t = grid.text(r, c);
      if (!hasItems(t)) continue;
      for (std::string_view item : itemsOf(t)) widest = std::max(widest, width(item));
    }
  return widest < 0.0 ? 0.0 : widest + itemGap(width.measurer());
}

// One digit plus 120 twips of margin around a cell's text.
double cellPad(const TextMeasurer& measurer) { return measurer.digitsWidth(1) + 120.0; }

std::vector<double> longestTextNeeds(const GridModel& grid, TextWidths& width, double pad) {
  // The texts measured per column: those with the most characters. Bytes
  // stand in for characters (a letter with a diacritic takes two, which only
  // makes its text a candidate sooner), so a cell costs a comparison.
  constexpr std::size_t kCandidates = 8;
  struct Candidate {
    std::size_t chars = 0;
    const std::string* text = nullptr;
  };
  const int cols = grid.cols();
  std::vector<int> visible;
  for (int c = 0; c < cols; ++c)
    if (grid.isColumnVisible(c)) visible.push_back(c);
  std::vector<std::vector<Candidate>> best(static_cast<std::size_t>(cols));
  // A text must be longer than this to be a candidate of its column.
  std::vector<std::size_t> above(static_cast<std::size_t>(cols), 0);
  std::vector<bool> merged(static_cast<std::size_t>(cols), false);
  const bool merging = grid.mergeCells() != MergeMode::Never;
  for (int r = 0; r < grid.rows(); ++r) {
    const bool mergedRow = merging && grid.mergeRow(r);
    if (mergedRow) {
      std::fill(merged.begin(), merged.end(), false);
      for (const auto& [first, last] : grid.mergedRuns(r))
        for (int c = first; c <= last; ++c) merged[static_cast<std::size_t>(c)] = true;
    }
    for (const int c : visible) {
      const auto k = static_cast<std::size_t>(c);
      const std::string& t = grid.text(r, c);
      const std::size_t chars = t.size();
      // Texts no longer than the column's threshold, and cells shown as part of a merged run, are
      // skipped; the threshold stays 0 until the column holds eight candidates.
      if (chars <= above[k] || (mergedRow && merged[k])) continue;
      auto& list = best[k];
      // The list stays ordered longest first; a new text goes before the first shorter one, so
      // among equal lengths earlier rows stay ahead and the latest one drops out on overflow.
      const auto at = std::find_if(list.begin(), list.end(), [chars](const Candidate& x) { return x.chars < chars; });
      list.insert(at, Candidate{chars, &t});
      if (list.size() > kCandidates) list.pop_back();
      if (list.size() == kCandidates) above[k] = list.back().chars;
    }
  }
  std::vector<double> needs(static_cast<std::size_t>(cols), 0.0);
  // Only candidates are measured; hidden columns and columns without candidates need 0.
  for (int c = 0; c < cols; ++c)
    for (const Candidate& k : best[static_cast<std::size_t>(c)])
      needs[static_cast<std::size_t>(c)] = std::max(needs[static_cast<std::size_t>(c)], width(*k.text) + pad);
  return needs;
}

std::vector<ItemPlace> placeItems(std::string_view text, double stop, double width, const TextMeasurer& measurer) {
  const std::vector<std::string_view> items = itemsOf(text);
  const double last = measurer.textWidth(items.back());
  int perLine = static_cast<int>(items.size());
  if (stop > 0.0 && static_cast<double>(perLine - 1) * stop + last >= width)
    perLine = std::max(1, static_cast<int>(std::floor((width - last) / stop)) + 1);
  perLine = std::clamp(perLine, 1, static_cast<int>(items.size()));
  std::vector<ItemPlace> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int k = static_cast<int>(i);
    out.push_back({k / perLine, static_cast<double>(k % perLine) * stop});
  }
  return out;
}

// Measures with a cache of its own for this one text.
double lineWidth(std::string_view text, double stop, const TextMeasurer& measurer) {
  TextWidths width(measurer);
  return hasItems(text) ? itemsLine(text, stop, width) : width(text);
}

// Per row, finds where each shown cell ends, then records each non-empty cell's need for its one
// visible column or for the span of visible columns it covers: its items line, else its whole
// width or, for other fits, its longest word, plus pad.
ColumnNeeds columnNeeds(const GridModel& grid, TextWidths& width, CellFit fit, CellJoin join, double stop,
                        double pad) {
  ColumnNeeds out;
  const int cols = grid.cols();
  out.single.assign(static_cast<std::size_t>(cols), 0.0);
  const auto need = [&](const std::string& t) {
    if (hasItems(t)) return itemsLine(t, stop, width);
    return fit == CellFit::WholeText ? width(t) : longestWordWidth(t, width);
  };
  std::map<std::tuple<int, int, bool>, double> spans;  // the widest of each span
  std::vector<int> runEnd(static_cast<std::size_t>(cols));
  for (int r = 0; r < grid.rows(); ++r) {
    // Where the cell of each column ends.
    for (int c = 0; c < cols; ++c) runEnd[static_cast<std::size_t>(c)] = c;
    // MarkedRows joins only what the grid itself merges; otherwise any neighbouring equal
    // non-empty texts join, whatever the merge marks and the columns' visibility.
    if (join == CellJoin::MarkedRows) {
      for (const auto& [first, last] : grid.mergedRuns(r)) runEnd[static_cast<std::size_t>(first)] = last;
    } else {
      for (int c = 0; c < cols; ++c) {
        const std::string& t = grid.text(r, c);
        if (t.empty()) continue;
        int m = c;
        while (m + 1 < cols && grid.text(r, m + 1) == t) ++m;
        runEnd[static_cast<std::size_t>(c)] = m;
        c = m;
      }
    }
    for (int c = 0; c < cols; ++c) {
      const int last = runEnd[static_cast<std::size_t>(c)];
      const std::string& t = grid.text(r, c);
      if (!t.empty()) {
        int first = -1, lastVisible = -1;
        for (int k = c; k <= last; ++k)
          if (grid.isColumnVisible(k)) {
            if (first < 0) first = k;
            lastVisible = k;
          }
        if (first >= 0) {
          const double n = need(t) + pad;
          // Hidden columns at either end of a run are left out of the span, so a run with one
          // visible column counts as a single cell.
          if (first == lastVisible) {
            double& s = out.single[static_cast<std::size_t>(first)];
            s = std::max(s, n);
          } else {
            // Spans are kept apart by whether the text has items, and each keeps the largest need
            // of its rows.
            double& s = spans[{first, lastVisible, hasItems(t)}];
            s = std::max(s, n);
          }
        }
      }
      // Jumps to the end of the run so its other cells are not counted again.
      c = last;
    }
  }
  // Spans come out ordered by first column, then last column, those without items first.
  for (const auto& [key, n] : spans) out.spans.push_back({std::get<0>(key), std::get<1>(key), n, std::get<2>(key)});
  return out;
}

}  // namespace velan::platform
