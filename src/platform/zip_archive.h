#pragma once
// Reading members of a zip archive held in memory (workbooks are zip files).
// Stored and deflated members; every offset and size is checked against the
// archive, and a member may not unpack to more than a set limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

class ZipArchive {
 public:
  // Reads the central directory; ok() is false when the bytes are no zip
  // archive this reader understands.
  explicit ZipArchive(std::string bytes);
  bool ok() const { return ok_; }
  std::vector<std::string> names() const;
  bool has(std::string_view name) const;
  // The unpacked member, or nullopt when it is missing, damaged or larger
  // than maxSize.
  std::optional<std::string> read(std::string_view name,
                                  std::size_t maxSize = 512u * 1024u * 1024u) const;

 private:
  struct Entry {
    std::string name;
    std::uint16_t method;
    std::uint32_t crc;
    std::uint64_t packed;
    std::uint64_t size;
    std::uint64_t localOffset;
  };
  std::string bytes_;
  std::vector<Entry> entries_;
  bool ok_ = false;
};

}  // namespace velan::platform
