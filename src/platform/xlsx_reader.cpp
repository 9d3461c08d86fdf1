/*
 * Reads the first sheet of an .xlsx workbook held in memory. libzip opens the archive, and each
 * XML member is streamed through an expat parser whose callbacks pass local element names to an
 * XmlPart subclass that gathers what it needs. readFirstSheet follows the workbook's first sheet
 * entry to its relationship target and parses that sheet with SheetPart. It then fetches from the
 * shared strings only the indices the sheet's cells name. scanXlsxColumn hands over column A row
 * by row, and readXlsxSheet places every cell in a grid; each member is bounded in unpacked size
 * and nesting depth.
 */
#include "platform/xlsx_reader.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <vector>

#include "platform/text.h"

namespace velan::platform {

std::string unreadableWorkbook(const std::filesystem::path& file) {
  return "Soubor " + file.string() + " nelze přečíst jako sešit.";
}

namespace {

// A spreadsheet's last row; a row number past it marks a damaged sheet.
constexpr long kMaxRows = 1048576;

// ------------------------------------------------------------ XML parts ---

// What one part of the workbook wants from its XML. Names are local names
// (any prefix dropped); a handler sets `done` once it has what it needs and
// `refused` when the content cannot be a workbook's.
class XmlPart {
 public:
  virtual ~XmlPart() = default;
  virtual void start(std::string_view name, const XML_Char** attrs) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view) {}
  bool done = false;
  bool refused = false;
};

// Everything after the first colon, so "r:id" gives "id"; a name without a prefix comes back
// unchanged.
std::string_view localName(std::string_view qname) {
  const auto colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// The value of the attribute with this local name, empty when it is absent.
std::string_view attribute(const XML_Char** attrs, std::string_view name) {
  // An absent attribute and an empty one both give an empty view, so callers cannot tell them
  // apart.
  for (; attrs && attrs[0]; attrs += 2)
    if (localName(attrs[0]) == name) return attrs[1];
  return {};
}

// Strings of a workbook escape characters XML cannot hold as _xHHHH_
// (and a literal "_x" as _x005F_x).
std::string decodeEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Exactly four hex digits between "_x" and "_" form an escape: "_x000D_" becomes a carriage
    // return, and "_x005F_" becomes "_", so "_x005F_x" yields a literal "_x". A code point of 0 is
    // dropped, and anything that is not a full escape is copied unchanged.
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      unsigned cp = 0;
      const char* first = s.data() + i + 2;
      const auto [ptr, ec] = std::from_chars(first, first + 4, cp, 16);
      if (ec == std::errc() && ptr == first + 4) {
        if (cp != 0) utf8Append(out, static_cast<char32_t>(cp));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// State shared by the callbacks of one member's parse. `refused` records that a callback stopped
// the parse as damaged, which lets readPart tell that stop from one made because the part had
// everything it needed.
struct ParseRun {
  XML_Parser parser;
  XmlPart* part;
  int depth = 0;
  int maxDepth = 0;
  bool refused = false;
};

void refuse(ParseRun& run) {
  run.refused = true;
  // A stop without resume makes the pending XML_Parse call return an error, which readPart sorts
  // out by `refused` and the part's `done`.
  XML_StopParser(run.parser, XML_FALSE);
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& run = *static_cast<ParseRun*>(data);
  // The depth is counted before the part sees the element, so with maxDepth 128 the 129th nested
  // element is refused without being seen.
  if (++run.depth > run.maxDepth) return refuse(run);
  run.part->start(localName(name), attrs);
  if (run.part->refused) return refuse(run);
  if (run.part->done) XML_StopParser(run.parser, XML_FALSE);
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
  auto& run = *static_cast<ParseRun*>(data);
  --run.depth;
  run.part->end(localName(name));
  if (run.part->refused) return refuse(run);
  if (run.part->done) XML_StopParser(run.parser, XML_FALSE);
}

void XMLCALL onText(void* data, const XML_Char* s, int len) {
  static_cast<ParseRun*>(data)->part->text(std::string_view(s, static_cast<std::size_t>(len)));
}

// Parts of a workbook declare no document type: one that does (entities
// among them) is refused before anything is expanded.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  refuse(*static_cast<ParseRun*>(data));
}

void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  refuse(*static_cast<ParseRun*>(data));
}

enum class PartStatus { Ok, Missing, Damaged };

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ParserFree {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// Unpacks one member and feeds it to the parser piece by piece, counting
// what it unpacks to against the bound whatever the archive declares.
PartStatus readPart(zip_t* zip, const std::string& name, XmlPart& part, const WorkbookLimits& limits) {
  // Member names match without regard to case; a missing member is reported apart from a damaged
  // one so that callers can fall back.
  const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return PartStatus::Missing;
  std::unique_ptr<zip_file_t, ZipCloser> member(zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0));
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!member || !parser) return PartStatus::Damaged;
  ParseRun run{parser.get(), &part, 0, limits.maxDepth};
  XML_SetUserData(parser.get(), &run);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
  XML_SetEntityDeclHandler(parser.get(), onEntity);
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  std::vector<char> buffer(1 << 16);
  std::size_t unpacked = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(member.get(), buffer.data(), buffer.size());
    if (n < 0) return PartStatus::Damaged;  // damaged data or a wrong checksum
    unpacked += static_cast<std::size_t>(n);
    // The check comes before the piece is parsed, so no byte past the bound reaches the parser.
    if (unpacked > limits.maxPartBytes) return PartStatus::Damaged;
    // A read of zero bytes is the member's end and goes to expat as the final piece, which lets it
    // report an unclosed document.
    const bool last = n == 0;
    if (XML_Parse(parser.get(), buffer.data(), static_cast<int>(n), last) != XML_STATUS_OK) {
      // XML_Parse fails both on bad XML and when a callback stopped it; only a stop made because
      // the part was done counts as read.
      if (run.refused || !part.done) return PartStatus::Damaged;
      return PartStatus::Ok;
    }
    if (last) return part.refused ? PartStatus::Damaged : PartStatus::Ok;
  }
}

