#pragma once
// psum, "Statistika parcel v KÚ": the parcel statistics of the loaded
// territory on the list-window frame: the figures of every land kind, land
// use and building use in the grid, the houses, registration-number
// buildings, simplified-evidence parcels with their area, LVs and
// co-owners in boxes above it; report, export, simple column search. It is
// one shared window, never in a slot; its territory box is no link.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parcels/parcel_statistics.h"
#include "results/qt/list_window.h"

class QLineEdit;

namespace velan::parcels {

class Psum : public results::ListWindow {
  Q_OBJECT
 public:
  // Counts the statistics of the context's table set 1; throws
  // store::CodeListError when a code list it needs is missing.
  explicit Psum(results::WindowContext ctx, QWidget* parent = nullptr);

  static results::ListFrameConfig config();
  const StatistikaKU& statistika() const { return stat_; }
  results::FrameReport report() const override;

 protected:
  std::vector<std::pair<std::string, std::string>> ownTexts() const override;

 private:
  void gridinit();

  StatistikaKU stat_;
  QLineEdit* txtDomy_ = nullptr;
  QLineEdit* txtStavby_ = nullptr;
  QLineEdit* txtParcely_ = nullptr;
  QLineEdit* txtListy_ = nullptr;
  QLineEdit* txtSpoluvlastnici_ = nullptr;
  QLineEdit* txtVymera_ = nullptr;
};

// The window as the menu command makes it (window-dump makes it so too):
// null after the message that says why the statistics cannot be counted
// ("Statistiku parcel nelze sestavit." and the reason).
std::unique_ptr<Psum> checkedParcelStatistics(results::WindowContext ctx);

}  // namespace velan::parcels
