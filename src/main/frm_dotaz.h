#pragma once
// The question window: a question that is answered "Ano", "Ne", "Všechny KU"
// (yes, and the same for all further cases) or "Žádné KU" (no, and the same
// for all further cases).
#include <QDialog>

class QLabel;
class QPushButton;

namespace velan::ui {

class FrmDotaz : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDotaz(QWidget* parent = nullptr);

  // Shows the question modally and returns the answer 1 to 4; the close box
  // answers "Ne" (2). Every show starts with no answer.
  int ask(const QString& caption, const QString& text);

  // The answer of this show: 0 until a button is pressed.
  int intOdpoved = 0;

  QLabel* lblHlaska = nullptr;
  QPushButton* cmdAno = nullptr;
  QPushButton* cmdNe = nullptr;
  QPushButton* cmdVsechny = nullptr;
  QPushButton* cmdZadne = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void answer(int value);
};

}  // namespace velan::ui
