/*
 * Converts text between UTF-8 and two single-byte code pages, code page 1250 and ISO 8859-2, and
 * provides character-level helpers over UTF-8. Decoding goes through decodeSequence, whose
 * validity rules utf8Next and isValidUtf8 share. When a byte is invalid, utf8Next reads it as a
 * code page 1250 character, so converting back to code page 1250 restores that byte. Encoding to
 * either code page looks code points up in one reverse table, built the first time it is needed.
 * Counting, substrings, case mapping and comparison all step through the text with utf8Next, so
 * they work in code points, not bytes.
 */
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velan::platform {
namespace {

// Upper half of code page 1250 (0x80..0xFF). Undefined bytes keep their own
// value as a C1 control character so that every byte round-trips.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// ISO 8859-2, 0xA0..0xBF; 0x80..0x9F are C1 controls and 0xC0..0xFF equal
// code page 1250.
constexpr std::array<char16_t, 32> kLatin2A0 = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
};

// Bytes below 0xA0 map to the code point of the same value. Bytes 0xA0..0xBF use the ISO 8859-2
// table. From 0xC0 up, the code page 1250 table is used at index b - 0x80, since the two encodings
// agree there.
char32_t latin2Char(unsigned char b) {
  if (b < 0xA0) return b;
  if (b < 0xC0) return kLatin2A0[b - 0xA0];
  return kCp1250High[b - 0x80];
}

// Reverse lookup: code point -> byte, or -1.
template <typename F>
int reverse(char32_t cp, F forward) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 0x80; b < 0x100; ++b)
    if (forward(static_cast<unsigned char>(b)) == cp) return b;
  return -1;
}

// Maps code point to byte for both encodings, indexed by code point. A value of -1 marks a code
// point the encoding cannot write.
struct ReverseTable {
  // Code points up to U+2200 cover both code pages.
  std::array<std::int16_t, 0x2200> cp1250{};
  std::array<std::int16_t, 0x2200> latin2{};
  ReverseTable() {
    cp1250.fill(-1);
    latin2.fill(-1);
    // The low half maps each byte to itself in both encodings.
    for (int b = 0; b < 0x80; ++b) cp1250[b] = latin2[b] = static_cast<std::int16_t>(b);
    // Each upper byte writes its own value into the slot of its code point. If two bytes gave the
    // same code point, the higher byte would win because it is written last.
    for (int b = 0x80; b < 0x100; ++b) {
      cp1250[kCp1250High[b - 0x80]] = static_cast<std::int16_t>(b);
      latin2[latin2Char(static_cast<unsigned char>(b))] = static_cast<std::int16_t>(b);
    }
  }
};

// The table is built once, on the first call; C++11 and later make the initialisation of a local
// static thread-safe. Every caller shares the same tables.
const ReverseTable& reverseTable() {
  static const ReverseTable t;
  return t;
}

int toCp1250Byte(char32_t cp) {
  // Code points at or above 0x2200 lie outside the table and count as unmappable.
  return cp < 0x2200 ? reverseTable().cp1250[cp] : -1;
}

}  // namespace

namespace {
// The code point of the multi-byte sequence at `p` (its lead byte 0x80 or
// above; `avail` bytes readable) and the sequence's length; 0 when the
// sequence is invalid: a stray byte, cut short, a missing continuation
// byte, an overlong form, a surrogate or a value beyond U+10FFFF.
inline int decodeSequence(const unsigned char* p, std::size_t avail, char32_t& cp) {
  const unsigned char b0 = p[0];
  std::size_t len;
  // The high bits of the lead byte give the length, and its low bits give the top of the value:
  // 110xxxxx means two bytes, 1110xxxx three and 11110xxx four. A continuation byte, or 0xF8 or
  // above, is not a valid lead.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence that the end of the data cuts short is rejected, not read past the end.
  if (len > avail) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits. For C3 AD the lead gives 0x03, and (0x03 << 6) | 0x2D
    // = 0xED.
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // This is the smallest value each length may carry. C0 80 decodes to 0, which is below 0x80, so
  // it is rejected as overlong.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return static_cast<int>(len);
}
}  // namespace

