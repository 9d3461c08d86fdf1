#pragma once
// What the window benchmarks share: their command line ([--parcels N]
// [--seed S] [--runs R] [--vfk FILE]), one territory generated (or read)
// and built into a store in a temporary folder, loaded as table set 1 with
// its right types and code lists, and the timing of a step over R runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "results/window_context.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/table.h"
#include "store/table_set.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace velan::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Runs f `runs` times and prints the best and the mean milliseconds.
template <class F>
void timeIt(const std::string& what, int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto a = Clock::now();
    f();
    t.push_back(ms(a, Clock::now()));
  }
  double sum = 0;
  for (double x : t) sum += x;
  std::printf("%-14s best %8.2f ms   mean %8.2f ms   (%d runs)\n", what.c_str(), *std::min_element(t.begin(), t.end()),
              sum / runs, runs);
}

struct Args {
  int parcels = 20000;
  int runs = 10;
  std::uint64_t seed = 3;
  std::string vfk;
  bool ok = true;
};

// The command line; ok is false (after the usage on standard error) when
// it holds anything else.
inline Args parseArgs(int argc, char** argv, const char* name) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--parcels" && i + 1 < argc) a.parcels = std::atoi(argv[++i]);
    else if (s == "--seed" && i + 1 < argc) a.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (s == "--runs" && i + 1 < argc) a.runs = std::max(1, std::atoi(argv[++i]));
    else if (s == "--vfk" && i + 1 < argc) a.vfk = argv[++i];
    else {
      std::fprintf(stderr, "použití: %s [--parcels N] [--seed S] [--runs R] [--vfk SOUBOR]\n", name);
      a.ok = false;
    }
  }
  return a;
}

// The territory of the benchmark in its own temporary folder (removed with
// the object); throws what the generator, the import or the loader throw.
// With `twoVersions` the generator's version 2 of the same territory is
// added to the store and loaded as table set 2 (set 1 then loaded as the
// two-version choice loads it).
class Territory {
 public:
  Territory(const Args& a, const char* name, bool twoVersions = false)
      : dir_(velan::testing::newTempFolder(std::string(name) + "-")), twoVersions_(twoVersions) {
    std::string vfk = a.vfk;
    if (vfk.empty()) vfk = generated(a, 1);
    built = store::testing::buildStoreFromVfk(vfk, dir_ / "root");
    const store::StoreSite site{built.root, built.root};
    const std::int64_t ku = built.territories.at(0);
    store::NactiVerziKU(set, 1, ku, built.version, twoVersions, site);
    if (twoVersions) {
      built2 = store::testing::buildStoreFromVfk(generated(a, 2), dir_ / "root");
      store::NactiVerziKU(set2, 2, ku, built2.version, true, site);
    }
    store::NactiTypyPrav(velan::platform::Location(built.dataFolder), typy);
    store::NactiCiselniky(velan::platform::Location(built.dataFolder / "cisel1.dat"), lists, store::CodeListFile::Imported);
  }
  ~Territory() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Territory(const Territory&) = delete;
  Territory& operator=(const Territory&) = delete;

  store::testing::BuiltStore built, built2;
  store::TableSet set, set2;
  store::Table typy;
  store::CodeListCollection lists;

  // The loaded data as the windows read them: set 1 with right types and
  // code lists, and set 2 in two-version mode when there is one.
  results::TableDataView view() const {
    results::TableDataView data;
    data.set1 = &set;
    data.typy = &typy;
    data.lists = &lists;
    if (twoVersions_) {
      data.set2 = &set2;
      data.state.blnDveVerze = true;
    }
    return data;
  }

 private:
  // The generator's file of a version of the benchmark's territory.
  std::string generated(const Args& a, int version) const {
    vfkgen::Options o;
    o.out = (dir_ / ("bench" + std::to_string(version) + ".vfk")).string();
    o.territories = 1;
    o.parcels = a.parcels;
    o.seed = a.seed;
    o.version = version;
    vfkgen::generate(o);
    return o.out;
  }

  std::filesystem::path dir_;
  bool twoVersions_;
};

}  // namespace velan::bench
