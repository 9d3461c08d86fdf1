#pragma once
// The owner search over all territories (vlaFormAll) without widgets: a
// pass over the all-territory subject table "tt.d06" keeps the subjects
// whose surname (a natural person, or a joint ownership by its name when it
// has no surname) or name (a legal person) begins with the search text,
// letter case ignored; a second pass finds the joint ownerships (SJM) one
// of whose partners matched (anywhere in the file, within the partner's
// territory) and the partners that the rows need; a third one, only when
// needed, the partners that lay before their joint ownership. Each kept
// subject that owns something gives one row (territory, name and address,
// kind, RČ/IČO): a joint ownership once, a partner who owns in their own
// right too, one who owns only through the joint ownership not. Rows are
// in Czech alphabetical order of the name, then by territory.
//
// Only the matching records and the joint ownerships and partners they
// lead to are kept, so memory follows the hits, not the file; progress is
// reported after every kProgressStep records (each pass a share of it).
//
//   const AllOwnerSearch found = searchAllTerritories(file, "nov", progress);
//   for (const AllOwnerRow& r : found.rows) ...
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "results/links.h"
#include "results/list_frame.h"
#include "results/window_context.h"

namespace velan::owners {

// One row of the result.
struct AllOwnerRow {
  std::string territory;  // six-digit code
  std::string name;       // name and address as shown
  std::string kind;       // "OFO", "OPO" or "SJM"
  std::string identity;   // RČ with "/" or IČO of eight digits with "-" and its supplement
  std::string lvs;        // the LVs of its ownerships, ";"-joined
  std::string key;        // sort key: the name key and the territory code
  std::string searchKey;  // what the owner list of its territory searches by name
};

struct AllOwnerSearch {
  std::vector<AllOwnerRow> rows;
  // Records that matched, and joint ownerships found through a matching
  // partner (before owners of nothing were left out).
  std::size_t matched = 0;
};

// The search (`text` as typed; an empty text matches every subject).
// Throws results::AllTerritoryError for a damaged table.
AllOwnerSearch searchAllTerritories(const platform::Location& file, std::string_view text,
                                    const std::function<void(double percent)>& progress = {});

// The search as the command runs it: the all-territory subject table of
// `version` (allTerritoryVersion) of the store of `data`, read through the
// local copy when the store lies elsewhere. A damaged or missing table
// shows its message; nothing found shows "Neexistuje vlastník tohoto jména"
// (titled "Chyba výběru"); both give nullopt.
// `fromState` gets the data folder the table is read from (see
// results::readAllTerritoryTable).
std::optional<AllOwnerSearch> checkedAllTerritorySearch(const results::DataView& data, const std::string& version,
                                                        std::string_view text, platform::Dialogs& dialogs,
                                                        const std::function<void(double percent)>& progress = {},
                                                        const std::function<void(const platform::Folder&)>& fromState = {});

// Grid columns of the window.
namespace vlaall {
inline constexpr int POCET = 0, KU = 1, LV = 2, PORADI = 3, JMENO = 4, CHAR = 5, DRUH_LV = 6, PODIL = 7,
                     RC_ICO = 8, POSL_ZMENA = 9, KLIC = 10;
}

inline constexpr const char* kVlaFormAllCaption = "Hledání vlastníků podle příjmení ze všech KÚ";
inline constexpr const char* kHledaniVsechKU = "Hledání vlastníků ze všech katastrálních území";

results::ListFrameConfig vlaFormAllConfig();

// Fills the grid (set up by the frame) with the rows in their order.
void fillAllOwners(platform::GridModel& grid, const AllOwnerSearch& found, const std::string& currentTerritory,
                   const results::LinkTargets& targets);
// Paints the links for the territory loaded now: a territory code of
// another territory; name and RČ/IČO (when there is one) of the current
// territory's rows, and only when the owner list opens.
void markAllOwnerLinks(platform::GridModel& grid, const std::string& currentTerritory,
                       const results::LinkTargets& targets);

}  // namespace velan::owners
