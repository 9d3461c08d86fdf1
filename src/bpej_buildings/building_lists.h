#pragma once
// The building list and register (frmSoupBud) and the unit list and
// register (frmSoupJed) of the loaded version, without widgets.
//
// Buildings: one row per building of the territory, named by the parcel
// that identifies it (IDENT_BUD "a", else its first parcel in table order)
// and carrying its own LV (the parcel's only when the building has none).
// A numbered building is "<part of town>,č.p.N" or ",č.e.N" as its number
// kind says; one without a number "Na parcele <parcel>" of kind "bez
// čp/če". A parcel whose building link names no building is listed as a
// parcel without a building.
//
// Units: one row per unit with a building link: "house/unit", its building
// (named as above), unit type, use, share in the building and LV. A unit in
// a building without a number shows "bez čp/če", the exchange file's own
// abbreviation for such a building ("<municipality>,č.p." with nothing
// after it would read as a number missing); a link that names no building
// shows "<municipality>,č.p.". Both have house number 0 in the key.
//
// Keys: house, unit and LV numbers as 32-bit values with ten digits, the
// parcel key with nineteen, so the text order of a key is its numeric order
// for every value. The list (intTyp 1) orders by house number, the register
// (2) by LV first. At most kRowCap rows are shown: the first ones in that
// order. A code missing from its code list leaves its cell empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "store/codelists.h"
#include "store/places.h"
#include "store/table_set.h"

namespace velan::bpej_buildings {

inline constexpr int kRowCap = 26919;
inline constexpr const char* kMocParcel = "Příliš velký počet parcel, výpis bude omezen";
inline constexpr const char* kMocJednotek = "Příliš velký počet jednotek, výpis bude omezen";

// Names of the parts of municipalities by code (the common table tt19).
using PartsOfTown = std::map<std::string, std::string, std::less<>>;
// Reads them from the store's data folder, reached afresh through `places`
// (store::Places::data()); empty when the table holds no records (an
// exchange file without parts of municipalities: the buildings are then
// named by their municipality). A table that is missing (every
// import writes it) or damaged throws store::TableError, its Czech message
// naming the file.
PartsOfTown readPartsOfTown(const store::Places& places);
// The same for a building or unit list about to open: nothing, after that
// message, when the table is missing or damaged, so that no list is filled
// with names that are not the buildings' own.
std::optional<PartsOfTown> checkedPartsOfTown(const store::Places& places, platform::Dialogs& dialogs);

// The check of the menu's building and unit commands before their list
// opens (window-dump asks the same): "Soupis budov" (intTyp 1) of a version
// without buildings, and both unit commands of a version without units,
// say so ("V daném KU nejsou budovy ", titled "Soupis budov"; "V daném KU
// nejsou jednotky ", titled "Soupis jednotek"); "Rejstřík budov" opens
// without buildings, with its captions alone. Then the parts of
// municipalities (checkedPartsOfTown). Nothing after a message.
using ListCheck = std::optional<PartsOfTown> (*)(int intTyp, const store::TableSet& set,
                                                 const store::Places& places, platform::Dialogs& dialogs);
inline constexpr const char* kNejsouBudovy = "V daném KU nejsou budovy ";
inline constexpr const char* kNejsouJednotky = "V daném KU nejsou jednotky ";
std::optional<PartsOfTown> checkedBuildingList(int intTyp, const store::TableSet& set, const store::Places& places,
                                               platform::Dialogs& dialogs);
std::optional<PartsOfTown> checkedUnitList(int intTyp, const store::TableSet& set, const store::Places& places,
                                           platform::Dialogs& dialogs);

// What the lists read besides table set 1.
struct ListSources {
  const store::TableSet& set;
  const store::CodeListCollection& lists;  // colCiselniky1
  const PartsOfTown& partsOfTown;
  std::string municipality;  // name of the chosen territory's municipality
};

// Rows written (without the caption row) and whether the cap cut the list.
struct ListFill {
  int rows = 0;
  bool capped = false;
};

// Fills the data rows of a grid set up with the window's columns (row 0
// keeps the captions); the rows come sorted.
ListFill fillBuildingList(platform::GridModel& grid, int intTyp, const ListSources& src);
ListFill fillUnitList(platform::GridModel& grid, int intTyp, const ListSources& src);

// Name of building `row` of the set: "<part>,č.p.12", "<part>,č.e.3"; empty
// when it has no number. The part of town is the municipality when the
// building's part is unknown.
std::string buildingName(const ListSources& src, int row);

// Sort keys. A number is its digits as ten digits (0 when it is not plain
// digits; more than ten digits count as the highest value).
std::string numberKey(std::string_view digits);
// A parcel key with nineteen digits, so that keys of every kind sort as
// text in their numeric order; zeros when a part is no number.
std::string parcelKey(std::string_view kind, std::string_view stem, std::string_view subdivision,
                      std::string_view part);
// Building key: (register: LV) house number, parcel key (nineteen digits).
std::string TridKlicBudovy(int intTyp, std::string_view lv, std::string_view house, std::string_view kind,
                           std::string_view stem, std::string_view subdivision, std::string_view part);
// Unit key: (register: LV) house number, unit number (the designation's
// part after "/").
std::string TridKlicJednotky(int intTyp, std::string_view lv, std::string_view house, std::string_view designation);

}  // namespace velan::bpej_buildings
