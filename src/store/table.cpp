/*
 * Reads and writes the store's tables in a block format. A block holds two little-endian 32-bit
 * counts, the last field number and the record count, then, for each record from 1 and each field
 * from 0, a 16-bit length and that many cp1250 bytes. BlockReader hands out the bytes and throws
 * TableError through damaged() whenever fewer remain than asked. readHeader judges every block
 * before readBody, skipBody or the marks filter walks it, so every read path refuses the same
 * damage. writeBlock writes what readBody reads, and writeSection puts a code before a block so
 * that several sections can share one buffer.
 */
#include "store/table.h"

#include <cstdlib>
#include <cstring>

#include <sys/sysinfo.h>

#include "platform/atomic.h"
#include "platform/file_error.h"
#include "platform/prefault.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/read_limits.h"

namespace velan::store {

namespace {
// get() returns a reference to this for any cell outside the table, so the reference stays valid
// after the call.
const std::string kEmpty;

// No table of the store comes near this many fields; a larger count is a
// damaged header, not a reason to allocate.
constexpr int kMaxLastField = 65535;

// Every short read in this file ends here; readTableBytes catches it to name the file and give a
// more exact reason.
[[noreturn]] void damaged() { throw TableError("Poškozený soubor tabulky: blok je kratší, než uvádí jeho hlavička."); }

// Written little-endian whatever the host, as readInt32 reads it back.
void putInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  out.append(b, 4);
}

void putUInt16(std::string& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.append(b, 2);
}

// Reads the body of a block with header (F, R) into table; `wanted` (when
// not empty) marks the decoded columns.
void readBody(BlockReader& in, Table& table, int lastField, int records, const std::vector<char>* wanted) {
  table.dimension(lastField, records);
  for (int r = 1; r <= records; ++r)
    for (int f = 0; f <= lastField; ++f) {
      const std::uint16_t len = in.readUInt16();
      if (len == 0) continue;
      const std::string_view bytes = in.readBytes(len);
      if (!wanted || (*wanted)[f]) table.at(f, r) = platform::cp1250ToUtf8(bytes);
    }
}

void skipBody(BlockReader& in, int lastField, int records) {
  // Field by field by their lengths, as readBody reads them: a length or a
  // field that the bytes left do not hold is damage.
  const std::string_view rest = in.rest();
  const auto* const begin = reinterpret_cast<const unsigned char*>(rest.data());
  const auto* const end = begin + rest.size();
  const auto* p = begin;
  // Counted in 64 bits: a record count near INT32_MAX times 65536 fields would overflow an int.
  const std::int64_t fields = static_cast<std::int64_t>(records) * (static_cast<std::int64_t>(lastField) + 1);
  for (std::int64_t i = 0; i < fields; ++i) {
    if (end - p < 2) damaged();
    const std::size_t n = static_cast<std::size_t>(p[0]) | (static_cast<std::size_t>(p[1]) << 8);
    p += 2;
    if (static_cast<std::size_t>(end - p) < n) damaged();
    p += n;
  }
  // The reader moves past exactly the bytes walked, so it stands at the block's end.
  in.seek(in.position() + static_cast<std::size_t>(p - begin));
}

// Reads the header; true when the block has data. An empty block's body is
// skipped. Negative counts mark a damaged block.
bool readHeader(BlockReader& in, int& lastField, int& records) {
  lastField = in.readInt32();
  records = in.readInt32();
  if (lastField < 0 || records < 0 || lastField > kMaxLastField) damaged();
  // A block with no field past 0 or no record reads as empty, but its fields are still walked
  // over. With lastField 0 and 3 records, three single fields are skipped, and the reader stands
  // past the block.
  if (lastField < 1 || records < 1) {
    skipBody(in, lastField, records);
    return false;
  }
  // Every field takes at least its two length bytes.
  const std::uint64_t minimum = static_cast<std::uint64_t>(records) * (static_cast<std::uint64_t>(lastField) + 1) * 2;
  if (minimum > in.size() - in.position()) damaged();
  return true;
}

// Fields named in `columns` get 1 and all others 0; a list that names none leaves every column
// undecoded.
std::vector<char> columnMask(std::string_view columns, int lastField) {
  std::vector<char> mask(static_cast<std::size_t>(lastField) + 1, 0);
  for (int c : parseColumnList(columns, lastField)) mask[c] = 1;
  return mask;
}
}  // namespace

Table Table::emptyTable() {
  Table t;
  t.dimension(0, 0);
  return t;
}

// Takes last indexes, not counts: dimension(5, 10) makes 6 fields by 11 records, record 0
// included, and every cell is reset to empty.
void Table::dimension(int lastField, int lastRecord) {
  fields_ = lastField + 1;
  records_ = lastRecord + 1;
  const std::size_t n = static_cast<std::size_t>(fields_) * records_;
  // Below 1 MiB of string objects, a plain assign is used.
  if (n * sizeof(std::string) < (std::size_t{1} << 20)) {
    cells_.assign(n, std::string());
    return;
  }
  // A large table: its fresh memory is mapped in one call before the cells
  // are made, not one page fault at a time.
  std::vector<std::string> fresh;
  fresh.reserve(n);
  platform::prefaultMemory(fresh.data(), n * sizeof(std::string));
  fresh.resize(n);
  cells_ = std::move(fresh);
}

