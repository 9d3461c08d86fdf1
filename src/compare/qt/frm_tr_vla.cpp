/*
 * Modal dialog that asks for the owner listing's order. The radio buttons write into a TrVla state
 * object. "O.K." and the close box accept; "Storno" first sets the state to cancelled and then
 * rejects. ask runs the dialog and returns the state's vlaFormMode.
 */
#include "compare/qt/frm_tr_vla.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/qt_text_measurer.h"
#include "platform/qt/window_helpers.h"

namespace velan::compare {

FrmTrVla::FrmTrVla(QWidget* parent) : QDialog(parent) {
  setFont(platform::toQFont({"MS Sans Serif", 8.0}));
  const platform::TwipsLayout tw(this);
  // All positions and sizes are given in twips and converted to pixels by TwipsLayout.
  setFixedSize(tw.px(3420), tw.px(3000));
  setWindowTitle(QStringLiteral("Form1"));
  auto* frame = new QGroupBox(QString::fromUtf8("Třídění"), this);
  tw.place(frame, 240, 240, 2775, 1815);
  option1_ = new QRadioButton(QStringLiteral("podle LV"), frame);
  tw.place(option1_, 240, 480, 1935, 255, true);
  option2_ = new QRadioButton(QString::fromUtf8("podle jména/názvu"), frame);
  tw.place(option2_, 240, 1080, 2055, 255, true);
  btnOK_ = platform::plainButton(QStringLiteral("O.K."), this);
  tw.place(btnOK_, 240, 2400, 1095, 375);
  btnStorno_ = platform::plainButton(QStringLiteral("Storno"), this);
  tw.place(btnStorno_, 1800, 2400, 1215, 375);
  btnOK_->setDefault(true);  // Enter takes the order chosen

  // The button is checked before the signals are connected, so no toggle fires here; the state
  // already starts at kPodleLV.
  option1_->setChecked(true);
  connect(option1_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.option1();
  });
  connect(option2_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.option2();
  });
  connect(btnOK_, &QPushButton::clicked, this, [this] { accept(); });
  // The state is set to cancelled before reject, so vlaFormMode() gives kZruseno once exec
  // returns.
  connect(btnStorno_, &QPushButton::clicked, this, [this] {
    state_.storno();
    reject();
  });
  platform::escapePresses(this, btnStorno_);
  platform::openOverOpener(this);
}

void FrmTrVla::closeEvent(QCloseEvent* e) {
  // The close box keeps the order chosen so far, as "O.K." does.
  e->accept();
  accept();
}

// The dialog lives on the stack, and its state is read after exec, whether the dialog was accepted
// or rejected.
int FrmTrVla::ask(QWidget* parent) {
  FrmTrVla d(parent);
  d.exec();
  return d.vlaFormMode();
}

}  // namespace velan::compare
