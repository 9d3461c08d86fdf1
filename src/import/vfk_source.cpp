#include "import/vfk_source.h"

#include <numeric>

#include "platform/text.h"

namespace velan::import {

namespace {
// Code page 1250 bytes of a stored field held as UTF-8.
void appendCp1250(const std::string& utf8, std::string& out) {
  for (unsigned char c : utf8)
    if (c >= 0x80) {
      out += platform::utf8ToCp1250(utf8);
      return;
    }
  out += utf8;
}
}  // namespace

PartRecords SplitSource::cut(int table, const std::vector<std::uint32_t>& records) const {
  PartRecords p;
  const VfkBlock& b = data_.block(table);
  if (!b.present() || b.lastField() < 0) return p;
  p.lastField = b.lastField();
  const std::size_t width = static_cast<std::size_t>(p.lastField) + 1;
  std::unique_ptr<PartBuffer> buffer;
  {
    std::lock_guard<std::mutex> guard(pool_->lock);
    if (!pool_->free.empty()) {
      buffer = std::move(pool_->free.back());
      pool_->free.pop_back();
    }
  }
  if (!buffer) buffer = std::make_unique<PartBuffer>();
  buffer->clear();
  buffer->ends.reserve(records.size() * width);
  // Each record is cut into its fields in one pass over its line.
  for (std::uint32_t r : records) {
    const std::vector<std::string> fields = b.record(r);
    for (std::size_t f = 0; f < width; ++f) {
      if (f < fields.size()) appendCp1250(fields[f], buffer->text);
      buffer->ends.push_back(static_cast<std::uint32_t>(buffer->text.size()));
    }
  }
  std::weak_ptr<Pool> pool = pool_;
  p.buffer = std::shared_ptr<const PartBuffer>(buffer.release(), [pool](const PartBuffer* used) {
    auto* mine = const_cast<PartBuffer*>(used);
    if (auto keep = pool.lock()) {
      std::lock_guard<std::mutex> guard(keep->lock);
      if (keep->free.size() < 32) {
        keep->free.emplace_back(mine);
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
