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
#include "support/window_context_testing.h"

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
  // The generator's territory of awkward keys last; the two-version store
  // then loads that one.
  bool awkwardLast = false;
  // An anonymised export of format 6.0, as the public ones are: subjects
  // without names, birth numbers or addresses, under long text IDs.
  bool anonymised = false;
  // What real exports hold beside (vfkgen --real-mix): one to three
  // protections a parcel and more.
  bool realMix = false;
};

// Territories of that size and seed; table set 1 holds the first.
GeneratedStore& generatedStore(const GeneratedOptions& options);

// One generated territory in two versions (the generator's version 1 and
// version 2 with its change list), built into one store and loaded as table
// sets 1 and 2 as the two-version choice loads them (with awkwardLast the
// last territory of the file).
//
//   TwoVersionStore& g = twoVersionStore({600, 11});
//   g.changes   // {ku, kind, object, detail} of every change of version 2
//   g.facts(2, "PAR")
struct TwoVersionStore {
  std::filesystem::path dir;
  store::testing::BuiltStore built1, built2;
  std::vector<Fields> truth1, truth2;  // ground-truth lines split at tabs
  std::vector<Fields> changes;         // ku, kind, object, detail (of the territory loaded)
  store::TableSet set1, set2;
  store::LvIndexCache cache1, cache2;
  store::Table typy;
  store::CodeListCollection lists;
  std::string ku;
  const store::LvIndexes& ix1() { return cache1.get(set1); }
  const store::LvIndexes& ix2() { return cache2.get(set2); }
  // Ground-truth facts of one kind ("LV", "PAR" ...) of the territory in
  // version 1 or 2 (subjects "SUBJ" of every territory).
  std::vector<Fields> facts(int version, const std::string& kind) const;
  // The changes of one kind ("parcel-split" ...).
  std::vector<Fields> changesOf(const std::string& kind) const;
  // A window's data view over both versions: header texts and the two
  // versions "05.03.09" and "05.03.10" chosen.
  void fillView(TestData& data);
};
TwoVersionStore& twoVersionStore(const GeneratedOptions& options);

}  // namespace velan::testing
