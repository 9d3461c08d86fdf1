#pragma once
// The dialog "Vytvoření seznamu verzí" (frmSeznamKU) of the version
// maintenance commands: the order of the list of all versions. Modal, over
// the widget-free command of import/deletion_commands.h.
#include <QDialog>

#include "import/deletion_commands.h"

class QPushButton;
class QRadioButton;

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

}  // namespace velan::ui
