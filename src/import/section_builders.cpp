/*
 * Builds one territory's version of the query file from the parts a RecordSource hands over.
 * TerritoryBuilder takes each block's records of the territory, indexes them by key with RowIndex,
 * and rewrites cross-references as 1-based record numbers within the part, adding LV numbers,
 * proceeding designations and ";"-lists gathered from other blocks. Each section is a header of
 * little-endian int32 values (code, last field, record count) followed by records whose fields are
 * a 2-byte length and their bytes. Steps run in a fixed order because later ones read vectors and
 * indexes earlier ones fill; the rights section is built early but appended last.
 */
#include "import/section_builders.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "import/vfk_keys.h"

namespace velan::import {

namespace {

// Largest field, in bytes, that a record keeps; it fits the 2-byte length emit writes before each
// field. Longer fields are cut by emit, and ItemList stops growing before passing it.
constexpr std::size_t kFieldLimit = 32767;

// Appends v as four bytes, lowest first, whatever the host's byte order: 258 gives 02 01 00 00,
// and -1 gives FF FF FF FF.
void putInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  out.append(b, 4);
}

std::string numText(std::int64_t v) { return std::to_string(v); }

// True only for a non-empty run of ASCII digits; a sign or a space makes it false.
bool isDigits(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// The key a field names a record by: numbers without their leading zeros,
// other texts exactly as they stand. False when the field names no record
// (empty, zero or negative).
bool keyOf(std::string_view v, std::string_view& key) {
  if (v.empty()) return false;
  // A negative number names no record, while a "-" followed by anything but digits stays a text
  // key: "-5" gives false, "-x" gives the key "-x".
  if (v[0] == '-' && isDigits(v.substr(1))) return false;
  if (!isDigits(v)) {
    key = v;
    return true;
  }
  // Leading zeros are skipped but the last character is kept, so "007" gives "7" and "000" gives
  // "0", which the next line turns into false.
  std::size_t z = 0;
  while (z + 1 < v.size() && v[z] == '0') ++z;
  key = v.substr(z);
  return key != "0";
}

// Integer value of a numeric field as the cadastre writes it; 0 when the
// field is empty or not a number. A fraction is dropped.
std::int64_t toInteger(std::string_view v) {
  std::size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  std::int64_t n = 0;
  std::size_t digits = 0;
  // At most 18 digits are read, which keeps n below 10^18 and inside int64; reading stops at the
  // first non-digit, so "12,5" gives 12, "+7" gives 7 and "-" alone gives 0.
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9' && digits < 18; ++i, ++digits) n = n * 10 + (v[i] - '0');
  if (digits == 0) return 0;
  return negative ? -n : n;
}

// A code written as a number: leading zeros dropped ("06500" -> "6500", an
// empty code -> "0"); a code that is not a number stays as it is.
std::string codeNumber(std::string_view v) {
  if (v.empty()) return "0";
  if (!isDigits(v)) return std::string(v);
  std::size_t z = 0;
  while (z + 1 < v.size() && v[z] == '0') ++z;
  return std::string(v.substr(z));
}

// The needle must already be lowercase: only A to Z in the text are folded, and every other byte,
// code page 1250 letters included, must match exactly.
bool containsNoCaseAscii(std::string_view text, std::string_view lowerNeedle) {
  if (lowerNeedle.size() > text.size()) return false;
  for (std::size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    for (; k < lowerNeedle.size(); ++k) {
      char c = text[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != lowerNeedle[k]) break;
    }
    if (k == lowerNeedle.size()) return true;
  }
  return false;
}

// Accepts a day and a month of one or two digits and exactly four year digits, separated by dots
// and optionally followed by a space and anything else: "5.3.2021 10:00" gives 5, 3 and 2021.
bool parseDate(std::string_view s, int& d, int& m, int& y) {
  std::size_t p = 0;
  auto number = [&](std::size_t maxDigits, int& v) {
    const std::size_t start = p;
    v = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9' && p - start < maxDigits) v = v * 10 + (s[p++] - '0');
    return p - start;
  };
  if (number(2, d) == 0 || p >= s.size() || s[p] != '.') return false;
  ++p;
  if (number(2, m) == 0 || p >= s.size() || s[p] != '.') return false;
  ++p;
  if (number(4, y) != 4) return false;
  if (p < s.size() && s[p] != ' ') return false;
  // Rejects a month outside 1 to 12, day 0 and years below 100; the day is then checked against
  // the month's length with Gregorian leap years, so 29.02.2024 passes and 29.02.2023 fails.
  if (m < 1 || m > 12 || d < 1 || y < 100) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Together with std::equal_to<> as the key equality, this marks the set as heterogeneous, so find
// takes a string_view without building a std::string.
struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A ";"-list without repeated items, in the order of arrival. Short lists
// are tested item by item; from nine items on a set beside the text keeps
// each addition constant in time. A list that would pass the field limit
// stops at its last whole item and remembers that it was cut.
class ItemList {
 public:
  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  bool wasCut() const { return cut_; }

  // Before the set exists the text is scanned item by item; an empty list has no items, so the
  // loop is skipped.
  bool contains(std::string_view item) const {
    if (set_) return set_->find(item) != set_->end();
    std::size_t start = 0;
    while (start <= text_.size() && !text_.empty()) {
      std::size_t end = text_.find(';', start);
      if (end == std::string::npos) end = text_.size();
      if (std::string_view(text_).substr(start, end - start) == item) return true;
      start = end + 1;
    }
    return false;
  }

  void add(std::string_view item) {
    // Empty items and items already present are ignored before the size check, so duplicates never
    // count toward the limit.
    if (item.empty() || contains(item)) return;
    const std::size_t need = text_.empty() ? item.size() : text_.size() + 1 + item.size();
    // Once a list is cut, every later new item is refused even if it would fit, so the text stays
    // a prefix of the arrival order.
    if (cut_ || need > kFieldLimit) {
      cut_ = true;
      return;
    }
    if (!text_.empty()) text_ += ';';
    text_ += item;
    if (set_) {
      set_->emplace(item);
    } else if (++count_ > 8) {
      set_ = std::make_unique<std::unordered_set<std::string, TransparentHash, std::equal_to<>>>();
      forEach(text_, [&](std::string_view i) { set_->emplace(i); });
    }
  }

  void addAll(std::string_view list) {
    const std::string copy(list);  // the list may be this one's own text
    forEach(copy, [&](std::string_view i) { add(i); });
  }

  void clear() {
    text_.clear();
    set_.reset();
    count_ = 0;
  }

  // Splits at ";" and skips empty pieces, so "a;;b;" yields "a" and "b".
  template <class F>
  static void forEach(std::string_view list, F&& f) {
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(';', start);
      if (end == std::string_view::npos) end = list.size();
      if (end > start) f(list.substr(start, end - start));
      start = end + 1;
    }
  }

 private:
  std::string text_;
  std::unique_ptr<std::unordered_set<std::string, TransparentHash, std::equal_to<>>> set_;
  int count_ = 0;
  bool cut_ = false;
};

// Record number (1-based) of each key of one field of a part.
// Record number (1-based) of each key of one field of a part. Numbers (the
// common case) sit in an open-addressing table of integers; other texts in
// a map of their own, so a text never meets a number.
class RowIndex {
 public:
  // The table size is the smallest power of two that is at least 16 and at least twice the record
  // count (100 records give 256 slots), so at most half the slots fill and every probe reaches an
  // empty one.
  void build(const PartRecords& p, int field) {
    texts_.clear();
    std::size_t size = 16;
    while (size < p.size() * 2) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
      std::string_view k;
      if (!keyOf(p.at(i, field), k)) continue;
      // Rows are 1-based because a slot with row 0 marks an empty slot, and find returns 0 for no
      // record.
      const int row = static_cast<int>(i + 1);
      std::uint64_t n;
      if (!number(k, n)) {
        // texts_ keeps string_views into the part's buffer, so the indexed PartRecords must stay
        // alive while the index is used; emplace leaves an existing key alone, so here too the
        // first record wins.
        texts_.emplace(k, row);
        continue;
      }
      std::size_t h = hash(n);
      while (slots_[h].row != 0 && slots_[h].key != n) h = (h + 1) & mask_;
      if (slots_[h].row == 0) slots_[h] = {n, row};  // of equal keys the first record wins
    }
  }
  // 0 when the value names no record of the part.
  int find(std::string_view value) const {
    // An index that was never built has no slots and finds nothing.
    if (slots_.empty()) return 0;
    std::uint64_t n;
    if (plainNumber(value, n)) return findNumber(n);  // the common case
    std::string_view k;
    // Otherwise the value is normalised by keyOf as the keys were at build time, then looked up
    // among the numbers or the texts, as build stored it.
    if (!keyOf(value, k)) return 0;
    if (!number(k, n)) {
      const auto it = texts_.find(k);
      return it == texts_.end() ? 0 : it->second;
    }
    return findNumber(n);
  }

 private:
  // Linear probing from the key's hash; it ends at an empty slot, which exists because the table
  // is at most half full.
  int findNumber(std::uint64_t n) const {
    for (std::size_t h = hash(n);; h = (h + 1) & mask_) {
      if (slots_[h].row == 0) return 0;
      if (slots_[h].key == n) return slots_[h].row;
    }
  }

  struct Slot {
    std::uint64_t key = 0;
    int row = 0;
  };
  // A key of digits only, at most 19 of them (without leading zeros).
  static bool number(std::string_view k, std::uint64_t& n) {
    if (k.size() > 19 || !isDigits(k)) return false;
    n = 0;
    for (char c : k) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
  }
  // The key is multiplied by a fixed odd constant and the product shifted right by 17 before
  // masking, so the slot depends on higher bits of the product rather than only on the key's low
  // digits.
  std::size_t hash(std::uint64_t n) const { return static_cast<std::size_t>((n * 0x9E3779B97F4A7C15ULL) >> 17) & mask_; }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::unordered_map<std::string_view, int> texts_;
};

class TerritoryBuilder {
 public:
  // The buffer's storage is reused for the query text: it is moved in and cleared, which keeps its
  // capacity.
  TerritoryBuilder(const RecordSource& src, std::string_view code, bool allRows, std::string buffer,
                   const std::function<void()>& step)
      : src_(src), code_(code), allRows_(allRows), step_(step) {
    v_.query = std::move(buffer);
    v_.query.clear();
  }

