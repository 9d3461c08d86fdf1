/*
 * Measures text in twips with Qt font metrics. Each measurer keeps a FontSpec, its QFont and
 * metrics of that font on one device; setFont rebuilds the metrics, and every width or height in
 * dots is multiplied by the device's twips per dot. Without a device, a shared one-pixel image at
 * 1440 dpi is used, so a dot is a twip.
 */
#include "platform/qt/qt_text_measurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>

namespace velan::platform {

namespace {

// A device of 1440 dots per inch: one dot is one twip, and hinting at small
// sizes does not skew the figures.
QPaintDevice* twipDevice() {
  static QImage image = [] {
    QImage img(1, 1, QImage::Format_ARGB32);
    // 1440 / 0.0254 is about 56693 dots per metre, which Qt reports back as a logical 1440 dpi.
    const int dotsPerMeter = static_cast<int>(kTwipsPerInch / 0.0254 + 0.5);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    return img;
  }();
  return &image;
}

double twipsPerDot(const QPaintDevice* d, bool horizontal) {
  const int dpi = horizontal ? d->logicalDpiX() : d->logicalDpiY();
  return dpi > 0 ? kTwipsPerInch / dpi : 1.0;
}

}  // namespace

QFont toQFont(const FontSpec& spec) {
  QFont f(QString::fromStdString(mapFontFamily(spec.name)));
  // A size of 0 or less falls back to 8 points.
  f.setPointSizeF(spec.size > 0 ? spec.size : 8.0);
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setKerning(false);
  return f;
}

QtTextMeasurer::QtTextMeasurer(FontSpec font, QPaintDevice* device)
    : spec_(std::move(font)), font_(toQFont(spec_)), device_(device ? device : twipDevice()) {
  metrics_.emplace(font_, device_);
}

void QtTextMeasurer::setFont(const FontSpec& font) {
  spec_ = font;
  font_ = toQFont(font);
  metrics_.emplace(font_, device_);
}

double QtTextMeasurer::textWidth(std::string_view utf8) const {
  return metrics_->horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) *
         twipsPerDot(device_, true);
}

double QtTextMeasurer::textHeight() const { return metrics_->height() * twipsPerDot(device_, false); }

}  // namespace velan::platform
