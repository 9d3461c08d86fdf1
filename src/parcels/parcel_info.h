#pragma once
// The parcel information of the window "Hledání podle parcelního čísla"
// (pForm), without widgets: one parcel of the loaded table set found by its
// designation, the texts of its boxes, the owners of its LV with the share
// of each section-A row, its BPEJ codes; the owner grid and the report body
// made from them.
#include <optional>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "report/report_writer.h"
#include "results/links.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::parcels {

// The boxes of the window below the designation, by their control names.
struct ParcelBoxes {
  std::string cPop;     // "č.p. 12" / "č.e. 3" of the building on the parcel
  std::string vymera;   // area in m² as stored
  std::string dPoz;     // land kind: code, two blanks, caption
  std::string ochrana;  // captions of the protection codes in code order
  std::string vyuziti;  // land use: code, blank, caption; or the building's use
  std::string polVZ;    // change-record item
  std::string text7;    // "Vlastnický vztah": never filled
  std::string mapa;     // map sheet
};

// One row of the owner grid: a section-A row of the parcel's LV with its
// owner.
struct ParcelOwner {
  std::string identita;  // birth number or IČO (first partner's of a pair)
  std::string typ;       // "SJM", "OFO" or "OPO", by the subject's type
  std::string text;      // name and address
  std::string podil;     // the row's share, or the name of a right that is not ownership
};

struct ParcelInfo {
  bool found = false;
  int row = 0;            // PAR row, 0 when not found
  std::string lv;         // the LV box: PAR CISLO_LV ("0" without a title deed)
  ParcelBoxes boxes;
  std::vector<ParcelOwner> owners;
  std::string bpej;       // the BPEJ codes joined by ","
};

// The parcel of a designation in the set (the first that matches), with
// everything the window shows of it; found == false when none matches.
ParcelInfo parcelInfo(const std::string& designation, const store::TableSet& set, const store::LvIndexes& ix,
                      const store::Table& matTypyPrav, const store::CodeListCollection& lists);

// The owner grid: captions and widths, then one row per owner (identity
// and name are owner links), an empty row when there is none, and the BPEJ
// row ("kód BPEJ:" and the codes).
inline constexpr const char* kOwnerCaptions = "RČ/IČO,Char,vlastník,podíl";
inline constexpr const char* kOwnerWidths = "16,12,60,12";
void fillOwnerGrid(platform::GridModel& grid, const ParcelInfo& info, const results::LinkTargets& links);

// What a double-click on an owner link of the grid asks for: column 2 the
// owner by name (the text before the address's comma: an OPO by its first
// word, everyone else by the surname key), column 0 by birth number or IČO
// without "/".
std::optional<results::LinkRequest> ownerLink(const platform::GridModel& grid, int row, int col);

// The texts of the report body, as the window shows them.
struct ParcelReportTexts {
  std::string parCis;  // the designation box
  std::string lv;      // the LV box
  ParcelBoxes boxes;
};
// The report's own blocks (designation and LV, the four rows of boxes) and
// its table (the owner grid, stretch column 3).
void writeParcelBlocks(report::ReportWriter& w, double pageWidth, const ParcelReportTexts& t);
void writeOwnerTable(report::ReportWriter& w, const platform::GridModel& grid);

}  // namespace velan::parcels
