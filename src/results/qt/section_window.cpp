/*
 * Builds a result window that shows one of several section grids at a time, with a radio-button
 * row to choose the section, a check-box row to choose what is printed, and four buttons.
 * buildSections() creates these once. After the grids are filled, sectionsFilled() renews the data
 * stamp, and showSection() then shows one grid. Double-clicks on cells and on the territory and LV
 * header boxes go through linksCurrent(), so links are followed only while the loaded data are
 * unchanged. A window that called growWithWindow() lays itself out again on every resize, and
 * widenToGrids() may widen it to fit the grids' texts.
 */
#include "results/qt/section_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <tuple>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "results/list_frame.h"

namespace velan::results {

// Captions of the section choice. Index 0 is an empty placeholder because buildSections() starts
// at 1, so the seven captions give sections 1 to 7.
const std::vector<const char*> kLvOptions = {"",
                                             "A  Opráv.subjekty",
                                             "B  Nemovitosti",
                                             "B1  Jiná práva",
                                             "C  Omezerní vlast. práva",
                                             "D Jiné zápisy",
                                             "E Nabývací tituly",
                                             "F Bonitní díly"};
// Captions of the print choice from index 1: box 1 is "Vše", and boxes 2 to 8 belong to sections 1
// to 7, the pairing that sectionPrinted() relies on.
const std::vector<const char*> kLvChecks = {"",
                                            "Vše",
                                            "A  Opráv.subjekty",
                                            "B Nemovitosti",
                                            "B1 Jiná práva",
                                            "C Omezení vlast, práva ",
                                            "D Jiné zápisy",
                                            "E Nabývací tituly",
                                            "F Bonitní díly"};

// Copies the designed layout into the places; the print button starts at the grid's left edge, and
// the frame places keep their defaults.
SectionPlaces lvSectionPlaces(const SectionLayout& layout) {
  SectionPlaces places;
  places.gridLeft = layout.gridLeft;
  places.gridTop = layout.gridTop;
  places.buttonTop = layout.buttonTop();
  places.buttonHeight = layout.buttonHeight;
  places.tiskLeft = layout.gridLeft;
  places.tiskWidth = layout.tiskWidth;
  places.nahledLeft = layout.nahledLeft;
  places.nahledWidth = layout.nahledWidth;
  places.vyberLeft = layout.vyberLeft();
  places.vyberWidth = layout.vyberWidth;
  places.stornoLeft = layout.stornoLeft;
  places.stornoWidth = layout.stornoWidth;
  return places;
}

QLineEdit* headerBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}

void setBoxText(QLineEdit* box, const std::string& text) {
  box->setText(platform::toQString(text));
  box->setCursorPosition(0);
}

int boxWidthFor(const QLineEdit* box) {
  // The text, the box's inner margins (two pixels a side, as the toolkit
  // draws them), the text cursor and a little air, its text margins and
  // its frame.
  const QMargins m = box->textMargins();
  const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
  // For example, a 100-pixel text with no text margins and a 1-pixel frame needs 100 + 4 + 6 + 0 +
  // 2 = 112 pixels.
  return box->fontMetrics().horizontalAdvance(box->text()) + 2 * 2 + 6 + m.left() + m.right() + 2 * frame;
}

void paintLinkBox(QLineEdit* box, bool link) {
  QPalette p = box->palette();
  if (link) p.setColor(QPalette::Base, QColor::fromRgb(platform::kLinkRgb));
  box->setPalette(p);
}

