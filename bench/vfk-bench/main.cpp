// Reads an exchange file (phase 1) and splits it by territory (phase 2), then
// prints the time of each phase, the peak memory of the process and the
// throughput. For example, on a generated file of about 300 MB:
//   vfkgen --out big.vfk --territories 100 --parcels 5000
//   vfk_bench big.vfk
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/vfk_reader.h"

using namespace velan::import;

namespace {
// Processor time of the process so far (user and system), seconds: on a
// busy machine it shows the work better than the wall clock.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "vfk_bench SOUBOR.vfk [...]\n";
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    HeadlessProgress progress(nullptr, false);
    NullProtocol protocol;
    VfkReadOptions options;
    options.askContinue = [](std::string_view, std::string_view) { return true; };
    try {
      const double c0 = cpuSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      auto data = readVfkFile(path, progress, protocol, options);
      const auto t1 = std::chrono::steady_clock::now();
      TerritorySplit split(*data, progress, protocol);
      const auto t2 = std::chrono::steady_clock::now();
      const double cpu = cpuSeconds() - c0;
      const double p1 = std::chrono::duration<double>(t1 - t0).count();
      const double p2 = std::chrono::duration<double>(t2 - t1).count();
      std::size_t records = 0;
      for (int b = 1; b <= block::kCount; ++b) records += data->block(b).size();
      std::printf("file %s: %.1f MB, %zu records, %zu territories\n", path.filename().c_str(), mb, records,
                  split.territories().size());
      std::printf("phase 1 (read):  %.3f s, %.1f MB/s\n", p1, mb / p1);
      std::printf("phase 2 (split): %.3f s\n", p2);
      std::printf("phases 1+2:      %.3f s, %.1f MB/s\n", p1 + p2, mb / (p1 + p2));
      std::printf("processor time:  %.3f s, %.1f MB per processor second\n", cpu, mb / cpu);
      std::printf("peak memory:     %.1f MB (%.0f %% of the file)\n", peakMegabytes(), peakMegabytes() / mb * 100.0);
      // One territory's records, as the version writer asks for them.
      const auto t3 = std::chrono::steady_clock::now();
      std::size_t cells = 0;
      if (!split.territories().empty())
        for (int b = 1; b <= 14; ++b)
          for (std::uint32_t r : split.records(0, b)) cells += data->block(b).record(r).size();
      const auto t4 = std::chrono::steady_clock::now();
      std::printf("first territory's records decoded: %zu fields in %.3f s; peak memory now %.1f MB\n", cells,
                  std::chrono::duration<double>(t4 - t3).count(), peakMegabytes());
    } catch (const VfkError& e) {
      std::printf("refused: %s\n", e.what());
      return 1;
    }
  }
  return 0;
}
