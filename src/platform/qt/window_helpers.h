#pragma once
// What the windows share of the platform: sizes and places given in twips
// (1/1440 inch) at the device's logical resolution, with one rounding rule
// (to the nearest pixel, halves away from zero); a window's place (over
// the window that opened it, or in the middle of the screen) and its size
// at least as designed and as its controls need; the hourglass pointer
// while a window works; buttons that the Enter key does not press, the test
// for that key, and Escape as a window's "Storno".
#include <QSize>
#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace velan::platform {

// Pixels of `twips` at `dpi` dots per inch (96 when the device gives none).
int twipsToPixels(double twips, int dpi);
// Twips at the widget's logical resolution (96 dpi without a widget).
int twipsToPixels(const QWidget* w, double twips);
QSize twipsSize(const QWidget* w, double widthTwips, double heightTwips);

// Fixes a window laid out by a layout at its designed size (twips), grown
// to what the layout needs to show every control whole (a word-wrapped text
// at the width the window gets). Called again after its texts change.
void fixDesignedSize(QWidget* w, double widthTwips, double heightTwips);

// Places widgets at design places given in twips.
class TwipsLayout {
 public:
  explicit TwipsLayout(const QWidget* w);
  int px(double twips) const { return twipsToPixels(twips, dpi_); }
  double twips(int px) const { return px * 1440.0 / dpi_; }
  int dpi() const { return dpi_; }
  // Left, top, width, height in twips; `grow` widens the widget to its text.
  void place(QWidget* w, double left, double top, double width, double height, bool grow = false) const;

 private:
  int dpi_;
};

// Places the window in the middle of its screen's available area.
void centreOnScreen(QWidget* w);

// The window that opens another now: the modal dialog on the screen, else
// the active window, else the main window; never `except`, nullptr when
// there is none.
QWidget* openingWindow(const QWidget* except = nullptr);
// Places the window (its frame) centred on `opener`'s frame, or in the
// middle of the screen without one, then moves it into the screen's
// available area as far as needed. A window larger than that area is made
// as large as the area when its size may change.
void centreOn(QWidget* w, const QWidget* opener);
// Every window and dialog opens over the window that opened it: centreOn()
// its parent's window, or, without a parent, openingWindow().
void centreOnOpener(QWidget* w);
// The same when the window is first shown (its size is final then).
void openOverOpener(QWidget* w);

// A push button that is never pressed by the Enter key (neither default nor
// auto-default): the dialogs give Enter a meaning of their own.
QPushButton* plainButton(const QString& caption, QWidget* parent);
// Adds the widgets side by side as a new row at the end of `layout`.
void addRow(QBoxLayout* layout, std::initializer_list<QWidget*> widgets);
// True for Enter on the main keyboard and on the keypad.
bool isEnterKey(const QKeyEvent* e);

// Escape anywhere in the window (a key its controls leave alone) presses
// `storno`, the window's "Storno"; without one (nullptr) it closes the
// window as its close box does.
void escapePresses(QWidget* window, QAbstractButton* storno);

// The hourglass pointer for the lifetime of the object (nested ones stack).
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The same as a switch for hooks that say on (true) and off (false): calls
// pair up, a repeated "on" or "off" does nothing.
std::function<void(bool)> waitCursorSwitch();

}  // namespace velan::platform
