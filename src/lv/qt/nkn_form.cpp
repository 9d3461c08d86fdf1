#include "lv/qt/nkn_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/qt/dialogs_qt.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_text_measurer.h"
#include "platform/values.h"
#include "results/qt/page_printing_qt.h"
#include "store/lv_sections.h"
#include "store/parcel_lookup.h"

namespace velan::lv {

using platform::fromQString;
using platform::toQString;

namespace {

// The font of the window and its grids.
const platform::FontSpec kFont{"MS Sans Serif", 8.0};

const std::vector<const char*> kOptions = {"",
                                           "A  Opráv.subjekty",
                                           "B  Nemovitosti",
                                           "B1  Jiná práva",
                                           "C  Omezerní vlast. práva",
                                           "D Jiné zápisy",
                                           "E Nabývací tituly",
                                           "F Bonitní díly"};
const std::vector<const char*> kChecks = {"",
                                          "Vše",
                                          "A  Opráv.subjekty",
                                          "B Nemovitosti",
                                          "B1 Jiná práva",
                                          "C Omezení vlast, práva ",
                                          "D Jiné zápisy",
                                          "E Nabývací tituly",
                                          "F Bonitní díly"};

}  // namespace

NknForm::NknForm(results::WindowContext ctx, std::int32_t lngCisloLV, QWidget* parent)
    : results::SectionWindow(ctx, kFont, parent),
      lngCisloLV_(lngCisloLV),
      header_(ctx.data.headerTexts()),
      measurer_(std::make_unique<platform::QtTextMeasurer>(kFont)) {
  const platform::WaitCursor busy;
  LvLayout layout;
  resize(tw_.px(layout.innerWidth), tw_.px(layout.innerHeight));

  // Header boxes.
  auto label = [&](const char* text, double left) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    tw_.place(l, left, 150, 900, 240, true);
    return l;
  };
  label("Okres:", 120);
  okres_ = results::headerBox(this);
  tw_.place(okres_, 840, 120, 2172, 288);
  label("Kat. území:", 3120);
  katUz_ = results::headerBox(this);
  tw_.place(katUz_, 3960, 120, 2532, 288);
  label("Obec:", 6600);
  obec_ = results::headerBox(this);
  tw_.place(obec_, 7200, 120, 2532, 288);
  label("List vlastnictví: ", 9840);
  listVlast_ = results::headerBox(this);
  tw_.place(listVlast_, 11000, 120, 732, 288);
  katUz_->installEventFilter(this);
  listVlast_->installEventFilter(this);

  lvText_ = new QLabel(this);
  tw_.place(lvText_, 240, 1680, 9132, 220);

  // Section grids, section and print choice, buttons.
  extract_ = std::make_unique<LvExtract>(*measurer_, layout, results::openedTargets(ctx_.navigator));
  std::vector<platform::GridModel*> grids(LvExtract::kSections + 1, nullptr);
  for (int k = 1; k <= LvExtract::kSections; ++k) grids[k] = &extract_->grid(k);
  results::SectionPlaces places;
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
  buildSections(kOptions, kChecks, grids, places);
  growWithWindow(layout.innerWidth, layout.innerHeight);
  fitGridsToWindow();
  platform::centreOnScreen(this);

  // Header texts and caption.
  okres_->setText(toQString(header_.okres));
  obec_->setText(toQString(header_.obec));
  katUz_->setText(toQString(header_.katUz));
  listVlast_->setText(QString());
  results::paintLinkBox(katUz_, extract_->links().parcelStats);
  results::paintLinkBox(listVlast_, extract_->links().lvSummary);
  setWindowTitle(toQString(std::string(kTitulek) + header_.datumVerze));

  NactiLV();
  check(1)->setChecked(true);
}

NknForm::~NknForm() = default;

std::string NknForm::listVlast() const { return fromQString(listVlast_->text()); }
std::string NknForm::lvText() const { return fromQString(lvText_->text()); }

std::vector<std::pair<std::string, std::string>> NknForm::shownTexts() const {
  return {{"Okres", fromQString(okres_->text())},
          {"KatUzTxt", fromQString(katUz_->text())},
          {"Obec", fromQString(obec_->text())},
          {"ListVlast", listVlast()},
          {"LVText", lvText()}};
}

