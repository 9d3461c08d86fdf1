#include "import/territory_split.h"

#include <algorithm>
#include <cstring>

#include "import/progress.h"
#include "import/protocol.h"
#include "platform/text.h"

namespace velan::import {

namespace {
constexpr std::size_t kTerritoriesPerPass = 250;

std::string sixDigits(std::int64_t code) {
  std::string s = std::to_string(code);
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s;
}
}  // namespace

void pridejDoSeznamu(std::string& list, std::string_view item) {
  while (!item.empty()) {
    const std::size_t semi = item.find(';');
    const std::string_view part = item.substr(0, semi);
    item = semi == std::string_view::npos ? std::string_view() : item.substr(semi + 1);
    if (part.empty()) continue;
    if (list.empty()) {
      list = part;
      continue;
    }
    bool held = false;
    std::string_view rest = list;
    while (!held) {
      const std::size_t s = rest.find(';');
      if (platform::equalsNoCase(rest.substr(0, s), part)) held = true;
      if (s == std::string_view::npos) break;
      rest.remove_prefix(s + 1);
    }
    if (!held) {
      list += ';';
      list += part;
    }
  }
}

std::uint32_t TerritorySplit::codeOf(KeyValue key) {
  const auto code = static_cast<std::int64_t>(key);
  if (auto it = codeIndex_.find(code); it != codeIndex_.end()) return it->second;
  const auto i = static_cast<std::uint32_t>(codes_.size());
  codes_.push_back(code);
  codeIndex_.emplace(code, i);
  return i;
}

TerritorySplit::ListId TerritorySplit::intern(const std::vector<std::uint32_t>& codes) {
  if (codes.empty()) return 0;
  std::string k(reinterpret_cast<const char*>(codes.data()), codes.size() * sizeof(std::uint32_t));
  if (auto it = poolIndex_.find(k); it != poolIndex_.end()) return it->second;
  const auto id = static_cast<ListId>(pool_.size());
  pool_.push_back(codes);
  poolIndex_.emplace(std::move(k), id);
  return id;
}

TerritorySplit::ListId TerritorySplit::single(std::uint32_t code) { return intern({code}); }

TerritorySplit::ListId TerritorySplit::takeOver(ListId target, ListId source) {
  if (source == 0 || source == target) return target;
  if (target == 0) return source;
  const std::uint64_t k = (static_cast<std::uint64_t>(target) << 32) | source;
  if (auto it = unions_.find(k); it != unions_.end()) return it->second;
  std::vector<std::uint32_t> codes = pool_[target];
  for (std::uint32_t c : pool_[source])
    if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
  const ListId id = codes.size() == pool_[target].size() ? target : intern(codes);
  unions_.emplace(k, id);
  return id;
}

void TerritorySplit::inheritByKey(int blk, int column, int fromBlock, const KeyIndex& index) {
  // Starting from empty lists, taking over is inheriting.
  lists(blk).assign(data_.block(blk).size(), 0);
  takeOverFromReferenced(blk, column, fromBlock, index);
}

void TerritorySplit::takeOverFromReferenced(int blk, int column, int fromBlock, const KeyIndex& index) {
  const VfkBlock& b = data_.block(blk);
  auto& out = lists(blk);
  out.resize(b.size(), 0);
  const auto keys = b.keys(column);
  const auto& from = lists(fromBlock);
  KeyLookup lookup(index);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size(); ++r) {
    const std::uint32_t hit = lookup(keys[r]);
    if (hit != KeyIndex::npos && hit < from.size() && from[hit] != 0) out[r] = takeOver(out[r], from[hit]);
    progress_.upd2();
  }
}

void TerritorySplit::passToReferenced(int blk, int column, int toBlock, const KeyIndex& index) {
  const VfkBlock& b = data_.block(blk);
  const auto keys = b.keys(column);
  const auto& from = lists(blk);
  auto& to = lists(toBlock);
  KeyLookup lookup(index);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size() && r < from.size(); ++r) {
    if (from[r] != 0) {
      const std::uint32_t hit = lookup(keys[r]);
      if (hit != KeyIndex::npos && hit < to.size()) to[hit] = takeOver(to[hit], from[r]);
    }
    progress_.upd2();
  }
}

void TerritorySplit::codesFromColumn(int blk, int column) {
  const VfkBlock& b = data_.block(blk);
  auto& out = lists(blk);
  out.assign(b.size(), 0);
  const auto keys = b.keys(column);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size(); ++r) {
    // A code is a positive number; anything else gives no territory.
    if (keys[r] != kNoKey && !(keys[r] & kTextKeyBit)) out[r] = single(codeOf(keys[r]));
    progress_.upd2();
  }
}

