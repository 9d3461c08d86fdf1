#pragma once
// The LV summary window frmUhrnLV: one LV of the loaded version in read-only
// boxes laid out in two columns (lv_summary.h): the header boxes, the LV
// (a link to the LV extract), the owners in a drop-down list with the
// chosen one's identifier and characteristic (a double-click on the box or
// on an owner of its open list, or Enter on the box, shows the menu's owner
// list for the owner's surname or name; an owner without either is said
// to have none), the hectares per
// land kind, the totals and the simplified evidence; "Tisk", "Náhled" and
// "Storno". It is the one shared window of its kind.
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "owners/lv_summary.h"
#include "platform/qt/window_helpers.h"
#include "results/window_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace velan::owners {

// The owner line's double-click or Enter on an owner whose record carries
// neither a surname nor a name (exports without personal data): the owner
// list by name has nothing to search for.
inline constexpr const char* kVlastnikBezJmena =
    "Vlastník nemá v datech příjmení ani název; výpis vlastníků podle příjmení nelze otevřít.";

class FrmUhrnLV : public QWidget {
  Q_OBJECT
 public:
  // A window over an LV that the loaded version holds (checked by the opener).
  FrmUhrnLV(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent = nullptr);
  ~FrmUhrnLV() override;

  int intFrmIndex = 0;

  const LvSummary& summary() const { return summary_; }
  bool dataCurrent() const { return stamp_.current(); }
  // Every box, label and owner line the window fills, by control name, in
  // window order.
  std::vector<std::pair<std::string, std::string>> shownTexts() const;

  QComboBox* cbVlastnik() const { return cbVlastnik_; }
  QLineEdit* txtKU() const { return txtKU_; }
  QLineEdit* lblLV() const { return lblLV_; }
  QPushButton* cmdTisk() const { return cmdTisk_; }
  QPushButton* cmdNahled() const { return cmdNahled_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }

  // The owner chosen in the list (its identifier and characteristic shown).
  void chooseOwner(int index);
  // Double-clicks: the owner list, the LV extract, the parcel statistics.
  void ownerDoubleClicked();
  void lvDoubleClicked();
  void territoryDoubleClicked();
  // "Náhled" (1) and "Tisk" (2).
  void VypisSestavu(int kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  bool linksCurrent();

  results::WindowContext ctx_;
  results::DataStamp stamp_;
  results::HeaderTexts header_;
  const platform::TwipsLayout tw_;
  LvSummary summary_;
  QLineEdit *txtOkres_ = nullptr, *txtObec_ = nullptr, *txtKU_ = nullptr, *txtDatum_ = nullptr;
  QLineEdit *lblLV_ = nullptr, *txtPocetVlastniku_ = nullptr, *txtIdentifikator_ = nullptr,
            *txtCharakteristika_ = nullptr;
  QComboBox* cbVlastnik_ = nullptr;
  // Named boxes in window order (land kinds, totals, parcels, PZE).
  std::vector<std::pair<std::string, QWidget*>> boxes_;
  QPushButton *cmdTisk_ = nullptr, *cmdNahled_ = nullptr, *cmdStorno_ = nullptr;
  std::unique_ptr<QPrinter> ownPrinter_;
};

}  // namespace velan::owners
