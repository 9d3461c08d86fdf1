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
    : measurer_(measurer), layout_(layout), links_(links), room_(layout.innerWidth - layout.gridLeft - 400) {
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
    designed_[k].clear();
    for (int c = 0; c < n; ++c) designed_[k].push_back(g.colWidth(c));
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

void LvExtract::measureContent(int index) {
  const GridModel& g = *grids_.at(index);
  // What a cell needs besides its text: the margins of a grid cell, and a
  // little for screen fonts that run wider than the measurer's.
  const double pad = measurer_.digitsWidth(1) + 120;
  platform::TextWidths widths(measurer_);
  const double stop = platform::itemStop(g, widths);
  words_[index] = platform::columnNeeds(g, widths, platform::CellFit::LongestWord, platform::CellJoin::MarkedRows,
                                        stop, pad);
  texts_[index] = platform::columnNeeds(g, widths, platform::CellFit::WholeText, platform::CellJoin::MarkedRows,
                                        stop, pad);
}

void LvExtract::fitToContent(int index) {
  GridModel& g = *grids_.at(index);
  const std::vector<double>& designed = designed_.at(index);
  const platform::ColumnNeeds& words = words_.at(index);
  const platform::ColumnNeeds& texts = texts_.at(index);
  const std::size_t n = std::min(designed.size(), words.single.size());
  const double room = room_;
  const auto need = [room](double twips) { return std::min(1.05 * twips, room); };
  const auto widen = [](std::vector<double>& w, const platform::ColumnNeeds::Span& span, double want) {
    double sum = 0;
    for (int c = span.first; c <= span.last; ++c) sum += w[static_cast<std::size_t>(c)];
    if (sum < want) w[static_cast<std::size_t>(span.first)] += want - sum;
  };
  // m: what must show (every word, every line of parcels); t: what shows
  // every text of a single cell whole (texts across several columns keep
  // the columns as they are, and show whole in their tooltips).
  std::vector<double> m(n, 0.0), t(n, 0.0), w(n, 0.0);
  for (std::size_t c = 0; c < n; ++c)
    if (designed[c] > 0) m[c] = need(words.single[c]);
  for (const auto& span : words.spans)
    if (span.items) widen(m, span, need(span.need));
  for (std::size_t c = 0; c < n; ++c)
    if (designed[c] > 0) t[c] = std::max(m[c], need(texts.single[c]));
  // As designed or as the texts ask, whichever is wider; then, while the
  // grid is wider than the room, columns give first what they hold to spare,
  // then what their texts ask beyond their words.
  double total = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (designed[c] > 0) w[c] = std::max(t[c], designed[c]);
    total += w[c];
  }
  for (const std::vector<double>* floor : {&t, &m}) {
    if (total <= room) break;
    double spare = 0;
    for (std::size_t c = 0; c < n; ++c) spare += std::max(0.0, w[c] - (*floor)[c]);
    if (spare <= 0) continue;
    const double cut = std::min(spare, total - room);
    for (std::size_t c = 0; c < n; ++c) w[c] -= std::max(0.0, w[c] - (*floor)[c]) / spare * cut;
    total -= cut;
  }
  for (int c = 0; c < g.cols() && c < static_cast<int>(n); ++c) {
    const double width = platform::roundHalfEven(w[static_cast<std::size_t>(c)]);
    if (g.colWidth(c) != width) g.setColWidth(c, width);
  }
}

void LvExtract::setRoom(double twips) {
  if (twips == room_) return;
  room_ = twips;
  for (int k = 1; k <= kSections; ++k)
    if (!words_[k].single.empty()) fitToContent(k);
}

void LvExtract::size(int index) {
  GridModel& g = *grids_.at(index);
  if (g.rows() == 1) g.setRows(2);
  measureContent(index);
  fitToContent(index);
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
