#pragma once
// frmHorNkn, the LV comparison window: the header boxes (district,
// territory, municipality, LV), the section choice, the print choice, the
// seven section grids that compare_lv::HorNkn fills with what differs
// between the two loaded versions of one LV, and the buttons "Tisk",
// "Náhled", "Nový výběr" and "Storno" (the section-window base,
// results/qt/section_window.h). Links of version-1 records open windows of
// the loaded version (table set 1) through the navigator; the territory box
// opens the parcel statistics and the LV box the LV summary.
//
// The comparison runs before the window takes it: a comparison that fails
// leaves the grids as they were and says why.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compare_lv/lv_comparison.h"
#include "results/qt/section_window.h"

namespace velan::platform {
class QtTextMeasurer;
}

namespace velan::compare_lv {

class FrmHorNkn : public results::SectionWindow {
  Q_OBJECT
 public:
  // The window over the context's two versions, comparing LV `lngCisloLV`
  // (the opener has found it in both). The caption names the versions as
  // the two-version choice gave them (strVybrVerze1, strVybrVerze2).
  FrmHorNkn(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent = nullptr);
  ~FrmHorNkn() override;

  // SrovnejLV: compares the LV in lngCisloLV and fills every grid; false
  // (grids kept, the user told why) when the comparison failed.
  bool SrovnejLV();
  // Shows section k (1..7).
  void ZobrazOddil(int k);
  // "Nový výběr": asks for another LV, checks it in both versions and
  // compares it; any other answer keeps the comparison shown.
  void NovyVyber();

  std::int32_t lngCisloLV() const { return lngCisloLV_; }
  const HorNkn& grids() const { return *grids_; }
  // The comparison the grids show.
  const LvComparison& comparison() const { return comparison_; }
  // What "Tisk" and "Náhled" draw.
  results::PrintoutHead printoutHead() const;
  std::vector<results::PrintoutSection> printoutSections() const;

  void linkDoubleClicked(int k, int row, int col) override;

 protected:
  void print() override;
  void preview() override;
  void newChoice() override { NovyVyber(); }
  void chooseSection(int k) override { ZobrazOddil(k); }

 private:
  std::int32_t lngCisloLV_ = 0;
  results::HeaderTexts header_;
  std::string caption_;
  std::unique_ptr<platform::QtTextMeasurer> measurer_;
  std::unique_ptr<HorNkn> grids_;
  LvComparison comparison_;
};

}  // namespace velan::compare_lv