SectionWindow::SectionWindow(WindowContext ctx, const platform::FontSpec& font, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(ctx),
      stamp_(ctx.data),
      tw_(this),
      font_(font),
      search_(platform::SearchStyle::Lv, [this](const std::string& prompt, const std::string& title,
                                                const std::string& proposed) {
        return ctx_.dialogs.input(prompt, title, proposed);
      }) {
  setFont(platform::toQFont(font));
}

SectionWindow::~SectionWindow() = default;

void SectionWindow::buildSections(const std::vector<const char*>& options, const std::vector<const char*>& checks,
                                  const std::vector<platform::GridModel*>& grids, const SectionPlaces& places) {
  places_ = places;
  auto* frame1 = frameChoice_ = new QGroupBox(QString::fromUtf8("Zobrazení"), this);
  tw_.place(frame1, places.choiceLeft, places.choiceTop, places.choiceWidth, places.choiceHeight);
  auto* frameTisk = framePrint_ = new QGroupBox(QStringLiteral("Tisk"), this);
  tw_.place(frameTisk, places.choiceLeft, places.printTop, places.choiceWidth, places.choiceHeight);
  // The buttons of a frame stand in one row, each as wide as its caption.
  auto row = [this](QWidget* w, double& x) {
    // Each control sits 230 twips down in its frame and is 280 twips high. x then moves on by the
    // control's resulting pixel width in twips, so the next one starts where this one ends.
    tw_.place(w, x, 230, 0, 280, true);
    x += tw_.twips(w->width());
  };
  double x = 60;
  // Index 0 stays nullptr in options_, checks_ and views_, so the indexes match the captions and
  // section numbers.
  options_.assign(options.size(), nullptr);
  for (std::size_t k = 1; k < options.size(); ++k) {
    options_[k] = new QRadioButton(QString::fromUtf8(options[k]), frame1);
    row(options_[k], x);
    connect(options_[k], &QRadioButton::clicked, this, [this, k] { chooseSection(static_cast<int>(k)); });
  }
  // The first section's button is selected by default, but setChecked() emits no clicked signal,
  // so nothing is shown until showSection() runs.
  if (options_.size() > 1) options_[1]->setChecked(true);
  x = 60;
  checks_.assign(checks.size(), nullptr);
  // Every print box starts unticked, so tisk_ holds 0 for every box until the user ticks one.
  tisk_.assign(checks.size(), 0);
  for (std::size_t k = 1; k < checks.size(); ++k) {
    checks_[k] = new QCheckBox(QString::fromUtf8(checks[k]), frameTisk);
    row(checks_[k], x);
    connect(checks_[k], &QCheckBox::toggled, this, [this, k] { checkClicked(static_cast<int>(k)); });
  }

  views_.assign(grids.size(), nullptr);
  // fresh_ marks the grids whose rows changed since they were last shown; sectionsFilled() sets
  // all of them.
  fresh_.assign(grids.size(), false);
  for (std::size_t k = 1; k < grids.size(); ++k) {
    auto* v = new platform::GridView(grids[k], this);
    v->setGridFont(font_);
    v->hide();
    views_[k] = v;
    connect(v, &platform::GridView::cellDoubleClicked, this, [this, k, v](int r, int c) {
      // A link of a window whose data are gone is refused with a message.
      if (!stamp_.current() && !(v->grid() && v->grid()->isLink(r, c))) return;
      if (linksCurrent()) linkDoubleClicked(static_cast<int>(k), r, c);
    });
    platform::connectColumnSearch(v, &search_);
  }

  const double top = places.buttonTop;
  cmdTisk_ = new QPushButton(QStringLiteral("Tisk"), this);
  tw_.place(cmdTisk_, places.tiskLeft, top, places.tiskWidth, places.buttonHeight);
  cmdNahled_ = new QPushButton(QString::fromUtf8("Náhled"), this);
  tw_.place(cmdNahled_, places.nahledLeft, top, places.nahledWidth, places.buttonHeight);
  cmdVyber_ = new QPushButton(QString::fromUtf8("Nový výběr"), this);
  tw_.place(cmdVyber_, places.vyberLeft, top, places.vyberWidth, places.buttonHeight);
  cmdStorno_ = new QPushButton(QStringLiteral("Storno"), this);
  tw_.place(cmdStorno_, places.stornoLeft, top, places.stornoWidth, places.buttonHeight);
  // Without printing (the headless dump, some tests) the two buttons are
  // shown but disabled.
  cmdTisk_->setEnabled(ctx_.printing);
  cmdNahled_->setEnabled(ctx_.printing);
  connect(cmdTisk_, &QPushButton::clicked, this, [this] {
    if (!ctx_.printing) return;
    const platform::WaitCursor busy;
    print();
  });
  connect(cmdNahled_, &QPushButton::clicked, this, [this] {
    if (ctx_.printing) preview();
  });
  connect(cmdVyber_, &QPushButton::clicked, this, [this] {
    if (newChoiceAllowed(stamp_, ctx_)) newChoice();
  });
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });
  platform::escapePresses(this, cmdStorno_);
}

