#pragma once
// The program's mark in a folder beside the data folder, as an import leaves
// it in the folders it makes there (for tests that put such folders in place
// of what a stopped run left).
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "store/staged_store.h"

namespace velan::testing {

inline bool markAsPrograms(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool marked = fd >= 0 && velan::store::markFolder(fd);
  if (fd >= 0) ::close(fd);
  return marked;
}

}  // namespace velan::testing
