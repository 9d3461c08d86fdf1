#include "compare/lv_list_changes.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "compare/bpej_changes.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/lv_indexes.h"
#include "store/parcel_lookup.h"

namespace velan::compare {

namespace col = store::col;

results::ListFrameConfig horZmConfig(const store::TerritoryState& st) {
  const char* title = "Zjištění rozdílů v listech vlastnictví  -  Srovnání verzí ";
  results::ListFrameConfig c = comparisonConfig("frmHorZm", title, title, st);
  c.captions = "LV,Tel,Opr.sub.,Parcely,Budovy,Vlastníci,JPV,Listiny,Bdp,Dummy";
  c.widths = "8,0,8,8,8,8,8,8,8,0";
  c.keyColumn = LvListCol::KLIC;
  c.exportName = "RozdilyLV";
  c.numberColumns = {LvListCol::LV};
  c.labels = results::colonLabels();
  c.places = results::parcelListPlaces();
  c.places.gridLeft = 120;
  // The header keeps its design places: the grid is narrower than it.
  c.places.anchor = results::FrameAnchor::TerritoryBox;
  return c;
}

std::vector<std::int32_t> lvItems(std::string_view value) {
  std::vector<std::int32_t> out;
  if (value.empty()) return out;
  const char sep = value.find(',') != std::string_view::npos ? ',' : ';';
  for (std::string_view item : platform::split(value, sep)) {
    const std::string t = platform::trim(item);
    if (!platform::isDigits(t) || t.size() > 10) continue;
    const long long n = std::stoll(t);
    if (n < 1 || n > std::numeric_limits<std::int32_t>::max()) continue;
    out.push_back(static_cast<std::int32_t>(n));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

namespace {

// What a reference field names.
enum class Ref {
  Identifier,  // the referenced record's identifier itself
  Parcel,      // a row of the parcel table, else the identifier as stored
  Building,
  Unit,
  Subject,
};

struct RefField {
  int field;
  Ref to;
};

// One pass over one kind of record.
struct Pass {
  LvCategory category;
  store::Table store::TableSet::*table;
  int lvField;
  std::vector<int> fields;      // compared as texts (letter case and outer blanks aside)
  std::vector<int> setFields;   // lists compared as sets of items
  std::vector<int> exactFields; // compared as exact texts
  std::vector<RefField> refs;
};

const std::vector<Pass>& passes() {
  using O = col::OPSUB;
  using P = col::PAR;
  using B = col::BUD;
  using V = col::VLA;
  using J = col::JPV;
  using L = col::LISTIN;
  using D = col::BDP;
  // The references of a right: the parcel, building, unit and subject of
  // both its sides.
  const std::vector<RefField> rightRefs{{J::RADEK_PAR_PRO, Ref::Parcel},  {J::RADEK_PAR_K, Ref::Parcel},
                                        {J::RADEK_BUD_PRO, Ref::Building}, {J::RADEK_BUD_K, Ref::Building},
                                        {J::RADEK_JED_PRO, Ref::Unit},     {J::RADEK_JED_K, Ref::Unit},
                                        {J::RADEK_OPSUB_PRO, Ref::Subject}, {J::RADEK_OPSUB_K, Ref::Subject}};
  static const std::vector<Pass> all = {
      {kOprSub, &store::TableSet::matTabOPSUB, O::SEZNAM_LV,
       {O::OPSUB_TYPE, O::CHAROS_KOD, O::ICO, O::DOPLNEK_ICO, O::NAZEV, O::NAZEV_U, O::RODNE_CISLO,
        O::TITUL_PRED_JMENEM, O::JMENO, O::JMENO_U, O::PRIJMENI, O::PRIJMENI_U, O::TITUL_ZA_JMENEM,
        O::CISLO_DOMOVNI, O::CISLO_ORIENTACNI, O::NAZEV_ULICE, O::CAST_OBCE, O::OBEC, O::OKRES, O::STAT, O::PSC},
       {},
       {O::ID_JE_1_PARTNER_BSM, O::ID_JE_2_PARTNER_BSM},
       {}},
      {kParcely, &store::TableSet::matTabPAR, P::CISLO_LV,
       {P::KATUZE_KOD_PUV, P::DRUH_CISLOVANI_PAR, P::KMENOVE_CISLO_PAR, P::ZDPAZE_KOD, P::PODDELENI_CISLA_PAR,
        P::DIL_PARCELY, P::MAPOVY_LIST, P::ZPURVY_KOD, P::DRUPOZ_KOD, P::ZPVYPA_KOD, P::TYP_PARCELY,
        P::VYMERA_PARCELY, P::CENA_NEMOVITOSTI, P::IDENT_BUD},
       {},
       {},
       {{P::PAR_ID, Ref::Identifier}, {P::RADEK_BUD, Ref::Building}}},
      {kBudovy, &store::TableSet::matTabBUD, B::CISLO_LV,
       {B::TYPBUD_KOD, B::CAOBCE_KOD, B::CISLO_DOMOVNI, B::KLIC_PARCELY, B::ZPVYBU_KOD},
       {},
       {},
       {}},
      // The share, the right type and (below) the owner: an ownership as
      // the owner comparison counts it.
      {kVlastnici, &store::TableSet::matTabVLA, V::CISLO_LV,
       {V::TYPRAV_KOD, V::PODIL_CITATEL, V::PODIL_JMENOVATEL},
       {},
       {},
       {{V::RADEK_OPSUB, Ref::Subject}}},
      {kJpv, &store::TableSet::matTabJPV, J::SEZNAM_LV_K,
       {J::TYPRAV_KOD, J::POPIS_PRAVNIHO_VZTAHU},
       {J::SEZNAM_LV_PRO},
       {},
       rightRefs},
      {kJpv, &store::TableSet::matTabJPV, J::SEZNAM_LV_PRO,
       {J::TYPRAV_KOD, J::POPIS_PRAVNIHO_VZTAHU},
       {J::SEZNAM_LV_K},
       {},
       rightRefs},
      {kListiny, &store::TableSet::matTabLISTIN, L::SEZNAM_LV,
       {L::TYPLIST_KOD, L::POPIS, L::OBSAH, L::STRAN, L::DATUM_VYHOTOVENI, L::ZHOTOVITEL,
        L::PORADOVE_CISLO_ZHOTOVITELE, L::ROK_ZHOTOVITELE, L::DOPLNENI_ZHOTOVITELE, L::ZKRATKA, L::DATUM_PRAV_MOCI},
       {L::KODY_LDU},
       {},
       {}},
      {kBdp, &store::TableSet::matTabBDP, D::CISLO_LV,
       {D::KMENOVE_CISLO, D::PODDELENI_A_DIL, D::OZNACENI_RIZENI, D::UDAJE_PARCELY, D::BPEJ_KOD, D::VYMERA},
       {},
       {},
       {}},
  };
  return all;
}

// The record's ID: the first field of every table these passes key or
// reference by ID.
constexpr int kId = 0;
static_assert(col::PAR::ID == kId && col::BUD::ID == kId && col::JED::ID == kId && col::OPSUB::ID == kId &&
              col::VLA::ID == kId && col::JPV::ID == kId && col::LISTIN::ID == kId);

const store::Table& referenced(const store::TableSet& set, Ref to) {
  switch (to) {
    case Ref::Parcel: return set.matTabPAR;
    case Ref::Building: return set.matTabBUD;
    case Ref::Unit: return set.matTabJED;
    case Ref::Subject:
    case Ref::Identifier: break;
  }
  return set.matTabOPSUB;
}

// What a reference names: the identifier of the record of that row in the
// set's table, or the text itself where it names no row (an identifier the
// import kept); empty for an empty cell.
std::string referencedId(const std::string& cell, const store::TableSet& set, Ref to) {
  const std::string t = platform::trim(cell);
  if (t.empty() || to == Ref::Identifier) return t;
  const store::Table& table = referenced(set, to);
  const int row = store::linkRow(t, table.lastRecord());
  return row > 0 ? table.get(kId, row) : t;
}

// The items of a list (split at "," when it holds one, else at ";") as a
// set: trimmed, empty ones left out, letter case ignored.
std::set<std::string> itemSet(const std::string& list) {
  std::set<std::string> out;
  const char sep = list.find(',') != std::string::npos ? ',' : ';';
  for (std::string_view item : platform::split(list, sep))
    if (std::string t = platform::trim(item); !t.empty()) out.insert(platform::foldCase(t));
  return out;
}

// JeZmenaZaznamu: the pair of records differs.
bool JeZmenaZaznamu(const Pass& p, const store::TableSet& s1, int r1, const store::TableSet& s2, int r2) {
  const store::Table& a = s1.*p.table;
  const store::Table& b = s2.*p.table;
  for (int f : p.fields)
    if (!results::sameText(a.get(f, r1), b.get(f, r2))) return true;
  for (int f : p.setFields)
    if (a.get(f, r1) != b.get(f, r2) && itemSet(a.get(f, r1)) != itemSet(b.get(f, r2))) return true;
  for (int f : p.exactFields)
    if (a.get(f, r1) != b.get(f, r2)) return true;
  for (const RefField& ref : p.refs)
    if (referencedId(a.get(ref.field, r1), s1, ref.to) != referencedId(b.get(ref.field, r2), s2, ref.to)) return true;
  return false;
}

// The sorted keys of a table: the records' IDs, BPEJ parts by parcel and
// code.
results::SortedKeys<std::string> keysOf(const store::TableSet& set, store::Table store::TableSet::*table) {
  const store::Table& t = set.*table;
  std::vector<std::string> keys;
  for (int r = 1; r <= t.lastRecord(); ++r) keys.push_back(table == &store::TableSet::matTabBDP ? bdpKey(set, r) : t.get(kId, r));
  return results::sortedKeys(std::move(keys), 1, results::NaturalKeyLess{});
}

void charge(LvCounts& counts, LvCategory c, const std::vector<std::int32_t>& lvs) {
  for (std::int32_t lv : lvs) counts[lv][static_cast<std::size_t>(c)] += 1;
}

}  // namespace

LvCounts ZjistiZmenyLV(const store::TableSet& set1, const store::TableSet& set2) {
  LvCounts counts;
  store::Table store::TableSet::*keyed = nullptr;
  results::SortedKeys<std::string> keys1, keys2;
  for (const Pass& p : passes()) {
    if (keyed != p.table) {  // the two passes over the rights share their keys
      keys1 = keysOf(set1, p.table);
      keys2 = keysOf(set2, p.table);
      keyed = p.table;
    }
    const store::Table& t1 = set1.*p.table;
    const store::Table& t2 = set2.*p.table;
    results::mergeVersions(
        keys1, keys2, [&](int r1, int r2) { return JeZmenaZaznamu(p, set1, r1, set2, r2); },
        [&](const results::MergeStep& s) {
          if (!s.paired()) {
            charge(counts, p.category, lvItems(s.row1 >= 0 ? t1.get(p.lvField, s.row1) : t2.get(p.lvField, s.row2)));
            return;
          }
          const std::vector<std::int32_t> l1 = lvItems(t1.get(p.lvField, s.row1));
          const std::vector<std::int32_t> l2 = lvItems(t2.get(p.lvField, s.row2));
          std::vector<std::int32_t> charged;
          if (s.changed)
            std::set_union(l1.begin(), l1.end(), l2.begin(), l2.end(), std::back_inserter(charged));
          else
            std::set_symmetric_difference(l1.begin(), l1.end(), l2.begin(), l2.end(), std::back_inserter(charged));
          charge(counts, p.category, charged);
        },
        results::NaturalKeyLess{});
  }
  return counts;
}

Listing VypisZmenyLV(const LvCounts& counts, const store::TableSet& set1, const store::TableSet& set2) {
  std::vector<ListedRow> rows;
  for (const auto& [lv, perCategory] : counts) {
    const bool in1 = store::ExistujeLV1(lv, set1), in2 = store::ExistujeLV2(lv, set2);
    ListedRow row;
    row.flag = in1 && in2 ? results::kSame : in1 ? results::kOnly1 : in2 ? results::kOnly2 : -1;
    row.linked = in1 && in2;
    row.cells.resize(LvListCol::kCount);
    const std::string number = std::to_string(lv);
    row.cells[LvListCol::LV] = (in1 && in2 ? " " : in1 ? "+" : in2 ? "-" : "x") + number;
    for (int c = kOprSub; c < kCategories; ++c)
      if (perCategory[static_cast<std::size_t>(c)] > 0) row.cells[static_cast<std::size_t>(c) + 1] = "+";
    row.cells[LvListCol::KLIC] = number;
    char order[16];
    std::snprintf(order, sizeof order, "%010d", lv);
    row.order = order;
    rows.push_back(std::move(row));
  }
  return finishListing(std::move(rows), kLvCap);
}

}  // namespace velan::compare
