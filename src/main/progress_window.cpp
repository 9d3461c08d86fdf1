/*
 * Qt side of the progress window. The constructor places two labels and two bars at twip positions
 * converted to pixels. The Progress overrides turn texts and percentages into label text and bar
 * values, and each one goes through inWindowThread: calls from the window's own thread apply at
 * once, while calls from any other thread are queued there. yield pumps events only in the first
 * case. Showing and resizing both recentre the window on its opener.
 */
#include "main/progress_window.h"

#include "platform/qt/window_helpers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace velan::ui {

using platform::twipsToPixels;

namespace {
// Bars run 0..10000 so that fractional percentages show.
constexpr int kBarScale = 100;

int twips(const QWidget* w, int t) { return twipsToPixels(w, t); }

// The range is 0..10000 with the text hidden, so a percentage p is stored as lround(p*100); for
// example, 37.25 % is stored as 3725.
QProgressBar* makeBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100 * kBarScale);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Program VELAN - Katastr nemovitostí"));
  // The font the labels were designed with is not on Linux; its metric
  // twin stands in.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(9.6);

  Label1 = new QLabel(QString::fromStdString(label1()), this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(font);
  // Twips are converted with the widget's DPI; at 96 dpi, 840 twips come to 56 pixels.
  Label1->setGeometry(twips(this, 840), twips(this, 360), twips(this, 5415), twips(this, 255));

  Label2 = new QLabel(QString::fromStdString(label2()), this);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label2->setFont(font);
  Label2->setGeometry(twips(this, 1080), twips(this, 960), twips(this, 5532), twips(this, 252));

  pBar1 = makeBar(this);
  pBar1->setGeometry(twips(this, 120), twips(this, 1920), twips(this, 6612), twips(this, 204));
  pBar2 = makeBar(this);
  pBar2->setGeometry(twips(this, 120), twips(this, 2280), twips(this, 6612), twips(this, 204));

  // The designed window is 6900 x 2628 twips with its frame; the client area
  // keeps room for the lower bar.
  setFixedSize(twips(this, 6900), twips(this, 2628));
}

// Undoes the scaling: a stored value of 3725 reads back as 37.25.
double ProgressWindow::percent(const QProgressBar* bar) { return bar->value() / static_cast<double>(kBarScale); }

template <typename F>
void ProgressWindow::inWindowThread(F f) {
  // Compares the calling thread with the thread the window lives in; a queued call runs f later in
  // that thread's event loop.
  if (QThread::currentThread() == thread())
    f();
  else
    QMetaObject::invokeMethod(this, f, Qt::QueuedConnection);
}

void ProgressWindow::showLabel1(const std::string& text) {
  // The text is converted and captured by value, so a queued update does not depend on the
  // caller's string still existing.
  inWindowThread([this, t = QString::fromStdString(text)] { Label1->setText(t); });
}

void ProgressWindow::showLabel2(const std::string& text) {
  inWindowThread([this, t = QString::fromStdString(text)] { Label2->setText(t); });
}

void ProgressWindow::showBar1(double value) {
  // Rounded rather than truncated: 12.345 % gives 1234.5, stored as 1235.
  inWindowThread([this, v = static_cast<int>(std::lround(value * kBarScale))] { pBar1->setValue(v); });
}

void ProgressWindow::showBar2(double value) {
  inWindowThread([this, v = static_cast<int>(std::lround(value * kBarScale))] { pBar2->setValue(v); });
}

void ProgressWindow::yield() {
  // From a worker thread the window's own event loop repaints.
  if (QThread::currentThread() == thread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::centre() { platform::centreOnOpener(this); }

// Centring follows the base handling, so the new size is the one centred.
void ProgressWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  centre();
}

void ProgressWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  centre();
}

}  // namespace velan::ui
