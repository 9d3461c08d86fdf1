#include "support/generated_store_testing.h"

#include <cstdlib>
#include <map>
#include <tuple>
#include <memory>
#include <unistd.h>

#include "store/loader.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::testing {

namespace fs = std::filesystem;

std::vector<Fields> GeneratedStore::facts(const std::string& kind) const {
  std::vector<Fields> out;
  for (const auto& f : truth)
    if (f[0] == kind && (kind == "SUBJ" || f[1] == ku)) out.push_back(f);
  return out;
}

namespace {

using Key = std::tuple<int, std::uint64_t, int>;

std::map<Key, std::unique_ptr<GeneratedStore>>& stores() {
  static auto* all = new std::map<Key, std::unique_ptr<GeneratedStore>>;
  return *all;
}

void removeStores() {
  for (auto& [key, s] : stores()) {
    std::error_code ec;
    fs::remove_all(s->dir, ec);
  }
  stores().clear();
}

}  // namespace

GeneratedStore& generatedStore(const GeneratedOptions& options) {
  auto& slot = stores()[{options.parcels, options.seed, options.territories}];
  if (slot) return *slot;
  if (stores().size() == 1) std::atexit(removeStores);
  slot = std::make_unique<GeneratedStore>();
  GeneratedStore& w = *slot;
  w.dir = fs::temp_directory_path() / ("velan-generated-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(options.parcels) + "-" + std::to_string(options.seed) + "-" +
                                       std::to_string(options.territories));
  fs::remove_all(w.dir);
  fs::create_directories(w.dir);
  vfkgen::Options o;
  o.out = (w.dir / "gen.vfk").string();
  o.truth = (w.dir / "gen.truth").string();
  o.territories = options.territories;
  o.parcels = options.parcels;
  o.seed = options.seed;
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

}  // namespace velan::testing
