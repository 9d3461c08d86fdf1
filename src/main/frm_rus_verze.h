#pragma once
// The dialog "Rušení verzí" (frmRusVerze) of the version maintenance
// commands: the dates to delete. Modal, over the widget-free choice of
// import/deletion_commands.h. In the lists a double-click acts as the Enter
// key would.
#include <QDialog>

#include "import/deletion_commands.h"

class QPushButton;
class QTreeWidget;

namespace velan::ui {

class FrmRusVerze : public QDialog {
  Q_OBJECT
 public:
  FrmRusVerze(const import::MaintenanceEnvironment& env, QWidget* parent = nullptr);
  QTreeWidget* lstVerze() const { return lstVerze_; }
  QTreeWidget* lstVybrVerze() const { return lstVybrVerze_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }
  const import::VersionDeletionChoice& choice() const { return choice_; }
  // Whether the versions were listed (else the data folder could not be
  // reached, which was said).
  bool loaded() const { return loaded_; }

  // Enter on the left or the right list (what a double-click does too).
  void enterOnVersions();
  void enterOnChosen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillChosen();

  const import::MaintenanceEnvironment& env_;
  import::VersionDeletionChoice choice_;
  bool loaded_ = false;
  QTreeWidget* lstVerze_;
  QTreeWidget* lstVybrVerze_;
  QPushButton* cmdOK_;
  QPushButton* cmdStorno_;
};

}  // namespace velan::ui
