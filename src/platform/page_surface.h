#pragma once
// A page to draw on, in twips from the top-left corner of its drawing area:
// the printer (its printable area), a PDF file, or a recorded page (a display
// list) that previews show and tests inspect. The calls follow what the
// printouts need of a printer: fonts, text width and height, a current
// position, text, lines with a thickness, rectangles, pictures, new page.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text_measurer.h"

namespace velan::platform {

// 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

// A picture drawn onto a page: pixels as 0xAARRGGBB, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  bool operator==(const Picture&) const = default;
};

class PageSurface : public TextMeasurer {
 public:
  // The paper, twips (the printer's Width and Height).
  virtual double paperWidth() const = 0;
  virtual double paperHeight() const = 0;
  // The drawing area, twips (the printer's ScaleWidth and ScaleHeight); for a
  // canvas the same as the paper.
  virtual double areaWidth() const = 0;
  virtual double areaHeight() const = 0;
  // Where the drawing area begins on the paper (the physical offsets).
  virtual double offsetX() const { return 0.0; }
  virtual double offsetY() const { return 0.0; }
  // Twips per device dot (a rule "2 dots" thick is 2 × this).
  virtual double twipsPerDot() const { return 15.0; }

  // Text with its top-left corner at (x, y), in the current font and colour.
  virtual void drawText(double x, double y, std::string_view utf8) = 0;
  // A line in the current colour and line width.
  virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
  // A rectangle: its outline in the current colour and line width, or filled
  // with `fill` and no outline.
  virtual void drawRect(double x, double y, double w, double h, bool filled, Rgb fill) = 0;
  virtual void drawPicture(double x, double y, double w, double h, const Picture& picture) = 0;
  // Ends the page and begins the next one; false when the device refused.
  virtual bool newPage() = 0;
  // Ends the document (the print job, the PDF file); false on failure.
  virtual bool endDocument() = 0;

  // Colour of text and lines.
  void setColour(Rgb c) { colour_ = c; }
  Rgb colour() const { return colour_; }
  // Line thickness in twips; 0 draws the thinnest line of the device.
  void setLineWidth(double twips) { lineWidth_ = twips; }
  double lineWidth() const { return lineWidth_; }

  // The current drawing position (CurrentX, CurrentY).
  double currentX() const { return curX_; }
  double currentY() const { return curY_; }
  void moveTo(double x, double y) {
    curX_ = x;
    curY_ = y;
  }
  // Draws the text at the current position and moves the position to the
  // start of the next line (x back to 0), as a printer's Print does.
  void print(std::string_view utf8);
  // Draws a line from the current position and leaves the position at its end.
  void lineTo(double x, double y);

 protected:
  Rgb colour_ = kBlack;
  double lineWidth_ = 0.0;
  double curX_ = 0.0;
  double curY_ = 0.0;
};

// One recorded drawing operation.
struct TextOp {
  double x, y;
  std::string text;
  FontSpec font;
  Rgb colour;
  bool operator==(const TextOp&) const = default;
};
struct LineOp {
  double x1, y1, x2, y2;
  double width;
  Rgb colour;
  bool operator==(const LineOp&) const = default;
};
struct RectOp {
  double x, y, w, h;
  bool filled;
  Rgb fill;
  double width;
  Rgb colour;
  bool operator==(const RectOp&) const = default;
};
struct PictureOp {
  double x, y, w, h;
  std::shared_ptr<const Picture> picture;
  bool operator==(const PictureOp& o) const {
    return x == o.x && y == o.y && w == o.w && h == o.h &&
           (picture == o.picture || (picture && o.picture && *picture == *o.picture));
  }
};
using PageOp = std::variant<TextOp, LineOp, RectOp, PictureOp>;

// A recorded page: its size and the display list in drawing order.
struct RecordedPage {
  double width = 0.0;
  double height = 0.0;
  std::vector<PageOp> ops;

  std::vector<const TextOp*> texts() const;
  std::vector<const LineOp*> lines() const;
  // The first text op with exactly this text, or nullptr.
  const TextOp* findText(std::string_view text) const;
};

// Draws the page's operations onto another surface (the printer, a PDF, a
// canvas of a preview), each at the same place.
void replay(const RecordedPage& page, PageSurface& target);

// A surface that records what is drawn: one RecordedPage per page. Text is
// measured by the measurer given (the Qt one in the program, the fixed-width
// one in tests); the measurer's font follows the surface's.
class RecordedSurface : public PageSurface {
 public:
  RecordedSurface(std::shared_ptr<TextMeasurer> measurer, double paperWidth, double paperHeight,
                  double areaWidth = 0.0, double areaHeight = 0.0);

  void setFont(const FontSpec& font) override;
  const FontSpec& font() const override { return measurer_->font(); }
  double textWidth(std::string_view utf8) const override { return measurer_->textWidth(utf8); }
  double textHeight() const override { return measurer_->textHeight(); }

  double paperWidth() const override { return paperW_; }
  double paperHeight() const override { return paperH_; }
  double areaWidth() const override { return areaW_; }
  double areaHeight() const override { return areaH_; }
  // Resizes the page being drawn (and the pages begun after it).
  void setSize(double width, double height);

  void drawText(double x, double y, std::string_view utf8) override;
  void drawLine(double x1, double y1, double x2, double y2) override;
  void drawRect(double x, double y, double w, double h, bool filled, Rgb fill) override;
  void drawPicture(double x, double y, double w, double h, const Picture& picture) override;
  bool newPage() override;
  bool endDocument() override { return true; }

  const std::vector<RecordedPage>& pages() const { return pages_; }
  RecordedPage& currentPage() { return pages_.back(); }
  // Empties the display list of every page and keeps one empty page.
  void clear();

 private:
  std::shared_ptr<TextMeasurer> measurer_;
  double paperW_, paperH_, areaW_, areaH_;
  std::vector<RecordedPage> pages_;
};

}  // namespace velan::platform
