/*
 * Lays out the parcel window on the list frame: the LV box, the designation, four boxes on the
 * left and four on the right, with the owner grid below. NajdiParcelu looks up a designation in
 * table set 1 through parcelInfo, refreshes the header and the caption, fills the boxes and the
 * owner grid, and reports a missing parcel. fitBoxes widens the boxes to their texts after each
 * fill. NovyVyber asks through askDesignation, which the constructor sets to the parcel number
 * dialog in search mode, and refills the window in place.
 */
#include "parcels/qt/p_form.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "parcels/qt/frm_par_cis.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/values.h"
#include "results/qt/section_window.h"
#include "session/shared_checks.h"
#include "store/parcel_lookup.h"

namespace velan::parcels {

using platform::fromQString;
using platform::toQString;

// Frame positions are in twips; only column 0 is treated as text, and the grid search is not reset
// on a fill.
results::ListFrameConfig PForm::config() {
  results::ListFrameConfig c;
  c.formName = "pForm";
  c.caption = "Hledání podle parcelního čísla k datu ";
  c.captions = kOwnerCaptions;
  c.widths = kOwnerWidths;
  c.textColumns = {0};  // RČ/IČO
  c.labels.datum.clear();  // the date stands in the caption; the LV box takes its place
  c.resetSearchOnFill = false;
  c.stretchColumn = 3;
  c.newChoice = true;
  results::FramePlaces& p = c.places;
  p.gridLeft = 240;
  p.gridTop = 3360;
  p.gridHeight = 3372;
  p.buttonTop = 6840;
  p.tisk = {240, 1095};
  p.nahled = {1560, 1095};
  p.vyber = {2880, 1215};
  p.storno = {7440, 1095};
  return c;
}

PForm::PForm(results::WindowContext ctx, std::string strCisloParcely, QWidget* parent)
    : results::ListWindow(ctx, config(), parent), strCisloParcely_(std::move(strCisloParcely)) {
  // The LV box stands where the date box would, and is painted as a link only when the navigator
  // can open an LV extract.
  label("List vlastnictví  ", 4440, 720, 1332, 252, true);
  listVlast_ = box(5880, 720, 1092, 288, true);
  results::paintLinkBox(listVlast_, ctx_.navigator.opens(results::LinkTarget::Lv));
  onDoubleClick(listVlast_, [this] { listVlastDoubleClicked(); });
  lineToGrid(1200);

  QLabel* parCis = label("Informace o parcele číslo: ", 360, 1440, 2052, 252);
  parCis->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  parCisTxt_ = new QLineEdit(this);
  parCisTxt_->setFrame(false);
  place(parCisTxt_, 2640, 1440, 1572, 288);
  const auto left = [&](const char* text, double top) {
    label(text, 360, top, 1212, 252);
    return box(1680, top, 1932, 288);
  };
  const auto right = [&](const char* text, double top) {
    rightLabels_.push_back(label(text, 3960, top, 1812, 252, true));
    return box(5880, top, 2532, 288, true);
  };
  cPop_ = left("Číslo popisné  ", 1920);
  vymera_ = left("Výměra  ", 2280);
  dPoz_ = left("Druh pozemku  ", 2640);
  ochrana_ = left("Ochrana  ", 3000);
  vyuziti_ = right("Využití  ", 1920);
  polVZ_ = right("Položka výkazu změn  ", 2280);
  text7_ = right("Vlastnický vztah  ", 2640);
  mapa_ = right("List mapy  ", 3000);

  askDesignation = [this] {
    const store::TableSet& set = ctx_.data.sada1();
    platform::Dialogs& dialogs = ctx_.dialogs;
    // Mode 0 is the search. The existence check captures set and dialogs by reference, which holds
    // because the modal dialog runs entirely within this call.
    return FrmParCis::ask(
        0, dialogs, [&set, &dialogs](const std::string& d) { return ui::ExistujeParcela(d, set, dialogs); }, this);
  };
  // A parcel that is not found: said, an empty answer.
  if (!NajdiParcelu(strCisloParcely_)) markEmptyAnswer();
}

bool PForm::NajdiParcelu(const std::string& designation) {
  const results::DataView& data = ctx_.data;
  info_ = parcelInfo(designation, data.sada1(), data.indexes1(), data.matTypyPrav(), data.colCiselniky1());
  // The header and the caption name the data shown now (a window that
  // outlived a change of territory shows a parcel of the territory loaded
  // now).
  fillHeaderBoxes();
  // The caption is composed from the frame config, the header just refreshed and the territory
  // loaded now.
  setWindowTitle(toQString(results::frameCaption(ListWindow::config(), header(), data.territory())));
  results::setBoxText(parCisTxt_, designation);
  // A parcel that is not found leaves nothing of the previous one.
  showBoxes();
  fillOwnerGrid(grid(), info_, results::openedTargets(ctx_.navigator));
  gridFilled();
  if (info_.found) return true;
  ctx_.dialogs.message(store::kNeexistujeParcela, store::kChybaVyberu);
  return false;
}

void PForm::showBoxes() {
  const ParcelBoxes& b = info_.boxes;
  results::setBoxText(listVlast_, info_.lv);
  // Pairs each box with its info field so that one loop writes them all.
  const std::pair<QLineEdit*, const std::string*> boxes[] = {
      {cPop_, &b.cPop},     {vymera_, &b.vymera}, {dPoz_, &b.dPoz},   {ochrana_, &b.ochrana},
      {vyuziti_, &b.vyuziti}, {polVZ_, &b.polVZ}, {text7_, &b.text7}, {mapa_, &b.mapa}};
  for (const auto& [box, text] : boxes) results::setBoxText(box, *text);
  fitBoxes();
}

void PForm::fitBoxes() {
  // Starts from the designed width and takes the largest width any box's text needs, in twips, so
  // boxes never shrink below their design. For example, with a design of 1932 and needs of 1500
  // and 2400, the result is 2400.
  const auto widest = [this](std::initializer_list<QLineEdit*> boxes, double designed) {
    double w = designed;
    for (const QLineEdit* b : boxes) w = std::max(w, tw_.twips(results::boxWidthFor(b)));
    return w;
  };
  const double left = widest({cPop_, vymera_, dPoz_, ochrana_}, 1932);
  const double right = widest({vyuziti_, polVZ_, text7_, mapa_}, 2532);
  for (QLineEdit* b : {cPop_, vymera_, dPoz_, ochrana_}) replace(b, 1680, left);
  // The right-hand boxes keep their right edge (the territory box's); their
  // labels move left with them.
  for (QLineEdit* b : {vyuziti_, polVZ_, text7_, mapa_}) replace(b, 5880 + 2532 - right, right);
  for (QWidget* l : rightLabels_) replace(l, 3960 - (right - 2532), 1812);
  replace(parCisTxt_, 2640, widest({parCisTxt_}, 1572));
  // The combined growth of both columns; with left 2232 and right 2832 this is 300+300=600 twips.
  setMinimumShift(left - 1932 + right - 2532);
}

void PForm::NovyVyber() {
  const std::string designation = askDesignation ? askDesignation() : std::string();
  // An empty designation, from a cancel or a missing asker, leaves the window unchanged.
  if (designation.empty()) return;
  strCisloParcely_ = designation;
  const platform::WaitCursor busy;
  // strCisloParcely_ is updated even if the lookup fails; the return value is ignored because
  // NajdiParcelu has already shown the message.
  NajdiParcelu(designation);
}

void PForm::linkDoubleClicked(int row, int col) {
  if (const auto q = ownerLink(grid(), row, col)) results::follow(ctx_.navigator, *q);
}

void PForm::listVlastDoubleClicked() {
  // Nothing opens when the navigator cannot open LVs, when the box text is not numeric, or when
  // linksCurrent() is false.
  if (!ctx_.navigator.opens(results::LinkTarget::Lv)) return;
  const std::string text = fromQString(listVlast_->text());
  if (!platform::isNumeric(text) || !linksCurrent()) return;
  // If toLong yields no value, nothing opens.
  if (const auto lv = platform::toLong(text)) ctx_.navigator.openLv(*lv);
}

std::vector<std::pair<std::string, std::string>> PForm::ownTexts() const {
  // These names key the box texts that are returned to the frame.
  const std::pair<const char*, QLineEdit*> boxes[] = {
      {"ListVlast", listVlast_}, {"ParCisTxt", parCisTxt_}, {"cPop", cPop_},     {"Vymera", vymera_},
      {"dPoz", dPoz_},           {"Ochrana", ochrana_},     {"Vyuziti", vyuziti_}, {"PolVZ", polVZ_},
      {"Text7", text7_},         {"Mapa", mapa_}};
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, box] : boxes) out.emplace_back(name, fromQString(box->text()));
  return out;
}

results::FrameReport PForm::report() const {
  results::FrameReport r = ListWindow::report();
  ParcelReportTexts t;
  t.parCis = fromQString(parCisTxt_->text());
  t.lv = fromQString(listVlast_->text());
  t.boxes = {fromQString(cPop_->text()),    fromQString(vymera_->text()), fromQString(dPoz_->text()),
             fromQString(ochrana_->text()), fromQString(vyuziti_->text()), fromQString(polVZ_->text()),
             fromQString(text7_->text()),   fromQString(mapa_->text())};
  // The texts are copied into the lambda, so the body shows the boxes as they were when report()
  // was called; the owner table instead reads the grid by reference at the time the writer runs.
  r.body = [t](report::ReportWriter& w, double pw) { writeParcelBlocks(w, pw, t); };
  const platform::GridModel& g = grid();
  r.table = [&g](report::ReportWriter& w, double) { writeOwnerTable(w, g); };
  return r;
}

}  // namespace velan::parcels
