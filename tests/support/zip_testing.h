#pragma once
// Zip archives in tests: reading one member of a written workbook, and
// building archives (workbooks by hand, damaged ones) member by member.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velan::testing {

// The unpacked member, or nullopt when the archive or the member is missing.
std::optional<std::string> zipMember(const std::filesystem::path& archive, const std::string& name);

// Writes an archive of these members (name, content), deflated.
void writeZip(const std::filesystem::path& archive,
              const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace velan::testing
