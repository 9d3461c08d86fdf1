/*
 * Builds the LV extract's seven section grids. The caption and width lists go to SectionGrids at
 * construction, and KnFormInit sets the grids up. NactiLV keeps `lv` in strTextLV_, which every
 * SectionRowWriter gets, and fills sections 1 to 7 in order. lvPrintoutSections picks the filled
 * grids that the print check boxes select.
 */
#include "lv/lv_extract.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/item_columns.h"
#include "platform/values.h"

namespace velan::lv {

using platform::GridModel;
using store::Table;

// One comma-separated caption list per grid. Entry 0 is empty, so a section number indexes its own
// entry.
const std::array<const char*, 8> kSloupce = {
    "",
    " ,Jméno - název,Identifikátor,Podíl",
    "Parcela,Výměra,Druh pozemku,Způsob využití,Způsob ochrany,,sort",
    " Typ vztahu,Oprávnění pro,Oprávnění pro,Povinnost k,Povinnost k,",
    " Typ vztahu,Oprávnění pro,Oprávnění pro,Povinnost k,Povinnost k,",
    " Typ vztahu,Vztah pro,Vztah pro,Vztah k,Vztah k,",
    " Listina,, ,  , ,",
    " ,Parcela,Kód   BPEJ,Výměra,sort"};

// Each entry has as many widths as its caption entry has captions. For example, entry 1 has four
// captions and the four widths 0, 98, 18 and 13; entry 2 has seven of each.
const std::array<const char*, 8> kSirky = {"",
                                           "0,98,18,13",
                                           "14,10,30,32,32,13,0",
                                           "22,30,20,25,22,15",
                                           "22,30,20,25,22,15",
                                           "22,25,20,25,20,17",
                                           "14,53,20,12,12,18",
                                           "24,34,24,16,0"};

LvExtract::LvExtract(const platform::TextMeasurer& measurer, LvLayout layout, LinkTargets links)
    : measurer_(measurer),
      links_(links),
      grids_(measurer, layout, std::vector<const char*>(kSloupce.begin(), kSloupce.end()),
             std::vector<const char*>(kSirky.begin(), kSirky.end())) {}

void LvExtract::KnFormInit() { grids_.setUp(); }

void LvExtract::NactiLV(const std::string& lv, const store::LvSections& s, const LvSources& src) {
  strTextLV_ = lv;
  for (int k = 1; k <= kSections; ++k) gridinit(k, s, src);
}

void LvExtract::gridinit(int index, const store::LvSections& s, const LvSources& src) {
  GridModel& g = grids_.grid(index);
  // Redraw stays off while the writer adds rows. grids_.finish(index) also runs before redraw is
  // switched back on.
  g.setRedraw(false);
  results::SectionRowWriter{measurer_, links_, strTextLV_}.write(g, index, s, src);
  grids_.finish(index);
  g.setRedraw(true);
}

// ------------------------------------------------------------ RozdelSeznam

std::vector<std::string> LvExtract::RozdelSeznam(const std::string& list, int perLine) const {
  return results::SectionRowWriter{measurer_, links_, strTextLV_}.RozdelSeznam(list, perLine);
}

std::vector<results::PrintoutSection> lvPrintoutSections(const LvExtract& extract,
                                                         const std::array<int, 9>& intTiskOddilu) {
  std::vector<results::PrintoutSection> out;
  for (int s = 1; s <= LvExtract::kSections; ++s) {
    // Box 1 "Vše" takes every section, and section s reads box s+1. Section 1 (A) reads box 2 and
    // section 7 (F) reads box 8. A section is left out only when both boxes are 0.
    if (intTiskOddilu[static_cast<std::size_t>(s + 1)] + intTiskOddilu[1] == 0) continue;
    const GridModel& g = extract.grid(s);
    out.push_back({kNadpisyOddilu[static_cast<std::size_t>(s)], &g, results::isEmptyLvSection(g)});
  }
  return out;
}

}  // namespace velan::lv
