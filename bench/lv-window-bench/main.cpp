// lv-window-bench [--parcels N] [--seed S] [--runs R] [--vfk FILE]
//
// Generates one territory of N parcels (default 20 000; or reads FILE),
// builds a store from it, loads it as table set 1 and picks the LV with the
// most parcels. Then, R times each (default 10), it times
//   rows:   the section rows of that LV (data routines, indexes built),
//   fill:   rows plus the fill of the seven section grids,
//   window: the whole LV extract window (offscreen): layout, rows, grids,
// and prints the best and mean milliseconds of each, with the grid sizes.
// The indexes of the set are built once before (as the program keeps them
// beside table set 1); their time is printed on its own.
#include <QApplication>
#include <cstdio>
#include <string>

#include "common/bench_territory.h"
#include "lv/lv_extract.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "store/lv_sections.h"

using namespace velan;
using bench::Clock;
using bench::ms;
using bench::timeIt;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const bench::Args args = bench::parseArgs(argc, argv, "lv-window-bench");
  if (!args.ok) return 2;
  const int runs = args.runs;
  try {
    bench::Territory t(args, "velan-lv-window-bench");
    const store::TableSet& set = t.set;
    const store::Table& typy = t.typy;
    const store::CodeListCollection& lists = t.lists;
    std::printf("territory %lld: %d parcels, %d buildings, %d units, %d rights, %d documents\n",
                static_cast<long long>(t.built.territories.at(0)), set.matTabPAR.recordCount(),
                set.matTabBUD.recordCount(), set.matTabJED.recordCount(), set.matTabJPV.recordCount(),
                set.matTabLISTIN.recordCount());

    store::LvIndexCache cache;
    const auto i0 = Clock::now();
    const store::LvIndexes& ix = cache.get(set);
    std::printf("indexes        %8.2f ms (once per loaded version)\n", ms(i0, Clock::now()));
    std::string largest;
    std::size_t most = 0;
    for (const auto& [lv, rows] : ix.parcels)
      if (rows.size() > most || (rows.size() == most && lv < largest)) {
        most = rows.size();
        largest = lv;
      }
    std::printf("largest LV %s: %zu parcel rows\n", largest.c_str(), most);

    timeIt("rows", runs, [&] { (void)store::VyberSekceLV(largest, set, ix, typy, lists); });
    platform::QtTextMeasurer measurer(platform::FontSpec{"MS Sans Serif", 8.0});
    lv::LvExtract x(measurer);
    timeIt("fill", runs, [&] {
      const store::LvSections s = store::VyberSekceLV(largest, set, ix, typy, lists);
      x.NactiLV(largest, s, lv::LvSources{set, ix, typy, lists});
    });
    std::printf("grid rows: A %d  B %d  B1 %d  C %d  D %d  E %d  F %d\n", x.grid(1).rows(), x.grid(2).rows(),
                x.grid(3).rows(), x.grid(4).rows(), x.grid(5).rows(), x.grid(6).rows(), x.grid(7).rows());

    platform::FakeDialogs dialogs;
    std::int32_t lvNumber = std::stoi(largest);
    results::TableDataView data = t.view();
    (void)data.indexes1();  // built once per load, as the program's view does
    results::InertNavigator navigator;
    timeIt("window", runs, [&] {
      lv::NknForm form(results::WindowContext{data, dialogs, navigator, false}, lvNumber);
      form.show();
      QApplication::processEvents();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
