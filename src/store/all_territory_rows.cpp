#include "store/all_territory_rows.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/atomic.h"
#include "platform/file_error.h"
#include "platform/mapped_file.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/catalogue.h"
#include "store/query_file.h"
#include "store/read_limits.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::store {

namespace {

// The longest field the table format stores.
constexpr std::size_t kMaxField = 32767;
// The fields of a "tt.d06" record of an older store.
constexpr int kOldOpsubFields = 31;

std::int32_t int32At(std::string_view b, std::size_t pos) {
  std::uint32_t u = 0;
  std::memcpy(&u, b.data() + pos, 4);
  return static_cast<std::int32_t>(u);
}

void putInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  out.append(b, 4);
}

std::string_view trimmed(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

bool isCode(std::string_view s) { return s.size() == 6 && platform::isDigits(s); }

}  // namespace

AllTerritoryRecords::AllTerritoryRecords(std::string_view bytes, const AllTerritoryTable& table,
                                         const platform::Location& shown, bool tableFile)
    : b_(bytes), table_(table), shown_(shown) {
  if (b_.size() < 8) return;
  last_ = int32At(b_, 0);
  count_ = int32At(b_, 4);
  if (last_ < 0 || count_ < 0) damaged();
  if (last_ == 0 && count_ > 0) last_ = table.lastField;  // an early writer's header
  if (last_ < 1) count_ = 0;
  mayWiden_ = tableFile && table.folder == kAllOpsubTable.folder && last_ == kAllOpsubTable.lastField;
}

void AllTerritoryRecords::damaged() const {
  throw TableError("Soubor " + shown_.string() + " je poškozen (tabulka nemá úplné záznamy).");
}

std::size_t AllTerritoryRecords::fieldAt(std::size_t pos, std::string_view* value) const {
  if (pos > b_.size() || b_.size() - pos < 2) return std::string_view::npos;
  const std::size_t len = static_cast<unsigned char>(b_[pos]) | (static_cast<std::size_t>(static_cast<unsigned char>(b_[pos + 1])) << 8);
  pos += 2;
  if (len > kMaxField || b_.size() - pos < len) return std::string_view::npos;
  if (value) *value = b_.substr(pos, len);
  return pos + len;
}

std::size_t AllTerritoryRecords::fieldsEnd(std::size_t pos, int n) const {
  for (int f = 0; f < n && pos != std::string_view::npos; ++f) pos = fieldAt(pos, nullptr);
  return pos;
}

bool AllTerritoryRecords::recordAt(std::size_t pos) const {
  std::string_view code;
  for (std::size_t f = 0; f <= table_.codeField; ++f)
    if ((pos = fieldAt(pos, &code)) == std::string_view::npos) return false;
  return isCode(code);
}

bool AllTerritoryRecords::next() {
  if (read_ >= count_) return false;
  int width = last_ + 1;
  if (mayWiden_) {
    // A 31-field record of an older store, where the next record (or the
    // end of the file, after the last) begins after 31 fields and not
    // after 33.
    const std::size_t p31 = fieldsEnd(pos_, kOldOpsubFields);
    const std::size_t p33 = p31 == std::string_view::npos ? p31 : fieldsEnd(p31, width - kOldOpsubFields);
    const bool last = read_ + 1 == count_;
    const bool fits33 = p33 != std::string_view::npos && (last ? p33 == b_.size() : recordAt(p33));
    const bool fits31 = p31 != std::string_view::npos && (last ? p31 == b_.size() : recordAt(p31));
    if (!fits33 && fits31) width = kOldOpsubFields;
    else mayWiden_ = false;  // the switch to 33 fields happens once
  }
  fields_.clear();
  const std::size_t start = pos_;
  for (int f = 0; f < width; ++f) {
    std::string_view value;
    if ((pos_ = fieldAt(pos_, &value)) == std::string_view::npos) damaged();
    fields_.push_back(value);
  }
  whole_ = b_.substr(start, pos_ - start);
  ++read_;
  return true;
}

