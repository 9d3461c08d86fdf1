/*
 * Builds the parcel number dialog at twips-based positions and, on "Hledej", gathers the radio
 * buttons, the ZE source combo and the three text boxes into a ParCisEntry that HledejParCis
 * composes and checks with the injected existence test. The composed text is stored in strParcCis_
 * after every search, but found_ is set and the dialog accepted only when the search reports the
 * parcel found. ask() resets found_, runs the modal loop and returns the text only when found_ is
 * true. Zrušit and the close box clear the text, so a cancelled dialog yields "".
 */
#include "parcels/qt/frm_par_cis.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "parcels/parcel_number.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/qt/window_helpers.h"

namespace velan::parcels {

using platform::fromQString;
using platform::toQString;

FrmParCis::FrmParCis(int intRezim, platform::Dialogs& dialogs, Exists exists, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), exists_(std::move(exists)) {
  setFont(platform::toQFont({"MS Sans Serif", 8.0}));
  const platform::TwipsLayout tw(this);
  setFixedSize(tw.px(5088), tw.px(3108));
  // intRezim 0 picks the search title; any other value picks the comparison title.
  setWindowTitle(QString::fromUtf8(intRezim == 0 ? kVyberPodleParCisla : kSrovnavaciSestaveni));
  const auto label = [&](const char* text, double top) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    tw.place(l, 120, top, 1695, 375);
  };
  label("Druh parcely:", 240);
  auto* kind = new QGroupBox(this);
  tw.place(kind, 2040, 120, 2775, 495);
  optKN_ = new QRadioButton(QStringLiteral("Parcela KN"), kind);
  tw.place(optKN_, 120, 120, 1215, 255, true);
  optZE_ = new QRadioButton(QStringLiteral("Parcela ZE"), kind);
  tw.place(optZE_, 1440, 120, 1095, 255, true);
  label("Typ parcely:", 840);
  auto* type = new QGroupBox(this);
  tw.place(type, 2040, 720, 2775, 495);
  optStav_ = new QRadioButton(QString::fromUtf8("Stavební"), type);
  tw.place(optStav_, 120, 120, 1095, 255, true);
  optPoz_ = new QRadioButton(QString::fromUtf8("Pozemková"), type);
  tw.place(optPoz_, 1440, 120, 1215, 255, true);
  label("Typ parcely ZE:", 1440);
  combo_ = new QComboBox(this);
  tw.place(combo_, 2040, 1440, 2775, 315);
  for (const std::string& item : zdrojeZE()) combo_->addItem(toQString(item));
  // Index -1 leaves no ZE source selected, so currentText() gives an empty source until the user
  // picks one.
  combo_->setCurrentIndex(-1);
  label("Číslo/Poddělení/Díl:", 1920);
  txtCislo_ = new QLineEdit(this);
  tw.place(txtCislo_, 2040, 1920, 975, 285);
  txtPod_ = new QLineEdit(this);
  tw.place(txtPod_, 3360, 1920, 615, 285);
  txtDil_ = new QLineEdit(this);
  tw.place(txtDil_, 4320, 1920, 495, 285);
  cmdHledej_ = new QPushButton(QStringLiteral("Hledej"), this);
  tw.place(cmdHledej_, 840, 2520, 975, 375);
  cmdHledej_->setDefault(true);
  cmdCancel_ = new QPushButton(QString::fromUtf8("Zrušit"), this);
  tw.place(cmdCancel_, 3360, 2520, 975, 375);

  // The defaults are KN and land parcel, set before kindChanged() so the combo starts disabled.
  optKN_->setChecked(true);
  optPoz_->setChecked(true);
  // In the comparison list only KN parcels can be entered.
  optZE_->setEnabled(intRezim == 0);
  // Called once by hand because toggled fires only on later changes, so the combo matches the ZE
  // button from the start.
  kindChanged();
  // Both buttons share one group box and are mutually exclusive, so checking ZE also unchecks KN;
  // this one signal covers both directions.
  connect(optKN_, &QRadioButton::toggled, this, [this] { kindChanged(); });
  // Choosing ZE forces the land-parcel type; clicked fires only on user clicks, not on the
  // setChecked calls above.
  connect(optZE_, &QRadioButton::clicked, this, [this] {
    if (optZE_->isChecked()) optPoz_->setChecked(true);
  });
  connect(cmdHledej_, &QPushButton::clicked, this, [this] { hledej(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] {
    // Cleared before reject() so strParcCis() reads "" after a cancel, even if an earlier Hledej
    // left a text.
    strParcCis_.clear();
    reject();
  });
}

void FrmParCis::kindChanged() { combo_->setEnabled(optZE_->isChecked()); }

void FrmParCis::hledej() {
  ParCisEntry e;
  e.ze = optZE_->isChecked();
  e.building = optStav_->isChecked();
  e.source = fromQString(combo_->currentText());
  e.number = fromQString(txtCislo_->text());
  e.subdivision = fromQString(txtPod_->text());
  e.part = fromQString(txtDil_->text());
  const ParCisSearch p = HledejParCis(e, dialogs_, exists_);
  // Stored even when the parcel is not found, so strParcCis() shows the last composed text, while
  // ask() still returns "" because found_ stays false.
  strParcCis_ = p.text;
  if (!p.found) return;
  found_ = true;
  accept();
}

std::string FrmParCis::ask() {
  found_ = false;
  // Blocks until hledej() accepts or a cancel rejects.
  exec();
  return found_ ? strParcCis_ : std::string();
}

std::string FrmParCis::ask(int intRezim, platform::Dialogs& dialogs, Exists exists, QWidget* parent) {
  FrmParCis d(intRezim, dialogs, std::move(exists), parent);
  return d.ask();
}

void FrmParCis::closeEvent(QCloseEvent* e) {
  // The close box cancels.
  if (!found_) strParcCis_.clear();
  QDialog::closeEvent(e);
}

void FrmParCis::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred on each show, after the base class has shown the dialog.
  platform::centreOnOpener(this);
}

}  // namespace velan::parcels
