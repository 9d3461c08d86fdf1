/*
 * Two modal version dialogs that forward every user action to a pick object and then redraw from
 * it. FrmVerze offers one version with a text box and a list. FrmVyberVerze offers two lists with
 * two labels. Typing, selection, double-clicks, Enter, OK and Storno each call the pick, and the
 * pick alone decides whether OK ends the dialog. Both dialogs centre on the screen when shown, and
 * their buttons are never default, so Enter is handled only where the code handles it explicitly.
 */
#include "main/version_dialogs_qt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/window_helpers.h"
#include "platform/qt/dialogs_qt.h"

namespace velan::ui {

using platform::twipsToPixels;
using platform::centreOnScreen;

using platform::fromQString;
using platform::toQString;

namespace {

// A flat list whose header carries only the caption; each row keeps the item's text first and its
// id second.
QTreeWidget* versionList(QWidget* parent, const std::string& caption, const std::vector<PickItem>& items) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({toQString(caption)});
  list->setColumnWidth(0, twipsToPixels(parent, 2000));
  for (const auto& it : items) list->addTopLevelItem(new QTreeWidgetItem({toQString(it.text), toQString(it.id)}));
  return list;
}

// Without auto-default, Enter inside the dialog cannot trigger OK through the button.
QPushButton* button(const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// Returns -1 when the list has no current item.
int indexOf(QTreeWidget* list) { return list->indexOfTopLevelItem(list->currentItem()); }

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

FrmVerze::FrmVerze(VersionPick& pick, store::TerritoryState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pick_(pick), state_(state) {
  setWindowTitle(toQString(pick.caption()));
  setModal(true);
  txtVerze_ = new QLineEdit(this);
  txtVerze_->setText(toQString(pick.txtVerze));
  lstVerze_ = versionList(this, pick.columnCaption(), pick.items());
  bttnOK_ = button("OK", this);
  bttnStorno_ = button("Storno", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtVerze_);
  layout->addWidget(lstVerze_);
  auto* row = new QHBoxLayout();
  row->addWidget(bttnOK_);
  row->addWidget(bttnStorno_);
  layout->addLayout(row);
  lstVerze_->installEventFilter(this);
  // Each edit goes straight into the pick, so ok() always sees the current text.
  connect(txtVerze_, &QLineEdit::textChanged, this, [this](const QString& t) { pick_.txtVerze = fromQString(t); });
  connect(lstVerze_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { pick_.select(lstVerze_->indexOfTopLevelItem(item)); });
  // The pick may rewrite txtVerze on a double-click, so the box is refilled from it.
  connect(lstVerze_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    pick_.listDoubleClick(lstVerze_->indexOfTopLevelItem(item));
    txtVerze_->setText(toQString(pick_.txtVerze));
  });
  connect(bttnOK_, &QPushButton::clicked, this, [this] {
    // When the pick refuses and asks for focus, the cursor returns to the text box so the entry
    // can be corrected.
    if (pick_.ok(state_)) {
      accept();
    } else if (pick_.focusBoxRequest) {
      txtVerze_->setFocus();
    }
  });
  connect(bttnStorno_, &QPushButton::clicked, this, [this] {
    // The pick resets the state first, then the dialog closes rejected.
    pick_.storno(state_);
    reject();
  });
}

void FrmVerze::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  centreOnScreen(this);
}

bool FrmVerze::eventFilter(QObject* watched, QEvent* event) {
  // The filter runs before the list handles the key, so listKeyDown sees the row from before an
  // arrow key moves it. Only Enter is swallowed; other keys still reach the list.
  if (watched == lstVerze_ && event->type() == QEvent::KeyPress) {
    pick_.listKeyDown();
    txtVerze_->setText(toQString(pick_.txtVerze));
    return isEnter(static_cast<QKeyEvent*>(event));
  }
  return QDialog::eventFilter(watched, event);
}

void FrmVerze::closeEvent(QCloseEvent* e) { e->ignore(); }

void FrmVerze::keyPressEvent(QKeyEvent* e) {
  // Escape would reject the dialog without calling storno, so Escape and Enter are both dropped
  // here.
  if (e->key() == Qt::Key_Escape || isEnter(e)) return;
  QDialog::keyPressEvent(e);
}

// Default window flags keep the close box; closing goes through closeEvent, which cancels.
FrmVyberVerze::FrmVyberVerze(TwoVersionPick& pick, store::TerritoryState& state, platform::Dialogs& dialogs,
                             QWidget* parent)
    : QDialog(parent), pick_(pick), state_(state), dialogs_(dialogs) {
  setWindowTitle(QString::fromUtf8(TwoVersionPick::kCaption));
  setModal(true);
  auto* label1 = new QLabel(QString::fromUtf8(TwoVersionPick::kLabel1), this);
  label2_ = new QLabel(this);
  label3_ = new QLabel(this);
  lstVerze_ = versionList(this, "Datum vytvoření", pick.items());
  lstVybrVerze_ = versionList(this, "Datum vytvoření", pick.items());
  cmdOK_ = button("OK", this);
  cmdStorno_ = button("Storno", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(label1, 0, 0, 1, 2);
  grid->addWidget(label2_, 1, 0);
  grid->addWidget(label3_, 1, 1);
  grid->addWidget(lstVerze_, 2, 0);
  grid->addWidget(lstVybrVerze_, 2, 1);
  grid->addWidget(cmdOK_, 3, 0);
  grid->addWidget(cmdStorno_, 3, 1);
  for (QTreeWidget* l : {lstVerze_, lstVybrVerze_}) l->installEventFilter(this);
  connect(lstVerze_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    pick_.leftDoubleClick(lstVerze_->indexOfTopLevelItem(item));
    showLabels();
  });
  connect(lstVybrVerze_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    pick_.rightDoubleClick(lstVybrVerze_->indexOfTopLevelItem(item));
    showLabels();
  });
  // done_ marks the choice as made, so a later close does not run storno over it.
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    if (pick_.ok(state_, dialogs_)) {
      done_ = true;
      accept();
    }
  });
  // Storno goes through close(), so the cancelling logic lives in one place, closeEvent.
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });
  showLabels();
}

void FrmVyberVerze::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  centreOnScreen(this);
}

void FrmVyberVerze::showLabels() {
  label2_->setText(toQString(pick_.label2()));
  label3_->setText(toQString(pick_.label3()));
}

bool FrmVyberVerze::eventFilter(QObject* watched, QEvent* event) {
  // The current row, or -1 when there is none, is written into the pick before its Enter handler
  // runs, and the labels are refreshed afterwards.
  if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    if (watched == lstVerze_) {
      pick_.selectedLeft = indexOf(lstVerze_);
      pick_.leftEnter();
    } else if (watched == lstVybrVerze_) {
      pick_.selectedRight = indexOf(lstVybrVerze_);
      pick_.rightEnter();
    } else {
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
    // done_ makes sure storno runs at most once, even if several closes arrive.
    pick_.storno(state_);
    done_ = true;
    QDialog::reject();
  }
  e->accept();
}

void FrmVyberVerze::keyPressEvent(QKeyEvent* e) {
  if (isEnter(e)) return;
  // Escape is routed through close() so that storno runs, instead of QDialog's plain reject.
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace velan::ui