// ------------------------------------------------------ workbook parts ---

// The relationship id of the first sheet in xl/workbook.xml.
class WorkbookPart : public XmlPart {
 public:
  std::string firstSheetId;
  // Only the first sheet element counts: its relationship id (the attribute whose local name is
  // "id") is taken and the parse stops there.
  void start(std::string_view name, const XML_Char** attrs) override {
    if (name == "sheet") {
      firstSheetId = attribute(attrs, "id");
      done = true;
    }
  }
  void end(std::string_view) override {}
};

// Targets of the workbook's relationships.
class RelationshipsPart : public XmlPart {
 public:
  explicit RelationshipsPart(std::string sheetId) : sheetId_(std::move(sheetId)) {}
  std::string sheetTarget, sharedStringsTarget;
  void start(std::string_view name, const XML_Char** attrs) override {
    // External targets point outside the archive and are ignored.
    if (name != "Relationship" || attribute(attrs, "TargetMode") == "External") return;
    const std::string_view target = attribute(attrs, "Target");
    const std::string_view type = attribute(attrs, "Type");
    // An empty sheet id matches nothing, so sheetTarget stays empty and the caller falls back to
    // the usual sheet name.
    if (!sheetId_.empty() && attribute(attrs, "Id") == sheetId_) sheetTarget = target;
    // The type is matched by its ending "/sharedStrings" (14 characters), whatever comes before
    // it; the first such relationship wins.
    if (type.size() >= 14 && type.substr(type.size() - 14) == "/sharedStrings" && sharedStringsTarget.empty())
      sharedStringsTarget = target;
  }
  void end(std::string_view) override {}

 private:
  std::string sheetId_;
};

// The path inside the archive of a relationship's target, relative to xl/.
std::string partPath(std::string_view target) {
  // An absolute target drops its leading slash, and a relative one is taken under xl/. Empty and
  // "." segments vanish, and ".." removes the previous segment but never climbs above the archive
  // root. So "worksheets/../sheets/s.xml" gives "xl/sheets/s.xml", and "../../a.xml" gives
  // "a.xml".
  std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1))
                                                                 : "xl/" + std::string(target);
  std::vector<std::string_view> segments;
  for (std::string_view seg : split(joined, '/')) {
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(seg);
    }
  }
  std::string out;
  for (std::string_view seg : segments) {
    if (!out.empty()) out += '/';
    out += seg;
  }
  return out;
}

// A cell: its text, or the shared string it names; whether it holds a number.
struct ColumnCell {
  std::string text;
  // Index into the shared strings, or -1 when the cell names none.
  long shared = -1;
  bool number = false;
};

bool parseRowNumber(std::string_view s, long& row) {
  long r = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
  // The whole text must be a number from 1 to kMaxRows; spaces, a sign other than a minus that
  // fails the range, or trailing characters make it fail.
  if (ec != std::errc() || ptr != s.data() + s.size() || r < 1 || r > kMaxRows) return false;
  row = r;
  return true;
}

