/*
 * Compares one LV between two versions and fills the seven comparison grids. SrovnejLV selects
 * each version's section rows, builds per-section keys from that version's own tables, and hands
 * keys plus a change test to `flag`, which resets every row to kSame and lets the merge mark
 * differences. HorNkn::fill then writes every grid in two passes, version 1 then version 2, driven
 * by those flags. The remaining functions check where an LV exists, build the caption, and pick
 * the sections and head of the printout.
 */
#include "compare_lv/lv_comparison.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text.h"
#include "platform/values.h"
#include "results/right_rows_comparison.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/result_columns.h"

namespace velan::compare_lv {

using platform::GridModel;
using results::sameDate;
using results::sameList;
using results::sameSet;
using results::sameText;
using store::Table;

namespace col = store::col;
namespace res = store::res;

// Index 0 is empty so that entries 1 to 7 line up with the grid numbers HorNkn uses.
const std::array<const char*, 8> kSloupce = {
    "",
    " ,Jméno - název,Identifikátor,Podíl",
    "Parcela,Výměra,Druh pozemku,Způsob využití,Způsob ochrany,,sort",
    " Typ vztahu,Oprávnění pro,Oprávnění pro,Povinnost k,Povinnost k,",
    " Typ vztahu,Jiné právo pro,Jiné právo pro,Jiné právo k,Jiné právo k,",
    " Typ vztahu,Vztah pro,Vztah pro,Vztah k,Vztah k,",
    " Listina,, ,  , ,",
    " ,Parcela,Kód   BPEJ,Výměra,sort"};

const std::array<const char*, 8> kSirky = {"",
                                           "0,98,18,13",
                                           "14,10,30,32,32,13,0",
                                           "22,25,20,25,20,17",
                                           "22,25,20,25,20,17",
                                           "22,25,20,25,20,17",
                                           "14,54,20,12,12,17",
                                           "24,34,24,16,0"};

namespace {

// Rows of a section table (0 for the empty marker).
int rowsOf(const Table& t, int lastColumn) {
  // A table that is not dimensioned, or whose last field lies before `lastColumn`, counts as 0
  // rows; this is how the empty marker of a section is skipped.
  return t.isDimensioned() && t.lastField() >= lastColumn ? t.lastRecord() + 1 : 0;
}

// The cell of a store table that a row-number cell names; empty when it
// names no row.
std::string cellOfRow(const Table& t, const std::string& rowCell, int column) {
  // linkRow yields 0 when the cell names no row up to lastRecord, so a result of 0 gives an empty
  // key part instead of reading row 0.
  const int r = store::linkRow(rowCell, t.lastRecord());
  return r ? t.get(column, r) : std::string();
}

bool sameColumns(const Table& a, int r1, const Table& b, int r2, std::initializer_list<int> columns) {
  // Stops at the first column that differs; sameText ignores case and surrounding blanks, so "
  // Abc" and "abc" count as equal.
  for (int c : columns)
    if (!sameText(a.get(c, r1), b.get(c, r2))) return false;
  return true;
}

// ------------------------------------------------------------- keys

std::vector<std::string> keysA(const store::LvSections& s, const store::TableSet& set) {
  std::vector<std::string> k;
  // An owner row is keyed by the subject ID of the subject row it points at, not by its own
  // position.
  for (int r = 0; r < rowsOf(s.matRadkyA, res::UV::KOD_PRAVA); ++r)
    k.push_back(cellOfRow(set.matTabOPSUB, s.matRadkyA.get(res::UV::RADEK_OPSUB, r), col::OPSUB::ID));
  return k;
}

std::vector<std::string> keysB(const store::LvSections& s, const store::TableSet& set) {
  std::vector<std::string> k;
  // When flagB is set, section B yields no keys at all, so none of its rows take part in the
  // merge.
  const int n = s.flagB ? 0 : rowsOf(s.matParcelyLV, res::Par::RADEK_OBJEKTU);
  for (int r = 0; r < n; ++r) k.push_back(cellOfRow(set.matTabPAR, s.matParcelyLV.get(res::Par::RADEK_PAR, r), col::PAR::ID));
  return k;
}

std::vector<std::string> keysUnits(const store::LvSections& s) {
  std::vector<std::string> k;
  // Units carry their own ID, so no lookup through another table is needed.
  for (int r = 0; r < s.rowsUnits(); ++r) k.push_back(s.matJednotkyLV.get(col::JED::ID, r));
  return k;
}

// Keys of the rows of sections B1, C and D: a row is matched on the rights
// it holds within its B1 mark (results/right_rows_comparison.h).
void keysBCD(const store::LvSections& s1, const store::TableSet& set1, const store::LvSections& s2,
             const store::TableSet& set2, std::vector<std::string>& k1, std::vector<std::string>& k2) {
  const auto marks = [](const Table& d) {
    std::vector<std::string> out;
    // The B1 marks are passed alongside the rows because a row is matched on its rights within its
    // mark, not on rights alone.
    for (int r = 0; r < rowsOf(d, res::D::SEKCE_B1); ++r) out.push_back(d.get(res::D::SEKCE_B1, r));
    return out;
  };
  // Both key lists are built in one call because a version-2 row's key depends on the version-1
  // rows sharing its mark.
  results::rightRowKeys(s1.matRadkyBCD, set1, marks(s1.matRadkyBCD), s2.matRadkyBCD, set2, marks(s2.matRadkyBCD), k1, k2);
}

std::vector<std::string> keysE(const store::LvSections& s, const store::TableSet& set) {
  std::vector<std::string> k;
  for (int r = 0; r < rowsOf(s.matRadkyE, res::E::BUDOVY); ++r)
    k.push_back(cellOfRow(set.matTabLISTIN, s.matRadkyE.get(res::E::RADEK_LISTIN, r), col::LISTIN::ID));
  return k;
}

std::vector<std::string> keysF(const store::LvSections& s, const store::TableSet& set) {
  std::vector<std::string> k;
  // When flagF is set, section F yields no keys at all.
  const int n = s.flagF ? 0 : rowsOf(s.matDilyBPEJ, res::Bo::RADEK_PAR);
  for (int r = 0; r < n; ++r)
    k.push_back(cellOfRow(set.matTabPAR, s.matDilyBPEJ.get(res::Bo::RADEK_PAR, r), col::PAR::ID) + '\x1f' +
                s.matDilyBPEJ.get(res::Bo::KOD_BPEJ, r));
  return k;
}

// ------------------------------------------------------------- change tests

struct Sides {
  const store::LvSections& s1;
  const store::LvSections& s2;
  const store::TableSet& set1;
  const store::TableSet& set2;
};

bool changedA(const Sides& x, int r1, int r2) {
  using U = res::UV;
  return !sameColumns(x.s1.matRadkyA, r1, x.s2.matRadkyA, r2,
                      {U::TEXT, U::TYP_OS, U::IDENTITA, U::PODIL, U::IDENTITA_2, U::KOD_PRAVA, U::TEXT_PARTNER_1,
                       U::TEXT_PARTNER_2});
}

bool changedB(const Sides& x, int r1, int r2) {
  using P = res::Par;
  using B = col::BUD;
  const Table& a = x.s1.matParcelyLV;
  const Table& b = x.s2.matParcelyLV;
  if (!sameColumns(a, r1, b, r2,
                   {P::DRUH, P::KMENOVE_CISLO, P::PODDELENI, P::DIL, P::VYMERA, P::DRUPOZ_KOD, P::ZPVYPA_KOD,
                    P::CISLO_LV, P::CISLO_LV_BUDOVY, P::CISLO_PKN}))
    return true;
  // Protection codes compare as sets split at ';', so "1;2" and "2;1" count as equal.
  if (!sameSet(a.get(P::KODY_OCHRANY, r1), b.get(P::KODY_OCHRANY, r2), ';')) return true;
  // A row whose RADEK_OBJEKTU begins with '-' carries the proceeding mark; gaining or losing the
  // mark is a change.
  const bool marked1 = a.get(P::RADEK_OBJEKTU, r1).rfind('-', 0) == 0;
  const bool marked2 = b.get(P::RADEK_OBJEKTU, r2).rfind('-', 0) == 0;
  if (marked1 != marked2) return true;
  const int b1 = store::linkRow(a.get(P::RADEK_BUD, r1), x.set1.matTabBUD.lastRecord());
  const int b2 = store::linkRow(b.get(P::RADEK_BUD, r2), x.set2.matTabBUD.lastRecord());
  // A building on one side only is a change; when neither side has one, the parcel counts as
  // unchanged here.
  if ((b1 == 0) != (b2 == 0)) return true;
  // Building columns are compared only when both rows resolve to a building.
  return b1 && !sameColumns(x.set1.matTabBUD, b1, x.set2.matTabBUD, b2, {B::TYPBUD_KOD, B::CISLO_DOMOVNI, B::ZPVYBU_KOD});
}

bool changedUnit(const Sides& x, int r1, int r2) {
  using J = col::JED;
  const Table& a = x.s1.matJednotkyLV;
  const Table& b = x.s2.matJednotkyLV;
  if (!sameColumns(a, r1, b, r2, {J::CISLO_JEDNOTKY, J::TYPJED_KOD, J::ZPVYJE_KOD, J::PODIL_CITATEL, J::PODIL_JMENOVATEL}))
    return true;
  const int b1 = store::linkRow(a.get(J::RADEK_BUD, r1), x.set1.matTabBUD.lastRecord());
  const int b2 = store::linkRow(b.get(J::RADEK_BUD, r2), x.set2.matTabBUD.lastRecord());
  // A missing building compares as an empty LV number, so two units without buildings have equal
  // LV numbers.
  return !sameText(store::NazevBudovy(x.set1.matTabBUD, b1), store::NazevBudovy(x.set2.matTabBUD, b2)) ||
         !sameText(b1 ? x.set1.matTabBUD.get(col::BUD::CISLO_LV, b1) : "", b2 ? x.set2.matTabBUD.get(col::BUD::CISLO_LV, b2) : "");
}

bool changedBCD(const Sides& x, int r1, int r2) {
  return results::rightRowsDiffer(x.s1.matRadkyBCD, r1, x.set1, x.s2.matRadkyBCD, r2, x.set2);
}

bool changedE(const Sides& x, int r1, int r2) {
  using E = res::E;
  const Table& a = x.s1.matRadkyE;
  const Table& b = x.s2.matRadkyE;
  if (!sameColumns(a, r1, b, r2, {E::POPIS, E::TYP_LISTINY, E::RIZENI, E::CISLO_LISTINY})) return true;
  // DUL codes compare as a set split at ';'; the parcel and building lists of the next lines
  // compare in any order.
  if (!sameSet(a.get(E::KODY_LDU, r1), b.get(E::KODY_LDU, r2), ';')) return true;
  for (int c : {E::PARCELY, E::BUDOVY})
    if (!sameList(a.get(c, r1), b.get(c, r2))) return true;
  // Subjects and documents are compared by the values each version's own tables give for them, not
  // by row positions.
  if (results::subjectValues(x.set1, a.get(E::RADKY_OPSUB, r1)) != results::subjectValues(x.set2, b.get(E::RADKY_OPSUB, r2))) return true;
  return results::documentValues(x.set1, a.get(E::RADEK_LISTIN, r1)) != results::documentValues(x.set2, b.get(E::RADEK_LISTIN, r2));
}

bool changedF(const Sides& x, int r1, int r2) {
  using Bo = res::Bo;
  return !sameColumns(x.s1.matDilyBPEJ, r1, x.s2.matDilyBPEJ, r2,
                      {Bo::DRUH, Bo::KMENOVE_CISLO, Bo::PODDELENI_A_DIL, Bo::OZNACENI_RIZENI, Bo::KOD_BPEJ, Bo::VYMERA});
}

// Flags of one section: every row of both versions starts unchanged.
template <class Changed>
void flag(std::vector<std::string> k1, std::vector<std::string> k2, Changed changed, std::vector<int>& f1,
          std::vector<int>& f2) {
  // Flags are sized to the key lists, so flag i belongs to the section row i that produced key i.
  f1.assign(k1.size(), results::kSame);
  f2.assign(k2.size(), results::kSame);
  // The keys are sorted before the merge, which pairs rows that share a key and calls `changed`
  // with each pair's row numbers.
  results::mergeFlags(results::sortedKeys(std::move(k1)), results::sortedKeys(std::move(k2)), changed, f1, f2);
}

}  // namespace

LvComparison SrovnejLV(const std::string& lv, Version v1, Version v2, const Table& matTypyPrav,
                       const store::CodeListCollection& colCiselniky1) {
  LvComparison c;
  c.lv = lv;
  c.s1 = store::VyberSekceLV(lv, v1.set, v1.ix, matTypyPrav, colCiselniky1);
  c.s2 = store::VyberSekceLV(lv, v2.set, v2.ix, matTypyPrav, colCiselniky1);
  const Sides x{c.s1, c.s2, v1.set, v2.set};
  // Turns a test on Sides into the (r1, r2) form the merge calls; `x` is captured by reference and
  // lives until SrovnejLV returns, and every merge finishes before that.
  auto test = [&x](bool (*changed)(const Sides&, int, int)) {
    return [&x, changed](int r1, int r2) { return changed(x, r1, r2); };
  };
  flag(keysA(c.s1, v1.set), keysA(c.s2, v2.set), test(changedA), c.f1.a, c.f2.a);
  flag(keysB(c.s1, v1.set), keysB(c.s2, v2.set), test(changedB), c.f1.b, c.f2.b);
  flag(keysUnits(c.s1), keysUnits(c.s2), test(changedUnit), c.f1.units, c.f2.units);
  // B1, C and D keys come back through output vectors because both versions' keys are built
  // together.
  std::vector<std::string> k1, k2;
  keysBCD(c.s1, v1.set, c.s2, v2.set, k1, k2);
  flag(std::move(k1), std::move(k2), test(changedBCD), c.f1.bcd, c.f2.bcd);
  flag(keysE(c.s1, v1.set), keysE(c.s2, v2.set), test(changedE), c.f1.e, c.f2.e);
  flag(keysF(c.s1, v1.set), keysF(c.s2, v2.set), test(changedF), c.f1.f, c.f2.f);
  return c;
}

bool hasChanges(const LvComparison& c) {
  // True at the first flag other than kSame in any section of either version.
  for (const results::SectionFlags* f : {&c.f1, &c.f2})
    for (const std::vector<int>* v : {&f->a, &f->b, &f->units, &f->bcd, &f->e, &f->f})
      if (std::any_of(v->begin(), v->end(), [](int x) { return x != results::kSame; })) return true;
  return false;
}

// ExistujeLV1 checks set 1 and ExistujeLV2 checks set 2; the order of the tests maps the four
// combinations onto the enum.
LvVeVerzich ExistujeLVveVerzich(long long lv, const store::TableSet& sada1, const store::TableSet& sada2) {
  const bool in1 = store::ExistujeLV1(lv, sada1), in2 = store::ExistujeLV2(lv, sada2);
  if (in1 && in2) return LvVeVerzich::Both;
  if (in1) return LvVeVerzich::Only1;
  return in2 ? LvVeVerzich::Only2 : LvVeVerzich::Neither;
}

const char* zpravaExistence(LvVeVerzich where) {
  switch (where) {
    case LvVeVerzich::Only1: return kLvJenV1;
    case LvVeVerzich::Only2: return kLvJenV2;
    case LvVeVerzich::Neither: return kLvVZadne;
    case LvVeVerzich::Both: break;
  }
  // Both has no message, so it maps to an empty string.
  return "";
}

LvVeVerzich checkedLvInVersions(long long lv, const store::TableSet& sada1, const store::TableSet& sada2,
                                platform::Dialogs& dialogs) {
  const LvVeVerzich where = ExistujeLVveVerzich(lv, sada1, sada2);
  // The user is told only when the LV is missing from at least one version; Both passes silently.
  if (where != LvVeVerzich::Both) dialogs.message(zpravaExistence(where));
  return where;
}

bool ExistujeLVvObouVerzich(long long lv, const store::TableSet& sada1, const store::TableSet& sada2,
                            platform::Dialogs& dialogs) {
  return checkedLvInVersions(lv, sada1, sada2, dialogs) == LvVeVerzich::Both;
}

std::string caption(const std::string& strVybrVerze1, const std::string& strVybrVerze2) {
  return std::string(kTitulek) + strVybrVerze1 + " a " + strVybrVerze2;
}

// ---------------------------------------------------------------- grids

HorNkn::HorNkn(const platform::TextMeasurer& measurer, results::SectionLayout layout, results::LinkTargets links)
    : measurer_(measurer),
      links_(links),
      grids_(measurer, layout, std::vector<const char*>(kSloupce.begin(), kSloupce.end()),
             std::vector<const char*>(kSirky.begin(), kSirky.end())) {}

// The LV number is kept so strCisloLV reports which LV the grids show.
void HorNkn::fill(const LvComparison& c, const results::LvSources& src1, const results::LvSources& src2) {
  strCisloLV_ = c.lv;
  for (int k = 1; k <= kSections; ++k) {
    GridModel& g = grids_.grid(k);
    // Redraw stays off while both passes and the finish step run, and is turned back on per grid.
    g.setRedraw(false);
    // The pass number and flag set tell the row writer which version it is writing and which of
    // its rows to show.
    const results::ComparisonPass pass1{1, &c.f1}, pass2{2, &c.f2};
    results::SectionRowWriter{measurer_, links_, c.lv, &pass1}.write(g, k, c.s1, src1);
    results::SectionRowWriter{measurer_, links_, c.lv, &pass2}.write(g, k, c.s2, src2);
    // finish runs only after both passes, so it sees the complete grid including the "-----" row.
    grids_.finish(k);
    g.setRedraw(true);
  }
}

bool isEmptyComparisonSection(const GridModel& grid) {
  // Fewer than 4 rows cannot hold a marker, the separator and a second marker. Example: row 1 "bez
  // zápisu", row 2 "-----" in column 1, row 3 "bez zápisu" gives true.
  if (grid.rows() < 4 || grid.text(1, 0) != results::kBezZapisu) return false;
  for (int r = 2; r < grid.rows(); ++r)
    if (grid.text(r, 1) == results::kOddelovacVerzi) return grid.text(r + 1, 0) == results::kBezZapisu;
  return false;
}

std::vector<results::PrintoutSection> printoutSections(const HorNkn& h, const std::vector<int>& intTiskOddilu) {
  // A choice index beyond the vector counts as not chosen.
  const auto at = [&](int k) { return k < static_cast<int>(intTiskOddilu.size()) ? intTiskOddilu[static_cast<std::size_t>(k)] : 0; };
  std::vector<results::PrintoutSection> out;
  for (int s = 1; s <= HorNkn::kSections; ++s) {
    // Section s is printed when its own choice (index s + 1) or "Vše" (index 1) is set; with {0,
    // 1} every one of the seven sections is printed.
    if (at(s + 1) + at(1) == 0) continue;
    const GridModel& g = h.grid(s);
    // Each section carries its title, its grid, and whether it is empty in both versions.
    out.push_back({results::kNadpisyOddilu[static_cast<std::size_t>(s)], &g, isEmptyComparisonSection(g)});
  }
  return out;
}

results::PrintoutHead printoutHead(const std::string& caption, const results::HeaderTexts& header,
                                   const std::string& listVlast) {
  // The shared LV head is built from the header boxes and listVlast, then its title is replaced by
  // the comparison's caption.
  results::PrintoutHead h = results::lvPrintoutHead(header.okres, header.obec, header.katUz, listVlast, header.datumVerze);
  h.title = caption;
  return h;
}

results::PrintoutStyle printoutStyle() {
  results::PrintoutStyle style;
  // With no section chosen, the printout is the page head alone, without footer and page number.
  style.footerWithoutSections = false;
  return style;
}

}  // namespace velan::compare_lv
