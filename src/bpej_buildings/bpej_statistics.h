#pragma once
// The BPEJ statistics of the loaded version (bpejsum), without widgets:
// every BPEJ part of table set 1 counted under its code, with the sum of
// the parts' areas; one row per code in ascending order, then "Celkem".
//
// The counts are kept in a map, so a damaged code cannot make the counting
// allocate without limit. A code of plain digits is a number and shown with
// five digits (leading zeros); its cell is a link to the parcels of that
// code when the list can take it (a 32-bit number, as a typed code; a
// longer code is listed but opens nothing). A part without a code is not counted; a code that is not plain
// digits is counted under its own text, listed after the numbered codes
// and is no link. An area that is not a number counts as 0.
#include <cstdint>
#include <map>
#include <string>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "results/links.h"
#include "store/table_set.h"

namespace velan::bpej_buildings {

// The check of the menu command "Statistika BPEJ" before the window opens
// (window-dump asks the same): a version without BPEJ parts says "Údaje o
// bonitách v tomto KU neexistují " (titled "Chyba výběru") and opens
// nothing.
inline constexpr const char* kBonityNeexistuji = "Údaje o bonitách v tomto KU neexistují ";
bool bpejStatisticsExist(const store::TableSet& set, platform::Dialogs& dialogs);

struct BpejCount {
  std::int64_t parts = 0;
  double area = 0;
};
struct BpejCounts {
  std::map<std::int64_t, BpejCount> codes;      // numbered codes
  std::map<std::string, BpejCount> otherCodes;  // codes that are not plain digits
};
BpejCounts countBpej(const store::TableSet& set);

// A code as it is shown: five digits with leading zeros ("00100").
std::string bpejCodeText(std::int64_t code);

// Fills the grid (row 0 keeps the captions, column 0 is the row number);
// the code cells are links when the targets open BPEJ lists. Returns the
// number of code rows.
int fillBpejStatistics(platform::GridModel& grid, const BpejCounts& counts, const results::LinkTargets& links);

}  // namespace velan::bpej_buildings
