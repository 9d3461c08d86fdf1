#include "results/lv_page_printer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "platform/table_widths.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/lv_section_rows.h"

namespace velan::results {

using platform::GridModel;
using platform::PageSurface;
using platform::RecordedPage;
using platform::TextMeasurer;

namespace {

std::string_view rtrimBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The longest head of `word` (at least one character) narrower than width.
std::size_t fittingHead(const TextMeasurer& m, std::string_view word, double width) {
  std::size_t pos = 0, best = 0;
  while (pos < word.size()) {
    std::size_t next = pos;
    platform::utf8Next(word, next);
    if (best > 0 && m.textWidth(word.substr(0, next)) >= width) break;
    best = next;
    pos = next;
  }
  return best;
}

// Splits one line of text (no line breaks in it) for the width; the lines
// after the first for `next`.
void wrapLine(const TextMeasurer& m, std::string_view text, double width, double next, std::vector<std::string>& out) {
  if (m.textWidth(text) < width) {
    out.emplace_back(text);
    return;
  }
  // Blanks at the end break nothing.
  text = rtrimBlanks(text);
  if (m.textWidth(text) < width) {
    out.emplace_back(text);
    return;
  }
  const std::size_t first = out.size();
  const auto room = [&] { return out.size() > first ? next : width; };
  std::string line;
  double lw = 0.0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    const double ww = m.textWidth(std::string(word) + " ");
    if (lw + ww < room()) {
      lw += ww;
      line += ' ';
      line += word;
    } else {
      // Blanks that indent the text give way to its first word: no line
      // of blanks alone.
      if (line.find_first_not_of(' ') != std::string::npos) out.push_back(std::move(line));
      line.assign(word);
      lw = m.textWidth(word);
      // A word wider than the column by itself goes on in pieces that fit.
      while (lw >= room() && platform::charCount(line) > 1) {
        const std::size_t head = fittingHead(m, line, room());
        out.push_back(line.substr(0, head));
        line.erase(0, head);
        lw = m.textWidth(line);
      }
    }
    start = end + 1;
  }
  out.push_back(std::move(line));
}

// The length of a label that begins a text, when text follows it: blanks,
// a word ending in ":" ("   Listina:   ", " OS: ") or the "*" that begins
// an entry ("*  ", after a comparison's change mark "+*  "), and the blanks
// after it; 0 for a text without one.
std::size_t labelLength(std::string_view text) {
  const std::size_t word = text.find_first_not_of(' ');
  if (word == std::string_view::npos) return 0;
  const std::size_t blank = text.find(' ', word);
  if (blank == std::string_view::npos) return 0;
  const std::string_view first = text.substr(word, blank - word);
  if (first.back() != ':' && first != "*" && first != "+*" && first != "-*") return 0;
  const std::size_t after = text.find_first_not_of(' ', blank);
  return after == std::string_view::npos ? 0 : after;
}

// The last column of the cell that begins at column `col` of a row: equal
// neighbouring texts join into one cell; a text joined over two or more
// visible columns that begins at the row's first visible column, with no
// text in a visible column to its right, takes the whole row (a document
// line is not held to the columns of the person above it).
int cellEnd(const GridModel& grid, int row, int col, int cols) {
  const std::string& t = grid.text(row, col);
  int m = col;
  while (m + 1 < cols && grid.text(row, m + 1) == t) ++m;
  int first = 0;
  while (first < cols && !grid.isColumnVisible(first)) ++first;
  int visible = 0;
  for (int k = col; k <= m; ++k) visible += grid.isColumnVisible(k) ? 1 : 0;
  if (col != first || visible < 2) return m;
  for (int k = m + 1; k < cols; ++k)
    if (grid.isColumnVisible(k) && !grid.text(row, k).empty()) return m;
  return cols - 1;
}

// The items of a line of items as cells: one a column of items, its lines
// the items of that column line by line.
void addItems(const TextMeasurer& m, std::string_view text, double stop, double width, double x,
              std::vector<RowCell>& cells) {
  const std::vector<std::string_view> items = platform::itemsOf(text);
  if (stop <= 0.0) {
    for (std::string_view item : items) stop = std::max(stop, m.textWidth(item));
    stop += platform::itemGap(m);
  }
  const std::vector<platform::ItemPlace> places = platform::placeItems(text, stop, width, m);
  std::size_t perLine = 0;
  while (perLine < places.size() && places[perLine].line == 0) ++perLine;
  const std::size_t first = cells.size();
  for (std::size_t i = 0; i < perLine; ++i) cells.push_back(RowCell{x + places[i].x, {}});
  for (std::size_t i = 0; i < items.size(); ++i) cells[first + i % perLine].lines.emplace_back(items[i]);
}

// Draws the printout onto one surface.
class PagePrinter {
 public:
  PagePrinter(PageSurface& s, const PrintoutHead& head, const PrintoutStyle& style)
      : s_(s), head_(head), style_(style) {
    U_ = s_.areaWidth();
    V_ = s_.areaHeight();
    L_ = kLeftMargin;
    R_ = U_ - kLeftMargin;
    B_ = V_ - kBottomReserve;
    W_ = R_ - 1.5 * L_;
    s_.setFontName(style_.fontName);
    setSize(style_.textSize);
    P_ = 1.15 * s_.textHeight();
    footH_ = s_.textHeight();
    for (std::size_t k = 0; k < head_.items.size() && k < 4; ++k) {
      const double x = k % 2 == 0 ? L_ : R_ - 200.0 - s_.textWidth(head_.items[k]);
      items_.push_back({x, kItemsTop + kItemsPitch * static_cast<double>(k / 2)});
    }
    dateX_ = R_ - 200.0 - s_.textWidth(head_.dateText);
  }

