// lv-bench-store --vfk FILE --program-dir DIR
//
// Builds a store from an exchange file for lv-bench: every territory of the
// file as one version under DIR/store/data (with "cisel1.dat" and the common
// tables), and DIR/cesty.dat naming DIR/store as the data root.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/import_testing.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path vfk, dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--vfk") vfk = argv[i + 1];
    else if (a == "--program-dir") dir = argv[i + 1];
  }
  if (vfk.empty() || dir.empty()) {
    std::cerr << "lv-bench-store --vfk FILE --program-dir DIR\n";
    return 2;
  }
  try {
    const fs::path root = fs::absolute(dir / "store");
    const auto built = velan::store::testing::buildStoreFromVfk(vfk, root);
    std::ofstream(dir / "cesty.dat") << root.string() << "\r\n";
    std::cout << "version " << built.version << ", territories:";
    for (auto t : built.territories) std::cout << ' ' << t;
    std::cout << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
