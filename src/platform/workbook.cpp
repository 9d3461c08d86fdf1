#include "platform/workbook.h"

#include <freexl.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/zip_archive.h"

namespace velan::platform {

// ---------------------------------------------------------------- writer ---

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setText(int row, int col, std::string_view utf8) {
  if (row < 0 || col < 0) return;
  cells_.push_back(Cell{row, col, false, 0.0, std::string(utf8)});
}

void WorkbookWriter::setNumber(int row, int col, double value) {
  if (row < 0 || col < 0) return;
  cells_.push_back(Cell{row, col, true, value, {}});
}

namespace {

std::filesystem::path besidePath(const std::filesystem::path& file) {
  std::random_device rd;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

std::string failedSave(const std::filesystem::path& file, std::string_view why) {
  return "Sešit " + file.string() + " se nepodařilo uložit (" + std::string(why) + ").";
}

}  // namespace

bool WorkbookWriter::save(const std::filesystem::path& file) {
  error_.clear();
  constexpr int kMaxRows = 1048576, kMaxCols = 16384, kMaxText = 32767;
  for (const Cell& c : cells_) {
    if (c.row >= kMaxRows || c.col >= kMaxCols) {
      error_ = failedSave(file, "příliš mnoho řádků nebo sloupců");
      return false;
    }
    if (!c.number && charCount(c.text) > static_cast<std::size_t>(kMaxText)) {
      error_ = failedSave(file, "příliš dlouhý text buňky");
      return false;
    }
  }
  // Rows are written in order and each row leaves memory once written
  // (strings inline), so large grids stay quick and small.
  std::stable_sort(cells_.begin(), cells_.end(),
                   [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  const std::filesystem::path tmp = besidePath(file);
  const std::string tmpName = tmp.string();
  const std::string tmpDir = tmp.parent_path().empty() ? std::string(".") : tmp.parent_path().string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmpDir.c_str());
  lxw_workbook* wb = workbook_new_opt(tmpName.c_str(), &options);
  if (!wb) {
    error_ = failedSave(file, "nelze založit sešit");
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  // Text cells carry the text number format "@": typed over in a spreadsheet
  // they stay text as well.
  lxw_format* textFormat = workbook_add_format(wb);
  format_set_num_format(textFormat, "@");
  lxw_error err = LXW_NO_ERROR;
  for (const Cell& c : cells_) {
    const auto row = static_cast<lxw_row_t>(c.row);
    const auto col = static_cast<lxw_col_t>(c.col);
    err = c.number ? worksheet_write_number(ws, row, col, c.value, nullptr)
                   : worksheet_write_string(ws, row, col, c.text.c_str(), textFormat);
    if (err != LXW_NO_ERROR) break;
  }
  const lxw_error closeErr = workbook_close(wb);  // frees the workbook in any case
  if (err == LXW_NO_ERROR) err = closeErr;
  std::error_code ec;
  if (err != LXW_NO_ERROR) {
    std::filesystem::remove(tmp, ec);
    error_ = failedSave(file, lxw_strerror(err));
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    error_ = failedSave(file, ec.message());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- reader ---

WorkbookKind detectWorkbookKind(std::string_view b) {
  static constexpr unsigned char kOle[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() >= 8 && std::equal(kOle, kOle + 8, reinterpret_cast<const unsigned char*>(b.data())))
    return WorkbookKind::Xls;
  if (b.size() >= 4 && b.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return WorkbookKind::Xlsx;
  return WorkbookKind::Text;
}

std::string numberText(double v) {
  if (!std::isfinite(v)) return {};
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return std::string(buf) == "-0" ? "0" : buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

namespace {

std::string cannotRead(const std::filesystem::path& file) {
  return "Soubor " + file.string() + " nelze přečíst jako sešit.";
}

// --- a small XML scanner: enough for the parts of a workbook we read ---

std::string_view localName(std::string_view qname) {
  const auto colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

void appendCodePoint(std::string& out, unsigned long cp) {
  if (cp == 0 || cp > 0x10FFFF) return;
  utf8Append(out, static_cast<char32_t>(cp));
}

// Character references, the five entities, and the _xHHHH_ escapes of
// workbook strings.
std::string decodeXml(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '&') {
      const auto semi = s.find(';', i);
      if (semi != std::string_view::npos && semi - i <= 10) {
        const std::string_view ent = s.substr(i + 1, semi - i - 1);
        bool known = true;
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
          const bool hex = ent[1] == 'x' || ent[1] == 'X';
          const std::string digits(ent.substr(hex ? 2 : 1));
          char* end = nullptr;
          const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
          known = !digits.empty() && end && *end == '\0';
          if (known) appendCodePoint(out, cp);
        } else {
          known = false;
        }
        if (known) {
          i = semi;
          continue;
        }
      }
    } else if (c == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      const std::string digits(s.substr(i + 2, 4));
      char* end = nullptr;
      const unsigned long cp = std::strtoul(digits.c_str(), &end, 16);
      if (end && *end == '\0') {
        appendCodePoint(out, cp);
        i += 6;
        continue;
      }
    }
    out += c;
  }
  return out;
}

struct XmlTag {
  std::string_view name;  // local name
  std::string_view attrs;
  bool closing = false;
  bool selfClosing = false;
};

class XmlScanner {
 public:
  explicit XmlScanner(std::string_view s) : s_(s) {}
  // Next element tag; `text` receives the character data before it.
  bool next(XmlTag& tag, std::string_view& text) {
    while (pos_ < s_.size()) {
      const auto lt = s_.find('<', pos_);
      if (lt == std::string_view::npos) return false;
      text = s_.substr(pos_, lt - pos_);
      if (s_.compare(lt, 4, "<!--") == 0) {
        const auto e = s_.find("-->", lt);
        if (e == std::string_view::npos) return false;
        pos_ = e + 3;
        continue;
      }
      if (s_.compare(lt, 2, "<?") == 0 || s_.compare(lt, 2, "<!") == 0) {
        const auto e = s_.find('>', lt);
        if (e == std::string_view::npos) return false;
        pos_ = e + 1;
        continue;
      }
      // Attribute values may hold '>' only inside quotes.
      std::size_t e = lt + 1;
      char quote = 0;
      for (; e < s_.size(); ++e) {
        if (quote) {
          if (s_[e] == quote) quote = 0;
        } else if (s_[e] == '"' || s_[e] == '\'') {
          quote = s_[e];
        } else if (s_[e] == '>') {
          break;
        }
      }
      if (e >= s_.size()) return false;
      std::string_view inner = s_.substr(lt + 1, e - lt - 1);
      pos_ = e + 1;
      tag = XmlTag{};
      if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
      }
      if (!inner.empty() && inner.back() == '/') {
        tag.selfClosing = true;
        inner.remove_suffix(1);
      }
      const auto sp = inner.find_first_of(" \t\r\n");
      tag.name = localName(inner.substr(0, sp));
      tag.attrs = sp == std::string_view::npos ? std::string_view() : inner.substr(sp);
      return true;
    }
    return false;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// The value of the attribute with this local name (prefix ignored).
std::string attribute(std::string_view attrs, std::string_view name) {
  std::size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && (attrs[i] == ' ' || attrs[i] == '\t' || attrs[i] == '\r' || attrs[i] == '\n')) ++i;
    const auto eq = attrs.find('=', i);
    if (eq == std::string_view::npos) break;
    std::string_view key = attrs.substr(i, eq - i);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    std::size_t q = eq + 1;
    while (q < attrs.size() && attrs[q] == ' ') ++q;
    if (q >= attrs.size()) break;
    const char quote = attrs[q];
    if (quote != '"' && quote != '\'') break;
    const auto end = attrs.find(quote, q + 1);
    if (end == std::string_view::npos) break;
    if (localName(key) == name) return decodeXml(attrs.substr(q + 1, end - q - 1));
    i = end + 1;
  }
  return {};
}

// Column index (0-based) and row number of a reference such as "AB12".
bool parseCellRef(std::string_view ref, int& col, long& row) {
  std::size_t i = 0;
  long c = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
    if (c > 20000) return false;
    ++i;
  }
  if (c == 0 || i == ref.size()) return false;
  long r = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return false;
    r = r * 10 + (ref[i] - '0');
    if (r > 10000000) return false;
  }
  col = static_cast<int>(c - 1);
  row = r;
  return r > 0;
}

std::vector<std::string> readSharedStrings(std::string_view xml) {
  std::vector<std::string> out;
  XmlScanner sc(xml);
  XmlTag tag;
  std::string_view text;
  bool inSi = false, inT = false;
  int phonetic = 0;
  std::string cur;
  while (sc.next(tag, text)) {
    if (inT && phonetic == 0) cur += decodeXml(text);
    if (tag.name == "si") {
      if (tag.closing) {
        out.push_back(std::move(cur));
        cur.clear();
        inSi = false;
      } else if (tag.selfClosing) {
        out.emplace_back();
      } else {
        inSi = true;
        cur.clear();
      }
    } else if (tag.name == "rPh") {
      if (!tag.selfClosing) phonetic += tag.closing ? -1 : 1;
    } else if (tag.name == "t" && inSi) {
      inT = !tag.closing && !tag.selfClosing;
    }
  }
  return out;
}

std::string resolveTarget(std::string_view target) {
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  std::string t(target);
  if (t.rfind("xl/", 0) == 0) return t;
  return "xl/" + t;
}

// The path inside the archive of the first sheet of the workbook.
std::string firstSheetPath(const ZipArchive& zip) {
  const auto wb = zip.read("xl/workbook.xml");
  const auto rels = zip.read("xl/_rels/workbook.xml.rels");
  if (wb && rels) {
    XmlScanner sc(*wb);
    XmlTag tag;
    std::string_view text;
    std::string rid;
    while (sc.next(tag, text))
      if (tag.name == "sheet" && !tag.closing) {
        rid = attribute(tag.attrs, "id");
        break;
      }
    if (!rid.empty()) {
      XmlScanner rs(*rels);
      while (rs.next(tag, text))
        if (tag.name == "Relationship" && !tag.closing && attribute(tag.attrs, "Id") == rid)
          return resolveTarget(attribute(tag.attrs, "Target"));
    }
  }
  return "xl/worksheets/sheet1.xml";
}

ColumnRead readXlsx(const std::filesystem::path& file, std::string bytes) {
  ColumnRead res;
  res.kind = WorkbookKind::Xlsx;
  const ZipArchive zip(std::move(bytes));
  const std::string sheetPath = zip.ok() ? firstSheetPath(zip) : std::string();
  const auto sheet = zip.ok() ? zip.read(sheetPath) : std::nullopt;
  if (!sheet) {
    res.error = cannotRead(file);
    return res;
  }
  std::vector<std::string> shared;
  if (zip.has("xl/sharedStrings.xml")) {
    const auto ss = zip.read("xl/sharedStrings.xml");
    if (!ss) {
      res.error = cannotRead(file);
      return res;
    }
    shared = readSharedStrings(*ss);
  }

  XmlScanner sc(*sheet);
  XmlTag tag;
  std::string_view text;
  long row = 0, lastRow = 0;
  int col = -1;
  std::string type, value, inlineText;
  bool inCell = false, inV = false, inIs = false, inT = false;
  std::map<long, std::string> columnA;
  while (sc.next(tag, text)) {
    if (inV) value += decodeXml(text);
    if (inT && inIs) inlineText += decodeXml(text);
    if (tag.name == "row" && !tag.closing) {
      const std::string r = attribute(tag.attrs, "r");
      row = r.empty() ? row + 1 : std::strtol(r.c_str(), nullptr, 10);
      if (row <= 0 || row > 10000000) {
        res.error = cannotRead(file);
        return res;
      }
      lastRow = std::max(lastRow, row);
      col = -1;
    } else if (tag.name == "c") {
      if (tag.closing) {
        inCell = false;
      } else {
        const std::string ref = attribute(tag.attrs, "r");
        long refRow = row;
        if (ref.empty() || !parseCellRef(ref, col, refRow)) ++col;
        if (refRow != row) {
          row = refRow;
          lastRow = std::max(lastRow, row);
        }
        type = attribute(tag.attrs, "t");
        value.clear();
        inlineText.clear();
        inCell = !tag.selfClosing;
      }
      if ((tag.closing || tag.selfClosing) && col == 0) {
        std::string cell;
        if (type == "s") {
          const long idx = value.empty() ? -1 : std::strtol(value.c_str(), nullptr, 10);
          if (idx >= 0 && static_cast<std::size_t>(idx) < shared.size()) cell = shared[static_cast<std::size_t>(idx)];
        } else if (type == "inlineStr") {
          cell = inlineText;
        } else if (type == "b") {
          cell = value == "1" ? "True" : "False";
        } else if (type == "str" || type == "e" || type == "d") {
          cell = value;
        } else if (!value.empty()) {
          char* end = nullptr;
          const double v = std::strtod(value.c_str(), &end);
          cell = end && *end == '\0' ? numberText(v) : value;
        }
        columnA[row] = std::move(cell);
      }
    } else if (tag.name == "v" && inCell) {
      inV = !tag.closing && !tag.selfClosing;
    } else if (tag.name == "is" && inCell) {
      inIs = !tag.closing && !tag.selfClosing;
    } else if (tag.name == "t" && inIs) {
      inT = !tag.closing && !tag.selfClosing;
    } else if (tag.name == "dimension" && !tag.closing) {
      const std::string ref = attribute(tag.attrs, "ref");
      const auto colon = ref.find(':');
      int c = 0;
      long r = 0;
      if (parseCellRef(colon == std::string::npos ? ref : ref.substr(colon + 1), c, r))
        lastRow = std::max(lastRow, r);
    }
  }
  res.values.assign(static_cast<std::size_t>(lastRow), std::string());
  for (auto& [r, v] : columnA)
    if (r >= 1 && r <= lastRow) res.values[static_cast<std::size_t>(r - 1)] = std::move(v);
  res.ok = true;
  return res;
}

ColumnRead readXls(const std::filesystem::path& file) {
  ColumnRead res;
  res.kind = WorkbookKind::Xls;
  const void* handle = nullptr;
  const int rc = freexl_open(file.string().c_str(), &handle);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc != FREEXL_OK || freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    res.error = cannotRead(file);
    return res;
  }
  res.values.resize(rows);
  for (unsigned int r = 0; r < rows && cols > 0; ++r) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(handle, r, 0, &v) != FREEXL_OK) continue;
    switch (v.type) {
      case FREEXL_CELL_INT: res.values[r] = std::to_string(v.value.int_value); break;
      case FREEXL_CELL_DOUBLE: res.values[r] = numberText(v.value.double_value); break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME:
        if (v.value.text_value) res.values[r] = v.value.text_value;
        break;
      default: break;
    }
  }
  freexl_close(handle);
  res.ok = true;
  return res;
}

ColumnRead readText(std::string bytes) {
  ColumnRead res;
  res.kind = WorkbookKind::Text;
  std::string_view b(bytes);
  bool utf8 = false;
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
    b.remove_prefix(3);
    utf8 = true;
  } else {
    utf8 = isValidUtf8(b) && std::any_of(b.begin(), b.end(), [](char c) { return c & 0x80; });
  }
  res.values = splitLines(utf8 ? std::string(b) : cp1250ToUtf8(b));
  res.ok = true;
  return res;
}

}  // namespace

ColumnRead readFirstColumn(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = readFile(file);
  } catch (const std::exception&) {
    ColumnRead res;
    res.error = "Soubor " + file.string() + " nelze přečíst.";
    return res;
  }
  switch (detectWorkbookKind(bytes)) {
    case WorkbookKind::Xls: return readXls(file);
    case WorkbookKind::Xlsx: return readXlsx(file, std::move(bytes));
    case WorkbookKind::Text: break;
  }
  return readText(std::move(bytes));
}

}  // namespace velan::platform
