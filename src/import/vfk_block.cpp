/*
 * Implements one block of an exchange file as the reader keeps it: define() maps the header's
 * fields onto the store's named columns, and every later read re-splits the record's line, which
 * VfkData holds at lineOffset_/lineLength_. Field reads, records, tables and the stored-record
 * writer all go from that line to a stored slice in the file's encoding, then to UTF-8 or code
 * page 1250. Key columns are answered from arrays filled while reading. After the last record,
 * checkIds() and endRows() look for repeated IDs or whole rows. takeIdIndex() hands over what
 * checkIds() kept.
 */
#include "import/vfk_block.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "import/vfk_columns.h"
#include "import/vfk_data.h"
#include "import/vfk_fields.h"
#include "import/vfk_messages.h"
#include "store/columns.h"

namespace velan::import {

namespace {

// The most digits a number of a field's type has: the width of "N30" (30),
// 30 when the type gives none, at most 255.
std::uint8_t declaredDigits(std::string_view type) {
  // Digits are read from the second character on, past the type letter, and clamped at each step
  // so a long run cannot overflow: "N30" gives 3 then 30, "N999" gives 255, and "N" gives 30.
  std::size_t width = 0;
  for (std::size_t i = 1; i < type.size() && type[i] >= '0' && type[i] <= '9'; ++i)
    width = std::min<std::size_t>(255, width * 10 + static_cast<std::size_t>(type[i] - '0'));
  return static_cast<std::uint8_t>(width == 0 ? 30 : width);
}

}  // namespace

// Built once at static initialisation from the store's table names; index 0 stays an empty view,
// and every lookup starts at 1.
const std::array<std::string_view, block::kCount + 1> kBlockNames = [] {
  std::array<std::string_view, block::kCount + 1> names{};
  for (int b = 1; b <= block::kCount; ++b) names[static_cast<std::size_t>(b)] = store::tableName(b);
  return names;
}();

// Linear search over the known names; 0 marks an unknown block.
int blockNumber(std::string_view name) {
  for (int b = 1; b <= block::kCount; ++b)
    if (kBlockNames[static_cast<std::size_t>(b)] == name) return b;
  return 0;
}

struct VfkBlock::RawField {
  std::string_view content;
  bool quoted = false;
};

VfkBlock::VfkBlock(const VfkData& data, int number)
    : data_(&data), number_(number), name_(kBlockNames[static_cast<std::size_t>(number)]) {}

// Answers from the store's column list for this block, not from the file's header, so a known name
// gives a column even when the file lacks that field.
int VfkBlock::column(std::string_view fieldName) const {
  const auto names = store::col::columnNames(number_);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == fieldName) return static_cast<int>(i);
  return -1;
}

// The bounds check lets the -1 from column(), or a column beyond the store's list, answer false
// instead of indexing out of range.
bool VfkBlock::has(int column) const {
  return column >= 0 && column < static_cast<int>(position_.size()) && position_[static_cast<std::size_t>(column)] >= 0;
}

// A rebuilt line's number is taken from the map. A line copied into memory is counted at its old
// file offset, because its lineOffset_ now points at memory. Out-of-range records give 0.
std::uint32_t VfkBlock::lineNumber(std::size_t record) const {
  if (record >= size()) return 0;
  if (const auto it = rebuiltLineNumber_.find(static_cast<std::uint32_t>(record)); it != rebuiltLineNumber_.end())
    return it->second;
  if (const auto it = copiedFrom_.find(static_cast<std::uint32_t>(record)); it != copiedFrom_.end())
    return data_->lineNumberAt(it->second);
  return data_->lineNumberAt(lineOffset_[record]);
}

// lineOffset_ now points at the memory copy, while copiedFrom_ keeps the file offset so
// lineNumber() still counts in the file.
void VfkBlock::moveLine(std::uint32_t record, std::uint64_t place, std::uint64_t fileOffset) {
  lineOffset_.set(record, place);
  copiedFrom_.emplace(record, fileOffset);
}

std::string_view VfkBlock::line(std::size_t record) const {
  return data_->line(lineOffset_[record], lineLength_[record]);
}

// Splits the line from its start up to the field's position in the file, so the cost grows with
// that position. Gives false when the line has fewer fields than the header.
bool VfkBlock::rawField(std::size_t record, int column, RawField& out) const {
  if (record >= size() || !has(column)) return false;
  const int position = position_[static_cast<std::size_t>(column)];
  FieldSplitter split(line(record));
  Cut cut;
  for (int c = 0; c <= position; ++c)
    if (split.next(cut) != FieldSplitter::Ok) return false;
  out = {cut.content, cut.quoted};
  return true;
}

