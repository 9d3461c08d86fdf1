#pragma once
// Text in memory is UTF-8. The files of the store and of the cadastre are
// single-byte code pages; these are the converters at the file boundary, and
// the small set of character helpers (case folding of Czech letters, counting
// characters) that the rest of the program needs.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

// Code page 1250 <-> UTF-8. All 256 bytes round-trip: the five bytes that the
// code page leaves undefined map to the C1 control characters of the same value.
std::string cp1250ToUtf8(std::string_view bytes);
// Characters the code page cannot hold become '?'. Invalid UTF-8 sequences
// are taken byte by byte as code page 1250.
std::string utf8ToCp1250(std::string_view utf8);
// True when every character of the text can be written in code page 1250.
bool fitsCp1250(std::string_view utf8);

// ISO 8859-2 <-> UTF-8 (the historic encoding of the exchange files).
std::string latin2ToUtf8(std::string_view bytes);
std::string utf8ToLatin2(std::string_view utf8);

// One code point from UTF-8 at pos (advanced past it). Invalid sequences
// yield the single byte's value as a code page 1250 character.
char32_t utf8Next(std::string_view s, std::size_t& pos);
void utf8Append(std::string& out, char32_t cp);
// True when the bytes are valid UTF-8.
bool isValidUtf8(std::string_view s);
// The same; `multibyte` becomes true when a sequence of several bytes was
// seen before the first invalid one (it is left alone otherwise), so that a
// reader checking a file line by line learns whether it held any.
bool isValidUtf8(std::string_view s, bool& multibyte);

// Number of characters (code points).
std::size_t charCount(std::string_view utf8);
// VB-like substring helpers by characters (1-based start for mid).
std::string leftChars(std::string_view utf8, std::size_t n);
std::string rightChars(std::string_view utf8, std::size_t n);
std::string midChars(std::string_view utf8, std::size_t start1, std::size_t n = std::string::npos);

// Case of Latin letters with diacritics (Czech, Slovak, German, Polish ...).
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
std::string toUpper(std::string_view utf8);
std::string toLower(std::string_view utf8);
bool equalsNoCase(std::string_view a, std::string_view b);

// Leading and trailing blanks (space, tab, CR, LF) removed.
std::string trim(std::string_view s);
// Leading and trailing spaces removed; tabs and line ends stay (the classic
// Trim).
std::string trimSpaces(std::string_view s);

// The items of a list between separators; an empty text gives one empty
// item. The views point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);
// The same items as strings of their own.
std::vector<std::string> splitCopies(std::string_view text, char separator);
// The items with the separator between each two (the reverse of split).
std::string join(const std::vector<std::string>& items, char separator);
// The parts of a name or an address joined by `separator`, each without
// its leading and trailing blanks; an empty part leaves no separator
// ({"Husova 3", "", " Písek"} with ", " gives "Husova 3, Písek").
std::string joinParts(std::initializer_list<std::string_view> parts, std::string_view separator);

// True when the text is not empty and holds only the digits 0-9.
bool isDigits(std::string_view s);

}  // namespace velan::platform
