#pragma once
// The LV summary (frmUhrnLV) without widgets: for one LV of the loaded
// version, the owners named on it with identifier and characteristic, the
// area of its parcels per land kind in hectares with the agricultural
// (kinds below 9) and non-agricultural totals, the number of its parcels
// that have a land kind, and the number and area of its parcels in
// simplified evidence (PZE); and its report.
//
// A section-A right that is no ownership (management of state property and
// the like) is listed with the name of its right type and not counted
// among the owners.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "report/report_writer.h"
#include "results/window_context.h"
#include "store/codelists.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::owners {

struct SummaryOwner {
  std::string line;            // name and address as the owner box lists it
  std::string identifier;      // RČ with "/" or IČO with its supplement
  std::string characteristic;  // the subject's characteristic code
  std::string searchKey;       // what the owner list searches by name
  bool ownership = true;       // false: a right of section A that is no ownership
};

struct LvSummary {
  std::int32_t lv = 0;
  std::map<int, double> area;  // square metres by land-kind code
  long parcels = 0;            // parcels with a land kind
  long pzeCount = 0;
  double pzeArea = 0;
  double agricultural = 0, nonAgricultural = 0;  // square metres
  std::vector<SummaryOwner> owners;
  long ownerCount = 0;  // owners proper
};

// The land kinds shown, in the left (agricultural) and right
// (non-agricultural) column; kind 12 counts in the totals but has no row.
inline constexpr std::array<int, 7> kLeftKinds{2, 3, 4, 5, 6, 7, 8};
inline constexpr std::array<int, 4> kRightKinds{10, 11, 13, 14};

// The summary of an LV of table set 1 (parcels whose LV is the number,
// ownership rows of the LV in table order).
LvSummary NactiUhrnLV(std::int32_t lv, const store::TableSet& set, const store::Table& matTypyPrav);

// The hectares of a land kind ("0" when the LV has none of it).
std::string kindHectares(const LvSummary& s, int code);
// The caption of a land kind: its "DRUPOZ" caption of the imported code
// lists, the code itself when the list lacks it.
std::string kindCaption(const store::CodeListCollection& colCiselniky1, int code);

inline constexpr const char* kUhrnCaption = "Úhrnné údaje listu vlastnictví";

// The report's body after the common page header: the LV heading, the
// owners, the land kinds, the totals and the simplified evidence.
void writeSummaryBody(report::ReportWriter& w, double pageWidth, const LvSummary& s,
                      const store::CodeListCollection& colCiselniky1);

}  // namespace velan::owners
