#include "import/vfk_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "import/progress.h"
#include "import/protocol.h"
#include "import/vfk_codepage.h"
#include "import/vfk_columns.h"
#include "import/vfk_fields.h"
#include "import/vfk_file.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/values.h"

namespace velan::import {

namespace {

constexpr std::size_t kMaxFieldBytes = 32767;
constexpr std::size_t kDropChunk = std::size_t{8} << 20;

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool isDataLine(std::string_view s) { return s.size() >= 2 && s[0] == '&' && (s[1] == 'D' || s[1] == 'd'); }

// The block name a data line gives: between "&D" and the first ";".
std::string_view rowName(std::string_view line) {
  const std::size_t semi = line.find(';');
  return line.substr(2, semi == std::string_view::npos ? std::string_view::npos : semi - 2);
}

std::string lineText(std::uint64_t n) { return "Řádek " + std::to_string(n) + " souboru .VFK"; }
std::string bytesText(std::size_t n) {
  return platform::countedNoun(static_cast<std::int64_t>(n), "bajt", "bajty", "bajtů");
}

[[noreturn]] void fail(const std::string& message) { failVfk(message); }

// True for a day of the Gregorian calendar, year 1 on.
[[gnu::noinline]] bool realDate(int day, int month, int year) {
  static constexpr unsigned char kDays[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month]) return false;
  return month != 2 || day < 29 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
}

// Version id yymmdd of a header date "dd.mm.yyyy[ time]"; empty when the
// text is not such a date.
std::string versionOfDate(std::string_view s) {
  std::size_t i = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& v) {
    std::size_t d = 0;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && d < maxDigits) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++d;
    }
    return d >= minDigits;
  };
  int day, month, year;
  if (!number(1, 2, day) || i >= s.size() || s[i++] != '.') return {};
  if (!number(1, 2, month) || i >= s.size() || s[i++] != '.') return {};
  if (!number(4, 4, year)) return {};
  if (i < s.size() && s[i] != ' ' && s[i] != 'T') return {};
  if (!realDate(day, month, year)) return {};
  std::string v(6, '0');
  const int parts[3] = {year % 100, month, day};
  for (int i = 0; i < 3; ++i) {
    v[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + parts[i] / 10);
    v[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + parts[i] % 10);
  }
  return v;
}

// Sixteen characters, compared all at once.
using Chars16 = signed char __attribute__((vector_size(16)));
template <std::size_t... I>
constexpr Chars16 chars16(const char (&text)[17], std::index_sequence<I...>) {
  return Chars16{static_cast<signed char>(text[I])...};
}
constexpr Chars16 chars16(const char (&text)[17]) { return chars16(text, std::make_index_sequence<16>{}); }

// Two characters as a number that orders as they do (the first the higher
// byte): two digits compare as their numbers.
inline unsigned twoChars(const char* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return std::endian::native == std::endian::little ? __builtin_bswap16(v) : v;
}
constexpr unsigned twoCharsOf(const char (&text)[3]) {
  return static_cast<unsigned>(static_cast<unsigned char>(text[0])) << 8 | static_cast<unsigned char>(text[1]);
}
int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// True for the value of a date field as the exchange file writes it: empty,
// "dd.mm.yyyy" or "dd.mm.yyyy hh:mm:ss", a real date (year 0001 to 9999)
// and a time of day. Every date of the file passes here, so the form of a
// date with its time (the common one) is tested sixteen characters at a
// time, each between its least and its greatest character, and the numbers
// two digits at a time as they stand; only a day past the 28th of its month
// is looked at closer.
[[gnu::always_inline]] inline bool validDateField(std::string_view s) {
  const char* p = s.data();
  if (s.size() == 19) {
    static constexpr Chars16 kLeast = chars16("00.00.0000 00:00"), kGreatest = chars16("39.19.9999 29:59"),
                             kLeastEnd = chars16("00.0000 00:00:00"), kGreatestEnd = chars16("19.9999 29:59:59");
    Chars16 head, end;  // characters 0 to 15, and 3 to 18
    std::memcpy(&head, p, 16);
    std::memcpy(&end, p + 3, 16);
    const Chars16 outside = (head < kLeast) | (head > kGreatest) | (end < kLeastEnd) | (end > kGreatestEnd);
    std::uint64_t halves[2];
    std::memcpy(halves, &outside, 16);
    if ((halves[0] | halves[1]) != 0 || twoChars(p + 11) > twoCharsOf("23")) return false;
  } else if (s.size() == 10) {
    for (std::size_t i = 0; i < 10; ++i)
      if (i == 2 || i == 5 ? p[i] != '.' : static_cast<unsigned char>(p[i] - '0') > 9) return false;
  } else {
    return s.empty();
  }
  std::uint32_t year;
  std::memcpy(&year, p + 6, 4);
  if (twoChars(p) - twoCharsOf("01") <= twoCharsOf("28") - twoCharsOf("01") &&
      twoChars(p + 3) - twoCharsOf("01") <= twoCharsOf("12") - twoCharsOf("01") && year != 0x30303030u)
    return true;
  return realDate(twoDigits(p), twoDigits(p + 3), twoDigits(p + 6) * 100 + twoDigits(p + 8));
}

