/*
 * Shows a modal dialog that picks the order of the version list: by territory number or by name.
 * "OK" passes 1 for the number order or 2 for the name order to vytvorSeznamVerzi and accepts;
 * "Storno" only rejects.
 */
#include "main/frm_seznam_ku.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/window_helpers.h"

namespace velan::ui {

using platform::plainButton;

FrmSeznamKU::FrmSeznamKU(const import::MaintenanceEnvironment& env, QWidget* parent) : QDialog(parent), env_(env) {
  setWindowTitle(QString::fromUtf8(import::kSeznamVerziTitle));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("Třídění"), this);
  auto* frameLayout = new QVBoxLayout(frame);
  optKU_ = new QRadioButton(QStringLiteral("Podle čísla KU"), frame);
  optName_ = new QRadioButton(QStringLiteral("Podle názvu"), frame);
  // Ordering by number is chosen when the dialog opens.
  optKU_->setChecked(true);
  frameLayout->addWidget(optKU_);
  frameLayout->addWidget(optName_);
  layout->addWidget(frame);
  cmdOK_ = plainButton(QStringLiteral("OK"), this);
  cmdStorno_ = plainButton(QStringLiteral("Storno"), this);
  cmdOK_->setDefault(true);  // Enter makes the list
  platform::addRow(layout, {cmdOK_, cmdStorno_});
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    import::vytvorSeznamVerzi(env_, optKU_->isChecked() ? 1 : 2);
    accept();
  });
  connect(cmdStorno_, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  platform::openOverOpener(this);
}

}  // namespace velan::ui