  int run(const std::vector<PrintoutSection>& sections) {
    drawHead(false);
    if (sections.empty()) {
      if (style_.footerWithoutSections) endPage(true, false);
      return page_;
    }
    for (std::size_t i = 0; i < sections.size(); ++i) drawSection(sections[i], i + 1 == sections.size());
    return page_;
  }

 private:
  void setSize(double points) {
    if (s_.font().size != points) s_.setFontSize(points);
  }
  void text(double x, double y, const std::string& t) { s_.drawText(x, y, t); }
  void rule(double y) {
    s_.setColour(platform::kBlack);
    s_.setLineWidth(style_.ruleWidth);
    s_.drawLine(L_, y, L_ + W_, y);
  }

  // The page head; on a continuation page also its rule at 1800 and the
  // place of the next row.
  void drawHead(bool continuation, bool rowsLeft = false) {
    y_ = kHeadTop;
    setSize(style_.titleSize);
    text(0.45 * (R_ - s_.textWidth(head_.title)), kHeadTop, head_.title);
    setSize(style_.textSize);
    if (!head_.dateText.empty()) text(dateX_, kHeadTop, head_.dateText);
    for (std::size_t k = 0; k < items_.size(); ++k) text(items_[k].first, items_[k].second, head_.items[k]);
    y_ = kSectionsTop;
    if (continuation) {
      rule(kSectionsTop);
      if (rowsLeft) y_ = kContinueTop;
    }
    top_ = y_;
  }

  // The footer of the page; then, unless the document ends, the next page
  // with its head.
  void endPage(bool endOfDocument, bool rowsLeft) {
    if (endOfDocument && y_ < B_ - 300.0) y_ = B_ - 300.0;
    setSize(style_.textSize);
    rule(y_);
    y_ += 150.0;
    text(L_, y_, style_.footerText);
    const std::string number = style_.pagePrefix + std::to_string(page_);
    text(R_ - 200.0 - s_.textWidth(number), y_, number);
    if (endOfDocument) return;
    ++page_;
    s_.newPage();
    s_.setFontName(style_.fontName);
    drawHead(true, rowsLeft);
  }

  // Whether n lines from y leave room for the footer right below them.
  bool fits(double y, int n) const { return y + n * P_ + 150.0 + footH_ <= V_; }

  // The lines that row r takes.
  int rowLines(const GridModel& g, int r) {
    setSize(style_.textSize);
    int n = 1;
    for (const auto& c : layoutRow(s_, g, r, widths_, L_, stop_, style_.cellBlanks))
      n = std::max(n, static_cast<int>(c.lines.size()));
    return n;
  }

  // Whether a row draws nothing but blanks (the blank line between two
  // entries of a section).
  bool blankRow(const GridModel& g, int r) const {
    for (int c = 0; c < g.cols() && c < static_cast<int>(widths_.size()); ++c)
      if (widths_[static_cast<std::size_t>(c)] != 0.0 && g.text(r, c).find_first_not_of(' ') != std::string::npos)
        return false;
    return true;
  }

  // The first row of the entry that row r belongs to.
  static int entryStart(const GridModel& g, int r) {
    while (r > 0 && g.continuesEntry(r)) --r;
    return r;
  }

