// parcel-list-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it and loads it as table set 1. Then, R times each
// (default 10), it times
//   list all:     the grid of the parcel list of every parcel,
//   list filter:  the same for KN land parcels of one land kind,
//   frmSoupPar:   the whole window of every parcel (offscreen),
// and prints the best and mean milliseconds of each.
#include <QApplication>
#include <cstdio>

#include "common/bench_territory.h"
#include "parcels/parcel_list.h"
#include "parcels/qt/frm_soup_par.h"
#include "platform/dialogs_fake.h"
#include "results/parcel_row.h"

using namespace velan;
using bench::timeIt;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "parcel-list-bench");
  if (!args.ok) return 2;
  try {
    bench::Territory t(args, "velan-parcel-list-bench");
    std::printf("territory %lld: %d parcels, %d buildings\n", static_cast<long long>(t.built.territories.at(0)),
                t.set.matTabPAR.recordCount(), t.set.matTabBUD.recordCount());
    results::LinkTargets links = results::LinkTargets::all();
    int rows = 0;
    timeIt("list all", args.runs, [&] {
      platform::GridModel grid(1, results::ParcelCol::kCount);
      rows = parcels::NaplnSeznamParcel(grid, t.set, t.lists, {}, links).listed;
    });
    std::printf("  %d rows\n", rows);
    parcels::SoupParInputs filtered;
    filtered.filter = {1, 2, 2, *t.lists.list("DRUPOZ").find("2"), "", "", ""};
    timeIt("list filter", args.runs, [&] {
      platform::GridModel grid(1, results::ParcelCol::kCount);
      rows = parcels::NaplnSeznamParcel(grid, t.set, t.lists, filtered, links).listed;
    });
    std::printf("  %d rows\n", rows);

    results::TableDataView data = t.view();
    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    navigator.targets = links;
    const results::WindowContext ctx{data, dialogs, navigator, false};
    timeIt("frmSoupPar", args.runs, [&] {
      parcels::FrmSoupPar w(ctx, {});
      w.show();
      QApplication::processEvents();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
