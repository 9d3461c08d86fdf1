/*
 * Assigns every record of the exchange file's blocks the territories it belongs to, so that each
 * territory's query file can be written from its own records. Each record holds a ListId into a
 * pool of interned lists of interned territory codes, and list 0 is the empty list. The
 * constructor fills these lists in a fixed order of steps. Blocks that carry a code seed them, and
 * lists then flow along the ID links between blocks: takeOverFromReferenced lets a record take the
 * lists of the records it names, and passToReferenced lets a record give its list to them, often
 * only into records still without one. After the last step gatherMembers turns the lists into
 * per-territory record sets, which records(), recordsOfTerritories() and territoryList() answer
 * from.
 */
#include "import/territory_split.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

#include "import/progress.h"
#include "import/protocol.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/right_kinds.h"

namespace velan::import {

namespace {

// Pads a numeric code with leading zeros to six characters, e.g. 1234 becomes "001234"; longer
// numbers stay as they are.
std::string sixDigits(std::int64_t code) {
  std::string s = std::to_string(code);
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s;
}

// The keys of one column of a block: the reader's array where it keeps the
// column, else read from the records once, a step of records at a time so
// that only those lines of the file are mapped meanwhile.
class ColumnKeys {
 public:
  // An empty reader array with the column present means the keys must be read here. A block
  // without the column yields size 0, so loops over it do nothing. Records are held in steps of 65
  // 536 and released after their keys are read.
  ColumnKeys(const VfkBlock& b, int column) : keys_(b.keys(column)) {
    if (!keys_.empty() || !b.has(column)) return;
    read_.resize(b.size());
    constexpr std::size_t kStep = std::size_t{1} << 16;
    std::vector<std::uint32_t> step;
    for (std::size_t from = 0; from < read_.size(); from += kStep) {
      step.clear();
      for (std::size_t r = from; r < std::min(read_.size(), from + kStep); ++r)
        step.push_back(static_cast<std::uint32_t>(r));
      b.holdRecords(step);
      for (std::uint32_t r : step) read_[r] = b.key(r, column);
      b.releaseRecords(step);
    }
  }
  // Whichever array holds the keys answers; both are indexed by record number.
  std::size_t size() const { return keys_.empty() ? read_.size() : keys_.size(); }
  KeyValue operator[](std::size_t r) const { return keys_.empty() ? read_[r] : keys_[r]; }

