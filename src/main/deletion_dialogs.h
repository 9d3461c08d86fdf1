#pragma once
// The two dialogs of the version maintenance commands: "Vytvoření seznamu
// verzí" (frmSeznamKU: the order of the list of all versions) and "Rušení
// verzí" (frmRusVerze: the dates to delete). Both are modal and work over the
// widget-free commands of import/deletion_commands.h. In the lists a
// double-click acts as the Enter key would.
#include <QDialog>

#include "import/deletion_commands.h"

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace velan::ui {

class FrmSeznamKU : public QDialog {
  Q_OBJECT
 public:
  FrmSeznamKU(const import::MaintenanceEnvironment& env, QWidget* parent = nullptr);
  QRadioButton* optKU() const { return optKU_; }
  QRadioButton* optName() const { return optName_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }

 private:
  const import::MaintenanceEnvironment& env_;
  QRadioButton* optKU_;
  QRadioButton* optName_;
  QPushButton* cmdOK_;
  QPushButton* cmdStorno_;
};

class FrmRusVerze : public QDialog {
  Q_OBJECT
 public:
  FrmRusVerze(const import::MaintenanceEnvironment& env, QWidget* parent = nullptr);
  QTreeWidget* lstVerze() const { return lstVerze_; }
  QTreeWidget* lstVybrVerze() const { return lstVybrVerze_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }
  const import::VersionDeletionChoice& choice() const { return choice_; }

  // Enter on the left or the right list (what a double-click does too).
  void enterOnVersions();
  void enterOnChosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillChosen();

  const import::MaintenanceEnvironment& env_;
  import::VersionDeletionChoice choice_;
  QTreeWidget* lstVerze_;
  QTreeWidget* lstVybrVerze_;
  QPushButton* cmdOK_;
  QPushButton* cmdStorno_;
};

}  // namespace velan::ui
