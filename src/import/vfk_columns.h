#pragma once
// The columns of each known block that the reader treats apart: the columns
// kept as exact keys while the file is read (vfk_keys.h), and the columns a
// file must have for its block to be imported. Both are store columns
// (store/columns.h), per block number (index 0 empty).
#include <array>
#include <cstddef>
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

// The fields that the import (territory split, section builders), the
// version loader or a window reads from each block: a file whose block
// lacks one of them is refused. All of them are in every format of the
// exchange file since 3.2; the derived columns that the import writes in
// place of a field are not among them.
const std::array<std::vector<int>, block::kCount + 1>& requiredColumnTable();

}  // namespace velan::import
