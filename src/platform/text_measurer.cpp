/*
 * Maps Windows font names to local families and implements TextMeasurer's shared setters and digit
 * width on top of its virtual calls. It also holds the width rule of the fixed-width measurer.
 */
#include "platform/text_measurer.h"

#include "platform/text.h"

namespace velan::platform {

std::string mapFontFamily(std::string_view name) {
  // The match ignores case and surrounding blanks, but an unknown name is returned exactly as
  // given, untrimmed.
  const std::string n = toLower(trim(name));
  if (n == "arial ce" || n == "arial" || n == "ms sans serif" || n == "microsoft sans serif" ||
      n == "helvetica" || n == "tahoma" || n == "verdana" || n == "ms shell dlg" ||
      n == "ms shell dlg 2")
    return "Liberation Sans";
  if (n == "times new roman" || n == "times new roman ce" || n == "times" || n == "ms serif")
    return "Liberation Serif";
  if (n == "courier new" || n == "courier new ce" || n == "courier")
    return "Liberation Mono";
  return std::string(name);
}

void TextMeasurer::setFontName(std::string_view name) {
  // Each setter copies the current spec, changes one field and passes the whole spec back through
  // setFont. A subclass therefore only ever receives complete specs.
  FontSpec f = font();
  f.name = std::string(name);
  setFont(f);
}

void TextMeasurer::setFontSize(double points) {
  FontSpec f = font();
  f.size = points;
  setFont(f);
}

void TextMeasurer::setBold(bool bold) {
  FontSpec f = font();
  f.bold = bold;
  setFont(f);
}

double TextMeasurer::digitsWidth(int count) const {
  if (count <= 0) return 0.0;
  return textWidth(std::string(static_cast<std::size_t>(count), '9'));
}

// Counts code points, not bytes. For example, "Písek" at 8 points is 5 × 8 × 10 = 400 twips.
double FixedWidthMeasurer::textWidth(std::string_view utf8) const {
  return static_cast<double>(charCount(utf8)) * font_.size * 10.0;
}

}  // namespace velan::platform
