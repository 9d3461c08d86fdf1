#pragma once
// A store built from an exchange file for tests and benchmarks: phases 1 to 3
// of the import write every territory of the file as one version into
// root/data, together with "cisel1.dat" and the common tables 16 to 21
// (tt16.dat ... tt21.dat) taken from the file's own blocks, so that the
// loader, the right-type table and the code lists can be read from it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace velan::store::testing {

struct BuiltStore {
  std::filesystem::path root;        // the data root (strCestaKoren)
  std::filesystem::path dataFolder;  // root/data
  std::string version;               // version id of the file
  std::vector<std::int64_t> territories;
  // The data folder as a place of file calls: its plain path.
  platform::Location dataLocation() const { return platform::Location(dataFolder); }
};

// Builds the store; throws what the import throws (Czech messages).
BuiltStore buildStoreFromVfk(const std::filesystem::path& vfk, const std::filesystem::path& root);

}  // namespace velan::store::testing
