/*
 * Reads and writes query files and their 124-byte section indexes. An index is 31 little-endian
 * int32 entries, each the 1-based position of a section's code word, or 0. Loaders place sections
 * either through the index (sectionSpans) or by a strict walk from the file's start
 * (walkSections). QueryFileWriter builds the file in memory, noting each section's position, and
 * writes the query file before its index. Whole-file readers map the file and do their work inside
 * readUnchanged. Platform FileErrors are rethrown as TableError carrying the same message.
 */
#include "store/query_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/atomic.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/values.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {
// The value's bits are stored least significant byte first: 258 becomes the bytes 02 01 00 00.
void putInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The reverse of putInt32: it builds from byte pos+3 down to pos, so 02 01 00 00 reads back as
// 258. The caller must make sure that pos+4 does not pass the end of `bytes`.
std::int32_t getInt32(std::string_view bytes, std::size_t pos) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[pos + i]);
  return static_cast<std::int32_t>(u);
}

// A missing file is named as missing before any read is tried. Otherwise the file is read with
// links refused and under the index read limit, and any FileError becomes a TableError.
std::string readWhole(const platform::Location& file) {
  if (!platform::fileExists(file)) throw TableError(platform::missingFileText(file));
  try {
    return platform::readFile(file, {platform::Links::Refuse, kSectionIndexReadLimit});
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

[[noreturn]] void indexMismatch(const platform::Location& queryFile) {
  throw TableError("Index sekcí neodpovídá souboru " + queryFile.string() + ".");
}

// Appends to the file name rather than replacing an extension: "a/v1" with ".out" gives
// "a/v1.out", and "a/v1.x" gives "a/v1.x.out".
platform::Location withExtension(const platform::Location& base, std::string_view ext) {
  return base.parent_path() / (base.filename().string() + std::string(ext));
}
}  // namespace

// --- SectionIndex ---

std::int32_t SectionIndex::position(int code) const {
  // A code outside 1..31 reads as 0, the same as an absent section, so callers may probe any code.
  if (code < 1 || code > kEntries) return 0;
  return entries_[static_cast<std::size_t>(code - 1)];
}

void SectionIndex::setPosition(int code, std::int32_t position) {
  // Unlike position(), an out-of-range code throws here instead of being passed over.
  if (code < 1 || code > kEntries) throw TableError("Neplatný kód sekce " + std::to_string(code) + ".");
  entries_[static_cast<std::size_t>(code - 1)] = position;
}

std::string SectionIndex::toBytes() const {
  std::string out;
  out.reserve(kBytes);
  // The 31 entries in code order, 4 bytes each, which makes 124 bytes.
  for (std::int32_t e : entries_) putInt32(out, e);
  return out;
}

SectionIndex SectionIndex::fromBytes(std::string_view bytes) {
  // Longer input is accepted and only its first 124 bytes are read; sectionIndexOfBytes is the one
  // that demands the exact length.
  if (bytes.size() < kBytes) throw TableError("Poškozený index sekcí: soubor je kratší než 124 bajtů.");
  SectionIndex index;
  for (int i = 0; i < kEntries; ++i) index.entries_[static_cast<std::size_t>(i)] = getInt32(bytes, 4 * i);
  return index;
}

std::vector<SectionSpan> sectionSpans(std::string_view bytes, const SectionIndex& index) {
  // Entries 15..31 must be 0, because a query file can hold only sections 1..14.
  for (int code = kLastSectionCode + 1; code <= SectionIndex::kEntries; ++code)
    if (index.position(code) != 0)
      throw TableError("index sekcí uvádí sekci " + std::to_string(code) + ", kterou soubor dotazu nemá");
  // Pairs of (position, code), sorted by position, so each section's span can end where the next
  // one begins.
  std::vector<std::pair<std::int64_t, int>> starts;
  for (int code = 1; code <= kLastSectionCode; ++code)
    if (const std::int32_t p = index.position(code); p != 0) starts.emplace_back(p, code);
  if (starts.empty()) throw TableError("index sekcí neuvádí žádnou sekci");
  std::sort(starts.begin(), starts.end());
  std::vector<SectionSpan> spans;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const auto [position, code] = starts[i];
    const std::string name(tableName(code));
    // There must be room for the 4-byte code word. With 10 bytes and position 7, 7+3 = 10 passes,
    // and the word is bytes 6..9 counted from 0.
    if (position < 1 || static_cast<std::uint64_t>(position) + 3 > bytes.size())
      throw TableError("končí před sekcí " + name + ", kterou uvádí index sekcí");
    // No bytes may stand before the first section.
    if (i == 0 && position != 1) throw TableError("index sekcí neuvádí sekci na začátku souboru");
    const auto at = static_cast<std::size_t>(position - 1);
    if (getInt32(bytes, at) != code) throw TableError("sekce " + name + " není tam, kde ji uvádí index sekcí");
    // The block ends at the next section's code word, or at the end of the file for the last
    // section. With sections at 1 and 41, the first block spans [4, 40).
    const std::size_t end = i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1].first - 1) : bytes.size();
    spans.push_back({code, at + 4, end});
  }
  return spans;
}

