// Loads the newest version of the largest territory of a store into table
// set 1 (one-version mode) and set 2 (with every index), several times, and
// prints the rows per table, the load time (best and median) and the memory
// the set holds.
//
//   load-bench [--root DIR] [--territory CODE] [--runs N] [--parcels P]
//
// --root names a data root (the folder that holds "data"). Without it one
// territory of P parcels (default 18 720) with the record mix of real exports
// (vfkgen --real-mix: most of its query file are proceeding objects that the
// loader walks and drops) is generated and imported into a temporary store,
// and loaded from there, then loaded again without its section index.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_reader.h"
#include "import/vfk_source.h"
#include "platform/resolve.h"
#include "store/catalogue.h"
#include "store/loader.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/temp_folder.h"
#include "vfkgen.h"

using namespace velan::store;
namespace fs = std::filesystem;
using velan::platform::Location;

namespace {

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Generates one territory with the real record mix and writes its version
// into root/data (phases 1 to 3 of the import).
void writeGenerated(const fs::path& root, int parcels) {
  velan::vfkgen::Options o;
  o.out = (root / "territory.vfk").string();
  o.territories = 1;
  o.parcels = parcels;
  o.realMix = true;
  velan::vfkgen::generate(o);
  velan::import::HeadlessProgress progress(nullptr, false);
  velan::import::NullProtocol protocol;
  auto data = velan::import::readVfkFile(o.out, progress, protocol);
  velan::import::TerritorySplit split(*data, progress, protocol);
  velan::import::SplitSource source(*data, split);
  const Location stored(root / std::string(kDataFolderName));
  velan::import::UlozData(source, {stored, data->versionId(), velan::import::territoryChoices(split)}, protocol);
  std::printf("generated territory: %d parcels, exchange file %.1f MB\n", parcels,
              static_cast<double>(fs::file_size(o.out)) / 1048576.0);
  fs::remove(o.out);
}

// The territory whose newest query file is the largest.
std::int64_t largestTerritory(const fs::path& data) {
  std::int64_t best = 0;
  std::uintmax_t bestSize = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (!e.is_directory() || name.size() != 6 || !isVersionId(name)) continue;
    const auto newest = findNewestVersion(velan::platform::Location(e.path()));
    if (newest.status != NewestVersion::Found) continue;
    const auto size = fs::file_size(queryFilePath(Location(data), std::stoll(name), newest.id).path());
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
  int runs = 5, parcels = 18720;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--root")) root = argv[i + 1];
    else if (!std::strcmp(argv[i], "--territory")) code = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--parcels")) parcels = std::max(1, std::atoi(argv[i + 1]));
  }
  fs::path temp;
  if (root.empty()) {
    temp = velan::testing::newTempFolder("load-bench-");
    root = temp;
    fs::create_directories(root / std::string(kDataFolderName));
    writeGenerated(root, parcels);
  }
  // The data folder of the root named, matched without regard to letter case.
  const fs::path data = velan::platform::resolveNoCase(root, kDataFolderName);
  if (code == 0) code = largestTerritory(data);
  const auto newest = findNewestVersion(territoryFolder(Location(data), code));
  if (code == 0 || newest.status != NewestVersion::Found) {
    std::fprintf(stderr, "no territory with a version in %s\n", data.string().c_str());
    return 1;
  }
  std::printf("territory %s, version %s, query file %.1f MB\n", territoryCodeText(code).c_str(), newest.id.c_str(),
              fs::file_size(queryFilePath(Location(data), code, newest.id).path()) / 1048576.0);
  const StoreSite site{root, root};
  runSet("set 1 (one version)", 1, false, code, newest.id, site, runs);
  runSet("set 2 (all indexes)", 2, true, code, newest.id, site, runs);
  if (!temp.empty()) {
    // The generated store once more with its section index lost: the query
    // file is then placed by a walk from its start.
    fs::remove(sectionIndexPath(Location(data), code, newest.id).path());
    runSet("set 1 without section index", 1, false, code, newest.id, site, runs);
    runSet("set 2 without section index", 2, true, code, newest.id, site, runs);
    fs::remove_all(temp);
  }
  return 0;
}
