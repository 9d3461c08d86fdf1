#include "results/all_territory_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_messages.h"
#include "platform/reading.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/catalogue.h"
#include "store/columns.h"
#include "store/places.h"
#include "store/read_limits.h"
#include "store/store_layout.h"

namespace velan::results {

namespace {

using O = store::col::OPSUB;

// The longest field the table format stores.
constexpr std::size_t kMaxField = 32767;
// Fields read at once: a whole record, the two fields a wider record may
// have more, and the first fields of the record after it.
constexpr std::size_t kMaxSpan = (AllTerritoryReader::kOpsubFields + 2 + O::CHAROS_KOD + 1) * (kMaxField + 2);

std::int32_t int32At(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
                                   (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24));
}

bool isTerritoryCode(std::string_view s) { return s.size() == 6 && platform::isDigits(s); }

// What the first fields read at a place are: 1 a record, 2 the record that
// marks the end of the data, 0 neither.
int shapeOf(AllTerritoryKind kind, const std::vector<std::string_view>& f) {
  if (kind == AllTerritoryKind::Bdp) return isTerritoryCode(f[0]) ? 1 : 0;
  if (isTerritoryCode(f[O::KATUZE_KOD])) return 1;
  const bool mark = f[O::ID].empty() && f[O::KATUZE_KOD].empty() && f[O::OPSUB_TYPE].empty() && f[O::CHAROS_KOD].empty();
  return mark ? 2 : 0;
}

}  // namespace

namespace {
// The version of the kind's newest table in the open data folder.
std::optional<std::string> versionIn(const platform::Folder& data, AllTerritoryKind kind) {
  std::string version;
  if (!store::VyberPoslVerziAll(data.here(), static_cast<int>(kind), version)) return std::nullopt;
  return version;
}

// The file to read of the store's table `source`: itself, or in server
// mode its local copy.
platform::Location fileToRead(const store::Places& places, const platform::Location& source, bool copyAgain) {
  if (!places.serverMode()) return source;
  try {
    return store::refreshCacheCopy(source, places.cache(), store::kAllTerritoryTableReadLimit, copyAgain);
  } catch (const std::exception& e) {
    throw AllTerritoryError(e.what());
  }
}
}  // namespace