// shrink_to_fit gives the memory back, not just the cells.
void Table::erase() {
  fields_ = records_ = 0;
  cells_.clear();
  cells_.shrink_to_fit();
}

const std::string& Table::get(int field, int record) const {
  if (field < 0 || field >= fields_ || record < 0 || record >= records_) return kEmpty;
  return at(field, record);
}

// Appends one record of empty cells and returns its index, so after dimension(f, 0) the first call
// returns 1.
int Table::addRecord() {
  cells_.resize(cells_.size() + fields_);
  return records_++;
}

// Keeps the field count; records past the new last one are dropped, and new ones are empty.
void Table::resizeRecords(int lastRecord) {
  records_ = lastRecord + 1;
  cells_.resize(static_cast<std::size_t>(fields_) * records_);
}

std::int32_t BlockReader::readInt32() {
  // The second test catches a position already past the end, where the unsigned subtraction in the
  // first would wrap.
  if (data_.size() - pos_ < 4 || pos_ > data_.size()) damaged();
  std::uint32_t u;
  std::memcpy(&u, data_.data() + pos_, 4);  // little-endian host
  pos_ += 4;
  return static_cast<std::int32_t>(u);
}

std::uint16_t BlockReader::readUInt16() {
  if (pos_ > data_.size() || data_.size() - pos_ < 2) damaged();
  const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
  pos_ += 2;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::string_view BlockReader::readBytes(std::size_t n) {
  if (pos_ > data_.size() || data_.size() - pos_ < n) damaged();
  const std::string_view v = data_.substr(pos_, n);
  pos_ += n;
  return v;
}

// Items are split at commas and trimmed. Each is either the last-field token or a whole decimal
// from 0 to lastField; anything else, empty items included, is dropped without error. Example: "0,
// 3,x,99" with lastField 5 gives {0, 3}, and duplicates stay.
std::vector<int> parseColumnList(std::string_view list, int lastField) {
  std::vector<int> cols;
  std::size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string item = platform::trim(list.substr(start, end - start));
    if (item == kLastFieldToken) {
      cols.push_back(lastField);
    } else if (!item.empty()) {
      char* stop = nullptr;
      const long v = std::strtol(item.c_str(), &stop, 10);
      if (stop && *stop == '\0' && v >= 0 && v <= lastField) cols.push_back(static_cast<int>(v));
    }
    start = end + 1;
  }
  return cols;
}

// Returns false for an empty block, leaving table untouched.
bool readBlock(BlockReader& in, Table& table) {
  int lastField, records;
  if (!readHeader(in, lastField, records)) return false;
  readBody(in, table, lastField, records, nullptr);
  return true;
}

bool readBlockColumns(BlockReader& in, Table& table, std::string_view columns) {
  int lastField, records;
  if (!readHeader(in, lastField, records)) return false;
  const auto mask = columnMask(columns, lastField);
  readBody(in, table, lastField, records, &mask);
  return true;
}

// Always leaves table dimensioned, with no records when the block is empty.
void readBlockProceedingMarks(BlockReader& in, Table& table, std::string_view columns) {
  int lastField, records;
  if (!readHeader(in, lastField, records)) {
    table.dimension(lastField, 0);
    return;
  }
  const auto mask = columnMask(columns, lastField);
  table.dimension(lastField, 0);
  // Most records do not pass: they are walked by their field lengths and
  // only the passing ones are decoded.
  const std::string_view rest = in.rest();
  const auto* const begin = reinterpret_cast<const unsigned char*>(rest.data());
  const auto* const end = begin + rest.size();
  const auto* p = begin;
  std::vector<const unsigned char*> start(static_cast<std::size_t>(lastField) + 1);
  std::vector<std::size_t> length(static_cast<std::size_t>(lastField) + 1);
  for (int r = 1; r <= records; ++r) {
    for (int f = 0; f <= lastField; ++f) {
      if (end - p < 2) damaged();
      const std::size_t n = static_cast<std::size_t>(p[0]) | (static_cast<std::size_t>(p[1]) << 8);
      p += 2;
      if (static_cast<std::size_t>(end - p) < n) damaged();
      start[static_cast<std::size_t>(f)] = p;
      length[static_cast<std::size_t>(f)] = n;
      p += n;
    }
    // A record passes only when the block has a field 6, that field is empty, field 5 is not, and
    // field 2 or field 3 is not. A block with fewer than seven fields yields no records.
    const bool passes = lastField >= 6 && length[6] == 0 && length[5] != 0 && (length[2] != 0 || length[3] != 0);
    if (!passes) continue;
    const int k = table.addRecord();
    for (int f = 0; f <= lastField; ++f)
      if (mask[f] && length[static_cast<std::size_t>(f)] != 0)
        table.at(f, k) = platform::cp1250ToUtf8(
            {reinterpret_cast<const char*>(start[static_cast<std::size_t>(f)]), length[static_cast<std::size_t>(f)]});
  }
  in.seek(in.position() + static_cast<std::size_t>(p - begin));
}

