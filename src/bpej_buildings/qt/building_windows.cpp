/*
 * Holds the constructor the building and unit windows share. Each twin passes its own frame, fill
 * function and cap message. The base normalises intTyp, fills the grid once from table set 1 and
 * code list set 1, and keeps the fill's result.
 */
#include "bpej_buildings/qt/building_windows.h"

#include "bpej_buildings/frames.h"

namespace velan::bpej_buildings {

BuildingUnitWindow::BuildingUnitWindow(results::WindowContext ctx, results::ListFrameConfig config, int intTyp,
                                       const PartsOfTown& parts, Fill fill, const char* capMessage)
    : ListWindow(ctx, std::move(config)), intTyp_(normalTyp(intTyp)) {
  // header_ belongs to the ListWindow base, which is fully built before this body runs.
  const ListSources src{ctx_.data.sada1(), ctx_.data.colCiselniky1(), parts, header_.obecNazev};
  filled_ = fill(grid(), intTyp_, src);
  // Shown once, because the fill happens only here; an uncapped list shows nothing.
  if (filled_.capped) ctx_.dialogs.message(capMessage);
  gridFilled();
}

FrmSoupBud::FrmSoupBud(results::WindowContext ctx, int intTyp, const PartsOfTown& parts)
    : BuildingUnitWindow(ctx, soupBudConfig(intTyp), intTyp, parts, fillBuildingList, kMocParcel) {}

FrmSoupJed::FrmSoupJed(results::WindowContext ctx, int intTyp, const PartsOfTown& parts)
    : BuildingUnitWindow(ctx, soupJedConfig(intTyp), intTyp, parts, fillUnitList, kMocJednotek) {}

}  // namespace velan::bpej_buildings
