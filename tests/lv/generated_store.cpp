#include "generated_store.h"

#include "support/qt_application.h"

#include <QApplication>
#include <cstdlib>
#include <unistd.h>

#include "store/loader.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::lv::testing {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& s, char sep) { return store::testing::splitText(s, sep); }

std::vector<Fields> GeneratedStore::facts(const std::string& kind) const {
  std::vector<Fields> out;
  for (const auto& f : truth)
    if (f[0] == kind && (kind == "SUBJ" || f[1] == ku)) out.push_back(f);
  return out;
}

void ensureApplication() { velan::testing::testApplication(); }

namespace {
GeneratedStore* g_store = nullptr;
void removeStore() {
  if (!g_store) return;
  std::error_code ec;
  fs::remove_all(g_store->dir, ec);
  delete g_store;
  g_store = nullptr;
}
}  // namespace

GeneratedStore& generatedStore() {
  if (g_store) return *g_store;
  g_store = new GeneratedStore;
  std::atexit(removeStore);
  GeneratedStore& w = *g_store;
  w.dir = fs::temp_directory_path() / ("velan-lv-tests-" + std::to_string(::getpid()));
  fs::remove_all(w.dir);
  fs::create_directories(w.dir);
  vfkgen::Options o;
  o.out = (w.dir / "gen.vfk").string();
  o.truth = (w.dir / "gen.truth").string();
  o.territories = 1;
  o.parcels = 400;
  o.seed = 5;
  vfkgen::generate(o);
  w.built = store::testing::buildStoreFromVfk(o.out, w.dir / "root");
  w.truth = store::testing::truthLines(o.truth);
  const std::int64_t ku = w.built.territories.at(0);
  w.ku = std::to_string(ku);
  store::NactiVerziKU(w.set, 1, ku, w.built.version, false, {w.built.root, w.built.root});
  store::NactiTypyPrav(w.built.dataFolder, w.typy);
  store::NactiCiselniky(w.built.dataFolder / "cisel1.dat", w.lists);
  return w;
}

}  // namespace velan::lv::testing