std::array<int, 9> NknForm::intTiskOddilu() const {
  std::array<int, 9> a{};
  const std::vector<int>& c = printChoice();
  for (std::size_t k = 0; k < a.size() && k < c.size(); ++k) a[k] = c[k];
  return a;
}

bool NknForm::NactiLV() {
  const std::string lv = std::to_string(lngCisloLV_);
  std::optional<platform::WaitCursor> busy(std::in_place);
  const results::DataView& data = ctx_.data;
  const store::TableSet& set = data.sada1();
  // An LV that the set does not know: nothing changes. An LV without
  // ownership rows still opens with an empty section A.
  if (!store::ExistujeLVvSade(lngCisloLV_, set)) {
    busy.reset();
    ctx_.dialogs.message(store::kNeexistujeLV, store::kChybaVyberu);
    return false;
  }
  const store::LvIndexes& ix = data.indexes1();
  const store::LvSections s = store::VyberSekceLV(lv, set, ix, data.matTypyPrav(), data.colCiselniky1());
  listVlast_->setText(toQString(lv));
  if (s.flagB && s.rowsUnits() == 0) {
    busy.reset();
    ctx_.dialogs.message(kNeniParcela, store::kChybaVyberu);
    busy.emplace();
  }
  extract_->NactiLV(lv, s, LvSources{set, ix, data.matTypyPrav(), data.colCiselniky1()});
  sectionsFilled();
  option(1)->setChecked(true);
  ZobrazOddil(1);
  return true;
}

void NknForm::fitGridsToWindow() {
  // The columns may take what the grids' boxes show, less a scroll bar.
  if (extract_ && view(1)) extract_->setRoom(tw_.twips(view(1)->width()) - 350);
}

void NknForm::resizeEvent(QResizeEvent* e) {
  results::SectionWindow::resizeEvent(e);
  fitGridsToWindow();
}

void NknForm::ZobrazOddil(int k) {
  if (k < 1 || k > LvExtract::kSections) return;
  lvText_->setText(toQString(kNadpisyOddilu[k]));
  showSection(k);
}

void NknForm::NovyVyber() {
  std::string answer;
  while (true) {
    answer = ctx_.dialogs.input(kZadejLV, kVyberLV);
    if (answer.empty()) return;
    if (platform::isNumeric(answer) && platform::toLong(answer)) break;
  }
  const std::int32_t lv = *platform::toLong(answer);
  if (!store::ExistujeLV(lv, ctx_.data.sada1(), ctx_.dialogs)) return;
  lngCisloLV_ = lv;
  if (NactiLV()) option(1)->setChecked(true);
}

void NknForm::linkDoubleClicked(int k, int row, int col) {
  if (k < 1 || k > LvExtract::kSections || !linksCurrent()) return;
  const std::optional<LinkRequest> q = linkRequest(extract_->grid(k), k, row, col, extract_->links());
  if (q) results::follow(ctx_.navigator, *q, lngCisloLV_);
}

void NknForm::katUzDoubleClicked() {
  if (extract_->links().parcelStats && linksCurrent()) ctx_.navigator.openParcelStatistics();
}

void NknForm::listVlastDoubleClicked() {
  if (!extract_->links().lvSummary || !linksCurrent()) return;
  const std::string text = listVlast();
  if (!platform::isNumeric(text)) return;
  if (const auto lv = platform::toLong(text)) ctx_.navigator.openLvSummary(*lv);
}

results::PrintoutHead NknForm::printoutHead() const {
  return results::lvPrintoutHead(header_.okres, header_.obec, header_.katUz, listVlast(), header_.datumVerze);
}

void NknForm::print() {
  results::printSections(printoutHead(), lvPrintoutSections(*extract_, intTiskOddilu()), ctx_.dialogs,
                         "VypisLV" + listVlast() + ".pdf");
}

void NknForm::preview() {
  results::previewSections(printoutHead(), lvPrintoutSections(*extract_, intTiskOddilu()), ctx_.dialogs, this);
}

bool NknForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == katUz_) katUzDoubleClicked();
    if (watched == listVlast_) listVlastDoubleClicked();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velan::lv