  // The order is required, since each step reads what earlier ones left: TEL needs the RIZENI
  // designations, BUD needs the parcels, RZO needs the parcel, building and unit indexes, VLA
  // needs subjectKeys, PAR needs soilPartKeys, BDP needs the PAR links, RL needs the rewritten
  // rights, and OPSUB and LISTIN need what VLA and RL added. Sections thus enter the query in the
  // order 13, 8, 2, 4, 3, 7, 1, 5, 14, 12, 6, 10, 9.
  TerritoryVersion run() {
    // The 18 steps of a territory, each reported when done.
    const std::function<void()> steps[] = {
        [&] { UlozSekciRizeni(); },  // 13
        [&] { UlozSekciTEL(); },     // 8
        [&] { mapSheets(); },
        [&] { parcelKeys(); },
        [&] { UlozSekciBUD(); },     // 2
        [&] { UlozSekciJED(); },     // 4
        [&] { UlozSekciRZO(); },     // 3
        [&] { subjectKeys(); },
        [&] { UlozSekciVLA(); },     // 7
        [&] { soilPartKeys(); },
        [&] { UlozSekciPAR(); },     // 1
        [&] { UlozSekciBDP(); },     // 5
        [&] { UlozSekciObjRiz(); },  // 14
        [&] { NactiJPV(); },
        [&] { documentCodes(); },
        [&] { NactiListiny(); },
        [&] { UlozSekciRL(); },      // 12
        [&] {
          UlozSekciOPSUB();   // 6
          UlozSekciListin();  // 10
          rightSection();     // 9
        },
    };
    // step_, when set, is called once after each of the 18 steps, so a caller can count progress
    // in eighteenths.
    for (const auto& work : steps) {
      work();
      if (step_) step_();
    }
    // v_ is moved out, which leaves the builder's own copy in a moved-from state.
    return std::move(v_);
  }

