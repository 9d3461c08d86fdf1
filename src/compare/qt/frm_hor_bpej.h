#pragma once
// frmHorBpej: the changes of the BPEJ parts between the two loaded versions
// (compare/bpej_changes.h lists them). Opened from the menu as the one
// window of its kind; when neither version has BPEJ parts it says so and
// shows the caption row only. The designation of a version-1 row opens the
// parcel window of the version loaded now.
#include "compare/qt/comparison_window.h"

namespace velan::compare {

class FrmHorBpej : public ComparisonWindow {
  Q_OBJECT
 public:
  explicit FrmHorBpej(results::WindowContext ctx, QWidget* parent = nullptr);

 protected:
  void linkDoubleClicked(int row, int col) override;
};

}  // namespace velan::compare
