/*
 * Implements the current-position helpers of PageSurface, queries over a recorded display list,
 * replay onto another surface, and RecordedSurface, which appends one operation per draw call to
 * its last page. Each recorded op keeps the colour and line width in force when it was drawn.
 * Replay sets these again for every op and puts the target's own values back afterwards.
 * RecordedSurface always holds at least one page, so pages_.back() is valid in every draw call.
 */
#include "platform/page_surface.h"

#include <utility>

namespace velan::platform {

void PageSurface::print(std::string_view utf8) {
  drawText(curX_, curY_, utf8);
  curX_ = 0.0;
  // Moves down by the current font's line height: with a 240-twip line at y 1000, the next line
  // starts at 1240.
  curY_ += textHeight();
}

void PageSurface::lineTo(double x, double y) {
  drawLine(curX_, curY_, x, y);
  curX_ = x;
  curY_ = y;
}

std::vector<const TextOp*> RecordedPage::texts() const {
  std::vector<const TextOp*> out;
  for (const auto& op : ops)
    if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(t);
  return out;
}

std::vector<const LineOp*> RecordedPage::lines() const {
  std::vector<const LineOp*> out;
  for (const auto& op : ops)
    if (const auto* l = std::get_if<LineOp>(&op)) out.push_back(l);
  return out;
}

const TextOp* RecordedPage::findText(std::string_view text) const {
  for (const auto& op : ops)
    if (const auto* t = std::get_if<TextOp>(&op); t && t->text == text) return t;
  return nullptr;
}

namespace {

// Applies one recorded operation to a target surface.
struct ReplayOp {
  PageSurface& target;
  void operator()(const TextOp& t) const {
    // The font is set only where it differs. Replay does not restore it afterwards, so the target
    // keeps the font of the last text op.
    if (!(target.font() == t.font)) target.setFont(t.font);
    target.setColour(t.colour);
    target.drawText(t.x, t.y, t.text);
  }
  void operator()(const LineOp& l) const {
    target.setColour(l.colour);
    target.setLineWidth(l.width);
    target.drawLine(l.x1, l.y1, l.x2, l.y2);
  }
  void operator()(const RectOp& r) const {
    target.setColour(r.colour);
    target.setLineWidth(r.width);
    target.drawRect(r.x, r.y, r.w, r.h, r.filled, r.fill);
  }
  void operator()(const PictureOp& p) const {
    // A PictureOp without a picture draws nothing.
    if (p.picture) target.drawPicture(p.x, p.y, p.w, p.h, *p.picture);
  }
};

}  // namespace

void replay(const RecordedPage& page, PageSurface& target) {
  // Saved because every line, rect and text op overwrites the target's colour, and line and rect
  // ops also overwrite its width.
  const Rgb colour = target.colour();
  const double width = target.lineWidth();
  for (const auto& op : page.ops) std::visit(ReplayOp{target}, op);
  target.setColour(colour);
  target.setLineWidth(width);
}

RecordedSurface::RecordedSurface(std::shared_ptr<TextMeasurer> measurer, double paperWidth,
                                 double paperHeight, double areaWidth, double areaHeight)
    : measurer_(std::move(measurer)),
      paperW_(paperWidth),
      paperH_(paperHeight),
      areaW_(areaWidth > 0 ? areaWidth : paperWidth),
      areaH_(areaHeight > 0 ? areaHeight : paperHeight) {
  // An area size of zero or less falls back to the paper size. Each new page takes the area size.
  pages_.push_back(RecordedPage{areaW_, areaH_, {}});
}

void RecordedSurface::setFont(const FontSpec& font) { measurer_->setFont(font); }

void RecordedSurface::setSize(double width, double height) {
  paperW_ = areaW_ = width;
  paperH_ = areaH_ = height;
  // Only the last page is resized; pages begun later take the new size through areaW_ and areaH_.
  pages_.back().width = width;
  pages_.back().height = height;
}

void RecordedSurface::drawText(double x, double y, std::string_view utf8) {
  // The font is read from the measurer at draw time, so later font changes do not alter this op.
  pages_.back().ops.emplace_back(TextOp{x, y, std::string(utf8), font(), colour_});
}

void RecordedSurface::drawLine(double x1, double y1, double x2, double y2) {
  pages_.back().ops.emplace_back(LineOp{x1, y1, x2, y2, lineWidth_, colour_});
}

void RecordedSurface::drawRect(double x, double y, double w, double h, bool filled, Rgb fill) {
  pages_.back().ops.emplace_back(RectOp{x, y, w, h, filled, fill, lineWidth_, colour_});
}

void RecordedSurface::drawPicture(double x, double y, double w, double h, const Picture& picture) {
  // The picture is copied into shared ownership, so the op does not depend on the caller's object
  // outliving it.
  pages_.back().ops.emplace_back(PictureOp{x, y, w, h, std::make_shared<const Picture>(picture)});
}

bool RecordedSurface::newPage() {
  pages_.push_back(RecordedPage{areaW_, areaH_, {}});
  curX_ = curY_ = 0.0;
  // A recorded surface never refuses a new page.
  return true;
}

void RecordedSurface::clear() {
  pages_.clear();
  pages_.push_back(RecordedPage{areaW_, areaH_, {}});
  curX_ = curY_ = 0.0;
}

}  // namespace velan::platform
