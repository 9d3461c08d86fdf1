#pragma once
// A generated territory (or several) (tools/vfkgen) built into a store
// through the import, the first loaded as table set 1, with its ground
// truth; built once per test program for each size, seed and territory
// count, removed at exit.
//
//   const GeneratedStore& g = generatedStore({400, 5});
//   g.set.matTabPAR ...        g.facts("PAR")  // ground truth of the territory
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/import_testing.h"

namespace velan::testing {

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
  // Ground-truth facts of one kind ("LV", "PAR" ...) of the territory
  // (subjects "SUBJ" of every territory).
  std::vector<Fields> facts(const std::string& kind) const;
};

struct GeneratedOptions {
  int parcels = 400;
  std::uint64_t seed = 5;
  int territories = 1;
};

// Territories of that size and seed; table set 1 holds the first.
GeneratedStore& generatedStore(const GeneratedOptions& options);

}  // namespace velan::testing