void TerritorySplit::protocolByKey(int blk) {
  const auto& l = lists(blk);
  std::int64_t withList = 0, several = 0;
  for (ListId id : l) {
    if (id != 0) ++withList;
    if (id != 0 && pool_[id].size() > 1) ++several;
  }
  if (several == 0) return;
  const std::size_t passes = (territories_.size() + kTerritoriesPerPass - 1) / kTerritoriesPerPass;
  const std::string text = "Mat " + std::to_string(blk) + " DemulKU - Pocet radku s KU: " + std::to_string(withList) +
                           " nasobne KU: " + std::to_string(several) +
                           " Pocet radku: " + std::to_string(data_.block(blk).size());
  for (std::size_t p = 0; p < passes; ++p) {
    protocol_.record({std::string_view(text)});
    protocol_.record({" neurceno KU: ", std::int64_t{0}});
  }
}

void TerritorySplit::protocolByLists(int blk) {
  const auto& l = lists(blk);
  std::int64_t none = 0, several = 0;
  for (ListId id : l) {
    if (id == 0) ++none;
    else if (pool_[id].size() > 1) ++several;
  }
  protocol_.record({"Tabulka", std::int64_t{blk}, " pocet pol. ", static_cast<std::int64_t>(data_.block(blk).size()),
                    " neurceno KU: ", none, "nasob. KU", several});
}

TerritorySplit::TerritorySplit(const VfkData& data, Progress& progress, Protocol& protocol)
    : data_(data), progress_(progress), protocol_(protocol) {
  using namespace block;
  pool_.emplace_back();  // list 0: empty
  lists_.resize(kCount + 1);

  progress_.setLabel1("Fáze 2 - třídění dat podle katastrálních území");
  progress_.setUpdate2();
  std::int64_t sum = 0;
  auto start = [&](int b, std::string_view label) { progress_.set2Label2(b, label); };
  auto done = [&](int b) { progress_.update2(b, sum); };
  auto index = [&](int b) { return KeyIndex(data_.block(b).keys(0)); };

  // Territories of the import.
  start(KATUZE, "KATUZ");
  {
    const VfkBlock& k = data_.block(KATUZE);
    const auto keys = k.keys(0);
    const int nameCol = k.column("NAZEV") >= 0 ? k.column("NAZEV") : 2;
    for (std::uint32_t r = 0; r < k.size(); ++r) {
      Territory t;
      t.record = r;
      const KeyValue key = r < keys.size() ? keys[r] : kNoKey;
      if (key != kNoKey && !(key & kTextKeyBit)) {
        t.code = static_cast<std::int64_t>(key);
        t.codeText = sixDigits(t.code);
        codeOf(key);
      } else {
        t.codeText = k.field(r, 0);
      }
      t.name = k.field(r, nameCol);
      territories_.push_back(std::move(t));
    }
  }
  done(KATUZE);

  // a, b: proceedings take the territories of their RIZKU rows.
  start(RIZENI, "RIZENI");
  const KeyIndex rizeni = index(RIZENI);
  lists(RIZENI).assign(data_.block(RIZENI).size(), 0);
  done(RIZENI);
  start(RIZKU, "RIZKU");
  {
    const VfkBlock& rk = data_.block(RIZKU);
    const auto codes = rk.keys(0);
    const auto refs = rk.keys(1);
    auto& target = lists(RIZENI);
    KeyLookup lookup(rizeni);
    progress_.setUpd2();
    for (std::size_t r = 0; r < refs.size(); ++r) {
      const std::uint32_t hit = lookup(refs[r]);
      const KeyValue code = codes[r];
      if (hit != KeyIndex::npos && code != kNoKey && !(code & kTextKeyBit))
        target[hit] = takeOver(target[hit], single(codeOf(code)));
      progress_.upd2();
    }
    protocolByLists(RIZENI);
  }
  done(RIZKU);

  // A block whose records take the list of the record their key names.
  auto byKey = [&](int b, int column, int from, const KeyIndex& idx) {
    start(b, kBlockNames[static_cast<std::size_t>(b)]);
    inheritByKey(b, column, from, idx);
    protocolByKey(b);
    done(b);
  };
  // A block whose lists are built first and then split by them.
  auto byLists = [&](int b, auto build) {
    start(b, kBlockNames[static_cast<std::size_t>(b)]);
    build();
    protocolByLists(b);
    done(b);
  };

  // c, d: items and rights of proceedings.
  byKey(OBJRIZ, 1, RIZENI, rizeni);
  byKey(RZO, 5, RIZENI, rizeni);
  // e, f: buildings and their units.
  byLists(BUD, [&] { takeOverFromReferenced(BUD, 5, RIZENI, rizeni); });
  byKey(JED, 7, BUD, index(BUD));
  // g, h: title deeds and the ownership relations on them.
  byLists(TEL, [&] { codesFromColumn(TEL, 7); });
  byLists(VLA, [&] { takeOverFromReferenced(VLA, 9, TEL, index(TEL)); });
  // i, j: parcels and their soil-quality parts.
  byLists(PAR, [&] { codesFromColumn(PAR, 9); });
  byKey(BDP, 6, PAR, index(PAR));

  // k: subjects take the territories of their ownership relations, then of
  // the proceedings that created them.
  start(OPSUB, "OPSUB");
  const KeyIndex opsub = index(OPSUB);
  lists(OPSUB).assign(data_.block(OPSUB).size(), 0);
  passToReferenced(VLA, 7, OPSUB, opsub);
  takeOverFromReferenced(OPSUB, 5, RIZENI, rizeni);
  done(OPSUB);

  // l: rights relations; their subjects take their territories.
  byLists(JPV, [&] { takeOverFromReferenced(JPV, 5, RIZENI, rizeni); });
  passToReferenced(JPV, 16, OPSUB, opsub);

  // m: a joint ownership of spouses passes its territories to both partners.
  start(OPSUB, "OPSUB");
  {
    const VfkBlock& o = data_.block(OPSUB);
    const auto kind = o.keys(11), first = o.keys(7), second = o.keys(8);
    auto& l = lists(OPSUB);
    progress_.setUpd2();
    for (std::size_t r = 0; r < kind.size() && r < l.size(); ++r) {
      if (kind[r] == 1 && l[r] != 0) {
        for (const auto& partner : {first, second}) {
          if (r >= partner.size()) continue;
          const std::uint32_t hit = opsub.find(partner[r]);
          if (hit != KeyIndex::npos) l[hit] = takeOver(l[hit], l[r]);
        }
      }
      progress_.upd2();
    }
    protocolByLists(OPSUB);
  }
  done(OPSUB);

  // n, o, p: documents, their other data and their rights relations.
  byLists(LISTIN, [&] { takeOverFromReferenced(LISTIN, 11, RIZENI, rizeni); });
  {
    const KeyIndex listin = index(LISTIN);
    byKey(LDU, 0, LISTIN, listin);
    byKey(RL, 7, LISTIN, listin);
  }
  // Every list stays: records() and territoryList() answer from them.
}

