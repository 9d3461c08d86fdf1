#pragma once
// The section rows of an LV in grids: sections A, B, B1, C, D, E and F as
// the LV extract shows them, written from the LV's section rows
// (store/lv_sections.h). The LV extract window fills its seven grids with
// them; the LV comparison and the easement comparison write their rows with
// the same writers. Link cells are painted for the switched-on targets
// (links.h).
#include <array>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/text_measurer.h"
#include "results/links.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::results {

// Section titles (index 1..7) and the sub-headings of section B (1..9).
extern const std::array<const char*, 8> kNadpisyOddilu;
extern const std::array<const char*, 10> kNadpisyB;
// The text of a section without entries (row 1, column 0).
inline constexpr const char* kBezZapisu = "bez zápisu";

// What the writers read besides the section rows.
struct LvSources {
  const store::TableSet& set;
  const store::LvIndexes& ix;
  const store::Table& matTypyPrav;
  const store::CodeListCollection& colCiselniky1;
};

// Writes the rows of one LV's sections into grids whose captions and
// columns are set up (the LV extract's column set-up).
struct SectionRowWriter {
  const platform::TextMeasurer& measurer;  // the grids' font
  LinkTargets links;
  std::string lv;  // the LV number as text

  // Section `index` (1 A, 2 B, 3 B1, 4 C, 5 D, 6 E, 7 F) into `g`.
  void write(platform::GridModel& g, int index, const store::LvSections& s, const LvSources& src) const;
  void sectionA(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  void sectionB(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  // B1 (index 3), C (4) and D (5).
  void sectionBCD(platform::GridModel& g, int index, const store::LvSections& s, const LvSources& src) const;
  void sectionE(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  void sectionF(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;

  // RozdelSeznam: a comma list of parcel keys (or other items) sorted and
  // laid out `perLine` items a line in columns of eleven "9" digits; keys
  // longer than five characters become parcel designations.
  std::vector<std::string> RozdelSeznam(const std::string& list, int perLine) const;
};

// A document line of sections B1, C and D for the document at LISTIN row
// `d`: "   Listina:   ", its type, the names of its further data, its
// number (with the year of its number date), its maker, " ze dne " and the
// date it was made, " Právní moc ke dni " and the date of legal force, each
// part only when the record has it. Empty for a row outside the table.
std::string documentLine(const store::TableSet& set, int d, const store::CodeListCollection& lists);

}  // namespace velan::results
