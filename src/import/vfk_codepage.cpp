/*
 * Builds, once on the first call of codecs(), per-byte tables from code page 1250 and ISO 8859-2
 * to UTF-8, and from ISO 8859-2 to code page 1250; it also maps a header's code-page name to an
 * encoding.
 */
#include "import/vfk_codepage.h"

#include "platform/text.h"

namespace velan::import {

Codecs::Codecs() {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    cp1250Utf8[static_cast<std::size_t>(b)] = platform::cp1250ToUtf8(one);
    latin2Utf8[static_cast<std::size_t>(b)] = platform::latin2ToUtf8(one);
    const std::string back = platform::utf8ToCp1250(latin2Utf8[static_cast<std::size_t>(b)]);
    // A Latin-2 byte whose character has no single code page 1250 byte becomes '?'.
    latin2ToCp1250[static_cast<std::size_t>(b)] = back.size() == 1 ? back[0] : '?';
  }
}

const Codecs& codecs() {
  static const Codecs c;
  return c;
}

std::optional<VfkEncoding> encodingOfCodePage(std::string_view name) {
  const std::string cp = platform::toUpper(name);
  if (cp.empty() || cp == "WE8ISO8859P2" || cp == "EE8ISO8859P2" || cp == "ISO-8859-2" || cp == "ISO8859-2")
    return VfkEncoding::Latin2;
  if (cp == "EE8MSWIN1250" || cp == "WINDOWS-1250" || cp == "CP1250") return VfkEncoding::Cp1250;
  if (cp == "UTF-8" || cp == "UTF8" || cp == "AL32UTF8") return VfkEncoding::Utf8;
  return std::nullopt;
}

}  // namespace velan::import