  // The last row of the entry that row r begins, blank rows at its end
  // left out (r itself when no row continues it).
  int entryEnd(const GridModel& g, int r) const {
    int e = r;
    for (int k = r + 1; k < g.rows() && g.continuesEntry(k); ++k)
      if (!blankRow(g, k)) e = k;
    return e;
  }

  // Whether rows first..last drawn from y stand on one page: each begins
  // where the page still takes a row, and each fits above the footer.
  bool rowsFit(const GridModel& g, int first, int last, double y) {
    for (int r = first; r <= last; ++r) {
      const int n = rowLines(g, r);
      if (y > B_ - 150.0 || !fits(y, n)) return false;
      y += n * P_;
    }
    return true;
  }

  // Whether rows r, r + 1, ... from y stand on this page up to and with the
  // first row that is no heading row and draws a text (the row that a
  // heading heads; blank rows before it go with the heading), and with the
  // rest of the entry that row begins when the headings and the whole
  // entry stand on a page begun at `fresh`. A heading at the end of the
  // grid needs only itself.
  bool headedRowsFit(const GridModel& g, int r, double y, double fresh) {
    const int first = r;
    while (r + 1 < g.rows() && (g.headingRow(r) || blankRow(g, r))) ++r;
    const int e = entryEnd(g, r);
    return rowsFit(g, first, e > r && rowsFit(g, first, e, fresh) ? e : r, y);
  }

  // Whether row r follows headings (a sub-heading, the captions) with
  // nothing but blank rows between: the headings took it along.
  bool headed(const GridModel& g, int r) const {
    while (--r > 0 && !g.headingRow(r) && blankRow(g, r)) {
    }
    return r <= 0 || g.headingRow(r);
  }

  // Whether the entry that row r begins stands whole below y, or cannot
  // stand whole on any page.
  bool entryFits(const GridModel& g, int r, double y) {
    const int e = entryEnd(g, r);
    return e == r || rowsFit(g, r, e, y) || !rowsFit(g, r, e, kContinueTop);
  }

  void drawSection(const PrintoutSection& sec, bool last) {
    const double y0 = y_;
    const GridModel* g = sec.grid;
    const bool empty = sec.empty || !g || g->rows() == 0;
    setSize(style_.textSize);
    if (g) {
      stop_ = platform::itemStop(*g, s_);
      widths_ = fitColumns(*g, R_ - 1.5 * L_, s_, stop_, style_.cellBlanks);
    }
    W_ = R_ - 1.5 * L_;
    // A section's title and captions stand on the page of its first entry
    // (and of the rows its first headings head).
    if (!empty && y0 > kSectionsTop && g->rows() > 1) {
      const double captions = 550.0 + rowLines(*g, 0) * P_;
      if (!headedRowsFit(*g, 1, y0 + captions, kSectionsTop + captions)) {
        endPage(false, false);
        drawSection(sec, last);
        return;
      }
    }
    rule(y0);
    if (empty) {
      text(L_, y0 + 150.0, sec.title + style_.emptySuffix);
      rule(y0 + 450.0);
      y_ = y0 + 450.0;
      if (last || y_ > B_ - 500.0) endPage(last, false);
      y_ += 50.0;
      return;
    }
    text(L_, y0 + 100.0, sec.title);
    rule(y0 + 450.0);
    y_ = y0 + 550.0;
    const int rows = g->rows();
    for (int r = 0; r < rows; ++r) {
      const bool lastRow = r + 1 == rows;
      // A heading (a sub-heading, the captions under it) begins the next
      // page when the entry it heads would not stand on this one; so does
      // an entry that would not stand whole on this page but does on one.
      if (r > 0 && y_ > top_ &&
          (g->headingRow(r) ? !headedRowsFit(*g, r, y_, kContinueTop)
                            : !g->continuesEntry(r) && !headed(*g, r) && !entryFits(*g, r, y_)))
        endPage(false, true);
      drawRow(*g, r);
      y_ += P_;
      if (lastRow) {
        if (last || y_ > B_ - 500.0) endPage(last, false);
      } else if (y_ > B_ - 150.0) {
        breakBefore(*g, r + 1);
      }
    }
    y_ += 300.0;
  }

  // Ends the page inside a section before row r: when row r goes on with
  // an entry begun above it and a text of the entry is still to come (not
  // only the blank rows that end it), the next page first repeats the
  // entry's first row, marked as continued.
  void breakBefore(const GridModel& g, int r) {
    endPage(false, true);
    if (!g.continuesEntry(r)) return;
    const int start = entryStart(g, r);
    if (entryEnd(g, start) >= r) drawContinued(g, start);
  }

