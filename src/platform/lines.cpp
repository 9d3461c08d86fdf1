/*
 * Splits text into lines at each LF and drops a CR just before it. A final LF adds no empty line,
 * and an empty text gives no lines.
 */
#include "platform/lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace velan::platform
