#pragma once
// Indexes of one loaded table set that the LV, owner and parcel routines use
// so that none of them scans a whole table per LV or per owner. They are
// built once from a const table set (a few linear passes) and stay valid
// while the set is not reloaded; LvIndexCache rebuilds them when the set it
// is asked about holds another load.
//
// Rows are the 1-based records of the set's tables; every list is in table
// order. LV numbers are the texts the tables hold (decimal digits).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/table_set.h"

namespace velan::store {

// The row a link cell names: a whole number 1..lastRow written in plain
// digits; 0 for an empty cell, a raw identifier beyond the table, or text.
int linkRow(std::string_view cell, int lastRow);

// True when `lv` is an item of a ";"-list (whole items, exact text); an empty
// list or LV never matches. "12" is not in "112;120" but is in "5;12".
bool lvListHas(std::string_view list, std::string_view lv);

// Calls f(item) for every non-empty item of a list separated by `sep`.
template <class F>
void forEachItem(std::string_view list, char sep, F&& f) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(sep, start), list.size());
    if (end > start) f(list.substr(start, end - start));
    start = end + 1;
  }
}

// Result rows from 0 (columns 0..lastColumn) copied from store records: for
// every record, column `to` of its row takes field `from` of the record,
// for each pair of `columns`. No records give the single empty cell.
struct ColumnCopy {
  int to, from;
};
Table rowsFromRecords(const Table& src, const std::vector<int>& records, int lastColumn,
                      std::initializer_list<ColumnCopy> columns);

struct LvIndexes {
  using Rows = std::vector<int>;
  using ByLv = std::unordered_map<std::string, Rows>;

  ByLv parcels;      // LV -> PAR rows of section B: PAR 24 is the LV, or the parcel carries a building of the LV
  ByLv buildings;    // LV -> BUD rows (BUD 12)
  ByLv units;        // LV -> JED rows (JED 12)
  ByLv ownership;    // LV -> VLA rows (VLA 9)
  ByLv rl;           // LV -> RL rows whose LV list (RL 1) holds the LV
  ByLv rights;       // LV -> JPV rows whose entitled (JPV 5) or burdened (JPV 6) LV list holds the LV
  ByLv bpejParts;    // LV -> BDP rows of the parcels whose own LV (PAR 24) is the LV

  std::vector<Rows> bdpOfParcel;        // PAR row -> BDP rows (BDP 6)
  std::vector<Rows> rlOfRight;          // JPV row -> RL rows naming it (RL 12)
  std::vector<Rows> ownershipOfPerson;  // OPSUB row -> VLA rows (VLA 7)
  std::vector<Rows> couplesOfPerson;    // OPSUB row -> rows of the joint holdings that name it as partner
  std::vector<Rows> rightsOfPerson;     // OPSUB row -> JPV rows naming it as entitled or burdened subject
  std::vector<char> parcelMarked;       // PAR row -> 1 when an object of a proceeding (OBJRIZ 2)

  std::unordered_map<std::string, int> proceedingById;  // RIZENI ID -> row (both sets)
  std::unordered_map<std::string, int> personById;      // OPSUB ID -> first row

  // Sorted distinct LV numbers of the title deeds (TEL 8), as texts.
  std::vector<std::string> lvNumbers;

  const Rows& of(const ByLv& map, const std::string& lv) const;
};

// Builds the indexes of a set.
LvIndexes buildLvIndexes(const TableSet& set);

// Indexes kept beside a table set: get() builds them on first use and again
// whenever the set holds another load (territory, version or table sizes
// differ from the ones they were built for).
class LvIndexCache {
 public:
  const LvIndexes& get(const TableSet& set);
  void reset();

 private:
  struct Stamp {
    const TableSet* set = nullptr;
    std::int64_t ku = 0;
    std::string version;
    std::vector<int> sizes;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const TableSet& set);
  bool built_ = false;
  Stamp stamp_;
  LvIndexes ix_;
};

}  // namespace velan::store