std::string VfkBlock::field(std::size_t record, int column) const {
  RawField f;
  std::string out;
  if (!rawField(record, column, f)) return out;
  // The kind comes from the file's field (its position), not from the store column.
  const FieldKind kind = fields_[static_cast<std::size_t>(position_[static_cast<std::size_t>(column)])].kind;
  const bool utf8 = data_->encoding() == VfkEncoding::Utf8;
  appendUtf8(out, kind, storedSlice(kind, f.content, utf8), data_->encoding());
  return out;
}

std::string VfkBlock::field(std::size_t record, std::string_view fieldName) const {
  return field(record, column(fieldName));
}

// Same path as field() but writes code page 1250 bytes; nothing is appended when the column is
// absent or the record is out of range.
void VfkBlock::appendStored(std::size_t record, int column, std::string& out) const {
  RawField f;
  if (!rawField(record, column, f)) return;
  const FieldKind kind = fields_[static_cast<std::size_t>(position_[static_cast<std::size_t>(column)])].kind;
  const bool utf8 = data_->encoding() == VfkEncoding::Utf8;
  appendCp1250(out, kind, storedSlice(kind, f.content, utf8), data_->encoding());
}

template <typename F>
void VfkBlock::forEachField(std::size_t record, std::size_t count, F&& f) const {
  if (record >= size()) return;
  // The fields of the line in the file's order, then taken in column order.
  thread_local std::vector<Cut> cuts;
  cuts.clear();
  FieldSplitter split(line(record));
  Cut cut;
  for (int c = 0; c <= maxPosition_ && split.next(cut) == FieldSplitter::Ok; ++c) cuts.push_back(cut);
  const bool utf8 = data_->encoding() == VfkEncoding::Utf8;
  for (std::size_t c = 0; c < count && c < position_.size(); ++c) {
    const int p = position_[c];
    // A column the file lacks, or a line too short to reach its field, is skipped, so the caller's
    // cell stays as it was.
    if (p < 0 || p >= static_cast<int>(cuts.size())) continue;
    const FieldKind kind = fields_[static_cast<std::size_t>(p)].kind;
    f(c, kind, storedSlice(kind, cuts[static_cast<std::size_t>(p)].content, utf8));
  }
}

std::vector<std::string> VfkBlock::record(std::size_t record) const {
  // Size lastField_+1, or 0 for an absent block; for OPSUB this is at least 33, because define()
  // raises lastField_ to 32.
  std::vector<std::string> out(static_cast<std::size_t>(std::max(lastField_ + 1, 0)));
  forEachField(record, out.size(), [&](std::size_t c, FieldKind kind, std::string_view slice) {
    appendUtf8(out[c], kind, slice, data_->encoding());
  });
  return out;
}

// Records are expected in block order, so the first and last file-resident ones bound the range:
// lines at 100 (length 20) and 500 (length 30) give {100, 530}.
std::pair<std::uint64_t, std::uint64_t> VfkBlock::fileRange(std::span<const std::uint32_t> records) const {
  // Lines lie in the file in block order; rebuilt lines lie in memory.
  std::size_t first = 0, last = records.size();
  while (first < last && VfkData::inMemory(lineOffset_[records[first]])) ++first;
  while (last > first && VfkData::inMemory(lineOffset_[records[last - 1]])) --last;
  if (first == last) return {0, 0};
  const std::uint32_t end = records[last - 1];
  return {lineOffset_[records[first]], lineOffset_[end] + lineLength_[end]};
}

void VfkBlock::holdRecords(std::span<const std::uint32_t> records) const {
  // Only a range that the records fill mostly: the pages between scattered
  // records are not mapped for nothing.
  const auto [from, to] = fileRange(records);
  // Counts only bytes that lie in the file. Two 50-byte lines spanning 1000 bytes give 100 bytes;
  // 1000 > 200, so nothing is held.
  std::uint64_t bytes = 0;
  for (std::uint32_t r : records)
    if (!VfkData::inMemory(lineOffset_[r])) bytes += lineLength_[r];
  if (to - from <= 2 * bytes) data_->holdPages(from, to);
}

// Gives back the same range that holdRecords() computes, whether or not it held it.
void VfkBlock::releaseRecords(std::span<const std::uint32_t> records) const {
  const auto [from, to] = fileRange(records);
  data_->releasePages(from, to);
}

