/*
 * Reads a whole export into memory, splits it into parts (runs of header lines, or a block header
 * with its data lines), and writes them out again with per-territory data repeated once per copy.
 * The Replicator constructor does all parsing and checking: it rejects input it cannot copy,
 * records the line ending, the widest number ID and a new code per copy for each territory code.
 * write then streams the parts in order, and copied() rewrites one line for copy k from those
 * results. The header's territory list is recognised while writing, when its &HKATUZE line passes.
 */
#include "replicate.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "import/vfk_fields.h"

namespace velan::bench {

namespace {

namespace fs = std::filesystem;
using import::Cut;
using import::FieldSplitter;

// Id fields are renumbered per copy, Territory fields get the copy's own code, Name fields get "
// k" appended, Plain fields stay as they are.
enum class Role { Plain, Id, Territory, Name };

struct Field {
  Role role = Role::Plain;
  bool number = false;
  std::size_t width = 0;  // of the type ("T255" -> 255), 0 when none is given
};

// A block header ("&BPAR;ID N30;...") or the header's territory list
// ("&HKATUZE;KOD N6;...").
struct Shape {
  std::string name;
  std::vector<Field> fields;
  // True when any field is Id or Territory; write then repeats the block's data lines for every
  // copy.
  bool perTerritory = false;
};

// Matches "ID", "ID_X", "X_ID" and "X_ID_Y"; a name such as "IDX" is not ID-like.
bool idName(std::string_view n) {
  return n == "ID" || n.starts_with("ID_") || n.ends_with("_ID") || n.find("_ID_") != std::string_view::npos;
}

// The name runs from after the two-character marker ("&B" or "&H") to the first ';', then each
// ';'-separated definition is "NAME TYPE": "&BPAR;ID N30" gives block PAR with field ID, a number
// of width 30 and role Id.
Shape shapeOf(std::string_view header) {
  Shape s;
  std::size_t at = header.find(';');
  s.name = std::string(header.substr(2, at == std::string_view::npos ? std::string_view::npos : at - 2));
  // Bare KOD and NAZEV count as territory code and name only in the KATUZE list.
  const bool territories = s.name == "KATUZE";
  while (at != std::string_view::npos) {
    const std::size_t next = header.find(';', at + 1);
    const std::string_view def =
        header.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    const std::size_t blank = def.find(' ');
    const std::string_view name = def.substr(0, blank);
    const std::string_view type = blank == std::string_view::npos ? std::string_view() : def.substr(blank + 1);
    Field f;
    f.number = !type.empty() && (type[0] == 'N' || type[0] == 'n');
    // Reads the digits after the type letter until the first non-digit: "N30" gives 3, then 30.
    for (std::size_t i = 1; i < type.size() && type[i] >= '0' && type[i] <= '9'; ++i)
      f.width = f.width * 10 + static_cast<std::size_t>(type[i] - '0');
    if (idName(name)) f.role = Role::Id;
    else if (name.starts_with("KATUZE_KOD") || (territories && name == "KOD")) f.role = Role::Territory;
    else if (territories && name == "NAZEV") f.role = Role::Name;
    if (f.role == Role::Id || f.role == Role::Territory) s.perTerritory = true;
    s.fields.push_back(f);
  }
  // Map sheets are shared by neighbouring territories: the parcels name
  // them by code, and they stay as they are.
  if (s.name == "MAPLIS") s.perTerritory = false;
  return s;
}

bool digits(std::string_view v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void fail(std::size_t lineNo, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(lineNo) + ": " + what);
}

// The fields of a data line, as cut by the import's own splitter.
std::vector<Cut> cutLine(std::string_view line, std::size_t fieldCount, std::size_t lineNo) {
  // Fails when the line has fewer fields than the header defines; anything after the last defined
  // field is left uncut, and copied() appends it unchanged.
  std::vector<Cut> cuts(fieldCount);
  FieldSplitter split(line);
  for (auto& c : cuts)
    if (split.next(c) != FieldSplitter::Ok) fail(lineNo, "fewer fields than its block's header names");
  return cuts;
}

struct Line {
  std::string_view text;
  std::size_t number;
};

// One part of the file: header lines, or a block header and its data lines.
struct Part {
  bool block = false;
  Shape shape;             // of a block, or of the header's territory list
  std::vector<Line> lines; // a block: its header first
};

class Replicator {
 public:
  // Parsing happens here, so an export that cannot be copied throws before any output is written.
  Replicator(std::string text, int copies) : text_(std::move(text)), copies_(copies) { parse(); }

