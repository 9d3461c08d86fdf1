#pragma once
// frmHorVla: the owner changes between the two loaded versions
// (compare/owner_changes.h lists them) in the order chosen in frmTrVla.
// Opened from the menu as the one window of its kind. The LV of a
// version-1 row opens the LV extract of the version loaded now.
#include "compare/qt/comparison_window.h"

namespace velan::compare {

class FrmHorVla : public ComparisonWindow {
  Q_OBJECT
 public:
  // vlaFormMode: kPodleLV or kPodleJmena.
  FrmHorVla(results::WindowContext ctx, int vlaFormMode, QWidget* parent = nullptr);

  int vlaFormMode() const { return vlaFormMode_; }

 protected:
  void linkDoubleClicked(int row, int col) override;

 private:
  int vlaFormMode_;
};

}  // namespace velan::compare
