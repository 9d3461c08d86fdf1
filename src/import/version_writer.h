#pragma once
// Phase 3 of the import: one stored version (query file and section index)
// per accepted territory, and the all-territory tables of BPEJ parts
// ("tt.d05") and subjects ("tt.d06") of the territories added or overwritten.
//
// Files are written beside their final names and renamed in, so a failed run
// never leaves a half-written or stale-tailed query file, index or table. The
// all-territory tables have one fixed width: 9 fields ("tt.d05") and 33
// fields ("tt.d06"); records of other widths are cut or widened to it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "import/record_source.h"
#include "platform/folder.h"
#include "import/section_builders.h"

namespace velan::import {

class Progress;
class Protocol;

// One row of the import's territory list with the user's decision
// (intVybraneKU): 1 add or overwrite, 2 add as an older version, 0 skip.
struct TerritoryChoice {
  std::string code;  // territory code (six digits; shorter codes are padded)
  std::string name;  // territory name, for the progress window
  int decision = 1;
};

struct VersionWriterInput {
  platform::Location workFolder;  // strCestaData while the import runs
  std::string version;               // strVerze1: yymmdd
  std::vector<TerritoryChoice> territories;
};

// Phase 3 for the whole list (UlozData): for every row with a decision above 0
// the protocol gets the record "Kat. uzemi ","KKKKKK", the version is written
// and the protocol gets its line of record counts (and a line for each list
// cut at the field limit). All files of the phase are written beside their
// final names and renamed in only when every one of them is complete. Throws platform::FileError (Czech) when a file cannot be
// written; the folder then holds what it held before.
// Territories are built and written by `threads` workers (0: chosen from the
// machine, one fewer than its processors, at most 5); the source must allow parts to be asked for from
// several threads. The progress window and the protocol are served from the
// calling thread only, in list order.
void UlozData(const RecordSource& source, const VersionWriterInput& input, Protocol& protocol,
              Progress* progress = nullptr, int threads = 0);

// One territory (UlozKU): writes its query file and section index into the
// territory's folder under the work folder and returns what was built (the
// BDP and OPSUB rows for the all-territory tables are collected for decision
// 1 only). `progress` (when given) counts the 18 steps of the territory. With `buffer` the query file is built in its memory and the
// memory is handed back there afterwards.
TerritoryVersion UlozKU(const RecordSource& source, const platform::Location& workFolder,
                        const std::string& version, const std::string& code, int decision,
                        std::string* buffer = nullptr, Progress* progress = nullptr);

// The six-digit form of a territory code.
std::string sixDigitCode(std::string_view code);

}  // namespace velan::import
