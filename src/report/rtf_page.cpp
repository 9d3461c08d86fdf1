#include "report/rtf_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "report/report_writer.h"

namespace velan::report {

namespace {

struct Run {
  std::string text;
  bool bold = false;
};

platform::FontSpec reportFont(bool bold) {
  platform::FontSpec f;
  f.name = kReportFontName;
  f.size = kReportFontSize;
  f.bold = bold;
  return f;
}

bool blankOnly(const std::vector<Run>& runs) {
  for (const Run& r : runs)
    if (r.text.find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

class PageRenderer {
 public:
  PageRenderer(platform::PageSurface& s) : s_(s) {
    width_ = std::nearbyint(s.areaWidth());
    height_ = std::nearbyint(s.areaHeight());
    s_.setFont(reportFont(false));
    lineHeight_ = s_.textHeight();
  }

  // A laid-out line: its texts with their left edges.
  struct Piece {
    double x;
    std::vector<Run> runs;
  };
  struct Line {
    std::vector<Piece> pieces;
    bool hasText = false;
  };

  // Lays the page out into lines.
  void run(std::string_view rtf) {
    std::vector<bool> groups;
    std::size_t i = 0;
    while (i < rtf.size()) {
      const char c = rtf[i];
      if (c == '{') {
        groups.push_back(bold_);
        ++i;
      } else if (c == '}') {
        if (!groups.empty()) {
          bold_ = groups.back();
          groups.pop_back();
        }
        ++i;
      } else if (c == '\\') {
        i = control(rtf, i + 1);
      } else if (c == '\r' || c == '\n' || c == '\t') {
        ++i;  // line ends are no text; a tab only opens a tab-stop row
      } else {
        addChar(std::string(1, c));
        ++i;
      }
    }
  }

  const std::vector<Line>& lines() const { return lines_; }
  double lineHeight() const { return lineHeight_; }
  double height() const { return height_; }

  void drawRuns(double x, double y, const std::vector<Run>& runs) {
    for (const Run& r : runs) {
      s_.setFont(reportFont(r.bold));
      if (r.text.find_first_not_of(' ') != std::string::npos) s_.drawText(x, y, r.text);
      x += s_.textWidth(r.text);
    }
  }

 private:
  void addChar(const std::string& bytes) {
    if (runs_.empty() || runs_.back().bold != bold_) runs_.push_back(Run{{}, bold_});
    runs_.back().text += bytes;
  }

  // Parses the control word or symbol after a backslash; returns the position after it.
  std::size_t control(std::string_view rtf, std::size_t i) {
    if (i >= rtf.size()) return i;
    const char c = rtf[i];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      if (c == '\\' || c == '{' || c == '}') {
        addChar(std::string(1, c));
      } else if (c == '\'' && i + 2 < rtf.size()) {
        const std::string hex(rtf.substr(i + 1, 2));
        char* end = nullptr;
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (end == hex.c_str() + 2) addChar(platform::cp1250ToUtf8(std::string(1, static_cast<char>(v))));
        return i + 3;
      } else if (c == '~') {
        addChar(" ");
      }
      return i + 1;
    }
    std::size_t j = i;
    while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    const std::string word(rtf.substr(i, j - i));
    bool hasParam = false;
    long param = 0;
    std::size_t k = j;
    if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
      const bool neg = rtf[k] == '-';
      if (neg) ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) {
        param = param * 10 + (rtf[k] - '0');
        hasParam = true;
        ++k;
      }
      if (neg) param = -param;
    }
    if (k < rtf.size() && rtf[k] == ' ') ++k;  // the delimiter blank
    apply(word, hasParam, param);
    return k;
  }

