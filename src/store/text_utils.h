#pragma once
// Letter case of owner names, addresses and territory names, which the
// cadastre delivers in capitals, and the key filter of text boxes that accept
// only some characters.
#include <string>
#include <string_view>

#include "platform/values.h"

namespace velan::store {

// Proper case (the platform's): the first character and every character
// after a blank, tab, line feed, vertical tab, form feed, carriage return or
// NUL become upper case, every other letter lower case. A hyphen or full stop
// does not start a word: HORNÍ-DOLNÍ -> Horní-dolní.
using platform::properCase;

// The owner word list: words that stay lower case inside owner names.
inline constexpr std::string_view kOwnerSmallWords =
    "U,Na,Nad,Pod,Poi,V,Ve,A,Č.p.,nám.,náměstí,úřad,republika,město,část,obec";

// Cleans up the letter case of an owner name or address. The text is split at
// every single blank (blanks are kept as they are). A text of fewer than two
// words comes back unchanged. Every word without lower-case letters is put
// in proper case (except "SJM"); the letter after its first "¦" and after its
// first "-" becomes upper case; and when it is one of the owner words
// (ignoring case) it becomes all lower case, also as the first word.
// "ZEMĚDĚLSKÉ DRUŽSTVO" -> "Zemědělské Družstvo", "NA SKALCE 12" -> "na Skalce 12".
std::string UpravJmeno(std::string_view text);

// The start-up list of small words of territory names (strMalaSlova): empty
// position 0, then U, Na, Nad, Pod, Při, V, Ve, A.
inline constexpr std::string_view kMalaSlova = ",U,Na,Nad,Pod,Při,V,Ve,A";

// Territory name for the territory picker, changed in place: proper case,
// then every word except the first and the last that equals one of the small
// words (positions 1..8 of `malaSlova`) becomes lower case. Names of fewer
// than three words are only proper-cased. "ÚSTÍ NAD LABEM" -> "Ústí nad Labem".
void UpravNazevKU(std::string& name, std::string_view malaSlova = kMalaSlova);

// Key filter for text boxes: returns `key` (a character code) when its
// character is among `allowed`, compared without regard to letter case (and
// Backspace, code 8, when `flag` is -1); otherwise sounds the beep
// (platform::beep) and returns 0, which swallows the key.
int FiltrKlavesy(int key, std::string_view allowed, int flag);

}  // namespace velan::store
