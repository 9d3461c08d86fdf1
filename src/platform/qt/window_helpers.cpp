/*
 * Converts twips to pixels at a widget's logical resolution and uses that to size, place and
 * centre windows. Placing over an opener goes through centreOn, which centreOnOpener calls at once
 * and the one-shot show filter of openOverOpener calls at first showing. The other helpers stand
 * alone: a wait-cursor guard and its on/off switch, buttons that Enter leaves alone, and an Escape
 * filter.
 */
#include "platform/qt/window_helpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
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

void fixDesignedSize(QWidget* w, double widthTwips, double heightTwips) {
  // The designed size is a floor. The layout is activated first so its minimum reflects the
  // current controls, and the height is asked for at the chosen width so wrapped texts get the
  // lines they need.
  QSize size = twipsSize(w, widthTwips, heightTwips);
  if (QLayout* l = w->layout()) {
    l->activate();
    size.setWidth(std::max(size.width(), l->minimumSize().width()));
    const int needed = l->hasHeightForWidth() ? l->totalHeightForWidth(size.width()) : l->minimumSize().height();
    size.setHeight(std::max(size.height(), needed));
  }
  w->setFixedSize(size);
}

TwipsLayout::TwipsLayout(const QWidget* w) : dpi_(dpiOf(w)) {}

void TwipsLayout::place(QWidget* w, double left, double top, double width, double height, bool grow) const {
  int pw = px(width);
  // grow only widens a widget, never below its design width.
  if (grow) pw = std::max(pw, w->sizeHint().width());
  w->setGeometry(px(left), px(top), pw, px(height));
}

void centreOnScreen(QWidget* w) {
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame size is used, so the title bar and borders are centred with the window.
  const QSize size = w->frameGeometry().size();
  w->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QWidget* openingWindow(const QWidget* except) {
  // A modal dialog is preferred to the active window, and window() gives the top-level window of
  // either.
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (w && w != except && w->isVisible()) return w->window();
  // No window has the focus (the window that had it has just closed): the
  // program's main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != except && w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

void centreOn(QWidget* w, const QWidget* opener) {
  QScreen* screen = opener ? opener->screen() : w->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame around the window, once the window system has given it one.
  const QMargins frame(w->geometry().left() - w->frameGeometry().left(), w->geometry().top() - w->frameGeometry().top(),
                       w->frameGeometry().right() - w->geometry().right(),
                       w->frameGeometry().bottom() - w->geometry().bottom());
  // The room is the available area less the window's frame. A window is shrunk to it only when its
  // size is not fixed, and never below its minimum.
  const QSize room = area.size().shrunkBy(frame);
  if ((w->width() > room.width() || w->height() > room.height()) && w->minimumSize() != w->maximumSize())
    w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize()));
  const QSize size = w->frameGeometry().size();
  const QPoint centre = opener ? opener->frameGeometry().center() : area.center();
  int x = centre.x() - size.width() / 2, y = centre.y() - size.height() / 2;
  // QRect's right and bottom are inclusive, hence the + 1. A window still larger than the area
  // lands at its left or top edge.
  x = std::max(area.left(), std::min(x, area.right() + 1 - size.width()));
  y = std::max(area.top(), std::min(y, area.bottom() + 1 - size.height()));
  w->move(x, y);
}

namespace {
// Centres its window on the window that opened it at the first showing.
class OpenerWatch : public QObject {
 public:
  explicit OpenerWatch(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a Show the program caused counts, not one from the window system; the filter then
    // removes itself and is deleted, since as the window's child it would otherwise live as long
    // as the window.
    if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
      centreOnOpener(window_);
      window_->removeEventFilter(this);
      deleteLater();
    }
    // Returning false lets every event, Show included, still reach the window.
    return false;
  }

 private:
  QWidget* window_;
};
}  // namespace

void centreOnOpener(QWidget* w) {
  const QWidget* parent = w->parentWidget();
  centreOn(w, parent ? parent->window() : openingWindow(w));
}

void openOverOpener(QWidget* w) { w->installEventFilter(new OpenerWatch(w)); }

// Override cursors stack, so each WaitCursor removes exactly the one it set.
WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

QPushButton* plainButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // Both flags are cleared; auto-default alone would still let the button become the default when
  // it has the focus.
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
    // Only key presses delivered to the window itself are handled; Escape with any modifier passes
    // on.
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    // When storno is disabled, Escape is consumed and nothing happens. A storno button that has
    // been deleted reads as null through QPointer, and the window is then closed.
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
  // The shared optional makes all copies of the returned function share one cursor, so "on" sets
  // it once and "off" clears it.
  auto cursor = std::make_shared<std::optional<WaitCursor>>();
  return [cursor](bool on) {
    if (on && !*cursor) cursor->emplace();
    if (!on) cursor->reset();
  };
}

}  // namespace velan::platform