  void apply(const std::string& w, bool hasParam, long p) {
    if (w == "pard") {
      align_ = 'l';
      li_ = ri_ = 0;
    } else if (w == "par") {
      paragraph();
    } else if (w == "ql") {
      align_ = 'l';
    } else if (w == "qc") {
      align_ = 'c';
    } else if (w == "qr") {
      align_ = 'r';
    } else if (w == "li") {
      li_ = static_cast<double>(p);
    } else if (w == "ri") {
      ri_ = static_cast<double>(p);
    } else if (w == "b") {
      bold_ = !hasParam || p != 0;
    } else if (w == "plain") {
      bold_ = false;
    } else if (w == "trowd") {
      cellx_.clear();
      cells_.clear();
      trgaph_ = trleft_ = 0;
    } else if (w == "trgaph") {
      trgaph_ = static_cast<double>(p);
    } else if (w == "trleft") {
      trleft_ = static_cast<double>(p);
    } else if (w == "cellx") {
      cellx_.push_back(static_cast<double>(p));
    } else if (w == "cell") {
      cells_.push_back(Cell{std::move(runs_), align_, li_, ri_});
      runs_.clear();
    } else if (w == "row") {
      row();
    } else if (w == "tab") {
      addChar(" ");
    }
    // Anything else (borders, tab stops, "\intbl") changes nothing drawn.
  }

  double widthOf(const std::vector<Run>& runs) {
    double w = 0;
    for (const Run& r : runs) {
      s_.setFont(reportFont(r.bold));
      w += s_.textWidth(r.text);
    }
    return w;
  }

  // One character of a text with its boldness.
  struct Unit {
    std::string bytes;
    bool bold;
  };

  static std::vector<Run> runsOf(const std::vector<Unit>& units, std::size_t from, std::size_t to) {
    std::vector<Run> runs;
    for (std::size_t i = from; i < to; ++i) {
      if (runs.empty() || runs.back().bold != units[i].bold) runs.push_back(Run{{}, units[i].bold});
      runs.back().text += units[i].bytes;
    }
    return runs;
  }

  // The text broken into lines no wider than `width`: at blanks where it
  // can, inside a word that is wider than the line by itself. A text that
  // fits stays one line, exactly as written.
  std::vector<std::vector<Run>> wrap(const std::vector<Run>& runs, double width) {
    if (width <= 0 || widthOf(runs) <= width + 0.5) return {runs};
    std::vector<Unit> units;
    for (const Run& r : runs)
      for (std::size_t pos = 0; pos < r.text.size();) {
        const std::size_t start = pos;
        platform::utf8Next(r.text, pos);
        units.push_back(Unit{r.text.substr(start, pos - start), r.bold});
      }
    const auto blank = [&](std::size_t i) { return units[i].bytes == " "; };
    const auto fitsWhole = [&](std::size_t from, std::size_t to) {
      return widthOf(runsOf(units, from, to)) <= width + 0.5;
    };
    // A long span is first tried by growing prefixes: one that is already too
    // wide settles it, so a word of a million characters is not measured
    // whole for every line it fills.
    const auto fits = [&](std::size_t from, std::size_t to) {
      for (std::size_t m = 64; from + m < to; m *= 2)
        if (!fitsWhole(from, from + m)) return false;
      return fitsWhole(from, to);
    };
    std::vector<std::vector<Run>> lines;
    std::size_t i = 0;
    const std::size_t n = units.size();
    while (i < n) {
      while (i < n && blank(i)) ++i;  // a line does not begin with blanks
      if (i >= n) break;
      // As many words as fit.
      std::size_t end = i;
      for (std::size_t j = i; j < n;) {
        std::size_t k = j;
        while (k < n && blank(k)) ++k;
        while (k < n && !blank(k)) ++k;
        if (!fits(i, k)) break;
        end = j = k;
      }
      if (end == i) {
        // A word wider than the line: as many of its characters as fit, at least one.
        end = i + 1;
        while (end < n && !blank(end) && fits(i, end + 1)) ++end;
      }
      std::size_t last = end;
      while (last > i && blank(last - 1)) --last;
      lines.push_back(runsOf(units, i, last));
      i = end;
    }
    if (lines.empty()) lines.push_back({});
    return lines;
  }

