#pragma once
// The fields of a data line: the splitter that walks them, and the stored
// form of a field (vfk_reader.h) as UTF-8 or as code page 1250 bytes. The
// splitter and the common case of the stored forms (plain ASCII, stored as
// it stands) are inline: they run for every field of the file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "import/vfk_block.h"

namespace velan::import {

inline bool isNumeric(unsigned char c) { return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == '-'; }

inline std::size_t utf8Chars(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` characters of a field.
inline std::string_view firstChars(std::string_view s, std::size_t count, bool utf8) {
  if (!utf8) return s.substr(0, count);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == count) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

static_assert(std::endian::native == std::endian::little, "the word searches below read bytes in little-endian order");

inline constexpr std::uint64_t kByteOnes = 0x0101010101010101ull, kByteHighs = 0x8080808080808080ull;

// The high bit of a byte of `w` that equals `x` (at least of the lowest one;
// zero when none does).
inline std::uint64_t bytesEqual(std::uint64_t w, char x) {
  w ^= kByteOnes * static_cast<unsigned char>(x);
  return (w - kByteOnes) & ~w & kByteHighs;
}

// The first byte equal to `x` in [p, end), or end. Fields are short: eight
// bytes are tested at a time without a library call (the lowest byte that
// is zero after the XOR is always a true match; a false one can only stand
// above it).
inline const char* findByte(const char* p, const char* end, char x) {
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (const std::uint64_t hit = bytesEqual(w, x)) return p + (std::countr_zero(hit) >> 3);
    p += 8;
  }
  while (p < end && *p != x) ++p;
  return p;
}

// One field cut out of a data line.
struct Cut {
  std::string_view content;  // between the quotes of a quoted field
  bool quoted = false;
};

// Walks the fields of a data line ("&D" + name + ";" + fields). A field
// that does not open with a double quote and ends with one is a text
// closed by a quote that never opened: damage, Stray (the field cut as it
// stands).
class FieldSplitter {
 public:
  enum Status { Ok, Missing, Unclosed, Stray };
  explicit FieldSplitter(std::string_view line) {
    const void* semi = std::memchr(line.data(), ';', line.size());
    end_ = line.data() + line.size();
    if (semi) {
      p_ = static_cast<const char*>(semi) + 1;
      more_ = true;
    } else {
      p_ = end_;
      more_ = false;
    }
  }
  // Inline everywhere: it runs for every field of the file, twice.
  [[gnu::always_inline]] Status next(Cut& f) {
    if (!more_) return Missing;
    if (p_ < end_ && *p_ == '"') {
      const char* q = p_ + 1;
      for (;;) {
        const char* c = findByte(q, end_, '"');
        if (c == end_) return Unclosed;
        if (c + 1 == end_) {
          f = {{p_ + 1, static_cast<std::size_t>(c - p_ - 1)}, true};
          p_ = end_;
          more_ = false;
          return Ok;
        }
        if (c[1] == ';') {
          f = {{p_ + 1, static_cast<std::size_t>(c - p_ - 1)}, true};
          p_ = c + 2;
          more_ = true;
          return Ok;
        }
        if (c[1] == '"') {
          if (c + 2 == end_) {  // a doubled quote that ends the line closes the text
            f = {{p_ + 1, static_cast<std::size_t>(c + 1 - p_ - 1)}, true};
            p_ = end_;
            more_ = false;
            return Ok;
          }
          q = c + 2;
          continue;
        }
        q = c + 1;  // a lone quote inside the text
      }
    }
    if (p_ < end_ && *p_ == ';') {  // an empty field: common
      f = {{p_, 0}, false};
      ++p_;
      return Ok;
    }
    const char* c = findByte(p_, end_, ';');
    if (c > p_ && c[-1] == '"') {
      f = {{p_, static_cast<std::size_t>(c - p_)}, false};
      return Stray;
    }
    if (c == end_) {
      f = {{p_, static_cast<std::size_t>(end_ - p_)}, false};
      p_ = end_;
      more_ = false;
    } else {
      f = {{p_, static_cast<std::size_t>(c - p_)}, false};
      p_ = c + 1;
    }
    return Ok;
  }

 private:
  const char* p_;
  const char* end_;
  bool more_;
};

// The fields of a data line as written, from its first field (`first`:
// just after the ";" behind the block's name) to the end of `last`, the
// last field that its block's header declares, as cut (fields beyond the
// header are not read): two rows of a block are equal in every field when
// these texts are.
inline std::string_view rowFields(const char* first, const Cut& last) {
  const char* end = last.content.data() + last.content.size() + (last.quoted ? 1 : 0);
  return {first, static_cast<std::size_t>(end - first)};
}

// The 64-bit hash of a row's fields (rowFields()) by which the rows of a
// block are compared first (VfkBlock::addRow()): sixteen bytes a step in
// two lanes of multiplications, as every row of such a block is hashed.
inline std::uint64_t rowHash(std::string_view row) {
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  const char* p = row.data();
  std::size_t n = row.size();
  std::uint64_t a = n * k1, b = n ^ k2, x = 0, y = 0;
  for (; n > 16; p += 16, n -= 16) {
    std::memcpy(&x, p, 8);
    std::memcpy(&y, p + 8, 8);
    a = std::rotl((a ^ x) * k1, 31);
    b = std::rotl((b ^ y) * k2, 29);
  }
  // The last 1 to 16 bytes: two words that may overlap, or the bytes there are.
  x = y = 0;
  if (n >= 8) {
    std::memcpy(&x, p, 8);
    std::memcpy(&y, p + n - 8, 8);
  } else {
    std::memcpy(&x, p, n);
  }
  a = std::rotl((a ^ x) * k1, 31);
  b = std::rotl((b ^ y) * k2, 29);
  std::uint64_t h = a ^ std::rotl(b, 32);
  h ^= h >> 29;
  h *= k1;
  return h ^ (h >> 32);
}

// The part of a field's content that its stored form is made of (before the
// text mapping and decoding).
[[gnu::always_inline]] inline std::string_view storedSlice(FieldKind kind, std::string_view content, bool utf8) {
  switch (kind) {
    case FieldKind::Number: {
      // The common case: nothing but digits, tested a word at a time (the
      // last word may overlap the one before).
      const std::size_t n = content.size();
      if (n >= 8) {
        std::size_t i = 0;
        std::uint64_t w;
        for (; i + 8 < n; i += 8) {
          std::memcpy(&w, content.data() + i, 8);
          if (!eightDigits(w)) break;
        }
        std::memcpy(&w, content.data() + n - 8, 8);
        if (i + 8 >= n && eightDigits(w)) return content;
      }
      std::size_t i = 0;
      while (i < n && isNumeric(static_cast<unsigned char>(content[i]))) ++i;
      return content.substr(0, i);
    }
    case FieldKind::Date: {
      // Ten plain ASCII bytes are ten characters in any encoding.
      if (content.size() >= 10) {
        std::uint64_t a, b;
        std::memcpy(&a, content.data(), 8);
        std::memcpy(&b, content.data() + 2, 8);
        if (((a | b) & kByteHighs) == 0) return content.substr(0, 10);
      }
      return firstChars(content, 10, utf8);
    }
    case FieldKind::Text:
      break;
  }
  return content;
}

// True when the slice is stored as it stands: plain ASCII, and no quote or
// ";" in a text.
inline bool storedAsItStands(std::string_view slice, bool text) {
  std::size_t i = 0;
  for (std::uint64_t w; i + 8 <= slice.size(); i += 8) {
    std::memcpy(&w, slice.data() + i, 8);
    if ((w & kByteHighs) || (text && (bytesEqual(w, '"') | bytesEqual(w, ';')))) return false;
  }
  for (; i < slice.size(); ++i) {
    const char c = slice[i];
    if (static_cast<unsigned char>(c) >= 0x80 || (text && (c == '"' || c == ';'))) return false;
  }
  return true;
}

// True when the stored form in UTF-8 is the slice as it stands: a numeric
// run is plain ASCII, a date of a UTF-8 file is kept as it is, anything
// else when it is stored as it stands.
inline bool utf8AsItStands(FieldKind kind, std::string_view slice, VfkEncoding enc) {
  return kind == FieldKind::Number || (kind == FieldKind::Date && enc == VfkEncoding::Utf8) ||
         storedAsItStands(slice, kind == FieldKind::Text);
}

// Stored form as UTF-8, or as code page 1250 bytes (characters the code
// page cannot hold become "?"), appended to `out`; the ...Mapped forms take
// a slice that is not stored as it stands.
void appendUtf8Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc);
void appendCp1250Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc);
char* putCp1250Mapped(char* o, FieldKind kind, std::string_view slice, VfkEncoding enc);

inline void appendUtf8(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  if (storedAsItStands(slice, kind == FieldKind::Text)) {  // the common case
    out.append(slice);
    return;
  }
  appendUtf8Mapped(out, kind, slice, enc);
}

inline void appendCp1250(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  if (storedAsItStands(slice, kind == FieldKind::Text)) {  // the common case
    out.append(slice);
    return;
  }
  appendCp1250Mapped(out, kind, slice, enc);
}

// Writes the stored form of a slice as code page 1250 bytes at `o` (at most
// slice.size() of them: no character becomes more than one byte) and
// returns their end. A slice stored as it stands (the common case) is
// copied and checked a word at a time.
[[gnu::always_inline]] inline char* putCp1250(char* o, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  const char* s = slice.data();
  const std::size_t n = slice.size();
  if (kind == FieldKind::Number) {  // a numeric run is plain ASCII
    if (n > 16) {
      std::memcpy(o, s, n);
    } else if (n >= 8) {  // two words that may overlap, within the slice
      std::uint64_t a, b;
      std::memcpy(&a, s, 8);
      std::memcpy(&b, s + n - 8, 8);
      std::memcpy(o, &a, 8);
      std::memcpy(o + n - 8, &b, 8);
    } else {
      for (std::size_t i = 0; i < n; ++i) o[i] = s[i];
    }
    return o + n;
  }
  const bool text = kind == FieldKind::Text;
  std::uint64_t odd = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s + i, 8);
    std::memcpy(o + i, &w, 8);
    odd |= w & kByteHighs;
    if (text) odd |= bytesEqual(w, '"') | bytesEqual(w, ';');
  }
  for (; i < n; ++i) {
    const char c = s[i];
    o[i] = c;
    odd |= static_cast<unsigned char>(c) & 0x80u;
    if (text) odd |= (c == '"') | (c == ';');
  }
  if (!odd) return o + n;
  return putCp1250Mapped(o, kind, slice, enc);
}

// Length of the stored form in code page 1250 bytes.
inline std::size_t storedLength(std::string_view slice, VfkEncoding enc) {
  return enc == VfkEncoding::Utf8 ? utf8Chars(slice) : slice.size();
}

}  // namespace velan::import
