#pragma once
// The LV window's context over the generated store, as the window tests of
// this folder open it.
#include <cstdint>

#include "generated_store.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs.h"

namespace velan::lv::testing {

inline NknContext storeContext(GeneratedStore& w, platform::Dialogs& dialogs, std::int32_t& lv) {
  NknContext c;
  c.sada1 = &w.set;
  c.indexes = &w.cache;
  c.matTypyPrav = &w.typy;
  c.colCiselniky1 = &w.lists;
  c.dialogs = &dialogs;
  c.lngCisloLV = &lv;
  c.okres = boxText("3306", "Prachatice");
  c.obec = boxText("550094", "Obec");
  c.katUz = boxText(w.ku, "Území");
  c.datumVerze = "5.3.2009";
  return c;
}

}  // namespace velan::lv::testing