 private:
  KeyColumn keys_;
  std::vector<KeyValue> read_;
};

// The territories as a message names them: code and name, joined by ", ".
std::string territoryNames(const std::vector<Territory>& territories) {
  std::string out;
  for (const Territory& t : territories) {
    if (!out.empty()) out += ", ";
    out += t.codeText;
    // A territory without a name contributes only its code text.
    if (!t.name.empty()) out += " " + t.name;
  }
  return out;
}

}  // namespace

// Returns the empty string when every listed territory has records. Otherwise one sentence names
// the left-out territories in singular or plural form. Its ending depends on the import target: a
// new database will not contain their stored data, while in an existing one their stored data
// stays unchanged.
std::string TerritorySplit::leftOutText() const {
  if (empty_.empty()) return {};
  const bool one = empty_.size() == 1;
  const std::string whose = one ? "jeho" : "jejich";
  return "Katastrální území " + territoryNames(empty_) + (one ? " nemá" : " nemají") +
         " v souboru .VFK žádnou parcelu ani list vlastnictví; import je vynechal" +
         (into_ == ImportInto::NewDatabase
              ? " a nová databáze je nebude obsahovat, ani " + whose + " dosud uložená data."
              : ", " + whose + " uložená data zůstávají beze změny.");
}

// KATUZE rows kept for writing: each row whose KOD field text differs from the KOD text of every
// left-out territory's record.
std::vector<std::uint32_t> TerritorySplit::territoryRows() const {
  const VfkBlock& k = data_.block(block::KATUZE);
  std::vector<std::uint32_t> rows;
  for (std::uint32_t r = 0; r < k.size(); ++r) {
    const bool left = std::any_of(empty_.begin(), empty_.end(), [&](const Territory& t) {
      return k.field(r, store::col::KATUZE::KOD) == k.field(t.record, store::col::KATUZE::KOD);
    });
    if (!left) rows.push_back(r);
  }
  return rows;
}

// Appends the non-empty ';'-separated items of `item` to `list`, skipping any already present when
// compared case-insensitively. Example: list "A;b" with item "B;;c" becomes "A;b;c". The inner
// loop walks the list item by item and stops at the first match or after its last item.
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

// Interns a territory code: each distinct numeric value gets the next index into codes_, so lists
// hold small indexes instead of codes.
std::uint32_t TerritorySplit::codeOf(KeyValue key) {
  const auto code = static_cast<std::int64_t>(key);
  if (auto it = codeIndex_.find(code); it != codeIndex_.end()) return it->second;
  const auto i = static_cast<std::uint32_t>(codes_.size());
  codes_.push_back(code);
  codeIndex_.emplace(code, i);
  return i;
}

// Interns a list of code indexes by its raw bytes, so equal lists share one ListId. Order matters,
// so [1,2] and [2,1] are different lists. The empty list is always ListId 0 and never enters the
// index.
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

// Union of two lists: target's codes in their order, then those of source's codes it lacks.
// Example: target [0,2] and source [2,5] give [0,2,5]. If source adds nothing, target itself is
// returned. Results are memoised per (target, source) pair, since the same pair is merged for many
// records.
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

// Each record of `blk` looks up the record of `fromBlock` that its `column` names and merges that
// record's list into its own. With onlyEmpty this happens only for records still without a list or
// marked in `always`. Earlier lists are kept, since `out` is only resized. An unresolved key, or a
// referenced record without a list, leaves the record unchanged.
void TerritorySplit::takeOverFromReferenced(int blk, int column, int fromBlock, const KeyIndex& index,
                                            bool onlyEmpty, const std::vector<char>* always) {
  const VfkBlock& b = data_.block(blk);
  auto& out = lists(blk);
  out.resize(b.size(), 0);
  const ColumnKeys keys(b, column);
  const auto& from = lists(fromBlock);
  KeyLookup lookup(index);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size(); ++r) {
    if (!onlyEmpty || out[r] == 0 || (always && r < always->size() && (*always)[r])) {
      const std::uint32_t hit = lookup(keys[r]);
      if (hit != KeyIndex::npos && hit < from.size() && from[hit] != 0) out[r] = takeOver(out[r], from[hit]);
    }
    progress_.upd2();
  }
}

// The reverse direction: each record of `blk` that has a list merges it into the record of
// `toBlock` its `column` names. `open`, when given, restricts the targets to those it marks.
// Because the mask is not updated here, a target can receive lists from many records in one pass.
void TerritorySplit::passToReferenced(int blk, int column, int toBlock, const KeyIndex& index,
                                      const std::vector<char>* open) {
  const ColumnKeys keys(data_.block(blk), column);
  const auto& from = lists(blk);
  auto& to = lists(toBlock);
  to.resize(data_.block(toBlock).size(), 0);
  KeyLookup lookup(index);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size() && r < from.size(); ++r) {
    if (from[r] != 0) {
      const std::uint32_t hit = lookup(keys[r]);
      if (hit != KeyIndex::npos && hit < to.size() && (!open || (*open)[hit])) to[hit] = takeOver(to[hit], from[r]);
    }
    progress_.upd2();
  }
}

// Seeds a block from its own code column, replacing any earlier lists with one single-code list
// per record.
void TerritorySplit::codesFromColumn(int blk, int column) {
  const VfkBlock& b = data_.block(blk);
  auto& out = lists(blk);
  out.assign(b.size(), 0);
  const ColumnKeys keys(b, column);
  progress_.setUpd2();
  for (std::size_t r = 0; r < keys.size(); ++r) {
    // A code is a positive number; anything else gives no territory.
    if (keys[r] != kNoKey && !(keys[r] & kTextKeyBit)) out[r] = single(codeOf(keys[r]));
    progress_.upd2();
  }
}

// Writes to the protocol the block's number of records, of records with no territory and of
// records with more than one code.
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

// Marks the records of `blk` whose list is still empty. The snapshot lets later passes fill those
// records from several sources without the first pass closing them.
std::vector<char> TerritorySplit::unplaced(int blk) {
  auto& l = lists(blk);
  l.resize(data_.block(blk).size(), 0);
  std::vector<char> open(l.size());
  for (std::size_t r = 0; r < l.size(); ++r) open[r] = l[r] == 0;
  return open;
}

