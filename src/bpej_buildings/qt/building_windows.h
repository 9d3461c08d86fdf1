#pragma once
// The building list and register (frmSoupBud) and the unit list and
// register (frmSoupJed) on the list-window frame: filled once when they
// open (building_lists.h) with the parts of municipalities that the opener
// read (checkedPartsOfTown: no window opens over a missing or damaged
// table); their grids link nowhere. A list cut at the row cap says so once.
#include "bpej_buildings/building_lists.h"
#include "results/qt/list_window.h"

namespace velan::bpej_buildings {

// What the two twins share: the fill at opening and the cap message.
class BuildingUnitWindow : public results::ListWindow {
  Q_OBJECT

 public:
  // intTyp as the window took it: 1 list, 2 register.
  int intTyp() const { return intTyp_; }
  const ListFill& filled() const { return filled_; }

 protected:
  using Fill = ListFill (*)(platform::GridModel&, int, const ListSources&);
  BuildingUnitWindow(results::WindowContext ctx, results::ListFrameConfig config, int intTyp,
                     const PartsOfTown& parts, Fill fill, const char* capMessage);

 private:
  int intTyp_;
  ListFill filled_;
};

class FrmSoupBud : public BuildingUnitWindow {
  Q_OBJECT

 public:
  FrmSoupBud(results::WindowContext ctx, int intTyp, const PartsOfTown& parts);
};

class FrmSoupJed : public BuildingUnitWindow {
  Q_OBJECT

 public:
  FrmSoupJed(results::WindowContext ctx, int intTyp, const PartsOfTown& parts);
};

}  // namespace velan::bpej_buildings
