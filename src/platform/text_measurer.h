#pragma once
// Measuring text in twips (1/1440 inch). Windows, grids and pages measure
// their texts through this interface, so that the layout code stays plain C++
// and tests can run it with a fixed-width fake.
#include <string>
#include <string_view>
#include <utility>

namespace velan::platform {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPoint = 20.0;

// A font as the windows and pages name it.
struct FontSpec {
  std::string name = "MS Sans Serif";
  double size = 8.0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const FontSpec&) const = default;
};

// The family that stands in for a Windows font name on this system: the
// Windows sans fonts become Liberation Sans (same metrics as Arial), the
// serif and mono ones Liberation Serif and Liberation Mono. Other names are
// returned unchanged.
std::string mapFontFamily(std::string_view name);

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual void setFont(const FontSpec& font) = 0;
  virtual const FontSpec& font() const = 0;
  // Width of the text in the current font, twips.
  virtual double textWidth(std::string_view utf8) const = 0;
  // Height of one line of text in the current font, twips.
  virtual double textHeight() const = 0;

  void setFontName(std::string_view name);
  void setFontSize(double points);
  void setBold(bool bold);
  // Width of `count` "9" digits: the unit of grid column widths.
  double digitsWidth(int count) const;
};

// A measurer where every character is (size × 10) twips wide and a line is
// (size × 24) twips high: predictable figures for tests of layout code.
class FixedWidthMeasurer : public TextMeasurer {
 public:
  explicit FixedWidthMeasurer(FontSpec font = {}) : font_(std::move(font)) {}
  void setFont(const FontSpec& font) override { font_ = font; }
  const FontSpec& font() const override { return font_; }
  double textWidth(std::string_view utf8) const override;
  double textHeight() const override { return font_.size * 24.0; }

 private:
  FontSpec font_;
};

}  // namespace velan::platform