std::string_view AllTerritoryRecords::code() const {
  return table_.codeField < fields_.size() ? trimmed(fields_[table_.codeField]) : std::string_view();
}

void appendTableRecord(std::string& out, const std::vector<std::string_view>& fields, std::string_view whole,
                       int lastField) {
  if (static_cast<int>(fields.size()) == lastField + 1) {
    out.append(whole);
    return;
  }
  for (int f = 0; f <= lastField; ++f) {
    const std::string_view v =
        f < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(f)] : std::string_view{};
    out.push_back(static_cast<char>(v.size() & 0xFF));
    out.push_back(static_cast<char>((v.size() >> 8) & 0xFF));
    out.append(v);
  }
}

std::string tableHeader(int lastField, std::int32_t count) {
  std::string out;
  putInt32(out, lastField);
  putInt32(out, count);
  return out;
}

namespace {

// The rows of one territory, each brought to its table's width: views of
// the bytes read where a record has that width, else copies.
struct Rows {
  std::vector<std::string_view> rows;
  std::deque<std::string> copies;
  void add(const AllTerritoryRecords& r, int lastField) {
    if (static_cast<int>(r.fields().size()) == lastField + 1) {
      rows.push_back(r.whole());
      return;
    }
    copies.emplace_back();
    appendTableRecord(copies.back(), r.fields(), r.whole(), lastField);
    rows.push_back(copies.back());
  }
};

// A table of the data folder as read for the alignment.
struct TableRead {
  AllTerritoryTable table;
  platform::Location file;
  std::unique_ptr<const platform::MappedFile> mapped;
  std::string_view bytes;
  bool present = false;
  // The rows of each territory, in the table's order.
  std::map<std::string, Rows, std::less<>> byCode;
  // The codes whose rows are to be replaced, and what replaces them.
  std::map<std::string, std::vector<std::string>> replaced;
};

// Reads the table of the data folder: nothing where the folder holds none
// (present false). Throws TableError or platform::FileError.
TableRead readTable(const platform::Location& dataFolder, const AllTerritoryTable& table) {
  TableRead t{table, {}, {}, {}, false, {}, {}};
  const auto folder = platform::findNoCase(dataFolder, std::to_string(table.folder));
  if (!folder) return t;
  const std::string version = GetLastDateAll(*folder);
  if (version == kNoVersion) return t;
  t.file = allTerritoryTablePath(dataFolder, table.folder, version);
  // Mapped whole: every record is read.
  t.mapped = std::make_unique<const platform::MappedFile>(
      platform::openForReading(t.file, platform::Links::Refuse, kAllTerritoryTableReadLimit), t.file,
      platform::MappedFile::Pages::Whole, platform::MappedFile::Writes::ByRename);
  t.bytes = t.mapped->bytes();
  t.present = true;
  AllTerritoryRecords records(t.bytes, table, t.file, true);
  while (records.next()) {
    const std::string_view code = records.code();
    if (code.empty()) continue;
    auto at = t.byCode.find(code);
    if (at == t.byCode.end()) at = t.byCode.emplace(std::string(code), Rows{}).first;
    at->second.add(records, table.lastField);
  }
  return t;
}

// The rows the import appends of the version `w` for each table (in the
// order of `tables`): the records of its sections BDP and OPSUB cut to the
// tables' widths, those of its own territory; views of the version `v`
// opened here. Throws TableError or platform::FileError where the version
// cannot be read.
std::vector<Rows> versionRows(const platform::Location& dataFolder, const TerritoryRowsWanted& w,
                              const std::vector<TableRead>& tables, OpenedVersion& v) {
  std::vector<Rows> rows(tables.size());
  if (w.query.empty()) return rows;
  int error = 0;
  const platform::Location at = dataFolder / w.code;
  const platform::Folder folder = platform::folderAt(at, error);
  if (!folder.isOpen()) throw platform::FileError(unreadFolderText(at, error, true) + ".");
  v = openVersion(folder, w.query, w.index, platform::MappedFile::Pages::AsRead);
  const std::string_view bytes = v.query->bytes();
  const platform::Location shown = folder / w.query;
  for (const SectionSpan& s : placeSections(bytes, v.index))
    for (std::size_t k = 0; k < tables.size(); ++k) {
      const AllTerritoryTable& table = tables[k].table;
      if (s.code != table.folder) continue;
      if (s.end - s.block < 8) continue;
      v.query->populate(s.block, s.end);  // the section is read whole
      // A section is a table block: its header and records.
      AllTerritoryRecords records(bytes.substr(s.block, s.end - s.block), {table.folder, -1, table.codeField}, shown,
                                  false);
      while (records.next())
        if (records.code() == w.code) rows[k].add(records, table.lastField);
    }
  return rows;
}

// The table's bytes with the rows of the replaced territories dropped and
// what replaces them appended.
std::string rewritten(const TableRead& t) {
  std::string out;
  out.reserve(t.bytes.size());
  out += tableHeader(t.table.lastField, 0);
  std::int32_t kept = 0;
  AllTerritoryRecords records(t.bytes, t.table, t.file, true);
  while (records.next()) {
    const std::string_view code = records.code();
    if (!code.empty() && t.replaced.count(std::string(code))) continue;
    appendTableRecord(out, records.fields(), records.whole(), t.table.lastField);
    ++kept;
  }
  for (const auto& [code, rows] : t.replaced)
    for (const std::string& row : rows) {
      out += row;
      ++kept;
    }
  const std::string count = tableHeader(t.table.lastField, kept);
  out.replace(0, 8, count);
  return out;
}

}  // namespace

