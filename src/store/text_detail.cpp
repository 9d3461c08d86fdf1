/*
 * Reads decimal texts into integers, after stripBlanks trims spaces and tabs at both ends.
 * parseDigits takes unsigned digits only and answers nullopt on any other text or on overflow.
 * textToInt32 also takes a sign and a fraction, rounds the fraction half to even, and throws
 * instead of returning a failure value.
 */
#include "store/text_detail.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace velan::store::detail {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view stripBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace


std::optional<std::int64_t> parseDigits(std::string_view text) {
  const std::string_view s = stripBlanks(text);
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    // Checks that value * 10 + digit stays within the int64 maximum before computing it, so the
    // multiplication itself never overflows.
    if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::int32_t textToInt32(std::string_view text) {
  const std::string_view s = stripBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Whole part and fraction, read exactly: a long whole part overflows below.
  long double whole = 0;
  std::size_t digits = 0;
  for (; i < s.size() && isDigit(s[i]); ++i, ++digits) whole = whole * 10 + (s[i] - '0');
  std::string fraction;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) fraction += s[i];
  }
  // Rejects trailing characters and texts with no digit on either side of the stop, so "-" and "."
  // throw while "5." and ".5" are accepted.
  if (i != s.size() || digits + fraction.size() == 0)
    throw std::invalid_argument("Text „" + std::string(text) + "“ není číslo.");
  // Round half to even on the exact decimal digits of the fraction.
  bool up = false;
  if (!fraction.empty()) {
    const char first = fraction[0];
    if (first > '5') {
      up = true;
    } else if (first == '5') {
      const bool moreThanHalf = fraction.find_first_not_of('0', 1) != std::string::npos;
      // Exactly half rounds to the even neighbour of the whole part: "2.5" stays 2, "3.5" becomes
      // 4, "2.51" becomes 3, and "-2.5" gives -2.
      up = moreThanHalf || std::fmod(whole, 2.0L) != 0;
    }
  }
  if (up) whole += 1;
  const long double value = negative ? -whole : whole;
  // The range check comes before the cast because casting an out-of-range floating value to an
  // integer is not defined.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw std::out_of_range("Číslo „" + std::string(text) + "“ je mimo rozsah.");
  return static_cast<std::int32_t>(value);
}

}  // namespace velan::store::detail