// Column (0-based) and row of a reference such as "AB12".
bool parseCellRef(std::string_view ref, int& col, long& row) {
  std::size_t i = 0;
  long c = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    // Letters of either case, lowered by the 0x20 bit, in base 26 with A as 1: "ab12" gives column
    // 27 (0-based) and row 12, which stays 1-based. The column is checked as it grows, so a long
    // run of letters cannot overflow.
    c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
    if (c > 16384) return false;
    ++i;
  }
  // At least one letter and a valid row are required.
  if (c == 0 || !parseRowNumber(ref.substr(i), row)) return false;
  col = static_cast<int>(c - 1);
  return true;
}

// Column A of a sheet, by row number whatever order the rows come in; or,
// for a whole sheet, every cell with its place.
class SheetPart : public XmlPart {
 public:
  explicit SheetPart(bool wholeSheet = false) : whole_(wholeSheet) {}
  std::vector<ColumnCell> cells;  // index: row - 1
  struct Placed {
    long row;
    int col;
    ColumnCell cell;
  };
  std::vector<Placed> placed;  // whole sheet: every cell in file order
  // The largest row number met in a row, a cell or the dimension element; the readers hand over
  // this many rows.
  long lastRow = 0;

  void start(std::string_view name, const XML_Char** attrs) override {
    if (name == "row") {
      const std::string_view r = attribute(attrs, "r");
      // A row without r follows the previous one; a row with r may jump ahead or back.
      if (r.empty()) {
        ++row_;
      } else if (!parseRowNumber(r, row_)) {
        refused = true;
        return;
      }
      // Catches a row without r counted past the sheet's last row.
      if (row_ > kMaxRows) {
        refused = true;
        return;
      }
      // Cells without r in this row count again from column A.
      col_ = -1;
      noteRow(row_);
    } else if (name == "c") {
      const std::string_view ref = attribute(attrs, "r");
      long refRow = row_;
      // A cell without r takes the next column of its row and, before any row has been seen, row
      // 1. A cell with r sets both the column and the row, so its reference wins over the
      // enclosing row's number.
      if (ref.empty()) {
        ++col_;
        if (refRow == 0) refRow = row_ = 1;
      } else if (!parseCellRef(ref, col_, refRow)) {
        refused = true;
        return;
      }
      row_ = refRow;
      noteRow(row_);
      inCell_ = true;
      // The type decides in cellOf how the collected value is read; when it is absent, the value
      // is tried as a number.
      type_ = attribute(attrs, "t");
      value_.clear();
      inline_.clear();
    } else if (inCell_ && name == "v") {
      inV_ = true;
    } else if (inCell_ && name == "is") {
      inIs_ = true;
    } else if (inIs_ && name == "rPh") {
      ++phonetic_;
    } else if (inIs_ && phonetic_ == 0 && name == "t") {
      inT_ = true;
    } else if (name == "dimension") {
      // The used range may reach past the last written row.
      const std::string_view ref = attribute(attrs, "ref");
      // Only the bottom-right corner counts: "A1:C40" notes row 40 and a single "B7" notes row 7.
      // A ref that cannot be read is ignored, not refused.
      const auto colon = ref.find(':');
      int c = 0;
      long r = 0;
      if (parseCellRef(colon == std::string_view::npos ? ref : ref.substr(colon + 1), c, r)) noteRow(r);
    }
  }

  void end(std::string_view name) override {
    if (name == "c" && inCell_) {
      // In column mode only column A is kept; cells of other columns are parsed and dropped.
      if (whole_) placed.push_back({row_, col_, cellOf()});
      else if (col_ == 0) store();
      inCell_ = inV_ = inIs_ = inT_ = false;
      phonetic_ = 0;
    } else if (name == "v") {
      inV_ = false;
    } else if (name == "is") {
      inIs_ = false;
    } else if (name == "rPh") {
      if (phonetic_ > 0) --phonetic_;
    } else if (name == "t") {
      inT_ = false;
    }
  }

  void text(std::string_view s) override {
    // In column mode, text of cells outside column A is not collected; text can come in several
    // pieces, so it is appended.
    if (col_ != 0 && !whole_) return;
    if (inV_) value_ += s;
    if (inT_) inline_ += s;
  }

