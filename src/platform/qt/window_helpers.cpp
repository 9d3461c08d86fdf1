#include "platform/qt/window_helpers.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <memory>
#include <optional>

namespace velan::platform {

namespace {
int dpiOf(const QWidget* w) {
  const int dpi = w ? w->logicalDpiX() : 0;
  return dpi > 0 ? dpi : 96;
}
}  // namespace

int twipsToPixels(double twips, int dpi) {
  return static_cast<int>(std::lround(twips * (dpi > 0 ? dpi : 96) / 1440.0));
}

int twipsToPixels(const QWidget* w, double twips) { return twipsToPixels(twips, dpiOf(w)); }

QSize twipsSize(const QWidget* w, double widthTwips, double heightTwips) {
  return {twipsToPixels(w, widthTwips), twipsToPixels(w, heightTwips)};
}

TwipsLayout::TwipsLayout(const QWidget* w) : dpi_(dpiOf(w)) {}

void TwipsLayout::place(QWidget* w, double left, double top, double width, double height, bool grow) const {
  int pw = px(width);
  if (grow) pw = std::max(pw, w->sizeHint().width());
  w->setGeometry(px(left), px(top), pw, px(height));
}

void centreOnScreen(QWidget* w) {
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize size = w->frameGeometry().size();
  w->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

QPushButton* plainButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

void addRow(QBoxLayout* layout, std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  layout->addLayout(row);
}

bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

namespace {
// Watches the key presses that reach the window (its controls' unused
// ones included) for Escape.
class EscapeWatch : public QObject {
 public:
  EscapeWatch(QWidget* window, QAbstractButton* storno) : QObject(window), window_(window), storno_(storno) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    if (storno_) {
      if (storno_->isEnabled()) storno_->click();
    } else {
      window_->close();
    }
    return true;
  }

 private:
  QWidget* window_;
  QPointer<QAbstractButton> storno_;
};
}  // namespace

void escapePresses(QWidget* window, QAbstractButton* storno) {
  window->installEventFilter(new EscapeWatch(window, storno));
}

std::function<void(bool)> waitCursorSwitch() {
  auto cursor = std::make_shared<std::optional<WaitCursor>>();
  return [cursor](bool on) {
    if (on && !*cursor) cursor->emplace();
    if (!on) cursor->reset();
  };
}

}  // namespace velan::platform
