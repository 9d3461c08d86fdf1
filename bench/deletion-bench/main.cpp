// The version maintenance commands over a store of many territories with
// many versions each, as a script runs them (`build-store --list-versions`
// and `build-store --keep K`): this build's tools, and, given --before, the
// same commands of another build's tools on the same store, paired run by
// run (the order alternates). Prints, per command and build, the median
// wall time, processor time (user + system) and peak memory of the
// process, and the ratios of this build to the other: the median of the
// paired ratios with their least and greatest.
//
//   deletion-bench [--territories N] [--parcels P] [--versions V] [--keep K] [--runs R]
//                  [--before BIN_FOLDER] [--keep-files]
//
// The store: a file of N territories (default 100) of P parcels each
// (default 150) with the record mix of real exports (vfkgen --real-mix) is
// imported by this build's build-store --new; then each territory's
// version is copied under V - 1 older dates (default V = 8), so every
// territory holds V whole versions. `--keep K` (default 3) runs on a fresh
// copy of that store each time (the copy, written out, is not timed);
// `--delete-dates 03.03.25` (every territory's newest) likewise; `--list-versions`
// writes only the marking list and runs on the store as it stands. Each
// command's runs come one after another, a warm-up run of each build first.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/child_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Run = velan::bench::ChildRun;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::uintmax_t folderBytes(const fs::path& dir) {
  std::uintmax_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

int usage() {
  std::cerr << "deletion-bench [--territories N] [--parcels P] [--versions V] [--keep K] [--runs R]\n"
               "               [--before BIN_FOLDER] [--keep-files]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int territories = 100, parcels = 150, versions = 8, keep = 3, runs = 5;
  fs::path before;
  bool keepFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto number = [&](int& into) {
      if (i + 1 >= argc) return false;
      into = std::atoi(argv[++i]);
      return into > 0;
    };
    if (a == "--territories") {
      if (!number(territories)) return usage();
    } else if (a == "--parcels") {
      if (!number(parcels)) return usage();
    } else if (a == "--versions") {
      if (!number(versions) || versions > 99) return usage();
    } else if (a == "--keep") {
      if (!number(keep)) return usage();
    } else if (a == "--runs") {
      if (!number(runs)) return usage();
    } else if (a == "--before" && i + 1 < argc) {
      before = argv[++i];
    } else if (a == "--keep-files") {
      keepFiles = true;
    } else {
      return usage();
    }
  }
  const fs::path after = VELAN_BIN_DIR;
  if (!before.empty() && !fs::exists(before / "build-store")) {
    std::cerr << "No build-store in " << before << ".\n";
    return 2;
  }

  const fs::path dir = velan::testing::newTempFolder("velan-deletion-bench-");
  const fs::path prog = dir / "prog", root = dir / "root", data = root / "data", base = dir / "base";
  fs::create_directories(prog);
  fs::create_directories(data);
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data / "cisel.dat");
  std::ofstream(data / "cisel1.dat").close();
  std::ofstream(prog / "cesty.dat", std::ios::binary) << root.string() << "\r\n";

  // The store.
  const fs::path vfk = dir / "store.vfk", said = dir / "said.txt";
  const std::string gen = (after / "vfkgen").string() + " --out " + vfk.string() + " --territories " +
                          std::to_string(territories) + " --parcels " + std::to_string(parcels) +
                          " --seed 1 --real-mix --version 2";
  if (velan::bench::runChild(gen, said).exitCode != 0 ||
      velan::bench::runChild((after / "build-store").string() + " --program-dir " + prog.string() + " --new " + vfk.string(), said)
              .exitCode != 0) {
    std::cerr << "The store could not be built; see " << said << ".\n";
    return 1;
  }
  fs::remove(vfk);
  int folders = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string code = e.path().filename().string();
    if (!e.is_directory() || code.size() != 6) continue;
    ++folders;
    // Its one version, 03.03.25, copied under older dates: 01.01.24 on.
    for (const auto& f : fs::directory_iterator(e.path())) {
      const std::string name = f.path().filename().string();
      if (name.size() != 1 + 6 + 6 + 4) continue;
      for (int k = 1; k < versions; ++k) {
        char id[8];
        std::snprintf(id, sizeof id, "2401%02d", k);
        fs::copy_file(f.path(), e.path() / (name.substr(0, 1) + id + name.substr(7)));
      }
    }
  }
  fs::copy(root, base, fs::copy_options::recursive);
  std::printf("store: %d territories of %d parcels, %d versions each, %.1f MB\n", folders, parcels, versions,
              static_cast<double>(folderBytes(data)) / 1e6);

  struct Build {
    const char* name;
    fs::path bin;
  };
  std::vector<Build> builds{{"this build", after}};
  if (!before.empty()) builds.push_back({"before", before});
  struct Command {
    std::string name, args;
    bool fresh;  // on a fresh copy of the store
  };
  const std::vector<Command> commands{{"--list-versions", "--list-versions", false},
                                      {"--keep " + std::to_string(keep), "--keep " + std::to_string(keep), true},
                                      // Every territory's newest version by its date: each then opens at
                                      // an older one, so the tables over all territories are checked.
                                      {"--delete-dates 03.03.25", "--delete-dates 03.03.25", true}};
  // results[command][build]: the runs after the warm-up.
  std::map<std::string, std::map<std::string, std::vector<Run>>> results;
  bool failed = false;
  for (const Command& c : commands)
    for (int r = 0; r <= runs; ++r)
      for (std::size_t b = 0; b < builds.size(); ++b) {
        // The order of the builds alternates run by run.
        const Build& build = builds[r % 2 == 0 ? b : builds.size() - 1 - b];
        if (c.fresh) {
          fs::remove_all(root);
          fs::copy(base, root, fs::copy_options::recursive);
          // Written out, as a store that stands is, before the run.
          ::sync();
        }
        const Run one = velan::bench::runChild((build.bin / "build-store").string() + " --program-dir " + prog.string() + " " + c.args,
                            said);
        if (one.exitCode != 0) {
          std::cerr << build.name << " " << c.name << " exited with " << one.exitCode << "; see " << said << ".\n";
          failed = true;
        }
        if (r > 0) results[c.name][build.name].push_back(one);
      }

  for (const Command& c : commands) {
    std::printf("\n%s (%d runs each)\n", c.name.c_str(), runs);
    std::printf("  %-11s %10s %10s %12s\n", "build", "wall s", "cpu s", "peak MiB");
    for (const Build& b : builds) {
      std::vector<double> wall, cpu, peak;
      for (const Run& one : results[c.name][b.name]) {
        wall.push_back(one.seconds);
        cpu.push_back(one.cpu);
        peak.push_back(one.peakMb);
      }
      std::printf("  %-11s %10.3f %10.3f %12.1f\n", b.name, median(wall), median(cpu), median(peak));
    }
    if (builds.size() == 2) {
      std::vector<double> wall, cpu;
      const auto& a = results[c.name][builds[0].name];
      const auto& o = results[c.name][builds[1].name];
      for (std::size_t i = 0; i < a.size() && i < o.size(); ++i) {
        wall.push_back(a[i].seconds / o[i].seconds);
        cpu.push_back(a[i].cpu / o[i].cpu);
      }
      std::printf("  this build / before: wall %.3f (%.3f to %.3f), cpu %.3f (%.3f to %.3f)\n", median(wall),
                  *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
                  median(cpu), *std::min_element(cpu.begin(), cpu.end()), *std::max_element(cpu.begin(), cpu.end()));
    }
  }
  if (keepFiles)
    std::printf("\nfiles kept in %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return failed ? 1 : 0;
}
