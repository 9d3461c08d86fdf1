/*
 * PreviewPages owns one canvas per preview page, canvas 0 made by reset() and later ones by
 * AddPage() with canvas 0's paper size. PreviewNavigator only tracks which of maxPage + 1 pages is
 * shown. The two share no state; the caller hands maxPage to activate().
 */
#include "report/page_preview.h"

namespace velan::report {

PreviewPages::PreviewPages(std::shared_ptr<platform::TextMeasurer> measurer, int limit)
    : measurer_(std::move(measurer)), limit_(limit < 1 ? 1 : limit) {
  reset();
}

platform::RecordedSurface& PreviewPages::canvas(int k) {
  if (!hasCanvas(k)) throw std::out_of_range("canvas " + std::to_string(k));
  return *canvases_[static_cast<std::size_t>(k)];
}

const platform::RecordedSurface& PreviewPages::canvas(int k) const {
  if (!hasCanvas(k)) throw std::out_of_range("canvas " + std::to_string(k));
  return *canvases_[static_cast<std::size_t>(k)];
}

void PreviewPages::AddPage(int pageNumber) {
  maxPage = pageNumber;
  if (pageNumber <= 0) return;
  // With the default limit 2000, pages 0 to 1999 fit; page 2000 throws, named 2001 in the message
  // because pages are counted there from 1.
  if (pageNumber >= limit_) throw PreviewPageLimit("no room for page " + std::to_string(pageNumber + 1));
  const auto& first = *canvases_.front();
  auto c = std::make_unique<platform::RecordedSurface>(measurer_, first.paperWidth(), first.paperHeight());
  if (static_cast<int>(canvases_.size()) <= pageNumber) canvases_.resize(static_cast<std::size_t>(pageNumber) + 1);
  canvases_[static_cast<std::size_t>(pageNumber)] = std::move(c);
  // Canvases are made in order; a gap (a page number skipped) gets an empty
  // canvas too, so every index up to maxPage exists.
  for (auto& slot : canvases_)
    if (!slot) slot = std::make_unique<platform::RecordedSurface>(measurer_, first.paperWidth(), first.paperHeight());
}

void PreviewPages::discardFrom(int first) {
  // Canvas 0 is never removed; maxPage is left unchanged.
  if (first < 1) first = 1;
  if (first < static_cast<int>(canvases_.size())) canvases_.resize(static_cast<std::size_t>(first));
}

void PreviewPages::reset() {
  canvases_.clear();
  canvases_.push_back(std::make_unique<platform::RecordedSurface>(measurer_, 11906.0, 16838.0));
  maxPage = 0;
}

void PreviewNavigator::activate(int maxPage) {
  maxPage_ = maxPage < 0 ? 0 : maxPage;
  current_ = 0;
}

bool PreviewNavigator::click(int index) {
  switch (index) {
    case 0: current_ = 0; return true;
    case 1:
      // Only "Další" reports no change; "Předchozí" on page 0 still returns true.
      if (current_ >= maxPage_) return false;
      ++current_;
      return true;
    case 2:
      if (current_ > 0) --current_;
      return true;
    case 3: current_ = maxPage_; return true;
    default: return false;
  }
}

std::string PreviewNavigator::caption() const {
  // Both numbers are shown counted from 1.
  return "strana  " + std::to_string(current_ + 1) + "/" + std::to_string(maxPage_ + 1);
}

}  // namespace velan::report