  // The first row of an entry again, its first text (and the equal texts
  // beside it, which join it) followed by the mark of a continued entry.
  void drawContinued(const GridModel& g, int r) {
    GridModel row(1, g.cols());
    std::string first;
    for (int c = 0; c < g.cols(); ++c) {
      row.setColAlignment(c, g.colAlignment(c));
      const std::string& t = g.text(r, c);
      const bool visible = c < static_cast<int>(widths_.size()) && widths_[static_cast<std::size_t>(c)] != 0.0;
      if (first.empty() && visible && t.find_first_not_of(' ') != std::string::npos) first = t;
      row.setText(0, c, !first.empty() && t == first ? t + style_.continuedSuffix : t);
    }
    drawRow(row, 0);
    y_ += P_;
    top_ = y_;
  }

  // Draws one row at y_ and leaves y_ at the top of its lowest line. A row
  // that would run into the footer begins on a new page; one taller than a
  // page goes on over the next pages.
  void drawRow(const GridModel& g, int r) {
    setSize(style_.textSize);
    const std::vector<RowCell> cells = layoutRow(s_, g, r, widths_, L_, stop_, style_.cellBlanks);
    int n = 1;
    for (const auto& c : cells) n = std::max(n, static_cast<int>(c.lines.size()));
    if (!fits(y_, n) && y_ > top_) breakBefore(g, r);
    int first = 0;
    for (;;) {
      int take = n - first;
      if (!fits(y_, take)) take = std::max(1, static_cast<int>(std::floor((V_ - 150.0 - footH_ - y_) / P_)));
      take = std::min(take, n - first);
      for (const auto& c : cells)
        for (int k = first; k < first + take && k < static_cast<int>(c.lines.size()); ++k)
          line(c, k, y_ + (k - first) * P_);
      first += take;
      if (first >= n) {
        y_ += (take - 1) * P_;
        return;
      }
      y_ += take * P_;
      breakBefore(g, r);
    }
  }

  // Line k of a cell: from its left edge (a further line of a hanging
  // text from where the text after its label begins), or ending at its
  // right edge.
  void line(const RowCell& c, int k, double y) {
    const std::string& t = c.lines[static_cast<std::size_t>(k)];
    if (c.right <= 0) return text(c.x + (k > 0 ? c.hang : 0.0), y, t);
    const std::string trimmed = platform::trimSpaces(t);
    text(c.right - s_.textWidth(trimmed), y, trimmed);
  }

  PageSurface& s_;
  const PrintoutHead& head_;
  const PrintoutStyle& style_;
  double U_ = 0, V_ = 0, L_ = 0, R_ = 0, B_ = 0, W_ = 0, P_ = 0, footH_ = 0;
  double y_ = 0;
  double top_ = 0;  // where the rows of this page begin
  double dateX_ = 0;
  int page_ = 1;
  std::vector<std::pair<double, double>> items_;
  std::vector<double> widths_;
  double stop_ = 0;
};

// A recorded page moved by (dx, dy).
RecordedPage moved(const RecordedPage& page, double dx, double dy) {
  RecordedPage out = page;
  for (auto& op : out.ops) {
    std::visit(
        [&](auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, platform::LineOp>) {
            o.x1 += dx;
            o.x2 += dx;
            o.y1 += dy;
            o.y2 += dy;
          } else {
            o.x += dx;
            o.y += dy;
          }
        },
        op);
  }
  return out;
}

}  // namespace

std::vector<double> fitColumns(const GridModel& grid, double tableWidth) {
  std::vector<double> widths(static_cast<std::size_t>(grid.cols()), 0.0);
  double sum = 0.0;
  for (int c = 0; c < grid.cols(); ++c) sum += std::max(0.0, grid.colWidth(c));
  if (sum <= 0.0) return widths;
  const double k = tableWidth / sum;
  for (int c = 0; c < grid.cols(); ++c)
    widths[static_cast<std::size_t>(c)] = std::nearbyint(k * std::max(0.0, grid.colWidth(c)));
  return widths;
}

