// The windows that window-dump opens: one entry each (window_dump.h).
#include <QApplication>

#include "lv/qt/nkn_form.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/values.h"
#include "store/parcel_lookup.h"
#include "window_dump.h"

namespace velan::tools {

namespace {

// nknForm, the LV extract: lngCisloLV=N, or all=1 for every LV.
int dumpNknForm(DumpRun& run) {
  const auto& in = run.inputs;
  std::vector<std::int32_t> lvs;
  const bool all = in.count("all") && in.at("all") == "1";
  if (in.count("all") && !all) throw UsageError("all= bere jen hodnotu 1");
  if (all) {
    for (const std::string& lv : run.context.data.indexes1().lvNumbers)
      if (const auto v = platform::toLong(lv)) lvs.push_back(*v);
  } else {
    if (!in.count("lngCisloLV")) throw UsageError("nknForm potřebuje lngCisloLV= nebo all=1");
    lvs.push_back(static_cast<std::int32_t>(numberInput(in, "lngCisloLV")));
  }
  int status = 0;
  for (std::int32_t lv : lvs) {
    const std::size_t before = run.dialogs.shown().size();
    if (all) run.out.line("LV " + std::to_string(lv));
    lv::NknForm form(run.context, lv);
    QApplication::processEvents();
    if (form.listVlast().empty()) {  // the LV did not open
      run.out.messages(run.dialogs, before);
      status = 2;
      continue;
    }
    run.out.caption(platform::fromQString(form.windowTitle()));
    for (const auto& [control, text] : form.shownTexts()) run.out.box(control, text);
    for (int k = 1; k <= lv::LvExtract::kSections; ++k) run.out.grid(k, form.extract().grid(k));
    run.out.messages(run.dialogs, before);
  }
  return status;
}

}  // namespace

const std::vector<WindowEntry>& registeredWindows() {
  static const std::vector<WindowEntry> windows = {
      {"nknForm", true, {"lngCisloLV", "all"}, dumpNknForm},
  };
  return windows;
}

}  // namespace velan::tools
