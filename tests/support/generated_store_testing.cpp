/*
 * Builds stores from generated exchange files once per test program and caches them in maps keyed
 * by every option, so later calls with the same options reuse the built store. generate() writes a
 * file and its ground truth into a temporary folder. The import then builds them into dir/root,
 * after which one territory is loaded as table sets, along with the right-type table and the code
 * lists. The two-version variant imports both generated versions into the same root and keeps
 * version 2's change lines for the loaded territory. The first store made in each map registers an
 * exit handler that removes the folders.
 */
#include "support/generated_store_testing.h"

#include <cstdlib>
#include <map>
#include <tuple>
#include <memory>

#include "store/loader.h"
#include "support/temp_folder.h"
#include "support/truth_testing.h"
#include "vfkgen.h"

namespace velan::testing {

namespace fs = std::filesystem;

namespace {

// Keeps lines whose first field is `kind`; "SUBJ" lines are kept for every territory, while other
// kinds also need field 1 to equal `ku`.
std::vector<Fields> factsOf(const std::vector<Fields>& truth, const std::string& ku, const std::string& kind) {
  std::vector<Fields> out;
  for (const auto& f : truth)
    if (f[0] == kind && (kind == "SUBJ" || f[1] == ku)) out.push_back(f);
  return out;
}

// The generator's file and ground truth of one version in `dir`.
vfkgen::Result generate(const fs::path& dir, const GeneratedOptions& options, int version, std::string& vfk,
                        std::string& truth) {
  vfkgen::Options o;
  // Names carry the version ("gen1.vfk", "gen2.truth"), so both versions can share one folder.
  o.out = vfk = (dir / ("gen" + std::to_string(version) + ".vfk")).string();
  o.truth = truth = (dir / ("gen" + std::to_string(version) + ".truth")).string();
  o.territories = options.territories;
  o.parcels = options.parcels;
  o.seed = options.seed;
  o.version = version;
  o.awkwardLast = options.awkwardLast;
  o.realMix = options.realMix;
  // An anonymised export is always written in format 6.0; otherwise the generator's own format
  // stands.
  if (options.anonymised) {
    o.anonymised = true;
    o.format = vfkgen::Format::V60;
  }
  return vfkgen::generate(o);
}

}  // namespace

std::vector<Fields> GeneratedStore::facts(const std::string& kind) const { return factsOf(truth, ku, kind); }

std::vector<Fields> TwoVersionStore::facts(int version, const std::string& kind) const {
  // Any version other than 1 reads version 2's truth.
  return factsOf(version == 1 ? truth1 : truth2, ku, kind);
}

std::vector<Fields> TwoVersionStore::changesOf(const std::string& kind) const {
  std::vector<Fields> out;
  // Lines with a single field have no kind and are skipped.
  for (const auto& c : changes)
    if (c.size() > 1 && c[1] == kind) out.push_back(c);
  return out;
}

// The view points into this store, which stays in its map until exit, so the pointers outlive any
// test.
void TwoVersionStore::fillView(TestData& data) {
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

using Key = std::tuple<int, std::uint64_t, int, bool, bool, bool>;

std::map<Key, std::unique_ptr<GeneratedStore>>& stores() {
  // Never deleted, so the map survives static destruction and removeStores can still walk it at
  // exit.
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
  // operator[] inserts an empty slot on a first call, and options differing in any field get a
  // store of their own.
  auto& slot = stores()[{options.parcels, options.seed, options.territories, options.awkwardLast, options.anonymised, options.realMix}];
  if (slot) return *slot;
  // Size 1 right after the insertion means this is the map's first store, so the handler is
  // registered once.
  if (stores().size() == 1) std::atexit(removeStores);
  slot = std::make_unique<GeneratedStore>();
  GeneratedStore& w = *slot;
  w.dir = newTempFolder("velan-generated-");
  std::string vfk, truth;
  generate(w.dir, options, 1, vfk, truth);
  w.built = store::testing::buildStoreFromVfk(vfk, w.dir / "root");
  w.truth = store::testing::truthLines(truth);
  // Table set 1 holds the import's first territory; at() throws where the file held none.
  const std::int64_t ku = w.built.territories.at(0);
  w.ku = std::to_string(ku);
  store::NactiVerziKU(w.set, 1, ku, w.built.version, false, {w.built.root, w.built.root});
  store::NactiTypyPrav(platform::Location(w.built.dataFolder), w.typy);
  store::NactiCiselniky(platform::Location(w.built.dataFolder / "cisel1.dat"), w.lists, store::CodeListFile::Imported);
  return w;
}

}  // namespace velan::testing

namespace velan::testing {

namespace {

std::map<Key, std::unique_ptr<TwoVersionStore>>& twoVersionStores() {
  static auto* all = new std::map<Key, std::unique_ptr<TwoVersionStore>>;
  return *all;
}

void removeTwoVersionStores() {
  for (auto& [key, s] : twoVersionStores()) {
    std::error_code ec;
    fs::remove_all(s->dir, ec);
  }
  twoVersionStores().clear();
}

}  // namespace

TwoVersionStore& twoVersionStore(const GeneratedOptions& options) {
  auto& slot = twoVersionStores()[{options.parcels, options.seed, options.territories, options.awkwardLast, options.anonymised, options.realMix}];
  if (slot) return *slot;
  if (twoVersionStores().size() == 1) std::atexit(removeTwoVersionStores);
  slot = std::make_unique<TwoVersionStore>();
  TwoVersionStore& w = *slot;
  w.dir = newTempFolder("velan-two-versions-");
  // Both versions are imported into the same root, so one store holds versions 1 and 2.
  for (int v : {1, 2}) {
    std::string vfk, truth;
    const vfkgen::Result r = generate(w.dir, options, v, vfk, truth);
    (v == 1 ? w.built1 : w.built2) = store::testing::buildStoreFromVfk(vfk, w.dir / "root");
    (v == 1 ? w.truth1 : w.truth2) = store::testing::truthLines(truth);
    // Change lines are tab-split as {ku, kind, object, detail}.
    if (v == 2)
      for (const std::string& c : r.changes) w.changes.push_back(store::testing::splitText(c, '\t'));
  }
  // With awkwardLast the last territory is loaded, which is where the generator puts the awkward
  // keys.
  const std::int64_t ku = options.awkwardLast ? w.built1.territories.back() : w.built1.territories.at(0);
  w.ku = std::to_string(ku);
  // Only changes of the loaded territory remain.
  std::erase_if(w.changes, [&](const Fields& c) { return c.at(0) != w.ku; });
  const store::StoreSite site{w.built1.root, w.built1.root};
  store::NactiVerziKU(w.set1, 1, ku, w.built1.version, true, site);
  store::NactiVerziKU(w.set2, 2, ku, w.built2.version, true, site);
  store::NactiTypyPrav(platform::Location(w.built1.dataFolder), w.typy);
  store::NactiCiselniky(platform::Location(w.built1.dataFolder / "cisel1.dat"), w.lists, store::CodeListFile::Imported);
  return w;
}

}  // namespace velan::testing
