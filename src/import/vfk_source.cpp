#include "import/vfk_source.h"

#include <numeric>

namespace velan::import {

PartRecords SplitSource::cut(int table, const std::vector<std::uint32_t>& records) const {
  PartRecords p;
  const VfkBlock& b = data_.block(table);
  if (!b.present() || b.lastField() < 0) return p;
  p.lastField = b.lastField();
  const std::size_t width = static_cast<std::size_t>(p.lastField) + 1;
  auto text = std::make_shared<std::string>();
  std::vector<std::uint32_t> ends;
  ends.reserve(records.size() * width);
  for (std::uint32_t r : records)
    for (int f = 0; f < static_cast<int>(width); ++f) {
      b.appendStored(r, f, *text);
      ends.push_back(static_cast<std::uint32_t>(text->size()));
    }
  p.cells.resize(ends.size());
  std::uint32_t start = 0;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    p.cells[k] = std::string_view(text->data() + start, ends[k] - start);
    start = ends[k];
  }
  p.storage = std::move(text);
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