// True when a key field's value is a key or nothing (keyFieldTable()): a
// number of at most the digits of its type, a text that is no negative
// number.
[[gnu::always_inline]] inline bool validKeyField(const VfkBlock::FieldRead& read, std::string_view value) {
  if (read.kind == FieldKind::Number) return value.size() <= read.digits && allDigits(value);
  return value.size() < 2 || value[0] != '-' || !allDigits(value.substr(1));
}

// Item `n` (0-based) of a line split at ";".
std::string_view item(std::string_view line, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t semi = line.find(';', start);
    if (semi == std::string_view::npos) return {};
    start = semi + 1;
  }
  const std::size_t semi = line.find(';', start);
  return line.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
}

std::string unquote(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '"') r += c;
  return platform::trim(r);
}

}  // namespace

VfkReader::VfkReader(VfkData& d, Progress& pr, Protocol& pt, const VfkReadOptions& o)
    : d_(d), progress_(pr), protocol_(pt), options_(o), bytes_(d.bytes()) {}

std::string VfkReader::blockText(const VfkBlock& blk, std::uint64_t lineNo) const {
  return blockText(blk.name(), lineNo);
}

std::string VfkReader::blockText(std::string_view block, std::uint64_t lineNo) const {
  return lineText(lineNo) + " (datový blok " + std::string(block) + ")";
}

std::string VfkReader::shownField(std::string_view value) const {
  const std::string_view head = firstChars(value, 40, d_.encoding() == VfkEncoding::Utf8);
  std::string text;
  appendUtf8(text, FieldKind::Date, head, d_.encoding());  // decoded, quotes and ";" as they stand
  if (head.size() < value.size()) text += "…";
  return text;
}

std::size_t VfkReader::nextOddByte(std::size_t from, std::size_t limit) {
  // The input is searched ahead in windows, so that a file without such
  // bytes costs a few long searches instead of one per line. Invariant:
  // [from, oddScanned_) holds no 0x1A or 0x00 other than oddPos_.
  if (oddPos_ != std::string_view::npos && oddPos_ >= from) return oddPos_ < limit ? oddPos_ : std::string_view::npos;
  // A window is searched for each of the two bytes in turn (the second
  // time in a near cache), up to the first found.
  constexpr std::size_t kWindow = std::size_t{256} << 10;
  const char* const base = bytes_.data();
  std::size_t s = std::max(from, oddScanned_);
  while (s < limit) {
    const std::size_t e = std::min(bytes_.size(), std::max(limit, s + kWindow));
    const auto* ctrlZ = static_cast<const char*>(std::memchr(base + s, 0x1A, e - s));
    const auto* nul = static_cast<const char*>(std::memchr(base + s, 0, (ctrlZ ? ctrlZ : base + e) - (base + s)));
    if (const char* hit = nul ? nul : ctrlZ) {
      oddPos_ = static_cast<std::size_t>(hit - base);
      oddScanned_ = oddPos_ + 1;
      return oddPos_ < limit ? oddPos_ : std::string_view::npos;
    }
    oddScanned_ = e;
    s = e;
  }
  oddPos_ = std::string_view::npos;
  return std::string_view::npos;
}

