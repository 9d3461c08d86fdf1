#pragma once
// nknForm, the LV extract window: the header boxes (district, territory,
// municipality, LV), the section choice, the print choice, the seven section
// grids that lv::LvExtract fills, and the buttons "Tisk", "Náhled", "Nový
// výběr" and "Storno" (the section-window base, results/qt/section_window.h).
// The window can be made larger than designed; its grids grow with it.
// It shows one LV of table set 1 and reacts to clicks: section and print
// choice, a new LV, link double-clicks (through the navigator, for the
// targets it opens) and the column search on a right click on a caption.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lv/lv_extract.h"
#include "lv/lv_links.h"
#include "results/qt/section_window.h"

namespace velan::platform {
class QtTextMeasurer;
}

namespace velan::lv {

class NknForm : public results::SectionWindow {
  Q_OBJECT
 public:
  // The window over the context's data, loading LV `lngCisloLV` (already
  // checked by the opener; an LV that the set lacks leaves the grids empty
  // after the message).
  NknForm(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent = nullptr);
  ~NknForm() override;

  // Loads the LV in lngCisloLV and fills every grid; false (grids kept)
  // when the LV does not exist in table set 1.
  bool NactiLV();
  // Shows section k (1..7).
  void ZobrazOddil(int k);
  // "Nový výběr": asks for another LV and loads it.
  void NovyVyber();

  // The LV the window shows (or is about to load).
  std::int32_t lngCisloLV() const { return lngCisloLV_; }
  // What the printout reads.
  LvExtract& extract() { return *extract_; }
  const LvExtract& extract() const { return *extract_; }
  // intTiskOddilu: element k (1..8) is the state of check box k.
  std::array<int, 9> intTiskOddilu() const;

  // A double-click on cell (row, col) of section grid k, as the grid view
  // reports it.
  void linkDoubleClicked(int k, int row, int col) override;

 protected:
  void print() override;
  void preview() override;
  void newChoice() override { NovyVyber(); }
  void chooseSection(int k) override { ZobrazOddil(k); }

 private:
  results::PrintoutHead printoutHead() const;
  // The header boxes and the caption from the data loaded now.
  void showHeader();

  std::int32_t lngCisloLV_ = 0;
  results::HeaderTexts header_;
  std::unique_ptr<platform::QtTextMeasurer> measurer_;
  std::unique_ptr<LvExtract> extract_;
};

}  // namespace velan::lv
