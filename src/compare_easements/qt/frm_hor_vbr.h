#pragma once
// frmHorVbr, the easement comparison window: the header boxes (district,
// territory, municipality), the one section grid (section C) that
// compare_easements::HorVb fills with the easements of the whole territory
// that differ between the two loaded versions, and the buttons "Tisk",
// "Náhled" and "Storno" (the section-window base,
// results/qt/section_window.h, with its section choice, print choice, LV box
// and "Nový výběr" hidden). The grid has no link cells; the territory box
// opens the parcel statistics. The list is built once, when the window
// opens, and kept when other versions are loaded later; a list without an
// entry is told in a message (noChangeText) as the window opens.
#include <memory>
#include <string>
#include <vector>

#include "compare_easements/easement_comparison.h"
#include "results/qt/section_window.h"

namespace velan::platform {
class QtTextMeasurer;
}

namespace velan::compare_easements {

class FrmHorVbr : public results::SectionWindow {
  Q_OBJECT
 public:
  // The window over the context's two versions; the caption names them as
  // the two-version choice gave them (strVybrVerze1, strVybrVerze2).
  explicit FrmHorVbr(results::WindowContext ctx, QWidget* parent = nullptr);
  ~FrmHorVbr() override;

  // SrovnejVB: compares both versions and fills the grid; false (grid not
  // shown, the user told why) when the comparison failed.
  bool SrovnejVB();

  const HorVb& grids() const { return *grids_; }
  const EasementComparison& comparison() const { return comparison_; }
  // What "Tisk" and "Náhled" draw.
  results::PrintoutHead printoutHead() const;
  std::vector<results::PrintoutSection> printoutSections() const;

  // The grid has no link cells: a double-click opens nothing.
  void linkDoubleClicked(int, int, int) override {}

 protected:
  void print() override;
  void preview() override;
  void newChoice() override {}

 private:
  results::HeaderTexts header_;
  std::string caption_;
  std::unique_ptr<platform::QtTextMeasurer> measurer_;
  std::unique_ptr<HorVb> grids_;
  EasementComparison comparison_;
  bool compared_ = false;
};

}  // namespace velan::compare_easements