std::vector<double> fitColumns(const GridModel& grid, double tableWidth, const TextMeasurer& measurer, double stop,
                               double blanks) {
  const std::size_t n = static_cast<std::size_t>(grid.cols());
  platform::TextWidths widths(measurer);
  const double pad = measurer.textWidth(std::string(static_cast<std::size_t>(blanks), ' '));
  using platform::CellFit;
  using platform::CellJoin;
  const platform::ColumnNeeds words = platform::columnNeeds(grid, widths, CellFit::LongestWord,
                                                            CellJoin::EqualNeighbours, stop, pad);
  const platform::ColumnNeeds texts = platform::columnNeeds(grid, widths, CellFit::WholeText,
                                                            CellJoin::EqualNeighbours, stop, pad);
  std::vector<platform::ColumnWant> wants(n);
  for (std::size_t c = 0; c < n; ++c) {
    // The room the texts leave goes to the columns as they were designed,
    // not as the window fits them to its size.
    const double d = grid.colWidth(static_cast<int>(c)) > 0.0 ? grid.designedWidth(static_cast<int>(c)) : 0.0;
    if (d > 0.0) wants[c] = {words.single[c], std::max(words.single[c], texts.single[c]), d};
  }
  std::vector<double> w = platform::shareTableWidth(wants, tableWidth);
  // What a span's text takes on one line: a span of words that is none of
  // the texts' (its text fits its columns on one line there) asks no more
  // than its widest word.
  const auto wholeNeed = [&](const platform::ColumnNeeds::Span& span) {
    for (const auto& t : texts.spans)
      if (t.first == span.first && t.last == span.last) return std::max(span.need, t.need);
    return span.need;
  };
  // A span narrower than its cell widens its first column. One round
  // raises what the spans ask of their first columns for the present
  // widths (only the widest words when `wholes` is false); true when it
  // raised any.
  // The spans of fewer columns come first, so that a span across them
  // knows what their own texts ask.
  std::vector<platform::ColumnNeeds::Span> spans = words.spans;
  std::stable_sort(spans.begin(), spans.end(),
                   [](const auto& a, const auto& b) { return a.last - a.first < b.last - b.first; });
  const auto raise = [&](bool wholes) {
    bool raised = false;
    for (const auto& span : spans) {
      const auto first = static_cast<std::size_t>(span.first);
      double sum = 0.0;
      for (int c = span.first; c <= span.last; ++c) sum += w[static_cast<std::size_t>(c)];
      const double others = sum - w[first];
      platform::ColumnWant& want = wants[first];
      const double least = std::min(span.need, tableWidth / 2.0) - others;
      // The whole text asks of the first column what the others' whole
      // widths leave, not what they have now: a long text across columns
      // does not take their room away from the texts of their own.
      double othersWhole = 0.0;
      for (int c = span.first + 1; c <= span.last; ++c) othersWhole += wants[static_cast<std::size_t>(c)].whole;
      const double whole = std::min(wholeNeed(span), tableWidth) - othersWhole;
      if (sum + 0.5 < least + others && least > want.least + 0.5) {
        want.least = least;
        raised = true;
      }
      if (wholes && sum + 0.5 < wholeNeed(span) && whole > want.whole + 0.5) {
        want.whole = whole;
        raised = true;
      }
      want.whole = std::max(want.whole, want.least);
    }
    return raised;
  };
  // A few rounds settle what the spans ask of each other; then the widest
  // words alone, so that a span's text made whole in the last round never
  // leaves another span's word broken.
  for (int round = 0; round < 8 && raise(true); ++round) w = platform::shareTableWidth(wants, tableWidth);
  for (int round = 0; round < 8 && raise(false); ++round) w = platform::shareTableWidth(wants, tableWidth);
  for (double& x : w) x = std::nearbyint(x);
  return w;
}

std::vector<std::string> wrapText(const TextMeasurer& measurer, std::string_view text, double width, double next) {
  std::vector<std::string> out;
  if (text.find('\n') == std::string_view::npos) {
    wrapLine(measurer, text, width, next > 0.0 ? next : width, out);
    return out;
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (measurer.textWidth(rtrimBlanks(piece)) >= width)
      wrapLine(measurer, piece, width, width, out);
    else
      out.emplace_back(piece);
    start = end + 1;
  }
  return out;
}