 private:
  void noteRow(long r) { lastRow = std::max(lastRow, r); }

  void store() {
    // Rows may come in any order: the vector grows to the row's number, and a later cell at the
    // same place overwrites an earlier one.
    if (cells.size() < static_cast<std::size_t>(row_)) cells.resize(static_cast<std::size_t>(row_));
    cells[static_cast<std::size_t>(row_ - 1)] = cellOf();
  }

  ColumnCell cellOf() const {
    ColumnCell cell;
    // The trimmed value is used for shared indices, booleans and numbers; inline strings and str,
    // e and d values keep their spacing.
    const std::string v = trim(value_);
    if (type_ == "s") {
      long idx = -1;
      const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), idx);
      if (ec == std::errc() && ptr == v.data() + v.size() && idx >= 0) cell.shared = idx;
    } else if (type_ == "inlineStr") {
      cell.text = decodeEscapes(inline_);
    } else if (type_ == "b") {
      // Any value other than "1" reads as False.
      cell.text = v == "1" ? "True" : "False";
    } else if (type_ == "str" || type_ == "e" || type_ == "d") {
      cell.text = decodeEscapes(value_);
    } else if (!v.empty()) {
      // Any other type, including "n", is tried as a number. "0.5943000000000001" parses whole, so
      // it is marked a number and its text comes from numberText with at most 15 significant
      // digits. Text that does not parse whole stays as trimmed text, not marked as a number.
      double d = 0;
      const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
      cell.number = ec == std::errc() && ptr == v.data() + v.size();
      cell.text = cell.number ? numberText(d) : std::string(v);
    }
    return cell;
  }

  bool whole_ = false;
  long row_ = 0;
  int col_ = -1;
  bool inCell_ = false, inV_ = false, inIs_ = false, inT_ = false;
  int phonetic_ = 0;
  std::string type_, value_, inline_;
};

// The shared strings that column A names, and only those.
class SharedStringsPart : public XmlPart {
 public:
  explicit SharedStringsPart(std::vector<long> wanted) : wanted_(std::move(wanted)) {}
  std::map<long, std::string> strings;

  void start(std::string_view name, const XML_Char**) override {
    if (name == "si") {
      // Nested si elements are counted so that only the outermost one starts a new string; whether
      // to keep it is decided once, by binary search of the wanted indices.
      if (siDepth_++ == 0) {
        keep_ = std::binary_search(wanted_.begin(), wanted_.end(), index_);
        current_.clear();
        phonetic_ = 0;
      }
    } else if (siDepth_ > 0 && name == "rPh") {
      ++phonetic_;
    } else if (siDepth_ > 0 && phonetic_ == 0 && name == "t") {
      inT_ = true;
    }
  }

  void end(std::string_view name) override {
    if (name == "si" && siDepth_ > 0 && --siDepth_ == 0) {
      if (keep_) strings[index_] = decodeEscapes(current_);
      inT_ = false;
      // Once the index passes the largest wanted one, the part is done and the parser stops, so
      // later strings are never parsed: wanted {2, 7} stops right after the eighth string.
      if (++index_ > wanted_.back()) done = true;
    } else if (name == "rPh") {
      if (phonetic_ > 0) --phonetic_;
    } else if (name == "t") {
      inT_ = false;
    }
  }

  void text(std::string_view s) override {
    if (inT_ && keep_) current_ += s;
  }

 private:
  std::vector<long> wanted_;  // sorted, not empty
  long index_ = 0;
  int siDepth_ = 0, phonetic_ = 0;
  bool keep_ = false, inT_ = false;
  std::string current_;
};

}  // namespace

