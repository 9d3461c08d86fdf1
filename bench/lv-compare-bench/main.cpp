// lv-compare-bench [--parcels N] [--seed S] [--runs R]
//
// Generates one territory of N parcels (default 20 000) in the generator's
// versions 1 and 2, builds both into one store, loads them as table sets 1
// and 2 (two-version mode) and picks the LV of both versions with the most
// parcels. Then, R times each (default 10), it times
//   compare: both versions' section rows of that LV, keys, merge and flags,
//   fill:    the comparison plus the two passes into the seven grids,
//   window:  the whole LV comparison window (offscreen),
// and prints the best and mean milliseconds of each, with the number of
// changed records and the grid sizes. The indexes of both sets are built
// once before (the program keeps them beside the table sets); their time is
// printed on its own.
#include <QApplication>
#include <cstdio>
#include <string>

#include "common/bench_territory.h"
#include "compare_lv/lv_comparison.h"
#include "compare_lv/qt/frm_hor_nkn.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "results/version_merge.h"

using namespace velan;
using bench::Clock;
using bench::ms;
using bench::timeIt;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "lv-compare-bench");
  if (!args.ok) return 2;
  const int runs = args.runs;
  try {
    bench::Territory t(args, "velan-lv-compare-bench", true);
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
    std::string largest;
    std::size_t most = 0;
    for (const auto& [lv, rows] : ix1.parcels)
      if ((rows.size() > most || (rows.size() == most && lv < largest)) && !ix2.of(ix2.parcels, lv).empty()) {
        most = rows.size();
        largest = lv;
      }
    std::printf("largest LV %s: %zu / %zu parcel rows\n", largest.c_str(), most, ix2.of(ix2.parcels, largest).size());

    const compare_lv::Version v1{set1, ix1}, v2{set2, ix2};
    timeIt("compare", runs, [&] { (void)compare_lv::SrovnejLV(largest, v1, v2, typy, lists); });
    const compare_lv::LvComparison c = compare_lv::SrovnejLV(largest, v1, v2, typy, lists);
    std::size_t changed = 0;
    for (const results::SectionFlags* f : {&c.f1, &c.f2})
      for (const std::vector<int>* v : {&f->a, &f->b, &f->units, &f->bcd, &f->e, &f->f})
        for (int x : *v) changed += x != results::kSame;
    std::printf("changed records: %zu\n", changed);

    platform::QtTextMeasurer measurer(results::kLvFont);
    compare_lv::HorNkn h(measurer);
    timeIt("fill", runs, [&] {
      h.fill(compare_lv::SrovnejLV(largest, v1, v2, typy, lists), {set1, ix1, typy, lists}, {set2, ix2, typy, lists});
    });
    std::printf("grid rows: A %d  B %d  B1 %d  C %d  D %d  E %d  F %d\n", h.grid(1).rows(), h.grid(2).rows(),
                h.grid(3).rows(), h.grid(4).rows(), h.grid(5).rows(), h.grid(6).rows(), h.grid(7).rows());

    platform::FakeDialogs dialogs;
    results::InertNavigator navigator;
    const std::int32_t lvNumber = std::stoi(largest);
    timeIt("window", runs, [&] {
      compare_lv::FrmHorNkn form(results::WindowContext{data, dialogs, navigator, false}, lvNumber);
      form.show();
      QApplication::processEvents();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
