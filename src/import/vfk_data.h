#pragma once
// Everything phase 1 of the import read from one exchange file (VfkReader,
// import/vfk_reader.h): the 21 known blocks (import/vfk_block.h), the
// header's version id and territory filter, and the code-list blocks as the
// text of "cisel1.dat". Nothing is written to a file until the caller asks
// for it (writeCodeListFile), after the whole import has been accepted.
//
// Data layout (chosen for speed and a peak memory well under the file size):
//  - The file is mapped into memory (or handed over as bytes). A record is
//    kept as the position and length of its data line, not as strings. Lines
//    that had to be rebuilt (continuation lines joined, Ctrl-Z bytes dropped)
//    are copied into a side buffer and the record points there.
//  - Every record is parsed and checked completely while it is read (field
//    count, quotes, field length, dates, key fields), so that later access
//    cannot fail; each block's IDs are checked when it ends
//    (VfkBlock::checkIds()), and so are the rows of a block without checked
//    IDs against each other (VfkBlock::endRows(), from the hashes that
//    VfkBlock::addRow() takes as each row is read);
//    a field is cut out of its line only when it is asked for.
//  - The columns that the territory split and the key look-ups need are kept
//    as exact keys (vfk_keys.h), one array per column.
//  - Text is decoded when a field is asked for: UTF-8 files as they are,
//    code page 1250 and ISO 8859-2 files through a byte table. Pages of the
//    mapped file that were read are given back to the system as the reading
//    goes on and again after it; they come back from the file when a field
//    is asked for. A file that shrinks, goes away or is changed meanwhile is
//    a read error (checkUnchanged()), never a crash: its lost pages read as
//    zeros, and whoever reads records checks the file before anything read
//    is kept or reported.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/vfk_block.h"
#include "import/vfk_keys.h"
#include "platform/folder.h"

namespace velan::import {

class VfkData {
 public:
  // The bytes of the input (import/vfk_file.h).
  struct Source;

  // The data of the input `source`; `fileName` is used in the texts.
  VfkData(std::string fileName, std::unique_ptr<Source> source);
  ~VfkData();
  VfkData(const VfkData&) = delete;
  VfkData& operator=(const VfkData&) = delete;

  // Block by number (1..21).
  const VfkBlock& block(int number) const { return blocks_.at(static_cast<std::size_t>(number)); }
  VfkBlock& block(int number) { return blocks_.at(static_cast<std::size_t>(number)); }

  const std::string& fileName() const { return fileName_; }
  // Version id yymmdd from "&HVYTVORENO" / "&HPLATNOST" (the later line wins).
  const std::string& versionId() const { return versionId_; }
  VfkEncoding encoding() const { return encoding_; }
  // "&HVERZE" (format version, such as "3.2" or "6.0"), empty when missing.
  const std::string& formatVersion() const { return formatVersion_; }
  // Territory filter of the header ("&HKATUZE"): the codes joined by ",".
  const std::string& territoryFilter() const { return filterText_; }
  // Lines of the code-list blocks in code page 1250 between the head line
  // and the end line "&K" (store::importedCodeListText), each ended by
  // CR LF: the content of "cisel1.dat".
  std::string codeListText() const;
  // Writes `folder`/"cisel1.dat" (replacing an older one atomically).
  void writeCodeListFile(const platform::Location& folder) const;
  // The bytes of the input, and their number.
  std::string_view bytes() const { return bytes_; }
  std::uint64_t inputSize() const { return bytes_.size(); }

  const KeyPool& keys() const { return *keys_; }
  KeyPool& keys() { return *keys_; }

  // What the reader found in the header.
  void setEncoding(VfkEncoding encoding) { encoding_ = encoding; }
  void setVersionId(std::string id) { versionId_ = std::move(id); }
  void setFormatVersion(std::string version) { formatVersion_ = std::move(version); }
  void setTerritoryFilter(std::string filter) { filterText_ = std::move(filter); }
  // Appends a line of a code-list block, in the input's encoding, to the
  // text of "cisel1.dat".
  void addCodeListLine(std::string_view line);

  // Where the line of a record is kept: a line of the input (a view into
  // bytes()) as its offset in the input; a line that was rebuilt as a copy
  // in memory, its place marked apart (inMemory()).
  std::uint64_t keepLine(std::string_view line, bool rebuilt) {
    if (!rebuilt) return static_cast<std::uint64_t>(line.data() - bytes_.data());
    const std::uint64_t place = kSideBit | side_.size();
    side_ += line;
    return place;
  }
  std::string_view line(std::uint64_t place, std::uint32_t length) const;
  // Copies the lines of these records of a block (in block order) into
  // memory, read past the mapping, those close together in one read; the
  // phase-3 reader (SplitSource) asks for it once, before it reads the
  // records, for those it reads for many territories. Lines are no longer
  // taken as views into memory once this was called.
  void keepInMemory(int block, std::span<const std::uint32_t> records);
  static bool inMemory(std::uint64_t place) { return (place & kSideBit) != 0; }
  // The number (from 1) of the input's line that starts at `offset`.
  std::uint32_t lineNumberAt(std::uint64_t offset) const;

  // Gives the pages of a mapped file back to the system; they are read again
  // from the file when a field is asked for. Without a range: all of them.
  void releasePages() const;
  void releasePages(std::uint64_t from, std::uint64_t to) const;
  // Maps the pages of a range of the file in one call (a hint).
  void holdPages(std::uint64_t from, std::uint64_t to) const;

  // Throws VfkError ("Soubor … se během importu změnil nebo přestal být
  // dostupný.") when the file shrank, went away or was changed since it was
  // mapped, or a line kept in memory could not be read from it: records read
  // from it are then not the file's. Checked at the
  // end of the reading, before any error of the reading is reported, and
  // after every read of records afterwards (vfk_source.h).
  void checkUnchanged() const;

 private:
  // The top bit of a record's line place: the line lies in side_.
  static constexpr std::uint64_t kSideBit = std::uint64_t{1} << 63;

  std::unique_ptr<Source> source_;
  std::string_view bytes_;
  std::string side_;  // rebuilt lines
  bool readFailed_ = false;  // a line kept in memory could not be read
  std::vector<VfkBlock> blocks_;
  std::unique_ptr<KeyPool> keys_;
  std::string fileName_, versionId_, formatVersion_, filterText_, codeList_;
  VfkEncoding encoding_ = VfkEncoding::Latin2;
};

// Inline: it runs for every record of the file.
[[gnu::always_inline]] inline void VfkBlock::addRecord(std::uint64_t place, std::uint32_t length, std::uint32_t lineNumber,
                                                      const KeyValue* keys) {
  if (size() >= 0xFFFFFFF0u) tooManyRecords();
  lineOffset_.push_back(place);
  lineLength_.push_back(length);
  if (VfkData::inMemory(place)) rebuiltLineNumber_.emplace(static_cast<std::uint32_t>(size() - 1), lineNumber);
  for (std::size_t k = 0; k < keyColumns_.size(); ++k) keys_[k].push_back(keys[k]);
}

}  // namespace velan::import
