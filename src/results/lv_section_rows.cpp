/*
 * Writes the rows of the LV section grids A, B, B1, C, D, E and F from the store's section tables,
 * for one LV or for each version of a comparison. SectionRowWriter::write dispatches by index to
 * one writer per section. Each writer calls begin, which reserves rows on the first pass or
 * appends a separator below the earlier version. The writer then fills cells, marks link cells and
 * cuts the grid to the rows it used, after which write aligns the number columns. In a comparison,
 * PassRows filters each section's rows by their change flag, prefixes the change mark and keeps
 * links only on first-version rows. Sections B and F also write a sort key column, and helpers
 * build document lines and parcel lists.
 */
#include "results/lv_section_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/lines.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/list_frame.h"
#include "results/parcel_row.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"

namespace velan::results {

using platform::GridModel;
using platform::trim;
using store::Table;

// Indexed like the section grids (1..7); entry 0 is empty so the grid index can be used directly.
const std::array<const char*, 8> kNadpisyOddilu = {
    "",
    " A   Oprávněné subjekty",
    " B   Nemovitosti",
    " B1  Jiná práva",
    " C   Omezení vlastnického práva",
    " D   Jiné zápisy",
    " E   Nabývací tituly nebo jiné podklady zápisu",
    " F   Bonitní díly parcel"};

// sectionB uses entries 1 to 3: plain parcels, parcels of the simplified evidence, and buildings.
const std::array<const char*, 10> kNadpisyB = {
    "", " Pozemky", " Pozemky evidované zjednodušeným způsobem", " Budovy", " Jednotky", " ", " ", " ", " ", " "};

namespace {
// Store tables and routine results by their named columns.
namespace col = store::col;
namespace res = store::res;
using Bud = col::BUD;
using Jed = col::JED;
using Listin = col::LISTIN;
using Par = col::PAR;
using Typ = col::TYPRAV;
using Bo = res::Bo;
using Rd = res::D;
using Re = res::E;
using Rpar = res::Par;
using Uv = res::UV;
using Ob = res::ObOrg;

// Items of a list separated by `sep`; `keepEmpty` keeps empty items.
std::vector<std::string> split(std::string_view text, char sep, bool keepEmpty = true) {
  std::vector<std::string> out;
  for (std::string_view item : platform::split(text, sep))
    if (keepEmpty || !item.empty()) out.emplace_back(item);
  return out;
}

// Lines of a text split at CR LF (a lone LF counts as well); a text ending
// in a line break has an empty last line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out = platform::splitLines(text);
  // Appending here makes a trailing line break, or an empty text, yield a final empty line after
  // whatever splitLines returned.
  if (text.empty() || text.back() == '\n') out.emplace_back();
  return out;
}

std::string lowerAscii(std::string s) {
  // Only A..Z change and every byte keeps its place. A position found in the lowered copy
  // therefore indexes the original text, which rightEntry relies on.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The caption of a code, or empty when the list or the code is missing.
std::string caption(const store::CodeList* list, const std::string& code) {
  if (!list || code.empty()) return {};
  const std::string* c = list->find(code);
  return c ? *c : std::string();
}

const store::CodeList* listOf(const store::CodeListCollection& lists, std::string_view name) {
  return lists.find(name);
}

// Zero-padded suffix of the sort keys: 7 gives "07". A counter of 100 or more gives three digits.
std::string two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

int toInt(const std::string& s, int fallback = 0) {
  // Text that is not a number gives the fallback: "" gives 0, or -1 where a caller passes -1 to
  // tell a missing code apart from code 0.
  const auto v = platform::toLong(s);
  return v ? *v : fallback;
}

// A date cell as shown: the stored text up to its time of day; empty when
// it is not a valid date.
std::string dateShown(const std::string& cell) {
  if (!platform::parseDate(cell)) return {};
  // Only the part before the first blank is kept, so a stored date followed by a time loses the
  // time. A cell with no blank is shown whole.
  const std::size_t blank = cell.find(' ');
  return blank == std::string::npos ? cell : cell.substr(0, blank);
}

// Rows of a row table (column, row from 0); 0 when it is the single empty
// cell or has fewer columns than `minLastField` + 1.
int rowCount(const Table& t, int minLastField) {
  // Requiring the column `minLastField` keeps callers from reading a column the table lacks.
  if (!t.isDimensioned() || t.lastField() < minLastField) return 0;
  return t.lastRecord() + 1;
}

}  // namespace

std::string polVzNumber(const std::string& note) {
  // The marker may stand anywhere and in any case. The number is the note's first word with a
  // slash before its last four characters, e.g. "12345678 polvz: ..." gives "1234/5678". A word
  // shorter than four characters stays as it is.
  if (platform::foldCase(note).find(platform::foldCase("POLVZ:")) == std::string::npos) return {};
  const std::string w = note.substr(0, note.find(' '));
  return w.size() < 4 ? w : w.substr(0, w.size() - 4) + "/" + w.substr(w.size() - 4);
}

namespace {

// A text of several lines as one line: each run of line breaks a blank.
std::string oneLine(const std::string& text) {
  std::string out;
  // Lines are trimmed and empty ones dropped, so "a\n\n b " gives "a b".
  for (const std::string& line : platform::splitLines(text)) {
    const std::string t = trim(line);
    if (!t.empty()) out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

// Appends a blank and the part, when there is one.
void appendPart(std::string& text, const std::string& part) {
  if (!part.empty()) text += " " + part;
}

}  // namespace

std::string documentLine(const store::TableSet& set, int d, const store::CodeListCollection& lists) {
  const Table& li = set.matTabLISTIN;
  // Document rows run from 1 to lastRecord. Row 0 and anything outside give an empty line, which
  // callers skip.
  if (d < 1 || d > li.lastRecord()) return {};
  std::string c = "   Listina:   " + caption(listOf(lists, "TYPLIS"), li.get(Listin::TYPLIST_KOD, d));
  std::string dul;
  // Codes without a caption are left out of the comma-joined list rather than shown raw.
  for (const std::string& code : split(li.get(Listin::KODY_LDU, d), ';', false)) {
    const std::string name = caption(listOf(lists, "DUL"), code);
    if (name.empty()) continue;
    dul += (dul.empty() ? "" : ", ") + name;
  }
  appendPart(c, dul);
  appendPart(c, store::documentNumber(li, d));
  appendPart(c, trim(li.get(Listin::ZHOTOVITEL, d)));
  // The maker's note; a PolVZ note as its number.
  const std::string& note = li.get(Listin::DOPLNENI_ZHOTOVITELE, d);
  const std::string polVz = polVzNumber(note);
  appendPart(c, polVz.empty() ? oneLine(note) : polVz);
  appendPart(c, oneLine(li.get(Listin::POPIS, d)));
  const std::string made = dateShown(li.get(Listin::DATUM_VYHOTOVENI, d));
  if (!made.empty()) c += " ze dne " + made + ".";
  const std::string force = dateShown(li.get(Listin::DATUM_PRAV_MOCI, d));
  if (!force.empty()) c += " Právní moc ke dni " + force;
  return c;
}

int SectionRowWriter::PassRows::flag(int row) const {
  // A missing flag vector or a row beyond it reads as kSame.
  return flags && row >= 0 && static_cast<std::size_t>(row) < flags->size() ? (*flags)[static_cast<std::size_t>(row)] : kSame;
}

bool SectionRowWriter::PassRows::shows(int row) const {
  if (!pass) return true;
  const int f = flag(row);
  // Pass 1 shows rows only in version 1 or changed in it, and pass 2 the same for version 2. A
  // kSame row is therefore shown in neither pass.
  return pass->number == 1 ? (f == kOnly1 || f == kChanged1) : (f == kOnly2 || f == kChanged2);
}

std::string SectionRowWriter::PassRows::mark(int row) const { return pass ? changeMark(flag(row)) : ""; }

const LinkTargets& SectionRowWriter::PassRows::links(int row) const {
  static const LinkTargets none;
  // Only rows of version 1 (only there, or changed) keep their links in a comparison. The empty
  // set is static so the returned reference stays valid.
  return !pass || flag(row) == kOnly1 || flag(row) == kChanged1 ? on : none;
}

SectionRowWriter::PassRows SectionRowWriter::passRows(std::vector<int> SectionFlags::*table) const {
  // The member pointer picks the flag vector of one section. Without a pass or without flags it is
  // null, and every row then reads as kSame.
  return {pass, pass && pass->flags ? &(pass->flags->*table) : nullptr, links};
}

int SectionRowWriter::begin(GridModel& g, int reserve) const {
  // The first pass shrinks the grid to one row before growing it to `reserve` and returns 0, so
  // the section starts at row 1 below the heading row 0.
  if (firstPass()) {
    g.setRows(1);
    g.setRows(reserve);
    return 0;
  }
  // A later pass keeps the earlier version's rows and appends the separator row. Example: 12 rows
  // and reserve 100 give 113 rows, with the separator at row 12 and the rows written from 13.
  const int base = g.rows();
  g.setRows(base + 1 + reserve);
  g.setText(base, 1, kOddelovacVerzi);
  return base;
}

namespace {

// The columns of each section grid (index 1..7) for the alignment rule of
// the lists (alignNumberColumns): the areas of sections B and F are numbers;
// every other column holds designations, names, identifiers, shares or
// documents and stands left, whatever an LV's rows hold (a parcel "27", an
// identifier of digits, the separator of a comparison's two versions).
struct SectionColumns {
  std::vector<int> text, numbers;
};
const SectionColumns& sectionColumns(int index) {
  static const std::array<SectionColumns, 8> columns = {{
      {},
      {{0, 1, 2, 3}, {}},           // A: mark, name, identifier, share
      {{0, 2, 3, 4, 5}, {1}},       // B: parcel, area, land kind, use, protection
      {{0, 1, 2, 3, 4, 5}, {}},     // B1
      {{0, 1, 2, 3, 4, 5}, {}},     // C
      {{0, 1, 2, 3, 4, 5}, {}},     // D
      {{0, 1, 2, 3, 4, 5}, {}},     // E: documents and their parcels
      {{0, 1, 2}, {3}},             // F: mark, parcel, BPEJ code, area
  }};
  // Any index outside 1..7 falls to the empty entry 0.
  return columns.at(index >= 1 && index <= 7 ? static_cast<std::size_t>(index) : 0);
}

}  // namespace

void SectionRowWriter::write(GridModel& g, int index, const store::LvSections& s, const LvSources& src) const {
  switch (index) {
    case 1: sectionA(g, s, src); break;
    case 2: sectionB(g, s, src); break;
    case 3:
    case 4:
    case 5: sectionBCD(g, index, s, src); break;
    case 6: sectionE(g, s, src); break;
    case 7: sectionF(g, s, src); break;
    // An unknown index returns before alignment, so the grid is left untouched.
    default: return;
  }
  const SectionColumns& columns = sectionColumns(index);
  alignNumberColumns(g, columns.text, columns.numbers);
}

// ---------------------------------------------------------------- section A

void SectionRowWriter::sectionA(GridModel& g, const store::LvSections& s, const LvSources& src) const {
  const Table& a = s.matRadkyA;
  const int n = rowCount(a, Uv::KOD_PRAVA);
  const PassRows pr = passRows(&SectionFlags::a);
  // The reserve is only a first guess; the loop below grows the grid whenever fewer than four
  // spare rows remain.
  const int base = begin(g, 2 * std::max(0, n - 1) + 100);
  // The listed right types first, in their order; then the other types of
  // the LV's rows in the order of their first row, each under its name.
  std::vector<std::string> types = split("30,24,57,59,60,92,93,94,95,96,109,58,62,63", ',');
  // `listed` separates the fixed types from those found in the rows. Only found types fall back to
  // showing their raw code when matTypyPrav has no name for it.
  const std::size_t listed = types.size();
  for (int i = 0; i < n; ++i) {
    const std::string& t = a.get(Uv::KOD_PRAVA, i);
    // Unused ownership rows add no type, so a type holding only such rows gets no group.
    if (store::isUnusedOwnershipRow(a, i)) continue;
    if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
  }
  int r = base + 1;
  for (std::size_t gi = 0; gi < types.size(); ++gi) {
    const std::string& t = types[gi];
    bool headed = false;
    for (int i = 0; i < n; ++i) {
      // Group 0 (type "30") is written without a heading row, and within it rows with identity
      // "1/01" are skipped.
      if (gi == 0 && a.get(Uv::IDENTITA, i) == "1/01") continue;
      // An owner without a name text still shows its share and identifier.
      if (store::isUnusedOwnershipRow(a, i)) continue;
      if (a.get(Uv::KOD_PRAVA, i) != t || !pr.shows(i)) continue;
      // One row can take three lines plus a heading, hence the four-row margin.
      if (r + 4 >= g.rows()) g.setRows(r + 100);
      // The heading is written just before the first shown row, so a group whose rows are all
      // filtered out gets none.
      if (gi > 0 && !headed) {
        const int code = toInt(t, -1);
        g.setText(r, 1, code >= 0 ? src.matTypyPrav.get(Typ::NAZEV, code) : std::string());
        if (gi >= listed && g.text(r, 1).empty()) g.setText(r, 1, t);
        g.setHeadingRow(r, true);
        ++r;
      }
      headed = true;
      const LinkTargets& on = pr.links(i);
      g.setText(r, 1, pr.mark(i) + a.get(Uv::TEXT, i));
      markLink(g, r, 1, LinkTarget::Owner, on);
      g.setText(r, 3, a.get(Uv::PODIL, i));
      // There are three layouts. A single identity stays on one row. A joint holding with partner
      // texts gets a row for each partner below the name. Two identities without partner texts put
      // the second identity on a continuation row.
      if (a.get(Uv::IDENTITA_2, i).empty()) {
        g.setText(r, 2, a.get(Uv::IDENTITA, i));
        markLink(g, r, 2, LinkTarget::Owner, on);
      } else if (!a.get(Uv::TEXT_PARTNER_1, i).empty()) {
        // The partners of a joint holding go with it.
        ++r;
        g.setText(r, 1, a.get(Uv::TEXT_PARTNER_1, i));
        g.setText(r, 2, a.get(Uv::IDENTITA, i));
        markLink(g, r, 2, LinkTarget::Owner, on);
        g.setContinuesEntry(r, true);
        ++r;
        g.setText(r, 1, a.get(Uv::TEXT_PARTNER_2, i));
        g.setText(r, 2, a.get(Uv::IDENTITA_2, i));
        markLink(g, r, 2, LinkTarget::Owner, on);
        g.setContinuesEntry(r, true);
      } else {
        g.setText(r, 2, a.get(Uv::IDENTITA, i));
        markLink(g, r, 2, LinkTarget::Owner, on);
        ++r;
        g.setText(r, 2, a.get(Uv::IDENTITA_2, i));
        markLink(g, r, 2, LinkTarget::Owner, on);
        g.setContinuesEntry(r, true);
      }
      ++r;
    }
  }
  // Cuts the grid to the rows actually used.
  g.setRows(r);
}

// ---------------------------------------------------------------- section B

void SectionRowWriter::sectionB(GridModel& g, const store::LvSections& s, const LvSources& src) const {
  const auto& lists = src.colCiselniky1;
  const store::CodeList* zpvypo = listOf(lists, "ZPVYPO");
  const store::CodeList* zpvybu = listOf(lists, "ZPVYBU");
  const store::CodeList* typbud = listOf(lists, "TYPBUD");
  const store::CodeList* drupoz = listOf(lists, "DRUPOZ");
  const store::CodeList* typjed = listOf(lists, "TYPJED");
  const store::CodeList* zpvyje = listOf(lists, "ZPVYJE");
  const Table& m = s.matParcelyLV;
  const Table& par = src.set.matTabPAR;
  const Table& bud = src.set.matTabBUD;
  // With flagB set no parcel or building rows are written, but units still are.
  const int n = s.flagB ? 0 : rowCount(m, Rpar::RADEK_OBJEKTU);
  const PassRows pr = passRows(&SectionFlags::b);
  const int base = begin(g, 2 * n + 200);
  g.setMergeCells(platform::MergeMode::RestrictRows);
  // On the first pass the three top rows are the grid's own heading rows and are merged.
  if (firstPass())
    for (int r = 0; r < 3; ++r) g.setMergeRow(r, true);
  int r = base + 1;
  auto grow = [&] {
    if (r + 1 >= g.rows()) g.setRows(r + 100);
  };
  if (n > 0) {
    // Column 6 receives a sort key for every row; the grid is sorted by it at the end. `stem`
    // holds the key of the last parcel and `counter` its suffix. Because `stem` starts as twelve
    // zeros, the first heading sorts before the parcels.
    std::string stem(12, '0');
    int counter = 0;
    int headed = 0;
    // Kinds 1..9 match the parcel kind in DRUH and take only parcels on this LV; kind 10 takes
    // rows whose building has a nonzero LV. Resetting `headed` at 3 and 10 makes kinds 1-2, 3-9
    // and 10 share one heading each.
    for (int k = 1; k <= 10; ++k) {
      if (k == 3 || k == 10) headed = 0;
      for (int i = 0; i < n; ++i) {
        const bool parcel = k <= 9 && m.get(Rpar::DRUH, i) == std::to_string(k) && m.get(Rpar::CISLO_LV, i) == lv;
        const bool building = k == 10 && !m.get(Rpar::RADEK_BUD, i).empty() && m.get(Rpar::CISLO_LV_BUDOVY, i) != "0" && !m.get(Rpar::CISLO_LV_BUDOVY, i).empty();
        if ((!parcel && !building) || !pr.shows(i)) continue;
        if (headed == 0) {
          const char* head = k <= 2 ? kNadpisyB[1] : (k <= 9 ? kNadpisyB[2] : kNadpisyB[3]);
          for (int c = 0; c < 3; ++c) g.setText(r, c, head);
          g.setMergeRow(r, true);
          g.setHeadingRow(r, true);
          // The simplified-evidence heading uses "2" followed by thirteen nines. Building headings
          // use "99000000000" and sort before building rows, which start "999": the third
          // character '0' is less than '9'.
          if (k <= 2) g.setText(r, 6, stem + two(counter));
          else if (k <= 9) g.setText(r, 6, "2" + std::string(13, '9'));
          else g.setText(r, 6, "99000000000" + two(counter));
          ++counter;
          ++r;
          grow();
          if (k == 10) {
            const char* heads[] = {"Část obce, č.budovy", "Část obce, č.budovy", "Zp. využití",
                                   "Typ budovy",          "Zp. ochrany",         "Na parcele"};
            for (int c = 0; c < 6; ++c) g.setText(r, c, heads[c]);
            g.setMergeRow(r, true);
            g.setHeadingRow(r, true);
            g.setText(r, 6, "99000000000" + two(counter));
            ++counter;
            ++r;
          }
        }
        ++headed;
        const int p = toInt(m.get(Rpar::RADEK_PAR, i));
        if (parcel) {
          const std::string kind = store::DruhCislaPar(par, p);
          std::string text = store::ParCisText(kind, par.get(Par::KMENOVE_CISLO_PAR, p), par.get(Par::PODDELENI_CISLA_PAR, p), par.get(Par::DIL_PARCELY, p));
          // Each parcel starts a new stem with suffix "00", which keeps its rows together in the
          // sort.
          stem = store::ParKlic(kind, par.get(Par::KMENOVE_CISLO_PAR, p), par.get(Par::PODDELENI_CISLA_PAR, p), par.get(Par::DIL_PARCELY, p));
          counter = 0;
          g.setText(r, 6, stem + two(counter));
          g.setText(r, 1, m.get(Rpar::VYMERA, i));
          g.setText(r, 2, caption(drupoz, m.get(Rpar::DRUPOZ_KOD, i)));
          if (!m.get(Rpar::KODY_OCHRANY, i).empty()) g.setText(r, 4, protectionText(lists, m.get(Rpar::KODY_OCHRANY, i)));
          // A kind-1 parcel whose building lies on another LV is starred and labelled. linkRequest
          // strips that star again when building the key.
          if (!m.get(Rpar::RADEK_BUD, i).empty() && k == 1 && m.get(Rpar::CISLO_LV_BUDOVY, i) != lv) {
            text = "*" + text;
            g.setText(r, 5, "Jen pozemek");
          }
          // A negative object row marks a parcel of a proceeding with "P ". linkRequest removes
          // this prefix as well.
          if (toInt(m.get(Rpar::RADEK_OBJEKTU, i)) < 0) text = "P " + text;
          g.setText(r, 0, pr.mark(i) + text);
          markLink(g, r, 0, LinkTarget::Parcel, pr.links(i));
          g.setText(r, 3, caption(zpvypo, m.get(Rpar::ZPVYPA_KOD, i)));
          if (!m.get(Rpar::CISLO_PKN, i).empty()) {
            g.setText(r, 2, m.get(Rpar::CISLO_PKN, i));
            markLink(g, r, 2, LinkTarget::Parcel, pr.links(i));
          }
          ++r;
          ++counter;
          grow();
        } else {
          const int b = toInt(m.get(Rpar::RADEK_BUD, i), -1);
          // Building rows outside 1..lastRecord are treated as unknown, and their house number is
          // 0.
          const bool known = b >= 1 && b <= bud.lastRecord();
          const int number = known ? toInt(bud.get(Bud::CISLO_DOMOVNI, b)) : 0;
          char nbuf[16];
          std::snprintf(nbuf, sizeof nbuf, "%05d", number);
          // Example: house number 42 gives the stem "99900000000042", and the row key adds the
          // two-digit counter.
          stem = std::string("999000000") + nbuf;
          if (known) {
            if (!bud.get(Bud::CISLO_DOMOVNI, b).empty()) g.setText(r, 0, store::NazevBudovy(bud, b));
            g.setText(r, 2, caption(zpvybu, bud.get(Bud::ZPVYBU_KOD, b)));
          }
          grow();
          if (!m.get(Rpar::KODY_OCHRANY, i).empty()) g.setText(r, 4, protectionText(lists, m.get(Rpar::KODY_OCHRANY, i)));
          std::string under = store::ParCisText(store::DruhCislaPar(par, p), par.get(Par::KMENOVE_CISLO_PAR, p), par.get(Par::PODDELENI_CISLA_PAR, p),
                                                par.get(Par::DIL_PARCELY, p));
          if (known && !bud.get(Bud::TYPBUD_KOD, b).empty())
            g.setText(r, 3, toInt(bud.get(Bud::TYPBUD_KOD, b)) == 3 ? std::string("budova bez č.p./č.e.")
                                                      : caption(typbud, bud.get(Bud::TYPBUD_KOD, b)));
          // When the parcel and the building lie on different LVs, the other one is named. If the
          // parcel is on this LV that is the building's LV, otherwise the parcel's.
          if (m.get(Rpar::CISLO_LV, i) != m.get(Rpar::CISLO_LV_BUDOVY, i)) {
            if (m.get(Rpar::CISLO_LV, i) == lv) under += "  LV bud " + m.get(Rpar::CISLO_LV_BUDOVY, i);
            else under += "  LV par " + m.get(Rpar::CISLO_LV, i);
          }
          g.setText(r, 5, pr.mark(i) + under);
          markLink(g, r, 5, LinkTarget::Parcel, pr.links(i));
          g.setText(r, 6, stem + two(counter));
          ++counter;
          ++r;
        }
      }
    }
  }
  // Units: after an empty row, under their own column headings, each naming
  // its building, the parcel the building stands on and the building's LV.
  const Table& units = s.matJednotkyLV;
  // Units count only when the table has the denominator column and its first row has an ID;
  // otherwise no unit rows are written.
  const int nu = rowCount(units, Jed::PODIL_JMENOVATEL) > 0 && !units.get(Jed::ID, 0).empty() ? units.lastRecord() + 1 : 0;
  const PassRows pu = passRows(&SectionFlags::units);
  int shownUnits = 0;
  for (int j = 0; j < nu; ++j) shownUnits += pu.shows(j) ? 1 : 0;
  if (shownUnits > 0) {
    // The index lists this LV's JED rows in section order. A position is used only when its ID
    // matches the section row; otherwise the unit number comes from the section table.
    const std::vector<int>& jedRows = src.ix.of(src.ix.units, lv);
    int order = 0;
    // Keys are "~" plus seven digits in writing order. '~' comes after digits and letters in byte
    // order, so units sort after the rows above and stay in their own order.
    auto key = [&order] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "~%07d", order++);
      return std::string(buf);
    };
    if (r + 2 >= g.rows()) g.setRows(r + 100);
    // The empty row before the unit headings also gets a key, so that it stays in place after
    // sorting.
    g.setText(r, 6, key());
    ++r;
    const char* heads[] = {"Číslo jednotky", "", "Zp. využití", "typ jednotky", "podíl na domě", "V budově"};
    for (int c = 0; c < 6; ++c) g.setText(r, c, heads[c]);
    g.setMergeRow(r, true);
    g.setHeadingRow(r, true);
    g.setText(r, 6, key());
    ++r;
    for (int j = 0; j < nu; ++j) {
      if (!pu.shows(j)) continue;
      if (r + 1 >= g.rows()) g.setRows(r + 100);
      int jed = j < static_cast<int>(jedRows.size()) ? jedRows[j] : 0;
      if (jed && src.set.matTabJED.get(Jed::ID, jed) != units.get(Jed::ID, j)) jed = 0;
      const std::string number = jed ? store::CisloJednotky(src.set, jed) : units.get(Jed::CISLO_JEDNOTKY, j);
      g.setText(r, 0, pu.mark(j) + number);
      g.setText(r, 2, caption(zpvyje, units.get(Jed::ZPVYJE_KOD, j)));
      g.setText(r, 3, caption(typjed, units.get(Jed::TYPJED_KOD, j)));
      g.setText(r, 4, units.get(Jed::PODIL_CITATEL, j) + "/" + units.get(Jed::PODIL_JMENOVATEL, j));
      const int b = store::linkRow(units.get(Jed::RADEK_BUD, j), bud.lastRecord());
      if (b) {
        std::string where = store::NazevBudovy(bud, b);
        const std::string onParcel = store::ParKlicText(bud.get(Bud::KLIC_PARCELY, b));
        if (!onParcel.empty()) where += " na " + onParcel;
        if (!bud.get(Bud::CISLO_LV, b).empty()) where += "  LV " + bud.get(Bud::CISLO_LV, b);
        g.setText(r, 5, where);
      }
      g.setMergeRow(r, true);
      g.setText(r, 6, key());
      ++r;
    }
  }
  g.setRows(r);
  // Selects the key column from the section's first row down and sorts it as strings. The sort is
  // skipped when the selection does not start above its end.
  g.setSelection(base + 1, 6, g.rows() - 1, 6);
  if (g.row() < g.rowSel()) g.sort(platform::SortKind::StringAscending);
}

// ------------------------------------------------------- sections B1, C, D

void SectionRowWriter::sectionBCD(GridModel& g, int index, const store::LvSections& s, const LvSources& src) const {
  const char* letters[] = {"", "A", "B", "B1", "C", "D", "E"};
  // The index picks the section letter: 3, 4 and 5 give "B1", "C" and "D".
  const std::string P = letters[index];
  const Table& d = s.matRadkyBCD;
  const Table& typy = src.matTypyPrav;
  const PassRows pr = passRows(&SectionFlags::bcd);
  const int base = begin(g, 2 * std::max(0, d.lastRecord()) + 100);
  g.setMergeCells(platform::MergeMode::RestrictRows);
  if (firstPass()) g.setMergeRow(0, true);
  // A table lacking the SEKCE_B1 column is treated as having no entries.
  if (!d.isDimensioned() || d.lastField() < Rd::SEKCE_B1) {
    g.setText(base + 1, 0, kBezZapisu);
    g.setRows(base + 2);
    return;
  }
  int L = base;
  bool entries = false;  // the section has rows (written or not)
  for (int i = 0; i <= d.lastRecord(); ++i) {
    const std::string& t = d.get(Rd::TYP_PRAVA, i);
    if (t.empty()) continue;
    const int code = toInt(t, -1);
    const std::string sekce = code >= 0 ? typy.get(Typ::SEKCE, code) : std::string();
    const std::string& mark = d.get(Rd::SEKCE_B1, i);
    // A row belongs here if its type's section is this one and it has no B1 mark, or if its mark
    // names this section while its type belongs elsewhere. For example, a type of section C marked
    // "B1" shows in B1, not in C.
    if (!((sekce == P && mark.empty()) || (sekce != P && mark == P))) continue;
    // This is set before the pass filter so that a comparison pass with only unchanged rows is
    // told apart from an empty section.
    entries = true;
    if (!pr.shows(i)) continue;
    // L always holds the last row written, and each entry starts on the row after it.
    L = rightEntry(g, L, d, i, src, pr.mark(i), pr.links(i), false);
  }
  // A version without entries of the section has its "bez zápisu" row; one
  // whose entries did not change keeps one empty row, so that an empty row
  // stands before and after "-----".
  if (L == base && !entries) {
    g.setText(base + 1, 0, kBezZapisu);
    g.setRows(base + 2);
  } else if (L == base) {
    g.setRows(base + 2);
  } else {
    g.setRows(L + 2);
  }
}

// Writes one right entry from the row after L and returns the last row used. Sections B1, C and D
// call it with `territory` false; the territory layout puts the LV lists in the heading and the
// proceedings on the next row.
int SectionRowWriter::rightEntry(GridModel& g, int L, const Table& d, int i, const LvSources& src,
                                 const std::string& mark, const LinkTargets& on, bool territory) const {
  const Table& typy = src.matTypyPrav;
  Table person;
  // A one-record table holding an owner's details, reused for every subject of the entry.
  person.dimension(Ob::kCount - 1, 0);
  auto at = [&](int row) {
    // Keeps ten spare rows ahead, since one step may write several lines.
    if (row + 10 >= g.rows()) g.setRows(std::max(g.rows(), row) + 100);
    g.setMergeRow(row, true);
  };
  auto newLine = [&] { at(++L); };
  const int code = toInt(d.get(Rd::TYP_PRAVA, i), -1);
  const std::string name = code >= 0 ? typy.get(Typ::NAZEV, code) : std::string();
  // Heading; the whole territory's entries name the LVs of both sides.
  newLine();
  const int h = L;
  for (int c = 0; c < 3; ++c) g.setText(h, c, mark + "*  " + name);
  const std::string& rel = d.get(Rd::RIZENI, i);
  if (territory) {
    const std::string& pro = d.get(store::res::C::SEZNAM_LV_PRO, i);
    const std::string& k = d.get(store::res::C::SEZNAM_LV_K, i);
    g.setText(h, 3, "LV pro " + (pro.empty() ? std::string("0") : pro));
    g.setText(h, 4, "LV k  " + (k.empty() ? std::string("0") : k));
    at(h + 1);
    // The proceedings text up to its first backslash, or the whole text when it has none.
    g.setText(h + 1, 5, rel.substr(0, rel.find('\\')));
  } else {
    g.setText(h, 5, rel.substr(0, rel.find('\\')));
  }
  // Text lines.
  const std::string& text = d.get(Rd::TEXT, i);
  if (!text.empty()) {
    std::string body = text;
    // The tail from the last "/ doplkod:", found in any case, is cut off; lowerAscii keeps
    // positions so pos fits the original text.
    const std::size_t pos = lowerAscii(text).rfind("/ doplkod:");
    if (pos != std::string::npos) body = trim(std::string_view(text).substr(0, pos));
    if (!body.empty())
      for (const std::string& piece : lines(body)) {
        newLine();
        for (int c = 0; c < 4; ++c) g.setText(L, c, "   " + piece);
      }
  }
  // Subjects of both sides, side by side, each from its own record.
  int B = L;
  for (const std::string& item : split(d.get(Rd::RADKY_OPSUB_PRO, i), ',', false)) {
    newLine();
    store::UdajeVlastnika(toInt(item, -1), person, src.set);
    for (int c = 0; c < 3; ++c) g.setText(L, c, " " + person.get(Ob::TEXT, 0) + " RČ/IČO: " + person.get(Ob::IDENTITA, 0));
  }
  const int Le = L;
  L = B;
  for (const std::string& item : split(d.get(Rd::RADKY_OPSUB_K, i), ',', false)) {
    newLine();
    store::UdajeVlastnika(toInt(item, -1), person, src.set);
    for (int c = 3; c < 5; ++c) g.setText(L, c, person.get(Ob::TEXT, 0) + " RČ/IČO: " + person.get(Ob::IDENTITA, 0));
  }
  L = std::max(L, Le);
  if (!territory) {
    // Parcel lines: the entitled side in columns 1 and 2, the burdened one
    // in 3 and 4; the first column of each line is a link.
    B = L;
    int end = B;
    bool objects = false;
    for (int side = 0; side < 2; ++side) {
      // The burdened side's column is the one after PARCELY_PRO. Parcel lines start one row below
      // B, with three parcels per line.
      const std::string& list = d.get(Rd::PARCELY_PRO + side, i);
      if (list.empty()) continue;
      objects = true;
      int row = B + 1;
      for (const std::string& line : RozdelSeznam(list, 3)) {
        at(row);
        g.setText(row, 1 + 2 * side, line);
        g.setText(row, 2 + 2 * side, line);
        markLink(g, row, 1 + 2 * side, LinkTarget::Parcel, on);
        ++row;
      }
      end = std::max(end, row);
    }
    // `end` is one past the last parcel line, so L now points to the empty row after them.
    L = end;
    // Building lines, then unit lines, as the store names them; they start
    // on the empty row after the parcel lines, or on a row of their own.
    for (int kind = 0; kind < 2; ++kind) {
      B = objects ? L : L + 1;
      end = B;
      bool any = false;
      for (int side = 0; side < 2; ++side) {
        std::vector<std::string> names;
        for (const std::string& item : split(d.get((kind == 0 ? Rd::BUDOVY_PRO : Rd::JEDNOTKY_PRO) + side, i), ',', false))
          names.push_back(kind == 0 ? item : item.substr(0, item.find('|')));
        if (names.empty()) continue;
        any = true;
        int row = B;
        for (std::size_t k = 0; k < names.size(); k += 3) {
          std::string line = kind == 0 ? "budova " : "jednotka ";
          for (std::size_t q = k; q < names.size() && q < k + 3; ++q) line += (q > k ? ", " : "") + names[q];
          at(row);
          g.setText(row, 1 + 2 * side, line);
          g.setText(row, 2 + 2 * side, line);
          ++row;
        }
        end = std::max(end, row);
      }
      if (any) {
        L = end;
        objects = true;
      }
    }
  }
  // Document lines: one for every document of the right.
  const std::string& docs = d.get(Rd::RADKY_LISTIN, i);
  if (!docs.empty()) {
    for (const std::string& item : split(docs, ',', false)) {
      const std::string line = documentLine(src.set, toInt(item), src.colCiselniky1);
      // Documents whose row is out of range give no line and are skipped.
      if (line.empty()) continue;
      newLine();
      for (int c = 0; c < 3; ++c) g.setText(L, c, line);
    }
  }
  // The proceedings' reference after their last "\": in place of documents
  // on an LV; on the whole territory's entries only after a long text (its
  // last "\" beyond the 1000th character).
  const std::size_t last = rel.rfind('\\');
  const bool reference = territory ? last != std::string::npos && last >= 1000 : docs.empty() && last != std::string::npos;
  if (reference) {
    const std::string ref = territory ? "   " + rel.substr(last + 1) : "  Listina:   " + name + " " + rel.substr(last + 1);
    // A reference containing "Rízení pro ko", in any case, is not written.
    if (platform::foldCase(ref).find(platform::foldCase("Rízení pro ko")) == std::string::npos) {
      newLine();
      for (int c = 0; c < 4; ++c) g.setText(L, c, ref);
    }
  }
  // The entry's lines below its head go with it.
  for (int row = h + 1; row <= L; ++row) g.setContinuesEntry(row, true);
  return L;
}

// ---------------------------------------------------------------- section E

void SectionRowWriter::sectionE(GridModel& g, const store::LvSections& s, const LvSources& src) const {
  const Table& e = s.matRadkyE;
  const Table& li = src.set.matTabLISTIN;
  // Requires the BUDOVY column; an LV without it shows the "bez zápisu" row.
  const int n = rowCount(e, Re::BUDOVY);
  const PassRows pr = passRows(&SectionFlags::e);
  const int base = begin(g, 10 * n + 4);
  if (n == 0) {
    g.setText(base + 1, 0, kBezZapisu);
    g.setRows(base + 2);
    return;
  }
  g.setMergeCells(platform::MergeMode::RestrictRows);
  if (firstPass())
    for (int r = 0; r < 3; ++r) g.setMergeRow(r, true);
  // Owners of the LV by their subject row.
  std::unordered_map<int, int> ownerRow;
  const Table& own = s.matVlastnici;
  for (int r = 0; own.lastField() >= Ob::RADEK_OPSUB && r <= own.lastRecord(); ++r)
    if (const auto v = platform::toLong(own.get(Ob::RADEK_OPSUB, r)); v) ownerRow.try_emplace(*v, r);
  int r = base;
  auto G = [&] {
    // Keeps ten spare rows ahead of r for the lines of one document.
    if (r + 10 >= g.rows()) g.setRows(g.rows() + 100);
  };
  for (int i = 0; i < n; ++i) {
    if (!pr.shows(i)) continue;
    const LinkTargets& on = pr.links(i);
    // Stepping by two leaves an empty row before each document, including the first one at base +
    // 1.
    r += 2;
    G();
    const int headRow = r;
    g.setMergeRow(r, true);
    const std::string& type = e.get(Re::TYP_LISTINY, i);
    const int d = toInt(e.get(Re::RADEK_LISTIN, i));
    const bool known = d >= 1 && d <= li.lastRecord();
    std::string head = pr.mark(i) + "*  " + type;
    if (!e.get(Re::CISLO_LISTINY, i).empty()) head += "  " + e.get(Re::CISLO_LISTINY, i);
    if (known) {
      const std::string made = dateShown(li.get(Listin::DATUM_VYHOTOVENI, d));
      if (!made.empty()) head += " ze dne " + made;
      const std::string force = dateShown(li.get(Listin::DATUM_PRAV_MOCI, d));
      if (!force.empty()) head += " Právní moc ke dni " + force;
    }
    g.setText(r, 0, head);
    g.setText(r, 1, head);
    // The PolVZ number goes in column 2 only when the type text contains a double blank and the
    // document row is known.
    if (type.find("  ") != std::string::npos && known)
      g.setText(r, 2, polVzNumber(li.get(Listin::DOPLNENI_ZHOTOVITELE, d)));
    const std::string& proc = e.get(Re::RIZENI, i);
    const std::size_t bs = proc.find('\\');
    g.setText(r, 5, proc.substr(0, bs));
    const std::string second = bs == std::string::npos ? std::string() : proc.substr(bs + 1);
    // Without a description, the proceedings part after the first backslash is shown instead; it
    // is empty when there is no backslash.
    if (!e.get(Re::POPIS, i).empty()) {
      for (const std::string& line : lines(e.get(Re::POPIS, i))) {
        ++r;
        G();
        g.setMergeRow(r, true);
        g.setText(r, 0, "   " + line);
        g.setText(r, 1, "   " + line);
      }
    } else {
      ++r;
      G();
      g.setMergeRow(r, true);
      g.setText(r, 0, "    " + second);
      g.setText(r, 1, "    " + second);
    }
    // Subjects that are not owners on this LV are skipped. The " OS: " prefix is what linkRequest
    // recognises as an owner link in section E.
    for (const std::string& item : split(e.get(Re::RADKY_OPSUB, i), ',', false)) {
      const auto v = platform::toLong(item);
      const auto it = v ? ownerRow.find(*v) : ownerRow.end();
      if (it == ownerRow.end()) continue;
      ++r;
      G();
      g.setMergeRow(r, true);
      g.setText(r, 1, " OS: " + own.get(Ob::TEXT, it->second));
      g.setText(r, 2, " OS: " + own.get(Ob::TEXT, it->second));
      g.setText(r, 3, own.get(Ob::IDENTITA, it->second));
      markLink(g, r, 1, LinkTarget::Owner, on);
      markLink(g, r, 3, LinkTarget::Owner, on);
    }
    if (!e.get(Re::PARCELY, i).empty()) {
      ++r;
      g.setText(r, 0, "    parcely:  ");
      // Parcels come four per line, with the label only on the first line.
      const std::vector<std::string> ls = RozdelSeznam(e.get(Re::PARCELY, i), 4);
      for (std::size_t k = 0; k < ls.size(); ++k) {
        if (k > 0) ++r;
        G();
        g.setText(r, 1, ls[k]);
        markLink(g, r, 1, LinkTarget::Parcel, on);
      }
    }
    if (!e.get(Re::BUDOVY, i).empty()) {
      ++r;
      g.setText(r, 0, "   budovy: ");
      const std::vector<std::string> names = split(e.get(Re::BUDOVY, i), ',', false);
      // Building names are shown as stored, four per line.
      for (std::size_t k = 0; k < names.size(); k += 4) {
        if (k > 0) ++r;
        std::string line;
        for (std::size_t q = k; q < names.size() && q < k + 4; ++q) line += (q > k ? ", " : "") + names[q];
        g.setText(r, 1, line);
        G();
      }
    }
    // The document's lines go with its head.
    for (int row = headRow + 1; row <= r; ++row) g.setContinuesEntry(row, true);
  }
  g.setRows(r + 1);
}

// ---------------------------------------------------------------- section F

void SectionRowWriter::sectionF(GridModel& g, const store::LvSections& s, const LvSources& src) const {
  const Table& b = s.matDilyBPEJ;
  const Table& par = src.set.matTabPAR;
  // With flagF set the section shows only the "bez zápisu" row.
  const int n = s.flagF ? 0 : rowCount(b, Bo::RADEK_PAR);
  const PassRows pr = passRows(&SectionFlags::f);
  const int base = begin(g, n + 99);
  if (n == 0) {
    g.setText(base + 1, 0, kBezZapisu);
    g.setRows(base + 2);
    return;
  }
  // Prefix by parcel kind: 0..2 blank, 3 "EN", 4-5 "PK", 6-7 "PP", 8-9 "JK". Other kinds get no
  // prefix.
  static const std::vector<std::string> prefixes = split(" , , ,EN,PK,PK,PP,PP,JK,JK", ',');
  struct Part {
    std::string prefix, number, code, area, parcelKey;
    int row = 0;
  };
  std::vector<Part> parts;
  parts.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (!pr.shows(i)) continue;
    Part pt;
    pt.row = i;
    const int p = toInt(b.get(Bo::RADEK_PAR, i));
    const int kind = toInt(b.get(Bo::DRUH, i), -1);
    if (kind >= 0 && kind < static_cast<int>(prefixes.size())) pt.prefix = prefixes[kind];
    // A parcel row outside 1..lastRecord leaves the number and key empty, so the part sorts by its
    // code alone.
    if (p >= 1 && p <= par.lastRecord()) {
      // The number without the prefix of its evidence (column 0 holds it),
      // but a building parcel keeps its "st.": st. 12 is not parcel 12.
      const std::string parcelKind = store::DruhCislaPar(par, p);
      const int k = toInt(parcelKind);
      // Kinds 1, 4, 6 and 8 are building parcels. Passing kind "2" to ParCisText gives the bare
      // number, and "st." is put back for these.
      const bool buildingParcel = k == 1 || k == 4 || k == 6 || k == 8;
      pt.number = (buildingParcel ? "st." : "") +
                  store::ParCisText("2", par.get(Par::KMENOVE_CISLO_PAR, p), par.get(Par::PODDELENI_CISLA_PAR, p), par.get(Par::DIL_PARCELY, p));
      pt.parcelKey = store::ParKlic(parcelKind, par.get(Par::KMENOVE_CISLO_PAR, p), par.get(Par::PODDELENI_CISLA_PAR, p), par.get(Par::DIL_PARCELY, p));
    }
    pt.code = b.get(Bo::KOD_BPEJ, i);
    pt.area = b.get(Bo::VYMERA, i);
    parts.push_back(std::move(pt));
  }
  // Sorted by parcel key and BPEJ code, then the parts of one parcel are
  // grouped: the number and its link stay on the first row of the group.
  const int m = static_cast<int>(parts.size());
  if (m >= 2)
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& x, const Part& y) { return x.parcelKey + x.code < y.parcelKey + y.code; });
  for (int i = 0; i < m; ++i) {
    const int r = base + i + 1;
    const Part& pt = parts[i];
    const LinkTargets& on = pr.links(pt.row);
    g.setText(r, 0, pr.mark(pt.row) + pt.prefix);
    // Grouping needs the same parcel key and number as the previous row, which the sort places
    // right next to each other.
    const bool grouped = i > 0 && parts[i - 1].parcelKey == pt.parcelKey && parts[i - 1].number == pt.number;
    if (!grouped) {
      g.setText(r, 1, pt.number);
      markLink(g, r, 1, LinkTarget::Parcel, on);
    }
    // The further parts of a parcel go with its first.
    g.setContinuesEntry(r, grouped);
    g.setText(r, 2, pt.code);
    if (bpejCodeOf(pt.code)) markLink(g, r, 2, LinkTarget::Bpej, on);
    g.setText(r, 3, pt.area);
    // Column 4 repeats the sort key, and is selected below when there are two or more parts.
    g.setText(r, 4, pt.parcelKey + pt.code);
  }
  g.setRows(base + m + 1);
  if (m >= 2) g.setSelection(base + 1, 4, base + m, 4);
}

// ------------------------------------------------------------ RozdelSeznam

std::vector<std::string> SectionRowWriter::RozdelSeznam(const std::string& list, int perLine) const {
  // Items are sorted as stored keys before being turned into text, so lines follow key order.
  std::vector<std::string> items = split(list, ',', false);
  std::sort(items.begin(), items.end());
  std::vector<std::string> out;
  if (perLine < 1) perLine = 1;
  out.reserve(items.size() / static_cast<std::size_t>(perLine) + 1);
  std::string cur;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i % static_cast<std::size_t>(perLine) != 0) cur += platform::kItemSeparator;
    cur += store::ParKlicText(items[i]);
    // A line is closed after every `perLine` items. Five items with perLine 3 give one line of
    // three and one of two.
    if ((i + 1) % static_cast<std::size_t>(perLine) == 0) {
      out.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace velan::results
