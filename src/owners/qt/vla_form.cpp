#include "owners/qt/vla_form.h"

#include "platform/qt/window_helpers.h"
#include "platform/values.h"
#include "results/navigator.h"

namespace velan::owners {

VlaForm::VlaForm(results::WindowContext ctx, OwnerSearch search, QWidget* parent)
    : ListWindow(ctx, vlaFormConfig(search.mode), parent), mode_(search.mode), str_(search.key) {
  fill(search);
}

void VlaForm::fill(const OwnerSearch& search) {
  const platform::WaitCursor busy;
  fillOwnerList(grid(), search, ctx_.data.sada1(), ctx_.data.matTypyPrav(), results::openedTargets(ctx_.navigator));
  gridFilled();
}

void VlaForm::NovyVyber() {
  if (mode_ != kPodleJmena && mode_ != kPodleRC) return;
  str_ = mode_ == kPodleJmena ? ctx_.dialogs.input(kZadejPrijmeni, kVyberPrijmeni) : ctx_.dialogs.input(kZadejRC, kVyberRC);
  if (str_.empty()) return;
  // The search runs over the data loaded now; a window that outlived a
  // change of territory fills itself from them (its header too).
  const auto search = checkedOwnerSearch(mode_, str_, ctx_.data, ctx_.dialogs);
  if (!search) return;
  str_ = search->key;
  fillHeaderBoxes();
  fill(*search);
}

void VlaForm::linkDoubleClicked(int row, int col) {
  if (col != vla::LV) return;
  const std::string& text = grid().text(row, col);
  if (!platform::isNumeric(text)) return;
  if (const auto lv = platform::toLong(text)) ctx_.navigator.openLv(*lv);
}

}  // namespace velan::owners
