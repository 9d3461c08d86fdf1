#pragma once
// The fields of a data line: the splitter that walks them, and the stored
// form of a field (vfk_reader.h) as UTF-8 or as code page 1250 bytes. The
// splitter and the common case of the stored forms (plain ASCII, stored as
// it stands) are inline: they run for every field of the file.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "import/vfk_reader.h"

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

// One field cut out of a data line.
struct Cut {
  std::string_view content;  // between the quotes of a quoted field
  bool quoted = false;
};

// Walks the fields of a data line ("&D" + name + ";" + fields).
class FieldSplitter {
 public:
  enum Status { Ok, Missing, Unclosed };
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
  Status next(Cut& f) {
    if (!more_) return Missing;
    if (p_ < end_ && *p_ == '"') {
      const char* q = p_ + 1;
      for (;;) {
        // Most texts are short: a plain loop beats a library search.
        const char* c = q;
        while (c < end_ && *c != '"') ++c;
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
    // Unquoted fields are short: a plain loop beats a library search.
    const char* c = p_;
    while (c < end_ && *c != ';') ++c;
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

// The part of a field's content that its stored form is made of (before the
// text mapping and decoding).
inline std::string_view storedSlice(FieldKind kind, std::string_view content, bool utf8) {
  switch (kind) {
    case FieldKind::Number: {
      std::size_t i = 0;
      while (i < content.size() && isNumeric(static_cast<unsigned char>(content[i]))) ++i;
      return content.substr(0, i);
    }
    case FieldKind::Date:
      return firstChars(content, 10, utf8);
    case FieldKind::Text:
      break;
  }
  return content;
}

// True when the slice is stored as it stands: plain ASCII, and no quote or
// ";" in a text.
inline bool storedAsItStands(std::string_view slice, bool text) {
  for (char c : slice)
    if (static_cast<unsigned char>(c) >= 0x80 || (text && (c == '"' || c == ';'))) return false;
  return true;
}

// Stored form as UTF-8, or as code page 1250 bytes (characters the code
// page cannot hold become "?"), appended to `out`; the ...Mapped forms take
// a slice that is not stored as it stands.
void appendUtf8Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc);
void appendCp1250Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc);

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

// Length of the stored form in code page 1250 bytes.
inline std::size_t storedLength(std::string_view slice, VfkEncoding enc) {
  return enc == VfkEncoding::Utf8 ? utf8Chars(slice) : slice.size();
}

}  // namespace velan::import
