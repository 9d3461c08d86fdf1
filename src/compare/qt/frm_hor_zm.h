#pragma once
// frmHorZm: the LVs touched by differences between the two loaded versions
// (compare/lv_list_changes.h lists them). Opened from the menu as the one
// window of its kind. An LV that both versions hold opens the comparison of
// that LV in the two versions loaded now.
#include "compare/lv_list_changes.h"
#include "compare/qt/comparison_window.h"

namespace velan::compare {

class FrmHorZm : public ComparisonWindow {
  Q_OBJECT
 public:
  explicit FrmHorZm(results::WindowContext ctx, QWidget* parent = nullptr);

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::compare
