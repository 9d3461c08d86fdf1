/*
 * Searches the all-territories subject file for subjects whose surname or name begins with a text,
 * ignoring letter case, and builds the rows of an owner list over every territory.
 * searchAllTerritories reads the file up to three times, keeping whole records in KeptRecords and
 * the territory code plus ID of each kept record in SubjectKeys sets. The passes collect the
 * matches, then the joint ownerships of matching persons and missing partners, then partners found
 * earlier in the file. The kept records become a table; each matched subject that owns something
 * gives a row, sorted by Czech name order and then territory. checkedAllTerritorySearch wraps the
 * search in the shared file reader, and the remaining functions configure, fill and link the grid.
 */
#include "owners/owner_search_all.h"

#include "owners/owner_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/text.h"
#include "platform/values.h"
#include "results/all_territory_table.h"
#include "results/owner_name.h"
#include "session/shared_checks.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/table.h"
#include "store/text_utils.h"

namespace velan::owners {

namespace {

using O = store::col::OPSUB;

// Upper case of every code page 1250 byte (a letter whose capital the code
// page lacks stays).
const std::array<unsigned char, 256>& upperBytes() {
  // Built once, on the first call. Each byte goes to UTF-8, is upper-cased and converted back; the
  // byte maps to the result only when the result fits code page 1250 as a single byte, otherwise
  // to itself.
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
      const std::string upper = platform::toUpper(platform::cp1250ToUtf8(std::string(1, static_cast<char>(b))));
      if (!platform::fitsCp1250(upper)) continue;
      const std::string back = platform::utf8ToCp1250(upper);
      if (back.size() == 1) t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(back[0]);
    }
    return t;
  }();
  return table;
}

// Only the field's bytes are mapped, so upperNeedle must already be upper case in code page 1250.
// An empty needle matches every field. Example: field "Novák" against "NOV" compares N, O, V and
// matches.
bool startsNoCase(std::string_view field, std::string_view upperNeedle) {
  if (field.size() < upperNeedle.size()) return false;
  const auto& up = upperBytes();
  for (std::size_t i = 0; i < upperNeedle.size(); ++i)
    if (up[static_cast<unsigned char>(field[i])] != static_cast<unsigned char>(upperNeedle[i])) return false;
  return true;
}

// The field a record is found by: a legal person's name; for the others
// the surname, or the name when the surname is empty (joint ownerships).
std::string_view comparedField(const std::vector<std::string_view>& f) {
  if (f[O::OPSUB_TYPE] == "OPO") return f[O::NAZEV];
  return f[O::PRIJMENI].empty() ? f[O::NAZEV] : f[O::PRIJMENI];
}

bool isPair(std::string_view type, std::string_view charos) {
  if (charos.empty() || type == "OPO") return false;
  // A one-character code matches only '1'. A longer text matches when it reads as the whole number
  // 1. A legal person or an empty code never counts as a joint ownership.
  if (charos.size() == 1) return charos[0] == '1';
  const auto v = platform::toWhole(charos);
  return v && *v == 1;
}
bool isPair(const store::Table& t, int k) { return isPair(t.at(O::OPSUB_TYPE, k), t.at(O::CHAROS_KOD, k)); }