void VfkBlock::appendStoredRecord(std::size_t record, std::size_t count, std::string& text,
                                  std::vector<std::uint32_t>& ends) const {
  if (inColumnOrder_ && record < size()) {
    // The common case: the fields come in column order, and each is written
    // as it is cut. The stored forms together are never longer than the
    // line, so the text grows once.
    const std::string_view ln = line(record);
    const std::size_t start = text.size();
    // Grows the text once to the line's length and writes through a raw pointer; the text is cut
    // to what was written at the end. Ends are offsets from the start of the whole text, not from
    // this record.
    text.resize(start + ln.size());
    char* const base = text.data();
    char* o = base + start;
    const VfkEncoding enc = data_->encoding();
    const bool utf8 = enc == VfkEncoding::Utf8;
    std::size_t next = 0;
    // Columns skipped before column c get empty fields, their end equal to the current write
    // position. Example: count 3 with only columns 0 and 2 in the file gives ends e0, e0, e2.
    auto endsUpTo = [&](std::size_t c) {
      for (; next < c; ++next) ends.push_back(static_cast<std::uint32_t>(o - base));
    };
    FieldSplitter split(ln);
    Cut cut;
    for (int p = 0; p <= maxPosition_ && split.next(cut) == FieldSplitter::Ok; ++p) {
      const int c = columnAt_[static_cast<std::size_t>(p)];
      if (c < 0) continue;
      // Because the fields come in column order, no later field can belong to a column below
      // count.
      if (static_cast<std::size_t>(c) >= count) break;  // the later fields are of later columns
      endsUpTo(static_cast<std::size_t>(c));
      const FieldKind kind = fields_[static_cast<std::size_t>(p)].kind;
      o = putCp1250(o, kind, storedSlice(kind, cut.content, utf8), enc);
      ends.push_back(static_cast<std::uint32_t>(o - base));
      next = static_cast<std::size_t>(c) + 1;
    }
    endsUpTo(count);
    text.resize(static_cast<std::size_t>(o - base));
    return;
  }
  // Fields out of column order go through forEachField(), which splits the whole line first; ends
  // and empty gaps follow the same rules as above.
  std::size_t next = 0;
  auto upTo = [&](std::size_t c) {
    for (; next < c; ++next) ends.push_back(static_cast<std::uint32_t>(text.size()));
  };
  forEachField(record, count, [&](std::size_t c, FieldKind kind, std::string_view slice) {
    upTo(c);
    appendCp1250(text, kind, slice, data_->encoding());
    ends.push_back(static_cast<std::uint32_t>(text.size()));
    next = c + 1;
  });
  upTo(count);
}

store::Table VfkBlock::table(std::span<const std::uint32_t> records) const {
  if (!present_ || lastField_ < 0 || records.empty()) return store::Table::emptyTable();
  store::Table t;
  // Fields are indexed 0..lastField_, and rows from 1, so the records fill rows 1..n in the order
  // given.
  t.dimension(lastField_, static_cast<int>(records.size()));
  int r = 1;
  for (std::uint32_t rec : records) {
    auto fields = record(rec);
    for (int f = 0; f <= lastField_; ++f) t.at(f, r) = std::move(fields[static_cast<std::size_t>(f)]);
    ++r;
  }
  return t;
}

