// parcel-db-bench [--territories N] [--parcels P] [--seed S] [--runs R]
//
// Generates one exchange file of N territories (default 100) of about P
// parcels each (default 5 000), builds a store from it, starts up over it
// as the program does, and times R times (default 3) the command
// "Statistika parcel v databázi": every territory's newest version read and
// counted, and the workbook written. Prints the best and mean seconds and
// the workbook's size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "parcels/database_statistics.h"
#include "platform/dialogs_fake.h"
#include "session/session.h"
#include "session/startup.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

using namespace velan;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  int territories = 100, parcels = 5000, runs = 3;
  std::uint64_t seed = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--territories" && i + 1 < argc) territories = std::atoi(argv[++i]);
    else if (s == "--parcels" && i + 1 < argc) parcels = std::atoi(argv[++i]);
    else if (s == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (s == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "použití: parcel-db-bench [--territories N] [--parcels P] [--seed S] [--runs R]\n");
      return 2;
    }
  }
  const fs::path dir = velan::testing::newTempFolder("velan-parcel-db-bench-");
  struct Remove {
    fs::path d;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(d, ec);
    }
  } remove{dir};
  try {
    fs::create_directories(dir / "program");
    vfkgen::Options o;
    o.out = (dir / "bench.vfk").string();
    o.territories = territories;
    o.parcels = parcels;
    o.seed = seed;
    const auto g0 = Clock::now();
    vfkgen::generate(o);
    const store::testing::BuiltStore built = store::testing::buildStoreFromVfk(o.out, dir / "root");
    fs::remove(o.out);
    std::printf("store of %zu territories built in %.1f s\n", built.territories.size(),
                std::chrono::duration<double>(Clock::now() - g0).count());
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", built.dataFolder / "cisel.dat",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "program" / "cesty.dat") << built.root.string() << "\r\n";
    ui::Session s;
    platform::FakeDialogs dialogs;
    ui::runStartup(s, dir / "program", dialogs);
    double best = 1e9, sum = 0;
    parcels::StatistikaParcelResult res;
    for (int i = 0; i < runs; ++i) {
      const auto a = Clock::now();
      res = parcels::StatistikaParcel({s.places, {}});
      const double t = std::chrono::duration<double>(Clock::now() - a).count();
      best = std::min(best, t);
      sum += t;
      if (!res.ok) {
        std::fprintf(stderr, "%s\n", res.message.c_str());
        return 1;
      }
    }
    std::printf("StatistikaParcel  best %.3f s   mean %.3f s   (%d runs, %d territories, workbook %ju bytes)\n", best,
                sum / runs, runs, res.territories, static_cast<std::uintmax_t>(fs::file_size(res.file)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
