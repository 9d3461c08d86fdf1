#pragma once
// Small text helpers of the report writer.
#include <string>
#include <string_view>
#include <vector>

namespace velan::report {

// The pieces of a text between the separators (n separators give n + 1 pieces).
std::vector<std::string> splitAt(std::string_view s, char sep);
// Blanks (spaces only) removed at both ends.
std::string trimBlanks(std::string_view s);

}  // namespace velan::report
