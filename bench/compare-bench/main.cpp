// compare-bench [--parcels N] [--seed S] [--runs R]
//
// Generates one territory of N parcels (default 20 000) in the generator's
// versions 1 and 2, builds both into one store and loads them as table sets
// 1 and 2 (two-version mode). Then, R times each (default 10), it times
// each comparison list of "Časové horizonty":
//   parcels, BPEJ, owners by LV, owners by name, LV list: the listing,
//   and each whole window (offscreen, the listing and its grid),
// and prints the best and mean milliseconds of each with the number of
// listed rows. The LV indexes of both sets are built once before (the
// program keeps them beside the table sets); their time is printed on its
// own.
#include <QApplication>
#include <cstdio>

#include "common/bench_territory.h"
#include "compare/bpej_changes.h"
#include "compare/lv_list_changes.h"
#include "compare/owner_changes.h"
#include "compare/parcel_changes.h"
#include "compare/qt/frm_hor_bpej.h"
#include "compare/qt/frm_hor_par.h"
#include "compare/qt/frm_hor_vla.h"
#include "compare/qt/frm_hor_zm.h"
#include "platform/dialogs_fake.h"

using namespace velan;
using bench::Clock;
using bench::ms;
using bench::timeIt;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "compare-bench");
  if (!args.ok) return 2;
  const int runs = args.runs;
  try {
    bench::Territory t(args, "velan-compare-bench", true);
    const store::TableSet& set1 = t.set;
    const store::TableSet& set2 = t.set2;
    std::printf("territory %lld: %d / %d parcels, %d / %d subjects, %d / %d ownership rows, %d / %d BPEJ parts\n",
                static_cast<long long>(t.built.territories.at(0)), set1.matTabPAR.recordCount(),
                set2.matTabPAR.recordCount(), set1.matTabOPSUB.recordCount(), set2.matTabOPSUB.recordCount(),
                set1.matTabVLA.recordCount(), set2.matTabVLA.recordCount(), set1.matTabBDP.recordCount(),
                set2.matTabBDP.recordCount());

    results::TableDataView data = t.view();
    data.state.strVybrVerze1 = "01.01.09";
    data.state.strVybrVerze2 = "01.01.10";
    data.header = results::headerTextsOf({"3306", "Prachatice"}, {"550094", "Vimperk"},
                                         {std::to_string(t.built.territories.at(0)), "Území"}, "1.1.2009");
    const auto i0 = Clock::now();
    data.indexes1();
    data.indexes2();
    std::printf("indexes        %8.2f ms (both sets, once per load)\n", ms(i0, Clock::now()));
    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    navigator.targets = results::LinkTargets::all();
    const results::WindowContext ctx{data, dialogs, navigator, false};

    std::size_t rows = 0;
    timeIt("parcels", runs, [&] { rows = compare::SrovnejParcely(set1, set2, t.lists).rows.size(); });
    std::printf("  %zu rows\n", rows);
    timeIt("BPEJ", runs, [&] { rows = compare::SrovnejBPEJ(set1, set2).listing.rows.size(); });
    std::printf("  %zu rows\n", rows);
    for (int mode : {compare::kPodleLV, compare::kPodleJmena}) {
      timeIt(mode == compare::kPodleLV ? "owners by LV" : "owners by name", runs, [&] {
        const compare::OwnerVersion v1 = compare::ownersOf(set1, data.indexes1());
        const compare::OwnerVersion v2 = compare::ownersOf(set2, data.indexes2());
        rows = compare::SrovnejVlastniky(v1, v2, t.typy, mode).rows.size();
      });
      std::printf("  %zu rows\n", rows);
    }
    timeIt("LV list", runs, [&] {
      rows = compare::VypisZmenyLV(compare::ZjistiZmenyLV(set1, set2), set1, set2).rows.size();
    });
    std::printf("  %zu rows\n", rows);

    timeIt("frmHorPar", runs, [&] { compare::FrmHorPar w(ctx); });
    timeIt("frmHorBpej", runs, [&] { compare::FrmHorBpej w(ctx); });
    timeIt("frmHorVla", runs, [&] { compare::FrmHorVla w(ctx, compare::kPodleLV); });
    timeIt("frmHorZm", runs, [&] { compare::FrmHorZm w(ctx); });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
