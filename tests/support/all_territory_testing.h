#pragma once
// Hand-made all-territory tables ("tt.d06", "tt.d05") byte by byte: any
// header, records of any width, texts written in code page 1250.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "store/columns.h"

namespace velan::store::testing {

using Record = std::vector<std::string>;

inline void putU16(std::string& out, std::size_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void putI32(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}

// The bytes of a table block: header F and R, then the records as given.
inline std::string tableBlock(int lastField, std::int32_t count, const std::vector<Record>& records) {
  std::string out;
  putI32(out, lastField);
  putI32(out, count);
  for (const Record& r : records)
    for (const std::string& f : r) {
      const std::string bytes = platform::utf8ToCp1250(f);
      putU16(out, bytes.size());
      out += bytes;
    }
  return out;
}
inline std::string tableBlock(int lastField, const std::vector<Record>& records) {
  return tableBlock(lastField, static_cast<std::int32_t>(records.size()), records);
}

// A record of the all-territory subject table (`width` fields): a natural
// person unless the caller changes the kind.
inline Record subjectRecord(const std::string& id, const std::string& ku, const std::string& surname, int width = 33) {
  using O = col::OPSUB;
  Record r(static_cast<std::size_t>(width));
  r[O::ID] = id;
  r[O::KATUZE_KOD] = ku;
  r[O::SEZNAM_LV] = "12;14";
  r[O::OPSUB_TYPE] = "OFO";
  r[O::CHAROS_KOD] = "2";
  r[O::JMENO] = "Jan";
  r[O::PRIJMENI] = surname;
  r[O::OBEC] = "Písek";
  if (width == 33) {
    r[O::MESTSKA_CAST] = "Budějovické Předměstí";
    r[O::CP_CE] = "1";
  }
  return r;
}

}  // namespace velan::store::testing
