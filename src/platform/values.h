#pragma once
// Value helpers with the behaviour of the classic BASIC run time that the
// program's rules are written against: the numeric test, conversion to a
// whole number with banker's rounding, proper case, and dates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velan::platform {

// Numeric test: optional blanks around, an optional sign, digits with at most
// one decimal separator ("." or ","), an optional exponent ("e5", "E-3").
// At least one digit is needed; the empty text and a lone sign are not numeric.
bool isNumeric(std::string_view text);
// The value of a numeric text; nullopt when the text is not numeric.
std::optional<double> toDouble(std::string_view text);

// Rounds half to even ("banker's rounding"): 0.5 -> 0, 1.5 -> 2, 2.5 -> 2,
// -2.5 -> -2; `digits` places after the decimal point.
double roundHalfEven(double value, int digits = 0);
// A numeric text converted to the nearest 32-bit whole number, halves to
// even; nullopt when the text is not numeric or the value lies outside the
// 32-bit range.
std::optional<std::int32_t> toLong(std::string_view text);
// The same for a value already in hand.
std::optional<std::int32_t> toLong(double value);
// A numeric text as the nearest whole number, halves to even, for values
// beyond 32 bits (identifiers, row numbers of large tables); nullopt when the
// text is not numeric or the value lies beyond +-9e15, where a double no
// longer holds every whole number.
std::optional<std::int64_t> toWhole(std::string_view text);

// The decimal mark of every number the program shows in its windows and on
// paper: a comma, since the program speaks Czech whatever the machine's
// locale. Texts for machines (workbook number cells) take a full stop.
inline constexpr char kDecimalComma = ',';
// A number for a reader: at most 15 significant digits written out in full
// (no exponent, no thousands separator), "0" before the decimal mark below
// 1, no trailing zeros, the given decimal mark (0.5 -> "0,5", 25 -> "25",
// 1e15 + 0.5 -> "1000000000000000"). The one formatter of shown numbers
// with a fraction; it never depends on the C library's locale.
std::string decimalText(double value, char decimalMark = kDecimalComma);
// Square metres as hectares, as decimalText writes them (12345 m² ->
// "1,2345", 250000 m² -> "25", 0 -> "0").
std::string hectaresText(double squareMetres, char decimalMark = kDecimalComma);
// A count for a reader: its thousands set apart by blanks ("1 557 100",
// "26 920", "-1 000").
std::string groupedDigits(std::int64_t n);
// A count and its noun in the Czech form for that count: `one` for 1, `few`
// for 2 to 4, `many` for any other ("1 pole", "3 pole", "12 polí"; in the
// second case "1 katastrálního území", "2 katastrálních území").
std::string countedNoun(std::int64_t n, std::string_view one, std::string_view few, std::string_view many);

// Proper case: the first character and every character after a blank, tab,
// line feed, vertical tab, form feed, carriage return or NUL become upper
// case, every other letter lower case (Czech letters included). A hyphen or
// a full stop does not start a word: "HORNÍ-DOLNÍ" gives "Horní-dolní".
std::string properCase(std::string_view utf8);

// A calendar date (no time zone; the local calendar).
struct Date {
  int year = 0;   // four digits
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const Date&) const = default;
};

// Today's local date.
Date today();
// True when the date exists in the calendar (leap years included).
bool isValidDate(const Date& d);
// "d.m.yyyy" without leading zeros (14.12.2026 -> "14.12.2026", 5.7.2009 ->
// "5.7.2009"), the short date form of the Czech locale.
std::string dateText(const Date& d);
// "dd.mm.yy" with leading zeros.
std::string dateTextShort(const Date& d);
// "dd.mm.yyyy" with leading zeros.
std::string dateTextLong(const Date& d);
// Reads "d.m.yyyy" or "dd.mm.yyyy", optionally followed by a blank and a
// time that is ignored (the exchange files' "01.02.2022 11:40:49"). Two-digit
// years 00-29 are 20yy, 30-99 are 19yy. nullopt for anything else or an
// impossible date.
std::optional<Date> parseDate(std::string_view text);
// The version id "yymmdd" of a date.
std::string versionIdOfDate(const Date& d);

}  // namespace velan::platform
