/*
 * Serves the version writer the records of the blocks read from the file, either one territory's
 * part or a whole block, cut into their fields in a PartBuffer. The constructor first asks VfkData
 * to keep in memory the records of split blocks that go to kManyTerritories or more territories.
 * cut() takes a pooled buffer, holds the wanted records, cuts each one, releases them and checks
 * that the file is unchanged. A dropped part hands its buffer back to a per-block pool.
 */
#include "import/vfk_source.h"

#include <numeric>

#include "platform/text.h"

namespace velan::import {

// Cuts the fields of one record (code page 1250 bytes) into `out`.
static void cutRecord(const VfkBlock& b, std::uint32_t r, std::size_t width, PartBuffer& out) {
  b.appendStoredRecord(r, width, out.text, out.ends);
}

SplitSource::SplitSource(VfkData& data, const TerritorySplit& split) : data_(data), split_(split) {
  // Blocks run from 1 to block::kCount. Only blocks that TerritorySplit::isSplit marks are read
  // once per territory, so only they get records kept in memory.
  for (int b = 1; b <= block::kCount; ++b)
    if (TerritorySplit::isSplit(b)) data.keepInMemory(b, split.recordsOfTerritories(b, kManyTerritories));
}

PartRecords SplitSource::cut(int table, const std::vector<std::uint32_t>& records) const {
  PartRecords p;
  const VfkBlock& b = data_.block(table);
  // An absent block, or one without fields (lastField() below 0), gives an empty part with no
  // buffer.
  if (!b.present() || b.lastField() < 0) return p;
  p.lastField = b.lastField();
  // Each record fills `width` field ends. For example, lastField 9 gives 10 ends per record, so
  // 100 records reserve 1000.
  const std::size_t width = static_cast<std::size_t>(p.lastField) + 1;
  std::unique_ptr<PartBuffer> buffer;
  {
    std::lock_guard<std::mutex> guard(pool_->lock);
    // at() throws for a table outside 0..21, the pool's 22 slots.
    auto& free = pool_->free.at(static_cast<std::size_t>(table));
    if (!free.empty()) {
      buffer = std::move(free.back());
      free.pop_back();
    }
  }
  if (!buffer) buffer = std::make_unique<PartBuffer>();
  buffer->clear();
  buffer->ends.reserve(records.size() * width);
  // Each record is cut into its fields in one pass over its line.
  b.holdRecords(records);
  for (std::uint32_t r : records) cutRecord(b, r, width, *buffer);
  // The file's pages that were read come back from the file when needed.
  b.releaseRecords(records);
  data_.checkUnchanged();
  std::weak_ptr<Pool> pool = pool_;
  // The deleter holds only a weak pointer. If the source and its pool are gone, lock() fails and
  // the buffer is deleted. Otherwise the pool keeps at most 4 buffers per block and deletes the
  // rest.
  p.buffer = std::shared_ptr<const PartBuffer>(buffer.release(), [pool, table](const PartBuffer* used) {
    auto* mine = const_cast<PartBuffer*>(used);
    if (auto keep = pool.lock()) {
      std::lock_guard<std::mutex> guard(keep->lock);
      auto& free = keep->free.at(static_cast<std::size_t>(table));
      if (free.size() < 4) {
        free.emplace_back(mine);
        return;
      }
    }
    delete mine;
  });
  return p;
}

PartRecords SplitSource::part(int table, std::string_view code) const {
  const std::size_t t = split_.territoryIndex(code);
  if (t == TerritorySplit::npos) return {};
  return cut(table, split_.records(t, table));
}

PartRecords SplitSource::whole(int table) const {
  std::vector<std::uint32_t> all(data_.block(table).size());
  std::iota(all.begin(), all.end(), 0u);
  return cut(table, all);
}

std::vector<TerritoryChoice> territoryChoices(const TerritorySplit& split, const std::vector<int>& decisions) {
  std::vector<TerritoryChoice> out;
  for (std::size_t i = 0; i < split.territories().size(); ++i) {
    const Territory& t = split.territories()[i];
    out.push_back({t.codeText, t.name, i < decisions.size() ? decisions[i] : 1});
  }
  return out;
}

}  // namespace velan::import
