#pragma once
// Small helpers of the windows: sizes given in twips, centring on the screen.
#include <QSize>

class QWidget;

namespace velan::ui {

// Twips (1/1440 inch) as pixels at the widget's logical resolution.
int twipsToPixels(const QWidget* w, int twips);
QSize twipsSize(const QWidget* w, int widthTwips, int heightTwips);
// Places the window in the middle of its screen's available area.
void centreOnScreen(QWidget* w);

}  // namespace velan::ui