namespace {

// The first sheet of a workbook in memory, and the shared strings its cells
// name; false when the workbook cannot be read.
bool readFirstSheet(std::string_view bytes, SheetPart& sheet, std::map<long, std::string>& shared,
                    const WorkbookLimits& limits) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The buffer source reads `bytes` without owning them; ZIP_CHECKCONS has the archive's
  // consistency checked on opening.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  std::unique_ptr<zip_t, ZipCloser> zip(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr)
                                               : nullptr);
  zip_error_fini(&zerr);
  // When opening fails, the archive has not taken the source, so it is freed here; once the
  // archive is open it owns the source, and zip_discard releases both.
  if (!zip) {
    if (source) zip_source_free(source);
    return false;
  }

  // The first sheet through the workbook's relationships, else by its usual name.
  WorkbookPart workbook;
  // A missing workbook or relationships part is not an error: the id or target stays empty and the
  // usual sheet name is used. A damaged part fails the read.
  if (readPart(zip.get(), "xl/workbook.xml", workbook, limits) == PartStatus::Damaged) return false;
  RelationshipsPart rels(workbook.firstSheetId);
  if (readPart(zip.get(), "xl/_rels/workbook.xml.rels", rels, limits) == PartStatus::Damaged) return false;
  const std::string sheetPath = rels.sheetTarget.empty() ? "xl/worksheets/sheet1.xml" : partPath(rels.sheetTarget);
  // The sheet itself must be present and read whole.
  if (readPart(zip.get(), sheetPath, sheet, limits) != PartStatus::Ok) return false;

  // Depending on the SheetPart's mode, only one of cells and placed is filled, so collecting from
  // both covers either mode.
  std::vector<long> wanted;
  for (const ColumnCell& c : sheet.cells)
    if (c.shared >= 0) wanted.push_back(c.shared);
  for (const SheetPart::Placed& p : sheet.placed)
    if (p.cell.shared >= 0) wanted.push_back(p.cell.shared);
  if (!wanted.empty()) {
    std::sort(wanted.begin(), wanted.end());
    // Sorted and without duplicates, as SharedStringsPart's binary search and its use of the
    // largest index require.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    SharedStringsPart strings(std::move(wanted));
    const std::string path =
        rels.sharedStringsTarget.empty() ? "xl/sharedStrings.xml" : partPath(rels.sharedStringsTarget);
    // A missing shared-strings part leaves `shared` empty, and cells naming a string then read as
    // empty.
    if (readPart(zip.get(), path, strings, limits) == PartStatus::Damaged) return false;
    shared = std::move(strings.strings);
  }
  return true;
}

std::string textOf(ColumnCell& c, const std::map<long, std::string>& shared) {
  // The cell's own text is moved out, so each cell can be read only once; a shared index that was
  // not found reads as empty.
  if (c.shared < 0) return std::move(c.text);
  const auto it = shared.find(c.shared);
  return it != shared.end() ? it->second : std::string();
}

}  // namespace

ColumnRead scanXlsxColumn(std::string_view bytes, const std::filesystem::path& file,
                          const std::function<bool(const ColumnValue&)>& take, const WorkbookLimits& limits) {
  ColumnRead res;
  res.kind = WorkbookKind::Xlsx;
  // The error is set first so that every early return carries it, and it is cleared once the sheet
  // has been read.
  res.error = unreadableWorkbook(file);
  SheetPart sheet;
  std::map<long, std::string> shared;
  if (!readFirstSheet(bytes, sheet, shared, limits)) return res;
  // Exactly lastRow values are handed over. Rows past the last one stored in column A, reached
  // through other columns or the dimension, come out empty: with dimension A1:C40 and column A
  // filled to row 10, that is 10 values and then 30 empty ones.
  for (std::size_t r = 0; r < static_cast<std::size_t>(sheet.lastRow); ++r) {
    const std::string text = r < sheet.cells.size() ? textOf(sheet.cells[r], shared) : std::string();
    // `text` outlives the call, so the view stays valid during it; a false return stops early, yet
    // the read still counts as successful.
    if (!take({WorkbookKind::Xlsx, r, text, false})) break;
  }
  res.ok = true;
  res.error.clear();
  return res;
}

SheetRead readXlsxSheet(std::string_view bytes, const std::filesystem::path& file, const WorkbookLimits& limits) {
  SheetRead res;
  res.error = unreadableWorkbook(file);
  SheetPart sheet(true);
  std::map<long, std::string> shared;
  if (!readFirstSheet(bytes, sheet, shared, limits)) return res;
  // There is one row per sheet row up to lastRow, and each grows only to its last cell, so rows
  // differ in length and an empty row stays empty.
  res.rows.assign(static_cast<std::size_t>(sheet.lastRow), {});
  for (SheetPart::Placed& p : sheet.placed) {
    // p.row lies between 1 and lastRow, since every row is noted as its cells are read.
    auto& row = res.rows[static_cast<std::size_t>(p.row - 1)];
    if (row.size() <= static_cast<std::size_t>(p.col)) row.resize(static_cast<std::size_t>(p.col) + 1);
    row[static_cast<std::size_t>(p.col)] = SheetCell{textOf(p.cell, shared), p.cell.number};
  }
  res.ok = true;
  res.error.clear();
  return res;
}

}  // namespace velan::platform