std::size_t TerritorySplit::territoryIndex(std::string_view code) const {
  for (std::size_t i = 0; i < territories_.size(); ++i) {
    std::string_view a = territories_[i].codeText, b = code;
    while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
    while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
    if (a == b) return i;
  }
  return npos;
}

std::vector<std::uint32_t> TerritorySplit::records(std::size_t territory, int blk) const {
  std::vector<std::uint32_t> out;
  const VfkBlock& b = data_.block(blk);
  if (!isSplit(blk)) {
    out.resize(b.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint32_t>(i);
    return out;
  }
  if (territory >= territories_.size()) return out;
  const auto& l = lists_[static_cast<std::size_t>(blk)];
  // Which interned lists name the territory's code.
  std::vector<char> names(pool_.size(), 0);
  names[0] = 1;
  const std::int64_t code = territories_[territory].code;
  if (auto it = codeIndex_.find(code); code != 0 && it != codeIndex_.end())
    for (std::size_t id = 1; id < pool_.size(); ++id)
      names[id] = std::find(pool_[id].begin(), pool_[id].end(), it->second) != pool_[id].end();
  for (std::size_t r = 0; r < b.size(); ++r) {
    const ListId id = r < l.size() ? l[r] : 0;
    if (names[id]) out.push_back(static_cast<std::uint32_t>(r));
  }
  return out;
}

std::string TerritorySplit::territoryList(int blk, std::uint32_t record) const {
  if (blk < 0 || blk > block::kCount) return {};
  const auto& l = lists_[static_cast<std::size_t>(blk)];
  if (record >= l.size()) return {};
  std::string s;
  for (std::uint32_t c : pool_[l[record]]) {
    if (!s.empty()) s += ';';
    s += std::to_string(codes_[c]);
  }
  return s;
}

}  // namespace velan::import