 private:
  // ---- output ----
  void beginSection(int code, int lastField, std::size_t records) {
    // The position is the 1-based offset of the section's header in the query text, stored at slot
    // code - 1; the header is the code, the last field (0 for a section without records) and the
    // record count.
    v_.positions[code - 1] = static_cast<std::int32_t>(v_.query.size() + 1);
    putInt32(v_.query, code);
    putInt32(v_.query, records == 0 ? 0 : lastField);
    putInt32(v_.query, static_cast<std::int32_t>(records));
  }
  // An empty section still gets a header and a position; BUD, RZO, VLA, PAR, LISTIN and JPV write
  // one when they have no records, while the other sections then write nothing.
  void emptySection(int code) { beginSection(code, 0, 0); }

  // Writes one record; a field longer than the limit is cut (at its last
  // ";" when it is a list) and noted.
  void emit(std::string& out, const std::vector<std::string_view>& rec, int table, std::size_t row,
            int width = -1) {
    // A given width pads with empty fields or drops trailing ones, as for the fixed widths of the
    // BDP and OPSUB row buffers; by default every field of rec is written.
    const int n = width < 0 ? static_cast<int>(rec.size()) : width;
    // Each field as a 2-byte length and its bytes, the record's bytes made
    // room for at once.
    std::size_t bytes = 0;
    for (int f = 0; f < n && f < static_cast<int>(rec.size()); ++f)
      bytes += std::min(rec[static_cast<std::size_t>(f)].size(), kFieldLimit);
    std::size_t at = out.size();
    // Room for the longest possible record is made once, each field counted at no more than the
    // limit; the final resize trims what a cut list left unused.
    out.resize(at + 2 * static_cast<std::size_t>(std::max(n, 0)) + bytes);
    char* o = out.data();
    for (int f = 0; f < n; ++f) {
      std::string_view b = f < static_cast<int>(rec.size()) ? rec[f] : std::string_view();
      if (b.size() > kFieldLimit) {
        // A list is cut at its last ";" within the first limit + 1 bytes, so a ";" right after
        // byte 32767 keeps exactly 32767 bytes; with no ";" the field is cut at the limit.
        std::string_view cut = b.substr(0, kFieldLimit + 1);
        const std::size_t semi = cut.rfind(';');
        b = semi != std::string_view::npos ? b.substr(0, semi) : b.substr(0, kFieldLimit);
        // Only cuts in the query text are noted; cuts in the rights block and in the BDP and OPSUB
        // row buffers pass without a note from here.
        if (&out == &v_.query) note(table, row, f);
      }
      // The length is written as two bytes, lowest first; after the cut it never exceeds 32767.
      const auto len = static_cast<std::uint16_t>(b.size());
      o[at] = static_cast<char>(len & 0xFF);
      o[at + 1] = static_cast<char>(len >> 8);
      if (!b.empty()) std::memcpy(o + at + 2, b.data(), b.size());
      at += 2 + b.size();
    }
    out.resize(at);  // a list cut at its last ";" is shorter than the limit
  }

  // Adds a protocol note naming the territory, the table, the 1-based record and the 0-based field
  // that was shortened, and the byte limit.
  void note(int table, std::size_t row, int field) {
    v_.notes.push_back("Kat. uzemi " + code_ + ": tabulka " + std::string(store::tableName(table)) + ", zaznam " +
                       numText(row) + ", pole " + numText(field) + " zkraceno na " + numText(kFieldLimit) + " bajtu");
  }
  void noteIfCut(const ItemList& l, int table, std::size_t row, int field) {
    if (l.wasCut()) note(table, row, field);
  }

  // Replaces field f of a record being written (fields beyond it are left alone).
  static void put(std::vector<std::string_view>& rec, int f, std::string_view v) {
    // An index outside the record is ignored, so a block with fewer fields than the builder
    // expects keeps its width.
    if (f >= 0 && static_cast<std::size_t>(f) < rec.size()) rec[static_cast<std::size_t>(f)] = v;
  }

  // rec gets the part's lastField + 1 fields as views into the part's buffer, followed by the
  // extra empty fields; the views stay valid only as long as the part.
  static void fill(std::vector<std::string_view>& rec, const PartRecords& p, std::size_t i, int extra = 0) {
    const std::size_t width = static_cast<std::size_t>(p.lastField) + 1;
    rec.assign(width + static_cast<std::size_t>(extra), std::string_view());
    // The record's fields lie one after another in the part's text.
    const PartBuffer& b = *p.buffer;
    const std::size_t k = i * width;
    // The record's first field starts where the previous record's last field ended, the entry just
    // before record i's first one in ends.
    std::uint32_t begin = k == 0 ? 0 : b.ends[k - 1];
    for (std::size_t f = 0; f < width; ++f) {
      const std::uint32_t end = b.ends[k + f];
      rec[f] = std::string_view(b.text.data() + begin, end - begin);
      begin = end;
    }
  }

  // This territory's part of a block; its record count goes into the protocol.
  PartRecords take(int table) {
    // Counts are stored at table - 1 and later printed by protocolCountLine; a territory without
    // records of the block counts 0.
    PartRecords p = src_.part(table, code_);
    v_.counts[static_cast<std::size_t>(table) - 1] = static_cast<std::int64_t>(p.size());
    return p;
  }

  // Returns a reference into ozn_ or to empty_; parcelKeys keeps such references as pointers,
  // which stay valid because ozn_ is not reassigned after the first step.
  const std::string& designationOf(std::string_view rizeniKey) const {
    const int r = idxRIZENI_.find(rizeniKey);
    return r > 0 ? ozn_[r] : empty_;
  }
  std::int64_t lvOfTitle(std::string_view telKey) const {
    const int t = idxTEL_.find(telKey);
    return t > 0 ? lvTEL_[t] : 0;
  }
  // A key that named no record (row 0) becomes an empty field rather than "0".
  static std::string rowText(int row) { return row > 0 ? numText(row) : std::string(); }

