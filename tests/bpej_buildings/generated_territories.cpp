/*
 * Builds one generated store per test process on first use and deletes its folder at exit: a
 * generated file and its truth lines are built into a store, the second territory is loaded as
 * table set 1 with the code lists, and `facts` filters the truth lines to that territory.
 */
#include "generated_territories.h"

#include <cstdlib>
#include <unistd.h>

#include "store/loader.h"
#include "support/temp_folder.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::bpej_buildings::testing {

namespace fs = std::filesystem;

std::vector<Fields> GeneratedTerritories::facts(const std::string& kind) const {
  std::vector<Fields> out;
  for (const auto& f : truth)
    if (f[0] == kind && f.size() > 1 && f[1] == ku) out.push_back(f);
  return out;
}

namespace {
GeneratedTerritories* g_store = nullptr;
void removeStore() {
  std::error_code ec;
  fs::remove_all(g_store->dir, ec);
  delete g_store;
}
}  // namespace

GeneratedTerritories& generatedTerritories() {
  // Later calls return the same store, so `atexit` is registered only once.
  if (g_store) return *g_store;
  g_store = new GeneratedTerritories;
  std::atexit(removeStore);
  GeneratedTerritories& g = *g_store;
  g.dir = velan::testing::newTempFolder("velan-bpej-tests-");
  vfkgen::Options o;
  o.out = (g.dir / "gen.vfk").string();
  o.truth = (g.dir / "gen.truth").string();
  o.territories = 3;
  o.parcels = 600;
  o.seed = 11;
  vfkgen::generate(o);
  g.built = store::testing::buildStoreFromVfk(o.out, g.dir / "root");
  g.truth = store::testing::truthLines(o.truth);
  const std::int64_t ku = g.built.territories.at(1);
  g.ku = std::to_string(ku);
  for (const auto& f : g.truth)
    if (f[0] == "KU" && f[1] == g.ku) g.obec = f[4];
  store::NactiVerziKU(g.set, 1, ku, g.built.version, false, {g.built.root, g.built.root});
  store::NactiCiselniky(velan::platform::Location(g.built.dataFolder / "cisel1.dat"), g.lists, store::CodeListFile::Imported);
  return g;
}

}  // namespace velan::bpej_buildings::testing
