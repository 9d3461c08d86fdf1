#pragma once
// The all-territory tables of the store, read as a stream: "tt.d05" in
// folder 5 (the BPEJ parts of every territory, 9 fields a record) and
// "tt.d06" in folder 6 (the subjects of every territory, 33 fields a
// record; an older store holds 31-field records, alone or ahead of 33-field
// ones, and its header then names the width of the last table appended).
//
// The windows over all territories read such a table once, record after
// record, through a buffer of bounded size, and keep only what they match:
//
//   const auto version = checkedAllTerritoryVersion(places, AllTerritoryKind::Opsub, dialogs);
//   if (!version) return;                          // no table: said so
//   readAllTerritoryTable(view, AllTerritoryKind::Opsub, *version, [&](const platform::Location& file) {
//     AllTerritoryReader in(file, AllTerritoryKind::Opsub);
//     while (in.next()) {
//       const auto& f = in.fields();               // raw code page 1250 bytes
//       if (matches(f[col::OPSUB::PRIJMENI])) keep(f);
//       if (in.recordNumber() % kProgressStep == 0) progress(in.percent());
//     }
//   });
//
// Every record is checked as it is read: its fields must lie inside the
// file and its first fields must be those of a record (a six-digit
// territory code where the table keeps it), so a damaged or truncated file
// stops with AllTerritoryError (a Czech message naming the file and the
// record) instead of being misread. The width of a "tt.d06" record is told
// from where the next record begins; the switch from 31 to 33 fields
// happens at most once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/folder.h"
#include "results/window_context.h"
#include "store/places.h"

namespace velan::results {

namespace fs = std::filesystem;

// The two all-territory tables, by their folder numbers.
enum class AllTerritoryKind { Bdp = 5, Opsub = 6 };

// A damaged, truncated or unreadable all-territory table; the message is
// Czech and names the file.
class AllTerritoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The version of the all-territory table of a kind in the store's data
// folder, reached afresh through `places`: empty for the undated table
// ("tt.d06"), else the newest dated one ("tt" + yymmdd + ".d06"); nullopt
// when the folder holds neither or cannot be reached.
std::optional<std::string> allTerritoryVersion(const store::Places& places, AllTerritoryKind kind);
// The same for a command about to read the table: when the folder holds
// neither, nothing, after a message naming the table that is missing (the
// undated one, as every import writes it), or the message of a data folder
// that cannot be reached.
std::optional<std::string> checkedAllTerritoryVersion(const store::Places& places, AllTerritoryKind kind,
                                                      platform::Dialogs& dialogs);

// The file to read: the store's table in the data folder reached afresh
// (store::Places::data()), or, when the data root lies elsewhere than the
// program folder (server mode), its local copy among the user's own folders
// (store::Places::cache()), copied again whenever its size or modification
// time differs from the store's. Throws AllTerritoryError when the table is
// missing or the copy fails.
platform::Location allTerritoryFileToRead(const store::Places& places, AllTerritoryKind kind,
                                          std::string_view version, bool copyAgain = false);
// The store's table itself, read in place whatever the mode (tools,
// benchmarks). Throws AllTerritoryError when it is missing.
platform::Location allTerritoryTableInStore(const store::Places& places, AllTerritoryKind kind,
                                            std::string_view version);

// Reads the table of the data view's store with `read`, which gets the
// file to read as above (through the folders the view's session holds open:
// DataView::places(), which a view that reads the table has). In server
// mode a cache copy that `read` finds damaged (AllTerritoryError) is copied
// again from the store once and read again; what is still damaged then is
// the store's table, and the message names it, not the copy (the copy is
// named only when it alone is damaged and cannot be copied again). Throws
// AllTerritoryError.
//
// The table is read through the data folder reached once (Places::readStore),
// and `fromState`, when given, gets that folder first: what it reads there
// (the store's newest date the window shows) is of the same state of the
// store as the table. Where the read fails because an import swapped the
// store meanwhile, both are read again in the state that now stands.
// The version of the table is the newest in that state (`version` where it
// has none).
void readAllTerritoryTable(const DataView& data, AllTerritoryKind kind, std::string_view version,
                           const std::function<void(const platform::Location&)>& read,
                           const std::function<void(const platform::Folder&)>& fromState = {});

// Progress is reported after every this many records.
inline constexpr std::int32_t kProgressStep = 5000;

class AllTerritoryReader {
 public:
  static constexpr int kOpsubFields = 33, kOpsubOldFields = 31, kBdpFields = 9;

  // Opens the table and reads its header. Throws AllTerritoryError when the
  // file cannot be read or its header is not that of the kind's table.
  explicit AllTerritoryReader(const platform::Location& file, AllTerritoryKind kind, std::size_t bufferBytes = 1 << 20);
  ~AllTerritoryReader();
  AllTerritoryReader(const AllTerritoryReader&) = delete;
  AllTerritoryReader& operator=(const AllTerritoryReader&) = delete;

  // The header: last field index F and record count R. A table without
  // fields or records has count() 0 and no records to read.
  int lastField() const { return lastField_; }
  std::int32_t count() const { return count_; }

  // Reads the next record. False after the header's count of records, or
  // at a record that marks the end of the data ("tt.d06": ID, territory,
  // type and subject code all empty). Throws AllTerritoryError on a
  // malformed or truncated record, and when bytes follow the records the
  // header counts (or a header without records).
  bool next();
  // The fields of the record just read, as raw code page 1250 bytes, valid
  // until the next call: a "tt.d06" record always as 33 fields (a 31-field
  // record with the last two empty), a "tt.d05" record as F + 1 fields.
  const std::vector<std::string_view>& fields() const { return fields_; }
  // 1-based number of the record just read, and the fields it had in the file.
  std::int32_t recordNumber() const { return record_; }
  int recordWidth() const { return width_; }
  // Share of the header's records read so far, 0 to 100.
  double percent() const;

  fs::path file() const { return file_.path(); }

 private:
  enum class Scan { Done, Short, Bad };
  Scan scan(std::size_t pos, int n, std::size_t& end, std::vector<std::string_view>* out) const;
  // Whether a record of the kind begins at `pos`: 1 yes, 0 no, -1 the
  // buffer ends first; `endMark` tells a record that marks the end.
  int recordAt(std::size_t pos, bool& endMark) const;
  bool refill();
  // Whether any byte is left after the read position (reads on to see).
  bool bytesFollow();
  [[noreturn]] void fail(const std::string& what) const;
  int decideWidth(std::size_t start);

  platform::Location file_;
  AllTerritoryKind kind_;
  int fd_ = -1;
  std::vector<char> buf_;
  std::size_t begin_ = 0, end_ = 0;  // unread bytes [begin_, end_)
  bool eof_ = false;
  std::size_t maxBuffer_;
  int lastField_ = 0;
  std::int32_t count_ = 0;
  std::int32_t record_ = 0;
  bool mayWiden_ = false;  // "tt.d06" whose 31-field records may give way to 33
  int fixedWidth_ = 0;     // fields of every further record once known
  int width_ = 0;
  bool ended_ = false;
  std::vector<std::string_view> fields_;
};

// A raw field as text (code page 1250 to UTF-8).
std::string fieldText(std::string_view raw);

}  // namespace velan::results
