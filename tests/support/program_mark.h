#pragma once
// The program's mark in a folder beside the data folder, as a run of the
// program leaves it in the folders it makes or sets aside there (for tests
// that put such folders in place of what a stopped run left). The mark names
// the folder and the names the program gave it: by default the one it
// stands under now.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "store/marks.h"

namespace velan::testing {

inline bool markAsPrograms(const std::filesystem::path& folder, std::vector<std::string> names = {}) {
  if (names.empty()) names.push_back(folder.filename().string());
  int error = 0;
  const velan::platform::Folder open = velan::platform::openFolderByPath(folder, error);
  return open.isOpen() && velan::store::markFolder(open, names);
}

}  // namespace velan::testing
