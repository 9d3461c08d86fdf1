#pragma once
// One generated territory built into a store and loaded as table set 1,
// shared by the LV tests of this folder (built once per test run).
#include <filesystem>
#include <string>
#include <vector>

#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/import_testing.h"

namespace velan::lv::testing {

using Fields = std::vector<std::string>;

struct GeneratedStore {
  std::filesystem::path dir;
  store::testing::BuiltStore built;
  std::vector<Fields> truth;  // ground-truth lines split at tabs
  store::TableSet set;
  store::LvIndexCache cache;
  store::Table typy;
  store::CodeListCollection lists;
  std::string ku;
  const store::LvIndexes& ix() { return cache.get(set); }
  // Ground-truth facts of one kind ("LV", "PAR" ...) of the territory.
  std::vector<Fields> facts(const std::string& kind) const;
};

GeneratedStore& generatedStore();

// The application object of the window tests (made once when none exists).
void ensureApplication();

std::vector<std::string> split(const std::string& s, char sep);

}  // namespace velan::lv::testing
