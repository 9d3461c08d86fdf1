#include "store/lacking_sections.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "store/columns.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

// What a field holds when the import found the linked record.
enum class Found {
  Row,     // its row: a whole number above 0 (nothing when not found)
  Value,   // a value taken from it: anything but nothing or "0"
  Digits,  // a list of LV numbers: any digit (the file's "a" or "n" when not found)
};

struct Link {
  int lacking;  // the section whose rows the field names
  int section;  // the section that holds the field
  int column;
  Found found;
};

using namespace table_no;

// Every field of the sections that are read in full or in the loader's
// columns (loaderColumns) that names rows of a section written only when
// it has rows.
constexpr Link kLinks[] = {
    {RIZENI, PAR, col::PAR::OZNACENI_RIZENI, Found::Value},
    {RIZENI, TEL, col::TEL::OZNACENI_RIZENI, Found::Value},
    {RIZENI, VLA, col::VLA::OZNACENI_RIZENI, Found::Value},
    {RIZENI, BDP, col::BDP::OZNACENI_RIZENI, Found::Value},
    {RIZENI, RL, col::RL::OZNACENI_RIZENI, Found::Value},
    {RIZENI, JPV, col::JPV::RIZENI, Found::Value},
    {RIZENI, OPSUB, col::OPSUB::SEZNAM_RIZENI, Found::Value},
    {RIZENI, LISTIN, col::LISTIN::PISMENO_RIZENI, Found::Value},
    {TEL, PAR, col::PAR::CISLO_LV, Found::Value},
    {TEL, BUD, col::BUD::CISLO_LV, Found::Value},
    {TEL, JED, col::JED::CISLO_LV, Found::Value},
    {TEL, VLA, col::VLA::CISLO_LV, Found::Value},
    {TEL, OPSUB, col::OPSUB::SEZNAM_LV, Found::Value},
    {TEL, JPV, col::JPV::RADEK_TEL, Found::Row},
    {OPSUB, VLA, col::VLA::RADEK_OPSUB, Found::Row},
    {OPSUB, RL, col::RL::RADEK_OPSUB, Found::Row},
    {OPSUB, JPV, col::JPV::RADEK_OPSUB_PRO, Found::Row},
    {OPSUB, JPV, col::JPV::RADEK_OPSUB_K, Found::Row},
    {JED, RL, col::RL::RADEK_JED, Found::Row},
    {JED, JPV, col::JPV::RADEK_JED_PRO, Found::Row},
    {JED, JPV, col::JPV::RADEK_JED_K, Found::Row},
    {BDP, PAR, col::PAR::KODY_BPEJ, Found::Value},
    {RL, LISTIN, col::LISTIN::SEZNAM_LV, Found::Digits},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool names(std::string_view v, Found found) {
  switch (found) {
    case Found::Row:
      return !v.empty() && std::all_of(v.begin(), v.end(), isDigit) && v.find_first_not_of('0') != v.npos;
    case Found::Value: return !v.empty() && v != "0";
    case Found::Digits: return std::any_of(v.begin(), v.end(), isDigit);
  }
  return false;
}

}  // namespace

std::vector<int> linkColumns(int code) {
  std::vector<int> columns;
  for (const Link& link : kLinks)
    if (link.section == code && std::find(columns.begin(), columns.end(), link.column) == columns.end())
      columns.push_back(link.column);
  return columns;
}

void checkLackingSections(const TableSet& set, std::span<const SectionSpan> spans) {
  std::array<bool, kLastSectionCode + 1> present{};
  for (const SectionSpan& s : spans) present[static_cast<std::size_t>(s.code)] = true;
  for (const Link& link : kLinks) {
    if (present[static_cast<std::size_t>(link.lacking)] || !present[static_cast<std::size_t>(link.section)]) continue;
    const Table& table = set.table(link.section);
    for (int r = 1; r <= table.lastRecord(); ++r)
      if (names(table.get(link.column, r), link.found))
        throw TableError("chybí v něm sekce " + std::string(tableName(link.lacking)) + ", na kterou odkazuje řádek " +
                         std::to_string(r) + " sekce " + std::string(tableName(link.section)));
  }
}

}  // namespace velan::store
