#pragma once
// frmParXls, the listed parcels, without widgets: the parcels that a parcel
// list file named (parcel_list_file.h), in the parcel list's columns and
// display order, each followed by one line per owner of its LV spanning the
// row: the owner's type ("SJM", "OFO", "ČR", "OPO"; the name of the right
// type for a section-A right that is not ownership), a blank and the
// owner's name and address. Its report writes those lines as spanning rows,
// its export each line once in column B.
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "report/report_writer.h"
#include "results/links.h"
#include "results/list_frame.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::parcels {

// The frame of frmParXls: the parcel list's, with its caption and title and
// the export of its spanning rows; no "Nový výběr".
results::ListFrameConfig parXlsConfig();
inline constexpr const char* kParXlsCaption = "Informace o vybraných parcelách";

// The owner lines of an LV of the set (the LV text "0" or empty: none),
// in the order of its section-A rows.
std::vector<std::string> ownerLines(const store::TableSet& set, const store::LvIndexes& ix, const store::Table& typy,
                                    const std::string& lv);
// The type label of an owner: by its characteristic code (CHAROS) "1" SJM,
// "2" OFO, "3" and "4" ČR, otherwise by its subject type: "OFO" for a
// natural person, "SJM" for a married couple, "OPO" for anyone else.
std::string ownerLabel(const std::string& charos, const std::string& subjectType);

struct ListedParcelsFill {
  int listed = 0;       // parcel rows
  bool capped = false;  // more listed parcels than the cap; kOmezeniParcel is due
};
// The grid: each parcel of `rows` (PAR rows of table set 1, any order,
// repeats and 0 ignored) once, in display order, with its owner lines under
// it (merged rows); links on the parcel rows' designation and LV.
ListedParcelsFill fillListedParcels(platform::GridModel& grid, const store::TableSet& set, const store::LvIndexes& ix,
                                    const store::CodeListCollection& lists, const store::Table& typy,
                                    const std::vector<int>& rows, const results::LinkTargets& targets);

// The report's table: the columns fitted without the owner lines, the owner
// lines as one cell across the table, the key column hidden, "Využití"
// narrowing on a narrow page.
void listedParcelsTable(report::ReportWriter& writer, const platform::GridModel& grid);

}  // namespace velan::parcels
