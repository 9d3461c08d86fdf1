/*
 * Finds rows of the PAR table from typed parcel designations, and handles BPEJ rows and LV numbers
 * of a set. A designation is read into a kind and its slash parts. It is then matched against each
 * parcel field by field, or through the key ParKlic builds from the parcel's own kind. Land kinds
 * named by letters also try their building kind. HledejParcelu returns the first parcel of one
 * designation, HledejParcely every parcel of a list, with indexes built once per call. The
 * remaining routines select BDP rows, join a parcel's BPEJ codes and check that an LV number
 * exists.
 */
#include "store/parcel_lookup.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"
#include "store/columns.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"
#include "store/sorting.h"

namespace velan::store {

namespace {

// Kind of a two-letter prefix read as a whole pair: EN 3, PK 5, PP 7, JK 9.
int pairKind(std::string_view text) {
  // Only the first two characters count, in any letter case. The values are land kinds; callers
  // subtract 1 for the building kind of the same evidence.
  if (text.size() < 2) return 0;
  const std::string pair = platform::toUpper(text.substr(0, 2));
  if (pair == "EN") return 3;
  if (pair == "PK") return 5;
  if (pair == "PP") return 7;
  if (pair == "JK") return 9;
  return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of a number part: empty is 0; nullopt when not plain digits.
std::optional<long long> partValue(std::string_view part) {
  if (part.empty()) return 0;
  // At most twelve digits keep v * 10 + digit inside long long, and keep the later key computation
  // inside 64 bits.
  if (part.size() > 12) return std::nullopt;
  long long v = 0;
  for (char c : part) {
    if (!isDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

struct Parts {
  std::string stem, sub, part;
  bool valid = false;  // at most two "/" and only numbers
};

Parts splitParts(std::string_view rest) {
  Parts p;
  std::vector<std::string> items;
  std::size_t start = 0;
  // Splits at every "/" and trims each piece. "12 / 3" gives stem "12", sub "3"; "12//3" gives
  // stem "12", empty sub, part "3". A fourth piece makes the parts invalid, while an empty stem
  // still counts as valid.
  while (true) {
    const std::size_t slash = rest.find('/', start);
    items.push_back(platform::trim(rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (items.size() > 3) return p;
  p.stem = items[0];
  if (items.size() > 1) p.sub = items[1];
  if (items.size() > 2) p.part = items[2];
  p.valid = partValue(p.stem) && partValue(p.sub) && partValue(p.part);
  return p;
}

std::string keyOf(int kind, const Parts& p) {
  // A key that ParKlic cannot build becomes the empty text, so a parcel row with odd columns does
  // not end a search with an exception.
  try {
    return ParKlic(std::to_string(kind), p.stem, p.sub, p.part);
  } catch (const std::exception&) {
    return {};
  }
}

std::string removeAll(std::string text, std::string_view what) {
  for (std::size_t pos; (pos = text.find(what)) != std::string::npos;) text.erase(pos, what.size());
  return text;
}

// Kind code of a parcel as a number (0 for anything but a kind 0..9).
int kindOf(const Table& par, int row) {
  const std::string k = DruhCislaPar(par, row);
  // DruhCislaPar can return a multi-digit code, which maps to kind 0 here.
  return k.size() == 1 && isDigit(k[0]) ? k[0] - '0' : 0;
}

std::string withoutLeadingZeros(std::string_view code) {
  // At least one character stays: "0712" gives "712", and "000" gives "0".
  std::size_t z = 0;
  while (z + 1 < code.size() && code[z] == '0') ++z;
  return std::string(code.substr(z));
}

}  // namespace

int HledejParcelu(std::string_view designation, const TableSet& set, std::string& lv) {
  lv.clear();
  const std::string original(designation);
  // "st." anywhere in the text marks a building parcel, and every occurrence is removed before the
  // prefix and parts are read.
  const bool building = original.find("st.") != std::string::npos;
  std::string rest = building ? removeAll(original, "st.") : original;
  int kind = 0;
  bool fromLetters = false;
  // Trace "st. 12/3": building, rest " 12/3". The first character is no digit and " 1" is no pair,
  // so kind 1. The parts are stem 12 and sub 3, giving key 1000120030.
  if (!original.empty() && isDigit(original[0])) {
    kind = 2;
  } else if (const int k = pairKind(rest)) {
    kind = building ? k - 1 : k;
    fromLetters = true;
    rest.erase(0, 2);
  } else {
    kind = building ? 1 : 0;
  }
  const Parts parts = splitParts(rest);
  if (!parts.valid || parts.stem.empty()) return 0;
  std::vector<std::string> keys{keyOf(kind, parts)};
  // A land kind given by letters without "st." (PK, PP, JK) also accepts the building kind below
  // it, so "PK 7" finds PK 7 or PKst. 7. EN (3) gets no second key.
  if (fromLetters && !building && kind >= 4) keys.push_back(keyOf(kind - 1, parts));
  const Table& par = set.matTabPAR;
  // Rows are tried from 1 upward, so the lowest matching row wins, and its LV number goes to lv.
  for (int r = 1; r <= par.lastRecord(); ++r) {
    if (partValue(par.get(col::PAR::KMENOVE_CISLO_PAR, r)) != partValue(parts.stem)) continue;  // cheap test first
    // The parcel's key uses its own kind from DruhCislaPar, so kind 1 and kind 2 parcels with the
    // same numbers have different keys.
    const std::string own = keyOf(kindOf(par, r), {par.get(col::PAR::KMENOVE_CISLO_PAR, r), par.get(col::PAR::PODDELENI_CISLA_PAR, r), par.get(col::PAR::DIL_PARCELY, r), true});
    if (std::find(keys.begin(), keys.end(), own) != keys.end()) {
      lv = par.get(col::PAR::CISLO_LV, r);
      return r;
    }
  }
  // 0 means either an unusable designation (invalid parts, empty stem) or no match; lv stays empty
  // in both cases.
  return 0;
}

namespace {

// An entry of a parcel list as the matching reads it.
struct ListEntry {
  int kind = 0;
  bool anyKind = false;        // a leading "*" not followed by "/": every kind
  bool noSubdivision = false;  // no "*" and no "/": the parcel without subdivision
  Parts parts;
  std::vector<std::string> keys;
  // What decides the match, as one text: entries that agree on it select
  // the same parcels.
  std::string pattern() const {
    // HledejParcely matches each distinct pattern once, and later entries with the same pattern
    // reuse its outcome.
    std::string p = std::to_string(kind) + (anyKind ? "*" : "") + (noSubdivision ? "!" : "") + "|" + parts.stem +
                    "|" + parts.sub + "|" + parts.part;
    for (const std::string& k : keys) p += "|" + k;
    return p;
  }
};

// The entry read from its trimmed text; nullopt when it is no parcel number
// (a single character other than a digit or "*", a part that is not a
// number, more than two "/").
std::optional<ListEntry> readEntry(std::string item) {
  // "*" alone passes this test and reads as kind 2 with no parts, which selects every parcel of
  // kinds 1 and 2. "**" sets anyKind and selects every parcel.
  if (item.size() == 1 && !isDigit(item[0]) && item[0] != '*') return std::nullopt;
  ListEntry e;
  e.anyKind = item.size() >= 2 && item[0] == '*' && item[1] != '/';
  const bool star = item.find('*') != std::string::npos;
  if (star) item = removeAll(item, "*");
  bool fromLetters = false;
  std::string rest;
  // With "st." the kind is a building kind. Directly after PK, PP or JK it is 4, 6 or 8; in every
  // other case, "ENst." included, it is 1.
  if (const std::size_t p = item.find("st."); p != std::string::npos) {
    rest = item.substr(p + 3);
    const int k = p == 2 ? pairKind(item) : 0;
    e.kind = k == 5 || k == 7 || k == 9 ? k - 1 : 1;
  } else if (item.empty() || item[0] == '/' || isDigit(item[0])) {
    e.kind = 2;
    rest = item;
  } else {
    const int k = pairKind(item);
    e.kind = k ? k : 3;
    fromLetters = k != 0;
    const std::string two = platform::leftChars(item, 2);
    rest = item.substr(two.size());
  }
  e.parts = splitParts(rest);
  if (!e.parts.valid) return std::nullopt;
  // Without "*" an entry without "/" names the parcel without subdivision;
  // "*" makes the empty parts wildcards.
  e.noSubdivision = !star && rest.find('/') == std::string::npos;
  e.keys.push_back(keyOf(e.kind, e.parts));
  if (fromLetters && (e.kind == 5 || e.kind == 7 || e.kind == 9)) e.keys.push_back(keyOf(e.kind - 1, e.parts));
  return e;
}

}  // namespace

std::vector<int> HledejParcely(const std::vector<std::string>& designations, const TableSet& set, int* skipped,
                               std::vector<std::string>* unmatched, std::vector<std::string>* skippedItems) {
  using C = col::PAR;
  const Table& par = set.matTabPAR;
  // Rows run from 1 to n, and index 0 of the per-row vectors stays unused.
  const int n = std::max(0, par.lastRecord());
  // Kind and key of every parcel, and the parcels by stem value; by the
  // text of their subdivision and part when an entry without a stem asks.
  std::vector<int> kinds(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::string> ownKeys(static_cast<std::size_t>(n) + 1);
  std::unordered_map<long long, std::vector<int>> byStem;
  for (int r = 1; r <= n; ++r) {
    const int k = kindOf(par, r);
    kinds[static_cast<std::size_t>(r)] = k;
    ownKeys[static_cast<std::size_t>(r)] =
        keyOf(k, {par.get(C::KMENOVE_CISLO_PAR, r), par.get(C::PODDELENI_CISLA_PAR, r), par.get(C::DIL_PARCELY, r), true});
    if (const auto v = partValue(par.get(C::KMENOVE_CISLO_PAR, r))) byStem[*v].push_back(r);
  }
  std::unordered_map<std::string, std::vector<int>> bySub, byPart;
  // bySub and byPart are built by the first entry that needs them, then reused. The lookup returns
  // a copy, so callers can append the stem-0 rows to it.
  auto byText = [&](std::unordered_map<std::string, std::vector<int>>& index, int column, const std::string& text) {
    if (index.empty())
      for (int r = 1; r <= n; ++r) index[par.get(column, r)].push_back(r);
    const auto it = index.find(text);
    return it == index.end() ? std::vector<int>{} : it->second;
  };
  const std::vector<int> noRows;
  auto stemRows = [&](long long value) -> const std::vector<int>& {
    const auto it = byStem.find(value);
    return it == byStem.end() ? noRows : it->second;
  };

  // taken marks a parcel once however many entries select it, so the result has no duplicates and
  // stays in row order.
  std::vector<char> taken(static_cast<std::size_t>(n) + 1, 0);
  std::unordered_set<std::string> seenItems;
  std::unordered_map<std::string, bool> patterns;  // pattern -> selects a parcel
  int bad = 0;
  for (const std::string& raw : designations) {
    const std::string item = platform::trim(raw);
    // Blank items and repeated items (after trimming) are passed over without counting as skipped
    // or unmatched.
    if (item.empty() || !seenItems.insert(item).second) continue;
    const std::optional<ListEntry> e = readEntry(item);
    if (!e) {
      ++bad;
      if (skippedItems) skippedItems->push_back(item);
      continue;
    }
    // A pattern already seen is not matched again, but its stored flag still decides whether this
    // item is reported as unmatched.
    const auto [known, fresh] = patterns.try_emplace(e->pattern(), false);
    if (fresh) {
      // The parcels that can match: by the stem; without one, by the
      // subdivision or part that the entry gives (and the parcels of stem 0,
      // which its key can name); else all of them.
      std::vector<int> rows;
      if (!e->parts.stem.empty()) {
        // The stem was checked in readEntry, so partValue always has a value here.
        rows = stemRows(*partValue(e->parts.stem));
      } else if (!e->noSubdivision && !e->parts.sub.empty()) {
        rows = byText(bySub, C::PODDELENI_CISLA_PAR, e->parts.sub);
        rows.insert(rows.end(), stemRows(0).begin(), stemRows(0).end());
      } else if (!e->parts.part.empty()) {
        rows = byText(byPart, C::DIL_PARCELY, e->parts.part);
        rows.insert(rows.end(), stemRows(0).begin(), stemRows(0).end());
      } else {
        rows.resize(static_cast<std::size_t>(n));
        for (int r = 1; r <= n; ++r) rows[static_cast<std::size_t>(r - 1)] = r;
      }
      // An entry accepts its own kind or its group. Entry kind 2 (group 1) takes kinds 1 and 2,
      // kind 5 takes 4 and 5, and kind 1 takes only 1.
      const int group = SkupinaDruhu(e->kind);
      const Parts& parts = e->parts;
      for (int r : rows) {
        const int k = kinds[static_cast<std::size_t>(r)];
        if (!(e->anyKind || k == e->kind || k == group)) continue;
        const std::string& sub = par.get(C::PODDELENI_CISLA_PAR, r);
        // Fields compare as written text, so stem "012" differs from "12" here; the key test below
        // compares numeric values and can still take such a parcel. Entry "12" takes stem-12
        // parcels with an empty subdivision and any part.
        bool take = (parts.stem.empty() || parts.stem == par.get(C::KMENOVE_CISLO_PAR, r)) &&
                    (e->noSubdivision ? sub.empty() : parts.sub.empty() || parts.sub == sub) &&
                    (parts.part.empty() || parts.part == par.get(C::DIL_PARCELY, r));
        if (!take) {
          const std::string& own = ownKeys[static_cast<std::size_t>(r)];
          take = !own.empty() && std::find(e->keys.begin(), e->keys.end(), own) != e->keys.end();
        }
        if (take) {
          taken[static_cast<std::size_t>(r)] = 1;
          known->second = true;
        }
      }
    }
    // An item counts as unmatched when its own pattern selected no parcel, even if other items
    // took parcels.
    if (!known->second && unmatched) unmatched->push_back(item);
  }
  if (skipped) *skipped = bad;
  std::vector<int> result;
  for (int r = 1; r <= n; ++r)
    if (taken[static_cast<std::size_t>(r)]) result.push_back(r);
  // When nothing is selected, the result is the single row number 0, never an empty vector.
  if (result.empty()) result.push_back(0);
  return result;
}

bool stejnyKodBPEJ(std::string_view a, std::string_view b) {
  // Both codes are trimmed and must be non-empty plain numbers, and they compare by value. "0712"
  // matches "712", but two empty codes do not match.
  const auto va = partValue(platform::trim(a)), vb = partValue(platform::trim(b));
  return !platform::trim(a).empty() && !platform::trim(b).empty() && va && vb && *va == *vb;
}

Table VyberBDP(int mode, const TableSet& set) {
  using B = col::BDP;
  const Table& bdp = set.matTabBDP;
  std::vector<int> rows;
  // A negative mode selects nothing. Mode 0 takes every row. Modes 1 and 2 take rows whose parcel
  // data start with "PKN" or "PZE" before the first ";". Mode 3 and above take rows whose BPEJ
  // code equals the mode as a number.
  if (mode >= 0) {
    const std::string code = std::to_string(mode);
    for (int r = 1; r <= bdp.lastRecord(); ++r) {
      const std::string& attrs = bdp.get(B::UDAJE_PARCELY, r);
      const std::string_view first = std::string_view(attrs).substr(0, attrs.find(';'));
      const bool take = mode == 0 || (mode == 1 && first == "PKN") || (mode == 2 && first == "PZE") ||
                        (mode >= 3 && stejnyKodBPEJ(bdp.get(B::BPEJ_KOD, r), code));
      if (take) rows.push_back(r);
    }
  }
  using M = res::VyberBDP;
  return rowsFromRecords(bdp, rows, M::kCount - 1,
                         {{M::UDAJE_PARCELY, B::UDAJE_PARCELY},
                          {M::KMENOVE_CISLO, B::KMENOVE_CISLO},
                          {M::PODDELENI_A_DIL, B::PODDELENI_A_DIL},
                          {M::OZNACENI_RIZENI, B::OZNACENI_RIZENI},
                          {M::VYMERA, B::VYMERA},
                          {M::KOD_BPEJ, B::BPEJ_KOD},
                          {M::RADEK_PAR, B::RADEK_PAR}});
}

std::string BpejKody(const TableSet& set, const LvIndexes& ix, int parRow) {
  std::string codes;
  // The codes come from the BDP rows the index lists for the parcel, in the index's order, and are
  // comma-joined without leading zeros. A row outside the index gives the empty text.
  if (parRow < 1 || static_cast<std::size_t>(parRow) >= ix.bdpOfParcel.size()) return codes;
  for (int r : ix.bdpOfParcel[static_cast<std::size_t>(parRow)]) {
    if (!codes.empty()) codes += ',';
    codes += withoutLeadingZeros(set.matTabBDP.get(col::BDP::BPEJ_KOD, r));
  }
  return codes;
}

void BpejParcely(TableSet& set, const LvIndexes& ix, int parRow) {
  // Nothing is written for a row outside the table, or when the PAR table has no BPEJ codes
  // column.
  if (parRow < 1 || parRow > set.matTabPAR.lastRecord() || set.matTabPAR.lastField() < col::PAR::KODY_BPEJ) return;
  set.matTabPAR.at(col::PAR::KODY_BPEJ, parRow) = BpejKody(set, ix, parRow);
}

bool ExistujeLVvSade(long long lv, const TableSet& set) {
  if (lv <= 0) return false;
  // The set's sorted LV numbers are searched as doubles, and a result above 0 counts as found.
  return BinSearchDbl(set.dblCislaLV, static_cast<double>(lv)) > 0;
}

bool ExistujeLV(long long lv, const TableSet& sada1, platform::Dialogs& dialogs) {
  if (ExistujeLVvSade(lv, sada1)) return true;
  // When the LV is missing, the user sees a message with only an OK button, and then false is
  // returned.
  dialogs.message(kNeexistujeLV, kChybaVyberu, platform::MessageButtons::Ok);
  return false;
}

}  // namespace velan::store
