#pragma once
// A program folder over a store of its own, filled and read through the
// project's headless tools (build-store, window-dump) as a script would.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/tool_testing.h"

namespace velan::testing {

inline const std::filesystem::path& binFolder() {
  static const std::filesystem::path bin(VELAN_BIN_DIR);
  return bin;
}

// A program folder "prog" whose "cesty.dat" names the data root "root"
// beside it, with the installed code lists, in a new temporary folder
// `prefix` + the process id.
inline std::filesystem::path programFolder(const std::string& prefix) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::remove_all(dir);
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

// window-dump with these arguments: what it printed and its exit status.
inline ToolRun windowDump(const std::string& args) {
  return runTool("QT_QPA_PLATFORM=offscreen " + (binFolder() / "window-dump").string() + " " + args + " 2>/dev/null");
}

}  // namespace velan::testing
