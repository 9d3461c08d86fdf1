/*
 * Shows a modal dialog with two date lists: the left holds the versions loaded by choice_ when the
 * dialog is built, the right those chosen for deletion. Enter or a double-click on the left moves
 * the highlighted row into the choice, and on the right takes it out; the right list is rebuilt
 * from choice_ after each change. "OK" calls confirm on the choice before accepting, while
 * "Storno" rejects without calling it.
 */
#include "main/frm_rus_verze.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt/window_helpers.h"
#include "platform/qt/dialogs_qt.h"

namespace velan::ui {

using platform::isEnterKey;
using platform::plainButton;
using platform::twipsSize;
using platform::twipsToPixels;

namespace {

QTreeWidget* versionList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(2);
  list->setHeaderLabels({QStringLiteral("Datum vytvoření"), QString()});
  list->setColumnWidth(0, twipsToPixels(parent, 2000));
  // The second column keeps each row's key beside its visible date.
  list->setColumnHidden(1, true);  // the key, out of sight
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// The list is cleared and rebuilt from the rows each time, so row indexes match the order of the
// rows.
void fill(QTreeWidget* list, const std::vector<import::VersionDeletionChoice::Row>& rows) {
  list->clear();
  for (const auto& r : rows)
    list->addTopLevelItem(new QTreeWidgetItem({platform::toQString(r.date), platform::toQString(r.key)}));
}

int selectedRow(const QTreeWidget* list) {
  const auto items = list->selectedItems();
  // Returns -1 when nothing is selected; single selection leaves at most one item.
  return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.front());
}

}  // namespace

FrmRusVerze::FrmRusVerze(const import::MaintenanceEnvironment& env, QWidget* parent) : QDialog(parent), env_(env) {
  setWindowTitle(QStringLiteral("Rušení verzí"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Vybrané verze budou zrušeny."), this));
  auto* lists = new QHBoxLayout;
  lstVerze_ = versionList(this);
  lstVybrVerze_ = versionList(this);
  lists->addWidget(lstVerze_);
  lists->addWidget(lstVybrVerze_);
  layout->addLayout(lists);
  cmdOK_ = plainButton(QStringLiteral("OK"), this);
  cmdStorno_ = plainButton(QStringLiteral("Storno"), this);
  platform::addRow(layout, {cmdOK_, cmdStorno_});

  // The outcome is kept for loaded(); the left list is filled from versions() whatever load
  // returned.
  loaded_ = choice_.load(env_);
  fill(lstVerze_, choice_.versions());

  lstVerze_->installEventFilter(this);
  lstVybrVerze_->installEventFilter(this);
  connect(lstVerze_, &QTreeWidget::itemDoubleClicked, this, [this] { enterOnVersions(); });
  connect(lstVybrVerze_, &QTreeWidget::itemDoubleClicked, this, [this] { enterOnChosen(); });
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    choice_.confirm(env_);
    accept();
  });
  connect(cmdStorno_, &QPushButton::clicked, this, &QDialog::reject);
  resize(twipsSize(this, 5200, 4200));
  platform::openOverOpener(this);
}

void FrmRusVerze::enterOnVersions() {
  const int row = selectedRow(lstVerze_);
  // The right list is refreshed only when choose reports a change.
  if (row >= 0 && choice_.choose(static_cast<std::size_t>(row))) fillChosen();
}

void FrmRusVerze::enterOnChosen() {
  const int row = selectedRow(lstVybrVerze_);
  if (row < 0) return;
  // The result of unchoose is not checked; the right list is always rebuilt.
  choice_.unchoose(static_cast<std::size_t>(row));
  fillChosen();
}

void FrmRusVerze::fillChosen() { fill(lstVybrVerze_, choice_.chosen()); }

bool FrmRusVerze::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
    if (watched == lstVerze_) enterOnVersions();
    else if (watched == lstVybrVerze_) enterOnChosen();
    // Enter on either list is consumed here, so the list does no other handling of it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velan::ui