bool VfkReader::readPhysical(std::string_view& line, bool& rebuilt) {
  if (eof_ || pos_ >= bytes_.size()) return false;
  const char* base = bytes_.data();
  const std::size_t n = bytes_.size();
  auto lineAt = [&](std::size_t s, std::size_t& textEnd, std::size_t& next) {
    const auto* nl = static_cast<const char*>(std::memchr(base + s, '\n', n - s));
    const std::size_t e = nl ? static_cast<std::size_t>(nl - base) : n;
    next = nl ? e + 1 : n;
    textEnd = (e > s && base[e - 1] == '\r') ? e - 1 : e;
    ++lineNo_;
    if (textEnd - s > options_.maxLineBytes)
      fail(lineText(lineNo_) + " je delší než " + bytesText(options_.maxLineBytes) + "; soubor je poškozen nebo to není soubor .VFK.");
  };
  std::size_t s = pos_, te, next;
  lineStartNo_ = lineNo_ + 1;
  lineAt(s, te, next);
  const bool odd = nextOddByte(s, te) != std::string_view::npos;
  const bool hasZ = odd && std::memchr(base + s, 0x1A, te - s);
  const bool nextZ = next < n && base[next] == 0x1A;
  if (!hasZ && !nextZ) {
    line = {base + s, te - s};
    rebuilt = false;
    lineNul_ = odd;  // the odd byte is no Ctrl-Z
    pos_ = next;
    return true;
  }
  // Ctrl-Z: dropped inside a line; one at the start of a line joins that line
  // to the line before; one followed by fewer than three bytes ends the input.
  scratch_.clear();
  for (;;) {
    for (std::size_t i = s; i < te; ++i) {
      if (base[i] == 0x1A) {
        if (n - (i + 1) < 3) {
          eof_ = true;
          break;
        }
        continue;
      }
      scratch_ += base[i];
    }
    if (eof_) break;
    if (next < n && base[next] == 0x1A) {
      if (n - (next + 1) < 3) {
        eof_ = true;
        break;
      }
      s = next + 1;
      lineAt(s, te, next);
      if (scratch_.size() + (te - s) > options_.maxLineBytes)
        fail(lineText(lineStartNo_) + " je delší než " + bytesText(options_.maxLineBytes) +
             "; soubor je poškozen nebo to není soubor .VFK.");
      continue;
    }
    break;
  }
  pos_ = next;
  line = scratch_;
  rebuilt = true;
  lineNul_ = std::memchr(scratch_.data(), 0, scratch_.size()) != nullptr;
  return true;
}

void VfkReader::checkEncodingOfLine() {
  if (invalidUtf8_) return;
  if (!platform::isValidUtf8(line_, multibyte_)) {
    invalidUtf8_ = true;
    firstInvalidLine_ = lineStartNo_;
    if (d_.encoding() == VfkEncoding::Utf8)
      fail(lineText(lineStartNo_) + " není zapsán v kódování UTF-8, které uvádí hlavička souboru (&HCODEPAGE).");
  }
}

bool VfkReader::readLine() {
  if (sawEnd_) return false;  // the file ends with its end line
  if (!readPhysical(line_, rebuilt_)) return false;
  checkEncodingOfLine();
  if (startsWith(line_, "&K")) {
    sawEnd_ = true;
    noteTextAfterEnd();
  }
  progress_.update1(static_cast<std::int64_t>(sawEnd_ ? bytes_.size() : pos_));
  if (pos_ + kDropChunk / 2 > populated_ && populated_ < bytes_.size()) {
    d_.holdPages(populated_, populated_ + kDropChunk);
    populated_ += kDropChunk;
  }
  if (pos_ - dropped_ > 2 * kDropChunk) {
    d_.releasePages(dropped_, pos_ - kDropChunk);
    dropped_ = pos_ - kDropChunk;
  }
  return true;
}

void VfkReader::noteTextAfterEnd() {
  if (eof_) return;
  const std::string_view rest = bytes_.substr(std::min(pos_, bytes_.size()));
  const std::size_t text = rest.find_first_not_of(" \t\r\n\x1A");
  if (text == std::string_view::npos) return;
  const auto first = lineNo_ + 1 + static_cast<std::uint64_t>(std::count(rest.begin(), rest.begin() + text, '\n'));
  protocol_.line("Za koncovým řádkem &K (řádek " + std::to_string(lineStartNo_) + ") následuje další text (od řádku " +
                 std::to_string(first) + "); import jej vynechal.");
}

void VfkReader::detectEncoding() {
  // The code page is named in the header, before the first block.
  std::size_t s = pos_;
  while (s < bytes_.size()) {
    const auto* nl = static_cast<const char*>(std::memchr(bytes_.data() + s, '\n', bytes_.size() - s));
    const std::size_t e = nl ? static_cast<std::size_t>(nl - bytes_.data()) : bytes_.size();
    std::string_view line = bytes_.substr(s, e - s);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!startsWith(line, "&H")) break;
    if (startsWith(line, "&HCODEPAGE")) declaredCodePage_ = unquote(item(line, 1));
    s = e + 1;
  }
  const auto encoding = encodingOfCodePage(declaredCodePage_);
  if (!encoding)
    fail("Hlavička souboru .VFK uvádí kódování \"" + shownValue(shownField(declaredCodePage_)) +
         "\", které program nezná (&HCODEPAGE).");
  d_.setEncoding(*encoding);
}

