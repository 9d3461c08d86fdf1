#pragma once
// What a user could not read or reach in a window: a control that lies
// outside its frame or window, a caption wider or higher than its control,
// a window that is not on the screen's available area or not centred on
// the window that opened it.
//
//   EXPECT_EQ(cutControls(window), std::vector<std::string>{});
//   EXPECT_TRUE(centredOn(window, opener)) << where(window);
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <string>
#include <vector>

namespace velan::testing {

inline std::string describe(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
  const QRect r = w->geometry();
  return name + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// Inside a composite control (a grid, a box, a list): its own parts, not the
// window's controls.
inline bool partOfAControl(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
      return true;
    // The scroll bars, corners and viewport of a scroll area; what it
    // scrolls is checked against its own inner area.
    if (qobject_cast<const QAbstractScrollArea*>(p) && p == w->parentWidget()) return true;
  }
  return false;
}

// The area a scroll area shows its content in (its inner widget's parent).
inline bool scrolledContent(const QWidget* w) {
  const QWidget* p = w->parentWidget();
  return p && p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
         p == static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport();
}

inline std::vector<std::string> cutControls(QWidget* window) {
  std::vector<std::string> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow() || partOfAControl(w, window)) continue;
    const QWidget* parent = w->parentWidget();
    if (!scrolledContent(w) && !QRect(QPoint(0, 0), parent->size()).contains(w->geometry()))
      out.push_back(describe(w) + ": outside its " + (parent == window ? "window" : describe(parent)));
    const QFontMetrics fm = w->fontMetrics();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      if (w->width() < w->sizeHint().width() || w->height() < fm.height())
        out.push_back(describe(w) + ": caption cut, needs " + std::to_string(w->sizeHint().width()));
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      QString text = b->text();
      text.remove(u'&');
      if (!text.isEmpty() && (w->width() < fm.horizontalAdvance(text) + 6 || w->height() < fm.height() + 2))
        out.push_back(describe(w) + ": caption cut, needs " + std::to_string(fm.horizontalAdvance(text) + 6));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
      const bool cut = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                     : (l->width() < l->sizeHint().width() || l->height() < fm.height());
      if (cut) out.push_back(describe(w) + ": text cut, needs " + std::to_string(l->sizeHint().width()));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (!g->title().isEmpty() && g->width() < fm.horizontalAdvance(g->title()) + 12)
        out.push_back(describe(w) + ": caption cut");
    }
  }
  return out;
}

// The available area of the window's screen.
inline QRect availableArea(const QWidget* w) {
  const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s->availableGeometry();
}

inline bool onScreen(const QWidget* w) { return availableArea(w).contains(w->frameGeometry()); }

// Centred on the opener (within a pixel or two), or moved just as far as
// the screen's edge demands.
inline bool centredOn(const QWidget* w, const QWidget* opener) {
  const QRect f = w->frameGeometry();
  const QRect area = availableArea(w);
  QPoint want = opener->frameGeometry().center() - QPoint(f.width() / 2, f.height() / 2);
  want.setX(std::max(area.left(), std::min(want.x(), area.right() + 1 - f.width())));
  want.setY(std::max(area.top(), std::min(want.y(), area.bottom() + 1 - f.height())));
  return std::abs(f.x() - want.x()) <= 2 && std::abs(f.y() - want.y()) <= 2;
}

// Labels that touch a box on their row: the label's text, where it is
// drawn in its place, ends less than `gap` pixels before the box to its
// right, or begins less than `gap` pixels after the box to its left.
inline std::vector<std::string> crowdedLabels(QWidget* window, int gap) {
  std::vector<std::string> out;
  const auto boxes = window->findChildren<QLineEdit*>();
  for (const QLabel* l : window->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(window) || l->text().isEmpty() || partOfAControl(l, window)) continue;
    const QRect g = l->geometry();
    const int width = l->fontMetrics().horizontalAdvance(l->text());
    const Qt::Alignment a = l->alignment();
    const int left = a & Qt::AlignRight     ? g.right() + 1 - width
                     : a & Qt::AlignHCenter ? g.left() + (g.width() - width) / 2
                                            : g.left();
    const int right = left + width;
    for (const QLineEdit* b : boxes) {
      if (b->parentWidget() != l->parentWidget() || !b->isVisibleTo(window) || partOfAControl(b, window)) continue;
      const QRect r = b->geometry();
      if (r.bottom() < g.center().y() || r.top() > g.center().y()) continue;  // another row
      const bool after = r.left() >= left;
      if ((after && r.left() - right < gap) || (!after && left - (r.right() + 1) < gap))
        out.push_back(describe(l) + " / " + describe(b));
    }
  }
  return out;
}

inline std::string where(const QWidget* w) {
  const QRect f = w->frameGeometry();
  return std::string(w->metaObject()->className()) + " at " + std::to_string(f.x()) + "," + std::to_string(f.y()) +
         " " + std::to_string(f.width()) + "x" + std::to_string(f.height());
}

}  // namespace velan::testing
