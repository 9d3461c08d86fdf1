#pragma once
// The print options dialog "Tisk - nastavení" of the report preview: which
// pages to print (all, the page shown, or a list such as "1,3,5-12") and the
// page step of "Další" and "Předchozí". "OK" stores the choice, "Tisk" stores
// it and prints, "Storno" leaves everything as it was.
#include <QDialog>
#include <functional>

#include "platform/dialogs.h"
#include "report/report_writer.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velan::report {

class FrmVlastTisk : public QDialog {
  Q_OBJECT
 public:
  // `print` prints the pages of the stored print range.
  FrmVlastTisk(ReportWriter& writer, platform::Dialogs& dialogs, std::function<void()> print,
               QWidget* parent = nullptr);

  // The option buttons "Všechny", "Aktuální stránku", "Stránky:" (range 1 to 3).
  QRadioButton* option(int range) const { return options_[range - 1]; }
  QLineEdit* pageListBox() const { return text1_; }
  QComboBox* stepBox() const { return combo1_; }
  QPushButton* tiskButton() const { return bttnTisk_; }
  QPushButton* okButton() const { return bttnOK_; }
  QPushButton* stornoButton() const { return bttnStorno_; }
  int chosenRange() const { return chosenRange_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void chooseRange(int range);
  // Checks the entries and stores them; shows the message of the first error.
  bool applyPrintSettings();

  ReportWriter& writer_;
  platform::Dialogs& dialogs_;
  std::function<void()> print_;
  int chosenRange_ = 1;
  QRadioButton* options_[3] = {};
  QLineEdit* text1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QPushButton* bttnTisk_ = nullptr;
  QPushButton* bttnOK_ = nullptr;
  QPushButton* bttnStorno_ = nullptr;
};

}  // namespace velan::report