char32_t utf8Next(std::string_view s, std::size_t& pos) {
  // The caller must keep pos < s.size(), since s[pos] is read without a check.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  char32_t cp = 0;
  const int len = decodeSequence(reinterpret_cast<const unsigned char*>(s.data()) + pos, s.size() - pos, cp);
  // An invalid sequence consumes only its first byte, read as a code page 1250 character. The
  // following bytes are decoded afresh on later calls.
  if (len == 0) {
    ++pos;
    return kCp1250High[b0 - 0x80];
  }
  pos += static_cast<std::size_t>(len);
  return cp;
}

// Writes cp in one to four bytes depending on its size. The value itself is not range-checked
// here.
void utf8Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view s, bool& multibyte) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    // ASCII fast path, eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      // The mask tests the high bit of each of the eight bytes. Loading them with memcpy avoids
      // any alignment requirement. If any bit is set, the loop exits and the bytes are examined
      // one at a time.
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    char32_t cp = 0;
    const int len = decodeSequence(p, static_cast<std::size_t>(end - p), cp);
    // The first bad sequence ends the scan, so multibyte reflects only the sequences before it.
    if (len == 0) return false;
    multibyte = true;
    p += len;
  }
  return true;
}

bool isValidUtf8(std::string_view s) {
  bool multibyte = false;
  return isValidUtf8(s, multibyte);
}

namespace {

// A single-byte text in UTF-8: ASCII as it stands, the upper half through
// the code page's table.
template <typename HighChar>
std::string singleByteToUtf8(std::string_view bytes, HighChar high) {
  std::size_t ascii = 0;
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  // Scanning up to the first non-ASCII byte lets pure ASCII text be returned as a plain copy.
  if (ascii == bytes.size()) return std::string(bytes);  // the common case: nothing to convert
  std::string out;
  // Each upper byte becomes two or three bytes in UTF-8. The extra eighth is only a reservation,
  // and the string still grows if needed.
  out.reserve(bytes.size() + bytes.size() / 8);
  out.append(bytes.substr(0, ascii));
  for (char ch : bytes.substr(ascii)) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      utf8Append(out, high(b));
  }
  return out;
}

}  // namespace

std::string cp1250ToUtf8(std::string_view bytes) {
  return singleByteToUtf8(bytes, [](unsigned char b) -> char32_t { return kCp1250High[b - 0x80]; });
}

std::string utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[pos]);
    if (b0 < 0x80) {
      out += utf8[pos++];
      continue;
    }
    // An invalid byte comes back from utf8Next as its code page 1250 character, which the reverse
    // table maps to the same byte. Stray code page 1250 bytes therefore pass through unchanged.
    const int b = toCp1250Byte(utf8Next(utf8, pos));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

bool fitsCp1250(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size())
    if (toCp1250Byte(utf8Next(utf8, pos)) < 0) return false;
  return true;
}

std::string latin2ToUtf8(std::string_view bytes) {
  return singleByteToUtf8(bytes, latin2Char);
}

std::string utf8ToLatin2(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = utf8Next(utf8, pos);
    // ASCII decodes to itself here and maps to the same byte. An invalid byte is read as code page
    // 1250 and then looked up in the ISO 8859-2 table, so it may come out as a different byte or
    // as '?'.
    const int b = cp < 0x2200 ? reverseTable().latin2[cp] : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

// Each call of utf8Next counts as one character, so an invalid byte counts as one.
std::size_t charCount(std::string_view utf8) {
  std::size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    utf8Next(utf8, pos);
    ++n;
  }
  return n;
}

