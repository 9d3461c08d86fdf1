#include "lv/qt/nkn_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "report/qt/twips_layout.h"
#include "store/lv_sections.h"
#include "store/parcel_lookup.h"

namespace velan::lv {

using platform::fromQString;
using platform::toQString;

namespace {

// The font of the window and its grids.
const platform::FontSpec kFont{"MS Sans Serif", 8.0};

const char* kOptions[] = {"",
                          "A  Opráv.subjekty",
                          "B  Nemovitosti",
                          "B1  Jiná práva",
                          "C  Omezerní vlast. práva",
                          "D Jiné zápisy",
                          "E Nabývací tituly",
                          "F Bonitní díly"};
const char* kChecks[] = {"",
                         "Vše",
                         "A  Opráv.subjekty",
                         "B Nemovitosti",
                         "B1 Jiná práva",
                         "C Omezení vlast, práva ",
                         "D Jiné zápisy",
                         "E Nabývací tituly",
                         "F Bonitní díly"};

// The hourglass while the window works.
class Hourglass {
 public:
  Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

QLineEdit* box(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}

void paintLink(QLineEdit* e, bool link) {
  QPalette p = e->palette();
  if (link) p.setColor(QPalette::Base, QColor::fromRgb(platform::kLinkRgb));
  e->setPalette(p);
}

}  // namespace

NknForm::NknForm(NknContext ctx, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(std::move(ctx)),
      measurer_(std::make_unique<platform::QtTextMeasurer>(kFont)),
      search_(platform::SearchStyle::Lv, [this](const std::string& prompt, const std::string& title,
                                                const std::string& proposed) {
        return ctx_.dialogs ? ctx_.dialogs->input(prompt, title, proposed) : std::string();
      }) {
  Hourglass busy;
  setFont(platform::toQFont(kFont));
  const report::TwipsLayout tw(this);
  LvLayout layout;
  setFixedSize(tw.px(layout.innerWidth), tw.px(layout.innerHeight));
  // Centred on the screen.
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
  }

  // Header boxes.
  auto label = [&](const char* text, double left) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    tw.place(l, left, 150, 900, 240, true);
    return l;
  };
  label("Okres:", 120);
  okres_ = box(this);
  tw.place(okres_, 840, 120, 2172, 288);
  label("Kat. území:", 3120);
  katUz_ = box(this);
  tw.place(katUz_, 3960, 120, 2532, 288);
  label("Obec:", 6600);
  obec_ = box(this);
  tw.place(obec_, 7200, 120, 2532, 288);
  label("List vlastnictví: ", 9840);
  listVlast_ = box(this);
  tw.place(listVlast_, 11000, 120, 732, 288);
  katUz_->installEventFilter(this);
  listVlast_->installEventFilter(this);

  // Section choice and print choice.
  auto* frame1 = new QGroupBox(QStringLiteral("Zobrazení"), this);
  tw.place(frame1, 240, 440, 11400, 600);
  auto* frameTisk = new QGroupBox(QStringLiteral("Tisk"), this);
  tw.place(frameTisk, 240, 1060, 11400, 600);
  // The buttons of a frame stand in one row, each as wide as its caption.
  auto row = [&tw](QWidget* w, double& x) {
    tw.place(w, x, 230, 0, 280, true);
    x += tw.twips(w->width());
  };
  double x = 60;
  for (int k = 1; k <= LvExtract::kSections; ++k) {
    options_[k] = new QRadioButton(QString::fromUtf8(kOptions[k]), frame1);
    row(options_[k], x);
    connect(options_[k], &QRadioButton::clicked, this, [this, k] { ZobrazOddil(k); });
  }
  options_[1]->setChecked(true);
  x = 60;
  for (int k = 1; k <= 8; ++k) {
    checks_[k] = new QCheckBox(QString::fromUtf8(kChecks[k]), frameTisk);
    row(checks_[k], x);
    connect(checks_[k], &QCheckBox::toggled, this, [this, k] { checkClicked(k); });
  }

