/*
 * Shows a modal dialog with an edit box over a list, both kept in step with a VersionPick. Typing
 * writes the box into pick_.txtVerze, and highlighting or double-clicking a row calls take and
 * copies the pick's text back into the box. "OK", Enter on the list or on the dialog asks the pick
 * to accept against the territory state; "Storno" or Escape calls storno first. The window has no
 * close box and ignores close requests, so it is left only through these buttons.
 */
#include "main/frm_verze.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/version_list_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"

namespace velan::ui {

using platform::fromQString;
using platform::isEnterKey;
using platform::plainButton;
using platform::toQString;

FrmVerze::FrmVerze(VersionPick& pick, store::TerritoryState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pick_(pick), state_(state) {
  setWindowTitle(toQString(pick.caption()));
  setModal(true);
  txtVerze_ = new QLineEdit(this);
  txtVerze_->setText(toQString(pick.txtVerze));
  lstVerze_ = versionList(this, pick.columnCaption(), pick.items());
  bttnOK_ = plainButton(QStringLiteral("OK"), this);
  bttnStorno_ = plainButton(QStringLiteral("Storno"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtVerze_);
  layout->addWidget(lstVerze_);
  platform::addRow(layout, {bttnOK_, bttnStorno_});
  lstVerze_->installEventFilter(this);
  // Every change to the box, typed or set from code, is written back into the pick.
  connect(txtVerze_, &QLineEdit::textChanged, this, [this](const QString& t) { pick_.txtVerze = fromQString(t); });
  connect(lstVerze_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { pick_.select(lstVerze_->indexOfTopLevelItem(item)); });
  // The highlighted item goes into the box at once (a click, an arrow key),
  // so that "OK" takes what the list shows highlighted; a double-click too.
  const auto take = [this](QTreeWidgetItem* item) {
    if (!item) return;
    pick_.take(lstVerze_->indexOfTopLevelItem(item));
    // Setting the box fires textChanged, which writes the same text into pick_.txtVerze again.
    txtVerze_->setText(toQString(pick_.txtVerze));
  };
  connect(lstVerze_, &QTreeWidget::itemSelectionChanged, this, [this, take] {
    const auto items = lstVerze_->selectedItems();
    if (!items.isEmpty()) take(items.front());
  });
  connect(lstVerze_, &QTreeWidget::itemDoubleClicked, this, take);
  connect(bttnOK_, &QPushButton::clicked, this, [this] {
    // When ok refuses, the dialog stays open, and the box gets the focus only if the pick asks for
    // it.
    if (pick_.ok(state_)) {
      accept();
    } else if (pick_.focusBoxRequest) {
      txtVerze_->setFocus();
    }
  });
  connect(bttnStorno_, &QPushButton::clicked, this, [this] {
    // The pick is told of the cancel before the dialog closes.
    pick_.storno(state_);
    reject();
  });
  platform::escapePresses(this, bttnStorno_);
}

void FrmVerze::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred after the base class has shown the window, so its shown size is used.
  platform::centreOnOpener(this);
}

bool FrmVerze::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstVerze_ && event->type() == QEvent::KeyPress) {
    // Runs for every key pressed in the list before the list moves, and the box is refreshed from
    // the pick.
    pick_.listKeyDown();
    txtVerze_->setText(toQString(pick_.txtVerze));
    // Other keys go on to the list, which moves its highlight as usual.
    if (!isEnterKey(static_cast<QKeyEvent*>(event))) return false;
    // Enter takes the date highlighted, as "OK" does.
    bttnOK_->click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Ignoring every close request leaves "OK" and "Storno" as the only ways out.
void FrmVerze::closeEvent(QCloseEvent* e) { e->ignore(); }

void FrmVerze::keyPressEvent(QKeyEvent* e) {
  // Enter is "OK" (Escape is "Storno", escapePresses).
  if (isEnterKey(e)) {
    bttnOK_->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace velan::ui