// Subjects, each within its territory (the same subject is recorded once
// in every territory where it owns): the texts "territory code" 0x1F "ID"
// one after another in one buffer, found through an open hash table, so
// that the records of a whole pass are looked up without allocating.
class SubjectKeys {
 public:
  bool has(std::string_view territory, std::string_view id) const {
    // Returning before probing also covers the state before the first add, when slots_ is still
    // empty and mask() has no table to index.
    if (count_ == 0) return false;
    const std::uint64_t h = hashOf(territory, id);
    // Linear probing from the hash's low bits stops at the first free slot. A used slot never has
    // length 0 because its length includes the separator.
    for (std::size_t i = h & mask(); slots_[i].length; i = (i + 1) & mask())
      if (slots_[i].hash == h && same(slots_[i], territory, id)) return true;
    return false;
  }
  void add(std::string_view territory, std::string_view id) {
    if (has(territory, id)) return;
    // The table is kept at most half full. The first add grows from 0 to 64 slots. With 64 slots
    // the 33rd distinct key (count_ 32, 33·2 = 66 > 64) doubles the table to 128.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = hashOf(territory, id);
    std::size_t i = h & mask();
    while (slots_[i].length) i = (i + 1) & mask();
    // The slot keeps the hash, the text's offset in texts_ and its length including the separator.
    // Texts are only appended, so offsets stay valid across growth.
    slots_[i] = {h, texts_.size(), static_cast<std::uint32_t>(territory.size() + 1 + id.size())};
    texts_.append(territory);
    texts_ += '\x1f';
    texts_.append(id);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  // Calls fn(territory, id) for each subject.
  template <class Fn>
  void forEach(const Fn& fn) const {
    // The visiting order is slot order, not insertion order.
    for (const Slot& s : slots_)
      if (s.length) {
        const std::string_view t = std::string_view(texts_).substr(s.offset, s.length);
        const std::size_t sep = t.find('\x1f');
        fn(t.substr(0, sep), t.substr(sep + 1));
      }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t offset = 0;
    std::uint32_t length = 0;  // 0: a free slot
  };
  static std::uint64_t hashOf(std::string_view territory, std::string_view id) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (std::string_view t : {territory, std::string_view("\x1f"), id})
      for (unsigned char c : t) h = (h ^ c) * 1099511628211ull;
    // Folding the high half in lets the low bits used by mask() depend on the whole hash.
    return h ^ (h >> 32);
  }
  bool same(const Slot& s, std::string_view territory, std::string_view id) const {
    const std::string_view t = std::string_view(texts_).substr(s.offset, s.length);
    // Compares the stored text part by part against territory, separator and id without building a
    // joined key.
    return t.size() == territory.size() + 1 + id.size() && t.substr(0, territory.size()) == territory &&
           t[territory.size()] == '\x1f' && t.substr(territory.size() + 1) == id;
  }
  std::size_t mask() const { return slots_.size() - 1; }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    // The size stays a power of two (64, then doubling), which mask() needs. Rehashing uses the
    // stored hashes, so no text is re-read.
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    for (const Slot& s : old) {
      if (!s.length) continue;
      std::size_t i = s.hash & mask();
      while (slots_[i].length) i = (i + 1) & mask();
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  std::string texts_;
  std::size_t count_ = 0;
};

// The records kept from the file, whole: their raw fields one after
// another in one buffer while the file is read, then as text in a table
// made at once (rows from 1 in the order they were kept).
class KeptRecords {
 public:
  static constexpr int kFields = results::AllTerritoryReader::kOpsubFields;
  // f must hold at least kFields fields. Each field's bytes are appended and its end offset
  // recorded, so every record adds exactly kFields ends.
  void keep(const std::vector<std::string_view>& f) {
    for (int c = 0; c < kFields; ++c) {
      raw_.append(f[static_cast<std::size_t>(c)]);
      ends_.push_back(raw_.size());
    }
  }
  int count() const { return static_cast<int>(ends_.size() / kFields); }
  store::Table table() {
    store::Table t;
    t.dimension(kFields - 1, count());
    // The i-th end closes field i % kFields of row i / kFields + 1, and its start is the previous
    // end. Example: end index kFields + 2 is column 2 of row 2. Empty fields are left unset.
    for (std::size_t i = 0, begin = 0; i < ends_.size(); begin = ends_[i++])
      if (ends_[i] > begin)
        t.at(static_cast<int>(i % kFields), static_cast<int>(i / kFields) + 1) =
            results::fieldText(std::string_view(raw_).substr(begin, ends_[i] - begin));
    // The buffers are released, so a second call gives an empty table and count() is 0 afterwards.
    std::string().swap(raw_);
    std::vector<std::size_t>().swap(ends_);
    return t;
  }

 private:
  std::string raw_;
  std::vector<std::size_t> ends_;
};

// Why a record was kept.
enum class Kept : char { Match, CoupleOfMatch, Partner };

}  // namespace