  lvText_ = new QLabel(this);
  tw.place(lvText_, 240, 1680, 9132, 220);

  // Section grids.
  extract_ = std::make_unique<LvExtract>(*measurer_, layout, ctx_.links);
  for (int k = 1; k <= LvExtract::kSections; ++k) {
    auto* v = new platform::GridView(&extract_->grid(k), this);
    v->setGridFont(kFont);
    v->hide();
    views_[k] = v;
    connect(v, &platform::GridView::cellDoubleClicked, this,
            [this, k](int row, int col) { linkDoubleClicked(k, row, col); });
    platform::connectColumnSearch(v, &search_);
  }

  // Buttons.
  const double top = layout.buttonTop();
  cmdTisk_ = new QPushButton(QStringLiteral("Tisk"), this);
  tw.place(cmdTisk_, layout.gridLeft, top, layout.tiskWidth, layout.buttonHeight);
  cmdNahled_ = new QPushButton(QString::fromUtf8("Náhled"), this);
  tw.place(cmdNahled_, layout.nahledLeft, top, layout.nahledWidth, layout.buttonHeight);
  cmdVyber_ = new QPushButton(QString::fromUtf8("Nový výběr"), this);
  tw.place(cmdVyber_, layout.vyberLeft(), top, layout.vyberWidth,
           layout.buttonHeight);
  cmdStorno_ = new QPushButton(QStringLiteral("Storno"), this);
  tw.place(cmdStorno_, layout.stornoLeft, top, layout.stornoWidth, layout.buttonHeight);
  // The printout of the chosen sections comes with its own hooks; until
  // then the two buttons are shown but disabled.
  cmdTisk_->setEnabled(static_cast<bool>(ctx_.printLv));
  cmdNahled_->setEnabled(static_cast<bool>(ctx_.previewLv));
  connect(cmdTisk_, &QPushButton::clicked, this, [this] {
    if (!ctx_.printLv) return;
    Hourglass busy;
    ctx_.printLv(*this);
  });
  connect(cmdNahled_, &QPushButton::clicked, this, [this] {
    if (ctx_.previewLv) ctx_.previewLv(*this);
  });
  connect(cmdVyber_, &QPushButton::clicked, this, [this] { NovyVyber(); });
  connect(cmdStorno_, &QPushButton::clicked, this, [this] { close(); });

  // Header texts and caption.
  okres_->setText(toQString(ctx_.okres));
  obec_->setText(toQString(ctx_.obec));
  katUz_->setText(toQString(ctx_.katUz));
  listVlast_->setText(QString());
  paintLink(katUz_, ctx_.links.parcelStats);
  paintLink(listVlast_, ctx_.links.lvSummary);
  setWindowTitle(toQString(std::string(kTitulek) + ctx_.datumVerze));

