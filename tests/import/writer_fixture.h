#pragma once
// Small hand-made imports for the tests of the version writer: records are
// given as (field number, value) pairs over the usual widths of the blocks.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/record_source.h"
#include "import/section_builders.h"
#include "platform/text.h"
#include "store/table.h"

namespace velan::import::testing {

// Last field index of each block as the exchange files give them.
inline int lastFieldOf(int table) {
  switch (table) {
    case kPAR: return 30;
    case kBUD: return 15;
    case kRZO: return 11;
    case kJED: return 15;
    case kBDP: return 8;
    case kOPSUB: return 32;
    case kVLA: return 17;
    case kTEL: return 8;
    case kJPV: return 28;
    case kLISTIN: return 20;
    case kLDU: return 2;
    case kRL: return 15;
    case kRIZENI: return 17;
    case kOBJRIZ: return 9;
    case kMAPLIS: return 4;
    default: return 3;
  }
}

using Fields = std::vector<std::pair<int, std::string>>;

class Fixture {
 public:
  Fixture() {
    for (int t : {kPAR, kBUD, kRZO, kJED, kBDP, kOPSUB, kVLA, kTEL, kJPV, kLISTIN, kLDU, kRL, kRIZENI, kOBJRIZ,
                  kMAPLIS})
      source.declare(t, lastFieldOf(t));
  }
  void add(int table, const Fields& fields, std::vector<std::string> territories = {}) {
    std::vector<std::string> rec(static_cast<std::size_t>(lastFieldOf(table)) + 1);
    for (const auto& [f, v] : fields) rec.at(static_cast<std::size_t>(f)) = platform::utf8ToCp1250(v);
    source.add(table, rec, territories);
  }
  MemorySource source;
};

// The sections of a query file held in memory, all fields (UTF-8 cells);
// an absent section is missing from the map.
inline std::map<int, store::Table> sectionsOf(const std::string& query) {
  std::map<int, store::Table> out;
  store::BlockReader in(query);
  while (!in.atEnd()) {
    const int code = in.readInt32();
    if (code == 0) break;
    store::Table t = store::Table::emptyTable();
    store::readBlock(in, t);
    out[code] = std::move(t);
  }
  return out;
}

// Row of each ID of a table's column 0 (the first row of an ID).
inline std::map<std::string, int> rowsById(const store::Table& t) {
  std::map<std::string, int> m;
  for (int r = 1; r <= t.lastRecord(); ++r) m.emplace(t.at(0, r), r);
  return m;
}

}  // namespace velan::import::testing
