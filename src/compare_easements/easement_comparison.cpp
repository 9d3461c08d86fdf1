/*
 * Compares the easement right rows of two versions and lays out the changed ones in one grid.
 * SrovnejVB fetches each version's rows, keys them by right and cited document IDs, merges the
 * keys into per-row flags, writes each flag into the ZMENA column and sorts the rows by their
 * first burdened LV. HorVb::fill writes version 1's changed entries, then a separator and version
 * 2's entries. The printout helpers build the head, the single section and the style.
 */
#include "compare_easements/easement_comparison.h"

#include <algorithm>
#include <numeric>

#include "platform/text.h"
#include "report/report_writer.h"
#include "results/right_rows_comparison.h"
#include "results/version_merge.h"
#include "store/columns.h"
#include "store/easements.h"
#include "store/result_columns.h"

namespace velan::compare_easements {

using platform::GridModel;
using store::Table;
namespace res = store::res;

namespace {

// Rows of an easement table (0 for the empty marker).
int rowsOf(const Table& t) { return t.isDimensioned() && t.lastField() >= res::C::ZMENA ? t.lastRecord() + 1 : 0; }

// The groups of the rows' keys: the IDs of the documents each row cites.
std::vector<std::string> documentGroups(const Table& rows, const store::TableSet& set) {
  std::vector<std::string> out;
  const int n = rowsOf(rows);
  out.reserve(static_cast<std::size_t>(n));
  // Gives one entry per row, in row order, so the groups index in step with the rows.
  for (int r = 0; r < n; ++r) out.push_back(results::documentIds(set, rows.get(res::D::RADKY_LISTIN, r)));
  return out;
}

// The rows in display order: by the display key of the burdened LV list,
// equal keys in the rows' order.
std::vector<int> displayOrder(const Table& rows) {
  const int n = rowsOf(rows);
  std::vector<long long> key(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) key[static_cast<std::size_t>(r)] = displayKey(rows.get(res::C::SEZNAM_LV_K, r));
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so rows with equal keys keep their table order. For example, keys [31, 16,
  // 31] give the order [1, 0, 2].
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return key[static_cast<std::size_t>(a)] < key[static_cast<std::size_t>(b)]; });
  return order;
}

}  // namespace