bool SectionWindow::linksCurrent() {
  if (stamp_.current()) return true;
  ctx_.dialogs.message(kOknoJinehoKU);
  return false;
}

bool SectionWindow::sectionPrinted(int s) const {
  // Indexes out of range count as unticked. With the LV captions, section 2 is printed when box 1
  // ("Vše") or box 3 is ticked, and section 7 reads box 8, the last one.
  const auto at = [this](int k) { return k >= 0 && k < static_cast<int>(tisk_.size()) ? tisk_[k] : 0; };
  return at(1) != 0 || at(s + 1) != 0;
}

void SectionWindow::showSection(int k) {
  // Numbers outside 1..sections() are ignored, and every grid is hidden before the chosen one is
  // shown.
  if (k < 1 || k > sections()) return;
  for (int i = 1; i <= sections(); ++i) views_[i]->hide();
  shown_ = k;
  // shown_ is recorded before this return, so a section chosen before the first fill is remembered
  // even though nothing is shown yet.
  if (!filled_) return;
  views_[k]->sync();
  views_[k]->show();
  // A freshly filled grid shows its first rows, wherever its current cell is.
  if (fresh_[k]) {
    views_[k]->scrollToTop();
    fresh_[k] = false;
  }
}

void SectionWindow::sectionsFilled() {
  // A new search starts from the top, with the text the user gave last.
  const std::string text = search_.text();
  search_.reset();
  search_.setText(text);
  // Every grid is fresh again, so each one scrolls to its top the first time it is shown after
  // this fill.
  fresh_.assign(fresh_.size(), true);
  filled_ = true;
  // The stamp is renewed here, so links work again only after a fill from the data now loaded.
  stamp_.renew();
  widenToGrids();
}

void SectionWindow::widenToGrids() {
  // Only a growing window with fitted grids widens, and only once those grids report a positive
  // text width.
  if (!growing_ || !fitted_) return;
  const double texts = fitted_->wholeTextsWidth();
  if (texts <= 0) return;
  // The window's inner width at which the grids' room (their width less a
  // scroll bar) holds every text whole, at most what its screen holds.
  const double margin = designedWidth_ - places_.choiceLeft - places_.choiceWidth;
  // The 350 twips are the scroll bar that fitGridsToWindow() subtracts from the room. With
  // gridLeft 240, texts 12000 and margin 240, the target inner width is 12830 twips.
  int wanted = tw_.px(places_.gridLeft + texts + 350 + margin);
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // (The window's frame: as the window system drew it, else as the list
    // windows allow for it.)
    const int frame = isVisible() ? frameGeometry().width() - width() : 40;
    // The target is capped at the available screen width less the frame, and a window already at
    // least that wide is never shrunk.
    wanted = std::min(wanted, area.width() - frame);
    if (wanted <= width()) return;
    resize(wanted, height());
    // A shown window that grew stays on its screen.
    if (isVisible() && frameGeometry().right() > area.right())
      move(std::max(area.left(), area.right() + 1 - frameGeometry().width()), y());
    return;
  }
  if (wanted > width()) resize(wanted, height());
}

