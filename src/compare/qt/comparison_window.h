#pragma once
// What the four comparison list windows share on the list-window frame:
// the listing shown in the grid (links on the version-1 rows, the
// window's column alignments), the column search reset, and the cap's
// message once the window is up. The listing is computed once, when the
// window opens; a window that outlived a change of territory or versions
// keeps it and answers its links with the frame's message.
#include <utility>
#include <vector>

#include "compare/comparison_list.h"
#include "results/qt/list_window.h"

namespace velan::compare {

class ComparisonWindow : public results::ListWindow {
  Q_OBJECT
 public:
  // The rows the window lists (in grid order).
  const Listing& listing() const { return listing_; }

 protected:
  ComparisonWindow(results::WindowContext ctx, results::ListFrameConfig config, QWidget* parent = nullptr);

  // Shows the listing: its rows in the grid with their links, the centred
  // columns centred (the others the frame aligns after the fill), the
  // column search afresh; the cap's message when it was cut.
  void showListing(Listing listing, const std::vector<LinkColumn>& links, const CapMessage& cap,
                   const std::vector<int>& centred = {});
  // Drill-downs: the parcel of a designation cell (without its mark), the
  // LV extract of an LV number; nothing for a text that names none.
  void openParcelCell(const std::string& cell);
  void openLvNumber(const std::string& number);

 private:
  Listing listing_;
};

}  // namespace velan::compare