void VfkReader::headerLine() {
  const bool created = startsWith(line_, "&HVYTVORENO");
  if (created || startsWith(line_, "&HPLATNOST")) {
    const std::string date = unquote(item(line_, 1));
    if (date.empty()) return;  // an empty date sets nothing
    const std::string v = versionOfDate(date);
    if (v.empty())
      fail(lineText(lineStartNo_) + ": datum " + (created ? "vytvoření" : "platnosti") + " \"" +
           shownValue(shownField(date)) + "\" nelze přečíst.");
    d_.setVersionId(v);
  } else if (startsWith(line_, "&HVERZE")) {
    d_.setFormatVersion(unquote(item(line_, 1)));
  }
}

bool VfkReader::territoryList() {
  // "&HKATUZE" is followed by the data lines of the territories whose
  // KATUZE rows are taken.
  for (;;) {
    if (!readLine()) break;
    if (!startsWith(line_, "&DKATUZE")) {
      if (!filterItems_.empty()) d_.setTerritoryFilter(platform::join(filterItems_, ','));
      return true;
    }
    const std::string code = unquote(item(line_, 1));
    // The header names the territories whose rows are taken: a code that
    // cannot be one is refused here, not left to match no row.
    if (!validTerritoryCode(code)) fail(invalidTerritoryCodeText(shownField(code), lineStartNo_));
    filterItems_.push_back(code);
    filter_.insert(d_.keys().key(code));
  }
  if (!filterItems_.empty()) d_.setTerritoryFilter(platform::join(filterItems_, ','));
  return false;
}

bool VfkReader::codeListBlock(const std::string& name) {
  codeLists_.insert(name);
  d_.addCodeListLine(line_);
  // A row equal in every field to an earlier one is a code doubled, as in
  // the known blocks. A code list is short: its rows are kept by their
  // text (after the block's name), a row continued on further lines with
  // them, and the line where each starts.
  const std::string_view marker = continuationMark();
  std::unordered_map<std::string, std::uint32_t> rows;
  std::string row;
  std::uint32_t rowLine = 0;  // 0: no row open
  auto closeRow = [&] {
    if (rowLine == 0) return;
    const auto [at, fresh] = rows.emplace(std::move(row), rowLine);
    if (!fresh) failRepeatedRow(name, rowLine, at->second);
    row.clear();
    rowLine = 0;
  };
  bool continued = false;
  for (;;) {
    if (!readLine()) break;
    if (startsWith(line_, "&B")) {
      closeRow();
      return true;
    }
    // The file's end line closes the code-list file once, after every
    // block (VfkData::codeListText).
    if (sawEnd_) break;
    if (continued) {
      row += line_;
    } else {
      closeRow();
      if (isDataLine(line_)) {
        // A code list holds its own rows only: another block's row would be
        // taken for one of its codes, and lost to its block.
        if (rowName(line_) != name) failForeignRow(rowName(line_), name, lineStartNo_);
        const std::size_t semi = line_.find(';');
        row.assign(semi == std::string_view::npos ? std::string_view() : line_.substr(semi + 1));
        rowLine = lineStartNo_;
      }
    }
    continued = rowLine != 0 && line_.ends_with(marker);
    d_.addCodeListLine(line_);
  }
  closeRow();
  return false;
}

bool VfkReader::ignoredBlock(std::string_view name) {
  // Its rows are passed over; a row of a block the reader keeps would be
  // lost with them, unseen: a header line stands between it and its
  // block's header.
  const std::string_view marker = continuationMark();
  bool continued = false;
  for (;;) {
    if (!readLine()) return false;
    if (startsWith(line_, "&B")) return true;
    if (!continued && isDataLine(line_))
      if (const std::string_view row = rowName(line_); row != name && keptBlock(row))
        failForeignRow(row, name, lineStartNo_);
    continued = line_.ends_with(marker);
  }
}

bool VfkReader::keptBlock(std::string_view name) const {
  return blockNumber(name) != 0 || codeLists_.contains(name);
}

