#pragma once
// The columns of each known block that the reader treats apart: the columns
// kept as exact keys while the file is read (vfk_keys.h), and the columns a
// file must have for its block to be imported. Both are store columns
// (store/columns.h), per block number (index 0 empty).
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "import/vfk_block.h"

namespace velan::import {

// At most this many key columns a block.
inline constexpr std::size_t kMaxKeyColumns = 12;

// Columns kept as exact keys, per block: the columns that the territory split
// follows (the parcels, buildings, units, title deeds, proceedings and
// documents a record names), the ID of the blocks whose records are named so,
// and the partner and kind columns of the subjects. Other columns are
// answered from the file (VfkBlock::key()).
const std::array<std::vector<int>, block::kCount + 1>& keyColumnTable();

// The key fields of each block: the fields whose value names a record, by
// which the import ties the records together - the block's own ID (where
// uniqueIdColumn() checks it), the IDs of the records it names (the
// parcels, buildings, units, title deeds, subjects, rights, documents and
// proceedings that the territory split and the section builders follow)
// and the territory codes that title deeds, parcels and proceedings carry.
// A key field holds a key or nothing: a numeric field a whole number
// without a sign of at most the digits its type declares (N30: 30), a text
// field (the anonymised person IDs) any text but a negative number.
// Anything else names no record, silently: the reader refuses it as
// damage. (KATUZE's codes are checked as territory codes.)
const std::array<std::vector<int>, block::kCount + 1>& keyFieldTable();

// The column of a block's own ID when its records must not repeat it, -1
// otherwise. The records of the blocks that a version stores and lists per
// territory (1 to 13) are one each: two records of one ID are one record
// doubled, stored, counted and listed twice, unless they are two states of
// it (validityFields() differ). Not checked by their IDs: the objects of
// proceedings (OBJRIZ), which nothing names and which only mark their
// parcels (they are most of the records of a real export), and the common
// tables, whose rows are merged by code. Their rows, and those of every
// other block without such an ID, are checked as whole rows instead: a row
// equal in every field to an earlier row of its block is a doubled row
// (VfkBlock::addRow()).
int uniqueIdColumn(int block);

// The column of a block's own ID when every record must have one, -1
// otherwise: the IDs that uniqueIdColumn() checks, that of the map sheets
// (MAPLIS), which the parcels name, and that of the objects of proceedings
// (OBJRIZ), which every export gives. An ID that is empty or zero names no
// record: the record would be stored, but nothing would find it (a parcel
// without its protection, its soil-quality parts, its LV); an object of a
// proceeding without one is a damaged line.
int ownIdColumn(int block);

// The fields that tell two states of one record apart (its state, its
// dates of validity, its context), by their names in the file's header.
const std::vector<std::string_view>& validityFields();

// The fields that the import (territory split, section builders), the
// version loader or a window reads from each block: a file whose block
// lacks one of them is refused. All of them are in every format of the
// exchange file since 3.2; the derived columns that the import writes in
// place of a field are not among them.
const std::array<std::vector<int>, block::kCount + 1>& requiredColumnTable();

}  // namespace velan::import
