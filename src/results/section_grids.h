#pragma once
// The section grids of an LV window, without widgets: grids 1..n, each set
// up from a comma list of captions and a comma list of column widths in
// "9" digits of the grids' font, narrowed to the window when they would not
// fit, and sized after a fill (the window shows them through the
// section-window base, results/qt/section_window.h). The LV extract and the
// LV comparison hold their grids here.
//
// After a fill the columns are sized to what they hold: each as wide as its
// widest text or as designed, whichever is wider (a line of parcels across a
// pair of columns widens the first of them, and, as far as the room allows,
// another text across several columns widens the widest designed column of
// its span); while the grid is wider than its room (setRoom; at first the
// designed window less the grids' left edge and 400) columns give up first
// what they were designed beyond their texts, then what their texts ask
// beyond their widest word. The window opens as wide as the filled grids
// need to show every text whole (wholeTextsWidth), at most as its screen
// is. A word and a line of
// parcels (platform/item_columns.h) always show whole, so no designation is
// cut; what is cut shows whole in its tooltip (GridView). What the room
// leaves beyond the columns goes to the grid's widest designed column (the
// names of section A, the texts of the rights and documents), so a grid
// that grows with its window is filled by its columns.
#include <memory>
#include <string>
#include <vector>

#include "platform/grid_model.h"
#include "platform/item_columns.h"
#include "platform/text_measurer.h"

namespace velan::results {

// Places and sizes of an LV window in twips, as designed.
struct SectionLayout {
  double windowWidth = 11880;
  double windowHeight = 8592;
  double innerWidth = 11760;   // the window less its borders
  double innerHeight = 8190;   // the window less its title bar and borders
  double gridLeft = 240;
  double gridTop = 1920;
  double buttonHeight = 375;
  double tiskWidth = 1452;
  double nahledLeft = 2520, nahledWidth = 1212;
  double vyberWidth = 1215;
  double stornoLeft = 10080, stornoWidth = 1572;
  double rowHeight = 240;
  // Top of the button row: inner height less the button height less 300.
  double buttonTop() const { return innerHeight - buttonHeight - 300; }
  // "Tisk" moves to the grids' left edge; "Nový výběr" follows "Náhled" with
  // the gap that then lies between "Tisk" and "Náhled".
  double vyberLeft() const { return nahledLeft + nahledWidth + (nahledLeft - gridLeft - tiskWidth); }
};

class SectionGrids {
 public:
  // Grids 1..captions.size() - 1 (index 0 of both lists unused).
  SectionGrids(const platform::TextMeasurer& measurer, SectionLayout layout, std::vector<const char*> captions,
               std::vector<const char*> widths);
  SectionGrids(const SectionGrids&) = delete;
  SectionGrids& operator=(const SectionGrids&) = delete;

  int count() const { return static_cast<int>(grids_.size()) - 1; }
  platform::GridModel& grid(int index) { return *grids_.at(static_cast<std::size_t>(index)); }
  const platform::GridModel& grid(int index) const { return *grids_.at(static_cast<std::size_t>(index)); }
  const SectionLayout& layout() const { return layout_; }

  // KnFormInit: the caption row and the column widths of every grid; each
  // grid is the caption row alone afterwards.
  void setUp();
  // After grid `index` was filled: a grid of its caption row alone gets an
  // empty second row; its columns are fitted to what they hold; its width
  // (the columns, 100 more, or 350 more when its rows do not fit above the
  // buttons) and its height (just above the buttons). Sizing the last grid
  // lines "Storno" up with its right edge.
  void finish(int index);

  double gridWidth(int index) const { return widths_.at(static_cast<std::size_t>(index)); }
  double gridHeight(int index) const { return heights_.at(static_cast<std::size_t>(index)); }
  double stornoLeft() const { return stornoLeft_; }
  // The width a grid's columns take together (twips); the filled grids are
  // fitted to it again.
  void setRoom(double twips);
  double room() const { return room_; }
  // The room (twips) in which the filled grids show every text of a single
  // cell whole and every column at least as designed: the widest of them.
  // 0 before any fill.
  double wholeTextsWidth() const;

 private:
  void measureContent(int index);
  void fitToContent(int index);
  // The widths of grid `index`'s columns in `room` (twips), before the rest
  // of the room goes to its widest designed column.
  std::vector<double> columnWidths(int index, double room) const;

  const platform::TextMeasurer& measurer_;
  SectionLayout layout_;
  std::vector<const char*> captions_, widthLists_;
  std::vector<std::unique_ptr<platform::GridModel>> grids_;
  std::vector<std::vector<double>> designed_;  // column widths of setUp
  // What the cells of each grid need: every word whole, every text whole.
  std::vector<platform::ColumnNeeds> words_, texts_;
  double room_ = 0;
  std::vector<double> widths_, heights_;
  double stornoLeft_ = 0;
};

}  // namespace velan::results