AllOwnerSearch searchAllTerritories(const platform::Location& file, std::string_view text,
                                    const std::function<void(double)>& progress) {
  AllOwnerSearch out;
  // The file is checked (and a damaged one refused) before anything else.
  std::optional<results::AllTerritoryReader> first(std::in_place, file, results::AllTerritoryKind::Opsub);
  const std::string upper = platform::toUpper(text);
  // A text that code page 1250 cannot write matches nothing.
  if (!platform::fitsCp1250(upper)) return out;
  const std::string needle = platform::utf8ToCp1250(upper);

  // Up to three passes over the file, each a share of the progress bar:
  // the matching records; the joint ownerships one of whose partners
  // matched (anywhere in the file) and the partners still missing; the
  // partners of those joint ownerships that lay before them.
  constexpr double kShare[3][2] = {{0, 50}, {50, 85}, {85, 100}};
  const auto pass = [&](int n, const auto& onRecord) {
    std::optional<results::AllTerritoryReader> again;
    // Pass 0 reuses the reader that checked the file. Later passes open a new reader, which lasts
    // until the lambda returns.
    results::AllTerritoryReader& in = n == 0 ? *first : again.emplace(file, results::AllTerritoryKind::Opsub);
    const double from = kShare[n][0], span = kShare[n][1] - kShare[n][0];
    while (in.next()) {
      onRecord(in.fields());
      // Progress is sent every kProgressStep records, scaled into the pass's range. Example: pass
      // 1 at 40 % reports 50 + 40·35/100 = 64.
      if (progress && in.recordNumber() % results::kProgressStep == 0) progress(from + in.percent() * span / 100.0);
    }
  };

  KeptRecords kept;
  std::vector<Kept> why;
  SubjectKeys held, matchedPersons, wanted;
  // Record, reason and held key are added together, so why[k-1] belongs to row k of the table
  // built later.
  const auto keep = [&](const std::vector<std::string_view>& f, Kept reason) {
    kept.keep(f);
    why.push_back(reason);
    held.add(f[O::KATUZE_KOD], f[O::ID]);
  };
  const auto isPairRecord = [](const std::vector<std::string_view>& f) {
    return isPair(f[O::OPSUB_TYPE], f[O::CHAROS_KOD]);
  };
  // The partners of a joint ownership, where they are named.
  const auto forPartners = [](const std::vector<std::string_view>& f, const auto& fn) {
    for (int p : {O::ID_JE_1_PARTNER_BSM, O::ID_JE_2_PARTNER_BSM})
      if (!f[static_cast<std::size_t>(p)].empty()) fn(f[O::KATUZE_KOD], f[static_cast<std::size_t>(p)]);
  };

  if (progress) progress(0);
  std::vector<std::pair<std::string, std::string>> partnersOfMatches;  // of the matching joint ownerships
  pass(0, [&](const std::vector<std::string_view>& f) {
    if (!startsNoCase(comparedField(f), needle)) return;
    keep(f, Kept::Match);
    // A matching joint ownership queues its named partners. A matching natural person is
    // remembered, so pass 1 can find the joint ownerships that name it.
    if (isPairRecord(f))
      forPartners(f, [&](std::string_view ku, std::string_view id) { partnersOfMatches.emplace_back(ku, id); });
    else if (f[O::OPSUB_TYPE] != "OPO")
      matchedPersons.add(f[O::KATUZE_KOD], f[O::ID]);
  });
  // The first reader is closed before any later pass opens the file again.
  first.reset();
  out.matched = static_cast<std::size_t>(kept.count());
  // Without a match the result has matched 0 and no rows, and no further pass runs.
  if (out.matched == 0) return out;
  // Partners that matched themselves are already held and need no fetch.
  for (const auto& [ku, id] : partnersOfMatches)
    if (!held.has(ku, id)) wanted.add(ku, id);

  std::size_t couples = 0;
  // Pass 1 runs only when there is a person to couple or a partner to fetch.
  if (!matchedPersons.empty() || !wanted.empty()) {
    pass(1, [&](const std::vector<std::string_view>& f) {
      if (isPairRecord(f)) {
        bool partnerMatched = false;
        forPartners(f, [&](std::string_view ku, std::string_view id) {
          partnerMatched = partnerMatched || matchedPersons.has(ku, id);
        });
        // A joint ownership is taken when either partner is a matched person, unless it is already
        // held, for example because it matched by name in pass 0.
        if (!partnerMatched || held.has(f[O::KATUZE_KOD], f[O::ID])) return;
        keep(f, Kept::CoupleOfMatch);
        ++couples;
        forPartners(f, [&](std::string_view ku, std::string_view id) {
          // Partners of a newly taken joint ownership become wanted. Those later in the file are
          // kept by the branch below in this same pass; earlier ones are left for pass 2.
          if (!held.has(ku, id)) wanted.add(ku, id);
        });
      } else if (wanted.has(f[O::KATUZE_KOD], f[O::ID]) && !held.has(f[O::KATUZE_KOD], f[O::ID])) {
        keep(f, Kept::Partner);
      }
    });
  }
  // matched counts the subjects whose name matched plus the joint ownerships taken for a matching
  // partner.
  out.matched += couples;
  // Partners that lay before their joint ownership.
  SubjectKeys missing;
  // Partners wanted after pass 0 were looked for across the whole of pass 1. So a key still
  // missing can only belong to a joint ownership taken in pass 1, or be absent from the file.
  wanted.forEach([&](std::string_view ku, std::string_view id) {
    if (!held.has(ku, id)) missing.add(ku, id);
  });
  if (couples > 0 && !missing.empty()) {
    pass(2, [&](const std::vector<std::string_view>& f) {
      if (missing.has(f[O::KATUZE_KOD], f[O::ID]) && !held.has(f[O::KATUZE_KOD], f[O::ID])) keep(f, Kept::Partner);
    });
  }

  const int n = kept.count();
  store::Table found = kept.table();
  std::unordered_map<std::string, int> byId;
  // Key is territory code, 0x1F and ID, so partners are matched only within the same territory.
  for (int k = 1; k <= n; ++k) byId[found.at(O::KATUZE_KOD, k) + '\x1f' + found.at(O::ID, k)] = k;
  // Gives 0 when the partner field is empty or that partner was not kept.
  const auto partnerOf = [&](int k, int field) {
    const std::string& id = found.at(field, k);
    if (id.empty()) return 0;
    const auto it = byId.find(found.at(O::KATUZE_KOD, k) + '\x1f' + id);
    return it == byId.end() ? 0 : it->second;
  };

  // One row for each matching subject and each joint ownership of a
  // matching partner that owns something; a partner who owns in their own
  // right keeps their row beside the joint ownership's.
  std::vector<std::string> order;
  for (int k = 1; k <= n; ++k) {
    // Records kept only as partners give no row, and neither does any record with an empty LV
    // list, that is, one that owns nothing.
    if (why[static_cast<std::size_t>(k) - 1] == Kept::Partner || found.at(O::SEZNAM_LV, k).empty()) continue;
    const bool pair = isPair(found, k);
    const int p1 = pair ? partnerOf(k, O::ID_JE_1_PARTNER_BSM) : 0;
    AllOwnerRow row;
    row.territory = found.at(O::KATUZE_KOD, k);
    row.lvs = found.at(O::SEZNAM_LV, k);
    const std::string& type = found.at(O::OPSUB_TYPE, k);
    row.kind = type == "BSM" ? "SJM" : type;
    // A joint ownership shows its first partner's birth number, or nothing when that partner was
    // not kept.
    if (pair) row.identity = p1 ? store::TextRodnehoCisla(found.at(O::RODNE_CISLO, p1)) : "";
    else row.identity = store::IdentitaOsoby(found, k);
    // A joint ownership without its own address takes the first partner's address, then the
    // second's.
    std::string address = store::AdresaOS(found, k);
    if (pair && address.empty() && p1) address = store::AdresaOS(found, p1);
    if (pair && address.empty()) {
      const int p2 = partnerOf(k, O::ID_JE_2_PARTNER_BSM);
      if (p2) address = store::AdresaOS(found, p2);
    }
    row.name = results::shownOwnerName(found, k,
                                       store::UpravJmeno(store::SpojJmenoAdresu(store::TextJmena(found, k), address)));
    const std::string nameKey = results::ownerNameKey(found, k, p1, row.name);
    // The hidden key is the name key followed by the territory code.
    row.key = nameKey + row.territory;
    row.searchKey = results::ownerSearchKey(found, k, p1);
    order.push_back(results::ownerRowOrder(results::ownerNameOrder(found, k, p1, row.name), nameKey, row.territory));
    out.rows.push_back(std::move(row));
  }
  // By the name in Czech order, then the territory.
  std::vector<std::size_t> index(out.rows.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  // The indices are sorted instead of the rows, so each row is moved once. Equal order texts keep
  // the table's order.
  std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  std::vector<AllOwnerRow> sorted;
  sorted.reserve(index.size());
  for (std::size_t i : index) sorted.push_back(std::move(out.rows[i]));
  out.rows = std::move(sorted);
  return out;
}

std::optional<AllOwnerSearch> checkedAllTerritorySearch(const results::DataView& data, const std::string& version,
                                                        std::string_view text, platform::Dialogs& dialogs,
                                                        const std::function<void(double)>& progress,
                                                        const std::function<void(const platform::Folder&)>& fromState) {
  AllOwnerSearch found;
  try {
    // The reader finds the file and runs the search in the callback. An AllTerritoryError thrown
    // there is shown as its text and gives nullopt.
    results::readAllTerritoryTable(
        data, results::AllTerritoryKind::Opsub, version,
        [&](const platform::Location& file) { found = searchAllTerritories(file, text, progress); }, fromState);
  } catch (const results::AllTerritoryError& e) {
    dialogs.message(e.what());
    return std::nullopt;
  }
  // An empty list, whether nothing matched or nothing matched owns anything, shows the "no owner"
  // message.
  if (found.rows.empty()) {
    dialogs.message(ui::kNeexistujeVlastnik, store::kChybaVyberu);
    return std::nullopt;
  }
  return found;
}

results::ListFrameConfig vlaFormAllConfig() {
  results::ListFrameConfig c;
  c.formName = "vlaFormAll";
  c.caption = kVlaFormAllCaption;
  c.captionSuffix = results::CaptionSuffix::None;
  c.captions = "Počet,KU,LV,Pořadí,Jméno - název,Char  ,Druh LV, Podíl, RČ/IČO, Posl.změna,Dummy";
  // Width 0 hides the count, LV, order, LV kind, share and dummy columns.
  c.widths = "0,8,0,0,50,6,0,0,15,12,0";
  c.fixedCols = 1;
  c.keyColumn = vlaall::KLIC;
  c.textColumns = {vlaall::KU, vlaall::RC_ICO};
  // No district: the rows are of every territory.
  c.labels = {"", "", "", "Datum"};
  c.territoryLink = false;
  c.newestDate = true;
  c.exportMode = results::FrameExport::None;
  c.reportTitle = results::FrameTitle::Newest;
  c.reportTitle2 = "Výpis vlastníků ze všech KÚ podle příjmení";
  c.labelBlock = results::FrameLabelBlock::MadeOnly;
  c.stretchColumn = 5;
  c.reportOrientation = 1;
  c.reportCaps = {{vlaall::RC_ICO, 3000}};
  c.landscapeBelow = 1000;
  c.takesSlot = false;
  results::FramePlaces& p = c.places = results::ownerListPlaces();
  p.row2 = p.row1;  // the date in the first row
  p.gridTop = 1560;
  p.tisk = {240, 1095};
  p.nahled = {1560, 1095};
  return c;
}

void fillAllOwners(platform::GridModel& grid, const AllOwnerSearch& found, const std::string& currentTerritory,
                   const results::LinkTargets& targets) {
  using namespace vlaall;
  grid.setRedraw(false);
  // Row 0 is the header, so data rows are 1..size.
  grid.setRows(static_cast<int>(found.rows.size()) + 1);
  for (std::size_t i = 0; i < found.rows.size(); ++i) {
    const AllOwnerRow& r = found.rows[i];
    const int g = static_cast<int>(i) + 1;
    grid.setText(g, KU, r.territory);
    grid.setText(g, JMENO, r.name);
    grid.setText(g, CHAR, r.kind);
    grid.setText(g, RC_ICO, r.identity);
    // Only these five columns are filled.
    grid.setText(g, KLIC, r.key);
  }
  // Links are marked after filling because markAllOwnerLinks reads the KU and RČ/IČO texts back
  // from the grid.
  markAllOwnerLinks(grid, currentTerritory, targets);
  grid.setRedraw(true);
}

void markAllOwnerLinks(platform::GridModel& grid, const std::string& currentTerritory,
                       const results::LinkTargets& targets) {
  using namespace vlaall;
  for (int g = 1; g < grid.rows(); ++g) {
    // In a row of another territory the KU cell goes through OznacOdkaz, and the name and RČ/IČO
    // cells through OznacBunku.
    if (grid.text(g, KU) != currentTerritory) {
      results::OznacOdkaz(grid, g, KU);
      results::OznacBunku(grid, g, JMENO);
      results::OznacBunku(grid, g, RC_ICO);
      continue;
    }
    results::OznacBunku(grid, g, KU);
    results::markLink(grid, g, JMENO, results::LinkTarget::Owner, targets);
    // An empty RČ/IČO is not made a link.
    if (grid.text(g, RC_ICO).empty()) results::OznacBunku(grid, g, RC_ICO);
    else results::markLink(grid, g, RC_ICO, results::LinkTarget::Owner, targets);
  }
}

}  // namespace velan::owners