  // ---- section 13: proceedings ----
  void UlozSekciRizeni() {
    rizeni_ = take(kRIZENI);
    const std::size_t n = rizeni_.size();
    // Per-row vectors here and below hold n + 1 entries so that the 1-based rows RowIndex returns
    // index them directly; entry 0 stays unused.
    ozn_.assign(n + 1, std::string());
    pozn_.assign(n + 1, std::string());
    for (std::size_t i = 0; i < n; ++i) {
      // Fields 1 to 3 give the designation: type "V", number "123" and date "5.3.2021" give
      // "V-123/2021".
      ozn_[i + 1] = proceedingDesignation(rizeni_.at(i, 1), rizeni_.at(i, 2), rizeni_.at(i, 3));
      const std::string_view text = rizeni_.at(i, 15);
      const std::string date = shortDate(rizeni_.at(i, 13));
      // A note needs a text, a valid date in field 13 and no "pro konverzi polo" in the text,
      // ASCII case ignored; the text X dated 5.3.2021 gives \05.03.2021\X. Notes are appended only
      // to rights, in NactiJPV.
      if (!text.empty() && !containsNoCaseAscii(text, "pro konverzi polo") && !date.empty())
        pozn_[i + 1] = "\\" + date + "\\" + std::string(text);
    }
    // The index is built even for an empty part, so that later lookups simply return 0.
    idxRIZENI_.build(rizeni_, 0);
    if (n == 0) return;
    beginSection(kRIZENI, rizeni_.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, rizeni_, i);
      put(rec, 5, ozn_[i + 1]);
      emit(v_.query, rec, kRIZENI, i + 1);
    }
  }

