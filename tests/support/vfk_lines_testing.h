#pragma once
// A plain reading of an exchange file's lines, independent of the import,
// for tests that hold what the program shows against the file itself.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velan::testing {

// The fields of a data or header line after its block name: separated by
// ";" outside quotes; a quoted field's "" is part of it. Each field comes
// with whether it was quoted.
inline std::vector<std::pair<std::string, bool>> splitVfkLine(const std::string& line) {
  std::vector<std::pair<std::string, bool>> out;
  std::size_t i = line.find(';') + 1;
  for (;;) {
    std::string v;
    bool quoted = false;
    if (i < line.size() && line[i] == '"') {
      quoted = true;
      ++i;
      while (i < line.size()) {
        if (line[i] == '"' && (i + 1 == line.size() || line[i + 1] == ';')) break;
        v += line[i++];
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ';') v += line[i++];
    }
    out.emplace_back(v, quoted);
    if (i >= line.size()) break;
    ++i;
  }
  return out;
}

// The records of one block of a file whose text needs no conversion (UTF-8),
// each as its values by field name (the names of the block's "&B" line,
// without their types).
inline std::vector<std::map<std::string, std::string>> vfkRecords(const std::filesystem::path& file,
                                                                  std::string_view block) {
  std::ifstream in(file, std::ios::binary);
  const std::string head = "&B" + std::string(block) + ";", data = "&D" + std::string(block) + ";";
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(head, 0) == 0) {
      names.clear();
      for (const auto& [field, quoted] : splitVfkLine(line)) names.push_back(field.substr(0, field.find(' ')));
    } else if (line.rfind(data, 0) == 0) {
      const auto fields = splitVfkLine(line);
      auto& record = out.emplace_back();
      for (std::size_t c = 0; c < fields.size() && c < names.size(); ++c) record[names[c]] = fields[c].first;
    }
  }
  return out;
}

}  // namespace velan::testing
