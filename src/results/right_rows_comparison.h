#pragma once
// The comparison of rows of rights between two versions: the rows of
// sections B1, C and D of one LV (the LV comparison) and the easement rows
// of a whole territory (the easement comparison) share the layout of
// store/right_rows.h, so they share their keys and their change test.
//
// Keys: a row is matched on the rights it holds (by their IDs, never by a
// row number of either version's tables) within a group that the caller
// names for every row (the B1 mark of an LV's rows, the cited documents'
// IDs of the easement rows). A version-1 row's key is its group and its
// first right ID; a version-2 row takes the key of the version-1 row of the
// same group that holds one of its rights (the first in ID order), else its
// own. So a row that gained or lost one of several merged rights still
// pairs with its former self, and the merge (version_merge.h) pairs equal
// keys deterministically.
//
// Change test of a pair (rightRowsDiffer): right type, text and
// proceedings (texts without regard to case and surrounding blanks); the
// parcels, buildings and units of both sides (lists in any order); the
// subjects of both sides (their name-and-address texts and identifiers, in
// any order); the documents (every field as shown, dates as dates, the DUL
// codes as a set). The row numbers of either version's tables are never
// compared.
#include <string>
#include <vector>

#include "store/table.h"
#include "store/table_set.h"

namespace velan::results {

// A document (LISTIN row `d`) as a comparable value: every field it has but
// its ID, its proceeding's ID and its LV list; dates as dates, the DUL codes
// as a set, other texts without regard to case and surrounding blanks.
// Empty for a row outside the table.
std::string documentValue(const store::TableSet& set, int d);
// The values of the documents of a ","-list of LISTIN rows, sorted.
std::vector<std::string> documentValues(const store::TableSet& set, const std::string& rows);
// The subjects of a ","-list of OPSUB rows as shown (name and address,
// identifier), sorted.
std::vector<std::string> subjectValues(const store::TableSet& set, const std::string& rows);
// The IDs of the documents of a ","-list of LISTIN rows, sorted and joined
// by ",".
std::string documentIds(const store::TableSet& set, const std::string& rows);

// The keys of both versions' rows (see the top of this file): rows1 and
// rows2 in the B1/C/D layout, group1[r] and group2[r] the group of row r.
void rightRowKeys(const store::Table& rows1, const store::TableSet& set1, const std::vector<std::string>& group1,
                  const store::Table& rows2, const store::TableSet& set2, const std::vector<std::string>& group2,
                  std::vector<std::string>& k1, std::vector<std::string>& k2);

// True when row r1 of version 1 and row r2 of version 2 differ.
bool rightRowsDiffer(const store::Table& a, int r1, const store::TableSet& set1, const store::Table& b, int r2,
                     const store::TableSet& set2);

}  // namespace velan::results
