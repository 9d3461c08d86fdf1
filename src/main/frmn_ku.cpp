/*
 * The territory picker window passes every widget event to a TerritoryPicker and then mirrors the
 * picker's state back into the widgets. Typed text feeds the picker's box strings, list highlights
 * and double-clicks feed its selection, and header clicks feed its sort order. After each call,
 * syncBoxes rewrites the boxes that differ, and applyRequests carries out the picker's one-shot
 * requests: highlight, scroll, message and focus. The syncing_ flag is on while the window writes
 * its own widgets, so their change signals are not fed back into the picker.
 */
#include "main/frmn_ku.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"

namespace velan::ui {

using platform::fromQString;
using platform::toQString;

namespace {

// Return and keypad Enter both count as Enter; any key without a meaning for the picker is Other.
TerritoryPicker::Key keyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return TerritoryPicker::Key::Enter;
    case Qt::Key_Tab: return TerritoryPicker::Key::Tab;
    case Qt::Key_Delete: return TerritoryPicker::Key::Delete;
    case Qt::Key_Backspace: return TerritoryPicker::Key::Backspace;
    default: return TerritoryPicker::Key::Other;
  }
}

// The first character a key press types, 0 for none.
char32_t typedChar(const QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  // Through UCS-4, a character outside the Basic Multilingual Plane comes back as one code point
  // rather than the first half of a surrogate pair.
  const auto u = t.toUcs4();
  return u.isEmpty() ? 0 : static_cast<char32_t>(u.front());
}

}  // namespace

FrmnKU::FrmnKU(TerritoryPicker& picker, store::TerritoryState& state, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      picker_(picker),
      state_(state),
      dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Výběr katastrálního území"));
  setModal(true);
  nazevKU_ = new QLineEdit(this);
  identKU_ = new QLineEdit(this);
  PorcisKU_ = new QLineEdit(this);
  lstKU_ = new QTreeWidget(this);
  lstKU_->setRootIsDecorated(false);
  lstKU_->setHeaderLabels({QStringLiteral("Název katastrál. území"), QStringLiteral("Identifikace"),
                           QStringLiteral("Pořad.číslo")});
  lstKU_->header()->setSectionsClickable(true);
  lstKU_->setColumnWidth(0, 260);
  btnStore_ = platform::plainButton(QStringLiteral("O.K."), this);
  btnCancel_ = platform::plainButton(QStringLiteral("Storno"), this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Název katastrál. území"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Identifikace"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Pořad.číslo"), this), 0, 2);
  grid->addWidget(nazevKU_, 1, 0);
  grid->addWidget(identKU_, 1, 1);
  grid->addWidget(PorcisKU_, 1, 2);
  grid->addWidget(lstKU_, 2, 0, 1, 3);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnStore_);
  buttons->addWidget(btnCancel_);
  grid->addLayout(buttons, 3, 0, 1, 3);
  resize(520, 440);

  // The filter sees key presses of the three boxes and the list before they do, so the picker can
  // react to a key or refuse it.
  for (QObject* o : {static_cast<QObject*>(nazevKU_), static_cast<QObject*>(identKU_),
                     static_cast<QObject*>(PorcisKU_), static_cast<QObject*>(lstKU_)})
    o->installEventFilter(this);

  connect(nazevKU_, &QLineEdit::textChanged, this, [this](const QString& t) {
    // While syncing_ is on, the text comes from the picker itself and must not be written back.
    if (!syncing_) picker_.nazevKU = fromQString(t);
  });
  connect(identKU_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) picker_.identKU = fromQString(t);
  });
  connect(PorcisKU_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) picker_.PorcisKU = fromQString(t);
  });
  connect(lstKU_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // A null item comes when the list is cleared; while fillList or applyRequests set the current
    // item, syncing_ keeps the picker's selection from being re-entered.
    if (syncing_ || !item) return;
    picker_.listHighlight(lstKU_->indexOfTopLevelItem(item));
    syncBoxes();
  });
  connect(lstKU_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    picker_.listDoubleClick(lstKU_->indexOfTopLevelItem(item));
    syncBoxes();
  });
  connect(lstKU_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Header section 0 sorts by name, 2 by ordinal, and any other (section 1) by code; the list is
    // then rebuilt in the picker's new order.
    picker_.sortBy(section == 0   ? TerritoryPicker::Column::Name
                   : section == 2 ? TerritoryPicker::Column::Ordinal
                                  : TerritoryPicker::Column::Code);
    fillList();
  });
  connect(btnStore_, &QPushButton::clicked, this, [this] {
    // When ok takes nothing, the boxes are resynced so that its message and focus request are
    // carried out.
    if (picker_.ok(state_))
      accept();
    else
      syncBoxes();
  });
  connect(btnCancel_, &QPushButton::clicked, this, [this] {
    picker_.storno(state_);
    reject();
  });
  // Escape is routed to the Storno button, so it cancels through the same picker call as a click.
  platform::escapePresses(this, btnCancel_);
  refresh();
}

void FrmnKU::refresh() {
  fillList();
  syncBoxes();
}

