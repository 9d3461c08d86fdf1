/*
 * Opens the listed-parcel window: it first reports the list entries that were left out, then fills
 * the grid from table set 1 with the matched parcel indices under a wait cursor, and warns when
 * the row cap cut the list. The report and the link handling both work from the grid filled here.
 */
#include "parcels/qt/frm_par_xls.h"

#include "platform/qt/window_helpers.h"
#include "results/parcel_row.h"

namespace velan::parcels {

FrmParXls::FrmParXls(results::WindowContext ctx, const ParcelListMatch& match, QWidget* parent)
    : ListWindow(ctx, parXlsConfig(), parent) {
  // What was left out is said first; a list that names no parcel has said
  // all there is (an empty answer).
  const std::string said = listMessage(match);
  // A message together with a list that names no parcel makes the window an empty answer, and the
  // grid is never filled.
  if (!said.empty() && !namesParcels(match)) {
    sayEmptyAnswer(ctx_.dialogs, said);
    return;
  }
  if (!said.empty()) ctx_.dialogs.message(said);
  const std::vector<int>& lngParcelyXls = match.lngParcelyXls;
  ListedParcelsFill done;
  {
    // Scoped so the wait cursor ends before the cap message box appears.
    const platform::WaitCursor busy;
    done = fillListedParcels(grid(), ctx_.data.sada1(), ctx_.data.indexes1(), ctx_.data.colCiselniky1(),
                             ctx_.data.matTypyPrav(), lngParcelyXls, results::openedTargets(ctx_.navigator));
    gridFilled();
  }
  if (done.capped) ctx_.dialogs.message(results::kOmezeniParcel, results::kOmezeniParcelTitle);
}

results::FrameReport FrmParXls::report() const {
  results::FrameReport r = ListWindow::report();
  const platform::GridModel* g = &grid();
  // Captures a pointer to the grid, so the table is drawn from the grid's contents at the time the
  // writer runs.
  r.table = [g](report::ReportWriter& w, double) { listedParcelsTable(w, *g); };
  return r;
}

void FrmParXls::linkDoubleClicked(int row, int col) {
  results::followParcelLink(ctx_.navigator, grid(), row, col);
}

}  // namespace velan::parcels
