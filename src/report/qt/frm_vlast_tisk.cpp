/*
 * Lays out the print options dialog at fixed twips positions, then loads the writer's stored
 * range, page list and step into the controls. "OK" and "Tisk" hand the entries to
 * ApplyPrintSettings, which checks all of them before it stores any into the writer. A refused
 * entry shows its message through the Dialogs interface and keeps the dialog open. "Tisk" calls
 * the print callback only after a successful store and then closes. chooseRange records the
 * checked option and enables the page list box only for range 3.
 */
#include "report/qt/frm_vlast_tisk.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"
#include "report/report_printing.h"

namespace velan::report {

using platform::TwipsLayout;

FrmVlastTisk::FrmVlastTisk(ReportWriter& writer, platform::Dialogs& dialogs, std::function<void()> print,
                           QWidget* parent)
    : QDialog(parent), writer_(writer), dialogs_(dialogs), print_(std::move(print)) {
  setObjectName("frmVlastTisk");
  setWindowTitle(QStringLiteral("Tisk - nastavení"));
  setModal(true);
  const TwipsLayout t(this);
  setFixedSize(t.px(7872), t.px(3564));

  auto* frame1 = new QGroupBox(QStringLiteral("Rozsah stránek"), this);
  t.place(frame1, 360, 360, 3615, 2172);
  const char* captions[3] = {"Všechny", "Aktuální stránku", "Stránky:"};
  const double widths[3] = {1095, 1455, 1095};
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame1);
    options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    t.place(options_[i], 240, 360 + 360 * i, widths[i], 255, true);
    // Only the option that turns on calls chooseRange, with index 0 to 2 mapped to range 1 to 3.
    // The option that turns off in the same exclusive group emits false and is ignored, so each
    // switch stores the range once.
    connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) chooseRange(i + 1);
    });
  }
  text1_ = new QLineEdit(frame1);
  text1_->setObjectName("Text1");
  t.place(text1_, 1680, 1080, 1695, 285);
  auto* hint = new QLabel(
      QStringLiteral("Zadejte čísla nebo rozsah stránek oddělené čárkou. Například 1,3,5-12."), frame1);
  hint->setWordWrap(true);
  t.place(hint, 240, 1560, 3132, 372);
  // The hint takes as many lines as its text needs; the frame, the buttons
  // and the dialog grow with it.
  const int grow = std::max(0, hint->heightForWidth(hint->width()) - hint->height());
  hint->resize(hint->width(), hint->height() + grow);
  frame1->resize(frame1->width(), frame1->height() + grow);
  setFixedSize(width(), height() + grow);

  auto* frame2 = new QGroupBox(QStringLiteral("Posun stránek"), this);
  t.place(frame2, 4320, 360, 3015, 1335);
  t.place(new QLabel(QStringLiteral("Posun o"), frame2), 120, 600, 735, 375);
  combo1_ = new QComboBox(frame2);
  combo1_->setObjectName("Combo1");
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  t.place(combo1_, 1080, 600, 855, 315);
  t.place(new QLabel(QStringLiteral("stránek"), frame2), 2160, 600, 735, 375);

  bttnTisk_ = new QPushButton(QStringLiteral("Tisk"), this);
  bttnOK_ = new QPushButton(QStringLiteral("OK"), this);
  bttnStorno_ = new QPushButton(QStringLiteral("Storno"), this);
  t.place(bttnTisk_, 360, 2760, 1332, 375);
  t.place(bttnOK_, 2640, 2760, 1332, 375);
  t.place(bttnStorno_, 5160, 2760, 1332, 375);
  // The buttons stand below frame1, so they move down by the same amount to stay clear of it.
  for (QPushButton* b : {bttnTisk_, bttnOK_, bttnStorno_}) b->move(b->x(), b->y() + grow);
  bttnOK_->setDefault(true);
  connect(bttnOK_, &QPushButton::clicked, this, [this] {
    // A refused entry keeps the dialog open; its message has already been shown.
    if (applyPrintSettings()) accept();
  });
  connect(bttnTisk_, &QPushButton::clicked, this, [this] {
    if (!applyPrintSettings()) return;
    // An empty callback is skipped; the dialog still closes after a successful store.
    if (print_) print_();
    accept();
  });
  connect(bttnStorno_, &QPushButton::clicked, this, &QDialog::reject);

  // Load: the stored settings.
  const int range = writer_.intPrintRange >= 1 && writer_.intPrintRange <= 3 ? writer_.intPrintRange : 1;
  options_[range - 1]->setChecked(true);
  // This direct call sets chosenRange_ and the state of the list box whether or not setChecked
  // emitted toggled.
  chooseRange(range);
  text1_->setText(QString::fromStdString(writer_.strPageList));
  for (const char* s : {"1", "5", "10", "50", "100"}) combo1_->addItem(QString::fromLatin1(s));
  // With NoInsert, a stored step that is not among the five items is shown as the edit text
  // without being added to the list.
  combo1_->setEditText(QString::number(writer_.intPageStep));
}

void FrmVlastTisk::chooseRange(int range) {
  chosenRange_ = range;
  const bool list = range == 3;
  // Outside range 3 the list text stays in the box and is still passed on, but ApplyPrintSettings
  // parses it only for range 3.
  text1_->setReadOnly(!list);
  text1_->setEnabled(list);
}

bool FrmVlastTisk::applyPrintSettings() {
  PrintOptionsInput input;
  input.range = chosenRange_;
  input.pageListText = platform::fromQString(text1_->text());
  input.stepText = platform::fromQString(combo1_->currentText());
  // ApplyPrintSettings returns a message on refusal and nothing on success; nothing is stored when
  // it refuses.
  if (const auto error = ApplyPrintSettings(writer_, input)) {
    dialogs_.message(*error);
    return false;
  }
  return true;
}

void FrmVlastTisk::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::centreOnOpener(this);
}

}  // namespace velan::report
