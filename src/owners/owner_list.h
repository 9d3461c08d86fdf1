#pragma once
// The owner list (vlaForm) without widgets: owners of the loaded territory
// by surname or name (mode 1), by birth number or IČO (mode 2), the list
// per LV (mode 3) and the register (mode 4). One grid row for each owner
// and each of its ownership entries: LV (a link to the LV extract), the
// name and address (a natural person surname first), the kind ("SJM" for a
// joint ownership of spouses), RČ/IČO, the share (a section-A right that is
// no ownership shows its right type instead), the proceeding, and the
// hidden sort key: the name key and the LV, or in mode 3 the LV and the
// name key.
//
//   auto s = checkedOwnerSearch(1, "nov", ctx.data, ctx.dialogs);  // message when none
//   if (s) fillOwnerList(grid, *s, ctx.data.sada1(), ctx.data.matTypyPrav(), targets);
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "results/links.h"
#include "results/list_frame.h"
#include "results/window_context.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::owners {

// The modes of the owner list.
inline constexpr int kPodleJmena = 1, kPodleRC = 2, kSeznam = 3, kRejstrik = 4;

// The prompts of the searches by surname and by birth number or IČO.
inline constexpr const char* kZadejPrijmeni = "Zadej příjmení vlastníka (nájemce)";
inline constexpr const char* kVyberPrijmeni = "Výběr dat KN podle příjmení";
inline constexpr const char* kZadejRC = "Zadej rodné číslo ";
inline constexpr const char* kVyberRC = "Výběr dat KN podle RČ";

// Grid columns.
namespace vla {
inline constexpr int LV = 0, PORADI = 1, JMENO = 2, CHAR = 3, RC_ICO = 4, DRUH_LV = 5, PODIL = 6, POL_VZ = 7,
                     POSL_ZMENA = 8, KLIC = 9;
}


// The caption and the report's second title of a mode (empty for any
// other value).
std::string vlaFormTitle(int mode);
// The window's frame: columns, header boxes, buttons ("Nový výběr" in modes
// 1 and 2), report and export.
results::ListFrameConfig vlaFormConfig(int mode);

// The result of an owner search: owner rows and their ownership rows as
// the store's owner search gives them (store/owners.h).
struct OwnerSearch {
  int mode = kRejstrik;
  std::string key;  // mode 1 the beginning of a name; mode 2 RČ/IČO without "/"
  store::Table owners, ownerships;
  bool found() const;
};

// The search of a mode over table set 1; modes 3 and 4 take every subject.
OwnerSearch searchOwners(int mode, std::string key, const store::TableSet& set, const store::LvIndexes& ix);
// The same after the check of its mode: nothing found shows "Neexistuje
// vlastník s tímto rodným číslem" (mode 2) or, in the other modes, also
// when no one found owns anything, "Neexistuje vlastník tohoto jména"
// (titled "Chyba výběru"), and gives nullopt.
std::optional<OwnerSearch> checkedOwnerSearch(int mode, std::string key, const results::DataView& data,
                                              platform::Dialogs& dialogs);

// Fills the grid (set up by the frame) with the rows of a search in the
// order of the sort key: the name in Czech alphabetical order (letter case
// ignored), then the LV as a number (mode 3 the LV first); LV cells are
// links when the LV extract opens. Only mode 2 lists an owner without
// ownership entries.
void fillOwnerList(platform::GridModel& grid, const OwnerSearch& s, const store::TableSet& set,
                   const store::Table& matTypyPrav, const results::LinkTargets& targets);

}  // namespace velan::owners
