#pragma once
// A result window's context in tests: a data view over tables the test
// holds and a navigator that records what the window asked it to open.
//
//   testing::TestData data;  data.set1 = &set; data.typy = &typy; ...
//   testing::RecordingNavigator nav;  nav.targets.parcel = true;
//   results::WindowContext ctx{data, dialogs, nav, /*printing=*/false};
#include <cstdint>
#include <string>
#include <vector>

#include "results/navigator.h"
#include "results/window_context.h"
#include "store/lv_indexes.h"

namespace velan::testing {

using TestData = results::TableDataView;

// Records every opening; answers opens() from `targets`.
struct RecordingNavigator : results::Navigator {
  results::LinkTargets targets;
  std::vector<std::string> opened;  // "lv 12", "parcel st.3", "owners 1 Novák" ...
  bool territoryLoads = true;

  bool opens(results::LinkTarget t) const override { return targets.on(t); }
  void openLv(std::int32_t lv) override { opened.push_back("lv " + std::to_string(lv)); }
  void openParcel(const std::string& d) override { opened.push_back("parcel " + d); }
  void openParcelChoice(const std::vector<std::string>& ds) override {
    std::string s = "choice";
    for (const auto& d : ds) s += " " + d;
    opened.push_back(s);
  }
  void openOwners(int mode, const std::string& key) override {
    opened.push_back("owners " + std::to_string(mode) + " " + key);
  }
  void openBpejList(std::int32_t code) override { opened.push_back("bpej " + std::to_string(code)); }
  void openParcelStatistics() override { opened.push_back("stats"); }
  void openLvSummary(std::int32_t lv) override { opened.push_back("summary " + std::to_string(lv)); }
  void openLvComparison(std::int32_t lv) override { opened.push_back("compare " + std::to_string(lv)); }
  bool makeTerritoryCurrent(std::int64_t code) override {
    opened.push_back("territory " + std::to_string(code));
    return territoryLoads;
  }
};

}  // namespace velan::testing