  void write(const fs::path& out) {
    std::ofstream o(out, std::ios::binary);
    std::vector<char> buffer(std::size_t{1} << 20);
    o.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    for (const Part& p : parts_) {
      if (!p.block) {
        for (const Line& l : p.lines) {
          // Each &DKATUZE row after the &HKATUZE line is written once per copy, copy 0 first, so
          // the list names the territories of every copy.
          if (territoryList_ && l.text.starts_with("&DKATUZE")) {
            for (int k = 0; k < copies_; ++k) o << copied(*territoryList_, l, k) << eol_;
          } else {
            o << l.text << eol_;
            if (l.text.starts_with("&HKATUZE")) territoryList_ = &p.shape;
          }
        }
        continue;
      }
      // The block header is written once; its data lines follow whole per copy, so the records
      // stay grouped by copy.
      o << p.lines.front().text << eol_;
      const int n = p.shape.perTerritory ? copies_ : 1;
      for (int k = 0; k < n; ++k)
        for (std::size_t i = 1; i < p.lines.size(); ++i) o << copied(p.shape, p.lines[i], k) << eol_;
    }
    // parse drops &K and rejects any line after it, so the end line is written only here.
    o << "&K" << eol_;
    if (!o.flush()) throw std::runtime_error("cannot write " + out.string());
  }

 private:
  void parse() {
    if (text_.find('\x1A') != std::string::npos) throw std::runtime_error("the export holds Ctrl-Z bytes");
    std::string_view all(text_);
    // A byte order mark is dropped and not written back.
    if (all.starts_with("\xEF\xBB\xBF")) all.remove_prefix(3);
    std::vector<Line> lines;
    for (std::size_t pos = 0, no = 1; pos < all.size(); ++no) {
      std::size_t e = all.find('\n', pos);
      if (e == std::string_view::npos) e = all.size();
      std::string_view l = all.substr(pos, e - pos);
      // The first line decides the output line ending: CRLF when it ends with '\r', otherwise
      // "\n".
      if (l.ends_with('\r')) {
        l.remove_suffix(1);
        if (no == 1) eol_ = "\r\n";
      }
      pos = e + 1;
      // Lines ending in the currency sign (UTF-8 or single byte) continue on the next line and
      // cannot be cut field by field.
      if (l.ends_with("\xC2\xA4") || l.ends_with("\xA4")) fail(no, "continuation lines are not copied");
      // Empty lines are dropped, but the counter still advances so errors name the file's own
      // line.
      if (l.empty()) continue;
      lines.push_back({l, no});
    }
    bool ended = false;
    for (const Line& l : lines) {
      if (ended) fail(l.number, "a line after &K");
      if (l.text.starts_with("&K")) {
        ended = true;
      } else if (l.text.starts_with("&B")) {
        parts_.push_back({true, shapeOf(l.text), {l}});
      } else if (l.text.starts_with("&H") || parts_.empty() || !parts_.back().block) {
        if (parts_.empty() || parts_.back().block) parts_.push_back({});
        if (l.text.starts_with("&HKATUZE")) parts_.back().shape = shapeOf(l.text);
        parts_.back().lines.push_back(l);
      } else {
        parts_.back().lines.push_back(l);
      }
    }
    if (!ended) throw std::runtime_error("the export has no end line &K");

    // What the renumbering takes: the widest number ID, and the territory
    // codes of the export (each given one code per further copy).
    std::set<std::string> codes;
    for (const Part& p : parts_) {
      for (const Line& l : p.lines) {
        const bool header = !p.block && l.text.starts_with("&DKATUZE");
        // Only data lines of per-territory blocks and the header's &DKATUZE rows are scanned;
        // block headers and shared blocks are skipped.
        if (!header && (!p.block || &l == &p.lines.front() || !p.shape.perTerritory)) continue;
        const auto cuts = cutLine(l.text, p.shape.fields.size(), l.number);
        for (std::size_t f = 0; f < cuts.size(); ++f) {
          const std::string_view v = cuts[f].content;
          if (v.empty()) continue;
          switch (p.shape.fields[f].role) {
            case Role::Id:
              if (digits(v)) {
                // Padding would make IDs meet: with a width of 3 in copy 1, "07" and "7" would
                // both become "1007".
                if (v.size() > 1 && v[0] == '0') fail(l.number, "a number ID with a leading zero");
                idWidth_ = std::max(idWidth_, v.size());
              } else if (p.shape.fields[f].number) {
                fail(l.number, "a number ID that is not a number");
              } else if (v.find('~') != std::string_view::npos) {
                fail(l.number, "a text ID with '~'");
              }
              break;
            case Role::Territory:
              // Codes are kept without leading zeros, so "000123" and "123" share one entry of
              // codes_.
              if (!digits(v) || v.size() > 6) fail(l.number, "a territory code of more than six digits");
              codes.insert(std::to_string(std::stoll(std::string(v))));
              break;
            default:
              break;
          }
        }
      }
    }
    // New codes count up from 100000, skipping the export's own codes; each code gets copies-1 of
    // them in code order, and a code past six digits throws.
    std::int64_t next = 100000;
    std::set<std::int64_t> used;
    for (const auto& c : codes) used.insert(std::stoll(c));
    for (const auto& c : codes) {
      auto& mine = codes_[c];
      mine.push_back(c);
      for (int k = 1; k < copies_; ++k) {
        while (used.contains(next)) ++next;
        if (next > 999999) throw std::runtime_error("too many copies for six-digit territory codes");
        mine.push_back(std::to_string(next++));
      }
    }
  }

