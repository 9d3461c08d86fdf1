#pragma once
// A program folder over a store of its own, filled and read through the
// project's headless tools (build-store, window-dump) as a script would.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/tool_testing.h"
#include "support/truth_testing.h"

namespace velan::testing {

inline const std::filesystem::path& binFolder() {
  static const std::filesystem::path bin(VELAN_BIN_DIR);
  return bin;
}

// Copies of the build's programs `names` in the folder `into` (made 0755,
// each copy 0755), for tests that run them as other users: the build's
// folder may lie where those users cannot enter (a checkout in a private
// home, or in a folder of mktemp's). False when a copy could not be made.
inline bool copyPrograms(const std::filesystem::path& into, std::initializer_list<const char*> names) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(into, ec);
  if (ec || ::chmod(into.c_str(), 0755) != 0) return false;
  for (const char* name : names) {
    fs::copy_file(binFolder() / name, into / name, fs::copy_options::overwrite_existing, ec);
    if (ec || ::chmod((into / name).c_str(), 0755) != 0) return false;
  }
  return true;
}

// A program folder "prog" whose "cesty.dat" names the data root "root"
// beside it, with the installed code lists, in a new temporary folder
// `prefix` + six random characters (the caller removes it).
inline std::filesystem::path programFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  const fs::path dir = newTempFolder(prefix);
  fs::create_directories(dir / "prog");
  fs::create_directories(dir / "root" / "data");
  fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", dir / "root" / "data" / "cisel.dat");
  std::ofstream(dir / "root" / "data" / "cisel1.dat").close();
  std::ofstream(dir / "prog" / "cesty.dat", std::ios::binary) << (dir / "root").string() << "\r\n";
  return dir;
}

// build-store --new or --add of an exchange file into the store of a
// program folder made by programFolder().
inline bool buildStore(const std::filesystem::path& dir, const std::string& mode, const std::filesystem::path& vfk) {
  const std::string build = (binFolder() / "build-store").string() + " --program-dir " + (dir / "prog").string() +
                            " " + mode + " " + vfk.string() + " >/dev/null 2>&1";
  return std::system(build.c_str()) == 0;
}

// The generator's versions 1 to `versions` of the same territories
// (`vfkgenOptions`: "--territories 2 --parcels 150 --seed 9" ...), each with
// its ground truth (`truth[v - 1]`, when given), built into the store of a
// program folder made by programFolder(): the first made the database, the
// others were added. False when a step failed.
inline bool buildGeneratedVersions(const std::filesystem::path& dir, const std::string& vfkgenOptions, int versions,
                                   std::vector<std::vector<std::vector<std::string>>>* truth = nullptr) {
  bool built = true;
  for (int v = 1; v <= versions; ++v) {
    const std::filesystem::path vfk = dir / ("v" + std::to_string(v) + ".vfk");
    const std::filesystem::path facts = dir / ("v" + std::to_string(v) + ".truth");
    const std::string gen = (binFolder() / "vfkgen").string() + " --out " + vfk.string() + " --truth " +
                            facts.string() + " " + vfkgenOptions + " --version " + std::to_string(v) +
                            " >/dev/null 2>&1";
    built = built && std::system(gen.c_str()) == 0 && buildStore(dir, v == 1 ? "--new" : "--add", vfk);
    if (truth) truth->push_back(store::testing::truthLines(facts));
  }
  return built;
}

// The versions of a territory of that store, oldest first, as the version
// dialogs show them ("05.11.21").
inline std::vector<std::string> shownVersionDates(const std::filesystem::path& dir, const std::string& territory) {
  std::vector<std::string> ids, dates;
  for (const auto& e : std::filesystem::directory_iterator(dir / "root" / "data" / territory))
    if (const std::string name = e.path().filename().string(); name.front() == 't' && name.size() > 7)
      ids.push_back(name.substr(1, 6));
  std::sort(ids.begin(), ids.end());
  for (const std::string& id : ids) dates.push_back(id.substr(4, 2) + "." + id.substr(2, 2) + "." + id.substr(0, 2));
  return dates;
}

// window-dump with these arguments: what it printed and its exit status.
inline ToolRun windowDump(const std::string& args) {
  return runTool("QT_QPA_PLATFORM=offscreen " + (binFolder() / "window-dump").string() + " " + args + " 2>/dev/null");
}

}  // namespace velan::testing
