/*
 * Twip conversion and centring helpers. Pixels are twips times the widget's logical DPI divided by
 * 1440, with 96 dpi used when there is no widget or no positive DPI.
 */
#include "main/window_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velan::ui {

int twipsToPixels(const QWidget* w, int twips) {
  const int dpi = w ? w->logicalDpiX() : 96;
  // For example, 2000 twips at 96 dpi give 2000·96/1440 = 133.3, rounded to 133 pixels.
  return static_cast<int>(std::lround(twips * static_cast<double>(dpi > 0 ? dpi : 96) / 1440.0));
}

QSize twipsSize(const QWidget* w, int widthTwips, int heightTwips) {
  return {twipsToPixels(w, widthTwips), twipsToPixels(w, heightTwips)};
}

void centreOnScreen(QWidget* w) {
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The frame size is used, so the title bar is included when centring.
  const QSize size = w->frameGeometry().size();
  w->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace velan::ui