std::vector<RowCell> layoutRow(const TextMeasurer& measurer, const GridModel& grid, int row,
                               const std::vector<double>& widths, double x, double stop, double blanks) {
  std::vector<RowCell> cells;
  const int cols = std::min(grid.cols(), static_cast<int>(widths.size()));
  const double gap = measurer.textWidth(std::string(static_cast<std::size_t>(blanks), ' '));
  double x0 = x;
  for (int j = 0; j < cols; ++j) {
    double w = widths[static_cast<std::size_t>(j)];
    const std::string& t = grid.text(row, j);
    if (w != 0.0 && !t.empty()) {
      const int m = cellEnd(grid, row, j, cols);
      for (int k = j + 1; k <= m; ++k) w += widths[static_cast<std::size_t>(k)];
      // Every text ends at least `blanks` blanks (a blank and the gap of a
      // column) before its column's right edge, whatever its alignment, and
      // begins at the column's left edge at the earliest: the texts of
      // neighbouring columns stay that far apart. A column fitted to its
      // text is that much wider than it (one twip of rounding spared).
      const double room = w - gap + 1.0;
      if (platform::hasItems(t)) {
        addItems(measurer, t, stop, room, x0, cells);
        x0 += w;
        j = m;
        continue;
      }
      RowCell cell{x0, {}};
      if (measurer.textWidth(rtrimBlanks(t)) >= room || t.find('\n') != std::string::npos) {
        // A labelled text ("Listina:", "OS:", an entry's "*") hangs its
        // further lines under the text after its label (the first line
        // begins with a blank).
        const std::size_t label = t.find('\n') == std::string::npos ? labelLength(t) : 0;
        double hang = label ? measurer.textWidth(" " + t.substr(0, label)) : 0.0;
        if (hang >= room / 2.0) hang = 0.0;
        cell.lines = wrapText(measurer, t, room, room - hang);
        if (cell.lines.size() > 1) cell.hang = hang;
      } else {
        cell.lines.push_back(t);
      }
      if (m == j && grid.colAlignment(j) == platform::HAlign::Right) cell.right = x0 + w - gap;
      cells.push_back(std::move(cell));
      j = m;
    }
    x0 += w;
  }
  return cells;
}

int drawPrintout(PageSurface& surface, const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                 const PrintoutStyle& style) {
  return PagePrinter(surface, head, style).run(sections);
}

std::vector<RecordedPage> layoutPrintout(std::shared_ptr<TextMeasurer> measurer, const PageArea& area,
                                         const PrintoutHead& head, const std::vector<PrintoutSection>& sections,
                                         const PrintoutStyle& style) {
  platform::RecordedSurface surface(std::move(measurer), area.paperWidth, area.paperHeight, area.areaWidth,
                                    area.areaHeight);
  drawPrintout(surface, head, sections, style);
  return surface.pages();
}

bool printPages(const std::vector<RecordedPage>& pages, PageSurface& printer) {
  bool ok = true;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    if (k > 0 && !printer.newPage()) {
      ok = false;
      break;
    }
    platform::replay(pages[k], printer);
  }
  return printer.endDocument() && ok;
}

std::string previewLimitText(int pages) {
  return "Na vašem počítači je možno zobrazit a vytisknout pouze " + platform::countedNoun(pages, "stranu", "strany", "stran") +
         ".\r\n" +
         "Rozdělte, prosím, výpis LV na části (např. A+B,A+B1+C+D,A+E)";
}

int previewPages(const std::vector<RecordedPage>& pages, const PageArea& area, report::PreviewPages& preview,
                 std::string* message, bool namePagesHeld) {
  preview.maxPage = 0;
  preview.discardFrom(1);
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const int index = static_cast<int>(k);
    try {
      if (index > 0) preview.AddPage(index);
    } catch (const report::PreviewPageLimit&) {
      preview.discardFrom(1);
      preview.maxPage = 0;
      if (message) *message = previewLimitText(namePagesHeld ? index : index - 1);
      return 1;
    }
    auto& canvas = preview.canvas(index);
    canvas.clear();
    canvas.setSize(area.paperWidth, area.paperHeight);
    platform::replay(moved(pages[k], area.offsetX, area.offsetY), canvas);
  }
  return 0;
}

bool isEmptyLvSection(const GridModel& grid) { return grid.rows() >= 2 && grid.text(1, 0) == kBezZapisu; }

PrintoutHead lvPrintoutHead(const std::string& okres, const std::string& obec, const std::string& katUz,
                            const std::string& listVlast, const std::string& datumVerze) {
  PrintoutHead h;
  h.dateText = "k datu : " + datumVerze;
  h.items = {"Okres:  " + okres, "Obec:  " + obec, "Kat. území:  " + katUz, "List vlastnictví:  " + listVlast};
  return h;
}

}  // namespace velan::results
