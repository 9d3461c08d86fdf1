#pragma once
// frmParXls: the listed parcels on the list-window frame
// (parcels/listed_parcels.h fills it), read once when it opens. It first
// says which entries of the list it left out (parcel_list_file.h,
// listMessage); a list that names no parcel is an empty answer. Its links:
// the designation opens the parcel window, the LV number the LV extract;
// owner lines have none. After a change of territory it keeps its rows and
// its links refuse (the frame's stale-window message).
#include <vector>

#include "parcels/listed_parcels.h"
#include "parcels/parcel_list_file.h"
#include "results/qt/list_window.h"

namespace velan::parcels {

class FrmParXls : public results::ListWindow {
  Q_OBJECT
 public:
  // `match`: the list's entries matched to the parcels of table set 1.
  FrmParXls(results::WindowContext ctx, const ParcelListMatch& match, QWidget* parent = nullptr);

  results::FrameReport report() const override;

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::parcels