store::Table VfkBlock::table() const {
  // Every record, in block order.
  std::vector<std::uint32_t> all(size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  return table(all);
}

KeyColumn VfkBlock::keys(int column) const {
  for (std::size_t i = 0; i < keyColumns_.size(); ++i)
    if (keyColumns_[i] == column) return KeyColumn(&keys_[i]);
  return {};
}

KeyValue VfkBlock::key(std::size_t record, int column) const {
  const auto k = keys(column);
  // A record beyond the key array gives kNoKey.
  if (!k.empty()) return record < k.size() ? k[record] : kNoKey;
  RawField f;
  if (!rawField(record, column, f)) return kNoKey;
  const FieldKind kind = fields_[static_cast<std::size_t>(position_[static_cast<std::size_t>(column)])].kind;
  const std::string_view slice = storedSlice(kind, f.content, data_->encoding() == VfkEncoding::Utf8);
  // When the stored slice is already valid as UTF-8 it is looked up without a copy; otherwise it
  // is converted first, so the pool is always searched with UTF-8 text.
  if (utf8AsItStands(kind, slice, data_->encoding())) return data_->keys().find(slice);
  std::string v;
  appendUtf8(v, kind, slice, data_->encoding());
  return data_->keys().find(v);
}

void VfkBlock::define(std::vector<FieldDef> fields, std::uint32_t headerLine) {
  if (fields.empty())
    failVfk("Hlavička datového bloku " + name_ + " (řádek " + std::to_string(headerLine) + ") neuvádí žádné položky.");
  present_ = true;
  fields_ = std::move(fields);
  // The fields onto the store's columns by their names.
  const auto names = store::col::columnNames(number_);
  // -1 for every store column until a header field claims it; fields the store does not name are
  // dropped.
  position_.assign(names.size(), -1);
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    const int c = column(fields_[f].name);
    if (c < 0) continue;  // a field the store does not keep
    int& position = position_[static_cast<std::size_t>(c)];
    if (position >= 0)
      failVfk("Hlavička datového bloku " + name_ + " (řádek " + std::to_string(headerLine) + ") uvádí položku " +
              fields_[f].name + " dvakrát.");
    position = static_cast<int>(f);
    maxPosition_ = std::max(maxPosition_, position);
    lastField_ = std::max(lastField_, c);
  }
  // columnAt_ is the inverse of position_. inColumnOrder_ stays true only when positions rise with
  // the column: fields ID, A, B on columns 0, 2, 1 give positions 0, 2, 1, so it turns false.
  columnAt_.assign(static_cast<std::size_t>(maxPosition_ + 1), -1);
  inColumnOrder_ = true;
  for (int c = 0, last = -1; c < static_cast<int>(position_.size()); ++c) {
    const int position = position_[static_cast<std::size_t>(c)];
    if (position < 0) continue;
    columnAt_[static_cast<std::size_t>(position)] = c;
    if (position < last) inColumnOrder_ = false;
    last = position;
  }
  std::string missing;
  // Every column the block requires must be named by the header, else the header is refused with
  // all missing names listed.
  for (int c : requiredColumnTable()[static_cast<std::size_t>(number_)])
    if (!has(c)) missing += (missing.empty() ? "" : ", ") + std::string(names[static_cast<std::size_t>(c)]);
  if (!missing.empty())
    failVfk("Datový blok " + name_ + " (hlavička na řádku " + std::to_string(headerLine) +
            ") nemá položky, které program potřebuje: " + missing + ".");
  // Applied after the required check, so OPSUB tables have 33 fields even when the file's header
  // ends earlier.
  if (number_ == block::OPSUB) lastField_ = std::max(lastField_, 32);
  reads_.resize(fields_.size());
  for (std::size_t f = 0; f < fields_.size(); ++f)
    reads_[f] = {fields_[f].kind, -1, false, false, false, declaredDigits(fields_[f].type)};
  auto readOf = [&](int c) -> FieldRead& { return reads_[static_cast<std::size_t>(position_[static_cast<std::size_t>(c)])]; };
  // Slots are handed out in the table's order, so keySlot indexes keys_ and keyColumns_ alike.
  for (int c : keyColumnTable()[static_cast<std::size_t>(number_)]) {
    if (!has(c)) continue;
    readOf(c).keySlot = static_cast<std::int8_t>(keyColumns_.size());
    keyColumns_.push_back(c);
  }
  // The IDs that must not repeat are read as keys also where nothing names
  // the records by them, for checkIds() alone.
  if (const int id = uniqueIdColumn(number_); id >= 0 && has(id)) {
    idColumn_ = id;
    if (readOf(id).keySlot < 0) {
      readOf(id).keySlot = static_cast<std::int8_t>(keyColumns_.size());
      keyColumns_.push_back(id);
      idOnlyChecked_ = true;
    }
  }
  // The blocks whose IDs are not checked have their rows checked whole.
  checksRows_ = idColumn_ < 0;
  if (checksRows_) rowHashes_ = std::make_unique<RowHashes>();
  keys_.resize(keyColumns_.size());
  for (int c : keyFieldTable()[static_cast<std::size_t>(number_)])
    if (has(c)) readOf(c).keyField = true;
  if (const int id = ownIdColumn(number_); id >= 0 && has(id)) readOf(id).ownId = true;
  for (FieldRead& read : reads_) read.keyed = read.keySlot >= 0 || read.keyField || read.ownId;
}

