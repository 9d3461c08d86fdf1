/*
 * Splits a text at a separator into owned strings, and trims spaces, but no other whitespace, from
 * both ends.
 */
#include "report/report_text.h"

#include "platform/text.h"

namespace velan::report {

std::vector<std::string> splitAt(std::string_view s, char sep) {
  const auto items = platform::split(s, sep);
  return {items.begin(), items.end()};
}

std::string trimBlanks(std::string_view s) {
  // A text of blanks only leaves a equal to b, so an empty string is returned.
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace velan::report
