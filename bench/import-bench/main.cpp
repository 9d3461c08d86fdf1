// Phases 1 to 3 of the import (reading, territory split, writing the versions)
// on a large generated exchange file; prints the time of each phase, the
// throughput, the peak memory of the phases against the file's size, and the
// time of `ogrinfo -ro -so -al` on the same file when that program is there.
//
//   import-bench [--file F] [--territories N] [--parcels P] [--keep] [--no-ogrinfo]
//
// Without --file a file of 100 territories of 3 900 parcels each (about
// 300 MB) is generated into the system's temporary folder first.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Peak resident memory of this process in bytes (VmHWM).
long long peakBytes() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      long long kb = 0;
      in >> kb;
      return kb * 1024;
    }
    std::string rest;
    std::getline(in, rest);
  }
  return -1;
}

// Starts a new peak measurement (Linux: clear_refs 5 resets VmHWM).
void resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int territories = 100, parcels = 3900;
  bool keep = false, ogr = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--file" && i + 1 < argc) file = argv[++i];
    else if (a == "--territories" && i + 1 < argc) territories = std::atoi(argv[++i]);
    else if (a == "--parcels" && i + 1 < argc) parcels = std::atoi(argv[++i]);
    else if (a == "--keep") keep = true;
    else if (a == "--no-ogrinfo") ogr = false;
    else {
      std::cerr << "import-bench [--file F] [--territories N] [--parcels P] [--keep] [--no-ogrinfo]\n";
      return 2;
    }
  }
  const fs::path dir = fs::temp_directory_path() / "velan-import-bench";
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  bool generated = false;
  if (file.empty()) {
    velan::vfkgen::Options o;
    o.out = (dir / ("bench-" + std::to_string(territories) + "x" + std::to_string(parcels) + ".vfk")).string();
    o.territories = territories;
    o.parcels = parcels;
    if (!fs::exists(o.out)) {
      std::cout << "generating " << o.out << " ...\n";
      velan::vfkgen::generate(o);
    }
    file = o.out;
    generated = true;
  }
  const double mb = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  std::printf("file %s: %.1f MB\n", file.c_str(), mb);

  resetPeak();
  velan::import::HeadlessProgress progress(nullptr, false);
  velan::import::MemoryProtocol protocol;
  const std::clock_t c0 = std::clock();
  const auto t0 = Clock::now();
  auto data = velan::import::readVfkFile(file, progress, protocol);
  const auto t1 = Clock::now();
  const long long peak1 = peakBytes();
  velan::import::TerritorySplit split(*data, progress, protocol);
  const auto t2 = Clock::now();
  const long long peak2 = peakBytes();
  velan::import::SplitSource source(*data, split);
  velan::import::UlozData(source, {dir / "data", data->versionId(), velan::import::territoryChoices(split)},
                          protocol, &progress);
  const auto t3 = Clock::now();
  const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  const long long peak = peakBytes();

  const double total = seconds(t0, t3);
  int shown = 0;
  for (const std::string& l : protocol.lines())
    if (l.find('|') != std::string::npos && shown++ < 2) std::printf("%s\n", l.c_str());
  std::printf("territories: %zu\n", split.territories().size());
  std::printf("phase 1 (read):  %8.2f s\n", seconds(t0, t1));
  std::printf("phase 2 (split): %8.2f s\n", seconds(t1, t2));
  std::printf("phase 3 (write): %8.2f s\n", seconds(t2, t3));
  std::printf("phases 1-3:      %8.2f s, %.1f MB/s (processor time %.2f s)\n", total, mb / total, cpu);
  std::printf("peak memory after phase 1: %.1f MB, after phase 2: %.1f MB\n", peak1 / 1048576.0,
              peak2 / 1048576.0);
  std::printf("peak memory:     %8.1f MB (%.2f x file)\n", static_cast<double>(peak) / (1024.0 * 1024.0),
              static_cast<double>(peak) / (mb * 1024.0 * 1024.0));

  if (ogr && std::system("command -v ogrinfo > /dev/null 2>&1") == 0) {
    // The driver keeps its own database beside the file; it is built anew
    // for the measurement and removed afterwards.
    const std::string cmd = "OGR_VFK_DB_OVERWRITE=YES ogrinfo -ro -so -al '" + file + "' > /dev/null 2>&1";
    struct rusage before {}, after {};
    getrusage(RUSAGE_CHILDREN, &before);
    const auto o0 = Clock::now();
    const int rc = std::system(cmd.c_str());
    const double o = seconds(o0, Clock::now());
    getrusage(RUSAGE_CHILDREN, &after);
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const double ocpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    std::printf("ogrinfo -ro -so -al: %8.2f s (exit %d, processor time %.2f s); phases 1-3 are %.1f x faster\n", o,
                rc, ocpu, o / total);
    std::error_code ec;
    fs::remove(fs::path(file + ".db"), ec);
    fs::remove(fs::path(file).replace_extension(".db"), ec);
  } else {
    std::printf("ogrinfo: not run\n");
  }
  if (!keep) {
    fs::remove_all(dir / "data");
    if (generated) fs::remove(file);
  }
  return 0;
}
