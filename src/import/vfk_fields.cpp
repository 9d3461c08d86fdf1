/*
 * Copies one field's raw bytes into UTF-8 or code page 1250, decoding by the file's encoding. In
 * text fields each ASCII '"' and ';' becomes a space; other kinds keep their bytes.
 */
#include "import/vfk_fields.h"

#include "import/vfk_codepage.h"
#include "platform/text.h"

namespace velan::import {

void appendUtf8Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  const bool text = kind == FieldKind::Text;
  if (enc == VfkEncoding::Utf8) {
    if (!text) {
      out += slice;
      return;
    }
    // UTF-8 multibyte sequences hold only bytes at or above 0x80, so replacing these two ASCII
    // bytes cannot split a character.
    for (char c : slice) out += (c == '"' || c == ';') ? ' ' : c;
    return;
  }
  const auto& table = enc == VfkEncoding::Cp1250 ? codecs().cp1250Utf8 : codecs().latin2Utf8;
  for (char c : slice) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += (text && (c == '"' || c == ';')) ? ' ' : c;
    } else {
      out += table[b];
    }
  }
}

void appendCp1250Mapped(std::string& out, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  const bool text = kind == FieldKind::Text;
  auto mapped = [text](char c) { return (text && (c == '"' || c == ';')) ? ' ' : c; };
  switch (enc) {
    case VfkEncoding::Cp1250:
      for (char c : slice) out += mapped(c);
      return;
    case VfkEncoding::Latin2:
      for (char c : slice) {
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x80 ? mapped(c) : codecs().latin2ToCp1250[b];
      }
      return;
    case VfkEncoding::Utf8: {
      bool ascii = true;
      for (char c : slice)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
      // Pure ASCII needs no conversion; otherwise the field is first built as UTF-8 through
      // appendUtf8 and then converted.
      if (ascii) {
        for (char c : slice) out += mapped(c);
        return;
      }
      std::string u;
      appendUtf8(u, kind, slice, enc);
      out += platform::utf8ToCp1250(u);
      return;
    }
  }
}

char* putCp1250Mapped(char* o, FieldKind kind, std::string_view slice, VfkEncoding enc) {
  // A per-thread buffer reused across calls; the caller must leave room at o for the whole mapped
  // field and gets back the position just after it.
  thread_local std::string mapped;
  mapped.clear();
  appendCp1250Mapped(mapped, kind, slice, enc);
  std::memcpy(o, mapped.data(), mapped.size());
  return o + mapped.size();
}

}  // namespace velan::import