  // ---- section 8: title deeds ----
  void UlozSekciTEL() {
    tel_ = take(kTEL);
    const std::size_t n = tel_.size();
    lvTEL_.assign(n + 1, 0);
    // Field 8 of a title holds its LV number; lvOfTitle and every LV list built later take it from
    // here, 0 when it is not a number.
    for (std::size_t i = 0; i < n; ++i) lvTEL_[i + 1] = toInteger(tel_.at(i, 8));
    idxTEL_.build(tel_, 0);
    if (n == 0) return;
    beginSection(kTEL, tel_.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, tel_, i);
      // Field 5 names a proceeding; it is replaced by that proceeding's designation, or emptied
      // when the part has no such proceeding.
      put(rec, 5, designationOf(tel_.at(i, 5)));
      emit(v_.query, rec, kTEL, i + 1);
    }
  }

  void mapSheets() {
    // Map sheets are taken whole, not by territory, and without a count in the protocol.
    maplis_ = src_.whole(kMAPLIS);
    idxMAPLIS_.build(maplis_, 0);
  }

  void parcelKeys() {
    par_ = take(kPAR);
    const std::size_t n = par_.size();
    idxPAR_.build(par_, 0);
    rizeniPAR_.assign(n + 1, nullptr);
    lvPAR_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      // Parcel field 5 names its proceeding and field 24 its title, whose LV the parcel takes (0
      // when the title is unknown).
      rizeniPAR_[i + 1] = &designationOf(par_.at(i, 5));
      lvPAR_[i + 1] = lvOfTitle(par_.at(i, 24));
    }
  }

  // ---- section 2: buildings ----
  void UlozSekciBUD() {
    bud_ = take(kBUD);
    const std::size_t n = bud_.size();
    idxBUD_.build(bud_, 0);
    lvBUD_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) lvBUD_[i + 1] = lvOfTitle(bud_.at(i, 12));
    std::vector<ItemList> lvLists(n + 1);
    budOfPar_.assign(par_.size() + 1, 0);
    for (std::size_t p = 0; p < par_.size(); ++p) {
      // Parcel field 26 names the building on it; each building collects the LVs of its parcels as
      // its field 4, so parcels of LV 12, 12 and 40 give "12;40".
      const int b = idxBUD_.find(par_.at(p, 26));
      budOfPar_[p + 1] = b;
      if (b > 0) lvLists[b].add(numText(lvPAR_[p + 1]));
    }
    if (n == 0) return emptySection(kBUD);
    beginSection(kBUD, bud_.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, bud_, i);
      const std::string lv = numText(lvBUD_[i + 1]);
      put(rec, 4, lvLists[i + 1].text());
      // Field 12 named the building's title; it now holds that title's LV, "0" when unknown.
      put(rec, 12, lv);
      noteIfCut(lvLists[i + 1], kBUD, i + 1, 4);
      emit(v_.query, rec, kBUD, i + 1);
    }
  }

  // ---- section 4: units ----
  void UlozSekciJED() {
    jed_ = take(kJED);
    const std::size_t n = jed_.size();
    idxJED_.build(jed_, 0);
    lvJED_.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) lvJED_[i + 1] = lvOfTitle(jed_.at(i, 12));
    if (n == 0) return;
    beginSection(kJED, jed_.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, jed_, i);
      // Field 7 becomes the row of the unit's building, written as "0" (not empty) when the
      // building is unknown.
      const std::string building = numText(idxBUD_.find(jed_.at(i, 7)));
      const std::string lv = numText(lvJED_[i + 1]);
      put(rec, 7, building);
      put(rec, 12, lv);
      emit(v_.query, rec, kJED, i + 1);
    }
  }

  // ---- section 3: protection of parcels, buildings and units ----
  void UlozSekciRZO() {
    const PartRecords rzo = take(kRZO);
    const std::size_t n = rzo.size();
    // rzoOfPar_ and kodRZO_ are sized before the empty-part return, so the PAR step can read them
    // either way.
    rzoOfPar_.assign(par_.size() + 1, {});
    kodRZO_.assign(n + 1, std::string());
    if (n == 0) return emptySection(kRZO);
    beginSection(kRZO, rzo.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      const int p = idxPAR_.find(rzo.at(i, 8));
      const int b = idxBUD_.find(rzo.at(i, 9));
      const int u = idxJED_.find(rzo.at(i, 10));
      // The LV comes from the most specific object named, a unit's over a building's over a
      // parcel's: a record naming both a parcel and a unit takes the unit's LV.
      std::int64_t lv = p > 0 ? lvPAR_[p] : 0;
      if (b > 0) lv = lvBUD_[b];
      if (u > 0) lv = lvJED_[u];
      kodRZO_[i + 1] = std::string(rzo.at(i, 7));
      if (p > 0) rzoOfPar_[p].push_back(static_cast<int>(i + 1));
      fill(rec, rzo, i);
      const std::string lvText = numText(lv), ps = rowText(p), bs = rowText(b), us = rowText(u);
      put(rec, 1, lvText);
      put(rec, 8, ps);
      put(rec, 9, bs);
      put(rec, 10, us);
      emit(v_.query, rec, kRZO, i + 1);
    }
  }

  // ---- subjects: keys, designations passed to the partners ----
  void subjectKeys() {
    opsub_ = take(kOPSUB);
    const std::size_t n = opsub_.size();
    idxOPSUB_.build(opsub_, 0);
    rizeniOPSUB_.clear();
    rizeniOPSUB_.resize(n + 1);
    lvOPSUB_.clear();
    lvOPSUB_.resize(n + 1);
    partners_.assign(n + 1, {0, 0});
    for (std::size_t i = 0; i < n; ++i) {
      // Each subject's proceedings list starts with the designation its own field 5 names; an
      // unknown proceeding gives an empty designation, which add ignores.
      rizeniOPSUB_[i + 1].add(designationOf(opsub_.at(i, 5)));
      // Fields 7 and 8 name two partner subjects of the same part, stored as rows, 0 when absent
      // or unknown.
      partners_[i + 1] = {idxOPSUB_.find(opsub_.at(i, 7)), idxOPSUB_.find(opsub_.at(i, 8))};
    }
    // Each subject's list is copied into each partner's, first for all first partners, then for
    // all second partners, in row order; a list copied earlier in a pass travels on when its
    // holder is reached later, as from row 1 to 2 to 3.
    for (int side = 0; side < 2; ++side)
      for (std::size_t i = 1; i <= n; ++i) {
        const int j = partners_[i][side];
        if (j > 0 && !rizeniOPSUB_[i].empty()) rizeniOPSUB_[j].addAll(rizeniOPSUB_[i].text());
      }
  }

  // ---- section 7: ownership ----
  void UlozSekciVLA() {
    const PartRecords vla = take(kVLA);
    const std::size_t n = vla.size();
    if (n == 0) return emptySection(kVLA);
    beginSection(kVLA, vla.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& d = designationOf(vla.at(i, 5));
      const int s = idxOPSUB_.find(vla.at(i, 7));
      const int t = idxTEL_.find(vla.at(i, 9));
      const std::int64_t lv = t > 0 ? lvTEL_[t] : 0;
      // Ownership records add their proceeding and, when known, their LV to the owning subject's
      // lists, which the OPSUB section writes later, so VLA must precede it.
      if (s > 0) {
        rizeniOPSUB_[s].add(d);
        if (lv > 0) lvOPSUB_[s].add(numText(lv));
      }
      fill(rec, vla, i);
      // An unknown title leaves field 9 empty rather than "0".
      const std::string ss = rowText(s), lvs = lv > 0 ? numText(lv) : std::string();
      put(rec, 5, d);
      put(rec, 7, ss);
      put(rec, 9, lvs);
      emit(v_.query, rec, kVLA, i + 1);
    }
  }

  void soilPartKeys() {
    bdp_ = take(kBDP);
    const std::size_t n = bdp_.size();
    parOfBdp_.assign(n + 1, 0);
    bdpOfPar_.assign(par_.size() + 1, {});
    for (std::size_t i = 0; i < n; ++i) {
      // BDP field 6 names the parcel; the links run both ways, from row to parcel and from parcel
      // to its rows in BDP order.
      const int p = idxPAR_.find(bdp_.at(i, 6));
      parOfBdp_[i + 1] = p;
      if (p > 0) bdpOfPar_[p].push_back(static_cast<int>(i + 1));
    }
  }

  // ---- section 1: parcels ----
  void UlozSekciPAR() {
    const std::size_t n = par_.size();
    par26_.assign(n + 1, std::string());
    par27_.assign(n + 1, std::string());
    if (n == 0) return emptySection(kPAR);
    beginSection(kPAR, par_.lastField, n);
    std::vector<std::string_view> rec;
    // These strings live outside the loop so their buffers are reused; rec only points into them,
    // so each stays unchanged until emit has written the record.
    std::string f3, f4, f7, f23, f24;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t p = i + 1;
      fill(rec, par_, i);
      ItemList codes;
      for (int r : rzoOfPar_[p]) codes.add(kodRZO_[r]);
      f3 = codes.text();
      const int b = budOfPar_[p];
      // A parcel counts as linked to its building unless its field 27 is "n"; linked parcels get
      // the building's LV in field 4, the building row in field 26 and "a" in field 27, while
      // others keep their own field 27.
      const bool linked = b > 0 && par_.at(i, 27) != "n";
      f4 = linked ? numText(lvBUD_[b]) : std::string();
      const int other = idxPAR_.find(par_.at(i, 7));
      f7.clear();
      if (other > 0) {
        // Field 7 names another parcel of the part, written as its number: field 12, then "/" and
        // field 14 when present, e.g. "125/3"; the row is 1-based, hence other - 1.
        f7 = par_.at(other - 1, 12);
        if (!par_.at(other - 1, 14).empty()) f7.append("/").append(par_.at(other - 1, 14));
      }
      // Field 16 names a sheet of the whole map sheet block and is replaced by that sheet's field
      // 1, or emptied when unknown.
      const int sheet = idxMAPLIS_.find(par_.at(i, 16));
      f23.clear();
      for (std::size_t k = 0; k < bdpOfPar_[p].size(); ++k) {
        if (k > 0) f23 += ',';
        // Field 23 lists the codes (field 7) of the parcel's BDP records, comma-joined and without
        // leading zeros: "06500" and "7" give "6500,7".
        f23 += codeNumber(bdp_.at(static_cast<std::size_t>(bdpOfPar_[p][k]) - 1, 7));
      }
      f24 = numText(lvPAR_[p]);
      // Fields 26 and 27 are kept for the BDP step, which copies them into its field 5.
      par26_[p] = linked ? numText(b) : std::string();
      par27_[p] = linked ? std::string("a") : std::string(par_.at(i, 27));
      put(rec, 3, f3);
      put(rec, 4, f4);
      put(rec, 5, *rizeniPAR_[p]);
      put(rec, 7, f7);
      put(rec, 16, sheet > 0 ? maplis_.at(static_cast<std::size_t>(sheet) - 1, 1) : std::string_view());
      put(rec, 23, f23);
      put(rec, 24, f24);
      put(rec, 26, par26_[p]);
      put(rec, 27, par27_[p]);
      noteIfCut(codes, kPAR, p, 3);
      emit(v_.query, rec, kPAR, p);
    }
  }

  // ---- section 5: BPEJ parts ----
  void UlozSekciBDP() {
    const std::size_t n = bdp_.size();
    if (n == 0) return;
    beginSection(kBDP, bdp_.lastField, n);
    std::vector<std::string_view> rec;
    std::string f1, f3, f5, f6;
    for (std::size_t i = 0; i < n; ++i) {
      const int p = parOfBdp_[i + 1];
      fill(rec, bdp_, i);
      const std::string& d = designationOf(bdp_.at(i, 4));
      // Without a parcel, field 0 is this territory's code, fields 1 to 3 and 5 stay empty and
      // field 6 is "0".
      std::string_view f0 = code_, f2;
      f1.clear();
      f3.clear();
      f5.clear();
      if (p > 0) {
        const std::size_t q = static_cast<std::size_t>(p) - 1;
        f0 = par_.at(q, 9);
        f1 = numText(lvPAR_[p]);
        f2 = par_.at(q, 12);
        // Field 3 joins parcel fields 14 and 15, e.g. "3;1", and field 5 joins parcel fields 8,
        // 11, 13, 14 and 19 and the parcel's rewritten fields 26 and 27, all by ";".
        f3.assign(par_.at(q, 14)).append(";").append(par_.at(q, 15));
        f5.assign(par_.at(q, 8)).append(";").append(par_.at(q, 11)).append(";").append(par_.at(q, 13));
        f5.append(";").append(par_.at(q, 14)).append(";").append(par_.at(q, 19)).append(";");
        f5.append(par26_[p]).append(";").append(par27_[p]);
      }
      f6 = numText(p);
      const std::string_view values[] = {f0, f1, f2, f3, d, f5, f6};
      // Only the first seven fields are replaced, and none past the block's last field.
      for (int f = 0; f <= 6 && f <= bdp_.lastField; ++f) rec[f] = values[f];
      emit(v_.query, rec, kBDP, i + 1);
      if (allRows_) {
        // With all rows asked for, each record also goes to bdpRows at the fixed width
        // kAllBdpLastField + 1 and is counted.
        emit(v_.bdpRows, rec, kBDP, i + 1, kAllBdpLastField + 1);
        ++v_.bdpCount;
      }
    }
  }

  // ---- section 14: objects of proceedings ----
  void UlozSekciObjRiz() {
    const PartRecords obj = take(kOBJRIZ);
    const std::size_t n = obj.size();
    if (n == 0) return;
    const int last = obj.lastField;
    // Each record gets two extra fields after the block's own, the proceeding's designation and
    // the LV, so the header declares last + 2.
    beginSection(kOBJRIZ, last + 2, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      const int r = idxRIZENI_.find(obj.at(i, 1));
      const int p = idxPAR_.find(obj.at(i, 2));
      const int b = idxBUD_.find(obj.at(i, 3));
      const std::int64_t lvP = p > 0 ? lvPAR_[p] : 0;
      const std::int64_t lvB = b > 0 ? lvBUD_[b] : 0;
      fill(rec, obj, i, 2);
      // Parcel and building rows are written only when their LV is above 0, and the LV field
      // prefers the building's: parcel LV 5 with building LV 0 give the parcel row and "5", the
      // building field empty.
      const std::string rs = rowText(r), ps = lvP > 0 ? numText(p) : std::string(),
                        bs = lvB > 0 ? numText(b) : std::string(),
                        lv = lvB > 0 ? numText(lvB) : lvP > 0 ? numText(lvP) : std::string();
      rec[0] = std::string_view();
      if (last >= 1) rec[1] = rs;
      if (last >= 2) rec[2] = ps;
      if (last >= 3) rec[3] = bs;
      rec[static_cast<std::size_t>(last) + 1] = r > 0 ? std::string_view(ozn_[r]) : std::string_view();
      rec[static_cast<std::size_t>(last) + 2] = lv;
      emit(v_.query, rec, kOBJRIZ, i + 1);
    }
  }

  // LVs where subject s holds a share, directly or as a partner of a joint
  // ownership.
  ItemList shareLVs(int s) {
    // jointOf_ is built once, on first use: for each subject it lists the subjects naming it as
    // partner, self-references left out.
    if (jointOf_.empty()) {
      jointOf_.assign(partners_.size(), {});
      for (std::size_t k = 1; k < partners_.size(); ++k)
        for (int j : partners_[k])
          if (j > 0 && j != static_cast<int>(k)) jointOf_[j].push_back(static_cast<int>(k));
    }
    // The result holds s's own LVs followed by those of each subject that names s as partner, each
    // LV once.
    ItemList l;
    l.addAll(lvOPSUB_[s].text());
    for (int k : jointOf_[s]) l.addAll(lvOPSUB_[k].text());
    return l;
  }

  // ---- rights: rewritten now, written last as section 9 ----
  void NactiJPV() {
    jpv_ = take(kJPV);
    const std::size_t n = jpv_.size();
    idxJPV_.build(jpv_, 0);
    jpvEntitled_.assign(n + 1, std::string());
    jpvBurdened_.assign(n + 1, std::string());
    jpvBlock_.clear();
    if (n == 0) return;
    // The rights block starts with the last field and the count but no section code; rightSection
    // puts the code in front when it appends the block last to the query.
    putInt32(jpvBlock_, jpv_.lastField);
    putInt32(jpvBlock_, static_cast<std::int32_t>(n));
    std::vector<std::string_view> rec;
    // rows is indexed by field number; only fields 7 to 12 and 15 to 17 use it.
    std::string f4, rows[18];
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, jpv_, i);
      const int r = idxRIZENI_.find(jpv_.at(i, 5));
      // Field 4 becomes the proceeding's designation followed by its note from pozn_, when the
      // proceeding is known.
      f4 = r > 0 ? ozn_[r] + pozn_[r] : std::string();
      ItemList lv5, lv6;
      auto link = [&](int f, const RowIndex& idx, const std::vector<std::int64_t>& lvs, ItemList& list) {
        const int row = idx.find(jpv_.at(i, f));
        rows[f] = rowText(row);
        if (row > 0) list.add(numText(lvs[row]));
      };
      // Fields 7 to 9 name the entitled parcel, building or unit, whose LVs make field 5; fields
      // 10 to 12 and the title in field 15 name the burdened property, whose LVs make field 6.
      link(7, idxPAR_, lvPAR_, lv5);
      link(8, idxBUD_, lvBUD_, lv5);
      link(9, idxJED_, lvJED_, lv5);
      link(10, idxPAR_, lvPAR_, lv6);
      link(11, idxBUD_, lvBUD_, lv6);
      link(12, idxJED_, lvJED_, lv6);
      link(15, idxTEL_, lvTEL_, lv6);
      const int entitled = idxOPSUB_.find(jpv_.at(i, 16));
      const int burdened = idxOPSUB_.find(jpv_.at(i, 17));
      rows[16] = rowText(entitled);
      rows[17] = rowText(burdened);
      // The test looks at the raw fields, so a key that names no record still counts as property
      // given; only with all four empty do the burdened subject's share LVs fill field 6.
      const bool noBurdenedProperty =
          jpv_.at(i, 10).empty() && jpv_.at(i, 11).empty() && jpv_.at(i, 12).empty() && jpv_.at(i, 15).empty();
      if (noBurdenedProperty && burdened > 0) lv6.addAll(shareLVs(burdened).text());
      // The entitled and burdened lists are kept per row for the RL step.
      jpvEntitled_[i + 1] = lv5.text();
      jpvBurdened_[i + 1] = lv6.text();
      put(rec, 4, f4);
      put(rec, 5, jpvEntitled_[i + 1]);
      put(rec, 6, jpvBurdened_[i + 1]);
      for (int f : {7, 8, 9, 10, 11, 12, 15, 16, 17}) put(rec, f, rows[f]);
      // Only field 6 can be noted here, because emit does not note cuts in the rights block.
      noteIfCut(lv6, kJPV, i + 1, 6);
      emit(jpvBlock_, rec, kJPV, i + 1);
    }
  }

  // ---- documents: LDU codes, keys; field 12 completed by the RL rows ----
  void documentCodes() { ldu_ = take(kLDU); }

  void NactiListiny() {
    listin_ = take(kLISTIN);
    const std::size_t n = listin_.size();
    idxLISTIN_.build(listin_, 0);
    kodyLDU_.clear();
    kodyLDU_.resize(n + 1);
    // LDU field 0 names a document and field 1 a code; each document collects its codes without
    // leading zeros or repeats, for LISTIN field 14. The LDU part is released afterwards.
    for (std::size_t i = 0; i < ldu_.size(); ++i) {
      const int d = idxLISTIN_.find(ldu_.at(i, 0));
      if (d > 0) kodyLDU_[d].add(codeNumber(ldu_.at(i, 1)));
    }
    ldu_ = PartRecords();
    docLVs_.clear();
    docLVs_.resize(n + 1);
    // docTouched_ marks the documents an RL record has completed; only those get a rewritten field
    // 12.
    docTouched_.assign(n + 1, 0);
  }

  // ---- section 12: rights relations ----
  void UlozSekciRL() {
    const PartRecords rl = take(kRL);
    const std::size_t n = rl.size();
    if (n == 0) return;
    beginSection(kRL, rl.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      const int p = idxPAR_.find(rl.at(i, 8));
      const int b = idxBUD_.find(rl.at(i, 9));
      const int u = idxJED_.find(rl.at(i, 10));
      const int j = idxJPV_.find(rl.at(i, 12));
      const int d = idxLISTIN_.find(rl.at(i, 7));
      ItemList lvs;
      // Field 1 collects the LVs of the parcel, building and unit named, then the right's burdened
      // and entitled lists, each LV once.
      if (p > 0) lvs.add(numText(lvPAR_[p]));
      if (b > 0) lvs.add(numText(lvBUD_[b]));
      if (u > 0) lvs.add(numText(lvJED_[u]));
      if (j > 0) {
        lvs.addAll(jpvBurdened_[j]);
        lvs.addAll(jpvEntitled_[j]);
      }
      std::string_view key;
      // Field 11 is replaced by the subject's row only when it is a key; an empty, zero or
      // negative value stays as it stands.
      const bool subjectKey = keyOf(rl.at(i, 11), key);
      const std::string s11 = subjectKey ? rowText(idxOPSUB_.find(rl.at(i, 11))) : std::string(rl.at(i, 11));
      fill(rec, rl, i);
      const std::string ds = rowText(d), ps = rowText(p), bs = rowText(b), us = rowText(u), js = rowText(j);
      put(rec, 1, lvs.text());
      put(rec, 4, std::string_view());
      put(rec, 5, designationOf(rl.at(i, 5)));
      put(rec, 7, ds);
      put(rec, 8, ps);
      put(rec, 9, bs);
      put(rec, 10, us);
      put(rec, 11, s11);
      put(rec, 12, js);
      noteIfCut(lvs, kRL, i + 1, 1);
      emit(v_.query, rec, kRL, i + 1);
      // The record's LVs are added to the document it names, after the record itself is written.
      if (d > 0) completeDocument(d, lvs);
    }
  }

  void completeDocument(int d, const ItemList& lvs) {
    const std::string_view original = listin_.at(static_cast<std::size_t>(d) - 1, 12);
    // A document whose field 12 is "n" is never completed. On the first RL record its own list is
    // kept in front unless it is "a": "5;7" completed by "7;9" gives "5;7;9".
    if (original == "n") return;
    if (!docTouched_[d]) {
      docTouched_[d] = 1;
      if (original != "a") docLVs_[d].addAll(original);
    }
    docLVs_[d].addAll(lvs.text());
  }

  // ---- section 6: subjects ----
  void UlozSekciOPSUB() {
    const std::size_t n = opsub_.size();
    if (n == 0) return;
    beginSection(kOPSUB, opsub_.lastField, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, opsub_, i);
      // Field 1 becomes this territory's code, field 2 the LVs from ownership and field 5 the
      // proceedings gathered in subjectKeys and VLA.
      put(rec, 1, code_);
      put(rec, 2, lvOPSUB_[i + 1].text());
      put(rec, 5, rizeniOPSUB_[i + 1].text());
      noteIfCut(lvOPSUB_[i + 1], kOPSUB, i + 1, 2);
      noteIfCut(rizeniOPSUB_[i + 1], kOPSUB, i + 1, 5);
      emit(v_.query, rec, kOPSUB, i + 1);
      if (allRows_) {
        // With all rows asked for, each record also goes to opsubRows at the fixed width
        // kAllOpsubLastField + 1 and is counted.
        emit(v_.opsubRows, rec, kOPSUB, i + 1, kAllOpsubLastField + 1);
        ++v_.opsubCount;
      }
    }
  }

  // ---- section 10: documents, with the register prefix added at the end ----
  void UlozSekciListin() {
    const std::size_t n = listin_.size();
    if (n == 0) return emptySection(kLISTIN);
    const int last = listin_.lastField;
    // Each record gets one extra field after the block's own, holding the original field 10, so
    // the header declares last + 1.
    beginSection(kLISTIN, last + 1, n);
    std::vector<std::string_view> rec;
    for (std::size_t i = 0; i < n; ++i) {
      fill(rec, listin_, i, 1);
      const int r = idxRIZENI_.find(listin_.at(i, 11));
      // Field 10 becomes the first character of the designation of the proceeding named by field
      // 11, e.g. "V" from "V-123/2021".
      const std::string letter = r > 0 ? ozn_[r].substr(0, 1) : std::string();
      if (last >= 10) rec[10] = letter;
      // Field 12 is rewritten only for documents an RL record completed; field 14 gets the LDU
      // codes.
      if (last >= 12 && docTouched_[i + 1]) rec[12] = docLVs_[i + 1].text();
      if (last >= 14) rec[14] = kodyLDU_[i + 1].text();
      rec[static_cast<std::size_t>(last) + 1] = listin_.at(i, 10);
      noteIfCut(docLVs_[i + 1], kLISTIN, i + 1, 12);
      emit(v_.query, rec, kLISTIN, i + 1);
    }
  }

  void rightSection() {
    if (jpvBlock_.empty()) return emptySection(kJPV);
    // The rights block is appended after every other section, with its code put in front of the
    // last field and count it already holds; the block is then cleared and shrunk.
    v_.positions[kJPV - 1] = static_cast<std::int32_t>(v_.query.size() + 1);
    putInt32(v_.query, kJPV);
    v_.query += jpvBlock_;
    jpvBlock_.clear();
    jpvBlock_.shrink_to_fit();
  }

  const RecordSource& src_;
  std::string code_;
  bool allRows_;
  TerritoryVersion v_;
  const std::string empty_;

  std::function<void()> step_;
  PartRecords rizeni_, tel_, maplis_, par_, bud_, jed_, opsub_, bdp_, jpv_, listin_, ldu_;
  RowIndex idxRIZENI_, idxTEL_, idxMAPLIS_, idxPAR_, idxBUD_, idxJED_, idxOPSUB_, idxJPV_, idxLISTIN_;

  std::vector<std::string> ozn_, pozn_;            // per RIZENI row
  std::vector<std::int64_t> lvTEL_, lvPAR_, lvBUD_, lvJED_;
  std::vector<const std::string*> rizeniPAR_;
  std::vector<int> budOfPar_;
  std::vector<std::vector<int>> rzoOfPar_, bdpOfPar_;
  std::vector<std::string> kodRZO_;
  std::vector<ItemList> rizeniOPSUB_, lvOPSUB_;
  std::vector<std::array<int, 2>> partners_;
  std::vector<std::vector<int>> jointOf_;
  std::vector<int> parOfBdp_;
  std::vector<std::string> par26_, par27_;
  std::vector<std::string> jpvEntitled_, jpvBurdened_;
  std::string jpvBlock_;
  std::vector<ItemList> kodyLDU_, docLVs_;
  std::vector<char> docTouched_;
};

}  // namespace

