/*
 * Keeps each block's records in memory, each cut or padded to the block's width, together with the
 * territories it belongs to; part and whole copy the fields of the matching records, in block
 * order, into a fresh shared PartBuffer.
 */
#include "import/record_source.h"

#include <algorithm>

namespace velan::import {

void MemorySource::declare(int table, int lastField) { blocks_[table].lastField = lastField; }

void MemorySource::add(int table, const std::vector<std::string>& fields, const std::vector<std::string>& territories) {
  Block& b = blocks_[table];
  // Without declare, the first record fixes the width: three fields give lastField 2, and later
  // records are padded with empty fields or cut to three.
  if (b.lastField < 0) b.lastField = static_cast<int>(fields.size()) - 1;
  std::vector<std::string> rec(static_cast<std::size_t>(b.lastField) + 1);
  for (std::size_t f = 0; f < rec.size() && f < fields.size(); ++f) rec[f] = fields[f];
  b.records.push_back(std::move(rec));
  b.territories.push_back(territories);
}

PartRecords MemorySource::collect(int table, std::string_view code, bool all) const {
  PartRecords p;
  const auto it = blocks_.find(table);
  if (it == blocks_.end()) return p;
  const Block& b = it->second;
  auto buffer = std::make_shared<PartBuffer>();
  p.lastField = b.lastField;
  for (std::size_t i = 0; i < b.records.size(); ++i) {
    const auto& t = b.territories[i];
    // A record with no territories goes to every part; whole skips this test.
    if (!all && !t.empty() && std::find(t.begin(), t.end(), code) == t.end()) continue;
    for (const std::string& f : b.records[i]) buffer->add(f);
  }
  p.buffer = std::move(buffer);
  return p;
}

PartRecords MemorySource::part(int table, std::string_view code) const { return collect(table, code, false); }

PartRecords MemorySource::whole(int table) const { return collect(table, {}, true); }

}  // namespace velan::import
