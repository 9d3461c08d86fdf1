/*
 * Builds each version's owners from the store's owner search and lists the owners that differ
 * between the two versions. ownersOf fills an OwnerVersion with the owners and ownerships tables
 * and a pointer to its TableSet, which count, subjectRow and items read through. SrovnejVlastniky
 * sorts both versions' subject IDs and lets mergeVersions pair equal keys, asking JeZmenaVlastnika
 * whether a pair differs. For each changed pair it writes, it reruns that test into listed1 and
 * listed2, and the row writer reads those flags to skip the items the other version also holds.
 */
#include "compare/owner_changes.h"

#include "platform/text.h"
#include "platform/values.h"
#include "results/owner_name.h"
#include "results/section_a_rights.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/result_columns.h"

namespace velan::compare {

namespace {

using W = store::res::ObOrg;
using H = store::res::HledaneVlastnictvi;
using O = store::col::OPSUB;

}  // namespace

results::ListFrameConfig horVlaConfig(const store::TerritoryState& st) {
  results::ListFrameConfig c =
      comparisonConfig("frmHorVla", "Výpis změn údajů o vlastnících - srovnání verzí ",
                       "Výpis změn údajů o vlastnících - srovnání verzí ", st);
  c.captions = "LV,Pořadí,Jméno - název,Char  ,RČ/IČO,DruhLV, Podíl, Pol.VZ, Posl.změna,dummy";
  c.widths = "8,0,50,6,12,0,8,12,12,0";
  c.keyColumn = OwnerCol::KLIC;
  c.exportName = "SrovnaniVlastniku";
  c.textColumns = {OwnerCol::RC_ICO};
  c.numberColumns = {OwnerCol::LV};
  c.stretchColumn = OwnerCol::JMENO + 1;
  c.places = results::ownerListPlaces();
  return c;
}

// Zero when the table was never dimensioned or its row 0 has an empty subject link, so a search
// that found nothing but left one blank row counts as no owners; otherwise every row from 0 to
// lastRecord is an owner.
int OwnerVersion::count() const { return owners.isDimensioned() && !owners.get(W::RADEK_OPSUB, 0).empty() ? owners.lastRecord() + 1 : 0; }

int OwnerVersion::subjectRow(int owner) const {
  return store::linkRow(owners.get(W::RADEK_OPSUB, owner), set->matTabOPSUB.lastRecord());
}

// Reads the owner's ';'-separated ownership row numbers. For example "3;12;99" with 20 ownership
// rows gives [3, 12]. A row past the table's end is dropped, but parsing goes on; with no
// ownerships table, last is -1 and nothing is kept.
std::vector<int> OwnerVersion::items(int owner) const {
  std::vector<int> out;
  const int last = ownerships.isDimensioned() ? ownerships.lastRecord() : -1;
  for (const std::string& item : platform::splitCopies(owners.get(W::RADKY_VLASTNICTVI, owner), ';')) {
    const auto n = platform::isDigits(item) ? platform::toWhole(item) : std::nullopt;
    // The first item that is not a whole number ends the list, so "3;x;5" gives only [3].
    if (!n) break;
    if (*n >= 0 && *n <= last) out.push_back(static_cast<int>(*n));
  }
  return out;
}

// The returned version keeps a pointer to set, so set must outlive it: subjectRow and the
// listing's keys read the subject table through that pointer.
OwnerVersion ownersOf(const store::TableSet& set, const store::LvIndexes& ix) {
  OwnerVersion v;
  v.set = &set;
  std::string all;
  store::HledejVlastnika(all, 4, set, ix, v.owners, v.ownerships);
  // One slot per subject row, at least one. A later owner row of the same subject overwrites an
  // earlier one. Subject row 0 is never filled, because subjectRow gives 0 for an owner that names
  // no subject.
  v.ownerOfSubject.assign(static_cast<std::size_t>(std::max(0, set.matTabOPSUB.lastRecord()) + 1), -1);
  for (int k = 0; k < v.count(); ++k)
    if (const int p = v.subjectRow(k)) v.ownerOfSubject[static_cast<std::size_t>(p)] = k;
  return v;
}

OwnerItem ownerItem(const OwnerVersion& v, int i) {
  const auto t = [&](int f) { return platform::trim(v.ownerships.get(f, i)); };
  return {t(H::CISLO_LV), t(H::PODIL), t(H::KOD_PRAVA)};
}

bool JeZmenaVlastnika(const OwnerVersion& v1, int o1, const OwnerVersion& v2, int o2, std::vector<char>& listed1,
                      std::vector<char>& listed2) {
  bool ownData = false;
  // The first of these five owner fields that differs, as sameText judges, marks the owner's own
  // data as changed and ends the scan.
  for (int f : {W::IDENTITA, W::PRIZNAK_SJM, W::TEXT, W::IDENTITA_2, W::TYP_OS})
    if (!results::sameText(v1.owners.get(f, o1), v2.owners.get(f, o2))) {
      ownData = true;
      break;
    }
  const std::vector<int> items1 = v1.items(o1), items2 = v2.items(o2);
  std::vector<OwnerItem> t1, t2;
  for (int i : items1) t1.push_back(ownerItem(v1, i));
  for (int i : items2) t2.push_back(ownerItem(v2, i));
  // Every item against every item of the other version: an item may match
  // several.
  std::vector<char> matched1(t1.size(), 0), matched2(t2.size(), 0);
  // Matching is by value, not one to one. With two equal items in version 1 and one in version 2,
  // all three are matched, so a different item count alone is no change.
  for (std::size_t a = 0; a < t1.size(); ++a)
    for (std::size_t b = 0; b < t2.size(); ++b)
      if (t1[a] == t2[b]) matched1[a] = matched2[b] = 1;
  bool unmatched = false;
  for (char m : matched1) unmatched = unmatched || !m;
  for (char m : matched2) unmatched = unmatched || !m;
  listed1.assign(t1.size(), 1);
  listed2.assign(t2.size(), 1);
  // With its own data changed, every item of the owner stays listed. Otherwise only items without
  // an equal item on the other side are listed. For example, v1 items {LV 12 1/2, LV 15 1/1}
  // against v2 {LV 12 1/2} give unmatched true, listed1 [0,1] and listed2 [0].
  if (!ownData) {
    for (std::size_t a = 0; a < t1.size(); ++a) listed1[a] = !matched1[a];
    for (std::size_t b = 0; b < t2.size(); ++b) listed2[b] = !matched2[b];
  }
  return ownData || unmatched;
}

Listing SrovnejVlastniky(const OwnerVersion& v1, const OwnerVersion& v2, const store::Table& matTypyPrav,
                         int vlaFormMode) {
  // Keys: the subject IDs of the owner rows, numbers in the order of their
  // values.
  const auto keysOf = [](const OwnerVersion& v) {
    std::vector<std::string> ids;
    for (int k = 0; k < v.count(); ++k) ids.push_back(v.set->matTabOPSUB.get(O::ID, v.subjectRow(k)));
    // Owner rows are read from 0, and 0 is passed to sortedKeys to match.
    return results::sortedKeys(std::move(ids), 0, results::NaturalKeyLess{});
  };
  const auto keys1 = keysOf(v1);
  const auto keys2 = keysOf(v2);
  std::vector<ListedRow> rows;
  std::vector<char> listed1, listed2;
  // ZapisRadekVlastnika: one row per listed item of the owner.
  const auto write = [&](int flag, int owner, int pair) {
    const bool second = flag == results::kOnly2 || flag == results::kChanged2;
    const OwnerVersion& v = second ? v2 : v1;
    const std::vector<char>& listed = second ? listed2 : listed1;
    const int person = v.subjectRow(owner);
    // An owner row that names no subject writes nothing, so it never shows in the listing.
    if (person == 0) return;
    const store::Table& opsub = v.set->matTabOPSUB;
    const std::string shown = results::shownOwnerName(opsub, person, v.owners.get(W::TEXT, owner));
    const int partner = results::firstPartnerRow(*v.set, person);
    const std::string nameKey = results::ownerNameKey(opsub, person, partner, shown);
    const std::string nameOrder = results::ownerNameOrder(opsub, person, partner, shown);
    const std::string& type = v.owners.get(W::TYP_OS, owner);
    const std::vector<int> items = v.items(owner);
    // proceeding is declared outside the item loop so that it carries across items: an item with
    // an empty proceeding shows the last non-empty one before it.
    std::string proceeding;  // an item without one repeats the owner's row before it
    for (std::size_t k = 0; k < items.size(); ++k) {
      // Changed pairs list only the items flagged in listed1 or listed2. One-sided owners ignore
      // the flags and list all their items.
      if ((flag == results::kChanged1 || flag == results::kChanged2) && (k >= listed.size() || !listed[k])) continue;
      const int i = items[k];
      const std::string& lv = v.ownerships.get(H::CISLO_LV, i);
      if (const std::string& own = v.ownerships.get(H::OZNACENI_RIZENI, i); !own.empty()) proceeding = own;
      ListedRow row = listedRow(flag, pair);
      row.cells.resize(OwnerCol::kCount);
      row.cells[OwnerCol::LV] = results::changeMark(flag) + lv;
      row.cells[OwnerCol::JMENO] = shown;
      row.cells[OwnerCol::CHAR] = type == "BSM" ? "SJM" : type;
      row.cells[OwnerCol::RC_ICO] = v.owners.get(W::IDENTITA, owner);
      row.cells[OwnerCol::PODIL] =
          results::shareOrRightName(matTypyPrav, v.ownerships.get(H::KOD_PRAVA, i), v.ownerships.get(H::PODIL, i));
      // When there is no backslash, find gives npos and the whole proceeding is kept.
      row.cells[OwnerCol::POL_VZ] = proceeding.substr(0, proceeding.find('\\'));
      const std::string lvKey = results::lvSortKey(lv);
      // By name the key is the name key, then the LV key; by LV the two are swapped. keySuffix
      // always comes last, so the two rows of a pair stay next to each other.
      row.cells[OwnerCol::KLIC] = (vlaFormMode == kPodleJmena ? nameKey + lvKey : lvKey + nameKey) + keySuffix(flag);
      row.order = results::ownerRowOrder(nameOrder, nameKey, lv, vlaFormMode != kPodleJmena, keySuffix(flag));
      rows.push_back(std::move(row));
    }
  };
  int pair = 0;
  std::vector<char> scratch1, scratch2;
  // The change callback writes into scratch vectors, because mergeVersions may test several
  // candidates of one key. Only the pair actually written refills listed1 and listed2.
  results::mergeVersions(
      keys1, keys2, [&](int o1, int o2) { return JeZmenaVlastnika(v1, o1, v2, o2, scratch1, scratch2); },
      [&](const results::MergeStep& s) {
        // The items to list of the pair written (the change test may have
        // run on other candidates of the same key since).
        if (s.paired() && s.changed) JeZmenaVlastnika(v1, s.row1, v2, s.row2, listed1, listed2);
        listStep(s, pair++, write);
      },
      results::NaturalKeyLess{});
  return finishListing(std::move(rows), kOwnerCap);
}

}  // namespace velan::compare