  void paragraph() {
    const double room = width_ - li_ - ri_;
    for (auto& line : wrap(runs_, room)) {
      Line out;
      out.hasText = !blankOnly(line);
      if (out.hasText) {
        const double w = widthOf(line);
        double x = li_;
        if (align_ == 'c')
          x = li_ + (room - w) / 2;
        else if (align_ == 'r')
          x = width_ - ri_ - w;
        out.pieces.push_back(Piece{x, std::move(line)});
      }
      lines_.push_back(std::move(out));
    }
    runs_.clear();
  }

  void row() {
    // Each cell's text within its cell: a text wider than the cell goes on
    // over further lines of the row.
    std::vector<std::vector<std::vector<Run>>> cells;
    std::vector<double> lefts;
    std::size_t height = 1;
    std::vector<double> rights;
    for (std::size_t i = 0; i < cells_.size() && i < cellx_.size(); ++i) {
      // The cell's paragraph lies within its edges, less the gap and its
      // own indents.
      const double left = (i == 0 ? trleft_ : cellx_[i - 1]) + trgaph_ + cells_[i].li;
      const double right = cellx_[i] - trgaph_ - cells_[i].ri;
      cells.push_back(wrap(cells_[i].runs, right - left));
      lefts.push_back(left);
      rights.push_back(right);
      height = std::max(height, cells.back().size());
    }
    for (std::size_t k = 0; k < height; ++k) {
      Line out;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (k >= cells[i].size() || blankOnly(cells[i][k])) continue;
        out.hasText = true;
        double x = lefts[i];
        if (cells_[i].align != 'l') {
          const double room = rights[i] - lefts[i] - widthOf(cells[i][k]);
          x += cells_[i].align == 'r' ? room : room / 2;
        }
        out.pieces.push_back(Piece{x, std::move(cells[i][k])});
      }
      lines_.push_back(std::move(out));
    }
    cells_.clear();
    runs_.clear();
  }

  platform::PageSurface& s_;
  double width_ = 0, height_ = 0, lineHeight_ = 0;
  bool bold_ = false;
  char align_ = 'l';
  double li_ = 0, ri_ = 0;
  double trgaph_ = 0, trleft_ = 0;
  std::vector<double> cellx_;
  std::vector<Run> runs_;
  // The cells of the row being read: their texts and paragraph settings.
  struct Cell {
    std::vector<Run> runs;
    char align = 'l';
    double li = 0, ri = 0;
  };
  std::vector<Cell> cells_;
  std::vector<Line> lines_;
};

// The page number centred near the bottom of the sheet.
void drawPageNumber(platform::PageSurface& target, const std::string& number, bool toPrinter) {
  target.setFont(reportFont(false));
  const double w = std::nearbyint(target.areaWidth());
  const double h = std::nearbyint(target.areaHeight());
  const double y = h - (toPrinter ? 4 : 2) * target.textHeight();
  target.drawText((w - target.textWidth(number)) / 2, y, number);
}

}  // namespace

RenderResult RenderPage(std::string_view rtf, platform::PageSurface& target, int pageNumber, bool toPrinter) {
  PageRenderer renderer(target);
  renderer.run(rtf);
  const auto& lines = renderer.lines();
  // From the last line with text on, the page holds only blank lines.
  std::size_t textEnd = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].hasText) textEnd = i + 1;

  RenderResult result;
  const std::string number = std::to_string(pageNumber);
  const double h = renderer.lineHeight();
  double y = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (y + h > renderer.height() + 0.5) {
      if (i >= textEnd) break;  // only blank lines are left
      // The rest of the page goes on over the next sheet, below the same
      // top blank lines as every page.
      drawPageNumber(target, result.sheets == 1 ? number : number + kContinuedMark, toPrinter);
      if (!target.newPage()) {
        result.failed = true;
        return result;
      }
      ++result.sheets;
      y = kPageTopBlanks * h;
    }
    for (const auto& piece : lines[i].pieces) renderer.drawRuns(piece.x, y, piece.runs);
    ++result.linesDrawn;
    if (result.sheets > 1 && lines[i].hasText) ++result.linesContinued;
    y += h;
  }
  drawPageNumber(target, result.sheets == 1 ? number : number + kContinuedMark, toPrinter);
  return result;
}

}  // namespace velan::report