void VfkReader::failForeignRow(std::string_view row, std::string_view block, std::uint32_t lineNo) const {
  fail(lineText(lineNo) + ": datový řádek bloku " + shownValue(shownField(row)) + " stojí uvnitř datového bloku " +
       (block.empty() ? std::string("bez názvu") : shownValue(shownField(block))) + " (hlavička na řádku " +
       std::to_string(headers_.at(std::string(block))) + ").");
}

std::string_view VfkReader::keptBlockLike(std::string_view name) const {
  // The name without its blanks, in capitals.
  std::string plain;
  for (const char c : name)
    if (c != ' ' && c != '\t') plain += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (plain == name) return {};
  if (const int b = blockNumber(plain)) return kBlockNames[static_cast<std::size_t>(b)];
  if (const auto list = codeLists_.find(plain); list != codeLists_.end()) return *list;
  return {};
}

bool VfkReader::blockHeader() {
  const std::uint32_t headerLine = lineStartNo_;
  std::string_view rest = line_.substr(2);
  const std::size_t semi = rest.find(';');
  const std::string name(rest.substr(0, semi));
  std::vector<FieldDef> fields;
  while (semi != std::string_view::npos && !rest.empty()) {
    const std::size_t at = rest.find(';');
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
    const std::string_view def = rest.substr(0, rest.find(';'));
    const std::string t = platform::trim(def);
    if (t.empty()) continue;
    FieldDef f;
    const std::size_t blank = t.find(' ');
    f.name = t.substr(0, blank);
    f.type = blank == std::string::npos ? std::string() : platform::trim(t.substr(blank + 1));
    const char k = f.type.empty() ? 'T' : f.type[0];
    f.kind = (k == 'N' || k == 'n') ? FieldKind::Number : (k == 'D' || k == 'd') ? FieldKind::Date : FieldKind::Text;
    fields.push_back(std::move(f));
  }
  // A header meant for a block the reader keeps, its name written in
  // other letters or with blanks, would pass the block over: its rows
  // lost, or read as another block's.
  if (const std::string_view meant = keptBlockLike(name); !meant.empty())
    fail(lineText(headerLine) + ": hlavička bloku \"" + shownValue(shownField(name)) +
         "\" je míněna jako hlavička datového bloku " + std::string(meant) +
         ", ale její název se liší velikostí písmen nebo mezerami.");
  // Each block has one header: one met again is a file doubled or joined
  // in part (its rows would be read as the block's once more).
  if (const auto [first, fresh] = headers_.emplace(name, headerLine); !fresh)
    fail(lineText(headerLine) + ": hlavička datového bloku " + shownValue(shownField(name)) +
         " je v souboru podruhé (poprvé na řádku " + std::to_string(first->second) + ").");
  if (const int b = blockNumber(name)) return knownBlock(b, std::move(fields), headerLine);
  if (fields.size() >= 2 && startsWith(fields[0].name, "KOD") && startsWith(fields[1].name, "NAZEV"))
    return codeListBlock(name);
  return ignoredBlock(name);
}

void VfkReader::failField(const VfkBlock& blk, std::size_t field, FieldFault fault, std::string_view value,
                          std::uint32_t lineNo) const {
  const std::string where = blockText(blk, lineNo);
  // The name as the header gives it: any bytes in a field the store does not keep.
  const std::string name = shownValue(shownField(blk.fields()[field].name));
  switch (fault) {
    case FieldFault::Unclosed:
      fail(where + ", položka " + name + ": text v uvozovkách není ukončen uvozovkou.");
    case FieldFault::Stray:
      fail(where + ", položka " + name + ": text ukončený uvozovkou uvozovkou nezačíná.");
    case FieldFault::Key: {
      const VfkBlock::FieldRead read = blk.fieldReads()[field];
      const std::string shown = where + ": položka " + name + " \"" + shownValue(shownField(value)) + "\" není ";
      if (read.kind != FieldKind::Number) fail(shown + "platný identifikátor záznamu (záporné číslo žádný záznam neoznačuje).");
      const bool code = std::string_view(blk.fields()[field].name).ends_with("KOD");
      fail(shown + (code ? "platný kód" : "platný identifikátor záznamu") + " (celé číslo bez znaménka, nejvýše " +
           platform::countedNoun(read.digits, "číslice", "číslice", "číslic") + ").");
    }
    case FieldFault::Missing:
      fail(where + " má méně položek (" + std::to_string(field) + "), než uvádí hlavička bloku (" +
           std::to_string(blk.fields().size()) + ").");
    case FieldFault::TooLong:
      fail(where + ": položka " + name + " je delší než 32767 znaků.");
    case FieldFault::NoId:
      fail(where + ": položka " + name +
           (value.empty() ? std::string(" je prázdná") : " \"" + shownValue(shownField(value)) + "\" je nulová") +
           "; záznam bez identifikátoru nelze importovat.");
    case FieldFault::Date:
      break;
  }
  fail(where + ": položka " + name + " \"" + shownValue(shownField(value)) +
       "\" není platné datum (dd.mm.rrrr nebo dd.mm.rrrr hh:mm:ss).");
}