void skipBlock(BlockReader& in) {
  // The header is judged as a read judges it: a block is walked over only
  // where it would be read.
  int lastField, records;
  if (readHeader(in, lastField, records)) skipBody(in, lastField, records);
}

std::string damagedTableText(const platform::Location& path, std::string_view why) {
  return "Soubor tabulky " + path.string() + " je poškozen: " + std::string(why) + ".";
}

// Returns false, with no error, when nothing stands at path. Links are refused, reading stops at
// kCommonTableReadLimit, and any file error becomes a TableError.
bool readTableFile(const platform::Location& path, Table& table) {
  if (!platform::fileExists(path)) return false;
  std::string data;
  try {
    data = platform::readFile(path, {platform::Links::Refuse, kCommonTableReadLimit});
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
  return readTableBytes(data, path, table);
}

bool readTableBytes(std::string_view data, const platform::Location& path, Table& table) {
  auto damagedFile = [&](const char* why) { return TableError(damagedTableText(path, why)); };
  if (data.size() < 8) throw damagedFile("chybí hlavička tabulky");
  BlockReader in(data);
  // The counts are read first so that a bad header is told apart from short records; the reader
  // then goes back to 0 for readHeader.
  const int lastField = in.readInt32(), records = in.readInt32();
  if (lastField < 0 || records < 0 || lastField > kMaxLastField) throw damagedFile("hlavička tabulky je neplatná");
  in.seek(0);
  bool any = false;
  try {
    int f, r;
    any = readHeader(in, f, r);
  } catch (const TableError&) {
    throw damagedFile("záznamy jsou kratší, než uvádí hlavička tabulky");
  }
  if (!any) {
    // A header without records: nothing may follow the records it names
    // (of a single-field block) or the header itself.
    if (!in.atEnd()) throw damagedFile("hlavička neuvádí žádné záznamy, ale za ní soubor pokračuje");
    table = Table::emptyTable();
    return false;
  }
  // Read into a local table, so the caller's table changes only when the whole file is sound.
  Table read;
  try {
    readBody(in, read, lastField, records, nullptr);
  } catch (const TableError&) {
    throw damagedFile("záznamy jsou kratší, než uvádí hlavička tabulky");
  }
  // Bytes after the last record make the file damaged.
  if (!in.atEnd()) throw damagedFile("za posledním záznamem následují další bajty");
  table = std::move(read);
  return true;
}

void writeBlock(std::string& out, const Table& table) {
  // A table that is not dimensioned, or that has no records, is written as a header with 0
  // records.
  if (!table.isDimensioned() || table.lastRecord() < 1) {
    putInt32(out, table.isDimensioned() ? table.lastField() : 0);
    putInt32(out, 0);
    return;
  }
  const int lastField = table.lastField();
  // Readers take a last field below 1 as an empty block, so a single-field table is stored as two
  // fields, with a zero length written after each record. Example: lastField 0 with 2 records
  // writes the header (1, 2), then each record's field followed by a 0.
  const int storedLast = lastField == 0 ? 1 : lastField;
  const int records = table.lastRecord();
  putInt32(out, storedLast);
  putInt32(out, records);
  for (int r = 1; r <= records; ++r) {
    for (int f = 0; f <= lastField; ++f) {
      const std::string& cell = table.at(f, r);
      if (cell.empty()) {
        putUInt16(out, 0);
        continue;
      }
      const std::string bytes = platform::utf8ToCp1250(cell);
      // The limit applies to the cp1250 bytes, so a cell's UTF-8 length alone does not decide it.
      if (bytes.size() > 32767)
        throw TableError("Text pole je delší než 32767 bajtů a nelze jej uložit.");
      putUInt16(out, static_cast<std::uint16_t>(bytes.size()));
      out += bytes;
    }
    if (storedLast != lastField) putUInt16(out, 0);
  }
}

// The whole table goes out in one block through writeFileAtomic, and file errors become
// TableError.
void writeTableFile(const platform::Location& path, const Table& table) {
  std::string out;
  writeBlock(out, table);
  try {
    platform::writeFileAtomic(path, out);
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

std::int64_t writeSection(std::string& out, std::int32_t code, const Table& table) {
  // Returns the 1-based offset of the code in out; on an empty out, that is 1.
  const auto position = static_cast<std::int64_t>(out.size()) + 1;
  putInt32(out, code);
  writeBlock(out, table);
  return position;
}

// Free memory and free swap in bytes (the counts times mem_unit); when sysinfo fails, both are
// given as 0.
std::string StavPameti() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return "pam: 0 swap: 0";
  const auto unit = static_cast<std::uint64_t>(info.mem_unit);
  return "pam: " + std::to_string(static_cast<std::uint64_t>(info.freeram) * unit) +
         " swap: " + std::to_string(static_cast<std::uint64_t>(info.freeswap) * unit);
}

}  // namespace velan::store