std::vector<SectionSpan> walkSections(std::string_view bytes) {
  std::vector<SectionSpan> spans;
  // Indexed by code (slot 0 is unused), so a code met twice is caught.
  std::array<bool, kLastSectionCode + 1> seen{};
  BlockReader in(bytes);
  while (!in.atEnd()) {
    const std::size_t at = in.position();
    if (bytes.size() - at < 4) {
      if (spans.empty()) break;  // the sections it lacks say what is wrong
      // A tail of 1 to 3 bytes after a whole section cannot be a code word.
      throw TableError("za poslední sekcí " + std::string(tableName(spans.back().code)) +
                       " následují další bajty");
    }
    const std::int32_t code = in.readInt32();
    if (code < 1 || code > kLastSectionCode)
      throw TableError("na bajtu " + std::to_string(at + 1) + " není kód sekce (1 až 14), ale " +
                       std::to_string(code));
    const std::string name(tableName(code));
    if (seen[static_cast<std::size_t>(code)]) throw TableError("sekce " + name + " je v něm dvakrát");
    seen[static_cast<std::size_t>(code)] = true;
    try {
      // The error from skipBlock is replaced by one that names the section.
      skipBlock(in);
    } catch (const TableError&) {
      throw TableError("sekce " + name + " je poškozena nebo neúplná");
    }
    // The block starts after the code word and ends where skipBlock left the cursor, so
    // consecutive spans leave no gap.
    spans.push_back({code, at + 4, in.position()});
  }
  // Checked only after the walk, since the sections may come in any order.
  for (int code = 1; code <= kLastSectionCode; ++code)
    if (sectionWrittenWhenEmpty(code) && !seen[static_cast<std::size_t>(code)])
      throw TableError("chybí v něm sekce " + std::string(tableName(code)));
  return spans;
}

std::vector<SectionSpan> placeSections(std::string_view bytes, const std::optional<SectionIndex>& index) {
  return index ? sectionSpans(bytes, *index) : walkSections(bytes);
}

SectionIndex sectionIndexOfBytes(std::string_view bytes, const std::filesystem::path& shown) {
  // Unlike fromBytes, any length other than 124 is refused, longer as well as shorter.
  if (bytes.size() != SectionIndex::kBytes)
    throw TableError("Index sekcí " + shown.string() + " je poškozen: má " +
                     platform::countedNoun(static_cast<std::int64_t>(bytes.size()), "bajt", "bajty", "bajtů") +
                     " místo 124.");
  return SectionIndex::fromBytes(bytes);
}

SectionIndex readSectionIndex(const platform::Location& file) {
  const std::string bytes = readWhole(file);
  // Only a short file is refused here; a longer one is read by its first 124 bytes.
  if (bytes.size() < SectionIndex::kBytes)
    throw TableError("Poškozený index sekcí " + file.string() + ": soubor je kratší než 124 bajtů.");
  return SectionIndex::fromBytes(bytes);
}

