/*
 * Builds the building and unit lists from table set 1 without any widget. Each fill function turns
 * table rows into Row records of display cells plus a sort key, and writeRows sorts them, caps
 * them at kRowCap and writes them into the grid with the key in its last column. The keys are text
 * made of fixed-width digit runs from numberKey and parcelKey, so comparing them as strings orders
 * them numerically. Before a list opens, checkedBuildingList or checkedUnitList decides whether it
 * may open and reads the parts of municipalities, which buildingName later reads through
 * ListSources.
 */
#include "bpej_buildings/building_lists.h"

#include <algorithm>
#include <vector>

#include "platform/file_messages.h"
#include "platform/resolve.h"
#include "platform/text.h"
#include "store/columns.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/parcel_keys.h"
#include "store/store_layout.h"
#include "store/table.h"

namespace velan::bpej_buildings {

namespace {

using Bud = store::col::BUD;
using Jed = store::col::JED;
using Par = store::col::PAR;

// The caption of a code of list `name`; empty when the list or the code is
// missing.
std::string caption(const store::CodeListCollection& lists, std::string_view name, std::string_view code) {
  const store::CodeList* list = lists.find(name);
  const std::string* text = list ? list->find(code) : nullptr;
  return text ? *text : std::string();
}

// A row of a list: its cells and its sort key.
struct Row {
  std::vector<std::string> cells;
  std::string key;
};

// The rows sorted by key (equal keys keep their table order), the first
// kRowCap of them written into the grid from row 1.
ListFill writeRows(platform::GridModel& grid, std::vector<Row>& rows) {
  // Sorting happens before the cap, so the cap keeps the lowest keys; stable_sort keeps equal keys
  // in build order, which for buildings is the order of their first linked parcel.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
  ListFill fill;
  // Example: 30000 rows give capped true and 26919 written rows; exactly 26919 rows are not
  // capped.
  fill.capped = rows.size() > static_cast<std::size_t>(kRowCap);
  fill.rows = fill.capped ? kRowCap : static_cast<int>(rows.size());
  // Redraw is off during the bulk writes and then set back to what it was before, not forced on.
  const bool redraw = grid.redraw();
  grid.setRedraw(false);
  // The grid is first cut to the caption row, then grown to the written rows plus the caption row.
  grid.setRows(1);
  grid.setRows(fill.rows + 1);
  // The key always goes into the last grid column and the cells fill columns from 0, so the
  // window's column list has to end with the hidden key column.
  const int keyColumn = grid.cols() - 1;
  for (int r = 0; r < fill.rows; ++r) {
    Row& row = rows[static_cast<std::size_t>(r)];
    // Cells and key are moved out, so `rows` holds emptied strings after the call.
    for (std::size_t c = 0; c < row.cells.size(); ++c) grid.setText(r + 1, static_cast<int>(c), std::move(row.cells[c]));
    grid.setText(r + 1, keyColumn, std::move(row.key));
  }
  grid.setRedraw(redraw);
  return fill;
}

std::string padded(std::string_view digits, std::size_t width) {
  // Zeros are added on the left only; a string as long as width or longer comes back unchanged.
  // Example: padded("42", 5) is "00042".
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + std::string(digits);
}


// An LV cell that names an LV (not empty, not 0).
bool hasLv(const std::string& lv) { return !lv.empty() && lv != "0"; }

}  // namespace

// Any exception from ParKlic makes the key "0", padded to nineteen zeros, so an unreadable parcel
// sorts first among parcels with the same house key instead of stopping the fill.
std::string parcelKey(std::string_view kind, std::string_view stem, std::string_view subdivision,
                      std::string_view part) {
  std::string key;
  try {
    key = store::ParKlic(kind, stem, subdivision, part);
  } catch (const std::exception&) {
    key = "0";
  }
  return padded(key, 19);
}

PartsOfTown readPartsOfTown(const store::Places& places) {
  PartsOfTown parts;
  // The store reached afresh, as every command reaches it.
  platform::Folder data;
  try {
    // A FileError from reaching the data folder is rethrown as TableError, so callers catch one
    // exception type.
    data = places.data();
  } catch (const platform::FileError& e) {
    throw store::TableError(e.what());
  }
  const platform::Location file = store::commonTablePath(data.here(), store::table_no::CASOBC);
  if (!platform::fileExists(file)) throw store::TableError(platform::missingFileText(file));
  store::Table t;
  if (!store::readTableFile(file, t)) return parts;
  using C = store::col::CASOBC;
  // Records run from 1 to lastRecord; a code that appears twice keeps its first name, since
  // emplace does not overwrite.
  for (int r = 1; r <= t.lastRecord(); ++r) parts.emplace(t.get(C::KOD, r), t.get(C::NAZEV, r));
  return parts;
}

std::optional<PartsOfTown> checkedPartsOfTown(const store::Places& places, platform::Dialogs& dialogs) {
  try {
    return readPartsOfTown(places);
  } catch (const store::TableError& e) {
    dialogs.message(e.what());
    return std::nullopt;
  }
}

std::optional<PartsOfTown> checkedBuildingList(int intTyp, const store::TableSet& set, const store::Places& places,
                                               platform::Dialogs& dialogs) {
  // The register (intTyp 2) skips the no-buildings check; every other intTyp is checked.
  if (intTyp != 2 && set.matTabBUD.lastRecord() < 1) {
    dialogs.message(kNejsouBudovy, "Soupis budov");
    return std::nullopt;
  }
  return checkedPartsOfTown(places, dialogs);
}

// intTyp is ignored: both unit commands need at least one unit.
std::optional<PartsOfTown> checkedUnitList(int /*intTyp*/, const store::TableSet& set, const store::Places& places,
                                           platform::Dialogs& dialogs) {
  if (set.matTabJED.lastRecord() < 1) {
    dialogs.message(kNejsouJednotky, "Soupis jednotek");
    return std::nullopt;
  }
  return checkedPartsOfTown(places, dialogs);
}

std::string numberKey(std::string_view digits) {
  // Examples: " 0042 " gives "0000000042"; "000" strips to nothing and pads to ten zeros;
  // "12345678901" has eleven significant digits and gives ten nines; "12a" gives ten zeros.
  const std::string d = platform::trim(digits);
  if (d.empty() || !platform::isDigits(d)) return std::string(10, '0');
  // find_first_not_of gives npos for an all-zero string; min turns that into the end, leaving an
  // empty value.
  const std::size_t first = std::min(d.find_first_not_of('0'), d.size());
  const std::string_view value = std::string_view(d).substr(first);
  if (value.size() > 10) return std::string(10, '9');
  return padded(value, 10);
}

std::string TridKlicBudovy(int intTyp, std::string_view lv, std::string_view house, std::string_view kind,
                           std::string_view stem, std::string_view subdivision, std::string_view part) {
  // Example: register, LV "5", house "12" gives "0000000005", "0000000012" and the nineteen-digit
  // parcel key, 39 characters; the list leaves out the LV part and has 29.
  std::string key = intTyp == 2 ? numberKey(lv) : std::string();
  return key + numberKey(house) + parcelKey(kind, stem, subdivision, part);
}

std::string TridKlicJednotky(int intTyp, std::string_view lv, std::string_view house, std::string_view designation) {
  // Only the part after the first "/" is the unit; no slash gives an empty unit and a zero unit
  // key. Example: "12/3" with house "12" gives "0000000012" then "0000000003".
  const std::size_t slash = designation.find('/');
  const std::string_view unit = slash == std::string_view::npos ? std::string_view() : designation.substr(slash + 1);
  std::string key = intTyp == 2 ? numberKey(lv) : std::string();
  return key + numberKey(house) + numberKey(unit);
}

std::string buildingName(const ListSources& src, int row) {
  const store::Table& bud = src.set.matTabBUD;
  const std::string& number = bud.get(Bud::CISLO_DOMOVNI, row);
  if (number.empty()) return {};
  const auto part = src.partsOfTown.find(bud.get(Bud::CAOBCE_KOD, row));
  // The municipality is used both when the code is not in the map and when its name is empty.
  const std::string& place = part != src.partsOfTown.end() && !part->second.empty() ? part->second : src.municipality;
  // Number kind "2" gives ",č.e."; any other value, empty included, gives ",č.p.".
  return place + (bud.get(Bud::TYPBUD_KOD, row) == "2" ? ",č.e." : ",č.p.") + number;
}

ListFill fillBuildingList(platform::GridModel& grid, int intTyp, const ListSources& src) {
  const store::Table& par = src.set.matTabPAR;
  const store::Table& bud = src.set.matTabBUD;
  const int buildings = bud.lastRecord();
  // The parcel of each building: the one that identifies it, else its first.
  std::vector<int> parcelOf(static_cast<std::size_t>(std::max(buildings, 0)) + 1, 0);
  // A building enters `order` at its first linked parcel, so only buildings some parcel links to
  // get a row; each parcel whose link resolves to no building is stored as its negated row.
  std::vector<int> order;  // buildings, and parcels of unknown buildings (negative)
  for (int p = 1; p <= par.lastRecord(); ++p) {
    const std::string& link = par.get(Par::RADEK_BUD, p);
    if (link.empty()) continue;
    const int b = store::linkRow(link, buildings);
    if (b == 0) {
      order.push_back(-p);
      continue;
    }
    int& chosen = parcelOf[static_cast<std::size_t>(b)];
    if (chosen == 0) order.push_back(b);
    // The first parcel is taken, then replaced by a later one with IDENT_BUD "a" while the current
    // one is not "a", so the first "a" parcel in table order wins.
    if (chosen == 0 || (par.get(Par::IDENT_BUD, p) == "a" && par.get(Par::IDENT_BUD, chosen) != "a")) chosen = p;
  }

  std::vector<Row> rows;
  rows.reserve(order.size());
  for (const int item : order) {
    const int b = item > 0 ? item : 0;
    // Positive items are building rows and take their chosen parcel; negative items are the parcel
    // row itself, with b 0.
    const int p = item > 0 ? parcelOf[static_cast<std::size_t>(item)] : -item;
    const std::string kind = store::DruhCislaPar(par, p);
    const std::string& stem = par.get(Par::KMENOVE_CISLO_PAR, p);
    const std::string& sub = par.get(Par::PODDELENI_CISLA_PAR, p);
    const std::string& part = par.get(Par::DIL_PARCELY, p);
    const std::string designation = store::ParCisText(kind, stem, sub, part);
    const std::string house = b ? bud.get(Bud::CISLO_DOMOVNI, b) : std::string();
    std::string lv = b ? bud.get(Bud::CISLO_LV, b) : std::string();
    // The building's LV is kept unless it is empty or "0"; a parcel without a building always
    // takes its own.
    if (!hasLv(lv)) lv = par.get(Par::CISLO_LV, p);

    std::string use = b ? caption(src.lists, "ZPVYBU", bud.get(Bud::ZPVYBU_KOD, b)) : std::string();
    if (use.empty()) use = caption(src.lists, "ZPVYPO", par.get(Par::ZPVYPA_KOD, p));
    // For parcel kinds "8" and "9" the use column shows the KATUZE_KOD_PUV value instead of either
    // caption.
    if (kind == "8" || kind == "9") use = par.get(Par::KATUZE_KOD_PUV, p);

    Row row;
    row.key = TridKlicBudovy(intTyp, lv, house, kind, stem, sub, part);
    // An empty house number covers both a parcel without a building and a building without a
    // number: both get the "Na parcele" row and a zero house key.
    if (!house.empty()) {
      row.cells = {buildingName(src, b), bud.get(Bud::TYPBUD_KOD, b) == "2" ? "č.e." : "č.p."};
    } else {
      row.cells = {"Na parcele " + designation, "bez čp/če"};
    }
    row.cells.push_back(designation);
    row.cells.push_back(std::move(use));
    row.cells.push_back(std::move(lv));
    rows.push_back(std::move(row));
  }
  return writeRows(grid, rows);
}

ListFill fillUnitList(platform::GridModel& grid, int intTyp, const ListSources& src) {
  const store::Table& jed = src.set.matTabJED;
  const store::Table& bud = src.set.matTabBUD;
  std::vector<Row> rows;
  for (int u = 1; u <= jed.lastRecord(); ++u) {
    const std::string& link = jed.get(Jed::RADEK_BUD, u);
    if (link.empty()) continue;
    const int b = store::linkRow(link, bud.lastRecord());
    const std::string house = b ? bud.get(Bud::CISLO_DOMOVNI, b) : std::string();
    const std::string designation = store::CisloJednotky(src.set, u);
    const std::string& lv = jed.get(Jed::CISLO_LV, u);

    std::string building;
    // A link to no building has an empty house number too, so its key sorts with zero house number
    // like a building without one.
    if (!b) building = src.municipality + ",č.p.";  // a link to no building
    else if (house.empty()) building = "bez čp/če";
    else building = buildingName(src, b);

    Row row;
    row.key = TridKlicJednotky(intTyp, lv, house, designation);
    // Six cells: designation, building, type caption, use caption, share as numerator/denominator
    // and LV; the key goes to the last column.
    row.cells = {designation,
                 std::move(building),
                 caption(src.lists, "TYPJED", jed.get(Jed::TYPJED_KOD, u)),
                 caption(src.lists, "ZPVYJE", jed.get(Jed::ZPVYJE_KOD, u)),
                 jed.get(Jed::PODIL_CITATEL, u) + "/" + jed.get(Jed::PODIL_JMENOVATEL, u),
                 lv};
    rows.push_back(std::move(row));
  }
  return writeRows(grid, rows);
}

}  // namespace velan::bpej_buildings
