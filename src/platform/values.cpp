#include "platform/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/text.h"

namespace velan::platform {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric text in the form strtod reads ("." as decimal point), or
// nullopt when the text is not numeric.
std::optional<std::string> normalNumber(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string out;
  std::size_t i = b;
  // The sign and digits are copied, and a comma becomes a point, so " -1,5e3 " normalises to
  // "-1.5e3". A second separator stops the digit loop, and the end check then fails.
  if (i < e && (text[i] == '+' || text[i] == '-')) out += text[i++];
  int digits = 0;
  bool point = false;
  for (; i < e; ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      out += c;
      ++digits;
    } else if ((c == '.' || c == ',') && !point) {
      out += '.';
      point = true;
    } else {
      break;
    }
  }
  // The digit count covers both sides of the separator, so ".5" and "5." pass but "." alone does
  // not.
  if (digits == 0) return std::nullopt;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) out += text[i++];
    int expDigits = 0;
    for (; i < e && isDigit(text[i]); ++i, ++expDigits) out += text[i];
    if (expDigits == 0) return std::nullopt;
  }
  // Any character left over, such as a letter after the digits, makes the text non-numeric.
  if (i != e) return std::nullopt;
  return out;
}
}  // namespace

bool isNumeric(std::string_view text) { return toDouble(text).has_value(); }

std::optional<double> toDouble(std::string_view text) {
  const auto normal = normalNumber(text);
  if (!normal) return std::nullopt;
  const double v = std::strtod(normal->c_str(), nullptr);
  // Rejects texts whose value overflows to infinity, such as "1e999".
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

double roundHalfEven(double value, int digits) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, digits);
  const double x = value * scale;
  // Ties are found from the fraction above the floor. For 2.5 the floor is 2 and diff is 0.5; 2 is
  // even, so the result stays 2. For -2.5 the floor is -3, and fmod(-3, 2) is -1, so the result is
  // -2.
  const double floorX = std::floor(x);
  const double diff = x - floorX;
  double r;
  if (diff > 0.5)
    r = floorX + 1.0;
  else if (diff < 0.5)
    r = floorX;
  else
    r = std::fmod(floorX, 2.0) == 0.0 ? floorX : floorX + 1.0;
  return r / scale;
}

std::optional<std::int32_t> toLong(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = roundHalfEven(value);
  // The range check runs after rounding. 2147483647.4 rounds into range, while 2147483647.6 rounds
  // to 2147483648 and is refused.
  if (r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<std::int32_t> toLong(std::string_view text) {
  const auto v = toDouble(text);
  if (!v) return std::nullopt;
  return toLong(*v);
}

std::optional<std::int64_t> toWhole(std::string_view text) {
  const auto v = toDouble(text);
  // Values beyond ±9e15 are refused before the cast to int64_t.
  if (!v || *v < -9.0e15 || *v > 9.0e15) return std::nullopt;
  return static_cast<std::int64_t>(roundHalfEven(*v));
}

std::string properCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool wordStart = true;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = utf8Next(utf8, pos);
    utf8Append(out, wordStart ? upperChar(c) : lowerChar(c));
    // Only the current character decides whether the next one starts a word. After several blanks
    // in a row, the next letter is still upper-cased.
    wordStart = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0;
  }
  return out;
}

Date today() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct. tm_year counts from 1900 and tm_mon from 0, hence the
  // offsets.
  localtime_r(&t, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool isValidDate(const Date& d) {
  // The month is checked before it is used as an index into kDays.
  if (d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years divisible by 4 are leap years, except century years, which are leap years only when
  // divisible by 400.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days = d.month == 2 && leap ? 29 : kDays[d.month - 1];
  return d.day <= days;
}

namespace {
std::string format(const char* pattern, int a, int b, int c) {
  char buf[32];
  // snprintf cuts the text at 31 characters rather than writing past buf.
  std::snprintf(buf, sizeof buf, pattern, a, b, c);
  return buf;
}
}  // namespace

std::string decimalText(double value, char decimalMark) {
  if (!std::isfinite(value) || value == 0) return "0";
  // Fifteen significant digits, written out in full.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  const int decimals = std::clamp(15 - magnitude, 0, 30);
  char buf[96];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string t(buf, res.ptr);
  // Trailing zeros are stripped only when a point is present, so 1000 keeps its zeros.
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  // A tiny negative value such as -1e-40 prints as zeros, strips down to "-0", and is shown as
  // "0".
  if (t == "-0") t = "0";
  const std::size_t dot = t.find('.');
  if (dot != std::string::npos) t[dot] = decimalMark;
  return t;
}

std::string hectaresText(double squareMetres, char decimalMark) { return decimalText(squareMetres / 10000.0, decimalMark); }

std::string groupedDigits(std::int64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A blank goes before each digit that starts a group of three counted from the right, but
    // never straight after the minus sign. So -1000 gives "-1 000" and -100 gives "-100".
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ' ';
    out += digits[i];
  }
  return out;
}

std::string countedNoun(std::int64_t n, std::string_view one, std::string_view few, std::string_view many) {
  // Zero and negative counts take the many form.
  return std::to_string(n) + " " + std::string(n == 1 ? one : n >= 2 && n <= 4 ? few : many);
}

std::string dateText(const Date& d) { return format("%d.%d.%d", d.day, d.month, d.year); }
// ((year % 100) + 100) % 100 keeps the two-digit year non-negative even for negative years.
std::string dateTextShort(const Date& d) { return format("%02d.%02d.%02d", d.day, d.month, ((d.year % 100) + 100) % 100); }
std::string dateTextLong(const Date& d) { return format("%02d.%02d.%04d", d.day, d.month, d.year); }

std::optional<Date> parseDate(std::string_view text) {
  const std::string t = trim(text);
  std::string_view s = t;
  // Only the text before the first blank is parsed, so a time after the date is ignored.
  if (const auto blank = s.find(' '); blank != std::string_view::npos) s = s.substr(0, blank);
  int parts[3] = {0, 0, 0};
  int lengths[3] = {0, 0, 0};
  int k = 0;
  for (char c : s) {
    if (c == '.') {
      // k counts the dots, and a third dot fails.
      if (++k > 2) return std::nullopt;
    } else if (isDigit(c)) {
      // Capping each part at four digits keeps the accumulated value small.
      if (++lengths[k] > 4) return std::nullopt;
      parts[k] = parts[k] * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (k != 2 || lengths[0] == 0 || lengths[0] > 2 || lengths[1] == 0 || lengths[1] > 2 ||
      (lengths[2] != 2 && lengths[2] != 4))
    return std::nullopt;
  int year = parts[2];
  // A two-digit year part of 22 becomes 2022, and 45 becomes 1945.
  if (lengths[2] == 2) year += year < 30 ? 2000 : 1900;
  const Date d{year, parts[1], parts[0]};
  if (!isValidDate(d)) return std::nullopt;
  return d;
}

// Year 2009, month 7 and day 5 give "090705"; the year is reduced to two digits in the same way as
// dateTextShort.
std::string versionIdOfDate(const Date& d) { return format("%02d%02d%02d", ((d.year % 100) + 100) % 100, d.month, d.day); }

}  // namespace velan::platform