void VfkReader::addRecord(VfkBlock& blk, std::string_view rec, bool rebuilt, std::uint32_t lineNo, bool nul) {
  // The data line must belong to this block.
  const std::size_t semi = rec.find(';');
  const std::string_view name = rec.substr(2, semi == std::string_view::npos ? std::string_view::npos : semi - 2);
  if (name != blk.name()) failForeignRow(name, blk.name(), lineNo);

  const bool utf8 = d_.encoding() == VfkEncoding::Utf8;
  const bool isKatuze = blk.number() == block::KATUZE;
  const bool filtered = isKatuze && !filter_.empty();
  std::string_view territoryCode;
  FieldSplitter split(rec);
  Cut cut;
  KeyValue keyValues[kMaxKeyColumns];  // each set below: every field of the line is cut
  const std::vector<VfkBlock::FieldRead>& reads = blk.fieldReads();
  const std::size_t declared = blk.fields().size();
  for (std::size_t c = 0; c < declared; ++c) {
    const auto st = split.next(cut);
    if (st != FieldSplitter::Ok)
      failField(blk, c,
                st == FieldSplitter::Unclosed ? FieldFault::Unclosed
                : st == FieldSplitter::Stray  ? FieldFault::Stray
                                              : FieldFault::Missing,
                cut.content, lineNo);
    const VfkBlock::FieldRead read = reads[c];
    const FieldKind kind = read.kind;
    if (kind == FieldKind::Date && !validDateField(cut.content)) failField(blk, c, FieldFault::Date, cut.content, lineNo);
    if (cut.content.size() > kMaxFieldBytes &&
        storedLength(storedSlice(kind, cut.content, utf8), d_.encoding()) > kMaxFieldBytes)
      failField(blk, c, FieldFault::TooLong, {}, lineNo);
    if (!read.keyed) continue;  // the common case: a field that is no key
    const std::string_view value = cut.content;
    if (read.keySlot < 0) {  // a key field whose keys are not kept, or an ID nothing looks up
      if (read.keyField && !validKeyField(read, value)) failField(blk, c, FieldFault::Key, value, lineNo);
      if (read.ownId && value.find_first_not_of('0') == std::string_view::npos)
        failField(blk, c, FieldFault::NoId, value, lineNo);
      continue;
    }
    KeyValue key = kNoKey;
    std::uint64_t number;
    if (value.empty()) {
      // names no record: a record's own ID may not
      if (read.ownId) failField(blk, c, FieldFault::NoId, value, lineNo);
    } else if (kind == FieldKind::Number && plainNumber(value, number) && value.size() <= read.digits) {
      key = number;  // the common case: a number, its own stored form
    } else {
      if (read.keyField && !validKeyField(read, value)) failField(blk, c, FieldFault::Key, value, lineNo);
      const std::string_view slice = storedSlice(kind, value, utf8);
      if (utf8AsItStands(kind, slice, d_.encoding())) {
        key = d_.keys().key(slice);
      } else {
        std::string v;
        appendUtf8(v, kind, slice, d_.encoding());
        key = d_.keys().key(v);
      }
      if (key == kNoKey && read.ownId) failField(blk, c, FieldFault::NoId, value, lineNo);  // zero
    }
    keyValues[read.keySlot] = key;
    if (isKatuze) territoryCode = value;  // KATUZE's one key column: its code
  }
  // Territory codes become folder and file names: a code that cannot be
  // one is refused as such, also where the header's list leaves its row out.
  if (isKatuze && !validTerritoryCode(territoryCode)) fail(invalidTerritoryCodeText(shownField(territoryCode), lineNo));
  // A NUL byte belongs in no field: a text would be cut at it where it is
  // read as a C string, and lose what follows it.
  if (nul) failNulByte(blk, rec, lineNo);
  if (filtered && !filter_.contains(keyValues[0])) return;  // a territory outside the header's list
  if (blk.checksRows())
    blk.addRow(rowHash(rowFields(rec.data() + semi + 1, cut)));
  blk.addRecord(d_.keepLine(rec, rebuilt), static_cast<std::uint32_t>(rec.size()), lineNo, keyValues);
}

