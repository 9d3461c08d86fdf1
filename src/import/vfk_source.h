#pragma once
// The records of phases 1 and 2 (the blocks read from the exchange file and
// their territory split) as the version writer reads them. A territory's
// part of a block is cut out of the file when the writer asks for it and is
// dropped with the part, so only one territory's records are held at a time
// beside the file itself. A part read from a file that changed meanwhile
// throws VfkError (VfkData::checkUnchanged()).
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "import/record_source.h"
#include "import/territory_split.h"
#include "import/version_writer.h"
#include "import/vfk_data.h"

namespace velan::import {

class SplitSource : public RecordSource {
 public:
  // Both must outlive the source. The records that go to many territories
  // are copied into memory first (VfkData::keepInMemory()): each is read
  // once for every one of its territories, lying apart from the records of
  // each (the proceedings and their objects that follow a right against a
  // person to every territory where the person owns), and read from the
  // file each time it would bring back the pages about it that the
  // territory before gave back.
  SplitSource(VfkData& data, const TerritorySplit& split);
  // Records of this many territories or more are read from memory.
  static constexpr std::size_t kManyTerritories = 3;

  PartRecords part(int table, std::string_view code) const override;
  PartRecords whole(int table) const override;

 private:
  PartRecords cut(int table, const std::vector<std::uint32_t>& records) const;
  // Buffers of parts that were dropped, kept by block for the next parts of
  // the same block: the memory of one territory serves the next without
  // being handed back and forth, and a buffer keeps the size of its block.
  struct Pool {
    std::mutex lock;
    std::array<std::vector<std::unique_ptr<PartBuffer>>, 22> free;
  };
  const VfkData& data_;
  const TerritorySplit& split_;
  std::shared_ptr<Pool> pool_ = std::make_shared<Pool>();
};

// The import list with one decision for every territory (1 add or
// overwrite, 2 add as an older version, 0 skip); missing decisions count 1.
std::vector<TerritoryChoice> territoryChoices(const TerritorySplit& split, const std::vector<int>& decisions = {});

}  // namespace velan::import
