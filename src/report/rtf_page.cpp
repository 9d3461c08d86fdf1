#include "report/rtf_page.h"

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

  RenderResult run(std::string_view rtf) {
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
    return result_;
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
      cells_.push_back(std::move(runs_));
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

  void drawRuns(double x, double y, const std::vector<Run>& runs) {
    for (const Run& r : runs) {
      s_.setFont(reportFont(r.bold));
      if (r.text.find_first_not_of(' ') != std::string::npos) s_.drawText(x, y, r.text);
      x += s_.textWidth(r.text);
    }
  }

  // Whether a line at the current position still fits the page; counts it.
  bool lineFits(bool hasText) {
    if (y_ + lineHeight_ <= height_ + 0.5) {
      ++result_.linesDrawn;
      return true;
    }
    if (hasText) ++result_.linesCut;
    return false;
  }

  void paragraph() {
    const bool text = !blankOnly(runs_);
    if (lineFits(text) && text) {
      const double w = widthOf(runs_);
      double x = li_;
      if (align_ == 'c')
        x = li_ + (width_ - li_ - ri_ - w) / 2;
      else if (align_ == 'r')
        x = width_ - ri_ - w;
      drawRuns(x, y_, runs_);
    }
    runs_.clear();
    y_ += lineHeight_;
  }

  void row() {
    bool text = false;
    for (const auto& c : cells_) text = text || !blankOnly(c);
    if (lineFits(text)) {
      for (std::size_t i = 0; i < cells_.size() && i < cellx_.size(); ++i) {
        const double left = i == 0 ? trleft_ : cellx_[i - 1];
        drawRuns(left + trgaph_, y_, cells_[i]);
      }
    }
    cells_.clear();
    runs_.clear();
    y_ += lineHeight_;
  }

  platform::PageSurface& s_;
  double width_ = 0, height_ = 0, lineHeight_ = 0, y_ = 0;
  bool bold_ = false;
  char align_ = 'l';
  double li_ = 0, ri_ = 0;
  double trgaph_ = 0, trleft_ = 0;
  std::vector<double> cellx_;
  std::vector<Run> runs_;
  std::vector<std::vector<Run>> cells_;
  RenderResult result_;
};

}  // namespace

RenderResult RenderPage(std::string_view rtf, platform::PageSurface& target, int pageNumber, bool toPrinter) {
  PageRenderer renderer(target);
  const RenderResult result = renderer.run(rtf);
  target.setFont(reportFont(false));
  const std::string number = std::to_string(pageNumber);
  const double w = std::nearbyint(target.areaWidth());
  const double h = std::nearbyint(target.areaHeight());
  const double y = h - (toPrinter ? 4 : 2) * target.textHeight();
  target.drawText((w - target.textWidth(number)) / 2, y, number);
  return result;
}

}  // namespace velan::report
