#pragma once
// frmParXls: the listed parcels on the list-window frame
// (parcels/listed_parcels.h fills it), read once when it opens. Its links:
// the designation opens the parcel window, the LV number the LV extract;
// owner lines have none. After a change of territory it keeps its rows and
// its links refuse (the frame's stale-window message).
#include <vector>

#include "parcels/listed_parcels.h"
#include "results/qt/list_window.h"

namespace velan::parcels {

class FrmParXls : public results::ListWindow {
  Q_OBJECT
 public:
  // `lngParcelyXls`: the PAR rows of table set 1 that the list named.
  FrmParXls(results::WindowContext ctx, const std::vector<int>& lngParcelyXls, QWidget* parent = nullptr);

  results::FrameReport report() const override;

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::parcels
