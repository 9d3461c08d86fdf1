#pragma once
// What the version writer reads: the records that phases 1 and 2 of the
// import hand over, block by block and territory by territory. A record is
// the F + 1 fields of its block in the block's field order, each as the code
// page 1250 bytes that a table block stores (numbers as their characters,
// dates as their ten characters, texts mapped), which the query file keeps.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_layout.h"

namespace velan::import {

// Table numbers of the blocks (also the section codes of a query file), as
// the store numbers its tables (store/store_layout.h).
enum TableNo : int {
  kPAR = store::table_no::PAR, kBUD = store::table_no::BUD, kRZO = store::table_no::RZO,
  kJED = store::table_no::JED, kBDP = store::table_no::BDP, kOPSUB = store::table_no::OPSUB,
  kVLA = store::table_no::VLA, kTEL = store::table_no::TEL, kJPV = store::table_no::JPV,
  kLISTIN = store::table_no::LISTIN, kLDU = store::table_no::LDU, kRL = store::table_no::RL,
  kRIZENI = store::table_no::RIZENI, kOBJRIZ = store::table_no::OBJRIZ, kRIZKU = store::table_no::RIZKU,
  kMAPLIS = store::table_no::MAPLIS
};

// The fields of some records, one after another: their bytes in one text
// and the end of every field in it.
struct PartBuffer {
  std::string text;
  std::vector<std::uint32_t> ends;
  void clear() {
    text.clear();
    ends.clear();
  }
  // Appends one field.
  void add(std::string_view bytes) {
    text.append(bytes);
    ends.push_back(static_cast<std::uint32_t>(text.size()));
  }
};

// One territory's records of one block, in block order.
struct PartRecords {
  int lastField = -1;                         // F; -1 when the file had no such block
  std::shared_ptr<const PartBuffer> buffer;   // (F + 1) fields a record

  std::size_t size() const {
    return lastField < 0 || !buffer ? 0 : buffer->ends.size() / (static_cast<std::size_t>(lastField) + 1);
  }
  bool empty() const { return size() == 0; }
  // Field f of record i (0-based); empty text beyond the last field.
  std::string_view at(std::size_t i, int f) const {
    if (f < 0 || f > lastField) return {};
    const std::size_t k = i * (static_cast<std::size_t>(lastField) + 1) + static_cast<std::size_t>(f);
    const std::uint32_t begin = k == 0 ? 0 : buffer->ends[k - 1];
    return std::string_view(buffer->text).substr(begin, buffer->ends[k] - begin);
  }
};

// The reader and territory split as the version writer sees them.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Records of block `table` (1 to 14) that belong to territory `code`
  // (six digits).
  virtual PartRecords part(int table, std::string_view code) const = 0;
  // Every record of block `table` (the map sheets, 17).
  virtual PartRecords whole(int table) const = 0;
};

// A source held in memory, filled record by record: small imports and tests.
class MemorySource : public RecordSource {
 public:
  // Declares block `table` with its last field index (records are cut or
  // padded to it).
  void declare(int table, int lastField);
  // Adds a record of block `table` (code page 1250 fields) belonging to the
  // listed territories; an empty list means every territory.
  void add(int table, const std::vector<std::string>& fields, const std::vector<std::string>& territories = {});

  PartRecords part(int table, std::string_view code) const override;
  PartRecords whole(int table) const override;

 private:
  struct Block {
    int lastField = -1;
    std::vector<std::vector<std::string>> records;
    std::vector<std::vector<std::string>> territories;
  };
  PartRecords collect(int table, std::string_view code, bool all) const;
  std::map<int, Block> blocks_;
};

}  // namespace velan::import
