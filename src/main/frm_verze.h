#pragma once
// The version dialog frmVerze over its widget-free state (VersionPick of
// session/version_dialogs.h): one version of the territory, or a parcel
// choice. The item the user highlights (a click, an arrow key, a
// double-click) goes into the box, which "OK" takes. Escape is "Storno".
#include <QDialog>

#include "session/version_dialogs.h"

class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace velan::ui {

// frmVerze: no close box; left by "OK" or "Storno".
class FrmVerze : public QDialog {
  Q_OBJECT
 public:
  FrmVerze(VersionPick& pick, store::TerritoryState& state, QWidget* parent = nullptr);

  QLineEdit* txtVerze() const { return txtVerze_; }
  QTreeWidget* lstVerze() const { return lstVerze_; }
  QPushButton* bttnOK() const { return bttnOK_; }
  QPushButton* bttnStorno() const { return bttnStorno_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  VersionPick& pick_;
  store::TerritoryState& state_;
  QLineEdit* txtVerze_;
  QTreeWidget* lstVerze_;
  QPushButton* bttnOK_;
  QPushButton* bttnStorno_;
};

}  // namespace velan::ui
