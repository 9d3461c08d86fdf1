#pragma once
// The published code lists of the cadastre, as blocks of an exchange file.
#include <string_view>
#include <vector>

namespace velan::vfkgen {

struct CodeListBlock {
  std::string_view name;
  std::string_view text;  // block header line, then data lines, separated by '\n'
};

// In the order in which the cadastre writes them; format 6.0 field lists.
const std::vector<CodeListBlock>& codeListBlocks();

}  // namespace velan::vfkgen

#include <map>
#include <string>

namespace velan::vfkgen {

// Caption and LV section (SEKCE) of each right type of the TYPRAV list.
struct RightType {
  std::string name;
  std::string section;
};
const std::map<std::string, RightType>& rightTypes();

}  // namespace velan::vfkgen
