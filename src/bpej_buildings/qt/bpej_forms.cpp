/*
 * Qt windows for the BPEJ parcel lists on top of ListWindow. BpejForm computes the part rows of
 * its selection from table set 1 and fills the grid in load(), which both the constructor and
 * "Nový výběr" run. BpejFormAll takes rows already read, fills once, and repaints its links for
 * the current territory on relink. Both pass link double-clicks to the navigator.
 */
#include "bpej_buildings/qt/bpej_forms.h"

#include <QPushButton>

#include "bpej_buildings/frames.h"
#include "bpej_buildings/qt/bpejsum.h"
#include "platform/qt/dialogs_qt.h"
#include "platform/qt/window_helpers.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/qt/frm_vyb_par.h"
#include "store/parcel_keys.h"

namespace velan::bpej_buildings {

namespace {

// One text serves as window caption and second report title: copied into one, moved into the
// other.
results::ListFrameConfig captioned(results::ListFrameConfig c, std::string caption) {
  c.caption = caption;
  c.reportTitle2 = std::move(caption);
  return c;
}

}  // namespace

BpejForm::BpejForm(results::WindowContext ctx, BpejSelection sel, results::ParcelFilter filter, AskFilter askFilter)
    : ListWindow(ctx, captioned(bpejFormConfig(), bpejListCaption(sel, filter, false))),
      sel_(sel),
      filter_(filter),
      askFilter_(std::move(askFilter)) {
  load();
}

void BpejForm::load() {
  // The caption is recomputed on each load because newChoice changes sel_ and filter_ before
  // calling it.
  const std::string caption = bpejListCaption(sel_, filter_, false);
  config_.caption = caption;
  config_.reportTitle2 = caption;
  setWindowTitle(platform::toQString(caption));
  // cmdVyber can be null, so it is tested before the button is hidden for KN and ZE selections.
  if (cmdVyber())
    cmdVyber()->setVisible(sel_.kind != BpejSelection::Kind::Kn && sel_.kind != BpejSelection::Kind::Ze);
  const platform::WaitCursor busy;
  fillHeaderBoxes();
  const std::vector<int> rows = bpejPartRows(ctx_.data.sada1(), sel_);
  // filled_ is reset so an empty selection keeps no counts from an earlier load.
  filled_ = {};
  // An empty All selection still goes through fillBpejList; any other empty selection leaves only
  // the caption row and shows a message.
  if (rows.empty() && sel_.kind != BpejSelection::Kind::All) {
    grid().setRows(1);
    sayEmptyAnswer(ctx_.dialogs, emptySelectionMessage(sel_), kChybaVyberu);
  } else {
    filled_ = fillBpejList(grid(), ctx_.data.sada1(), rows, filter_, ctx_.data.colCiselniky1(),
                           results::openedTargets(ctx_.navigator));
  }
  gridFilled();
}

void BpejForm::linkDoubleClicked(int row, int col) {
  if (col == 0 && store::JeParCis(grid().text(row, col))) ctx_.navigator.openParcel(grid().text(row, col));
}

void BpejForm::newChoice() {
  // An empty answer ends the choice with nothing changed.
  const std::string answer = ctx_.dialogs.input(kZadejKodBpej, kVyberKoduBpej);
  if (answer.empty()) return;
  const auto code = results::bpejCodeOf(answer);
  if (!code) {
    ctx_.dialogs.message(kChybnyKodBpej);
    return;
  }
  const results::ParcelFilter f =
      askFilter_ ? askFilter_() : results::askParcelFilter(results::kVyberBpej, ctx_.data.colCiselniky1(), ctx_.dialogs, this);
  if (f.cancelled()) return;
  const BpejSelection sel = BpejSelection::typed(*code);
  if (!bpejPartsExist(ctx_.data.sada1(), sel, ctx_.dialogs)) return;
  // sel_ and filter_ change only after the code, the filter and the existence check all pass, so
  // any failure leaves the window as it was.
  sel_ = sel;
  filter_ = f;
  load();
  platform::centreOnScreen(this);
}

BpejFormAll::BpejFormAll(results::WindowContext ctx, BpejSelection sel, results::ParcelFilter filter,
                         const AllBpejRead& read)
    : ListWindow(ctx, captioned(bpejFormAllConfig(), bpejListCaption(sel, filter, true))), sel_(sel) {
  // With nothing matched the window shows the message and returns without calling gridFilled.
  if (read.matched == 0) {
    sayEmptyAnswer(ctx_.dialogs, kKodBPEJNeexistuje, kChybaVyberu);
    return;
  }
  {
    const platform::WaitCursor busy;
    fillAllBpejList(grid(), read, ctx_.data.territory().currentTerritoryCode(), results::openedTargets(ctx_.navigator));
  }
  gridFilled();
}

bool BpejFormAll::relink() {
  const platform::WaitCursor busy;
  repaintInPlace([this] {
    markAllBpejLinks(grid(), ctx_.data.territory().currentTerritoryCode(), results::openedTargets(ctx_.navigator));
  });
  return true;
}

void BpejFormAll::linkDoubleClicked(int row, int col) {
  const std::string& text = grid().text(row, col);
  if (col == 0) {
    const auto code = platform::toLong(text);
    // A territory switch needs both a successful toLong and plain digits.
    if (code && platform::isDigits(text)) switchTerritory(*code);
  } else if (col == 1 && store::JeParCis(text)) {
    ctx_.navigator.openParcel(text);
  }
}

}  // namespace velan::bpej_buildings
