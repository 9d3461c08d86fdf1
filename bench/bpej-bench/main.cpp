// bpej-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it and loads it as table set 1. Then, R times each
// (default 10), it times
//   count:   the BPEJ parts counted per code (the statistics' counting),
//   fill:    counting and the fill of the statistics grid,
//   window:  the whole statistics window bpejsum (offscreen),
// and prints the best and mean milliseconds of each.
#include <QApplication>
#include <cstdio>

#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "common/bench_territory.h"
#include "platform/dialogs_fake.h"

using namespace velan;
using bench::timeIt;

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "bpej-bench");
  if (!args.ok) return 2;
  try {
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