TablesAligned alignAllTerritoryTables(const platform::Location& dataFolder, const std::vector<TerritoryRowsWanted>& wanted) {
  TablesAligned done;
  if (wanted.empty()) return done;
  auto allUnaligned = [&](const std::string& why) {
    for (const TerritoryRowsWanted& w : wanted) done.unaligned.push_back(w.code);
    std::sort(done.unaligned.begin(), done.unaligned.end());
    done.why = why;
    return done;
  };
  std::vector<TableRead> tables;
  try {
    for (const AllTerritoryTable& table : kAllTerritoryTables) {
      TableRead t = readTable(dataFolder, table);
      if (t.present) tables.push_back(std::move(t));
    }
  } catch (const std::exception& e) {
    // What a table holds cannot be told: every territory stays as it is.
    return allUnaligned(e.what());
  }
  if (tables.empty()) return done;
  std::set<std::string> unaligned;
  for (const TerritoryRowsWanted& w : wanted) {
    OpenedVersion version;
    std::vector<Rows> rows;
    try {
      rows = versionRows(dataFolder, w, tables, version);
    } catch (const std::exception& e) {
      unaligned.insert(w.code);
      if (done.why.empty()) done.why = e.what();
      continue;
    }
    for (std::size_t k = 0; k < tables.size(); ++k) {
      const auto held = tables[k].byCode.find(w.code);
      const std::vector<std::string_view> none;
      if ((held == tables[k].byCode.end() ? none : held->second.rows) != rows[k].rows)
        tables[k].replaced.emplace(w.code, std::vector<std::string>(rows[k].rows.begin(), rows[k].rows.end()));
    }
  }
  std::set<std::string> changed;
  for (TableRead& t : tables) {
    if (t.replaced.empty()) continue;
    bool written = false;
    try {
      platform::writeFileAtomic(t.file, rewritten(t));
      written = true;
    } catch (const std::exception& e) {
      if (done.why.empty()) done.why = e.what();
    }
    for (const auto& [code, rows] : t.replaced) (written ? changed : unaligned).insert(code);
  }
  for (const std::string& code : unaligned) changed.erase(code);
  done.changed.assign(changed.begin(), changed.end());
  done.unaligned.assign(unaligned.begin(), unaligned.end());
  return done;
}

}  // namespace velan::store
