#include "store/loader.h"

#include "store/query_file.h"
#include "store/store_layout.h"

namespace velan::store {

std::string loaderColumns(int code, int setNumber, bool twoVersionMode) {
  switch (code) {
    case table_no::PAR: return "0,3,4,5,7,8,9,10,11,12,13,14,15,16,17,18,19,21,23,24,25,26,27";
    case table_no::BUD: return "0,3,4,6,7,9,11,12";
    case table_no::RZO: return "1,3,7,8,9";
    case table_no::JED: return "0,6,7,8,9,11,12,13,14";
    case table_no::OPSUB: return "0,1,2,3,5,7,8,10,11,12,13,14,15,16,17,18,20,22,23,24,25,26,27,29,30";
    case table_no::VLA: return "0,5,6,7,8,9,10,11";
    case table_no::TEL: return setNumber == 2 || twoVersionMode ? "0,5,7,8" : "5,7,8";
    case table_no::LISTIN: return "0,1,2,5,6,7,8,9,10,11,12,13,14";
    case table_no::RL: return "0,1,3,5,7,8,9,10,11,12";
    case table_no::RIZENI: return "0,1,2,3,17";  // 17: workplace of the proceedings
    case table_no::OBJRIZ: return "2,3,4,5,6";
    default: return {};  // BDP, JPV, LDU: all fields
  }
}

namespace {

// Reads the block at the cursor into `table` with the set's columns. An
// empty block gives the empty table.
void readSection(QueryFileReader& q, int code, TableSet& set, int setNumber, bool twoVersionMode) {
  Table& table = set.table(code);
  table = Table::emptyTable();
  if (code == table_no::OBJRIZ) {
    readBlockProceedingMarks(q.block(), table, loaderColumns(code, setNumber, twoVersionMode));
    return;
  }
  if (code == table_no::RIZENI && setNumber == 2) {
    skipBlock(q.block());  // the comparisons read no proceedings
    return;
  }
  const std::string columns = loaderColumns(code, setNumber, twoVersionMode);
  if (columns.empty())
    readBlock(q.block(), table);
  else
    readBlockColumns(q.block(), table, columns);
}

int numberingOf(const Table& par) {
  for (int r = 1; r <= par.lastRecord(); ++r)
    if (par.get(11, r) == "1") return 2;
  return 1;
}

void loadInto(TableSet& set, int setNumber, bool twoVersionMode, const std::filesystem::path& file) {
  for (int c = 1; c <= kLastSectionCode; ++c) set.table(c) = Table::emptyTable();
  QueryFileReader q = QueryFileReader::open(file);
  while (const int code = q.nextSection()) {
    if (code < 1 || code > kLastSectionCode) continue;
    readSection(q, code, set, setNumber, twoVersionMode);
  }
  const bool allIndexes = setNumber == 2 || twoVersionMode;
  if (setNumber == 1) set.intCislovaniPAR = numberingOf(set.matTabPAR);
  if (allIndexes) {
    set.PAR = IndexTabulky(set.matTabPAR);
    set.BUD = IndexTabulky(set.matTabBUD);
    set.VLA = IndexTabulky(set.matTabVLA);
    set.JPV = IndexTabulky(set.matTabJPV);
    set.LISTIN = IndexTabulky(set.matTabLISTIN);
  }
  set.OPSUB = IndexTabulky(set.matTabOPSUB);
  if (setNumber == 1) set.RIZENI = IndexTabulky(set.matTabRIZENI);
  IndexLV(set);
  KlicBDP(set.matTabBDP, set.matTabPAR);
  set.BDP = IndexTabulky(set.matTabBDP);
  DoplnOchranu(set.matTabPAR, set.matTabRZO);
  DoplnKlicBudov(set.matTabPAR, set.matTabBUD);
  DoplnJednotky(set);
}

}  // namespace

void NactiVerziKU(TableSet& set, int setNumber, std::int64_t code, const std::string& version, bool twoVersionMode,
                  const StoreSite& site) {
  set.clear();
  try {
    const auto file = queryFileToRead(site.programFolder, site.root, code, version);
    loadInto(set, setNumber, twoVersionMode, file);
  } catch (...) {
    set.clear();
    throw;
  }
  set.kodKU = code;
  set.verze = version;
}

}  // namespace velan::store
