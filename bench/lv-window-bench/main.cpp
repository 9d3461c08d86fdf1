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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "lv/lv_extract.h"
#include "lv/qt/nkn_form.h"
#include "platform/dialogs_fake.h"
#include "platform/qt/qt_text_measurer.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/lv_sections.h"
#include "support/import_testing.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace velan;

namespace {

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

template <class F>
void timeIt(const char* what, int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto a = Clock::now();
    f();
    t.push_back(ms(a, Clock::now()));
  }
  double sum = 0;
  for (double x : t) sum += x;
  std::printf("%-8s best %8.2f ms   mean %8.2f ms   (%d runs)\n", what, *std::min_element(t.begin(), t.end()),
              sum / runs, runs);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  int parcels = 20000, runs = 10;
  std::uint64_t seed = 3;
  std::string vfk;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--parcels" && i + 1 < argc) parcels = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--vfk" && i + 1 < argc) vfk = argv[++i];
    else {
      std::fprintf(stderr, "použití: lv-window-bench [--parcels N] [--seed S] [--runs R] [--vfk SOUBOR]\n");
      return 2;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("velan-lv-window-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  try {
    if (vfk.empty()) {
      vfkgen::Options o;
      o.out = (dir / "bench.vfk").string();
      o.territories = 1;
      o.parcels = parcels;
      o.seed = seed;
      vfkgen::generate(o);
      vfk = o.out;
    }
    const auto built = store::testing::buildStoreFromVfk(vfk, dir / "root");
    store::TableSet set;
    store::NactiVerziKU(set, 1, built.territories.at(0), built.version, false, {built.root, built.root});
    store::Table typy;
    store::NactiTypyPrav(built.dataFolder, typy);
    store::CodeListCollection lists;
    store::NactiCiselniky(built.dataFolder / "cisel1.dat", lists);
    std::printf("territory %lld: %d parcels, %d buildings, %d units, %d rights, %d documents\n",
                static_cast<long long>(built.territories.at(0)), set.matTabPAR.recordCount(),
                set.matTabBUD.recordCount(), set.matTabJED.recordCount(), set.matTabJPV.recordCount(),
                set.matTabLISTIN.recordCount());

    store::LvIndexCache cache;
    const auto i0 = Clock::now();
    const store::LvIndexes& ix = cache.get(set);
    std::printf("indexes  %8.2f ms (once per loaded version)\n", ms(i0, Clock::now()));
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
    results::TableDataView data;
    data.set1 = &set;
    data.typy = &typy;
    data.lists = &lists;
    (void)data.indexes1();  // built once per load, as the program's view does
    results::InertNavigator navigator;
    timeIt("window", runs, [&] {
      lv::NknForm form(results::WindowContext{data, dialogs, navigator, false}, lvNumber);
      form.show();
      QApplication::processEvents();
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(dir);
    return 1;
  }
  fs::remove_all(dir);
  return 0;
}