// Marks the rights the store classifies as against a person. The classifier asks, per property
// column, whether the right names a record that exists. Parcel columns look in the parcel index,
// building columns in the building index, and all others in the unit index. property.at throws for
// a column outside kRightPropertyColumns.
std::vector<char> TerritorySplit::rightsAgainstPersons(const KeyIndex& par, const KeyIndex& bud,
                                                      const KeyIndex& jed) const {
  namespace col = store::col;
  const VfkBlock& b = data_.block(block::JPV);
  // The keys of each property column, with the index of the block it names.
  struct Property {
    ColumnKeys keys;
    const KeyIndex* index;
  };
  std::map<int, Property> property;
  for (int column : store::kRightPropertyColumns) {
    const bool parcel = column == col::JPV::PAR_ID_PRO || column == col::JPV::PAR_ID_K;
    const bool building = column == col::JPV::BUD_ID_PRO || column == col::JPV::BUD_ID_K;
    property.emplace(column, Property{ColumnKeys(b, column), parcel ? &par : building ? &bud : &jed});
  }
  std::vector<char> out(b.size(), 0);
  for (std::size_t r = 0; r < out.size(); ++r)
    out[r] = store::isRightAgainstPerson([&](int column) {
      const Property& p = property.at(column);
      return r < p.keys.size() && p.index->find(p.keys[r]) != KeyIndex::npos;
    });
  return out;
}

// Marks each record of `blk` whose `column` names a record that `marked` marks; records with no
// key or an unresolved key stay 0.
std::vector<char> TerritorySplit::namingMarked(int blk, int column, const KeyIndex& index,
                                               const std::vector<char>& marked) const {
  const ColumnKeys keys(data_.block(blk), column);
  std::vector<char> out(data_.block(blk).size(), 0);
  KeyLookup lookup(index);
  for (std::size_t r = 0; r < keys.size() && r < out.size(); ++r)
    if (keys[r] != kNoKey) {
      const std::uint32_t hit = lookup(keys[r]);
      out[r] = hit != KeyIndex::npos && hit < marked.size() && marked[hit];
    }
  return out;
}

