#include "owners/qt/frm_uhrn_lv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "results/list_frame.h"
#include "results/navigator.h"
#include "results/qt/list_window.h"
#include "results/qt/section_window.h"

namespace velan::owners {

namespace {

using platform::fromQString;
using platform::toQString;

const platform::FontSpec kFont{"MS Sans Serif", 8.0};

// Design measures, twips.
constexpr double kLeft = 120, kBoxWidth = 1455, kBoxHeight = 285, kStep = 360, kGap = 480;
// The header's boxes of the district and municipality, and of the territory.
constexpr double kDistrictBoxWidth = 2295, kTerritoryBoxWidth = 2655;

}  // namespace

// The owner box's double-click, which the drop-down list stands in the way
// of: the first click on the closed box opens the list over it, so the
// second one lands in the list (a double-click on its item); a click on an
// item of the open list chooses that owner and closes the list, so the
// second one lands on whatever stood under the list (taken as the second
// click when it comes in the double-click time, where the first one was).
// Enter on the closed box acts as the double-click on its owner.
class OwnerBoxClicks : public QObject {
 public:
  OwnerBoxClicks(QComboBox* box, std::function<void(int)> open) : QObject(box), box_(box), open_(std::move(open)) {
    view()->viewport()->installEventFilter(this);
    box_->installEventFilter(this);
    expire_.setSingleShot(true);
    connect(&expire_, &QTimer::timeout, this, [this] {
      armed_ = -1;
      swallowing_ = false;
      listenEverywhere();
    });
  }
  ~OwnerBoxClicks() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool mouse = press || type == QEvent::MouseButtonRelease;
    if (swallowing_ && mouse) {
      // What remains of a double-click that has been answered; a new press
      // is a click of its own.
      if (type != QEvent::MouseButtonPress) {
        if (type == QEvent::MouseButtonRelease) swallowing_ = false;
        listenEverywhere();
        return true;
      }
      swallowing_ = false;
      listenEverywhere();
    }
    if (armed_ >= 0 && press) {
      const auto* e = static_cast<QMouseEvent*>(event);
      const int index = armed_;
      armed_ = -1;
      listenEverywhere();
      const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
      if (e->button() == Qt::LeftButton && (e->globalPosition().toPoint() - armedAt_).manhattanLength() <= distance) {
        answer(index);
        return true;
      }
    }
    if (watched == box_) {
      if (type == QEvent::MouseButtonDblClick) {
        answer(box_->currentIndex());
        return true;
      }
      if (type == QEvent::KeyPress && platform::isEnterKey(static_cast<QKeyEvent*>(event)) && box_->currentIndex() >= 0) {
        open_(box_->currentIndex());
        return true;
      }
    } else if (watched == view()->viewport() && mouse) {
      const auto* e = static_cast<QMouseEvent*>(event);
      const int index = view()->indexAt(e->position().toPoint()).row();
      if (type == QEvent::MouseButtonDblClick && index >= 0) {
        answer(index);
        return true;
      }
      // A click on an item: the list chooses it (and closes); a second
      // click may follow where it was.
      if (type == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton && index >= 0) {
        armed_ = index;
        armedAt_ = e->globalPosition().toPoint();
        listenEverywhere();
        expire_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QAbstractItemView* view() const { return box_->view(); }

  // While a second click is awaited, or the rest of an answered one, every
  // widget's mouse events pass here first (the second click lands where
  // the list was, on whatever stands there).
  void listenEverywhere() {
    const bool on = armed_ >= 0 || swallowing_;
    if (on == everywhere_) return;
    everywhere_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
  }
  // The double-click on owner `index`: it becomes the box's owner, the list
  // closes, and the rest of the double-click goes nowhere.
  void answer(int index) {
    armed_ = -1;
    swallowing_ = true;
    listenEverywhere();
    expire_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (index >= 0 && index < box_->count()) box_->setCurrentIndex(index);
    box_->hidePopup();
    if (box_->currentIndex() >= 0) open_(box_->currentIndex());
  }

  QComboBox* box_;
  std::function<void(int)> open_;
  int armed_ = -1;
  QPoint armedAt_;
  bool swallowing_ = false;
  bool everywhere_ = false;
  QTimer expire_;
};

FrmUhrnLV::FrmUhrnLV(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(ctx),
      stamp_(ctx.data),
      header_(ctx.data.headerTexts()),
      tw_(this),
      summary_(NactiUhrnLV(lngCisloLV, ctx.data.sada1(), ctx.data.matTypyPrav())) {
  setFont(platform::toQFont(kFont));
  setWindowTitle(QString::fromUtf8(kUhrnCaption));
  build();
  platform::openOverOpener(this);
}

FrmUhrnLV::~FrmUhrnLV() = default;

void FrmUhrnLV::build() {
  // Measured on the window's screen: the labels' texts as they are drawn.
  const platform::QtTextMeasurer m(kFont, this);
  const store::CodeListCollection& lists = ctx_.data.colCiselniky1();
  const auto captionWidth = [&](std::vector<std::string> captions) {
    double w = 0;
    for (const std::string& c : captions) w = std::max(w, m.textWidth(c + "   "));
    return w;
  };
  // Two columns of labels and boxes, each label column as wide as its
  // longest caption and three blanks.
  std::vector<std::string> leftCaptions = {"Okres", "Obec", "Identifikátor", "Celkem", "Počet parcel", "Počet"};
  std::vector<std::string> rightCaptions = {"Kat. území", "Datum", "Počet vlastníků", "Charakteristika", "Celkem",
                                            "Celková výměra", "Výměra"};
  for (int code : kLeftKinds) leftCaptions.push_back(kindCaption(lists, code));
  for (int code : kRightKinds) rightCaptions.push_back(kindCaption(lists, code));
  const double leftLabelWidth = std::max(captionWidth(leftCaptions), 1215.0);
  const double leftBox = kLeft + leftLabelWidth;
  double rightLabel = leftBox + kBoxWidth + m.textWidth(std::string(20, ' '));
  const double rightLabelWidth = std::max(captionWidth(rightCaptions), 1215.0);
  // The header's territory box and its caption stand apart from the
  // district's box: the right column moves right when they need it.
  const double header =
      leftBox + kDistrictBoxWidth + results::kLabelGap + m.textWidth("Kat. území") + results::kLabelGap + kTerritoryBoxWidth;
  rightLabel += std::max(0.0, header - (rightLabel + rightLabelWidth + kBoxWidth));
  const double rightBox = rightLabel + rightLabelWidth;
  const double right = rightBox + kBoxWidth;

  const auto label = [&](const std::string& text, double left, double top, double width) {
    auto* l = new QLabel(toQString(text), this);
    tw_.place(l, left, top, width, kBoxHeight);
    return l;
  };
  const auto box = [&](const std::string& name, const std::string& text, double left, double top, double width) {
    QLineEdit* e = results::headerBox(this);
    e->setText(toQString(text));
    tw_.place(e, left, top, width, kBoxHeight);
    if (!name.empty()) boxes_.emplace_back(name, e);
    return e;
  };
  const auto line = [&](double top) {
    auto* l = new QFrame(this);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    tw_.place(l, 0, top, right + 360, 30);
  };
  // A row of the two columns; an empty caption leaves its side empty.
  const auto row = [&](double top, const std::string& leftName, const std::string& leftCaption, const std::string& leftText,
                       const std::string& rightName, const std::string& rightCaption, const std::string& rightText) {
    // The land kinds' labels are named too: their captions come from the
    // code list.
    const auto kindLabel = [&](const std::string& boxName, QLabel* l) {
      if (boxName.rfind("txtDruPoz", 0) == 0) boxes_.emplace_back("lbl" + boxName.substr(3), l);
    };
    if (!leftCaption.empty()) {
      kindLabel(leftName, label(leftCaption, kLeft, top, leftLabelWidth));
      box(leftName, leftText, leftBox, top, kBoxWidth);
    }
    if (!rightCaption.empty()) {
      kindLabel(rightName, label(rightCaption, rightLabel, top, rightLabelWidth));
      box(rightName, rightText, rightBox, top, kBoxWidth);
    }
  };

  // Header: district and municipality on the left, territory and date on
  // the right, right-aligned to the right column; a right-aligned label
  // ends the usual room before its box.
  double top = 240;
  const double headerLabel = m.textWidth("Kat. území   ");
  const auto rightHeader = [&](const std::string& caption, const std::string& text, double width) {
    auto* l = label(caption, right - width - headerLabel, top, headerLabel - results::kLabelGap);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box("", text, right - width, top, width);
  };
  label("Okres", kLeft, top, leftLabelWidth);
  txtOkres_ = box("", header_.okres, leftBox, top, kDistrictBoxWidth);
  txtKU_ = rightHeader("Kat. území", header_.katUz, kTerritoryBoxWidth);
  results::paintLinkBox(txtKU_, ctx_.navigator.opens(results::LinkTarget::ParcelStats));
  top += kStep;
  label("Obec", kLeft, top, leftLabelWidth);
  txtObec_ = box("", header_.obec, leftBox, top, kDistrictBoxWidth);
  txtDatum_ = rightHeader("Datum", header_.datumVerze, 1215);

  // The LV and the owners.
  top += kGap;
  // The LV's box after its caption, at its design place or further right.
  const double lvBox = std::max(leftBox + kBoxWidth / 2, kLeft + m.textWidth(std::string(kUhrnCaption) + "   "));
  label(kUhrnCaption, kLeft, top, lvBox - kLeft);
  lblLV_ = box("", std::to_string(summary_.lv), lvBox, top, kBoxWidth / 2);
  results::paintLinkBox(lblLV_, ctx_.navigator.opens(results::LinkTarget::Lv));
  label("Počet vlastníků", rightLabel, top, rightLabelWidth);
  txtPocetVlastniku_ = box("", std::to_string(summary_.ownerCount), rightBox, top, kBoxWidth);
  top += kGap;
  cbVlastnik_ = new QComboBox(this);
  for (const SummaryOwner& o : summary_.owners) cbVlastnik_->addItem(toQString(o.line));
  tw_.place(cbVlastnik_, kLeft, top, right - kLeft, 315);
  top += kGap;
  label("Identifikátor", kLeft, top, leftLabelWidth);
  txtIdentifikator_ = box("", "", leftBox, top, kBoxWidth);
  label("Charakteristika", rightLabel, top, rightLabelWidth);
  txtCharakteristika_ = box("", "", rightBox, top, kBoxWidth);

  // Land kinds.
  top += kGap;
  line(top);
  top += 120;
  label("Zemědělská půda", kLeft, top, leftLabelWidth);
  auto* ha1 = label("ha", leftBox, top, kBoxWidth);
  ha1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label("Nezemědělská půda", rightLabel, top, rightLabelWidth);
  auto* ha2 = label("ha", rightBox, top, kBoxWidth);
  ha2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top += kStep;
  line(top);
  top += 120;
  // The right column leaves the place of kind 12 empty.
  const std::vector<int> rightRows = {10, 11, 0, 13, 14};
  for (std::size_t i = 0; i < kLeftKinds.size(); ++i) {
    const int l = kLeftKinds[i], r = i < rightRows.size() ? rightRows[i] : 0;
    const auto name = [](int code) { return "txtDruPoz(" + std::to_string(code) + ")"; };
    row(top, name(l), kindCaption(lists, l), kindHectares(summary_, l), r ? name(r) : "", r ? kindCaption(lists, r) : "",
        r ? kindHectares(summary_, r) : "");
    top += kStep;
  }
  line(top);
  top += 120;
  row(top, "txtCelkem1", "Celkem", platform::hectaresText(summary_.agricultural), "txtCelkem2", "Celkem",
      platform::hectaresText(summary_.nonAgricultural));
  top += kStep;
  line(top);
  top += 120;
  row(top, "txtPocetParcel", "Počet parcel", std::to_string(summary_.parcels), "txtCelkVymera", "Celková výměra",
      platform::hectaresText(summary_.agricultural + summary_.nonAgricultural));
  top += kStep;
  line(top);
  top += 120;
  label("Parcely ve zjednodušené evidenci", kLeft, top, leftLabelWidth + kBoxWidth);
  top += kStep;
  row(top, "txtPocet", "Počet", std::to_string(summary_.pzeCount), "txtVymera", "Výměra", platform::hectaresText(summary_.pzeArea));
  top += kStep;
  line(top);
  top += 240;

  const auto button = [&](const char* caption, double left) {
    QPushButton* b = platform::plainButton(QString::fromUtf8(caption), this);
    tw_.place(b, left, top, 975, 375);
    return b;
  };
  cmdTisk_ = button("Tisk", kLeft);
  cmdNahled_ = button("Náhled", kLeft + 1320);
  cmdStorno_ = button("Storno", right - 975);
  cmdTisk_->setEnabled(ctx_.printing);
  cmdNahled_->setEnabled(ctx_.printing);
  connect(cmdTisk_, &QPushButton::clicked, this, [this] { VypisSestavu(2); });
  connect(cmdNahled_, &QPushButton::clicked, this, [this] { VypisSestavu(1); });
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });
  platform::escapePresses(this, cmdStorno_);
  connect(cbVlastnik_, &QComboBox::activated, this, [this](int i) { chooseOwner(i); });
  new OwnerBoxClicks(cbVlastnik_, [this](int i) {
    chooseOwner(i);
    ownerDoubleClicked();
  });
  lblLV_->installEventFilter(this);
  txtKU_->installEventFilter(this);
  if (!summary_.owners.empty()) {
    cbVlastnik_->setCurrentIndex(0);
    chooseOwner(0);
  }
  setFixedSize(tw_.px(right + 360), tw_.px(top + 375 + 500));
}

void FrmUhrnLV::chooseOwner(int index) {
  if (index < 0 || index >= static_cast<int>(summary_.owners.size())) return;
  txtIdentifikator_->setText(toQString(summary_.owners[static_cast<std::size_t>(index)].identifier));
  txtCharakteristika_->setText(toQString(summary_.owners[static_cast<std::size_t>(index)].characteristic));
}

bool FrmUhrnLV::linksCurrent() {
  if (stamp_.current()) return true;
  ctx_.dialogs.message(results::kOknoJinehoKU);
  return false;
}

void FrmUhrnLV::ownerDoubleClicked() {
  const int i = cbVlastnik_->currentIndex();
  if (i < 0 || i >= static_cast<int>(summary_.owners.size()) || !ctx_.navigator.opens(results::LinkTarget::Owner))
    return;
  const std::string& key = summary_.owners[static_cast<std::size_t>(i)].searchKey;
  if (key.empty()) {
    ctx_.dialogs.message(kVlastnikBezJmena);
    return;
  }
  if (!linksCurrent()) return;
  ctx_.navigator.showOwnersShared(key);
}

void FrmUhrnLV::lvDoubleClicked() {
  if (!ctx_.navigator.opens(results::LinkTarget::Lv) || !linksCurrent()) return;
  ctx_.navigator.openLv(summary_.lv);
}

void FrmUhrnLV::territoryDoubleClicked() {
  if (!ctx_.navigator.opens(results::LinkTarget::ParcelStats) || !linksCurrent()) return;
  ctx_.navigator.openParcelStatistics();
}

void FrmUhrnLV::VypisSestavu(int kind) {
  results::FrameReport r;
  r.title = results::FrameTitle::Colon;
  r.header = header_;
  r.today = platform::dateText(platform::today());
  r.body = [this](report::ReportWriter& w, double pw) { writeSummaryBody(w, pw, summary_, ctx_.data.colCiselniky1()); };
  results::showFrameReport(this, ctx_, kind, r, ownPrinter_);
}

std::vector<std::pair<std::string, std::string>> FrmUhrnLV::shownTexts() const {
  std::vector<std::pair<std::string, std::string>> out;
  const auto text = [](const QLineEdit* e) { return fromQString(e->text()); };
  out.emplace_back("txtOkres", text(txtOkres_));
  out.emplace_back("txtObec", text(txtObec_));
  out.emplace_back("txtKU", text(txtKU_));
  out.emplace_back("txtDatum", text(txtDatum_));
  out.emplace_back("lblLV", text(lblLV_));
  out.emplace_back("txtPocetVlastniku", text(txtPocetVlastniku_));
  for (int i = 0; i < cbVlastnik_->count(); ++i) out.emplace_back("cbVlastnik", fromQString(cbVlastnik_->itemText(i)));
  out.emplace_back("txtIdentifikator", text(txtIdentifikator_));
  out.emplace_back("txtCharakteristika", text(txtCharakteristika_));
  for (const auto& [name, w] : boxes_) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) out.emplace_back(name, fromQString(l->text()));
    else out.emplace_back(name, text(static_cast<const QLineEdit*>(w)));
  }
  return out;
}

bool FrmUhrnLV::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == lblLV_) lvDoubleClicked();
    else if (watched == txtKU_) territoryDoubleClicked();
    else return QWidget::eventFilter(watched, event);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velan::owners