std::optional<std::string> allTerritoryVersion(const store::Places& places, AllTerritoryKind kind) {
  // The store reached afresh, as every command reaches it.
  try {
    return versionIn(places.data(), kind);
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
}

std::optional<std::string> checkedAllTerritoryVersion(const store::Places& places, AllTerritoryKind kind,
                                                      platform::Dialogs& dialogs) {
  platform::Folder data;
  try {
    data = places.data();
  } catch (const platform::FileError& e) {
    dialogs.message(e.what());
    return std::nullopt;
  }
  auto version = versionIn(data, kind);
  if (!version)
    dialogs.message(platform::missingFileText(store::allTerritoryTablePath(data.here(), static_cast<int>(kind), "")));
  return version;
}

platform::Location allTerritoryFileToRead(const store::Places& places, AllTerritoryKind kind, std::string_view version,
                                          bool copyAgain) {
  return fileToRead(places, allTerritoryTableInStore(places, kind, version), copyAgain);
}

namespace {
// The kind's table `version` in the open data folder. Throws
// AllTerritoryError when it is missing.
platform::Location tableIn(const platform::Folder& data, AllTerritoryKind kind, std::string_view version) {
  const platform::Location source = store::allTerritoryTablePath(data.here(), static_cast<int>(kind), version);
  if (!platform::fileExists(source)) throw AllTerritoryError(platform::missingFileText(source));
  return source;
}

// Reads the store's table `source` with `read`: in place, or in server mode
// its local copy, copied again once where it alone is damaged.
void readTable(const store::Places& places, const platform::Location& source,
               const std::function<void(const platform::Location&)>& read) {
  const platform::Location file = fileToRead(places, source, false);
  if (!places.serverMode()) {
    read(file);
    return;
  }
  try {
    read(file);
    return;
  } catch (const AllTerritoryError& copyDamaged) {
    // The copy may be the only damaged one: it is copied again once.
    try {
      fileToRead(places, source, true);
    } catch (const AllTerritoryError& e) {
      throw AllTerritoryError(std::string(copyDamaged.what()) + "\r\n" + e.what());
    }
  }
  try {
    read(file);
  } catch (const AllTerritoryError& e) {
    // The copy holds the store's bytes now: the store's table is damaged.
    std::string text = e.what();
    const std::string copy = file.string();
    for (std::size_t at = text.find(copy); at != std::string::npos; at = text.find(copy, at + 1))
      text.replace(at, copy.size(), source.string());
    throw AllTerritoryError(text);
  }
}
}  // namespace

platform::Location allTerritoryTableInStore(const store::Places& places, AllTerritoryKind kind,
                                            std::string_view version) {
  // The store reached afresh, as every command reaches it.
  try {
    return tableIn(places.data(), kind, version);
  } catch (const AllTerritoryError&) {
    throw;
  } catch (const std::exception& e) {
    throw AllTerritoryError(e.what());
  }
}

void readAllTerritoryTable(const DataView& view, AllTerritoryKind kind, std::string_view version,
                           const std::function<void(const platform::Location&)>& read,
                           const std::function<void(const platform::Folder&)>& fromState) {
  const std::shared_ptr<const store::Places> held = view.places();
  if (!held) throw std::logic_error("readAllTerritoryTable: a data view without a store");
  const store::Places& places = *held;
  // The table, and what `fromState` reads, of one state of the store: where
  // the read failed because an import swapped the store meanwhile, all is
  // read again in the state that now stands (Places::readStore).
  try {
    places.readStore([&](const platform::Folder& data) {
      if (fromState) fromState(data);
      readTable(places, tableIn(data, kind, versionIn(data, kind).value_or(std::string(version))), read);
    });
  } catch (const AllTerritoryError&) {
    throw;
  } catch (const std::exception& e) {
    throw AllTerritoryError(e.what());
  }
}

AllTerritoryReader::AllTerritoryReader(const platform::Location& file, AllTerritoryKind kind, std::size_t bufferBytes)
    : file_(file), kind_(kind), maxBuffer_(std::max(bufferBytes, kMaxSpan)) {
  // A table of the store (or its cache copy): never through a link, and a
  // named pipe in its place is refused without waiting.
  try {
    fd_ = platform::openForReading(file_, platform::Links::Refuse, store::kAllTerritoryTableReadLimit);
  } catch (const platform::FileError& e) {
    throw AllTerritoryError(e.what());
  }
  buf_.resize(std::max<std::size_t>(bufferBytes, 64));
  while (end_ < 8 && refill()) {
  }
  if (end_ < 8) fail("je poškozen: chybí hlavička tabulky.");
  int last = int32At(buf_.data());
  const std::int32_t count = int32At(buf_.data() + 4);
  begin_ = 8;
  if (last < 0 || count < 0) fail("je poškozen: hlavička tabulky je neplatná.");
  if (count == 0) {
    // A header without records is the whole table: bytes after it are
    // records that a damaged header hides.
    if (bytesFollow()) fail("je poškozen: hlavička neuvádí žádné záznamy, ale za ní soubor pokračuje.");
    return;
  }
  if (kind_ == AllTerritoryKind::Bdp) {
    if (last == 0) last = kBdpFields - 1;  // a header of an early writer
    if (last != kBdpFields - 1)
      fail("je poškozen: záznamy tabulky mají " + platform::countedNoun(last + 1, "pole", "pole", "polí") + ", očekává se " +
           std::to_string(kBdpFields) + ".");
    fixedWidth_ = kBdpFields;
  } else {
    if (last == 0) last = kOpsubFields - 1;
    if (last == kOpsubOldFields - 1) {
      fixedWidth_ = kOpsubOldFields;
    } else if (last == kOpsubFields - 1) {
      mayWiden_ = true;
    } else {
      fail("je poškozen: záznamy tabulky mají " + platform::countedNoun(last + 1, "pole", "pole", "polí") + ", očekává se " +
           std::to_string(kOpsubOldFields) + " nebo " + std::to_string(kOpsubFields) + ".");
    }
  }
  lastField_ = last;
  count_ = count;
}

AllTerritoryReader::~AllTerritoryReader() {
  if (fd_ >= 0) ::close(fd_);
}

void AllTerritoryReader::fail(const std::string& what) const {
  throw AllTerritoryError("Soubor " + file_.string() + " " + what);
}

bool AllTerritoryReader::refill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buf_.size()) {
    if (buf_.size() >= maxBuffer_) fail("je poškozen: záznam č. " + std::to_string(record_ + 1) + " nelze přečíst.");
    buf_.resize(std::min(maxBuffer_, buf_.size() * 2));
  }
  while (true) {
    const ssize_t n = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("nelze číst.");
    if (n == 0) eof_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
  }
}

