#include "lv/lv_extract.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/values.h"

namespace velan::lv {

using platform::GridModel;
using store::Table;

const std::array<const char*, 8> kSloupce = {
    "",
    " ,Jméno - název,Identifikátor,Podíl",
    "Parcela,Výměra,Druh pozemku,Způsob využití,Způsob ochrany,,sort",
    " Typ vztahu,Oprávnění pro,Oprávnění pro,Povinnost k,Povinnost k,",
    " Typ vztahu,Oprávnění pro,Oprávnění pro,Povinnost k,Povinnost k,",
    " Typ vztahu,Vztah pro,Vztah pro,Vztah k,Vztah k,",
    " Listina,, ,  , ,",
    " ,Parcela,Kód   BPEJ,Výměra,sort"};

const std::array<const char*, 8> kSirky = {"",
                                           "0,98,18,13",
                                           "14,10,30,32,32,13,0",
                                           "22,30,20,25,22,15",
                                           "22,30,20,25,22,15",
                                           "22,25,20,25,20,17",
                                           "14,53,20,12,12,18",
                                           "24,34,24,16,0"};

namespace {

int toInt(const std::string& s) {
  const auto v = platform::toLong(s);
  return v ? *v : 0;
}

}  // namespace

LvExtract::LvExtract(const platform::TextMeasurer& measurer, LvLayout layout, LinkTargets links)
    : measurer_(measurer), layout_(layout), links_(links) {
  for (int k = 1; k <= kSections; ++k) grids_[k] = std::make_unique<GridModel>(2, 1);
  KnFormInit();
}

void LvExtract::KnFormInit() {
  const double room = layout_.innerWidth - layout_.gridLeft;
  for (int k = 1; k <= kSections; ++k) {
    GridModel& g = *grids_[k];
    const std::vector<std::string> caps = platform::splitCommaList(kSloupce[k]);
    const std::vector<std::string> nums = platform::splitCommaList(kSirky[k]);
    const int n = static_cast<int>(caps.size());
    int sum = 0;
    for (int c = 0; c < n && c < static_cast<int>(nums.size()); ++c) sum += toInt(nums[c]);
    const double t = measurer_.digitsWidth(sum);
    const double unit = sum == 0 ? 0 : (room - 500 > t ? t / sum : (room - 400) / sum);
    g.setRows(1);
    g.setCols(n);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRowHeight(layout_.rowHeight);
    for (int c = 0; c < n; ++c) {
      g.setText(0, c, caps[c]);
      g.setColAlignment(c, platform::HAlign::Left);
      const int w = c < static_cast<int>(nums.size()) ? toInt(nums[c]) : 0;
      g.setColWidth(c, platform::roundHalfEven(unit * w));
    }
    widths_[k] = g.totalWidth() + 100;
    heights_[k] = 0.8 * layout_.windowHeight;
  }
  stornoLeft_ = layout_.stornoLeft;
}

void LvExtract::NactiLV(const std::string& lv, const store::LvSections& s, const LvSources& src) {
  strTextLV_ = lv;
  for (int k = 1; k <= kSections; ++k) gridinit(k, s, src);
}

void LvExtract::gridinit(int index, const store::LvSections& s, const LvSources& src) {
  GridModel& g = *grids_.at(index);
  g.setRedraw(false);
  results::SectionRowWriter{measurer_, links_, strTextLV_}.write(g, index, s, src);
  size(index);
  g.setRedraw(true);
}

void LvExtract::size(int index) {
  GridModel& g = *grids_.at(index);
  if (g.rows() == 1) g.setRows(2);
  const double total = g.totalWidth();
  const double needed = g.rows() * g.rowHeight() + 70;
  const double room = layout_.buttonTop() - layout_.gridTop - 200;
  widths_[index] = total + (needed < room ? 100 : 350);
  heights_[index] = room * 0.99;
  if (index == kSections) stornoLeft_ = widths_[index] + layout_.gridLeft - layout_.stornoWidth;
}

// ------------------------------------------------------------ RozdelSeznam

std::vector<std::string> LvExtract::RozdelSeznam(const std::string& list, int perLine) const {
  return results::SectionRowWriter{measurer_, links_, strTextLV_}.RozdelSeznam(list, perLine);
}

std::vector<results::PrintoutSection> lvPrintoutSections(const LvExtract& extract,
                                                         const std::array<int, 9>& intTiskOddilu) {
  std::vector<results::PrintoutSection> out;
  for (int s = 1; s <= LvExtract::kSections; ++s) {
    if (intTiskOddilu[static_cast<std::size_t>(s + 1)] + intTiskOddilu[1] == 0) continue;
    const GridModel& g = extract.grid(s);
    out.push_back({kNadpisyOddilu[static_cast<std::size_t>(s)], &g, results::isEmptyLvSection(g)});
  }
  return out;
}

}  // namespace velan::lv