bool VfkReader::knownBlock(int number, std::vector<FieldDef> fields, std::uint32_t headerLine) {
  VfkBlock& blk = d_.block(number);
  blk.define(std::move(fields), headerLine);
  progress_.set1Label2(number, blk.name());

  const std::string_view marker = continuationMark();
  bool more;
  try {
    for (;;) {
      more = readLine();
      if (more && line_.empty()) continue;  // a blank line does not end the block
      if (!more || !isDataLine(line_)) break;
      const std::uint32_t lineNo = lineStartNo_;
      std::string_view rec = line_;
      bool rebuilt = rebuilt_;
      bool nul = lineNul_;
      if (rec.ends_with(marker)) {
        // Continuation: the mark becomes one blank and the next line follows.
        joined_.assign(rec);
        while (std::string_view(joined_).ends_with(marker)) {
          joined_.resize(joined_.size() - marker.size());
          joined_ += ' ';
          if (!readLine()) break;
          joined_ += line_;
          nul = nul || lineNul_;
          if (joined_.size() > options_.maxLineBytes)
            fail(lineText(lineNo) + " je i s pokračovacími řádky delší než " + bytesText(options_.maxLineBytes) +
                 "; soubor je poškozen.");
        }
        rec = joined_;
        rebuilt = true;
      }
      addRecord(blk, rec, rebuilt, lineNo, nul);
    }
  } catch (const VfkError&) {
    // A record repeated before the fault comes first in the file.
    failRepeats(blk);
    throw;
  }
  failRepeats(blk);
  protocol_.record({"Datovy blok ", std::string_view(blk.name()), static_cast<std::int64_t>(blk.size())});
  return more;
}

void VfkReader::failRepeats(VfkBlock& blk) const {
  if (const auto repeat = blk.checkIds()) failRepeatedId(blk, *repeat);
  if (blk.checksRows())
    if (const auto repeat = blk.endRows()) failRepeatedRow(blk, *repeat);
}

void VfkReader::failRepeatedId(const VfkBlock& blk, const VfkBlock::Repeat& repeat) const {
  const std::string id = blk.field(repeat.again, blk.idColumn());
  const std::string_view head = firstChars(id, 40, true);
  fail(blockText(blk, blk.lineNumber(repeat.again)) + ": záznam s ID " + shownValue(head) +
       (head.size() < id.size() ? "…" : "") + " je v datovém bloku podruhé (poprvé na řádku " +
       std::to_string(blk.lineNumber(repeat.first)) + ").");
}

void VfkReader::failRepeatedRow(const VfkBlock& blk, const VfkBlock::Repeat& repeat) const {
  failRepeatedRow(blk.name(), blk.lineNumber(repeat.again), blk.lineNumber(repeat.first));
}

void VfkReader::failRepeatedRow(std::string_view block, std::uint64_t again, std::uint64_t first) const {
  fail(blockText(block, again) + ": záznam je v datovém bloku podruhé, stejný ve všech položkách (poprvé na řádku " +
       std::to_string(first) + ").");
}

void VfkReader::failNulByte(const VfkBlock& blk, std::string_view rec, std::uint32_t lineNo) const {
  FieldSplitter split(rec);
  Cut cut;
  for (std::size_t f = 0; f < blk.fields().size() && split.next(cut) == FieldSplitter::Ok; ++f)
    if (cut.content.find('\0') != std::string_view::npos)
      fail(blockText(blk, lineNo) + ", položka " + shownValue(shownField(blk.fields()[f].name)) +
           ": text obsahuje nulový bajt (\\x00); soubor je poškozen.");
  fail(blockText(blk, lineNo) + " obsahuje nulový bajt (\\x00); soubor je poškozen.");
}

