#pragma once
// Text split into lines.
#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

// Lines of a text file without their CR LF / LF ends.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace velan::platform
