#pragma once
// The bytes of an exchange file as the reader and the later phases read
// them: the file mapped read-only into memory, or bytes held in memory. The
// pages of a mapped file are mapped ahead of the reading in large steps and
// given back to the system behind it; they come back from the file when a
// record is read again.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "import/vfk_reader.h"

namespace velan::import {

struct VfkData::Source {
  void* map = nullptr;
  std::size_t size = 0;
  std::string owned;
  ~Source();
  std::string_view bytes() const {
    return map ? std::string_view(static_cast<const char*>(map), size) : std::string_view(owned);
  }
  // Maps the pages of [from, to) in one call instead of one fault each
  // (a kernel without this leaves them to be faulted in as they are read).
  void populate(std::size_t from, std::size_t to) const;
  // Gives the whole pages of [from, to) back to the system.
  void release(std::size_t from, std::size_t to) const;
};

// A regular file (links followed) mapped. Throws VfkError (Czech, naming
// the file) when the path is no regular file or cannot be read.
std::unique_ptr<VfkData::Source> mapVfkFile(const std::filesystem::path& path);

}  // namespace velan::import
