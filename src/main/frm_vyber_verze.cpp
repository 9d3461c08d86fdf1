/*
 * Shows a modal dialog for choosing two versions of a territory from two copies of one date list,
 * with two labels that describe the current choice. A highlighted or double-clicked row becomes
 * the left or right version in the TwoVersionPick at once, and both labels are refreshed from it.
 * Enter on a list sets the pick's selected index from that list's current row and calls its Enter
 * step. "OK" accepts only when the pick approves. "Storno", Escape and the close box all go
 * through closeEvent, which cancels the pick at most once.
 */
#include "main/frm_vyber_verze.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "main/version_list_qt.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"

namespace velan::ui {

using platform::isEnterKey;
using platform::plainButton;
using platform::toQString;

namespace {
// Returns the index of the list's current item, not of its selection.
int indexOf(QTreeWidget* list) { return list->indexOfTopLevelItem(list->currentItem()); }
}  // namespace

FrmVyberVerze::FrmVyberVerze(TwoVersionPick& pick, store::TerritoryState& state, platform::Dialogs& dialogs,
                             QWidget* parent)
    : QDialog(parent), pick_(pick), state_(state), dialogs_(dialogs) {
  setWindowTitle(QString::fromUtf8(TwoVersionPick::kCaption));
  setModal(true);
  auto* label1 = new QLabel(QString::fromUtf8(TwoVersionPick::kLabel1), this);
  label2_ = new QLabel(this);
  label3_ = new QLabel(this);
  lstVerze_ = versionList(this, "Datum vytvoření", pick.items());
  // Both lists show the same items, so one index means the same version on either side.
  lstVybrVerze_ = versionList(this, "Datum vytvoření", pick.items());
  cmdOK_ = plainButton(QStringLiteral("OK"), this);
  cmdStorno_ = plainButton(QStringLiteral("Storno"), this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(label1, 0, 0, 1, 2);
  grid->addWidget(label2_, 1, 0);
  grid->addWidget(label3_, 1, 1);
  grid->addWidget(lstVerze_, 2, 0);
  grid->addWidget(lstVybrVerze_, 2, 1);
  grid->addWidget(cmdOK_, 3, 0);
  grid->addWidget(cmdStorno_, 3, 1);
  for (QTreeWidget* l : {lstVerze_, lstVybrVerze_}) l->installEventFilter(this);
  // The date the user highlights in a list (a click, an arrow key, a
  // double-click) is that list's version at once: "OK" takes what the lists
  // show highlighted, and the labels say so.
  for (QTreeWidget* list : {lstVerze_, lstVybrVerze_}) {
    const auto take = [this, list](QTreeWidgetItem* item) {
      if (!item) return;
      const int index = list->indexOfTopLevelItem(item);
      // The list a row came from decides which side of the pick it sets.
      if (list == lstVerze_) pick_.takeLeft(index);
      else pick_.takeRight(index);
      showLabels();
    };
    connect(list, &QTreeWidget::itemSelectionChanged, this, [list, take] {
      const auto items = list->selectedItems();
      if (!items.isEmpty()) take(items.front());
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, take);
  }
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    // ok may report through dialogs and refuse; then the dialog stays open and done_ stays false.
    if (pick_.ok(state_, dialogs_)) {
      // Marked before accept so that a later close does not cancel a choice already accepted.
      done_ = true;
      accept();
    }
  });
  // Routed through close so that closeEvent is the one place where a cancel happens.
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });
  platform::escapePresses(this, cmdStorno_);
  showLabels();
}

void FrmVyberVerze::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  platform::centreOnOpener(this);
}

void FrmVyberVerze::showLabels() {
  label2_->setText(toQString(pick_.label2()));
  label3_->setText(toQString(pick_.label3()));
}

bool FrmVyberVerze::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
    if (watched == lstVerze_) {
      pick_.selectedLeft = indexOf(lstVerze_);
      pick_.leftEnter();
    } else if (watched == lstVybrVerze_) {
      pick_.selectedRight = indexOf(lstVybrVerze_);
      pick_.rightEnter();
    } else {
      // Enter on any other watched object is passed to the base class.
      return QDialog::eventFilter(watched, event);
    }
    showLabels();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void FrmVyberVerze::closeEvent(QCloseEvent* e) {
  // "Storno" and the close box cancel alike.
  if (!done_) {
    pick_.storno(state_);
    done_ = true;
    // Calls the base reject directly, so the dialog ends rejected without another close request.
    QDialog::reject();
  }
  e->accept();
}

void FrmVyberVerze::keyPressEvent(QKeyEvent* e) {
  // Enter presses no button (Escape is "Storno", escapePresses).
  if (isEnterKey(e)) return;
  QDialog::keyPressEvent(e);
}

}  // namespace velan::ui
