/*
 * Reads one member of a zip archive into memory, and writes an archive from in-memory (name,
 * content) pairs, both through libzip. zipMember never rewrites the archive, and any failure
 * yields nullopt rather than an error.
 */
#include "support/zip_testing.h"

#include <zip.h>

#include <stdexcept>

namespace velan::testing {

std::optional<std::string> zipMember(const std::filesystem::path& archive, const std::string& name) {
  int err = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (!zip) return std::nullopt;
  std::optional<std::string> out;
  zip_stat_t st;
  // The buffer is sized from the stat, so a member whose size is unknown counts as missing.
  if (zip_stat(zip, name.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
    if (zip_file_t* f = zip_fopen(zip, name.c_str(), 0)) {
      std::string bytes(static_cast<std::size_t>(st.size), '\0');
      // Only a read that fills the whole buffer is accepted; a short read leaves `out` empty.
      if (zip_fread(f, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size())) out = std::move(bytes);
      zip_fclose(f);
    }
  }
  zip_discard(zip);
  return out;
}

void writeZip(const std::filesystem::path& archive,
              const std::vector<std::pair<std::string, std::string>>& members) {
  int err = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip) throw std::runtime_error("cannot create " + archive.string());
  for (const auto& [name, content] : members) {
    zip_source_t* src = zip_source_buffer(zip, content.data(), content.size(), 0);
    // ZIP_FL_OVERWRITE makes a repeated name replace the earlier member instead of failing.
    const zip_int64_t idx = src ? zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      // A source that zip_file_add did not take stays ours to free.
      if (src) zip_source_free(src);
      zip_discard(zip);
      throw std::runtime_error("cannot add " + name);
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
  }
  // The contents are read when the archive is written, here.
  if (zip_close(zip) != 0) {
    // A failed zip_close leaves the handle open, so it is discarded here.
    zip_discard(zip);
    throw std::runtime_error("cannot write " + archive.string());
  }
}

}  // namespace velan::testing
