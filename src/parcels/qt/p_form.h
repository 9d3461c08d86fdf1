#pragma once
// pForm, "Hledání podle parcelního čísla": one parcel of the loaded version
// on the list-window frame: its designation, LV, area, land kind and use,
// protection, change-record item, map sheet and the number and use of the
// building on it; the owners of its LV with the share of each section-A row
// and its BPEJ codes in the grid. The LV box opens the LV extract, the
// territory box the parcel statistics, the owners' names and RČ/IČO the
// owner list (as soon as that window exists); "Nový výběr" asks the parcel
// number dialog for another parcel and refills the window in place.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "parcels/parcel_info.h"
#include "results/qt/list_window.h"

class QLineEdit;

namespace velan::parcels {

class PForm : public results::ListWindow {
  Q_OBJECT
 public:
  // The window over the context's data, showing the parcel of
  // `strCisloParcely` (a designation the set lacks is reported and leaves
  // the boxes empty).
  PForm(results::WindowContext ctx, std::string strCisloParcely, QWidget* parent = nullptr);

  static results::ListFrameConfig config();

  // NajdiParcelu: fills the window for a designation; false (message,
  // every box but the designation emptied) when the set lacks it.
  bool NajdiParcelu(const std::string& designation);
  // "Nový výběr": the parcel number dialog, then the new parcel.
  void NovyVyber();
  // A double-click on the LV box.
  void listVlastDoubleClicked();

  const std::string& strCisloParcely() const { return strCisloParcely_; }
  const ParcelInfo& info() const { return info_; }
  QLineEdit* listVlast() const { return listVlast_; }
  QLineEdit* parCisTxt() const { return parCisTxt_; }
  results::FrameReport report() const override;

  // The dialog "Nový výběr" asks (the parcel number dialog; tests replace it).
  std::function<std::string()> askDesignation;

 protected:
  void linkDoubleClicked(int row, int col) override;
  void newChoice() override { NovyVyber(); }
  std::vector<std::pair<std::string, std::string>> ownTexts() const override;

 private:
  void showBoxes();
  // The boxes as wide as their texts need, at least as designed; the right
  // column of boxes moves right as far as the left one widens and widens to
  // the left.
  void fitBoxes();

  std::string strCisloParcely_;
  ParcelInfo info_;
  QLineEdit* listVlast_ = nullptr;
  QLineEdit* parCisTxt_ = nullptr;
  QLineEdit* cPop_ = nullptr;
  QLineEdit* vymera_ = nullptr;
  QLineEdit* dPoz_ = nullptr;
  QLineEdit* ochrana_ = nullptr;
  QLineEdit* vyuziti_ = nullptr;
  QLineEdit* polVZ_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLineEdit* mapa_ = nullptr;
  std::vector<QWidget*> rightLabels_;
};

}  // namespace velan::parcels