  NactiLV();
  checks_[1]->setChecked(true);
}

NknForm::~NknForm() = default;

std::string NknForm::listVlast() const { return fromQString(listVlast_->text()); }
std::string NknForm::lvText() const { return fromQString(lvText_->text()); }

bool NknForm::NactiLV() {
  if (!ctx_.sada1 || !ctx_.lngCisloLV || !ctx_.indexes || !ctx_.matTypyPrav || !ctx_.colCiselniky1) return false;
  const std::string lv = std::to_string(*ctx_.lngCisloLV);
  std::unique_ptr<Hourglass> busy = std::make_unique<Hourglass>();
  const store::TableSet& set = *ctx_.sada1;
  // An LV that the set does not know: nothing changes. An LV without
  // ownership rows still opens with an empty section A.
  if (!store::ExistujeLVvSade(*ctx_.lngCisloLV, set)) {
    busy.reset();
    if (ctx_.dialogs) ctx_.dialogs->message(store::kNeexistujeLV, store::kChybaVyberu);
    return false;
  }
  const store::LvIndexes& ix = ctx_.indexes->get(set);
  const store::LvSections s = store::VyberSekceLV(lv, set, ix, *ctx_.matTypyPrav, *ctx_.colCiselniky1);
  listVlast_->setText(toQString(lv));
  if (s.flagB && s.rowsUnits() == 0 && ctx_.dialogs) {
    busy.reset();
    ctx_.dialogs->message(kNeniParcela, store::kChybaVyberu);
    busy = std::make_unique<Hourglass>();
  }
  extract_->NactiLV(lv, s, LvSources{set, ix, *ctx_.matTypyPrav, *ctx_.colCiselniky1});
  search_.reset();
  fresh_.fill(true);
  placeGrids();
  loaded_ = true;
  options_[1]->setChecked(true);
  ZobrazOddil(1);
  return true;
}

void NknForm::placeGrids() {
  const report::TwipsLayout tw(this);
  const LvLayout& l = extract_->layout();
  for (int k = 1; k <= LvExtract::kSections; ++k)
    tw.place(views_[k], l.gridLeft, l.gridTop, extract_->gridWidth(k), extract_->gridHeight(k));
  // "Storno" lines up with the right edge of the grids.
  tw.place(cmdStorno_, extract_->stornoLeft(), l.buttonTop(), l.stornoWidth, l.buttonHeight);
}

void NknForm::ZobrazOddil(int k) {
  if (k < 1 || k > LvExtract::kSections) return;
  for (int i = 1; i <= LvExtract::kSections; ++i) views_[i]->hide();
  lvText_->setText(toQString(kNadpisyOddilu[k]));
  shown_ = k;
  if (!loaded_) return;
  views_[k]->sync();
  views_[k]->show();
  // A freshly filled grid shows its first rows, wherever its current cell is.
  if (fresh_[k]) {
    views_[k]->scrollToTop();
    fresh_[k] = false;
  }
}

void NknForm::checkClicked(int k) {
  const bool on = checks_[k]->isChecked();
  tisk_[k] = on ? 1 : 0;
  if (!on) return;
  // "Vše" and the single sections exclude each other.
  if (k == 1) {
    for (int i = 2; i <= 8; ++i) checks_[i]->setChecked(false);
  } else {
    checks_[1]->setChecked(false);
  }
}

void NknForm::NovyVyber() {
  if (!ctx_.lngCisloLV || !ctx_.dialogs || !ctx_.sada1) return;
  *ctx_.lngCisloLV = 0;
  std::string answer;
  while (true) {
    answer = ctx_.dialogs->input(kZadejLV, kVyberLV);
    if (answer.empty()) return;
    if (platform::isNumeric(answer) && platform::toLong(answer)) break;
  }
  *ctx_.lngCisloLV = *platform::toLong(answer);
  if (!store::ExistujeLV(*ctx_.lngCisloLV, *ctx_.sada1, *ctx_.dialogs)) return;
  if (NactiLV()) options_[1]->setChecked(true);
}

void NknForm::linkDoubleClicked(int k, int row, int col) {
  if (k < 1 || k > LvExtract::kSections) return;
  std::optional<LinkRequest> q = linkRequest(extract_->grid(k), k, row, col, ctx_.links);
  if (!q || !ctx_.openLink) return;
  if (!q->choices.empty()) {
    q->key = ctx_.chooseParcel ? ctx_.chooseParcel(q->choices) : q->choices.front();
    q->choices.clear();
    if (q->key.empty()) return;
  }
  ctx_.openLink(*q);
}

void NknForm::katUzDoubleClicked() {
  if (ctx_.links.parcelStats && ctx_.openParcelStats) ctx_.openParcelStats();
}

void NknForm::listVlastDoubleClicked() {
  if (!ctx_.links.lvSummary || !ctx_.openLvSummary) return;
  const std::string text = listVlast();
  if (!platform::isNumeric(text)) return;
  const auto lv = platform::toLong(text);
  if (lv) ctx_.openLvSummary(*lv);
}

bool NknForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == katUz_) katUzDoubleClicked();
    if (watched == listVlast_) listVlastDoubleClicked();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velan::lv
