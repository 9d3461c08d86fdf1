#pragma once
// The code pages of exchange files: the byte tables that turn a single-byte
// file's text (code page 1250 or ISO 8859-2) into UTF-8 or code page 1250,
// and the encoding that a header's "&HCODEPAGE" names.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "import/vfk_block.h"

namespace velan::import {

// Byte tables of the single-byte code pages.
struct Codecs {
  std::array<std::string, 256> cp1250Utf8, latin2Utf8;
  std::array<char, 256> latin2ToCp1250{};
  Codecs();
};

const Codecs& codecs();

// The encoding of a code page name of "&HCODEPAGE" (any letter case; no
// name: ISO 8859-2); nullopt for a name the program does not know.
std::optional<VfkEncoding> encodingOfCodePage(std::string_view name);

}  // namespace velan::import
