#pragma once
// The five windows of the BPEJ, building and unit lists as descriptions of
// the list-window frame (results/list_frame.h): their columns, header boxes
// and labels, fonts, layout, column search, export, report header and the
// "Nový výběr" button. Each window's caption and second report title follow
// its query and are set by the window.
//
//   window       header boxes                search  export  report header      opened
//   bpejForm     district, municipality,     full    rows    common             menu, or a slot
//                territory (link), date
//   bpejsum      the same                    simple  none    common             menu
//   bpejFormAll  district, store's newest    full    none    newest date,       menu
//                date                                        district only
//   frmSoupBud   district, municipality,     full    rows    common, stretch    menu
//                territory (link), date                      column 1
//   frmSoupJed   the same                    full    rows    common, stretch    menu
//                                                            column 2
#include "results/list_frame.h"

namespace velan::bpej_buildings {

// The BPEJ parcel list: parcel (link), area, BPEJ code, PolVZ, hidden key.
results::ListFrameConfig bpejFormConfig();
// The BPEJ statistics: row number (fixed column), code (link), count, area.
results::ListFrameConfig bpejsumConfig();
// The all-territory BPEJ parcel list: territory, parcel, area, code, PolVZ,
// hidden key.
results::ListFrameConfig bpejFormAllConfig();
// The building list (intTyp 1) or register (2; any other value is the list):
// building, number kind, parcel, use, LV, hidden key.
results::ListFrameConfig soupBudConfig(int intTyp);
// The unit list (1) or register (2): unit, building, unit type, use, share,
// LV, hidden key.
results::ListFrameConfig soupJedConfig(int intTyp);

// intTyp as the building and unit windows take it: 2 stays, anything else
// is 1.
int normalTyp(int intTyp);

}  // namespace velan::bpej_buildings
