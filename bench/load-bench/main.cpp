// Loads the newest version of the largest territory of a store into table
// set 1 (one-version mode) and set 2 (with every index), several times, and
// prints the rows per table, the load time (best and median) and the memory
// the set holds.
//
//   load-bench [--root DIR] [--territory CODE] [--runs N] [--parcels P]
//
// --root names a data root (the folder that holds "data"). Without it a
// synthetic version with P parcels (default 20 000) and proportional rows of
// the other tables is written into a temporary store and loaded from there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/store_layout.h"

using namespace velan::store;
namespace fs = std::filesystem;

namespace {

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A table of `records` rows and `lastField` + 1 fields filled with texts of
// typical kinds: IDs in column 0, short codes, numbers and some words.
Table synthetic(int code, int lastField, int records, int parcels, std::mt19937& rng) {
  Table t;
  t.dimension(lastField, records);
  std::uniform_int_distribution<int> small(1, 99);
  std::uniform_int_distribution<int> row(1, std::max(1, parcels));
  static const char* words[] = {"NOVÁK", "Horní Lhota", "zahrada", "orná půda", "Příbram", "trvalý travní porost",
                                "ostatní plocha", "SVOBODOVÁ", "Zemědělské družstvo", "č.p. 12"};
  for (int r = 1; r <= records; ++r) {
    t.at(0, r) = std::to_string(1000000000LL + code * 10000000LL + r);
    for (int f = 1; f <= lastField; ++f) {
      switch ((f * 7 + code) % 6) {
        case 0: break;  // empty
        case 1: t.at(f, r) = std::to_string(small(rng)); break;
        case 2: t.at(f, r) = std::to_string(row(rng)); break;
        case 3: t.at(f, r) = words[(r + f) % 10]; break;
        case 4: t.at(f, r) = "01.02.2009 00:00:00"; break;
        default: t.at(f, r) = std::to_string(2000000000LL + r * 13 + f); break;
      }
    }
  }
  if (code == table_no::PAR)
    for (int r = 1; r <= records; ++r) {
      t.at(8, r) = "PKN";
      t.at(11, r) = r % 4 == 0 ? "1" : "2";
      t.at(12, r) = std::to_string(r);
      t.at(14, r) = r % 3 == 0 ? std::to_string(r % 20) : "";
      t.at(15, r) = "";
      t.at(26, r) = r % 4 == 0 ? std::to_string(r / 4) : "";
      t.at(27, r) = r % 4 == 0 ? "a" : "";
    }
  if (code == table_no::TEL)
    for (int r = 1; r <= records; ++r) t.at(8, r) = std::to_string(r);
  if (code == table_no::BDP)
    for (int r = 1; r <= records; ++r) {
      t.at(6, r) = std::to_string(row(rng));
      t.at(7, r) = std::to_string(50000 + r % 900);
    }
  if (code == table_no::RZO)
    for (int r = 1; r <= records; ++r) {
      t.at(7, r) = std::to_string(r % 5 + 1);
      t.at(8, r) = std::to_string(row(rng));
    }
  if (code == table_no::OBJRIZ)
    for (int r = 1; r <= records; ++r) {
      t.at(6, r).clear();
      t.at(5, r) = "Z-123/2009";
      t.at(2, r) = std::to_string(row(rng));
    }
  return t;
}

// Writes a synthetic version of territory 999999 into root/data.
void writeSynthetic(const fs::path& root, int parcels) {
  std::mt19937 rng(12345);
  struct Shape {
    int code, lastField;
    double perParcel;
  };
  // Rows per parcel as a mid-sized rural territory has them.
  const Shape shapes[] = {{13, 14, 0.15}, {8, 9, 0.35}, {2, 27, 0.25}, {4, 20, 0.15}, {3, 10, 0.2},
                          {7, 20, 0.75},  {1, 32, 1.0}, {5, 8, 0.7},   {14, 7, 0.3},  {12, 12, 0.9},
                          {6, 32, 0.5},   {10, 17, 0.5}, {9, 22, 0.6}};
  QueryFileWriter w;
  for (const auto& s : shapes)
    w.addSection(s.code, synthetic(s.code, s.lastField, static_cast<int>(parcels * s.perParcel), parcels, rng));
  const fs::path data = dataFolderOf(root);
  fs::create_directories(territoryFolder(data, 999999));
  w.write(queryFilePath(data, 999999, "090715"), sectionIndexPath(data, 999999, "090715"));
}

// The territory whose newest query file is the largest.
std::int64_t largestTerritory(const fs::path& data) {
  std::int64_t best = 0;
  std::uintmax_t bestSize = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (!e.is_directory() || name.size() != 6 || !isVersionId(name)) continue;
    const auto newest = findNewestVersion(e.path());
    if (newest.status != NewestVersion::Found) continue;
    const auto size = fs::file_size(queryFilePath(data, std::stoll(name), newest.id));
    if (size > bestSize) {
      bestSize = size;
      best = std::stoll(name);
    }
  }
  return best;
}

void runSet(const char* title, int setNumber, bool two, std::int64_t code, const std::string& version,
            const StoreSite& site, int runs) {
  std::vector<double> times;
  std::size_t bytes = 0;
  long rssDelta = 0;
  for (int i = 0; i < runs; ++i) {
    TableSet set;
    const long before = residentKb();
    const auto start = std::chrono::steady_clock::now();
    NactiVerziKU(set, setNumber, code, version, two, site);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (i == 0) rssDelta = residentKb() - before;
    bytes = set.memoryBytes();
    if (i == 0) {
      std::printf("%s rows:", title);
      for (int c = 1; c <= 14; ++c) std::printf(" %s=%d", std::string(tableName(c)).c_str(), set.table(c).recordCount());
      std::printf("\n");
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("%s load: best %.3f s, median %.3f s over %d runs; table set %.1f MB (resident +%.1f MB on the first load)\n", title,
              times.front(), times[times.size() / 2], runs, bytes / 1048576.0, rssDelta / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root;
  std::int64_t code = 0;
  int runs = 5, parcels = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--root")) root = argv[i + 1];
    else if (!std::strcmp(argv[i], "--territory")) code = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--parcels")) parcels = std::max(1, std::atoi(argv[i + 1]));
  }
  fs::path temp;
  if (root.empty()) {
    temp = fs::temp_directory_path() / ("load-bench-" + std::to_string(std::random_device()()));
    root = temp;
    writeSynthetic(root, parcels);
    std::printf("synthetic store: %d parcels\n", parcels);
  }
  const fs::path data = dataFolderOf(root);
  if (code == 0) code = largestTerritory(data);
  const auto newest = findNewestVersion(territoryFolder(data, code));
  if (code == 0 || newest.status != NewestVersion::Found) {
    std::fprintf(stderr, "no territory with a version in %s\n", data.string().c_str());
    return 1;
  }
  std::printf("territory %s, version %s, query file %.1f MB\n", territoryCodeText(code).c_str(), newest.id.c_str(),
              fs::file_size(queryFilePath(data, code, newest.id)) / 1048576.0);
  const StoreSite site{root, root};
  runSet("set 1 (one version)", 1, false, code, newest.id, site, runs);
  runSet("set 2 (all indexes)", 2, true, code, newest.id, site, runs);
  if (!temp.empty()) fs::remove_all(temp);
  return 0;
}
