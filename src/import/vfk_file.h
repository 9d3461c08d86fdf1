#pragma once
// The bytes of an exchange file as the reader and the later phases read
// them: the file mapped read-only into memory, or bytes held in memory. The
// pages of a mapped file are mapped ahead of the reading in large steps and
// given back to the system behind it; they come back from the file when a
// record is read again. A file that shrinks or goes away meanwhile reads as
// zeros from the lost page on, and the source knows it (unchanged()):
// platform/mapped_file.h.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "import/vfk_data.h"
#include "import/vfk_messages.h"
#include "platform/mapped_file.h"

namespace velan::import {

struct VfkData::Source {
  std::unique_ptr<platform::MappedFile> mapped;
  std::string owned;
  std::string_view bytes() const { return mapped ? mapped->bytes() : std::string_view(owned); }
  // Maps the pages of [from, to) in one call instead of one fault each.
  void populate(std::size_t from, std::size_t to) const {
    if (mapped) mapped->populate(from, to);
  }
  // Gives the whole pages of [from, to) back to the system.
  void release(std::size_t from, std::size_t to) const {
    if (mapped) mapped->release(from, to);
  }
  // The bytes [from, to) copied into `out` without touching the mapping;
  // false when the file no longer holds them.
  bool copy(std::size_t from, std::size_t to, std::string& out) const {
    out.resize(to - from);
    if (mapped) return mapped->read(from, to - from, out.data());
    std::string_view(owned).copy(out.data(), to - from, from);
    return true;
  }
  // False when the mapped file shrank, went away or was changed since it
  // was mapped: what was read of it is not its content.
  bool unchanged() const { return !mapped || mapped->unchanged(); }
};

// A regular file (links followed) mapped. Throws VfkError (Czech, naming
// the file) when the path is no regular file or cannot be read.
std::unique_ptr<VfkData::Source> mapVfkFile(const std::filesystem::path& path);

}  // namespace velan::import
