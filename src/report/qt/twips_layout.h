#pragma once
// Places widgets at design places given in twips, at the widget's resolution.
#include <QWidget>
#include <algorithm>

namespace velan::report {

class TwipsLayout {
 public:
  explicit TwipsLayout(const QWidget* w) : dpi_(w->logicalDpiX() > 0 ? w->logicalDpiX() : 96) {}
  int px(double twips) const { return static_cast<int>(twips * dpi_ / 1440.0 + 0.5); }
  double twips(int px) const { return px * 1440.0 / dpi_; }
  int dpi() const { return dpi_; }
  // Left, top, width, height in twips; `grow` widens the widget to its text.
  void place(QWidget* w, double left, double top, double width, double height, bool grow = false) const {
    int pw = px(width);
    if (grow) pw = std::max(pw, w->sizeHint().width());
    w->setGeometry(px(left), px(top), pw, px(height));
  }

 private:
  int dpi_;
};

}  // namespace velan::report