TerritorySplit::TerritorySplit(const VfkData& data, Progress& progress, Protocol& protocol, ImportInto into)
    : data_(data), progress_(progress), protocol_(protocol), into_(into) {
  using namespace block;
  namespace col = store::col;
  // List 0 must be the empty list, because every zero entry in lists_ means no territory. lists_
  // is indexed by block number, 1..kCount.
  pool_.emplace_back();  // list 0: empty
  lists_.resize(kCount + 1);

  progress_.setLabel1("Fáze 2 - třídění dat podle katastrálních území");
  progress_.setUpdate2();
  std::int64_t sum = 0;
  auto start = [&](int b) { progress_.set2Label2(b, b == KATUZE ? "KATUZ" : kBlockNames[static_cast<std::size_t>(b)]); };
  auto done = [&](int b) { progress_.update2(b, sum); };
  // The index of a block's IDs, built while the file was read.
  auto index = [&](int b) { return data_.block(b).takeIdIndex(); };
  // Sets a block's lists to empty, one per record; this sizing is what placeProceedings checks
  // before using a block.
  auto fresh = [&](int b) { lists(b).assign(data_.block(b).size(), 0); };
  // A block whose lists are complete: its protocol line.
  auto finished = [&](int b) {
    protocolByLists(b);
    done(b);
  };

  // Territories of the import, each code once, of those that have parcels
  // or LVs in the file.
  start(KATUZE);
  {
    std::unordered_set<KeyValue> held;
    // Collects the codes of parcels and LVs. A code equal to the previous record's is skipped
    // before the set is touched, which saves work when records come grouped by territory.
    for (const auto& [b, column] : {std::pair{PAR, int{col::PAR::KATUZE_KOD}}, {TEL, col::TEL::KATUZE_KOD}}) {
      const KeyColumn codes = data_.block(b).keys(column);
      KeyValue last = kNoKey;
      for (std::size_t r = 0; r < codes.size(); ++r)
        if (codes[r] != last) held.insert(last = codes[r]);
    }
    const VfkBlock& k = data_.block(KATUZE);
    const auto keys = k.keys(col::KATUZE::KOD);
    // The name comes from a column called NAZEV when the block declares one, else from the fixed
    // column.
    const int nameCol = k.column("NAZEV") >= 0 ? k.column("NAZEV") : col::KATUZE::NAZEV;
    for (std::uint32_t r = 0; r < k.size(); ++r) {
      Territory t;
      t.record = r;
      const KeyValue key = r < keys.size() ? keys[r] : kNoKey;
      // A numeric code is interned and shown with six digits. A text key keeps the raw first field
      // as its code text and interns no code.
      if (key != kNoKey && !(key & kTextKeyBit)) {
        t.code = static_cast<std::int64_t>(key);
        t.codeText = sixDigits(t.code);
        codeOf(key);
      } else {
        t.codeText = k.field(r, 0);
      }
      // A code already taken, even written with other leading zeros, is skipped, so the first
      // KATUZE record of a code wins.
      if (territoryIndex(t.codeText) != npos) continue;
      t.name = k.field(r, nameCol);
      // A territory with no parcels or LVs of its code is left out and listed once in empty_.
      if (key == kNoKey || !held.contains(key)) {
        const bool again = std::any_of(empty_.begin(), empty_.end(),
                                       [&](const Territory& e) { return e.codeText == t.codeText; });
        if (!again) empty_.push_back(std::move(t));
        continue;
      }
      territories_.push_back(std::move(t));
    }
    // An import where every named territory is empty stops with an error. A file naming no
    // territory at all does not stop here.
    if (territories_.empty() && !empty_.empty())
      failVfk("Soubor .VFK nemá parcely ani listy vlastnictví žádného katastrálního území, které uvádí (" +
              territoryNames(empty_) + ").");
    if (!empty_.empty()) protocol_.line(leftOutText());
  }
  done(KATUZE);

  // 1. Own objects. Title deeds and parcels carry their territory.
  start(TEL);
  codesFromColumn(TEL, col::TEL::KATUZE_KOD);
  // The ID index is taken once and reused by every later step that resolves a link to this block.
  const KeyIndex tel = index(TEL);
  finished(TEL);
  start(PAR);
  codesFromColumn(PAR, col::PAR::KATUZE_KOD);
  const KeyIndex par = index(PAR);
  finished(PAR);

  // Buildings stand on their parcels, else on their LV; units are in their
  // building, else on their LV.
  start(BUD);
  const KeyIndex bud = index(BUD);
  fresh(BUD);
  // A building first takes the territories of every parcel naming it; only a building no parcel
  // names falls back to its LV.
  passToReferenced(PAR, col::PAR::BUD_ID, BUD, bud);
  takeOverFromReferenced(BUD, col::BUD::TEL_ID, TEL, tel, true);
  start(JED);
  const KeyIndex jed = index(JED);
  fresh(JED);
  // A unit takes its building's territories; its LV is used only when the building gave none.
  takeOverFromReferenced(JED, col::JED::BUD_ID, BUD, bud);
  takeOverFromReferenced(JED, col::JED::TEL_ID, TEL, tel, true);

  // Records tied to parcels, buildings, units and LVs.
  auto objects = [&](int b, std::initializer_list<std::pair<int, int>> links) {
    // Starts the block empty and merges the lists of every linked parcel, building, unit or LV, so
    // a record linked to objects of several territories belongs to all of them. Any other target
    // block resolves through the LV index.
    fresh(b);
    for (const auto& [column, to] : links)
      takeOverFromReferenced(b, column, to, to == PAR ? par : to == BUD ? bud : to == JED ? jed : tel);
  };
  start(OBJRIZ);
  objects(OBJRIZ, {{col::OBJRIZ::PAR_ID, PAR}, {col::OBJRIZ::BUD_ID, BUD}, {col::OBJRIZ::JED_ID, JED}});
  start(RZO);
  objects(RZO, {{col::RZO::PAR_ID, PAR}, {col::RZO::BUD_ID, BUD}, {col::RZO::JED_ID, JED}});
  start(BDP);
  objects(BDP, {{col::BDP::PAR_ID, PAR}});
  start(VLA);
  objects(VLA, {{col::VLA::TEL_ID, TEL}});
  // Subjects so far: their ownership, and the joint ownership of spouses
  // whose partners they are.
  start(OPSUB);
  const KeyIndex opsub = index(OPSUB);
  fresh(OPSUB);
  // Subjects start with the territories of the LVs they own through VLA.
  passToReferenced(VLA, col::VLA::OPSUB_ID, OPSUB, opsub);
  // A subject whose CHAROS_KOD key is 1 and that has a list passes it to the subjects in its two
  // partner columns. This runs after ownership and again after step 5, when subjects hold more
  // territories.
  auto partners = [&] {
    const VfkBlock& o = data_.block(OPSUB);
    const auto kind = o.keys(col::OPSUB::CHAROS_KOD), first = o.keys(col::OPSUB::ID_JE_1_PARTNER_BSM),
               second = o.keys(col::OPSUB::ID_JE_2_PARTNER_BSM);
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
  };
  partners();
  // Rights: the objects of both sides and their LV.
  start(JPV);
  // A right belongs to the territories of the objects on both of its sides and of its LV.
  objects(JPV, {{col::JPV::PAR_ID_PRO, PAR}, {col::JPV::BUD_ID_PRO, BUD}, {col::JPV::JED_ID_PRO, JED},
                {col::JPV::PAR_ID_K, PAR}, {col::JPV::BUD_ID_K, BUD}, {col::JPV::JED_ID_K, JED},
                {col::JPV::TEL_ID, TEL}});
  const KeyIndex jpv = index(JPV);
  // A document link its parcel, building or unit, else its right; a
  // document the links that name it.
  start(RL);
  objects(RL, {{col::RL::PAR_ID, PAR}, {col::RL::BUD_ID, BUD}, {col::RL::JED_ID, JED}});
  // A link's own parcel, building or unit counts first; its right counts only when those gave
  // nothing.
  takeOverFromReferenced(RL, col::RL::JPV_ID, JPV, jpv, true);
  start(LISTIN);
  const KeyIndex listin = index(LISTIN);
  fresh(LISTIN);
  // A document gets the union of the lists of its links.
  passToReferenced(RL, col::RL::LISTIN_ID, LISTIN, listin);

  // 2. Proceedings: their RIZKU rows, and every record that names them.
  start(RIZENI);
  const KeyIndex rizeni = index(RIZENI);
  // Proceedings start empty; their protocol line waits until step 6.
  fresh(RIZENI);
  done(RIZENI);
  start(RIZKU);
  {
    const VfkBlock& rk = data_.block(RIZKU);
    const auto codes = rk.keys(col::RIZKU::KATUZE_KOD);
    const auto refs = rk.keys(col::RIZKU::RIZENI_ID);
    auto& target = lists(RIZENI);
    KeyLookup lookup(rizeni);
    progress_.setUpd2();
    // Each RIZKU row adds its numeric territory code to the proceeding it names. Rows with an
    // unresolved proceeding or a text code add nothing.
    for (std::size_t r = 0; r < refs.size(); ++r) {
      const std::uint32_t hit = lookup(refs[r]);
      const KeyValue code = codes[r];
      if (hit != KeyIndex::npos && code != kNoKey && !(code & kTextKeyBit))
        target[hit] = takeOver(target[hit], single(codeOf(code)));
      progress_.upd2();
    }
  }
  done(RIZKU);
  // The columns that name a proceeding, per block.
  const std::pair<int, int> naming[] = {
      {PAR, col::PAR::RIZENI_ID_VZNIKU},       {PAR, col::PAR::RIZENI_ID_ZANIKU},
      {TEL, col::TEL::RIZENI_ID_VZNIKU},       {TEL, col::TEL::RIZENI_ID_ZANIKU},
      {BUD, col::BUD::RIZENI_ID_VZNIKU},       {BUD, col::BUD::RIZENI_ID_ZANIKU},
      {JED, col::JED::RIZENI_ID_VZNIKU},       {JED, col::JED::RIZENI_ID_ZANIKU},
      {RZO, col::RZO::RIZENI_ID_VZNIKU},       {RZO, col::RZO::RIZENI_ID_ZANIKU},
      {BDP, col::BDP::RIZENI_ID_VZNIKU},       {BDP, col::BDP::RIZENI_ID_ZANIKU},
      {VLA, col::VLA::RIZENI_ID_VZNIKU},       {VLA, col::VLA::RIZENI_ID_ZANIKU},
      {JPV, col::JPV::RIZENI_ID_VZNIKU},       {JPV, col::JPV::RIZENI_ID_ZANIKU},
      {LISTIN, col::LISTIN::RIZENI_ID},        {RL, col::RL::RIZENI_ID_VZNIKU},
      {RL, col::RL::RIZENI_ID_ZANIKU},         {OPSUB, col::OPSUB::RIZENI_ID_VZNIKU},
      {OPSUB, col::OPSUB::RIZENI_ID_ZANIKU},   {OBJRIZ, col::OBJRIZ::RIZENI_ID},
  };
  // The records of these blocks name their proceedings; `again` leaves out
  // the blocks whose lists no later step changes.
  auto placeProceedings = [&](bool again) {
    // A block whose lists were never sized to its records is skipped. The second round leaves out
    // PAR, TEL and OBJRIZ, whose lists have not changed since the first round.
    for (const auto& [b, column] : naming)
      if (!again || (b != PAR && b != TEL && b != OBJRIZ)) {
        start(b);
        if (lists(b).size() == data_.block(b).size()) passToReferenced(b, column, RIZENI, rizeni);
      }
  };
  // Proceedings now hold their RIZKU codes plus the territories of every record naming them.
  placeProceedings(false);

  // 3. What has no object of its own falls back to its proceeding.
  auto orProceeding = [&](int b, int column) { takeOverFromReferenced(b, column, RIZENI, rizeni, true); };
  start(BUD);
  // Only buildings still empty take their creating proceeding's territories.
  orProceeding(BUD, col::BUD::RIZENI_ID_VZNIKU);
  start(JED);
  // Runs again because buildings may have just been placed by their proceeding; units still empty
  // after that use their own proceeding.
  takeOverFromReferenced(JED, col::JED::BUD_ID, BUD, bud, true);
  orProceeding(JED, col::JED::RIZENI_ID_VZNIKU);
  start(RZO);
  orProceeding(RZO, col::RZO::RIZENI_ID_VZNIKU);
  start(BDP);
  orProceeding(BDP, col::BDP::RIZENI_ID_VZNIKU);
  start(VLA);
  orProceeding(VLA, col::VLA::RIZENI_ID_VZNIKU);
  // A right without objects and proceeding goes where the subjects of its
  // sides own; its links follow it, and the documents their links. A right
  // against a person stands on every LV where the person owns: it goes
  // there whatever its proceeding or its LV placed (the subjects' lists
  // hold their ownership so far, that of the joint ownerships whose
  // partners they are included), and so do its links.
  start(JPV);
  orProceeding(JPV, col::JPV::RIZENI_ID_VZNIKU);
  // Rights against a person are marked after the proceeding fallback, so takeOver adds the owners'
  // territories to whatever those rights already hold.
  const std::vector<char> againstPersons = rightsAgainstPersons(par, bud, jed);
  // Rights still empty, and every marked right, take the lists of the subjects on either side.
  takeOverFromReferenced(JPV, col::JPV::OPSUB_ID_PRO, OPSUB, opsub, true, &againstPersons);
  takeOverFromReferenced(JPV, col::JPV::OPSUB_ID_K, OPSUB, opsub, true, &againstPersons);
  start(RL);
  // Links whose right is marked take that right's list even when they already have one, so that
  // their documents follow.
  const std::vector<char> linksOfPersons = namingMarked(RL, col::RL::JPV_ID, jpv, againstPersons);
  takeOverFromReferenced(RL, col::RL::JPV_ID, JPV, jpv, true, &linksOfPersons);
  start(LISTIN);
  // Documents gather again from the links changed above. A document still empty then uses its
  // proceeding, and links still empty take their document's list.
  passToReferenced(RL, col::RL::LISTIN_ID, LISTIN, listin);
  takeOverFromReferenced(LISTIN, col::LISTIN::RIZENI_ID, RIZENI, rizeni, true);
  start(RL);
  takeOverFromReferenced(RL, col::RL::LISTIN_ID, LISTIN, listin, true);

  // 4. A building, unit or right still without a territory goes where the
  // records that name it are.
  start(BUD);
  {
    // The mask is taken before any pass, so a building empty at this point collects from all five
    // naming columns, not just the first that resolves.
    const std::vector<char> open = unplaced(BUD);
    for (const auto& [b, column] : {std::pair{JED, int{col::JED::BUD_ID}}, {RZO, col::RZO::BUD_ID},
                                    {JPV, col::JPV::BUD_ID_PRO}, {JPV, col::JPV::BUD_ID_K}, {RL, col::RL::BUD_ID}})
      passToReferenced(b, column, BUD, bud, &open);
  }
  start(JED);
  {
    // A unit follows its building placed just now.
    takeOverFromReferenced(JED, col::JED::BUD_ID, BUD, bud, true);
    // Taken after the building step above, so only units that step left empty are open.
    const std::vector<char> open = unplaced(JED);
    for (const auto& [b, column] : {std::pair{RZO, int{col::RZO::JED_ID}}, {JPV, col::JPV::JED_ID_PRO},
                                    {JPV, col::JPV::JED_ID_K}, {RL, col::RL::JED_ID}})
      passToReferenced(b, column, JED, jed, &open);
  }
  start(JPV);
  {
    // Rights still empty take the territories of the links that name them.
    const std::vector<char> open = unplaced(JPV);
    passToReferenced(RL, col::RL::JPV_ID, JPV, jpv, &open);
  }
  // These blocks' lists are final; their protocol lines are written in this order.
  for (int b : {BUD, JED, RZO, VLA, BDP, JPV, LISTIN, RL}) finished(b);

  // 5. Subjects: besides their ownership, the rights and links that name
  // them; else the proceeding that created them. A joint ownership of
  // spouses passes its territories to both partners.
  start(OPSUB);
  // Subjects add the territories of the rights and links naming them. The proceeding that created
  // a subject is used only when the subject still has none.
  passToReferenced(JPV, col::JPV::OPSUB_ID_PRO, OPSUB, opsub);
  passToReferenced(JPV, col::JPV::OPSUB_ID_K, OPSUB, opsub);
  passToReferenced(RL, col::RL::OPSUB_ID, OPSUB, opsub);
  takeOverFromReferenced(OPSUB, col::OPSUB::RIZENI_ID_VZNIKU, RIZENI, rizeni, true);
  // Runs again so that partners receive the subjects' extended lists.
  partners();
  finished(OPSUB);

  // 6. The proceedings once more: no stored record may name a proceeding
  // that its territory lacks. Then what follows a proceeding or a document.
  placeProceedings(true);
  // Proceedings have now gathered again from the blocks changed since the first round, so a stored
  // record's proceeding is stored in the same territory.
  start(RIZENI);
  finished(RIZENI);
  start(OBJRIZ);
  // Proceeding objects still without a territory take their proceeding's.
  orProceeding(OBJRIZ, col::OBJRIZ::RIZENI_ID);
  finished(OBJRIZ);
  start(LDU);
  fresh(LDU);
  // LDU records go by their document alone.
  takeOverFromReferenced(LDU, col::LDU::LISTIN_ID, LISTIN, listin);
  finished(LDU);

  // Every list stays: territoryList() answers from them, records() from the
  // members gathered now.
  members_.resize(kCount + 1);
  // Per block, the number of records dropped because they have no territory.
  leftOut_.assign(kCount + 1, 0);
  // Only blocks split by territory get member sets; records() returns every record of the other
  // blocks.
  for (int b = 1; b <= kCount; ++b)
    if (isSplit(b)) gatherMembers(b);
  protocolLeftOut();
}

