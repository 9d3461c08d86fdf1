// parcel-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it and loads it as table set 1. Then, R times each
// (default 10), it times
//   stats:   the statistics of the territory and the rows of their grid,
//   psum:    the whole statistics window (offscreen),
//   info:    the parcel information of the last parcel of the table (the
//            longest look-up) and of a parcel on the LV with the most owners,
//   pForm:   the whole parcel window of each of the two (offscreen),
// and prints the best and mean milliseconds of each.
#include <QApplication>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "common/bench_territory.h"
#include "parcels/parcel_info.h"
#include "parcels/parcel_statistics.h"
#include "parcels/qt/p_form.h"
#include "parcels/qt/psum.h"
#include "platform/dialogs_fake.h"
#include "store/columns.h"
#include "store/parcel_keys.h"

using namespace velan;
using bench::Clock;
using bench::ms;
using bench::timeIt;

namespace {

// The designation of a PAR row.
std::string designation(const store::Table& par, int r) {
  using P = store::col::PAR;
  return store::ParCisText(store::DruhCislaPar(par, r), par.get(P::KMENOVE_CISLO_PAR, r),
                           par.get(P::PODDELENI_CISLA_PAR, r), par.get(P::DIL_PARCELY, r));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "parcel-bench");
  if (!args.ok) return 2;
  const int runs = args.runs;
  try {
    bench::Territory t(args, "velan-parcel-bench");
    const store::TableSet& set = t.set;
    const store::Table& typy = t.typy;
    const store::CodeListCollection& lists = t.lists;
    const auto& built = t.built;
    std::printf("territory %lld: %d parcels, %d buildings, %d LVs, %d ownership rows\n",
                static_cast<long long>(built.territories.at(0)), set.matTabPAR.recordCount(),
                set.matTabBUD.recordCount(), set.matTabTEL.recordCount(), set.matTabVLA.recordCount());

    results::TableDataView data;
    data.set1 = &set;
    data.typy = &typy;
    data.lists = &lists;
    data.header = results::headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"},
                                         {std::to_string(built.territories.at(0)), "Území"}, "5.3.2009");
    const auto i0 = Clock::now();
    const store::LvIndexes& ix = data.indexes1();
    std::printf("indexes        %8.2f ms (once per loaded version)\n", ms(i0, Clock::now()));
    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    navigator.targets = results::LinkTargets::all();
    const results::WindowContext ctx{data, dialogs, navigator, false};

    std::size_t rows = 0;
    timeIt("stats", runs, [&] {
      const parcels::StatistikaKU s = parcels::spocitejStatistiku(set, typy);
      rows = parcels::statisticsRows(s, lists, ',').size();
    });
    std::printf("statistics grid: %zu rows\n", rows);
    timeIt("psum window", runs, [&] {
      parcels::Psum w(ctx);
      w.show();
      QApplication::processEvents();
    });

    // The last parcel of the table, and a parcel of the LV with the most owners.
    const int last = set.matTabPAR.lastRecord();
    std::map<std::string, int> ownersOf;
    for (int r = 1; r <= set.matTabVLA.lastRecord(); ++r) ++ownersOf[set.matTabVLA.get(store::col::VLA::CISLO_LV, r)];
    int most = last;
    int mostOwners = -1;
    for (int r = 1; r <= last; ++r) {
      const int n = ownersOf[set.matTabPAR.get(store::col::PAR::CISLO_LV, r)];
      if (n > mostOwners) {
        mostOwners = n;
        most = r;
      }
    }
    for (const auto& [label, row] : {std::pair{std::string("last"), last}, std::pair{std::string("most owners"), most}}) {
      const std::string d = designation(set.matTabPAR, row);
      std::size_t owners = 0;
      timeIt("info " + label, runs, [&] { owners = parcels::parcelInfo(d, set, ix, typy, lists).owners.size(); });
      timeIt("pForm " + label, runs, [&] {
        parcels::PForm w(ctx, d);
        w.show();
        QApplication::processEvents();
      });
      std::printf("  parcel %s (row %d): %zu owner rows\n", d.c_str(), row, owners);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
