#pragma once
// The LV window's context over the generated store, as the window tests of
// this folder open it.
#include "generated_store.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs.h"
#include "support/window_context_testing.h"

namespace velan::lv::testing {

// The data view and the navigator of one window test.
struct StoreContext {
  velan::testing::TestData data;
  velan::testing::RecordingNavigator navigator;
  results::WindowContext context(platform::Dialogs& dialogs, bool printing = false) {
    return {data, dialogs, navigator, printing};
  }
};

inline void fillContext(StoreContext& c, GeneratedStore& w) {
  c.data.set1 = &w.set;
  c.data.typy = &w.typy;
  c.data.lists = &w.lists;
  c.data.header.okres = results::boxText("3306", "Prachatice");
  c.data.header.obec = results::boxText("550094", "Obec");
  c.data.header.katUz = results::boxText(w.ku, "Území");
  c.data.header.datumVerze = "5.3.2009";
}

}  // namespace velan::lv::testing