// Builds a compressed per-territory record list: count each territory's records, turn the counts
// into offsets, then fill. Example: with code A of territory 0 and code B of territory 1, records
// r0 {A}, r1 {A,B} and r2 {B} give counts 2 and 2, offsets [0,2,4] and records [r0,r1,r1,r2].
void TerritorySplit::gatherMembers(int blk) {
  // The territories (indexes into territories_) of each interned code.
  std::vector<std::vector<std::uint32_t>> ofCode(codes_.size());
  // A territory whose code is 0 gets no records. A code of no import territory maps to no
  // territory, so lists holding only such codes place nothing.
  for (std::size_t t = 0; t < territories_.size(); ++t) {
    const std::int64_t code = territories_[t].code;
    if (auto it = codeIndex_.find(code); code != 0 && it != codeIndex_.end())
      ofCode[it->second].push_back(static_cast<std::uint32_t>(t));
  }
  const std::size_t n = territories_.size();
  const auto& l = lists_[static_cast<std::size_t>(blk)];
  const std::size_t records = data_.block(blk).size();
  // A record tied to no territory: the territory of an import of one, none
  // of an import of several.
  auto each = [&](std::uint32_t r, auto&& f) {
    const ListId id = r < l.size() ? l[r] : 0;
    if (id == 0) {
      // With a single territory even records that have no territory are written, so none is
      // dropped.
      if (n == 1) f(0u);
      return;
    }
    for (std::uint32_t c : pool_[id])
      for (std::uint32_t t : ofCode[c]) f(t);
  };
  // Dropped records are counted only when there are several territories, and only those with an
  // empty list; a list holding only codes outside the import is not counted.
  if (n > 1)
    for (std::uint32_t r = 0; r < records; ++r) leftOut_[static_cast<std::size_t>(blk)] += r >= l.size() || l[r] == 0;
  Members& m = members_[static_cast<std::size_t>(blk)];
  m.offsets.assign(n + 1, 0);
  for (std::uint32_t r = 0; r < records; ++r) each(r, [&](std::uint32_t t) { ++m.offsets[t + 1]; });
  for (std::size_t t = 0; t < n; ++t) m.offsets[t + 1] += m.offsets[t];
  m.records.resize(m.offsets[n]);
  // The next free slot of each territory, starting at its offset; records land in ascending order
  // within each territory.
  std::vector<std::uint32_t> fill(m.offsets.begin(), m.offsets.end() - 1);
  for (std::uint32_t r = 0; r < records; ++r) each(r, [&](std::uint32_t t) { m.records[fill[t]++] = r; });
}

