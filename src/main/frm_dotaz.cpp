/*
 * Shows a modal question answered by one of four buttons. Each button stores its value in
 * intOdpoved and accepts the dialog. ask resets the answer, sets the caption and text, runs the
 * dialog and turns "no answer" into kAnswerNo.
 */
#include "main/frm_dotaz.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/window_helpers.h"
#include "platform/dialogs.h"

namespace velan::ui {

FrmDotaz::FrmDotaz(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);

  lblHlaska = new QLabel(this);
  lblHlaska->setWordWrap(true);
  lblHlaska->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cmdAno = new QPushButton(QStringLiteral("Ano"), this);
  cmdNe = new QPushButton(QStringLiteral("Ne"), this);
  cmdVsechny = new QPushButton(QStringLiteral("Všechny KU"), this);
  cmdZadne = new QPushButton(QStringLiteral("Žádné KU"), this);

  auto* buttons = new QHBoxLayout;
  // The values rise from kAnswerYes in button order: Ano, Ne, Všechny KU, Žádné KU get kAnswerYes,
  // +1, +2 and +3.
  int value = platform::kAnswerYes;
  for (QPushButton* b : {cmdAno, cmdNe, cmdVsechny, cmdZadne}) {
    // With autoDefault off, no button becomes the default that Enter would press when it has the
    // focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, value] { answer(value); });
    ++value;
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHlaska, 1);
  layout->addLayout(buttons);
  // The designed 4800 x 2172 twips, wider when the four buttons need it.
  platform::fixDesignedSize(this, 4800, 2172);
}

void FrmDotaz::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The window beeps and centres on its opener each time it appears.
  QApplication::beep();
  platform::centreOnOpener(this);
}

void FrmDotaz::answer(int value) {
  intOdpoved = value;
  accept();
}

int FrmDotaz::ask(const QString& caption, const QString& text) {
  intOdpoved = platform::kAnswerNone;
  setWindowTitle(caption);
  lblHlaska->setText(text);
  platform::fixDesignedSize(this, 4800, 2172);
  exec();
  // Closing by the close box leaves kAnswerNone, which is reported as kAnswerNo.
  if (intOdpoved == platform::kAnswerNone) intOdpoved = platform::kAnswerNo;
  return intOdpoved;
}

}  // namespace velan::ui
