#pragma once
// frmTrVla: the order of the owner comparison, asked before it opens:
// "podle LV" (chosen when the dialog opens) or "podle jména/názvu". "O.K."
// and the close box keep the chosen order, "Storno" (and Escape) cancels.
#include <QDialog>

#include "compare/owner_changes.h"

class QPushButton;
class QRadioButton;

namespace velan::compare {

class FrmTrVla : public QDialog {
  Q_OBJECT
 public:
  explicit FrmTrVla(QWidget* parent = nullptr);

  // The chosen order: kPodleLV, kPodleJmena, or kZruseno after "Storno".
  int vlaFormMode() const { return state_.vlaFormMode; }
  // Shows a new dialog modally and returns its vlaFormMode.
  static int ask(QWidget* parent = nullptr);

  QRadioButton* option1() const { return option1_; }
  QRadioButton* option2() const { return option2_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnStorno() const { return btnStorno_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  TrVla state_;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnStorno_ = nullptr;
};

}  // namespace velan::compare
