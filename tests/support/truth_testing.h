#pragma once
// Reading the ground-truth file of the exchange-file generator (tools/vfkgen):
// one fact a line, fields separated by a tab, "#" lines are comments.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velan::store::testing {

// The pieces of a text between the separators (an empty text gives one
// empty piece).
inline std::vector<std::string> splitText(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t e = s.find(sep, start);
    out.push_back(s.substr(start, e == std::string::npos ? std::string::npos : e - start));
    if (e == std::string::npos) break;
    start = e + 1;
  }
  return out;
}

// Every fact of a truth file as its fields.
inline std::vector<std::vector<std::string>> truthLines(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out.push_back(splitText(line, '\t'));
  return out;
}

}  // namespace velan::store::testing
