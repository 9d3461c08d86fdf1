#pragma once
// frmSoupPar: the parcel list or the comparison list on the list-window
// frame (parcels/parcel_list.h fills it). One window of its kind, opened
// from the menu. Its links: the designation opens the parcel window, the LV
// number the LV extract. In the comparison mode "Nový výběr" asks for
// another KN parcel number and refills the window in place.
#include <functional>
#include <string>

#include "parcels/parcel_list.h"
#include "results/qt/list_window.h"

namespace velan::parcels {

class FrmSoupPar : public results::ListWindow {
  Q_OBJECT
 public:
  // `askParcel` asks for a KN parcel number (the parcel number dialog in
  // its comparison mode); an empty answer cancels.
  FrmSoupPar(results::WindowContext ctx, SoupParInputs inputs, std::function<std::string()> askParcel = {},
             QWidget* parent = nullptr);

  const SoupParInputs& inputs() const { return in_; }
  // NaplnSeznamParcel: the header boxes and the grid from the loaded data;
  // the row cap's message when it cut the list. A comparison without a
  // related parcel: the message why (noComparedParcelsText), an empty
  // answer; a list whose filter no parcel passes shows its caption row.
  void fill();
  void NovyVyber() { newChoice(); }

 protected:
  void linkDoubleClicked(int row, int col) override;
  // Another KN parcel: the list of its ZE parcels; none: the message, and
  // the list of the parcel before stays.
  void newChoice() override;

 private:
  results::OrderedParcels select(const SoupParInputs& in) const;
  void showParcels(const results::OrderedParcels& listed);

  SoupParInputs in_;
  std::function<std::string()> askParcel_;
};

}  // namespace velan::parcels
