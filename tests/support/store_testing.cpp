/*
 * Builds store files for tests from plain rows of cell strings, and reads tables back into rows.
 * writeVersion takes the territory folder and the file names from the store layout and passes them
 * to writeQueryFile, which hands each section to a QueryFileWriter in the given order.
 * writeEmptyVersion feeds it only the sections the layout writes even when empty. Common and
 * all-territory tables go into numbered folders under the data folder, which are made first.
 */
#include "support/store_testing.h"

#include <algorithm>

#include "store/query_file.h"
#include "store/store_layout.h"

namespace velan::store::testing {

Table makeTable(const Rows& rows) {
  // Width starts at 1, so rows that are all empty still give last field 0; rows of 2 and 3 cells
  // give width 3, so the last field is 2.
  std::size_t width = 1;
  for (const auto& row : rows) width = std::max(width, row.size());
  return makeTable(static_cast<int>(width) - 1, rows);
}

Table makeTable(int lastField, const Rows& rows) {
  // Returns before dimension(), so no rows never makes a table of zero records.
  if (rows.empty()) return Table::emptyTable();
  Table t;
  t.dimension(lastField, static_cast<int>(rows.size()));
  // Row r goes to record r + 1, since records count from 1; cells past lastField are skipped.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t f = 0; f < rows[r].size() && static_cast<int>(f) <= lastField; ++f)
      t.at(static_cast<int>(f), static_cast<int>(r) + 1) = rows[r][f];
  return t;
}

Rows rowsOf(const Table& table) {
  Rows rows;
  for (int r = 1; r <= table.lastRecord(); ++r) {
    auto& row = rows.emplace_back();
    // Each row gets lastField + 1 cells, however many the record was filled with.
    for (int f = 0; f <= table.lastField(); ++f) row.push_back(table.at(f, r));
  }
  return rows;
}

void writeQueryFile(const fs::path& queryFile, const fs::path& sectionIndex, const std::vector<Section>& sections) {
  QueryFileWriter writer;
  for (const Section& s : sections) writer.addSection(s.code, s.table);
  // Both parents are made, since the section index may lie in another folder than the query file.
  fs::create_directories(queryFile.parent_path());
  fs::create_directories(sectionIndex.parent_path());
  writer.write(platform::Location(queryFile), platform::Location(sectionIndex));
}

VersionFiles writeVersion(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version,
                          const std::vector<Section>& sections) {
  const fs::path folder = dataFolder / territoryCodeText(territoryCode);
  VersionFiles files{folder / queryFileName(version, territoryCode),
                     folder / sectionIndexFileName(version, territoryCode)};
  writeQueryFile(files.queryFile, files.sectionIndex, sections);
  return files;
}

VersionFiles writeEmptyVersion(const fs::path& dataFolder, std::int64_t territoryCode, std::string_view version) {
  std::vector<Section> sections;
  for (int code = 1; code <= kLastSectionCode; ++code)
    if (sectionWrittenWhenEmpty(code)) sections.push_back({code, Table::emptyTable()});
  return writeVersion(dataFolder, territoryCode, version, sections);
}

fs::path writeCommonTable(const fs::path& dataFolder, int number, const Table& table) {
  const fs::path folder = dataFolder / std::to_string(number);
  fs::create_directories(folder);
  const fs::path file = folder / commonTableName(number);
  writeTableFile(platform::Location(file), table);
  return file;
}

fs::path writeAllTerritoryTable(const fs::path& dataFolder, int folder, std::string_view version,
                                const Table& table) {
  const fs::path dir = dataFolder / std::to_string(folder);
  fs::create_directories(dir);
  const fs::path file = dir / allTerritoryTableName(folder, version);
  writeTableFile(platform::Location(file), table);
  return file;
}

}  // namespace velan::store::testing
