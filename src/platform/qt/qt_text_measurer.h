#pragma once
// Text measuring with Qt's font metrics. Fonts named as on Windows map to the
// Liberation families; widths and heights come back in twips.
#include <QFont>
#include <QFontMetricsF>
#include <optional>

#include "platform/text_measurer.h"

class QPaintDevice;

namespace velan::platform {

// The QFont that stands for a FontSpec (family mapped, size in points).
QFont toQFont(const FontSpec& spec);

class QtTextMeasurer : public TextMeasurer {
 public:
  // Measures for the given device (a printer, an image), or device-neutrally
  // at 1440 dots per inch when none is given.
  explicit QtTextMeasurer(FontSpec font = {}, QPaintDevice* device = nullptr);
  void setFont(const FontSpec& font) override;
  const FontSpec& font() const override { return spec_; }
  double textWidth(std::string_view utf8) const override;
  double textHeight() const override;

 private:
  FontSpec spec_;
  QFont font_;
  QPaintDevice* device_;
  std::optional<QFontMetricsF> metrics_;  // of font_ on device_
};

}  // namespace velan::platform
