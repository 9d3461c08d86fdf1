#pragma once
// frmParCis, the parcel number dialog: a KN or ZE parcel, building or land,
// the source system of a ZE parcel, the number, subdivision and part; on
// "Hledej" the designation is composed (SestavParCis), checked, and looked
// up in the loaded version; the dialog closes when the parcel exists.
// "Zrušit" and the close box cancel.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/dialogs.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velan::parcels {

class FrmParCis : public QDialog {
  Q_OBJECT
 public:
  // The existence check of a designation (it tells the user itself when
  // the parcel does not exist).
  using Exists = std::function<bool(const std::string& designation)>;

  // intRezim 0: the parcel search; any other value: the comparison list
  // around a KN parcel (only KN parcels can be entered).
  FrmParCis(int intRezim, platform::Dialogs& dialogs, Exists exists, QWidget* parent = nullptr);

  // Shows the dialog modally; the designation found, or "" when cancelled.
  std::string ask();
  // Shows a dialog of that mode and returns what ask() returns.
  static std::string ask(int intRezim, platform::Dialogs& dialogs, Exists exists, QWidget* parent = nullptr);

  // strParcCis: the designation of the last "Hledej" ("" after a cancel).
  const std::string& strParcCis() const { return strParcCis_; }

  QRadioButton* optKN() const { return optKN_; }
  QRadioButton* optZE() const { return optZE_; }
  QRadioButton* optStav() const { return optStav_; }
  QRadioButton* optPoz() const { return optPoz_; }
  QComboBox* combo() const { return combo_; }
  QLineEdit* txtCislo() const { return txtCislo_; }
  QLineEdit* txtPod() const { return txtPod_; }
  QLineEdit* txtDil() const { return txtDil_; }
  QPushButton* cmdHledej() const { return cmdHledej_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void hledej();
  void kindChanged();

  platform::Dialogs& dialogs_;
  Exists exists_;
  std::string strParcCis_;
  bool found_ = false;
  QRadioButton* optKN_ = nullptr;
  QRadioButton* optZE_ = nullptr;
  QRadioButton* optStav_ = nullptr;
  QRadioButton* optPoz_ = nullptr;
  QComboBox* combo_ = nullptr;
  QLineEdit* txtCislo_ = nullptr;
  QLineEdit* txtPod_ = nullptr;
  QLineEdit* txtDil_ = nullptr;
  QPushButton* cmdHledej_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace velan::parcels
