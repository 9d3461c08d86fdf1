// bpej-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//            [--all-territories T] [--all-parcels P]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it and loads it as table set 1. Then, R times each
// (default 10), it times
//   count:   the BPEJ parts counted per code (the statistics' counting),
//   fill:    counting and the fill of the statistics grid,
//   window:  the whole statistics window bpejsum (offscreen).
// Then it generates a store of T territories of P parcels each (default
// 100 x 5 000; T 0 leaves it out) and times, R times each, the list of all
// territories of one code (the most frequent one):
//   all-read:    the read of the all-territory table "tt.d05",
//   all-window:  the read and the whole window bpejFormAll (offscreen).
// It prints the best and mean milliseconds of each.
#include <QApplication>
#include <cstdio>
#include <map>

#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/qt/bpej_forms.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "common/bench_territory.h"
#include "platform/dialogs_fake.h"
#include "results/all_territory_table.h"
#include "store/columns.h"
#include "support/store_testing.h"
#include "support/temp_folder.h"

using namespace velan;
using bench::timeIt;

namespace {

struct AllArgs {
  int territories = 100;
  int parcels = 5000;
};

// Takes this benchmark's own options out of argv.
AllArgs takeAllArgs(int& argc, char** argv) {
  AllArgs a;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--all-territories" && i + 1 < argc) a.territories = std::atoi(argv[++i]);
    else if (s == "--all-parcels" && i + 1 < argc) a.parcels = std::atoi(argv[++i]);
    else argv[out++] = argv[i];
  }
  argc = out;
  return a;
}

void statistics(const bench::Args& args) {
  bench::Territory t(args, "velan-bpej-bench");
  const store::TableSet& set = t.set;
  std::printf("territory %lld: %d parcels, %d BPEJ parts\n", static_cast<long long>(t.built.territories.at(0)),
              set.matTabPAR.recordCount(), set.matTabBDP.recordCount());

  timeIt("count", args.runs, [&] { (void)bpej_buildings::countBpej(set); });
  platform::GridModel grid(1, 4);
  results::LinkTargets links;
  links.bpej = true;
  timeIt("fill", args.runs,
         [&] { bpej_buildings::fillBpejStatistics(grid, bpej_buildings::countBpej(set), links); });
  std::printf("codes: %d\n", grid.rows() - 2);

  platform::FakeDialogs dialogs;
  results::TableDataView data;
  data.set1 = &set;
  results::InertNavigator navigator;
  navigator.targets.bpej = true;
  timeIt("window", args.runs, [&] {
    bpej_buildings::Bpejsum form(results::WindowContext{data, dialogs, navigator, false});
    form.show();
    QApplication::processEvents();
  });
}

void allTerritories(const bench::Args& args, const AllArgs& all) {
  namespace fs = std::filesystem;
  const fs::path dir = velan::testing::newTempFolder("velan-bpej-bench-all-");
  struct Cleanup {
    fs::path d;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(d, ec);
    }
  } cleanup{dir};
  vfkgen::Options o;
  o.out = (dir / "all.vfk").string();
  o.territories = all.territories;
  o.parcels = all.parcels;
  o.seed = args.seed;
  vfkgen::generate(o);
  const store::testing::BuiltStore built = store::testing::buildStoreFromVfk(o.out, dir / "root");
  fs::remove(o.out);
  const auto places = store::testing::openPlaces(built.root);
  const auto version = results::allTerritoryVersion(*places, results::AllTerritoryKind::Bdp);
  if (!version) throw std::runtime_error("žádná tabulka tt.d05");
  const auto file = results::allTerritoryTableInStore(*places, results::AllTerritoryKind::Bdp, *version);

  // The most frequent code.
  std::map<std::string, int> counts;
  std::int32_t records = 0;
  {
    results::AllTerritoryReader in(file, results::AllTerritoryKind::Bdp);
    while (in.next()) {
      ++records;
      ++counts[std::string(in.fields()[store::col::BDP::BPEJ_KOD])];
    }
  }
  const auto common = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const bpej_buildings::BpejSelection sel = bpej_buildings::BpejSelection::ofCode(std::stoll(common->first));
  std::printf("%d territories x %d parcels: %d BPEJ parts (%lld bytes), code %s in %d parts\n", all.territories,
              all.parcels, records, static_cast<long long>(fs::file_size(file.path())), common->first.c_str(),
              common->second);

  timeIt("all-read", args.runs, [&] { (void)bpej_buildings::readAllTerritoryBpej(file, sel, {}, {}); });
  platform::FakeDialogs dialogs;
  results::TableDataView data;
  results::InertNavigator navigator;
  navigator.targets.parcel = true;
  timeIt("all-window", args.runs, [&] {
    const auto read = bpej_buildings::readAllTerritoryBpej(file, sel, {}, {});
    bpej_buildings::BpejFormAll form(results::WindowContext{data, dialogs, navigator, false}, sel, {}, read);
    form.show();
    QApplication::processEvents();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const AllArgs all = takeAllArgs(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "bpej-bench");
  if (!args.ok) return 2;
  try {
    statistics(args);
    if (all.territories > 0) allTerritories(args, all);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
