// The owner search over all territories (vlaFormAll) on a generated store:
// by default 100 territories whose subject table "tt.d06" holds about
// 1 000 000 subjects. Prints, for a few search texts, the hits, the time of
// the search with the file in the page cache (best and mean of R runs) and
// the peak memory of a process that does nothing but the search, beside the
// size of the file.
//
//   owner-search-bench [--territories N] [--parcels P] [--subjects S] [--seed X] [--runs R] [--keep]
//
// The generator's territories are imported as the program imports them;
// their "tt.d06" then holds a few thousand subjects. To reach S subjects the
// table is written again with its records repeated, each repetition under
// subject IDs of its own (partner references following them), so that the
// mix of kinds, names and joint ownerships stays that of the generated
// territories.
//
// --keep leaves the searched table in the temporary folder and names it.
// Run on its own (`--search FILE TEXT`) it searches once and prints hits,
// milliseconds and the peak resident memory of the process in kB.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "owners/owner_search_all.h"
#include "results/all_territory_table.h"
#include "store/columns.h"
#include "store/store_layout.h"
#include "support/all_territory_testing.h"
#include "support/import_testing.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using O = velan::store::col::OPSUB;

namespace {

using velan::store::testing::putI32;
using velan::store::testing::putU16;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Peak resident memory of this process in kB (VmHWM).
long peakKb() {
  std::ifstream in("/proc/self/status");
  for (std::string l; std::getline(in, l);)
    if (l.rfind("VmHWM:", 0) == 0) return std::atol(l.c_str() + 6);
  return -1;
}

int searchOnce(const fs::path& file, const std::string& text) {
  const auto a = Clock::now();
  const velan::owners::AllOwnerSearch found = velan::owners::searchAllTerritories(velan::platform::Location(file), text);
  const double t = ms(a, Clock::now());
  std::printf("%zu %zu %.3f %ld\n", found.rows.size(), found.matched, t, peakKb());
  return 0;
}

// The records of the store's subject table, raw.
std::vector<std::vector<std::string>> readSubjects(const fs::path& file) {
  std::vector<std::vector<std::string>> out;
  velan::results::AllTerritoryReader in(velan::platform::Location(file), velan::results::AllTerritoryKind::Opsub);
  while (in.next()) out.emplace_back(in.fields().begin(), in.fields().end());
  return out;
}

// Writes `copies` repetitions of the records as one 33-field table; copy j
// (from 1) appends j to every subject ID and partner reference.
std::uintmax_t writeWidened(const fs::path& file, const std::vector<std::vector<std::string>>& records, int copies) {
  std::ofstream out(file, std::ios::binary);
  std::string head;
  putI32(head, velan::results::AllTerritoryReader::kOpsubFields - 1);
  putI32(head, static_cast<std::int32_t>(records.size() * static_cast<std::size_t>(copies)));
  out << head;
  std::string buf;
  for (int j = 0; j < copies; ++j) {
    const std::string suffix = j == 0 ? std::string() : std::to_string(j);
    for (const auto& r : records) {
      buf.clear();
      for (std::size_t c = 0; c < r.size(); ++c) {
        const bool id = c == O::ID || c == O::ID_JE_1_PARTNER_BSM || c == O::ID_JE_2_PARTNER_BSM;
        const std::string v = id && !r[c].empty() ? r[c] + suffix : r[c];
        putU16(buf, v.size());
        buf += v;
      }
      out << buf;
    }
  }
  out.close();
  return fs::file_size(file);
}

struct Run {
  std::size_t rows = 0, matched = 0;
  double ms = 0;
  long peakKb = 0;
};

// One search in a fresh process of this program.
Run runChild(const fs::path& self, const fs::path& file, const std::string& text) {
  const std::string cmd = "'" + self.string() + "' --search '" + file.string() + "' '" + text + "'";
  Run r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  if (std::fscanf(p, "%zu %zu %lf %ld", &r.rows, &r.matched, &r.ms, &r.peakKb) != 4) r.ms = -1;
  ::pclose(p);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--search") return searchOnce(argv[2], argv[3]);
  int territories = 100, parcels = 300, runs = 5;
  long subjects = 1000000;
  std::uint64_t seed = 7;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--territories" && i + 1 < argc) territories = std::max(1, std::atoi(argv[++i]));
    else if (s == "--parcels" && i + 1 < argc) parcels = std::max(1, std::atoi(argv[++i]));
    else if (s == "--subjects" && i + 1 < argc) subjects = std::max(1L, std::atol(argv[++i]));
    else if (s == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (s == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (s == "--keep") keep = true;
    else {
      std::fprintf(stderr,
                   "použití: %s [--territories N] [--parcels P] [--subjects S] [--seed X] [--runs R] [--keep]\n",
                   argv[0]);
      return 1;
    }
  }
  const fs::path dir = velan::testing::newTempFolder("owner-search-bench-");
  int status = 0;
  try {
    velan::vfkgen::Options o;
    o.out = (dir / "bench.vfk").string();
    o.territories = territories;
    o.parcels = parcels;
    o.seed = seed;
    velan::vfkgen::generate(o);
    const auto built = velan::store::testing::buildStoreFromVfk(o.out, dir / "root");
    fs::remove(o.out);
    const fs::path stored =
        velan::store::allTerritoryTablePath(velan::platform::Location(built.dataFolder), 6, "").path();
    const auto records = readSubjects(stored);
    if (records.empty()) throw std::runtime_error("the store's subject table is empty");
    const int copies = static_cast<int>(std::max<long>(1, (subjects + static_cast<long>(records.size()) / 2) /
                                                              static_cast<long>(records.size())));
    const fs::path file = dir / "tt.d06";
    const std::uintmax_t bytes = writeWidened(file, records, copies);
    std::printf("store: %d territories of %d parcels, %zu subjects in its tt.d06\n", territories, parcels,
                records.size());
    std::printf("searched: tt.d06 of %zu subjects (%d repetitions), %.1f MB\n", records.size() * copies, copies,
                static_cast<double>(bytes) / 1e6);

    const fs::path self = fs::read_symlink("/proc/self/exe");
    runChild(self, file, "");  // into the page cache
    std::printf("%-10s %9s %9s %10s %10s %10s\n", "text", "rows", "matched", "best ms", "mean ms", "peak MB");
    for (const std::string text : {"Qqq", "Novák", "Nov", "N"}) {
      std::vector<Run> r;
      for (int i = 0; i < runs; ++i) r.push_back(runChild(self, file, text));
      double sum = 0, best = r[0].ms;
      long peak = 0;
      for (const Run& x : r) {
        sum += x.ms;
        best = std::min(best, x.ms);
        peak = std::max(peak, x.peakKb);
      }
      std::printf("%-10s %9zu %9zu %10.1f %10.1f %10.1f\n", text.empty() ? "(empty)" : ("\"" + text + "\"").c_str(),
                  r[0].rows, r[0].matched, best, sum / runs, static_cast<double>(peak) / 1024.0);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = 1;
  }
  std::error_code ec;
  if (keep && status == 0) {
    fs::remove_all(dir / "root", ec);
    std::printf("kept: %s\n", (dir / "tt.d06").c_str());
  } else {
    fs::remove_all(dir, ec);
  }
  return status;
}
