// lv-bench --program-dir DIR --territory CODE [--list] [--lv NUMBER]
//
// Reads the data root from the first line of DIR/cesty.dat, loads the newest
// version of the territory into a table set, builds the LV indexes, then
// collects every section of every LV (owners, parcels, RL rows, rights and
// documents, units, BPEJ parts) and prints the time per LV. With --list one
// line per LV follows:
//   LV <number> A=<rows> B=<parcels> BUD=<buildings> JED=<units> B1=<rows> C=<rows> D=<rows> E=<rows> F=<rows>
// With --lv the routines of that one LV are timed one by one (best of 20).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>

#include "store/catalogue.h"
#include "store/codelists.h"
#include "store/loader.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/owners.h"
#include "store/places.h"
#include "store/store_layout.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The data root of the first line of cesty.dat: "\" read as "/", one
// trailing separator dropped, a relative root taken below the program folder.
fs::path dataRoot(const fs::path& programDir) {
  std::ifstream in(programDir / "cesty.dat", std::ios::binary);
  if (!in) throw std::runtime_error("Nelze číst soubor " + (programDir / "cesty.dat").string());
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::replace(line.begin(), line.end(), '\\', '/');
  if (!line.empty() && line.back() == '/') line.pop_back();
  fs::path root(line);
  return root.is_relative() ? programDir / root : root;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path programDir;
  long long code = 0;
  bool list = false;
  std::string oneLv;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--program-dir" && i + 1 < argc) programDir = argv[++i];
    else if (a == "--territory" && i + 1 < argc) code = std::atoll(argv[++i]);
    else if (a == "--list") list = true;
    else if (a == "--lv" && i + 1 < argc) oneLv = argv[++i];
    else {
      std::cerr << "lv-bench --program-dir DIR --territory CODE [--list]\n";
      return 2;
    }
  }
  if (programDir.empty() || code <= 0) {
    std::cerr << "lv-bench --program-dir DIR --territory CODE [--list]\n";
    return 2;
  }
  using namespace velan::store;
  // Freed memory stays with the process for the next result tables, as in
  // the program: the first touch of fresh pages is costly on virtual
  // machines, and the result tables of a large LV take a few megabytes.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  try {
    const fs::path root = dataRoot(programDir);
    const auto places = Places::open(programDir, root);
    const velan::platform::Location data = places->data().here();
    const NewestVersion newest = findNewestVersion(territoryFolder(data, code));
    if (newest.status != NewestVersion::Found) {
      std::cerr << "Katastrální území " << code << " nemá v úložišti žádnou verzi.\n";
      return 1;
    }
    TableSet set;
    const auto t0 = Clock::now();
    NactiVerziKU(set, 1, code, newest.id, false, {programDir, root, places});
    const auto t1 = Clock::now();
    Table typy;
    if (NactiTypyPrav(data, typy) != 0) std::cerr << "Tabulku typů práv nelze načíst; práva nebudou vybrána.\n";
    CodeListCollection lists;
    try {
      NactiCiselniky(data / "cisel1.dat", lists, CodeListFile::Imported);
    } catch (const CodeListError& e) {
      std::cerr << e.what() << "\n";
    }
    const auto t2 = Clock::now();
    const LvIndexes ix = buildLvIndexes(set);
    const auto t3 = Clock::now();

    double total = 0, worst = 0;
    std::string worstLv;
    std::vector<std::string> lines;
    // With --lv only that LV is timed, cold first.
    const std::vector<std::string> none;
    for (const std::string& lv : oneLv.empty() ? ix.lvNumbers : none) {
      const auto a = Clock::now();
      const LvSections s = VyberSekceLV(lv, set, ix, typy, lists);
      const double t = ms(a, Clock::now());
      total += t;
      if (t > worst) {
        worst = t;
        worstLv = lv;
      }
      if (list)
        lines.push_back("LV " + lv + " A=" + std::to_string(s.rowsA()) + " B=" + std::to_string(s.rowsB()) +
                        " BUD=" + std::to_string(ix.of(ix.buildings, lv).size()) + " JED=" +
                        std::to_string(s.rowsUnits()) + " B1=" + std::to_string(s.rowsOfSection("B1", typy)) +
                        " C=" + std::to_string(s.rowsOfSection("C", typy)) + " D=" +
                        std::to_string(s.rowsOfSection("D", typy)) + " E=" + std::to_string(s.rowsE()) +
                        " F=" + std::to_string(s.rowsF()));
    }
    const std::size_t n = oneLv.empty() ? ix.lvNumbers.size() : 0;
    std::printf("territory %06lld version %s: %d parcels, %zu LVs\n", code, newest.id.c_str(),
                std::max(0, set.matTabPAR.lastRecord()), n);
    std::printf("load %.1f ms, right types and code lists %.1f ms, LV indexes %.1f ms\n", ms(t0, t1), ms(t1, t2),
                ms(t2, t3));
    std::printf("per LV: mean %.3f ms, max %.3f ms (LV %s), all LVs %.1f ms\n", n ? total / static_cast<double>(n) : 0.0,
                worst, worstLv.c_str(), total);
    for (const auto& l : lines) std::printf("%s\n", l.c_str());
    if (!oneLv.empty()) {
      // Best of 20 runs of each routine for one LV; the first run apart.
      std::string firsts;
      auto best = [&firsts](auto&& f) {
        double m = 1e30;
        for (int k = 0; k < 20; ++k) {
          const auto a = Clock::now();
          f();
          const double t = ms(a, Clock::now());
          if (k == 0) firsts += " " + std::to_string(t);
          m = std::min(m, t);
        }
        return m;
      };
      Table uv, ob, par, d, e, bo;
      const double tA = best([&] {
        VyberVlastnictvi(oneLv, set, ix, uv);
        DoplnVlastniky(set, uv, ob);
      });
      const double tB = best([&] { ParcelyLV(oneLv, set, ix, par); });
      Table rl;
      const double tR = best([&] { rl = VyberRL(oneLv, set, ix); });
      const double tD = best([&] {
        Table r = rl;
        PravaLV(oneLv, set, ix, typy, lists, ob, r, d, e);
      });
      const double tJ = best([&] { (void)JednotkyLV(oneLv, set, ix); });
      const double tF = best([&] { VyberDilyBPEJ(oneLv, set, ix, bo); });
      std::printf("LV %s: owners %.3f ms, parcels %.3f ms, RL %.3f ms, rights and documents %.3f ms, units %.3f ms, "
                  "BPEJ %.3f ms\n",
                  oneLv.c_str(), tA, tB, tR, tD, tJ, tF);
      std::printf("first runs (ms):%s\n", firsts.c_str());
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
