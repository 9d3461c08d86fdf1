/*
 * Builds, once per test process, a shared fixture: two versions of one generated territory (same
 * seed and size, differing only in version), each imported into a store under a process-specific
 * temporary folder and loaded into its own table set, plus the right types and code lists. Later
 * calls return the same object, and the folder is deleted at program exit. `facts` filters the
 * generator's truth lines, and `fillView` points test data at the loaded sets.
 */
#include "two_version_store.h"

#include <cstdlib>
#include <unistd.h>

#include "store/loader.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::compare_lv::testing {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& s, char sep) { return store::testing::splitText(s, sep); }

std::vector<Fields> TwoVersionStore::facts(int version, const std::string& kind) const {
  std::vector<Fields> out;
  // Field 0 is the fact's kind and field 1 its territory; SUBJ facts are kept from any territory.
  for (const auto& f : version == 1 ? truth1 : truth2)
    if (f[0] == kind && (kind == "SUBJ" || f[1] == ku)) out.push_back(f);
  return out;
}

void TwoVersionStore::fillView(velan::testing::TestData& data) {
  // Pointers into this store, so `data` must not outlive it.
  data.set1 = &set1;
  data.set2 = &set2;
  data.typy = &typy;
  data.lists = &lists;
  data.header.okres = results::boxText("3306", "Prachatice");
  data.header.obec = results::boxText("550094", "Obec");
  data.header.katUz = results::boxText(ku, "Území");
  data.header.datumVerze = "5.3.2009";
  data.header.datumVerze2 = "5.3.2010";
  data.state.blnDveVerze = true;
  data.state.strVybrVerze1 = "05.03.09";
  data.state.strVybrVerze2 = "05.03.10";
}

namespace {
TwoVersionStore* g_store = nullptr;
void removeStore() {
  if (!g_store) return;
  std::error_code ec;
  fs::remove_all(g_store->dir, ec);
  delete g_store;
  g_store = nullptr;
}
}  // namespace

TwoVersionStore& twoVersionStore() {
  if (g_store) return *g_store;
  g_store = new TwoVersionStore;
  std::atexit(removeStore);
  TwoVersionStore& w = *g_store;
  // The process ID keeps concurrent test runs apart; a leftover folder with the same name is
  // cleared first.
  w.dir = fs::temp_directory_path() / ("velan-compare-lv-tests-" + std::to_string(::getpid()));
  fs::remove_all(w.dir);
  fs::create_directories(w.dir);
  for (int v : {1, 2}) {
    vfkgen::Options o;
    o.out = (w.dir / ("gen" + std::to_string(v) + ".vfk")).string();
    o.truth = (w.dir / ("gen" + std::to_string(v) + ".truth")).string();
    o.territories = 1;
    o.parcels = 600;
    o.seed = 11;
    o.version = v;
    const vfkgen::Result r = vfkgen::generate(o);
    (v == 1 ? w.built1 : w.built2) = store::testing::buildStoreFromVfk(o.out, w.dir / "root");
    (v == 1 ? w.truth1 : w.truth2) = store::testing::truthLines(o.truth);
    // Only version 2's changes are kept, each tab-separated line split into fields.
    if (v == 2)
      for (const std::string& c : r.changes) w.changes.push_back(split(c, '\t'));
  }
  const std::int64_t ku = w.built1.territories.at(0);
  w.ku = std::to_string(ku);
  // Both versions are read through version 1's root; the code lists and right types come from its
  // data folder.
  const store::StoreSite site{w.built1.root, w.built1.root};
  store::NactiVerziKU(w.set1, 1, ku, w.built1.version, true, site);
  store::NactiVerziKU(w.set2, 2, ku, w.built2.version, true, site);
  store::NactiTypyPrav(w.built1.dataFolder, w.typy);
  store::NactiCiselniky(w.built1.dataFolder / "cisel1.dat", w.lists);
  return w;
}

}  // namespace velan::compare_lv::testing