// One protocol line lists each block with dropped records and its count; no line is written when
// nothing was dropped.
void TerritorySplit::protocolLeftOut() {
  std::string items;
  for (int b = 1; b <= block::kCount; ++b)
    if (leftOut_[static_cast<std::size_t>(b)] > 0)
      items += (items.empty() ? "" : ", ") + std::string(kBlockNames[static_cast<std::size_t>(b)]) + " " +
               platform::groupedDigits(leftOut_[static_cast<std::size_t>(b)]);
  if (!items.empty()) protocol_.line("Záznamy bez vazby na katastrální území nebyly uloženy: " + items);
}

// Linear search comparing codes with leading zeros stripped but at least one character kept:
// "012345" matches "12345", and "000" becomes "0".
std::size_t TerritorySplit::territoryIndex(std::string_view code) const {
  for (std::size_t i = 0; i < territories_.size(); ++i) {
    std::string_view a = territories_[i].codeText, b = code;
    while (a.size() > 1 && a[0] == '0') a.remove_prefix(1);
    while (b.size() > 1 && b[0] == '0') b.remove_prefix(1);
    if (a == b) return i;
  }
  return npos;
}

// An unsplit block returns every record, and an index past the territories returns none. Otherwise
// the result copies that territory's slice of the member array, in record order.
std::vector<std::uint32_t> TerritorySplit::records(std::size_t territory, int blk) const {
  std::vector<std::uint32_t> out;
  const VfkBlock& b = data_.block(blk);
  if (!isSplit(blk)) {
    out.resize(b.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint32_t>(i);
    return out;
  }
  if (territory >= territories_.size()) return out;
  const Members& m = members_[static_cast<std::size_t>(blk)];
  return {m.records.begin() + m.offsets[territory], m.records.begin() + m.offsets[territory + 1]};
}

// Records of a split block whose list covers at least `atLeast` of the import's territories,
// summed per code; the result is empty when the import has fewer territories. Example: with
// atLeast 2, a list of two codes that each match one import territory sums to 2, so the record is
// kept.
std::vector<std::uint32_t> TerritorySplit::recordsOfTerritories(int blk, std::size_t atLeast) const {
  std::vector<std::uint32_t> out;
  if (!isSplit(blk) || territories_.size() < atLeast) return out;
  // The number of the import's territories of each interned list.
  std::vector<std::uint32_t> ofCode(codes_.size(), 0);
  for (const Territory& t : territories_)
    if (auto it = codeIndex_.find(t.code); t.code != 0 && it != codeIndex_.end()) ++ofCode[it->second];
  // Per list id: -1 until computed, then 0 or 1, so each distinct list is summed only once.
  std::vector<signed char> many(pool_.size(), -1);
  const auto& l = lists_[static_cast<std::size_t>(blk)];
  for (std::uint32_t r = 0; r < l.size(); ++r) {
    signed char& m = many[l[r]];
    if (m < 0) {
      std::uint32_t n = 0;
      for (std::uint32_t c : pool_[l[r]]) n += ofCode[c];
      m = n >= atLeast;
    }
    if (m) out.push_back(r);
  }
  return out;
}

// The record's codes joined by ';' in list order, written as plain decimal numbers without padding
// (1234, not "001234"). An out-of-range block or record gives the empty string.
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
