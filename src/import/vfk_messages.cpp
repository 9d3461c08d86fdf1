#include "import/vfk_messages.h"

namespace velan::import {

void failVfk(const std::string& message) {
  throw VfkError(std::string(kFileErrorTitle), message + "\r\nV importu nelze pokračovat.");
}

std::string invalidTerritoryCodeText(std::string_view code, std::uint64_t line) {
  return "Soubor .VFK obsahuje katastrální území s chybným kódem \"" + std::string(code.substr(0, 40)) + "\" (řádek " +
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