  std::string copiedId(std::string_view v, const Field& f, int k, std::size_t lineNo) const {
    std::string r;
    if (digits(v)) {
      // With idWidth_ 5, copy 2 turns "123" into "200123"; the suffix always has idWidth_ digits,
      // so the prefix k keeps copies apart and every copy's IDs are longer than copy 0's.
      r = std::to_string(k) + std::string(idWidth_ - v.size(), '0') + std::string(v);
    } else {
      // parse rejects text IDs that already hold '~', so "~k" cannot meet an existing value.
      r = std::string(v) + "~" + std::to_string(k);
    }
    // The field width counts UTF-8 characters, not bytes.
    if (f.width && import::utf8Chars(r) > f.width) fail(lineNo, "a renumbered ID too long for its field");
    return r;
  }

  std::string copied(const Shape& s, const Line& l, int k) const {
    // Copy 0 is the line as it stands.
    if (k == 0) return std::string(l.text);
    const auto cuts = cutLine(l.text, s.fields.size(), l.number);
    // The line up to its first field, then each field renumbered or as it
    // stands, then whatever follows the last field of the header.
    const char* start = cuts.empty() ? l.text.data() + l.text.size() : cuts.front().content.data() - cuts.front().quoted;
    std::string r(l.text.data(), start);
    const char* rest = start;
    for (std::size_t f = 0; f < cuts.size(); ++f) {
      const Cut& c = cuts[f];
      std::string v(c.content);
      if (!v.empty()) {
        switch (s.fields[f].role) {
          case Role::Id: v = copiedId(c.content, s.fields[f], k, l.number); break;
          case Role::Territory: v = codes_.at(std::to_string(std::stoll(v)))[static_cast<std::size_t>(k)]; break;
          case Role::Name:
            v += " " + std::to_string(k);
            if (s.fields[f].width && import::utf8Chars(v) > s.fields[f].width)
              fail(l.number, "a territory name too long for its field with the copy's number");
            break;
          case Role::Plain: break;
        }
      }
      // Fields are joined again with ';' and their quotes restored; rest marks the end of the last
      // field so any trailing text is appended.
      if (f) r += ';';
      if (c.quoted) r += '"';
      r += v;
      if (c.quoted) r += '"';
      rest = c.content.data() + c.content.size() + c.quoted;
    }
    r.append(rest, l.text.data() + l.text.size());
    return r;
  }

  std::string text_;
  int copies_;
  std::string eol_ = "\n";
  std::vector<Part> parts_;
  std::size_t idWidth_ = 0;
  std::map<std::string, std::vector<std::string>> codes_;  // per territory code: its code in each copy
  // Points into parts_; set by write when the header's &HKATUZE line is written.
  const Shape* territoryList_ = nullptr;
};

}  // namespace

// The whole export is read into memory before any parsing.
void replicateExport(const fs::path& source, int copies, const fs::path& out) {
  if (copies < 1) throw std::runtime_error("at least one copy");
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replicator(std::move(text), copies).write(out);
}

}  // namespace velan::bench