OpenedVersion openVersion(const platform::Folder& territory, const std::string& query,
                          const std::optional<std::string>& index, platform::MappedFile::Pages pages) {
  OpenedVersion v;
  if (index) {
    // The index is read first, so an index that is not whole throws before the query file is
    // opened.
    const platform::Location at = territory / *index;
    v.index = sectionIndexOfBytes(platform::readFile(at, {platform::Links::Refuse, kSectionIndexReadLimit}), at.path());
  }
  const platform::Location file = territory / query;
  const int fd = platform::openBelow(territory, query, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  // errno is taken right after the open, before any later call can overwrite it; checkedForReading
  // then decides from fd and error.
  const int error = fd < 0 ? errno : 0;
  v.query = std::make_unique<const platform::MappedFile>(
      platform::checkedForReading(fd, error, file, platform::Links::Refuse, kQueryFileReadLimit), file, pages,
      platform::MappedFile::Writes::ByRename);
  return v;
}

void writeSectionIndex(const platform::Location& file, const SectionIndex& index) {
  try {
    platform::writeFileAtomic(file, index.toBytes());
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

// --- QueryFileWriter ---

void QueryFileWriter::addSection(int code, const Table& table) {
  if (code < 1 || code > kLastSectionCode) throw TableError("Neplatný kód sekce " + std::to_string(code) + ".");
  // Relies on a recorded position being nonzero once its section has been written.
  if (index_.position(code) != 0)
    throw TableError("Sekce " + std::to_string(code) + " je v souboru dotazu dvakrát.");
  const std::int64_t position = writeSection(bytes_, code, table);
  // The check keeps every recorded position within int32, whose limit is 2147483647.
  if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw TableError("Soubor dotazu je příliš velký (přes 2 GiB).");
  index_.setPosition(code, static_cast<std::int32_t>(position));
}

void QueryFileWriter::write(const platform::Location& queryFile,
                            const platform::Location& sectionIndexFile) const {
  try {
    platform::writeFileAtomic(queryFile, bytes_);
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
  writeSectionIndex(sectionIndexFile, index_);
}

// --- QueryFileReader ---

QueryFileReader::QueryFileReader(std::string bytes)
    : owned_(std::make_unique<const std::string>(std::move(bytes))), bytes_(*owned_), cursor_(bytes_) {}

// bytes_ views the mapping, and cursor_ views bytes_; the members are declared in that order, so
// each is built after the one it refers to.
QueryFileReader::QueryFileReader(std::unique_ptr<const platform::MappedFile> file)
    : mapped_(std::move(file)), bytes_(mapped_->bytes()), cursor_(bytes_) {}

QueryFileReader QueryFileReader::open(const platform::Location& file) {
  // A missing file gets the missing-file message rather than an open error.
  if (!platform::fileExists(file)) throw TableError(platform::missingFileText(file));
  try {
    // The store holds regular files only: a link in its place is refused.
    // Its files are replaced by rename, never written in place.
    return QueryFileReader(std::make_unique<const platform::MappedFile>(
        platform::openForReading(file, platform::Links::Refuse, kQueryFileReadLimit), file,
        platform::MappedFile::Pages::Whole,
        platform::MappedFile::Writes::ByRename));
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

QueryFileReader QueryFileReader::open(const platform::Folder& folder, const std::string& name) {
  const std::filesystem::path shown = folder.path() / name;
  const int fd = platform::openBelow(folder, name, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  const int error = fd < 0 ? errno : 0;
  // Only ENOENT is reported as a missing file; other open errors go to checkedForReading, and its
  // FileError is turned into a TableError below.
  if (error == ENOENT) throw TableError(platform::missingFileText(folder / name));
  try {
    return QueryFileReader(std::make_unique<const platform::MappedFile>(
        platform::checkedForReading(fd, error, folder / name, platform::Links::Refuse, kQueryFileReadLimit),
        folder / name,
        platform::MappedFile::Pages::Whole, platform::MappedFile::Writes::ByRename));
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

QueryFileReader QueryFileReader::openCopy(platform::Descriptor file, const platform::Location& shown) {
  try {
    return QueryFileReader(std::make_unique<const platform::MappedFile>(
        file.release(), shown, platform::MappedFile::Pages::Whole, platform::MappedFile::Writes::Never));
  } catch (const platform::FileError& e) {
    throw TableError(e.what());
  }
}

void QueryFileReader::checkUnchanged() const {
  // A reader over bytes held in memory has no mapping and never changes, so the check is skipped.
  if (mapped_ && !mapped_->unchanged())
    throw TableError("Soubor " + mapped_->path().string() + " se během čtení změnil nebo přestal být dostupný.");
}

int QueryFileReader::nextSection() {
  // If the caller read the block, the cursor has already moved past it; only a block left unread,
  // with the cursor still at its start, is skipped here.
  if (pendingBlock_ != std::string::npos && cursor_.position() == pendingBlock_) skipBlock(cursor_);
  pendingBlock_ = std::string::npos;
  // Every code word counts toward kMaxSections, a 0 included, so at most 15 words are read.
  if (codeWords_ >= kMaxSections || cursor_.atEnd()) return 0;
  const std::int32_t code = cursor_.readInt32();
  ++codeWords_;
  // A code word 0 ends the sections and leaves no pending block.
  if (code == 0) return 0;
  pendingBlock_ = cursor_.position();
  return code;
}

int QueryFileReader::sectionAt(std::int64_t position) {
  if (position < 1 || static_cast<std::uint64_t>(position) > bytes_.size())
    throw TableError("Pozice sekce " + std::to_string(position) + " leží mimo soubor dotazu.");
  // Position is 1-based, so position 1 seeks to byte 0.
  cursor_.seek(static_cast<std::size_t>(position - 1));
  const std::int32_t code = cursor_.readInt32();
  // Marks the block as pending, so a following nextSection() skips it if it is left unread.
  pendingBlock_ = cursor_.position();
  return code;
}

// --- whole-file readers ---

std::map<int, Table> readQuerySections(const platform::Location& queryFile) {
  QueryFileReader reader = QueryFileReader::open(queryFile);
  std::map<int, Table> sections;
  reader.readUnchanged([&] {
    while (const int code = reader.nextSection()) {
      // nextSection() skips the block of a section that is passed over.
      if (code < 1 || code > kLastSectionCode) continue;
      Table& table = sections[code];
      // Reset before reading, so a code met twice keeps only its last block.
      table = Table::emptyTable();
      readBlock(reader.block(), table);
    }
  });
  return sections;
}

namespace {
// Reads the sections `codes` through the index in file order; `target` maps a
// code to the table that receives it.
template <class Target>
void readThroughIndex(const platform::Location& queryFile, const platform::Location& indexFile,
                      std::span<const int> codes, Target target) {
  // The index is read before the query file is opened, so a bad index is the error reported first.
  const SectionIndex index = readSectionIndex(indexFile);
  std::vector<std::pair<std::int32_t, int>> wanted;  // (position, code)
  for (int code : codes)
    if (const std::int32_t pos = index.position(code); pos != 0) wanted.emplace_back(pos, code);
  // Opened also when every section is absent, so a missing file is reported.
  QueryFileReader reader = QueryFileReader::open(queryFile);
  // Sorted by position, so the mapped file is read front to back.
  std::sort(wanted.begin(), wanted.end());
  reader.readUnchanged([&] {
    for (const auto& [pos, code] : wanted) {
      // The index and the file must agree at every position that is read.
      if (reader.sectionAt(pos) != code) indexMismatch(queryFile);
      readBlock(reader.block(), target(code));
    }
  });
}
}  // namespace

std::map<int, Table> readSectionsByIndex(const platform::Location& queryFile,
                                         const platform::Location& sectionIndexFile,
                                         std::span<const int> codes) {
  std::map<int, Table> sections;
  // Filled with empty tables first, so a section the index marks absent still appears.
  for (int code : codes) sections[code] = Table::emptyTable();
  readThroughIndex(queryFile, sectionIndexFile, codes, [&](int code) -> Table& { return sections[code]; });
  return sections;
}

void NactiVerziStat(const platform::Location& indexBase, const platform::Location& queryBase,
                    Table& matTabPAR, Table& matTabBUD, Table& matTabTEL, Table& matTabVLA) {
  matTabPAR = Table::emptyTable();
  matTabBUD = Table::emptyTable();
  matTabTEL = Table::emptyTable();
  matTabVLA = Table::emptyTable();
  static constexpr std::array<int, 4> kCodes = {table_no::PAR, table_no::BUD, table_no::TEL, table_no::VLA};
  // The two paths are built by appending ".out" and ".sek" to the bases.
  readThroughIndex(withExtension(queryBase, ".out"), withExtension(indexBase, ".sek"), kCodes,
                   [&](int code) -> Table& {
                     switch (code) {
                       case table_no::PAR: return matTabPAR;
                       case table_no::BUD: return matTabBUD;
                       case table_no::TEL: return matTabTEL;
                       // Only the four codes in kCodes are ever asked for, so any code other than
                       // PAR, BUD or TEL here is VLA.
                       default: return matTabVLA;
                     }
                   });
}

}  // namespace velan::store