void VfkReader::finish() {
  if (d_.encoding() != VfkEncoding::Utf8 && !invalidUtf8_ && multibyte_)
    fail("Soubor .VFK je zapsán v kódování UTF-8, ale jeho hlavička " +
         (declaredCodePage_.empty() ? std::string("kódování neuvádí (platí ISO 8859-2)")
                                    : "uvádí kódování \"" + declaredCodePage_ + "\"") +
         " (&HCODEPAGE).");
  if (!sawEnd_)
    fail("Soubor .VFK je neúplný: chybí jeho koncový řádek &K (soubor byl zřejmě zkrácen).");
  if (d_.versionId().empty())
    fail("Soubor .VFK neuvádí datum vytvoření ani datum platnosti (&HVYTVORENO, &HPLATNOST).\r\n"
         "Bez data nelze určit verzi importovaných katastrálních území.");

  // The blocks that may be missing are asked about only when no other is
  // missing: a file that is refused anyway is refused without questions.
  auto missingBlocks = [this](bool ask) {
    std::string missing;
    for (int b = 1; b <= block::kCount; ++b) {
      if (b == block::JED || b == block::OBJRIZ || b == block::TYPRAV || b == block::CASOBC) continue;
      if (d_.block(b).size() > 0) continue;
      if (b == block::LDU || b == block::BDP) {
        if (!ask) continue;
        const std::string q = b == block::LDU ? missingLduQuestion() : missingBdpQuestion();
        if (options_.askContinue && options_.askContinue(kIncompleteFileTitle, q)) continue;
      }
      if (!missing.empty()) missing += ',';
      missing += kBlockNames[static_cast<std::size_t>(b)];
    }
    return missing;
  };
  std::string missing = missingBlocks(false);
  if (missing.empty()) missing = missingBlocks(true);
  if (!missing.empty())
    fail("V souboru .VFK nebyly nalezeny datové bloky: \r\n" + missing);
}

void VfkReader::run() {
  // An optional byte order mark.
  if (startsWith(bytes_, "\xEF\xBB\xBF")) pos_ = 3;
  if (!startsWith(bytes_.substr(pos_), "&H"))
    fail("Soubor " + d_.fileName() + " není výměnným souborem .VFK: nezačíná hlavičkou (&H).");
  detectEncoding();

  progress_.setLabel1("Fáze 1 - čtení dat ze souboru " + d_.fileName());
  progress_.setUpdate1(static_cast<std::int64_t>(bytes_.size()));

  bool have = readLine();
  while (have) {
    if (startsWith(line_, "&HKATUZE")) {
      have = territoryList();
    } else if (startsWith(line_, "&H")) {
      headerLine();
      have = readLine();
    } else if (startsWith(line_, "&B")) {
      have = blockHeader();
    } else {
      if (isDataLine(line_)) {
        // Data of a block the reader keeps outside its block would be lost unseen.
        const std::string_view name = rowName(line_);
        if (keptBlock(name))
          fail(lineText(lineStartNo_) + ": datový řádek bloku " + std::string(name) +
               " stojí mimo svůj datový blok (před ním chybí hlavička &B" + std::string(name) + ").");
      }
      have = readLine();
    }
  }
  finish();
  d_.releasePages();
}

namespace {
std::unique_ptr<VfkData> readWith(std::unique_ptr<VfkData> d, Progress& progress, Protocol& protocol,
                                  const VfkReadOptions& options) {
  VfkReader reader(*d, progress, protocol, options);
  try {
    reader.run();
  } catch (...) {
    d->checkUnchanged();  // what was read of a changed file is no fault of the file
    throw;
  }
  d->checkUnchanged();
  return d;
}
}  // namespace

std::unique_ptr<VfkData> readVfkFile(const std::filesystem::path& path, Progress& progress, Protocol& protocol,
                                     const VfkReadOptions& options) {
  auto d = std::make_unique<VfkData>(path.filename().string(), mapVfkFile(path));
  return readWith(std::move(d), progress, protocol, options);
}

std::unique_ptr<VfkData> readVfkBytes(std::string bytes, std::string_view fileName, Progress& progress,
                                      Protocol& protocol, const VfkReadOptions& options) {
  auto source = std::make_unique<VfkData::Source>();
  source->owned = std::move(bytes);
  auto d = std::make_unique<VfkData>(std::string(fileName), std::move(source));
  return readWith(std::move(d), progress, protocol, options);
}

bool validTerritoryCode(std::string_view code) {
  if (code.empty() || code.size() > 6) return false;
  bool nonZero = false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

std::function<bool(std::string_view, std::string_view)> askWithDialogs(platform::Dialogs& dialogs) {
  return [&dialogs](std::string_view title, std::string_view text) {
    return dialogs.message(text, title, platform::MessageButtons::OkCancel) == platform::MessageAnswer::Ok;
  };
}

}  // namespace velan::import
