/*
 * Parses a zip archive held in memory: the constructor finds the end record near the tail, walks
 * the central directory and keeps one Entry per member, setting ok_ only when every record lies
 * inside the bytes before the end record. read() looks an entry up by name and follows its local
 * header to the data. It then copies a stored member or inflates a deflated one, and returns it
 * only when the length and CRC-32 match the directory. A constructor that stops early leaves in
 * entries_ the records it read before stopping.
 */
#include "platform/zip_archive.h"

#include <zlib.h>

#include <algorithm>

namespace velan::platform {

namespace {

// Little-endian 16-bit read; the caller must keep at + 1 inside b, as the bounds checks before
// each call do.
std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// Two 16-bit halves, low half first.
std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kLocalSig = 0x04034b50;

}  // namespace

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes)) {
  const std::size_t n = bytes_.size();
  // Too short to hold an end record: ok_ stays false and there are no entries.
  if (n < 22) return;
  // The end record lies within the last 22 + 65535 bytes (its comment).
  std::size_t end = std::string::npos;
  const std::size_t lowest = n > 22 + 65535 ? n - 22 - 65535 : 0;
  // Scans backwards so the last signature found wins; the decrement sits in the test, so p =
  // lowest is still checked. With n = 100, lowest is 0 and p runs from 78 down to 0.
  for (std::size_t p = n - 22 + 1; p-- > lowest;) {
    if (u32(bytes_, p) == kEndSig) {
      end = p;
      break;
    }
  }
  if (end == std::string::npos) return;
  const std::uint32_t count = u16(bytes_, end + 10);
  const std::uint64_t dirSize = u32(bytes_, end + 12);
  const std::uint64_t dirOffset = u32(bytes_, end + 16);
  // The directory must end at or before the end record; the 64-bit sum of two 32-bit fields cannot
  // overflow.
  if (dirOffset + dirSize > end) return;
  std::size_t p = static_cast<std::size_t>(dirOffset);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each record needs its 46 fixed bytes before the end record and the central signature, else
    // ok_ stays false.
    if (p + 46 > end || u32(bytes_, p) != kCentralSig) return;
    Entry e;
    e.method = static_cast<std::uint16_t>(u16(bytes_, p + 10));
    e.crc = u32(bytes_, p + 16);
    e.packed = u32(bytes_, p + 20);
    e.size = u32(bytes_, p + 24);
    const std::size_t nameLen = u16(bytes_, p + 28);
    const std::size_t extraLen = u16(bytes_, p + 30);
    const std::size_t commentLen = u16(bytes_, p + 32);
    e.localOffset = u32(bytes_, p + 42);
    // The name, extra field and comment vary in length; the whole record must still end before the
    // end record.
    if (p + 46 + nameLen + extraLen + commentLen > end) return;
    e.name = bytes_.substr(p + 46, nameLen);
    entries_.push_back(std::move(e));
    p += 46 + nameLen + extraLen + commentLen;
  }
  ok_ = true;
}

std::vector<std::string> ZipArchive::names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

bool ZipArchive::has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

std::optional<std::string> ZipArchive::read(std::string_view name, std::size_t maxSize) const {
  // With duplicate names the first directory entry is the one read.
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (it == entries_.end()) return std::nullopt;
  const Entry& e = *it;
  // The limit is checked against the directory's size before anything is unpacked.
  if (e.size > maxSize) return std::nullopt;
  const std::uint64_t lo = e.localOffset;
  if (lo + 30 > bytes_.size() || u32(bytes_, static_cast<std::size_t>(lo)) != kLocalSig) return std::nullopt;
  // The data start skips the local header's own name and extra lengths, which may differ from the
  // directory's.
  const std::uint64_t data =
      lo + 30 + u16(bytes_, static_cast<std::size_t>(lo + 26)) + u16(bytes_, static_cast<std::size_t>(lo + 28));
  if (data + e.packed > bytes_.size()) return std::nullopt;
  const char* src = bytes_.data() + data;
  std::string out;
  if (e.method == 0) {
    // A stored member must have equal packed and unpacked sizes.
    if (e.packed != e.size) return std::nullopt;
    out.assign(src, static_cast<std::size_t>(e.size));
  } else if (e.method == 8) {
    out.resize(static_cast<std::size_t>(e.size));
    z_stream zs{};
    // Negative window bits select raw deflate without a zlib header; out has exactly the declared
    // size, so one Z_FINISH call must end the stream with that many bytes.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    zs.avail_in = static_cast<uInt>(e.packed);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    const bool complete = rc == Z_STREAM_END && zs.total_out == e.size;
    inflateEnd(&zs);
    if (!complete) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Both methods end here: the CRC of the unpacked bytes must equal the directory's value.
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
  if (crc != e.crc) return std::nullopt;
  return out;
}

}  // namespace velan::platform
