#include "results/section_grids.h"

#include "platform/values.h"

namespace velan::results {

using platform::GridModel;

namespace {

int toInt(const std::string& s) {
  const auto v = platform::toLong(s);
  return v ? *v : 0;
}

}  // namespace

SectionGrids::SectionGrids(const platform::TextMeasurer& measurer, SectionLayout layout,
                           std::vector<const char*> captions, std::vector<const char*> widths)
    : measurer_(measurer), layout_(layout), captions_(std::move(captions)), widthLists_(std::move(widths)) {
  grids_.resize(captions_.size());
  for (std::size_t k = 1; k < grids_.size(); ++k) grids_[k] = std::make_unique<GridModel>(2, 1);
  widths_.assign(grids_.size(), 0.0);
  heights_.assign(grids_.size(), 0.0);
  setUp();
}

void SectionGrids::setUp() {
  const double room = layout_.innerWidth - layout_.gridLeft;
  for (int k = 1; k <= count(); ++k) {
    GridModel& g = *grids_[static_cast<std::size_t>(k)];
    const std::vector<std::string> caps = platform::splitCommaList(captions_[static_cast<std::size_t>(k)]);
    const std::vector<std::string> nums =
        platform::splitCommaList(static_cast<std::size_t>(k) < widthLists_.size() ? widthLists_[static_cast<std::size_t>(k)] : "");
    const int n = static_cast<int>(caps.size());
    int sum = 0;
    for (int c = 0; c < n && c < static_cast<int>(nums.size()); ++c) sum += toInt(nums[static_cast<std::size_t>(c)]);
    // Twips per width unit: a grid that would not fit is narrowed to the window.
    const double t = measurer_.digitsWidth(sum);
    const double unit = sum == 0 ? 0 : (room - 500 > t ? t / sum : (room - 400) / sum);
    g.setRows(1);
    g.setCols(n);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setRowHeight(layout_.rowHeight);
    for (int c = 0; c < n; ++c) {
      g.setText(0, c, caps[static_cast<std::size_t>(c)]);
      g.setColAlignment(c, platform::HAlign::Left);
      const int w = c < static_cast<int>(nums.size()) ? toInt(nums[static_cast<std::size_t>(c)]) : 0;
      g.setColWidth(c, platform::roundHalfEven(unit * w));
    }
    widths_[static_cast<std::size_t>(k)] = g.totalWidth() + 100;
    heights_[static_cast<std::size_t>(k)] = 0.8 * layout_.windowHeight;
  }
  stornoLeft_ = layout_.stornoLeft;
}

void SectionGrids::finish(int index) {
  GridModel& g = grid(index);
  if (g.rows() == 1) g.setRows(2);
  const double total = g.totalWidth();
  const double needed = g.rows() * g.rowHeight() + 70;
  const double room = layout_.buttonTop() - layout_.gridTop - 200;
  widths_.at(index) = total + (needed < room ? 100 : 350);
  heights_.at(index) = room * 0.99;
  if (index == count()) stornoLeft_ = widths_.at(index) + layout_.gridLeft - layout_.stornoWidth;
}

}  // namespace velan::results