std::string midChars(std::string_view utf8, std::size_t start1, std::size_t n) {
  // A start of 0 is treated as 1.
  if (start1 < 1) start1 = 1;
  std::size_t pos = 0, index = 1;
  // Skips start1 - 1 characters. If start1 lies beyond the end, begin is the text's end and the
  // result is empty. For example, midChars("Písek", 2, 2) skips one character and takes two,
  // giving "ís".
  while (pos < utf8.size() && index < start1) {
    utf8Next(utf8, pos);
    ++index;
  }
  const std::size_t begin = pos;
  std::size_t taken = 0;
  while (pos < utf8.size() && taken < n) {
    utf8Next(utf8, pos);
    ++taken;
  }
  // Both positions fall on the boundaries utf8Next steps to, so the slice never splits a sequence.
  return std::string(utf8.substr(begin, pos - begin));
}

std::string leftChars(std::string_view utf8, std::size_t n) { return midChars(utf8, 1, n); }

std::string rightChars(std::string_view utf8, std::size_t n) {
  const std::size_t count = charCount(utf8);
  // For "Písek", which has 5 characters, and n = 2, the start is 5 - 2 + 1 = 4, giving "ek". An n
  // equal to or above the count returns the whole text.
  return n >= count ? std::string(utf8) : midChars(utf8, count - n + 1);
}

char32_t upperChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Above ASCII, 0xE0..0xFE move down by 32 except 0xF7, and 0xFF goes to 0x178. In 0x100..0x137
  // and 0x14A..0x177 the pairs run upper-even, lower-odd, so clearing bit 0 gives the upper case.
  // In 0x139..0x148 and 0x179..0x17E they run upper-odd, lower-even, so an even value steps down
  // by one.
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return c & ~char32_t{1};
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  return c;
}

// Reverses upperChar's ranges: 0xC0..0xDE move up by 32 except 0xD7, and 0x178 goes to 0xFF. In
// upper-even pairs bit 0 is set; in upper-odd pairs an odd value steps up by one. Every other
// value is returned unchanged.
char32_t lowerChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x137) return c | 1;
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
  return c;
}

namespace {
template <typename F>
std::string mapChars(std::string_view utf8, F f) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[pos]);
    // ASCII bytes are mapped directly. The char cast keeps the value because upperChar and
    // lowerChar map ASCII only to ASCII.
    if (b0 < 0x80) {
      out += static_cast<char>(f(b0));
      ++pos;
    } else {
      // Other characters are decoded, mapped and re-encoded. An invalid byte therefore comes out
      // as the UTF-8 form of its code page 1250 character, so the output can be longer than the
      // input.
      utf8Append(out, f(utf8Next(utf8, pos)));
    }
  }
  return out;
}
}  // namespace

std::string toUpper(std::string_view utf8) { return mapChars(utf8, upperChar); }
std::string toLower(std::string_view utf8) { return mapChars(utf8, lowerChar); }

bool equalsNoCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size())
    if (lowerChar(utf8Next(a, pa)) != lowerChar(utf8Next(b, pb))) return false;
  return pa == a.size() && pb == b.size();
}

namespace {
template <typename Blank>
std::string trimmed(std::string_view s, Blank blank) {
  // Works on bytes, so only the ASCII blanks that the predicate names are removed. An all-blank
  // text gives an empty string.
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}
}  // namespace

std::string trim(std::string_view s) {
  return trimmed(s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string trimSpaces(std::string_view s) {
  return trimmed(s, [](char c) { return c == ' '; });
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    // Each separator ends one item. A trailing separator yields a final empty item, and "a,,b"
    // gives "a", "", "b".
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> splitCopies(std::string_view text, char separator) {
  const auto items = split(text, separator);
  // Each view is copied into its own string, so the result does not refer into text.
  return {items.begin(), items.end()};
}

std::string join(const std::vector<std::string>& items, char separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before every item except the first. An empty list gives an empty string.
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::string joinParts(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string out;
  for (std::string_view part : parts) {
    const std::string t = trim(part);
    // Parts that trim to nothing are dropped before any separator is written, so no doubled or
    // leading separator appears.
    if (t.empty()) continue;
    if (!out.empty()) out += separator;
    out += t;
  }
  return out;
}

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  // Only ASCII digits pass; a sign, a blank or a separator fails.
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace velan::platform
