/*
 * Builds the matching keys and the change test for rows of rights of two versions. Each row names
 * rights, documents and subjects by ","-lists of row numbers into its own version's table set. The
 * helpers turn those numbers into IDs or normalized texts and sort them, so comparisons ignore
 * both row numbers and list order. rightRowKeys walks version 1 first, recording which version-1
 * key holds each group-and-right-ID, then gives each version-2 row the key of the first such
 * holder, or its own key. rightRowsDiffer compares plain texts, then lists, then subjects, then
 * documents, and returns at the first difference.
 */
#include "results/right_rows_comparison.h"

#include <algorithm>
#include <unordered_map>

#include "platform/grid_model.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/lv_indexes.h"
#include "store/owners.h"
#include "store/result_columns.h"

namespace velan::results {

using store::Table;
namespace col = store::col;
namespace res = store::res;

namespace {

// The items of a ","-list of row numbers, each turned into a text by `f`,
// sorted (an order-free signature of the list).
template <class F>
std::vector<std::string> signatures(const std::string& rows, F&& f) {
  std::vector<std::string> out;
  store::forEachItem(rows, ',', [&](std::string_view item) { out.push_back(f(std::string(item))); });
  // Sorting makes the vector independent of the list's order, so two lists naming the same items
  // in another order compare equal.
  std::sort(out.begin(), out.end());
  return out;
}

std::string folded(std::string_view s) { return platform::foldCase(platform::trim(s)); }

// The cell of a store table that a row-number cell names; empty when it
// names no row.
std::string cellOfRow(const Table& t, const std::string& rowCell, int column) {
  // store::linkRow is given the last record as its bound, and a result of 0 is treated as no row.
  const int r = store::linkRow(rowCell, t.lastRecord());
  return r ? t.get(column, r) : std::string();
}

// Rows of a table in the B1/C/D layout (0 for the empty marker).
int rowsOf(const Table& t) { return t.isDimensioned() && t.lastField() >= res::D::SEKCE_B1 ? t.lastRecord() + 1 : 0; }

// The IDs of the rights each row stands for, sorted.
std::vector<std::vector<std::string>> rightIds(const Table& d, const store::TableSet& set) {
  std::vector<std::vector<std::string>> out;
  const int n = rowsOf(d);
  out.reserve(static_cast<std::size_t>(n));
  // Each row's RADEK_JPV cell lists JPV rows, which become sorted right IDs; front() is then the
  // row's smallest ID in character order, which rightRowKeys uses.
  for (int r = 0; r < n; ++r)
    out.push_back(signatures(d.get(res::D::RADEK_JPV, r),
                             [&](const std::string& item) { return cellOfRow(set.matTabJPV, item, col::JPV::ID); }));
  return out;
}

}  // namespace

std::string documentValue(const store::TableSet& set, int d) {
  using L = col::LISTIN;
  const Table& li = set.matTabLISTIN;
  // LISTIN rows are read from 1 to lastRecord; 0 (no row, as linkRow reports it) and any index out
  // of range give the empty value.
  if (d < 1 || d > li.lastRecord()) return {};
  std::string v;
  for (int f = 0; f <= li.lastField(); ++f) {
    if (f == L::ID || f == L::RIZENI_ID || f == L::SEZNAM_LV) continue;
    const std::string& cell = li.get(f, d);
    // A date that parses is written in the long form, so two spellings of one day give the same
    // text; one that does not parse falls back to its folded text.
    if (f == L::DATUM_VYHOTOVENI || f == L::ROK_ZHOTOVITELE || f == L::DATUM_PRAV_MOCI) {
      const auto date = platform::parseDate(platform::trim(cell));
      v += date ? platform::dateTextLong(*date) : folded(cell);
    } else if (f == L::KODY_LDU) {
      // The codes form a ';'-list, and sorting the folded items makes their order irrelevant.
      v += SetridSeznam(folded(cell), ';');
    } else {
      v += folded(cell);
    }
    // Every field is closed by \x1f, so field boundaries are kept: "ab" then "" differs from "a"
    // then "b".
    v += '\x1f';
  }
  return v;
}

std::vector<std::string> documentValues(const store::TableSet& set, const std::string& rows) {
  return signatures(rows, [&](const std::string& item) {
    return documentValue(set, store::linkRow(item, set.matTabLISTIN.lastRecord()));
  });
}

std::vector<std::string> subjectValues(const store::TableSet& set, const std::string& rows) {
  // One scratch table with a single row 0 is passed to UdajeVlastnika for each subject, then read
  // at row 0.
  Table person;
  person.dimension(res::ObOrg::kCount - 1, 0);
  return signatures(rows, [&](const std::string& item) {
    const int o = store::linkRow(item, set.matTabOPSUB.lastRecord());
    // An item that names no OPSUB row returns the empty text before the scratch table is touched,
    // so it never shows the previous subject's data.
    if (!o) return std::string();
    store::UdajeVlastnika(o, person, set);
    return folded(person.get(res::ObOrg::TEXT, 0)) + '\x1f' + folded(person.get(res::ObOrg::IDENTITA, 0));
  });
}

std::string documentIds(const store::TableSet& set, const std::string& rows) {
  std::string out;
  for (const std::string& id : signatures(rows, [&](const std::string& item) {
         return cellOfRow(set.matTabLISTIN, item, col::LISTIN::ID);
       }))
    out += (out.empty() ? "" : ",") + id;
  return out;
}

void rightRowKeys(const Table& rows1, const store::TableSet& set1, const std::vector<std::string>& group1,
                  const Table& rows2, const store::TableSet& set2, const std::vector<std::string>& group2,
                  std::vector<std::string>& k1, std::vector<std::string>& k2) {
  const auto groupOf = [](const std::vector<std::string>& g, std::size_t r) {
    // A row beyond the caller's group list gets the empty group.
    return r < g.size() ? g[r] : std::string();
  };
  const auto keyOf = [](const std::string& group, const std::vector<std::string>& ids) {
    // A row without rights gets its group plus the separator, so all such rows of one group share
    // a key and form one run in the merge.
    return group + '\x1f' + (ids.empty() ? std::string() : ids.front());
  };
  std::unordered_map<std::string, std::string> holder;  // group + right ID -> key of the version-1 row
  const auto ids1 = rightIds(rows1, set1), ids2 = rightIds(rows2, set2);
  k1.clear();
  k2.clear();
  for (std::size_t r = 0; r < ids1.size(); ++r) {
    const std::string group = groupOf(group1, r);
    k1.push_back(keyOf(group, ids1[r]));
    // try_emplace keeps the first version-1 row that holds a group and ID; a later row holding the
    // same right does not replace it.
    for (const std::string& id : ids1[r]) holder.try_emplace(group + '\x1f' + id, k1.back());
  }
  for (std::size_t r = 0; r < ids2.size(); ++r) {
    const std::string group = groupOf(group2, r);
    std::string key = keyOf(group, ids2[r]);
    // IDs are scanned in sorted order, so the key taken is that of the holder of the smallest held
    // ID. Example: a version-1 row of group g with {A,B} has key g\x1fA; a version-2 row of g with
    // {B,C} finds B and takes g\x1fA.
    for (const std::string& id : ids2[r])
      if (const auto it = holder.find(group + '\x1f' + id); it != holder.end()) {
        key = it->second;
        break;
      }
    k2.push_back(std::move(key));
  }
}

bool rightRowsDiffer(const Table& a, int r1, const store::TableSet& set1, const Table& b, int r2,
                     const store::TableSet& set2) {
  using D = res::D;
  // The cheap text tests run first; subjects and documents need lookups in the table sets and run
  // last.
  for (int c : {D::TYP_PRAVA, D::TEXT, D::RIZENI})
    if (!sameText(a.get(c, r1), b.get(c, r2))) return true;
  for (int c : {D::PARCELY_PRO, D::PARCELY_K, D::BUDOVY_PRO, D::BUDOVY_K, D::JEDNOTKY_PRO, D::JEDNOTKY_K})
    if (!sameList(a.get(c, r1), b.get(c, r2))) return true;
  for (int c : {D::RADKY_OPSUB_PRO, D::RADKY_OPSUB_K})
    if (subjectValues(set1, a.get(c, r1)) != subjectValues(set2, b.get(c, r2))) return true;
  return documentValues(set1, a.get(D::RADKY_LISTIN, r1)) != documentValues(set2, b.get(D::RADKY_LISTIN, r2));
}

}  // namespace velan::results
