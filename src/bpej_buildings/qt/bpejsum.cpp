/*
 * Builds the BPEJ statistics window. The caption adds the version date to the shared BPEJ summary
 * frame. The grid is filled once, in the constructor, from table set 1. A double-click on a code
 * cell hands that code to the navigator.
 */
#include "bpej_buildings/qt/bpejsum.h"

#include "results/links.h"
#include "bpej_buildings/frames.h"
#include "platform/text.h"

namespace velan::bpej_buildings {

namespace {

results::ListFrameConfig statisticsConfig(const results::WindowContext& ctx) {
  results::ListFrameConfig c = bpejsumConfig();
  c.caption = "Výpis z katastru nemovitostí    k datu: " + ctx.data.headerTexts().datumVerze + " - statistika BPEJ";
  return c;
}

}  // namespace

Bpejsum::Bpejsum(results::WindowContext ctx) : ListWindow(ctx, statisticsConfig(ctx)) {
  // A lastRecord below 1 means set 1 has no BPEJ part rows, so the window shows the empty-answer
  // message instead of counting.
  if (ctx_.data.sada1().matTabBDP.lastRecord() < 1) {
    sayEmptyAnswer(ctx_.dialogs, kKodBPEJNeexistuje, kChybaVyberu);
  } else {
    fillBpejStatistics(grid(), countBpej(ctx_.data.sada1()), results::openedTargets(ctx_.navigator));
  }
  // Runs on both branches, so an empty window is finished the same way as a filled one.
  gridFilled();
}

void Bpejsum::linkDoubleClicked(int row, int col) {
  // Only column 1 holds codes; double-clicks elsewhere do nothing.
  if (col != 1) return;
  // bpejCodeOf yields nothing for a cell that is not a code, and such a cell opens nothing.
  if (const auto code = results::bpejCodeOf(grid().text(row, col))) ctx_.navigator.openBpejList(*code);
}

}  // namespace velan::bpej_buildings
