#pragma once
// One generated territory in two versions (the generator's version 1 and
// version 2 with its change list), built into one store and loaded as table
// sets 1 and 2 as the two-version choice loads them; shared by the tests of
// this folder (built once per test run).
#include <filesystem>
#include <string>
#include <vector>

#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/import_testing.h"
#include "support/window_context_testing.h"

namespace velan::compare_lv::testing {

using Fields = std::vector<std::string>;

struct TwoVersionStore {
  std::filesystem::path dir;
  store::testing::BuiltStore built1, built2;
  std::vector<Fields> truth1, truth2;  // ground-truth lines split at tabs
  std::vector<Fields> changes;         // ku, kind, object, detail
  store::TableSet set1, set2;
  store::LvIndexCache cache1, cache2;
  store::Table typy;
  store::CodeListCollection lists;
  std::string ku;
  const store::LvIndexes& ix1() { return cache1.get(set1); }
  const store::LvIndexes& ix2() { return cache2.get(set2); }
  // Ground-truth facts of one kind ("LV", "PAR" ...) of the territory in
  // version 1 or 2.
  std::vector<Fields> facts(int version, const std::string& kind) const;
  // The data view of a window over both versions (header texts filled).
  void fillView(velan::testing::TestData& data);
};

TwoVersionStore& twoVersionStore();

std::vector<std::string> split(const std::string& s, char sep);

}  // namespace velan::compare_lv::testing