AllTerritoryReader::Scan AllTerritoryReader::scan(std::size_t pos, int n, std::size_t& end,
                                                   std::vector<std::string_view>* out) const {
  if (out) out->clear();
  const char* b = buf_.data();
  std::size_t p = pos;
  for (int i = 0; i < n; ++i) {
    if (end_ - p < 2) return Scan::Short;
    const std::size_t len = static_cast<unsigned char>(b[p]) | (static_cast<std::size_t>(static_cast<unsigned char>(b[p + 1])) << 8);
    p += 2;
    if (len > kMaxField) return Scan::Bad;
    if (end_ - p < len) return Scan::Short;
    if (out) out->emplace_back(b + p, len);
    p += len;
  }
  end = p;
  return Scan::Done;
}

int AllTerritoryReader::recordAt(std::size_t pos, bool& endMark) const {
  endMark = false;
  std::vector<std::string_view> f;
  std::size_t end = 0;
  const int n = kind_ == AllTerritoryKind::Opsub ? O::CHAROS_KOD + 1 : 1;
  const Scan s = scan(pos, n, end, &f);
  if (s == Scan::Short) return eof_ ? 0 : -1;
  if (s == Scan::Bad) return 0;
  const int shape = shapeOf(kind_, f);
  endMark = shape == 2;
  return shape ? 1 : 0;
}

// The width of a "tt.d06" record whose 31 fields may be followed by two
// more: the one after which the next record begins (the end of the file
// for the last one). 0: more bytes are needed.
int AllTerritoryReader::decideWidth(std::size_t start) {
  std::size_t p31 = 0, p33 = 0;
  const Scan s31 = scan(start, kOpsubOldFields, p31, nullptr);
  if (s31 == Scan::Short) return 0;
  if (s31 == Scan::Bad) fail("je poškozen: záznam č. " + std::to_string(record_ + 1) + " nelze přečíst.");
  const Scan s33 = scan(p31, kOpsubFields - kOpsubOldFields, p33, nullptr);
  if (s33 == Scan::Short && !eof_) return 0;
  const bool fits33 = s33 == Scan::Done;
  if (record_ + 1 == count_) {
    // The last record: the file ends after it.
    if (!eof_) return 0;
    if (fits33 && p33 == end_) return kOpsubFields;
    return kOpsubOldFields;
  }
  bool mark31 = false, mark33 = false;
  const int at31 = recordAt(p31, mark31);
  const int at33 = fits33 ? recordAt(p33, mark33) : 0;
  if (at31 < 0 || at33 < 0) return 0;
  // A territory code where the next record keeps it decides before a
  // record that marks the end, which a shifted read may resemble. When no
  // record follows either way the next record is damaged: this one is read
  // with the header's width and the next one's check names it.
  if (at33 == 1 && !mark33) return kOpsubFields;
  if (at31 == 1 && !mark31) return kOpsubOldFields;
  if (at31 == 1) return kOpsubOldFields;
  if (at33 == 1 || fits33) return kOpsubFields;
  return kOpsubOldFields;
}

bool AllTerritoryReader::bytesFollow() {
  while (begin_ == end_ && refill()) {
    if (eof_) break;
  }
  return begin_ < end_;
}

bool AllTerritoryReader::next() {
  if (ended_) return false;
  if (record_ >= count_) {
    // The records the header counts end the file.
    if (bytesFollow()) fail("je poškozen: za posledním záznamem následují další bajty.");
    ended_ = true;
    return false;
  }
  const auto number = [this] { return std::to_string(record_ + 1); };
  while (true) {
    const std::size_t start = begin_;
    const int width = fixedWidth_ ? fixedWidth_ : decideWidth(start);
    std::size_t end = 0;
    const Scan s = width ? scan(start, width, end, &fields_) : Scan::Short;
    if (s == Scan::Short) {
      if (!refill()) fail("je neúplný: záznam č. " + number() + " končí za koncem souboru.");
      continue;
    }
    if (s == Scan::Bad) fail("je poškozen: záznam č. " + number() + " nelze přečíst.");
    const int shape = shapeOf(kind_, fields_);
    if (shape == 0)
      fail("je poškozen: záznam č. " + number() + " nemá tvar záznamu tabulky " +
           (kind_ == AllTerritoryKind::Opsub ? "oprávněných subjektů." : "bonitních dílů parcel."));
    if (shape == 2) {
      ended_ = true;
      return false;
    }
    if (mayWiden_ && width == kOpsubFields) fixedWidth_ = kOpsubFields;  // the switch happens once
    width_ = width;
    if (kind_ == AllTerritoryKind::Opsub)
      while (fields_.size() < static_cast<std::size_t>(kOpsubFields)) fields_.emplace_back();
    begin_ = end;
    ++record_;
    return true;
  }
}

double AllTerritoryReader::percent() const { return count_ > 0 ? record_ * 100.0 / count_ : 100.0; }

std::string fieldText(std::string_view raw) { return platform::cp1250ToUtf8(raw); }

}  // namespace velan::results
