#include "import/record_source.h"

#include <algorithm>

namespace velan::import {

void MemorySource::declare(int table, int lastField) { blocks_[table].lastField = lastField; }

void MemorySource::add(int table, const std::vector<std::string>& fields, const std::vector<std::string>& territories) {
  Block& b = blocks_[table];
  if (b.lastField < 0) b.lastField = static_cast<int>(fields.size()) - 1;
  std::vector<std::string_view> rec(static_cast<std::size_t>(b.lastField) + 1);
  for (std::size_t f = 0; f < rec.size() && f < fields.size(); ++f) {
    if (fields[f].empty()) continue;
    text_.push_back(fields[f]);
    rec[f] = text_.back();
  }
  b.records.push_back(std::move(rec));
  b.territories.push_back(territories);
}

PartRecords MemorySource::part(int table, std::string_view code) const {
  PartRecords p;
  const auto it = blocks_.find(table);
  if (it == blocks_.end()) return p;
  const Block& b = it->second;
  p.lastField = b.lastField;
  for (std::size_t i = 0; i < b.records.size(); ++i) {
    const auto& t = b.territories[i];
    if (!t.empty() && std::find(t.begin(), t.end(), code) == t.end()) continue;
    p.cells.insert(p.cells.end(), b.records[i].begin(), b.records[i].end());
  }
  return p;
}

PartRecords MemorySource::whole(int table) const {
  PartRecords p;
  const auto it = blocks_.find(table);
  if (it == blocks_.end()) return p;
  p.lastField = it->second.lastField;
  for (const auto& r : it->second.records) p.cells.insert(p.cells.end(), r.begin(), r.end());
  return p;
}

}  // namespace velan::import
