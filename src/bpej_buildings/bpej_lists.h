#pragma once
// The BPEJ parcel lists without widgets: the list of one territory
// (bpejForm) over table set 1 and the list of all territories (bpejFormAll)
// over the all-territory table "tt.d05".
//
// A list shows one row per BPEJ part (a parcel with two parts stands on two
// rows) of a selection: every part with a code, the parts of KN parcels, of
// ZE parcels, or the parts of one code. The selection is a tagged value, so
// a code of 0, 1 or 2 (opened from the statistics or an LV) is a code like
// any other; only a number typed at a prompt means the whole list, KN or ZE
// as BpejSelection::typed says. A part without a code is never listed. The
// parcel filter (results/parcel_filter.h, as the parcel list applies it)
// keeps a part when its parcel passes every frame of the filter dialog: the
// numbering, building or land parcels, the land kind, the land use and the
// protections of the part's parcel. Rows are sorted by their parcel key
// (all territories: by territory first); a closing row holds the number of
// rows and their total area.
//
//   const BpejSelection sel = BpejSelection::typed(*results::bpejCodeOf(answer));
//   if (!bpejPartsExist(set, sel, dialogs)) return;
//   fillBpejList(grid, set, bpejPartRows(set, sel), filter, lists, links);
//
// All territories: the table is read once, record after record; only the
// parts of the selection that pass the filter are kept. The table gives a
// part's parcel its numbering and its land use, not its land kind or its
// protections: the filter dialog of this list has no frames for those
// (results::kVyberBpejVse), and a filter that restricts them is refused
// (std::invalid_argument). A part's designation
// and key carry its own part number (díl), so parcels that differ only by
// part stay distinct. A parcel is a link only in the rows of the territory
// that is loaded; the territory code of any other row is a link that makes
// that territory current.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "results/links.h"
#include "results/parcel_filter.h"
#include "store/table_set.h"

namespace velan::bpej_buildings {

struct BpejSelection {
  enum class Kind { All, Kn, Ze, Code };
  Kind kind = Kind::All;
  std::int64_t code = 0;  // Kind::Code

  // A number typed at a prompt: 0 every part, 1 KN, 2 ZE, any other a code.
  static BpejSelection typed(std::int64_t n);
  static BpejSelection ofCode(std::int64_t code) { return {Kind::Code, code}; }
  bool operator==(const BpejSelection&) const = default;
};

// The prompts and messages of the BPEJ code.
inline constexpr const char* kZadejKodBpej = "Zadej  kód BPEJ";     // one territory, "Nový výběr"
inline constexpr const char* kZadejKodBpejVse = "Zadej kód BPEJ";   // all territories
inline constexpr const char* kVyberKoduBpej = "Výběr parcel podle kódu BPEJ";
inline constexpr const char* kChybnyKodBpej = "Chybně zadán kód BPEJ";
inline constexpr const char* kHledaniBpejVse = "Hledání parcel se zadaným kódem BPEJ ze všech katastrálních území";

// A code as typed is read by results::bpejCodeOf (links.h): the same rule
// decides which code cells are links.

// The caption and report title of a list: "Soupis parcel KN s kódy BPEJ",
// "Soupis parcel PK se zadaným kódem BPEJ  00123" ...; with " ze všech KÚ"
// after the base text for the list of all territories.
std::string bpejListCaption(const BpejSelection& sel, const results::ParcelFilter& filter, bool allTerritories);

// ---- one territory ----

// The BPEJ records (rows of matTabBDP) of a selection, in table order.
std::vector<int> bpejPartRows(const store::TableSet& set, const BpejSelection& sel);
// Whether the selection has parts; when not, the message of its kind
// ("Parcely KN v tabulce BDP neexistují ", ..., none for every part),
// titled "Chyba výběru".
bool bpejPartsExist(const store::TableSet& set, const BpejSelection& sel, platform::Dialogs& dialogs);
// The check of the menu's BPEJ list commands before the list opens
// (window-dump asks the same): a selection typed at the code prompt
// (`typedCode`; 0 every part, 1 KN, 2 ZE, else a code) and the ZE list of
// the menu must have parts (bpejPartsExist); the KN list of the menu opens
// whatever it holds (an empty one says so when it loads).
bool bpejListOpens(const store::TableSet& set, const BpejSelection& sel, bool typedCode, platform::Dialogs& dialogs);
// The message of an empty selection when a list loads: "Parcely KN
// neexistují ", "Parcely ZE neexistují ", "Kód BPEJ neexistuje "; empty for
// every part.
std::string emptySelectionMessage(const BpejSelection& sel);

struct BpejListFill {
  int rows = 0;       // listed parts
  double area = 0;    // their total area
};

// Fills the grid of bpejForm (row 0 keeps the captions): designation (link
// to the parcel), area, code, PolVZ, key; then the closing row.
BpejListFill fillBpejList(platform::GridModel& grid, const store::TableSet& set, const std::vector<int>& bdpRows,
                          const results::ParcelFilter& filter, const store::CodeListCollection& lists,
                          const results::LinkTargets& links);

// ---- all territories ----

struct AllBpejRow {
  std::string territory;    // six digits
  std::string designation;  // with its part
  std::string area, code, polvz;
  std::string key;          // territory code and parcel key
};

struct AllBpejRead {
  std::size_t matched = 0;       // records of the selection, before the filter
  std::vector<AllBpejRow> rows;  // those that passed it, sorted by key
};

// Reads the table `file` (see results/all_territory_table.h). `progress`
// gets the share read after every kProgressStep records. Throws
// results::AllTerritoryError for a damaged table.
AllBpejRead readAllTerritoryBpej(const platform::Location& file, const BpejSelection& sel,
                                 const results::ParcelFilter& filter, const store::CodeListCollection& lists,
                                 const std::function<void(double percent)>& progress = {});
// Whether the list of all territories can apply the filter (no land kind,
// no protection).
bool allTerritoriesAnswer(const results::ParcelFilter& filter);

// Fills the grid of bpejFormAll with the rows and the closing row, then
// marks the links for the territory loaded now (markAllBpejLinks).
void fillAllBpejList(platform::GridModel& grid, const AllBpejRead& read, const std::string& currentTerritory,
                     const results::LinkTargets& links);
// The links of the rows: the territory code of a row of another territory,
// the designation of a row of the current one (when the parcel window
// opens); the other cell of each pair neutral. The closing row is left.
void markAllBpejLinks(platform::GridModel& grid, const std::string& currentTerritory,
                      const results::LinkTargets& links);

}  // namespace velan::bpej_buildings