// Rewrites a valid date with a two-digit day and month, e.g. "5.3.2021" to "05.03.2021"; anything
// parseDate rejects, an empty text included, gives an empty string.
std::string shortDate(std::string_view date) {
  int d, m, y;
  if (!parseDate(date, d, m, y)) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

std::string proceedingDesignation(std::string_view type, std::string_view number, std::string_view date) {
  std::string s(type);
  s += '-';
  s += number;
  s += '/';
  int d, m, y;
  // The year is added only for a valid date: ("V", "123", "5.3.2021") gives "V-123/2021", a bad
  // date "V-123/".
  if (parseDate(date, d, m, y)) s += std::to_string(y);
  return s;
}

TerritoryVersion buildTerritoryVersion(const RecordSource& source, std::string_view code, bool allTerritoryRows,
                                       std::string buffer, const std::function<void()>& step) {
  return TerritoryBuilder(source, code, allTerritoryRows, std::move(buffer), step).run();
}

std::string sectionIndexBytes(const TerritoryVersion& v) {
  std::string out;
  // Writes every entry of positions in order, each as four bytes lowest first.
  for (std::int32_t p : v.positions) putInt32(out, p);
  return out;
}

std::string protocolCountLine(std::string_view code, const TerritoryVersion& v) {
  std::string line(code);
  // Counts of tables 1 to 13 follow the code, each right-aligned in six characters (longer numbers
  // are not cut), with "|" after tables 5 and 10; 42 becomes four spaces and "42". Table 14 and
  // the map sheets are not printed.
  for (int t = 1; t <= 13; ++t) {
    const std::string n = numText(v.counts[t - 1]);
    if (n.size() < 6) line.append(6 - n.size(), ' ');
    line += n;
    if (t == 5 || t == 10) line += '|';
  }
  return line;
}

}  // namespace velan::import