// To be called after the last record. It builds the ID index over the key array and collects
// repeated records. Those are then sorted by validity, so the same ID in different states is
// allowed.
std::optional<VfkBlock::Repeat> VfkBlock::checkIds() {
  if (idColumn_ < 0) return std::nullopt;
  const auto slot = static_cast<std::size_t>(
      std::find(keyColumns_.begin(), keyColumns_.end(), idColumn_) - keyColumns_.begin());
  std::vector<std::uint32_t> repeats;
  KeyIndex index{KeyColumn(&keys_[slot]), &repeats};
  if (!repeats.empty())
    if (const auto repeat = firstRepeat(repeats)) return repeat;
  if (idOnlyChecked_) {
    // Nothing names these records by their IDs: their keys go.
    keys_.pop_back();
    keyColumns_.pop_back();
    FieldRead& read = reads_[static_cast<std::size_t>(position_[static_cast<std::size_t>(idColumn_)])];
    read.keySlot = -1;
    // The field stays keyed only as a key field, since its key slot is gone.
    read.keyed = read.keyField;
    idOnlyChecked_ = false;
  } else {
    idIndex_ = std::move(index);
    idIndexHeld_ = true;
  }
  return std::nullopt;
}

std::optional<VfkBlock::Repeat> VfkBlock::firstRepeat(const std::vector<std::uint32_t>& repeats) const {
  const KeyColumn ids = keys(idColumn_);
  std::unordered_set<KeyValue> repeated;
  // Only IDs that repeat are tracked, so the scan below keeps no map for the rest.
  for (std::uint32_t r : repeats) repeated.insert(ids[r]);
  // The fields of the file's header that tell states of a record apart.
  std::vector<bool> telling(fields_.size(), false);
  for (std::size_t f = 0; f < fields_.size(); ++f)
    telling[f] = std::find(validityFields().begin(), validityFields().end(), fields_[f].name) != validityFields().end();
  // Per repeated ID: the first record of each validity.
  std::unordered_map<KeyValue, std::unordered_map<std::string, std::uint32_t>> seen;
  std::string validity;
  for (std::uint32_t r = 0; r < size(); ++r) {
    if (!repeated.contains(ids[r])) continue;
    validity.clear();
    FieldSplitter split(line(r));
    Cut cut;
    for (std::size_t f = 0; f < fields_.size() && split.next(cut) == FieldSplitter::Ok; ++f)
      if (telling[f]) validity.append(cut.content).push_back('\0');
    // emplace keeps the first record of each ID and validity; a later one returns it as first, and
    // itself as again.
    const auto [at, fresh] = seen[ids[r]].emplace(validity, r);
    if (!fresh) return Repeat{at->second, r};
  }
  return std::nullopt;
}

std::optional<VfkBlock::Repeat> VfkBlock::endRows() {
  if (!rowHashes_) return std::nullopt;
  // The hash collector is dropped here, so endRows() answers once. addRow() must not follow it.
  const std::vector<std::uint64_t> twice = rowHashes_->twice();
  rowHashes_.reset();
  if (twice.empty()) return std::nullopt;
  return equalRow(twice);
}

std::optional<VfkBlock::Repeat> VfkBlock::equalRow(const std::vector<std::uint64_t>& twice) const {
  auto fieldsOf = [this](std::uint32_t record) {
    const std::string_view ln = line(record);
    FieldSplitter split(ln);
    Cut cut;
    for (std::size_t f = 0; f < fields_.size(); ++f) split.next(cut);  // checked when the record was read
    // The row's fields start after the first ';' of the line and end at the last field's cut.
    return rowFields(ln.data() + ln.find(';') + 1, cut);
  };
  // The rows of each hash that stands twice, in block order: the first
  // equal to one before it is the one named.
  const std::unordered_set<std::uint64_t> suspect(twice.begin(), twice.end());
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> earlier;
  for (std::uint32_t r = 0; r < size(); ++r) {
    const std::string_view fields = fieldsOf(r);
    const std::uint64_t h = rowHash(fields);
    // The hash only filters candidates. Equal hashes are confirmed by comparing field text, so a
    // hash collision never reports a repeat.
    if (!suspect.contains(h)) continue;
    std::vector<std::uint32_t>& same = earlier[h];
    for (std::uint32_t e : same)
      if (fieldsOf(e) == fields) return Repeat{e, r};
    same.push_back(r);
  }
  return std::nullopt;
}

KeyIndex VfkBlock::takeIdIndex() const {
  // The index from checkIds() is handed over once. Later calls build a new one from the "ID" key
  // array, which is empty when "ID" is not a key column.
  if (idIndexHeld_) {
    idIndexHeld_ = false;
    return std::move(idIndex_);
  }
  return KeyIndex(keys(column("ID")));
}

// Raises the Czech VfkError naming the block; addRecord() uses it when the block can take no more.
void VfkBlock::tooManyRecords() const { failVfk("Datový blok " + name_ + " má příliš mnoho záznamů."); }

}  // namespace velan::import