void SectionWindow::buildLvHeader(const HeaderTexts& header, const LinkTargets& links) {
  headerLinks_ = links;
  // Label and box pairs from the left, at their design places or further
  // right where a text needs it: a label ends kLabelGap before its box,
  // right-aligned, as in the list windows, and stands that far from the box
  // before it.
  int x = 0;  // where the next label may begin (pixels)
  auto pair = [&](const char* text, double left, double boxLeft, double boxWidth) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int gap = tw_.px(kLabelGap);
    const int labelLeft = std::max(tw_.px(left), x);
    // A label whose text is wider than designed pushes its box right. For "Okres:", which starts
    // at 120 twips, the box stays at 840 twips unless the label's width plus the gap passes that
    // point.
    const int boxAt = std::max(tw_.px(boxLeft), labelLeft + l->sizeHint().width() + gap);
    // The label ends exactly kLabelGap before its box, where its right-aligned text meets the gap.
    l->setGeometry(labelLeft, tw_.px(150), boxAt - gap - labelLeft, tw_.px(240));
    QLineEdit* box = headerBox(this);
    box->setGeometry(boxAt, tw_.px(120), tw_.px(boxWidth), tw_.px(288));
    // x moves past this box plus the gap, so a widened pair also pushes every later pair to the
    // right.
    x = boxAt + tw_.px(boxWidth) + gap;
    return std::pair(l, box);
  };
  okres_ = pair("Okres:", 120, 840, 2172).second;
  katUz_ = pair("Kat. území:", 3120, 3960, 2532).second;
  obec_ = pair("Obec:", 6600, 7200, 2532).second;
  std::tie(listVlastLabel_, listVlast_) = pair("List vlastnictví:", 9840, 11000, 732);
  katUz_->installEventFilter(this);
  listVlast_->installEventFilter(this);
  lvText_ = new QLabel(this);
  tw_.place(lvText_, 240, 1680, 9132, 220);

  showLvHeader(header);
  paintLinkBox(katUz_, links.parcelStats);
  paintLinkBox(listVlast_, links.lvSummary);
}

void SectionWindow::showLvHeader(const HeaderTexts& header) {
  okres_->setText(platform::toQString(header.okres));
  obec_->setText(platform::toQString(header.obec));
  katUz_->setText(platform::toQString(header.katUz));
}

void SectionWindow::hideLvBox(double titleTop) {
  listVlastLabel_->hide();
  listVlast_->hide();
  tw_.place(lvText_, 240, titleTop, 9132, 220);
}

void SectionWindow::setListVlast(const std::string& lv) { listVlast_->setText(platform::toQString(lv)); }
void SectionWindow::setLvText(const std::string& title) { lvText_->setText(platform::toQString(title)); }
std::string SectionWindow::listVlast() const { return listVlast_ ? platform::fromQString(listVlast_->text()) : ""; }
std::string SectionWindow::lvText() const { return lvText_ ? platform::fromQString(lvText_->text()) : ""; }

std::vector<std::pair<std::string, std::string>> SectionWindow::shownTexts() const {
  if (!okres_) return {};
  std::vector<std::pair<std::string, std::string>> out = {{"Okres", platform::fromQString(okres_->text())},
                                                          {"KatUzTxt", platform::fromQString(katUz_->text())},
                                                          {"Obec", platform::fromQString(obec_->text())}};
  if (!listVlast_->isHidden()) out.emplace_back("ListVlast", listVlast());
  out.emplace_back("LVText", lvText());
  return out;
}

void SectionWindow::katUzDoubleClicked() {
  if (headerLinks_.parcelStats && linksCurrent()) ctx_.navigator.openParcelStatistics();
}

void SectionWindow::listVlastDoubleClicked() {
  if (!headerLinks_.lvSummary || !linksCurrent()) return;
  const std::string text = listVlast();
  // A non-numeric text, or one that toLong() cannot convert, opens nothing and shows no message.
  if (!platform::isNumeric(text)) return;
  if (const auto lv = platform::toLong(text)) ctx_.navigator.openLvSummary(*lv);
}

bool SectionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == katUz_ && katUz_) katUzDoubleClicked();
    if (watched == listVlast_ && listVlast_) listVlastDoubleClicked();
  }
  return QWidget::eventFilter(watched, event);
}