long long displayKey(const std::string& lvList) {
  // Any comma makes the comma the separator; otherwise ';' is used. For example, "16,31;345" gives
  // 16, and " 336;12" gives 336.
  const char sep = lvList.find(',') != std::string::npos ? ',' : ';';
  const std::string item = platform::trim(std::string_view(lvList).substr(0, lvList.find(sep)));
  // An empty, non-numeric or longer-than-18-digit first item gives 0, which sorts first. The
  // length cap keeps stoll from overflowing.
  if (item.empty() || item.size() > 18 || !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoll(item);
}

EasementComparison SrovnejVB(Version v1, Version v2, const Table& matTypyPrav) {
  EasementComparison c;
  c.v1.rows = store::PravaCKU(v1.set, v1.ix, matTypyPrav);
  c.v2.rows = store::PravaCKU(v2.set, v2.ix, matTypyPrav);
  const Table &a = c.v1.rows, &b = c.v2.rows;
  // Every row starts as kSame. mergeFlags then marks the one-sided rows and the changed rows.
  c.v1.flags.assign(static_cast<std::size_t>(rowsOf(a)), results::kSame);
  c.v2.flags.assign(static_cast<std::size_t>(rowsOf(b)), results::kSame);
  std::vector<std::string> k1, k2;
  results::rightRowKeys(a, v1.set, documentGroups(a, v1.set), b, v2.set, documentGroups(b, v2.set), k1, k2);
  // A pair differs when its right rows differ or when either its benefited or its burdened LV list
  // differs.
  const auto changed = [&](int r1, int r2) {
    using C = res::C;
    return results::rightRowsDiffer(a, r1, v1.set, b, r2, v2.set) ||
           !results::sameList(a.get(C::SEZNAM_LV_PRO, r1), b.get(C::SEZNAM_LV_PRO, r2), ';') ||
           !results::sameList(a.get(C::SEZNAM_LV_K, r1), b.get(C::SEZNAM_LV_K, r2), ';');
  };
  results::mergeFlags(results::sortedKeys(std::move(k1)), results::sortedKeys(std::move(k2)), changed, c.v1.flags,
                      c.v2.flags);
  for (EasementRows* v : {&c.v1, &c.v2}) {
    // Each flag is also written as text into the row's ZMENA column.
    for (int r = 0; r < v->count(); ++r) v->rows.at(res::C::ZMENA, r) = std::to_string(v->flags[static_cast<std::size_t>(r)]);
    v->order = displayOrder(v->rows);
  }
  return c;
}

bool hasChanges(const EasementComparison& c) {
  for (const EasementRows* v : {&c.v1, &c.v2})
    if (std::any_of(v->flags.begin(), v->flags.end(), [](int x) { return x != results::kSame; })) return true;
  return false;
}

std::string caption(const std::string& strVybrVerze1, const std::string& strVybrVerze2) {
  return std::string(kTitulek) + strVybrVerze1 + " a " + strVybrVerze2;
}

std::string noChangeText(const std::string& strVybrVerze1, const std::string& strVybrVerze2) {
  return "Věcná břemena se mezi verzemi " + strVybrVerze1 + " a " + strVybrVerze2 + " nezměnila.";
}

// ---------------------------------------------------------------- the grid

HorVb::HorVb(const platform::TextMeasurer& measurer, results::SectionLayout layout)
    : measurer_(measurer), grids_(measurer, layout, {"", kSloupce}, {"", kSirky}) {}

void HorVb::fill(const EasementComparison& c, const results::LvSources& src1, const results::LvSources& src2) {
  GridModel& g = grid();
  g.setRedraw(false);
  // The grid counts as empty only when neither version has any rows.
  empty_ = c.v1.count() == 0 && c.v2.count() == 0;
  entries_ = 0;
  pass(1, c.v1, src1);
  pass(2, c.v2, src2);
  grids_.finish(1);
  g.setRedraw(true);
}

void HorVb::pass(int number, const EasementRows& v, const results::LvSources& src) {
  GridModel& g = grid();
  // Reserves two grid lines per row plus 100; pass 2 trims the grid to the lines it used.
  const int reserve = 2 * std::max(0, v.count() - 1) + 100;
  int start = 0;
  // Pass 1 restarts the line counter and the grid; pass 2 continues one line further, starting
  // with the version separator.
  if (number == 1) {
    lngRadek_ = 0;
    g.setRows(1);
    g.setRows(reserve);
    g.setMergeCells(platform::MergeMode::RestrictRows);
    g.setMergeRow(0, true);
  } else {
    start = ++lngRadek_;
    g.setRows(std::max(g.rows(), lngRadek_ + 1) + reserve);
    g.setText(lngRadek_, 1, results::kOddelovacVerzi);
  }
  if (v.count() == 0) {
    g.setText(lngRadek_ + 1, 0, results::kBezZapisu);
  } else {
    const results::SectionRowWriter writer{measurer_, {}, "", nullptr};
    const Table& typy = src.matTypyPrav;
    for (int r : v.order) {
      const int flag = v.flags[static_cast<std::size_t>(r)];
      const std::string& type = v.rows.get(res::D::TYP_PRAVA, r);
      // Unchanged rows and rows without a right type write nothing.
      if (flag == results::kSame || type.empty()) continue;
      const int t = std::atoi(type.c_str());
      // Only right types inside the type table whose section is "C" are written; other types are
      // skipped.
      if (t < 1 || t > typy.lastRecord() || typy.get(store::col::TYPRAV::SEKCE, t) != "C") continue;
      lngRadek_ = writer.rightEntry(g, lngRadek_, v.rows, r, src, results::changeMark(flag), {}, true);
      ++entries_;
    }
  }
  // Every block takes at least one line.
  if (lngRadek_ == start) ++lngRadek_;
  // Pass 1 keeps its reserve for pass 2; pass 2 cuts the grid to the lines it used.
  g.setRows(number == 2 ? lngRadek_ + 1 : std::max(g.rows(), lngRadek_ + 1));
}

results::PrintoutHead printoutHead(const std::string& caption, const results::HeaderTexts& header) {
  results::PrintoutHead h = results::lvPrintoutHead(header.okres, header.obec, header.katUz, "", header.datumVerze);
  h.title = caption;
  h.items.pop_back();  // no LV
  return h;
}

std::vector<results::PrintoutSection> printoutSections(const HorVb& h) {
  return {{kNadpisC, &h.grid(), h.empty()}};
}

results::PrintoutStyle printoutStyle() {
  results::PrintoutStyle style;
  style.limitNamesPagesHeld = true;
  // The LV lists of both sides stand beside each other in the head line
  // ("LV pro 16;31;345", "LV k  336"): they keep the lists' gap.
  style.cellBlanks = report::kCellBlanks;
  return style;
}

}  // namespace velan::compare_easements
