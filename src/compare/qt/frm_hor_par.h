#pragma once
// frmHorPar: the parcel changes between the two loaded versions
// (compare/parcel_changes.h lists them). Opened from the menu as the one
// window of its kind. Links of version-1 rows: the designation opens the
// parcel window, the LV the LV extract, both of the version loaded now.
#include "compare/qt/comparison_window.h"

namespace velan::compare {

class FrmHorPar : public ComparisonWindow {
  Q_OBJECT
 public:
  explicit FrmHorPar(results::WindowContext ctx, QWidget* parent = nullptr);

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::compare