void SectionWindow::placeStorno(double left) {
  tw_.place(cmdStorno_, left, places_.buttonTop, places_.stornoWidth, places_.buttonHeight);
}

void SectionWindow::placeGrid(int k, double width, double height) {
  tw_.place(views_.at(k), places_.gridLeft, places_.gridTop, width, height);
}

void SectionWindow::growWithWindow(double designedWidth, double designedHeight) {
  growing_ = true;
  designedWidth_ = designedWidth;
  designedHeight_ = designedHeight;
  // Never narrower than the buttons of the frames need.
  const double margin = designedWidth - places_.choiceLeft - places_.choiceWidth;
  double width = designedWidth;
  for (const QGroupBox* frame : {frameChoice_, framePrint_})
    if (frame) width = std::max(width, places_.choiceLeft + frameRowWidth(frame) + 60 + margin);
  setMinimumSize(tw_.px(width), tw_.px(designedHeight));
  resize(std::max(this->width(), minimumWidth()), std::max(height(), minimumHeight()));
  layoutSections();
}

double SectionWindow::frameRowWidth(const QGroupBox* frame) const {
  int right = 0;
  for (const QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    right = std::max(right, w->geometry().right() + 1);
  return tw_.twips(right);
}

void SectionWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The layout runs before the fitting, because the fitting reads the width that layoutSections()
  // has just given view 1.
  if (growing_) layoutSections();
  if (fitted_) fitGridsToWindow(*fitted_);
}

void SectionWindow::fitGridsToWindow(SectionGrids& grids) {
  fitted_ = &grids;
  // Only view 1 is measured, since layoutSections() gives every grid the same width; without any
  // views the grids keep their room.
  if (views_.size() > 1 && views_[1]) grids.setRoom(tw_.twips(views_[1]->width()) - 350);
}

void SectionWindow::layoutSections() {
  const double inner = tw_.twips(width()), high = tw_.twips(height());
  const double margin = designedWidth_ - places_.choiceLeft - places_.choiceWidth;
  const double frameWidth = inner - places_.choiceLeft - margin;
  for (QGroupBox* frame : {frameChoice_, framePrint_})
    if (frame) frame->resize(tw_.px(frameWidth), frame->height());
  // The button row keeps its distance to the bottom; the grids fill the
  // room above it and end where the frames end.
  places_.buttonTop = high - places_.buttonHeight - 300;
  const double gridWidth = inner - places_.gridLeft - margin;
  // For a window 6000 twips high, buttonTop = 6000 - 375 - 300 = 5325, and the grids are 0.99 ×
  // (5325 - 1920 - 200) ≈ 3173 twips high.
  const double gridHeight = 0.99 * (places_.buttonTop - places_.gridTop - 200);
  for (int k = 1; k <= sections(); ++k) placeGrid(k, gridWidth, gridHeight);
  for (auto [button, left, w] : {std::tuple{cmdTisk_, places_.tiskLeft, places_.tiskWidth},
                                 std::tuple{cmdNahled_, places_.nahledLeft, places_.nahledWidth},
                                 std::tuple{cmdVyber_, places_.vyberLeft, places_.vyberWidth}})
    if (button) tw_.place(button, left, places_.buttonTop, w, places_.buttonHeight);
  if (cmdStorno_) placeStorno(places_.gridLeft + gridWidth - places_.stornoWidth);
}

void SectionWindow::checkClicked(int k) {
  // The box's new state is stored first, also when it goes off, so tisk_ keeps following the
  // boxes.
  const bool on = checks_[k]->isChecked();
  tisk_[k] = on ? 1 : 0;
  if (!on) return;
  // "Vše" and the single sections exclude each other.
  if (k == 1) {
    // Unticking the other boxes emits toggled for each one that was ticked, which runs this
    // function again and sets its tisk_ entry to 0.
    for (std::size_t i = 2; i < checks_.size(); ++i) checks_[i]->setChecked(false);
  } else {
    checks_[1]->setChecked(false);
  }
}

}  // namespace velan::results
