#pragma once
// The section rows of an LV in grids: sections A, B, B1, C, D, E and F as
// the LV extract shows them, written from the LV's section rows
// (store/lv_sections.h). The LV extract window fills its seven grids with
// them; the LV comparison and the easement comparison write their rows with
// the same writers. Link cells are painted for the switched-on targets
// (links.h). The sub-headings (a right type's name in section A, the kinds
// of property in section B, the captions of its buildings and units) are
// heading rows (GridModel::setHeadingRow): on paper they stand on the page
// of the entry they head. The rows of an entry below its first continue it
// (GridModel::setContinuesEntry): the lines of a right of sections B1, C and
// D below its head, of a document of section E below its head, the
// partners of a joint holding of section A, the further soil-quality parts
// of a parcel of section F; on paper an entry stands whole on a page where
// it fits on one.
#include <array>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/item_columns.h"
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

// The change flags (results/version_merge.h) of one version's section rows
// in a comparison of two versions, by section table; element r belongs to
// row r of the table, and a row without an element counts as unchanged.
struct SectionFlags {
  std::vector<int> a;      // matRadkyA
  std::vector<int> b;      // matParcelyLV
  std::vector<int> units;  // matJednotkyLV
  std::vector<int> bcd;    // matRadkyBCD (sections B1, C and D)
  std::vector<int> e;      // matRadkyE
  std::vector<int> f;      // matDilyBPEJ
};

// A pass of a comparison: the LV comparison writes each section grid twice.
// Pass 1 writes the version-1 records that changed (flags 1 and 3) from row
// 1 on; pass 2 keeps them, writes "-----" in column 1 of the next row and
// below it the version-2 records that changed (flags 2 and 4), from the
// version-2 section rows and tables. Every written record begins with its
// change mark ("+", "-" or a blank, in its first cell); only version-1
// records get link cells. A section of B1 to F that the version does not
// have at all is one row "bez zápisu"; one whose records did not change
// writes one empty row in B1, C and D and nothing in the other sections.
inline constexpr const char* kOddelovacVerzi = "-----";
struct ComparisonPass {
  int number = 1;  // 1 or 2
  const SectionFlags* flags = nullptr;
};

// Writes the rows of one LV's sections into grids whose captions and
// columns are set up (the LV extract's column set-up).
struct SectionRowWriter {
  const platform::TextMeasurer& measurer;  // the grids' font
  LinkTargets links;
  std::string lv;  // the LV number as text
  // A pass of a comparison; none: the LV extract (every row, no mark).
  const ComparisonPass* pass = nullptr;

  // Section `index` (1 A, 2 B, 3 B1, 4 C, 5 D, 6 E, 7 F) into `g`.
  void write(platform::GridModel& g, int index, const store::LvSections& s, const LvSources& src) const;
  void sectionA(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  void sectionB(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  // B1 (index 3), C (4) and D (5).
  void sectionBCD(platform::GridModel& g, int index, const store::LvSections& s, const LvSources& src) const;
  void sectionE(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;
  void sectionF(platform::GridModel& g, const store::LvSections& s, const LvSources& src) const;

  // RozdelSeznam: a comma list of parcel keys (or other items) sorted and
  // laid out `perLine` items a line, as many lines as the list needs; keys
  // longer than five characters become parcel designations. The items of a
  // line are separated by platform::kItemSeparator (a tab), so that every
  // view and printout lines them up in columns in the font it draws with
  // (platform/item_columns.h).
  std::vector<std::string> RozdelSeznam(const std::string& list, int perLine) const;

  // The lines of one entry of sections B1, C and D: row `i` of `d` (the
  // B1/C/D layout), written from the row below `L` on, each line marked for
  // merging; returns the last row written (the grid grows as needed). The
  // head line is `mark`, "*  " and the type's name in columns 0 to 2; then
  // the text lines, the subjects of both sides side by side (entitled in
  // columns 0 to 2, burdened in 3 and 4, each from its own subject record),
  // the parcel, building and unit lines, one line per document, or the
  // proceedings' reference when the row has no document. The proceedings'
  // text up to its first "\" stands in column 5 of the head line.
  // `territory`: an easement row of a whole territory (16 columns): the head
  // line names the LV lists of both sides ("LV pro " and "LV k  " in
  // columns 3 and 4, "0" for an empty list), the proceedings' text moves to
  // the line below it, there are no parcel, building and unit lines, and a
  // reference line follows only a proceedings' text whose last "\" lies
  // beyond its 1000th character ("   " and the text after it).
  int rightEntry(platform::GridModel& g, int L, const store::Table& d, int i, const LvSources& src,
                 const std::string& mark, const LinkTargets& on, bool territory) const;

 private:
  // The rows of one section table in the pass: which are written, the mark
  // in front of each record and the links it gets.
  struct PassRows {
    const ComparisonPass* pass;
    const std::vector<int>* flags;
    const LinkTargets& on;
    int flag(int row) const;
    bool shows(int row) const;
    std::string mark(int row) const;
    const LinkTargets& links(int row) const;
  };
  PassRows passRows(std::vector<int> SectionFlags::*table) const;
  // Readies the grid for the section's rows and returns the row below which
  // they begin: 0 for the extract and pass 1 (the grid is cut to its
  // caption row and given `reserve` rows), the "-----" row in pass 2.
  int begin(platform::GridModel& g, int reserve) const;
  bool firstPass() const { return !pass || pass->number == 1; }
};

// A document line of sections B1, C and D for the document at LISTIN row
// `d`, each part only when the record has it: "   Listina:   ", its type
// (TYPLIS), the names of its further data (DUL), its number with the
// register prefix (store::documentNumber), its maker (ZHOTOVITEL) and the
// maker's note (DOPLNENI_ZHOTOVITELE; a "POLVZ:" note as its PolVZ number),
// its description (POPIS, on one line), " ze dne " and the date it was made,
// " Právní moc ke dni " and the date of legal force. Empty for a row outside
// the table.
std::string documentLine(const store::TableSet& set, int d, const store::CodeListCollection& lists);

// The PolVZ number of a maker's note holding "POLVZ:" (any letter case): its
// first word with "/" before the last four characters (the year); empty for
// any other note.
std::string polVzNumber(const std::string& note);

}  // namespace velan::results
