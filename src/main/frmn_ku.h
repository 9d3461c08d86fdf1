#pragma once
// The window of the territory picker frmnKU: three boxes, the list and the
// buttons "O.K." and "Storno" over a TerritoryPicker, which holds all the
// behaviour. The window has no close box; it hides on "O.K." or "Storno"
// (Escape is "Storno"). It opens with the name box's text selected, so that
// typing replaces the name of the territory chosen last. What "O.K." says
// when it takes nothing goes through the dialogs.
#include <QDialog>

#include "platform/dialogs.h"
#include "session/territory_picker.h"

class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace velan::ui {

class FrmnKU : public QDialog {
  Q_OBJECT
 public:
  FrmnKU(TerritoryPicker& picker, store::TerritoryState& state, platform::Dialogs& dialogs,
         QWidget* parent = nullptr);

  QLineEdit* nazevKU() const { return nazevKU_; }
  QLineEdit* identKU() const { return identKU_; }
  QLineEdit* PorcisKU() const { return PorcisKU_; }
  QTreeWidget* lstKU() const { return lstKU_; }
  QPushButton* btnStore() const { return btnStore_; }
  QPushButton* btnCancel() const { return btnCancel_; }

  // Shows the picker's list and boxes anew.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillList();
  void syncBoxes();
  void applyRequests();
  void place();

  TerritoryPicker& picker_;
  store::TerritoryState& state_;
  platform::Dialogs& dialogs_;
  QLineEdit* nazevKU_;
  QLineEdit* identKU_;
  QLineEdit* PorcisKU_;
  QTreeWidget* lstKU_;
  QPushButton* btnStore_;
  QPushButton* btnCancel_;
  bool syncing_ = false;
};

}  // namespace velan::ui
