/*
 * Counts BPEJ parts and their areas per code from the BDP table and writes the statistics grid.
 * countBpej files a code under its numeric value when it is all digits and at most 18 long, and
 * under its text otherwise. fillBpejStatistics writes the numeric codes in five-digit form first,
 * then the other codes, numbering rows from 1, then a total row.
 */
#include "bpej_buildings/bpej_statistics.h"

#include <cstdio>

#include "results/links.h"
#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "store/columns.h"

namespace velan::bpej_buildings {

bool bpejStatisticsExist(const store::TableSet& set, platform::Dialogs& dialogs) {
  // Any record counts, even one without a code.
  if (set.matTabBDP.lastRecord() >= 1) return true;
  dialogs.message(kBonityNeexistuji, "Chyba výběru");
  return false;
}

BpejCounts countBpej(const store::TableSet& set) {
  using B = store::col::BDP;
  const store::Table& bdp = set.matTabBDP;
  BpejCounts counts;
  for (int r = 1; r <= bdp.lastRecord(); ++r) {
    const std::string& code = bdp.get(B::BPEJ_KOD, r);
    if (code.empty()) continue;
    const double area = platform::toDouble(bdp.get(B::VYMERA, r)).value_or(0.0);
    BpejCount* c = nullptr;
    // Eighteen digits always fit std::stoll's 64-bit range. Leading zeros vanish, so "00123" and
    // "123" share one entry.
    if (code.size() <= 18 && platform::isDigits(code)) c = &counts.codes[std::stoll(code)];
    else c = &counts.otherCodes[code];
    ++c->parts;
    c->area += area;
  }
  return counts;
}

std::string bpejCodeText(std::int64_t code) {
  char buf[32];
  // Pads to at least five digits (123 gives "00123"); longer codes stay as they are.
  std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(code));
  return buf;
}

int fillBpejStatistics(platform::GridModel& grid, const BpejCounts& counts, const results::LinkTargets& links) {
  const int n = static_cast<int>(counts.codes.size() + counts.otherCodes.size());
  grid.setRows(1);  // a new fill: no cell keeps its old colour
  // Captions, n code rows and the total row.
  grid.setRows(n + 2);
  int k = 0;
  BpejCount total;
  const auto write = [&](const std::string& code, const BpejCount& c, bool link) {
    ++k;
    grid.setText(k, 0, std::to_string(k));
    grid.setText(k, 1, code);
    grid.setText(k, 2, std::to_string(c.parts));
    grid.setText(k, 3, platform::decimalText(c.area));
    if (link) results::markLink(grid, k, 1, results::LinkTarget::Bpej, links);
    total.parts += c.parts;
    total.area += c.area;
  };
  // A code is a link when it opens a list: the list takes a code as typed
  // (a 32-bit number), so a longer code is shown and opens nothing.
  for (const auto& [code, c] : counts.codes) {
    const std::string text = bpejCodeText(code);
    write(text, c, results::bpejCodeOf(text).has_value());
  }
  for (const auto& [code, c] : counts.otherCodes) write(code, c, false);
  grid.setText(k + 1, 0, std::to_string(k + 1));
  grid.setText(k + 1, 1, "Celkem");
  grid.setText(k + 1, 2, std::to_string(total.parts));
  grid.setText(k + 1, 3, platform::decimalText(total.area));
  // The number of code rows, without the total row.
  return k;
}

}  // namespace velan::bpej_buildings
