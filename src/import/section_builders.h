#pragma once
// Phase 3 of the import for one territory: the thirteen sections of its query
// file, with the links between the blocks replaced by row numbers and the
// derived fields (LV numbers and lists, proceeding designations, parcel
// numbers, map sheets, protection and BPEJ codes) filled in.
//
// Sections stand in the order 13, 8, 2, 4, 3, 7, 1, 5, 14, 12, 6, 10, 9;
// 1, 2, 3, 7, 9 and 10 are always written (the empty table when the
// territory has no records), the others only with records.
//
// Behaviour worth knowing beyond the plain field list:
// - A link that does not resolve never leaves the exchange file's ID or
//   context flag behind: designations, LV numbers and row links are stored
//   empty (JED field 7 and the LV number fields keep their "0").
// - A building standing on several parcels is linked (PAR fields 4, 26, 27)
//   only from the parcel that identifies it (IDENT_BUD "a" or not given);
//   parcels marked "n" keep their mark and get no building link.
// - A proceeding whose date is not a valid date gets a designation with an
//   empty year ("V-12/"); a BPEJ part whose parcel is not found gets row "0",
//   the territory code and empty parcel fields.
// - A right that names a burdened person but no burdened property gets in
//   JPV field 6 the LVs where that person holds a share, directly or as a
//   partner of a joint ownership.
// - The LV list of an RL row (and so of its document) holds the LVs of both
//   sides of its right (JPV fields 5 and 6).
// - LISTIN gets one field more at its end: the register prefix (ZKRATKA) as
//   read, since field 10 takes the proceeding's letter (empty when the
//   proceeding is not found).
// - Lists are built with exact item tests; a list that would pass the
//   32 767-byte field limit stops at a whole item and a note says so.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/record_source.h"

namespace velan::import {

// Fixed widths of the all-territory tables.
constexpr int kAllBdpLastField = 8;     // "tt.d05": 9 fields
constexpr int kAllOpsubLastField = 32;  // "tt.d06": 33 fields

struct TerritoryVersion {
  std::string query;                           // the bytes of the query file
  std::array<std::int32_t, 31> positions{};    // section index entries 1..31 (index 0..30)
  std::array<std::int64_t, 14> counts{};       // records of tables 1..14 (index 0..13)
  std::string bdpRows;                         // records for "tt.d05", 9 fields each
  std::int32_t bdpCount = 0;
  std::string opsubRows;                       // records for "tt.d06", 33 fields each
  std::int32_t opsubCount = 0;
  std::vector<std::string> notes;              // protocol lines (lists cut at the field limit)
};

// Builds the query file of territory `code` (six digits). With
// `allTerritoryRows` the BDP and OPSUB rows for the all-territory tables are
// collected as well. `buffer` lends its memory to the query file (a caller
// that writes many territories hands the previous query back).
// `step` (when given) is called after each of the 18 steps of the work.
TerritoryVersion buildTerritoryVersion(const RecordSource& source, std::string_view code, bool allTerritoryRows,
                                       std::string buffer = {}, const std::function<void()>& step = {});
inline constexpr int kTerritorySteps = 18;

// The section index: 31 little-endian 32-bit positions, 124 bytes.
std::string sectionIndexBytes(const TerritoryVersion& v);

// The protocol line of a written territory: the code and the record counts
// of tables 1 to 13, each right-aligned in six characters, "|" after the
// fifth and the tenth.
std::string protocolCountLine(std::string_view code, const TerritoryVersion& v);

// Designation of a proceeding: type "-" number "/" four-digit year of the
// date (day.month.year); an invalid date leaves the year empty.
std::string proceedingDesignation(std::string_view type, std::string_view number, std::string_view date);

// The date (day.month.year, optionally followed by a time) as dd.mm.yyyy, or
// empty when it is not a valid date.
std::string shortDate(std::string_view date);

}  // namespace velan::import
