/*
 * Draws random lower-case hex digits and builds, recognises and strips the names of temporary
 * files. A temporary name is the target name, a dot, 2 * kTempRandomBytes hex digits and kTempEnd.
 * tempFileTarget relies on isTempFileName having checked that layout before it cuts it off.
 */
#include "platform/temp_names.h"

#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/files_internal.h"

namespace velan::platform {

std::string randomHex(std::size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<unsigned char> random(bytes);
  // A failed draw gives an empty string, not a short one.
  if (::getentropy(random.data(), random.size()) != 0) return {};
  std::string hex;
  for (unsigned char b : random) {
    hex += kHex[b >> 4];
    hex += kHex[b & 0xF];
  }
  return hex;
}

bool endsInHex(std::string_view name, std::size_t from, std::size_t digits) {
  // With `from` equal to the size, find_first_not_of returns npos, so zero digits at the end
  // match.
  return name.size() == from + digits && name.find_first_not_of("0123456789abcdef", from) == std::string_view::npos;
}

std::string tempFileName(std::string_view name, std::string_view hex) {
  return std::string(name) + "." + std::string(hex) + std::string(kTempEnd);
}

std::string_view tempFileTarget(std::string_view name) {
  if (!isTempFileName(name)) return name;
  // "a.txt.0123456789ab.tmp~" (23 characters) loses 5 + 12 + 1, leaving "a.txt".
  return name.substr(0, name.size() - kTempEnd.size() - 2 * kTempRandomBytes - 1);
}

bool isTempFileName(std::string_view name) {
  if (!name.ends_with(kTempEnd)) return false;
  name.remove_suffix(kTempEnd.size());
  const std::size_t digits = 2 * kTempRandomBytes;
  // "<name>." before the digits, the name not empty.
  if (name.size() < digits + 2 || name[name.size() - digits - 1] != '.') return false;
  return endsInHex(name, name.size() - digits, digits);
}

}  // namespace velan::platform
