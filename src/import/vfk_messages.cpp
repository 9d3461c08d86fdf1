/*
 * Builds the Czech texts of the import's refusals and questions, and throws the error that refuses
 * a file; values taken from the file pass through shownValue() before they appear in a message.
 */
#include "import/vfk_messages.h"

#include "platform/text.h"

namespace velan::import {

void failVfk(const std::string& message) {
  throw VfkError(std::string(kFileErrorTitle), message + "\r\nV importu nelze pokračovat.");
}

std::string shownValue(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = platform::utf8Next(utf8, pos);
    // C0 controls, DEL and C1 controls all lie below 0xA0, so two hex digits hold each: NUL
    // becomes \x00, 0x85 becomes \x85.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      platform::utf8Append(out, c);
    }
  }
  return out;
}

std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line) {
  return "Soubor .VFK obsahuje katastrální území s chybným kódem \"" + shownValue(code) + "\" (řádek " +
         std::to_string(line) + ").\r\nKód katastrálního území musí mít nejvýše šest číslic.";
}

std::string missingLduQuestion() {
  return "V souboru .VFK chybí datový blok Listiny_další_údaje\r\nÚdaje o listinách nemusí být úplné\r\n"
         "Pokračovat v importu? ";
}

std::string missingBdpQuestion() {
  return "V souboru .VFK chybí datový blok Bonitní_díly_parcel\r\nInformace o bonitách nebudou zobrazovány ve "
         "výpise LV\r\nPokračovat v importu? ";
}

}  // namespace velan::import
