#pragma once
// The pages of the page-image preview: the printouts draw each page, as on
// paper, onto a canvas (a recorded page) and the preview window then shows
// them one at a time. A canvas is sized by its caller to the printer's paper.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/page_surface.h"

namespace velan::report {

// AddPage could not take a further page.
class PreviewPageLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PreviewPages {
 public:
  // At most `limit` canvases are held (the memory a preview may take).
  explicit PreviewPages(std::shared_ptr<platform::TextMeasurer> measurer, int limit = 2000);

  // The 0-based index of the last canvas. Callers set it to 0 before drawing
  // the first page.
  int maxPage = 0;

  // Canvas k; canvas 0 always exists. Throws std::out_of_range for a canvas
  // that does not exist.
  platform::RecordedSurface& canvas(int k);
  const platform::RecordedSurface& canvas(int k) const;
  bool hasCanvas(int k) const { return k >= 0 && k < static_cast<int>(canvases_.size()); }
  int canvasCount() const { return static_cast<int>(canvases_.size()); }
  // The drawing of canvas k (its single page).
  const platform::RecordedPage& page(int k) const { return canvas(k).pages().front(); }

  // Sets maxPage to pageNumber; for pageNumber > 0 creates canvas pageNumber
  // with canvas 0's size and an empty drawing (replacing one left from
  // before). Throws PreviewPageLimit when no further canvas can be held;
  // maxPage then already holds pageNumber and the canvas does not exist.
  void AddPage(int pageNumber);
  // Removes the canvases from `first` on (canvas 0 stays).
  void discardFrom(int first);
  // Back to one empty canvas 0 and maxPage 0.
  void reset();

 private:
  std::shared_ptr<platform::TextMeasurer> measurer_;
  int limit_;
  std::vector<std::unique_ptr<platform::RecordedSurface>> canvases_;
};

// Which page the preview shows, and its caption "strana  <n>/<count>".
class PreviewNavigator {
 public:
  // When the window is shown: page 1 of maxPage + 1.
  void activate(int maxPage);
  int current() const { return current_; }
  int maxPage() const { return maxPage_; }
  // The buttons of the top row, by index: 0 "První", 1 "Další",
  // 2 "Předchozí", 3 "Poslední". False when the click changes nothing at all
  // ("Další" on the last page); true when the page is to be shown again.
  bool click(int index);
  std::string caption() const;

 private:
  int current_ = 0;
  int maxPage_ = 0;
};

}  // namespace velan::report
