#pragma once
// The territory picker as the dialog tests drive it: the picker over a
// territory table (a row each: municipality, code, ordinal, name, as
// start-up reads it), the territory state it writes, the scripted dialogs
// its window speaks through and the beeps; window() makes its window anew,
// as each territory choice does. (For tests linked with the main window's
// library.)
#include <memory>

#include "main/frmn_ku.h"
#include "platform/dialogs_fake.h"
#include "support/beep_testing.h"
#include "support/store_testing.h"

namespace velan::testing {

struct PickerFixture {
  explicit PickerFixture(const store::testing::Rows& territories) {
    picker.initKU(store::testing::makeTable(territories), seznam);
  }
  std::unique_ptr<ui::FrmnKU> window() { return std::make_unique<ui::FrmnKU>(picker, st, dialogs); }

  BeepCounter beeps;
  store::Table seznam;
  ui::TerritoryPicker picker;
  store::TerritoryState st;
  platform::FakeDialogs dialogs;
};

}  // namespace velan::testing
