#pragma once
// The version dialog frmVyberVerze over its widget-free state
// (TwoVersionPick of session/version_dialogs.h): the two versions of the
// territory that the comparisons work on. The date the user highlights in a
// list (a click, an arrow key, a double-click) is that list's version, as
// Enter makes it. Escape is "Storno".
#include <QDialog>

#include "session/version_dialogs.h"

class QLabel;
class QTreeWidget;
class QPushButton;

namespace velan::ui {

// frmVyberVerze: its close box cancels.
class FrmVyberVerze : public QDialog {
  Q_OBJECT
 public:
  FrmVyberVerze(TwoVersionPick& pick, store::TerritoryState& state, platform::Dialogs& dialogs,
                QWidget* parent = nullptr);

  QTreeWidget* lstVerze() const { return lstVerze_; }
  QTreeWidget* lstVybrVerze() const { return lstVybrVerze_; }
  QLabel* label2() const { return label2_; }
  QLabel* label3() const { return label3_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdStorno() const { return cmdStorno_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void showLabels();

  TwoVersionPick& pick_;
  store::TerritoryState& state_;
  platform::Dialogs& dialogs_;
  QTreeWidget* lstVerze_;
  QTreeWidget* lstVybrVerze_;
  QLabel* label2_;
  QLabel* label3_;
  QPushButton* cmdOK_;
  QPushButton* cmdStorno_;
  bool done_ = false;
};

}  // namespace velan::ui
