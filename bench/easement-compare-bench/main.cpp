// easement-compare-bench [--parcels N] [--seed S] [--runs R]
//
// Generates one territory of N parcels (default 20 000) in the generator's
// versions 1 and 2, builds both into one store and loads them as table sets
// 1 and 2 (two-version mode). Then, R times each (default 10), it times
//   rows:    both versions' easement rows of the whole territory,
//   compare: the rows, their keys, the merge, the flags and display order,
//   fill:    the comparison plus the two passes into the section-C grid,
//   window:  the whole easement comparison window (offscreen),
// and prints the best and mean milliseconds of each, with the numbers of
// easement rows and of changed rows and the grid's size. The LV indexes of
// both sets are built once before (the program keeps them beside the table
// sets); their time is printed on its own.
#include <QApplication>
#include <cstdio>
#include <string>

#include "common/bench_territory.h"
#include "compare_easements/easement_comparison.h"
#include "compare_easements/qt/frm_hor_vbr.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/qt/section_window.h"
#include "results/version_merge.h"
#include "store/easements.h"

using namespace velan;
using bench::Clock;
using bench::ms;
using bench::timeIt;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "easement-compare-bench");
  if (!args.ok) return 2;
  const int runs = args.runs;
  try {
    bench::Territory t(args, "velan-easement-compare-bench", true);
    const store::TableSet &set1 = t.set, &set2 = t.set2;
    const store::Table& typy = t.typy;
    const store::CodeListCollection& lists = t.lists;
    std::printf("territory %lld: %d / %d parcels, %d / %d rights, %d / %d documents (versions 1 / 2)\n",
                static_cast<long long>(t.built.territories.at(0)), set1.matTabPAR.recordCount(),
                set2.matTabPAR.recordCount(), set1.matTabJPV.recordCount(), set2.matTabJPV.recordCount(),
                set1.matTabLISTIN.recordCount(), set2.matTabLISTIN.recordCount());
    results::TableDataView data = t.view();
    data.state.strVybrVerze1 = "01.01.24";
    data.state.strVybrVerze2 = "01.01.25";
    const auto i0 = Clock::now();
    const store::LvIndexes& ix1 = data.indexes1();
    const store::LvIndexes& ix2 = data.indexes2();
    std::printf("indexes  %8.2f ms (both versions, once per load)\n", ms(i0, Clock::now()));

    const compare_easements::Version v1{set1, ix1}, v2{set2, ix2};
    timeIt("rows", runs, [&] {
      (void)store::PravaCKU(set1, ix1, typy);
      (void)store::PravaCKU(set2, ix2, typy);
    });
    timeIt("compare", runs, [&] { (void)compare_easements::SrovnejVB(v1, v2, typy); });
    const compare_easements::EasementComparison c = compare_easements::SrovnejVB(v1, v2, typy);
    std::size_t changed = 0;
    for (const auto* v : {&c.v1, &c.v2})
      for (int x : v->flags) changed += x != results::kSame;
    std::printf("easement rows: %d / %d, changed rows: %zu\n", c.v1.count(), c.v2.count(), changed);

    platform::QtTextMeasurer measurer(results::kLvFont);
    compare_easements::HorVb h(measurer);
    timeIt("fill", runs, [&] {
      h.fill(compare_easements::SrovnejVB(v1, v2, typy), {set1, ix1, typy, lists}, {set2, ix2, typy, lists});
    });
    std::printf("grid rows: %d\n", h.grid().rows());

    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    timeIt("window", runs, [&] {
      compare_easements::FrmHorVbr form(results::WindowContext{data, dialogs, navigator, false});
      form.show();
      QApplication::processEvents();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
