#pragma once
// What the four comparison lists of "Časové horizonty" share (parcels, BPEJ
// parts, owners, the LV list): their frame description, the rows a merge
// step lists, the display order with the row cap, and the grid fill.
//
// A comparison walks both versions' keys with results::mergeVersions and its
// own change test; listStep() turns every step into rows of the change
// flags 1 to 4 (one-sided records, both rows of a changed pair), which the
// window's row writer makes into ListedRow objects. finishListing() puts
// them into display order and cuts them at the cap; writeListing() fills
// the grid, links only on rows of version 1 (flags 1 and 3), because every
// detail window reads table set 1.
//
//   std::vector<ListedRow> rows;
//   results::mergeVersions(keys1, keys2, changed, [&](const results::MergeStep& s) {
//     listStep(s, [&](int flag, int row, int pair) { rows.push_back(writeRow(flag, row, pair)); });
//   });
//   const Listing listing = finishListing(std::move(rows));
//   writeListing(grid, listing, {{0, results::LinkTarget::Parcel}}, targets);
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "results/links.h"
#include "results/list_frame.h"
#include "results/parcel_row.h"
#include "results/version_merge.h"
#include "store/territory.h"

namespace velan::compare {

// The row caps of the comparison lists (rows below the caption row): the
// parcel list 26910, the BPEJ list 26918, the owner list 26920, the LV list
// 26919.
inline constexpr int kParcelCap = 26910, kBpejCap = 26918, kOwnerCap = 26920, kLvCap = 26919;

// The message of a listing cut at the cap (one line: no new choice of
// records can follow in a comparison) and its title.
struct CapMessage {
  const char* text;
  const char* title;
};
inline constexpr CapMessage kOmezeniParcel{"Příliš velký počet parcel, výpis bude omezen",
                                           "Omezení počtu vypisovaných parcel"};
inline constexpr CapMessage kOmezeniVlastniku{"Příliš velký počet vlastniků, výpis bude omezen",
                                              "Omezení počtu vypisovaných vlastníků"};
inline constexpr CapMessage kOmezeniLV{"Příliš velký počet LV, výpis bude omezen", "Omezení počtu vypisovaných LV"};

// The last character of a row's sort key: "1" for the version-2 row of a
// changed pair (flag 4), "0" for every other row.
const char* keySuffix(int flag);

// One listed row.
struct ListedRow {
  int flag = 0;                    // 1 to 4 (results::ChangeFlag)
  std::string order;               // display order: rows sort by these bytes
  std::vector<std::string> cells;  // the grid row's texts
  int pair = -1;                   // the merge step: both rows of a pair share it
  bool linked = false;             // its link columns are links
};
// A row of a change flag from a merge step: linked when it is a row of
// version 1 (flags 1 and 3).
ListedRow listedRow(int flag, int pair);

// Hands the rows of one merge step to `write(flag, row, pair)`: a record
// only in version 1 (flag 1) or only in version 2 (flag 2), both records of
// a changed pair (flags 3 and 4, version 1 first); an unchanged pair gives
// nothing. `pair` numbers the steps.
template <class Write>
void listStep(const results::MergeStep& s, int pair, Write&& write) {
  if (!s.paired()) {
    if (s.row1 >= 0) write(results::kOnly1, s.row1, pair);
    else write(results::kOnly2, s.row2, pair);
  } else if (s.changed) {
    write(results::kChanged1, s.row1, pair);
    write(results::kChanged2, s.row2, pair);
  }
}

// The rows in display order, at most `cap` of them.
struct Listing {
  std::vector<ListedRow> rows;
  bool capped = false;  // more rows were listed than the cap lets through
};
// Sorts the rows by `order` (rows of equal order keep the order they came
// in, the walk's), then cuts them after `cap` rows in that order; a cut
// never parts the version-1 row of a changed pair from the version-2 row
// that follows it (that row stays too: one row above the cap).
Listing finishListing(std::vector<ListedRow> rows, int cap);

// A link column of the listing's version-1 rows.
struct LinkColumn {
  int col;
  results::LinkTarget target;
};
// The grid's rows below the caption row: one per listed row; on linked rows
// the link columns are links (of targets that open). Written with redraw
// off.
void writeListing(platform::GridModel& grid, const Listing& listing, const std::vector<LinkColumn>& links,
                  const results::LinkTargets& targets);

// The frame of a comparison list: the caption followed by the two compared
// versions ("01.02.09 a 03.04.10"), the second report title likewise, the
// hidden key column, "Export XLS", no "Nový výběr", the one shared window of
// its kind (it holds no window slot).
results::ListFrameConfig comparisonConfig(const std::string& formName, const std::string& caption,
                                          const std::string& reportTitle, const store::TerritoryState& st);

// The second report title: the title followed by the two versions.
std::string versionsTitle(const std::string& title, const store::TerritoryState& st);

// A parcel's display order as a text that sorts in that order (kind, stem,
// subdivision and part as numbers).
std::string parcelOrderText(const results::ParcelOrder& o);

// The text of a link cell without its change mark (the first character).
std::string withoutMark(const std::string& cell);

}  // namespace velan::compare
