#pragma once
// A generated file of three territories built into a store once per test
// run, with its ground truth; the second territory (whose municipality has
// another name than its parts) loaded as table set 1.
#include <filesystem>
#include <string>
#include <vector>

#include "store/codelists.h"
#include "store/table_set.h"
#include "support/import_testing.h"

namespace velan::bpej_buildings::testing {

using Fields = std::vector<std::string>;

struct GeneratedTerritories {
  std::filesystem::path dir;
  store::testing::BuiltStore built;
  std::vector<Fields> truth;  // ground-truth lines split at tabs
  store::TableSet set;        // the loaded territory
  store::CodeListCollection lists;
  std::string ku;              // its code
  std::string obec;            // its municipality's name
  // Facts of one kind of the loaded territory ("BUD", "PAR" ...).
  std::vector<Fields> facts(const std::string& kind) const;
};

GeneratedTerritories& generatedTerritories();

}  // namespace velan::bpej_buildings::testing
