#include "results/qt/frm_vyb_par.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/qt/window_helpers.h"

namespace velan::results {

using platform::toQString;

namespace {

// Places in twips: items from (100, 300) inside a frame, one under another;
// frames 100 apart.
constexpr double kItemLeft = 100, kItemTop = 300, kItemHeight = 255, kGap = 100;

}  // namespace

FrmVybPar::FrmVybPar(int typVyberu, const store::CodeListCollection& lists, platform::Dialogs& dialogs,
                     QWidget* parent)
    : QDialog(parent), choice_(typVyberu, lists), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Výběr parcel"));
  setFont(platform::toQFont({"MS Sans Serif", 8.0}));
  const platform::TwipsLayout tw(this);

  // The inner area: the frames at their places; its size is the content's.
  // An item is as wide as the frame's designed width or, when a caption
  // needs more, as the frame's longest caption; a frame at least as wide as
  // its title.
  auto* inner = new QWidget;
  struct Placed {
    double left, top, width, height;
  };
  std::map<FilterFrame, Placed> placed;
  for (const FilterFrameState& s : choice_.frames()) {
    auto* box = new QGroupBox(toQString(s.caption), inner);
    boxes_[s.frame] = box;
    auto& buttons = items_[s.frame];
    double itemWidth = s.itemWidth, itemHeight = kItemHeight;
    for (std::size_t k = 0; k < s.items.size(); ++k) {
      QAbstractButton* b = s.options ? static_cast<QAbstractButton*>(new QRadioButton(toQString(s.items[k]), box))
                                     : static_cast<QAbstractButton*>(new QCheckBox(toQString(s.items[k]), box));
      itemWidth = std::max(itemWidth, tw.twips(b->sizeHint().width()));
      itemHeight = std::max(itemHeight, tw.twips(b->sizeHint().height()));
      const FilterFrame f = s.frame;
      const int item = static_cast<int>(k);
      connect(b, &QAbstractButton::clicked, this, [this, f, item] { clicked(f, item); });
      buttons.push_back(b);
    }
    for (std::size_t k = 0; k < buttons.size(); ++k)
      tw.place(buttons[k], kItemLeft, kItemTop + static_cast<double>(k) * itemHeight, itemWidth, itemHeight);
    const double titleWidth = tw.twips(box->minimumSizeHint().width());
    placed[s.frame] = {0, 0, std::max(2 * kItemLeft + itemWidth, titleWidth),
                       1.5 * kItemTop + static_cast<double>(s.items.size()) * itemHeight};
  }
  // The first row: numbering, land use, building use, protection; under the
  // numbering frame the parcels frame and the land-kind frame, which is as
  // wide as the wider of the two.
  double left = kGap, right = 0, bottom = 0;
  for (FilterFrame f : {FilterFrame::Numbering, FilterFrame::LandUse, FilterFrame::BuildingUse, FilterFrame::Protection}) {
    if (!placed.count(f)) continue;
    Placed& p = placed[f];
    p.left = left;
    p.top = kGap;
    left += p.width + kGap;
    right = p.left + p.width;
  }
  double top = placed[FilterFrame::Numbering].top + placed[FilterFrame::Numbering].height;
  for (FilterFrame f : {FilterFrame::Parcels, FilterFrame::LandKind}) {
    if (!placed.count(f)) continue;
    Placed& p = placed[f];
    p.left = kGap;
    p.top = top + kGap;
    top = p.top + p.height;
    right = std::max(right, p.left + p.width);
  }
  for (const auto& [f, p] : placed) {
    tw.place(boxes_[f], p.left, p.top, p.width, p.height);
    bottom = std::max(bottom, p.top + p.height);
  }
  inner->setFixedSize(tw.px(right + kGap), tw.px(bottom + kGap));

  area_ = new QScrollArea(this);
  area_->setWidget(inner);
  area_->setWidgetResizable(false);
  bttnOK_ = new QPushButton(QStringLiteral("OK"), this);
  bttnStorno_ = new QPushButton(QStringLiteral("Storno"), this);
  bttnOK_->setDefault(true);
  connect(bttnOK_, &QPushButton::clicked, this, [this] { ok(); });
  connect(bttnStorno_, &QPushButton::clicked, this, [this] { reject(); });
  // "OK" ends left of the middle, "Storno" begins right of it.
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  buttons_->addWidget(bttnOK_);
  buttons_->addSpacing(tw.px(2000));
  buttons_->addWidget(bttnStorno_);
  buttons_->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(area_, 1);
  layout->addLayout(buttons_);
  showState();
  // As large as its content; on a screen too small for it, as large as the
  // screen, the area scrolling (with room for the one scroll bar needed, so
  // that the other one stays away).
  QSize wanted = sizeHint();
  const QScreen* screen = parent ? parent->screen() : this->screen();
  if (screen) {
    const QSize room = screen->availableGeometry().size();
    if (wanted.height() > room.height()) wanted.rwidth() += area_->verticalScrollBar()->sizeHint().width();
    if (wanted.width() > room.width()) wanted.rheight() += area_->horizontalScrollBar()->sizeHint().height();
  }
  resize(wanted);
  platform::openOverOpener(this);
}

QSize FrmVybPar::sizeHint() const {
  if (!area_ || !buttons_) return QDialog::sizeHint();
  const QMargins m = layout()->contentsMargins();
  const int frame = 2 * area_->frameWidth();
  const QSize content = area_->widget()->size() + QSize(frame, frame);
  const QSize row = buttons_->sizeHint();
  return {m.left() + m.right() + std::max(content.width(), row.width()),
          m.top() + m.bottom() + content.height() + layout()->spacing() + row.height()};
}

QAbstractButton* FrmVybPar::item(FilterFrame f, int k) const {
  const auto it = items_.find(f);
  if (it == items_.end() || k < 0 || k >= static_cast<int>(it->second.size())) return nullptr;
  return it->second[static_cast<std::size_t>(k)];
}

QGroupBox* FrmVybPar::frameBox(FilterFrame f) const {
  const auto it = boxes_.find(f);
  return it == boxes_.end() ? nullptr : it->second;
}

void FrmVybPar::clicked(FilterFrame f, int k) {
  choice_.click(f, k);
  showState();
}

// The buttons as the state has them (their own signals held back).
void FrmVybPar::showState() {
  for (const FilterFrameState& s : choice_.frames()) {
    auto& buttons = items_[s.frame];
    for (std::size_t k = 0; k < buttons.size(); ++k) {
      const QSignalBlocker hold(buttons[k]);
      buttons[k]->setChecked(s.checked[k]);
    }
  }
}

void FrmVybPar::ok() {
  if (const auto f = choice_.ok(dialogs_)) {
    result_ = *f;
    accepted_ = true;
    accept();
  }
}

void FrmVybPar::reject() {
  if (!accepted_) result_ = ParcelFilterChoice::storno();
  QDialog::reject();
}

void FrmVybPar::closeEvent(QCloseEvent* e) {
  if (!accepted_) result_ = ParcelFilterChoice::storno();
  QDialog::closeEvent(e);
}

ParcelFilter askParcelFilter(int typVyberu, const store::CodeListCollection& lists, platform::Dialogs& dialogs,
                             QWidget* parent) {
  FrmVybPar dialog(typVyberu, lists, dialogs, parent);
  dialog.exec();
  return dialog.result();
}

}  // namespace velan::results
