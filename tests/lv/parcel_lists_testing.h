#pragma once
// Whether an LV extract shows every parcel that its section rows list: the
// parcels of the rights of sections B1, C and D (both sides) and of the
// documents of section E, each once in a link cell of a parcel line, none
// hidden, none cut.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lv/lv_extract.h"
#include "results/lv_page_printer.h"
#include "platform/item_columns.h"
#include "store/lv_sections.h"
#include "store/parcel_keys.h"
#include "store/result_columns.h"

namespace velan::lv::testing {

// Designation -> how often the lists name it.
using ParcelCount = std::map<std::string, int>;

inline void countKeys(const std::string& list, ParcelCount& out) {
  for (std::string_view key : platform::split(list, ','))
    if (!key.empty()) ++out[store::ParKlicText(key)];
}

// The parcels of the link cells in the given columns of a grid.
inline void countCells(const platform::GridModel& g, std::initializer_list<int> cols, ParcelCount& out) {
  for (int r = 1; r < g.rows(); ++r)
    for (int c : cols)
      if (g.isLink(r, c))
        for (std::string_view item : platform::itemsOf(g.text(r, c))) ++out[std::string(item)];
}

// The extract must have been filled with every link target on. Returns the
// number of parcels listed.
inline int expectEveryListedParcelShown(const LvExtract& x, const store::LvSections& s, const store::Table& typy) {
  using D = store::res::D;
  ParcelCount listed, shown;
  const store::Table& d = s.matRadkyBCD;
  for (int i = 0; d.lastField() >= D::SEKCE_B1 && i <= d.lastRecord(); ++i) {
    const std::string& type = d.get(D::TYP_PRAVA, i);
    if (type.empty()) continue;
    const std::string sekce = typy.get(8, std::stoi(type));
    const std::string& mark = d.get(D::SEKCE_B1, i);
    if (mark != "B1" && !(mark.empty() && (sekce == "C" || sekce == "D"))) continue;
    countKeys(d.get(D::PARCELY_PRO, i), listed);
    countKeys(d.get(D::PARCELY_K, i), listed);
  }
  const store::Table& e = s.matRadkyE;
  for (int i = 0; e.lastField() >= store::res::E::BUDOVY && i <= e.lastRecord(); ++i)
    countKeys(e.get(store::res::E::PARCELY, i), listed);
  for (int k = 3; k <= 5; ++k) countCells(x.grid(k), {1, 3}, shown);
  // Section E's parcel lines (its owner lines are links in column 1 too).
  const platform::GridModel& eg = x.grid(6);
  for (int r = 1; r < eg.rows(); ++r)
    if (eg.isLink(r, 1) && eg.text(r, 1).rfind(" OS:", 0) != 0)
      for (std::string_view item : platform::itemsOf(eg.text(r, 1))) ++shown[std::string(item)];
  EXPECT_EQ(shown, listed);
  int n = 0;
  for (const auto& [designation, count] : listed) n += count;
  return n;
}

// Every line of parcels of the printout's sections takes one line of the
// page (none zig-zags), measured as the printout measures it (8 points) in
// a table `tableWidth` wide. Returns the number of such lines.
inline int expectParcelLinesOnOneLine(const std::vector<results::PrintoutSection>& sections,
                                      platform::TextMeasurer& measurer, double tableWidth) {
  measurer.setFont(platform::FontSpec{results::PrintoutStyle{}.fontName, results::PrintoutStyle{}.textSize});
  int lines = 0;
  for (const auto& section : sections) {
    if (section.empty || !section.grid) continue;
    const platform::GridModel& g = *section.grid;
    const double stop = platform::itemStop(g, measurer);
    const std::vector<double> widths = results::fitColumns(g, tableWidth, measurer, stop);
    for (int r = 0; r < g.rows(); ++r) {
      bool items = false;
      for (int c = 0; c < g.cols(); ++c) items = items || platform::hasItems(g.text(r, c));
      if (!items) continue;
      ++lines;
      for (const auto& cell : results::layoutRow(measurer, g, r, widths, 0, stop))
        EXPECT_EQ(cell.lines.size(), 1u) << section.title << ", row " << r;
    }
  }
  return lines;
}

}  // namespace velan::lv::testing