void FrmnKU::fillList() {
  syncing_ = true;
  lstKU_->clear();
  for (const auto& it : picker_.items()) {
    auto* item = new QTreeWidgetItem({toQString(it.name), toQString(it.code), toQString(it.ordinal)});
    lstKU_->addTopLevelItem(item);
  }
  // The picker's selection is restored after the rebuild; syncing_ keeps this from calling
  // listHighlight again.
  if (picker_.selected() >= 0) lstKU_->setCurrentItem(lstKU_->topLevelItem(picker_.selected()));
  syncing_ = false;
}

void FrmnKU::syncBoxes() {
  syncing_ = true;
  // Only a box whose text differs is rewritten, so a box being typed in keeps its caret and
  // selection when the picker agrees with it.
  if (fromQString(nazevKU_->text()) != picker_.nazevKU) nazevKU_->setText(toQString(picker_.nazevKU));
  if (fromQString(identKU_->text()) != picker_.identKU) identKU_->setText(toQString(picker_.identKU));
  if (fromQString(PorcisKU_->text()) != picker_.PorcisKU) PorcisKU_->setText(toQString(picker_.PorcisKU));
  syncing_ = false;
  applyRequests();
}

void FrmnKU::applyRequests() {
  syncing_ = true;
  const int sel = picker_.selected();
  // An index outside the list leaves the current item as it is; -1 clears the highlight below.
  if (sel >= 0 && sel < lstKU_->topLevelItemCount() && lstKU_->indexOfTopLevelItem(lstKU_->currentItem()) != sel)
    lstKU_->setCurrentItem(lstKU_->topLevelItem(sel));
  if (sel < 0) {  // none highlighted
    lstKU_->setCurrentItem(nullptr);
    lstKU_->clearSelection();
  }

  if (picker_.scrollRequest && sel >= 0 && sel < lstKU_->topLevelItemCount())
    lstKU_->scrollToItem(lstKU_->topLevelItem(sel));
  // The scroll request is one-shot: it is cleared whether or not it could be carried out.
  picker_.scrollRequest = false;
  syncing_ = false;
  if (!picker_.message.empty()) {
    // The moved-from string is left in an unspecified state, hence the explicit clear; the message
    // is taken out before it is shown, so it is shown once.
    const std::string text = std::move(picker_.message);
    picker_.message.clear();
    dialogs_.message(text);
  }
  if (picker_.focusRequest == TerritoryPicker::Box::Name) nazevKU_->setFocus();
  // Like the scroll request, the focus request is used once and cleared.
  picker_.focusRequest = TerritoryPicker::Box::None;
}

bool FrmnKU::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses go to the picker; all other events take the default path.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  // Escape is the window's "Storno", no key of a box or the list.
  if (e->key() == Qt::Key_Escape) return QDialog::eventFilter(watched, event);
  const auto key = keyOf(e->key());
  const bool enter = key == TerritoryPicker::Key::Enter;
  const char32_t ch = typedChar(e);
  if (watched == lstKU_) {
    // The item selected when the key goes down (before an arrow moves on).
    picker_.listKeyDown();
    syncBoxes();
    // Enter is eaten in the list; every other key goes on to move the highlight.
    return enter;
  }
  if (watched == nazevKU_) {
    picker_.nameKeyDown(key);
    if (key != TerritoryPicker::Key::Tab && key != TerritoryPicker::Key::Delete && ch != 0) {
      // A typed character replaces the selected text: what stays left of it
      // is what the name begins with. Backspace deletes the selected text,
      // else the character before the caret.
      int caret = nazevKU_->hasSelectedText() ? nazevKU_->selectionStart() : nazevKU_->cursorPosition();
      if (key == TerritoryPicker::Key::Backspace && !nazevKU_->hasSelectedText()) caret = std::max(0, caret - 1);
      const QString left = nazevKU_->text().left(caret);
      // Enter is passed as a carriage return, whatever its text is.
      picker_.nameKeyPress(fromQString(left), enter ? U'\r' : ch);
    }
  } else if (watched == identKU_) {
    picker_.codeKeyDown(key);
    if (key != TerritoryPicker::Key::Tab && key != TerritoryPicker::Key::Delete && ch != 0 &&
        !picker_.codeKeyPress(enter ? U'\r' : ch)) {
      syncBoxes();
      return true;  // refused: the key does not reach the box
    }
  } else if (watched == PorcisKU_) {
    // The ordinal box only reports the key-down; the character reaches the box, and its
    // textChanged updates PorcisKU.
    picker_.ordinalKeyDown(key);
  } else {
    return QDialog::eventFilter(watched, event);
  }
  syncBoxes();
  return enter;  // Enter acts in the box only; no button is a default button
}

// Each close request is ignored, so the window leaves only through accept on "O.K." or reject on
// "Storno".
void FrmnKU::closeEvent(QCloseEvent* e) { e->ignore(); }

void FrmnKU::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The picker's list and boxes are shown anew on every show, not only at construction.
  refresh();
  place();
  // The name of the territory chosen last stays, selected: typing replaces it.
  nazevKU_->setFocus();
  nazevKU_->selectAll();
}

void FrmnKU::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The window is centred on its opener again after each resize.
  place();
}

void FrmnKU::place() { platform::centreOnOpener(this); }

}  // namespace velan::ui
