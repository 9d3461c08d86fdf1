#pragma once
// The easement comparison without widgets: the section-C entries
// (restrictions of ownership of the easement group of right types) of the
// whole chosen territory in its two loaded versions (version 1 in table
// set 1, version 2 in table set 2), showing only what differs.
//
// SrovnejVB builds both versions' easement rows (store/easements.h, each
// version from its own tables), keys them and flags them through the
// two-version merge (results/version_merge.h) with the change test of rows
// of rights (results/right_rows_comparison.h):
//   key   the rights a row holds (their IDs) within the documents it cites
//         (their IDs); never a row position in either version's tables
//   test  type, text, proceedings, the parcels, buildings, units and
//         subjects of both sides, the documents (as the change test of rows
//         of rights has them), and the LV lists of both sides in any order
// and puts each version's rows in display order: rows without a burdened
// LV list first, then by the first LV number of that list (a list that
// does not begin with a number counts as 0), equal numbers in the rows'
// order. A version compared with itself shows no change, and the same
// inputs always give the same listing.
//
// HorVb writes the one section grid (the section-C grid) in two passes:
// the changed version-1 entries ("+" only in version 1, a blank for a
// changed pair), a row "-----", the changed version-2 entries ("-" only in
// version 2, a blank for a changed pair); a version without easement rows
// is the line "bez zápisu", one whose rows did not change an empty line.
// Each entry is written by the LV windows' writer of rows of rights
// (results/lv_section_rows.h) with the LV lists of both sides in its head
// line ("LV pro ", "LV k  ") and without parcel and building lines.
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/text_measurer.h"
#include "results/lv_page_printer.h"
#include "results/lv_section_rows.h"
#include "results/section_grids.h"
#include "results/window_context.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::compare_easements {

// One version: its table set and its LV indexes.
struct Version {
  const store::TableSet& set;
  const store::LvIndexes& ix;
};

// One version's easement rows (matRadkyC, matRadkyC2) with their flags.
struct EasementRows {
  store::Table rows;        // the easement rows; column ZMENA holds the flag
  std::vector<int> flags;   // flag of row r (results/version_merge.h)
  std::vector<int> order;   // the rows in display order (lngRadkyCSeq)
  int count() const { return static_cast<int>(flags.size()); }
};

struct EasementComparison {
  EasementRows v1, v2;
};

// SrovnejVB: both versions' easement rows, their flags and display order.
EasementComparison SrovnejVB(Version v1, Version v2, const store::Table& matTypyPrav);

// Whether any row of either version is flagged (0 for all: no change).
bool hasChanges(const EasementComparison& c);

// The display key of a burdened LV list: the first item of the list split
// at "," when it holds a comma, else at ";", as a whole number; 0 for an
// empty list and for an item that is no whole number.
long long displayKey(const std::string& lvList);

// Texts of the window.
inline constexpr const char* kTitulek = "Výpis změn věcných břemen -  Srovnání verzí ";
inline constexpr const char* kNadpisC = " Omezení vlastnického práva";
inline constexpr const char* kSloupce = " Typ vztahu,Jiné právo pro,Jiné právo pro,Jiné právo k,Jiné právo k,";
inline constexpr const char* kSirky = "22,25,20,25,20,17";
// The caption: the title, version 1's date, " a ", version 2's date.
std::string caption(const std::string& strVybrVerze1, const std::string& strVybrVerze2);
// The message of a comparison that lists no entry.
std::string noChangeText(const std::string& strVybrVerze1, const std::string& strVybrVerze2);

// The comparison's section-C grid, set up and filled.
class HorVb {
 public:
  explicit HorVb(const platform::TextMeasurer& measurer, results::SectionLayout layout = {});

  // gridinit, both passes: version 1's rows and sources, then version 2's.
  void fill(const EasementComparison& c, const results::LvSources& src1, const results::LvSources& src2);

  platform::GridModel& grid() { return grids_.grid(1); }
  const platform::GridModel& grid() const { return grids_.grid(1); }
  results::SectionGrids& grids() { return grids_; }
  const results::SectionGrids& grids() const { return grids_; }
  // Neither version has easement rows.
  bool empty() const { return empty_; }
  // The entries the two passes wrote (0: no change is listed).
  int entries() const { return entries_; }

 private:
  // One pass: the rows of `v` whose flag the pass shows, from the grid's
  // next row on.
  void pass(int number, const EasementRows& v, const results::LvSources& src);

  const platform::TextMeasurer& measurer_;
  results::SectionGrids grids_;
  int lngRadek_ = 0;  // the row written last
  bool empty_ = true;
  int entries_ = 0;
};

// The page head of the printout: the caption as the title, the date of
// version 1, the district, municipality and territory boxes.
results::PrintoutHead printoutHead(const std::string& caption, const results::HeaderTexts& header);
// The one section of the printout: section C, empty when neither version
// has easement rows.
std::vector<results::PrintoutSection> printoutSections(const HorVb& h);
// The style of the printout: the shared one, whose preview names in its
// page-limit message the pages it could hold, with the gap of the lists
// between neighbouring columns (report::kCellBlanks).
results::PrintoutStyle printoutStyle();

}  // namespace velan::compare_easements
