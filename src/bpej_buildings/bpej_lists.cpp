/*
 * Builds the BPEJ part lists: one territory from the BDP and PAR tables of a table set, and all
 * territories from a streamed table file. SelectionTest decides whether a part belongs to the
 * selection. bpejPartRows gathers matching BDP rows, and bpejPartsExist and bpejListOpens gate
 * opening a list with a message. fillBpejList joins each part to its PAR record, applies the
 * parcel filter, sorts by parcel key and writes the grid with a closing row. readAllTerritoryBpej
 * rebuilds each parcel number from the record's own fields and sorts by territory then key.
 * fillAllBpejList writes those rows, and markAllBpejLinks can mark them again for another current
 * territory.
 */
#include "bpej_buildings/bpej_lists.h"

#include <algorithm>
#include <stdexcept>

#include "bpej_buildings/bpej_statistics.h"
#include "bpej_buildings/building_lists.h"
#include "platform/text.h"
#include "platform/values.h"
#include "results/all_territory_table.h"
#include "results/parcel_row.h"
#include "store/columns.h"
#include "store/parcel_keys.h"
#include "store/parcel_lookup.h"

namespace velan::bpej_buildings {

namespace {

using Bdp = store::col::BDP;
using Par = store::col::PAR;
using Kind = BpejSelection::Kind;

// Title of every message bpejPartsExist shows.
constexpr const char* kChybaVyberu = "Chyba výběru";

// The parcel type of a BDP record: the first item of its parcel data.
std::string_view parcelType(std::string_view parcelData) { return parcelData.substr(0, parcelData.find(';')); }

// Whether a part belongs to a selection, by its parcel type and code. A
// code matches its five-digit form at once, any other form by its value.
class SelectionTest {
 public:
  // Both forms of the code are made once, so the per-record test formats nothing: code 123 gives
  // number_ "123" and text_ "00123".
  explicit SelectionTest(const BpejSelection& sel)
      : sel_(sel), number_(std::to_string(sel.code)), text_(bpejCodeText(sel.code)) {}
  bool operator()(std::string_view type, std::string_view code) const {
    switch (sel_.kind) {
      case Kind::All: return true;
      case Kind::Kn: return type == "PKN";
      case Kind::Ze: return type == "PZE";
      // A five-character cell must equal text_ exactly and skips the value comparison. Any other
      // length goes to store::stejnyKodBPEJ against the plain number, e.g. cell "123" against
      // "123".
      case Kind::Code:
        if (sel_.code < 0) return false;
        return code == text_ || (code.size() != 5 && store::stejnyKodBPEJ(code, number_));
    }
    // Reached only for a kind value outside the enumeration.
    return false;
  }

 private:
  BpejSelection sel_;
  std::string number_, text_;
};

// A numbering kind that is not a number counts as 0.
int kindNumber(const std::string& kind) { return platform::toLong(kind).value_or(0); }

// Row `count` + 1 of a grid whose data rows end at `count`: the number of
// rows under `countCol` and the total area under `areaCol`.
void writeClosingRow(platform::GridModel& grid, int count, double area, int countCol, int areaCol) {
  // Row 0 holds captions, rows 1..count data, and row count+1 the closing row; count 3 gives 5
  // rows, closing at row 4.
  grid.setRows(count + 2);
  grid.setText(count + 1, countCol, std::to_string(count));
  grid.setText(count + 1, areaCol, platform::decimalText(area));
}

// `cells` go to columns 0 onward, `key` to the grid's last column.
struct ListRow {
  std::vector<std::string> cells;
  std::string key;
};

// Writes sorted rows from row 1 (every cell of a previous fill cleared).
void writeRows(platform::GridModel& grid, std::vector<ListRow>& rows) {
  // Keys compare bytewise, and the stable sort keeps table order among equal keys.
  std::stable_sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) { return a.key < b.key; });
  grid.setRows(1);
  grid.setRows(static_cast<int>(rows.size()) + 1);
  // The key column follows the grid's width, not the number of cells in a row.
  const int keyCol = grid.cols() - 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    // Cells and keys are moved out, so `rows` holds empty strings afterwards.
    for (std::size_t c = 0; c < rows[i].cells.size(); ++c) grid.setText(r, static_cast<int>(c), std::move(rows[i].cells[c]));
    grid.setText(r, keyCol, std::move(rows[i].key));
  }
}

}  // namespace

// Only 0, 1 and 2 are special; any other number, negative ones included, becomes a code, and a
// negative code matches no part.
BpejSelection BpejSelection::typed(std::int64_t n) {
  if (n == 0) return {Kind::All, 0};
  if (n == 1) return {Kind::Kn, 0};
  if (n == 2) return {Kind::Ze, 0};
  return ofCode(n);
}

// KN and ZE captions ignore the filter title. Otherwise the filter title, or the default when it
// is empty, takes the all-territory suffix and then the code in five digits, e.g. 123 gives "...
// 00123".
std::string bpejListCaption(const BpejSelection& sel, const results::ParcelFilter& filter, bool allTerritories) {
  const std::string all = allTerritories ? " ze všech KÚ" : "";
  if (sel.kind == Kind::Kn) return "Soupis parcel KN" + all + " s kódy BPEJ";
  if (sel.kind == Kind::Ze) return "Soupis parcel ZE" + all + " s kódy BPEJ";
  std::string base = results::filterTitle(filter);
  if (base.empty()) base = "Soupis všech parcel";
  base += all;
  if (sel.kind == Kind::All) return base + " s kódy BPEJ";
  return base + " se zadaným kódem BPEJ  " + bpejCodeText(sel.code);
}

// The parcel type is the text before the first ';' of the parcel data. Parts with an empty code
// are kept here and dropped only when the list is filled.
std::vector<int> bpejPartRows(const store::TableSet& set, const BpejSelection& sel) {
  const store::Table& bdp = set.matTabBDP;
  const SelectionTest inSelection(sel);
  std::vector<int> rows;
  for (int r = 1; r <= bdp.lastRecord(); ++r)
    if (inSelection(parcelType(bdp.get(Bdp::UDAJE_PARCELY, r)), bdp.get(Bdp::BPEJ_KOD, r))) rows.push_back(r);
  return rows;
}

// Runs a full scan. For every part no message is shown, but it still returns false when no record
// matches.
bool bpejPartsExist(const store::TableSet& set, const BpejSelection& sel, platform::Dialogs& dialogs) {
  if (!bpejPartRows(set, sel).empty()) return true;
  switch (sel.kind) {
    case Kind::All: break;
    case Kind::Kn: dialogs.message("Parcely KN v tabulce BDP neexistují ", kChybaVyberu); break;
    case Kind::Ze: dialogs.message("Parcely ZE v tabulce BDP neexistují ", kChybaVyberu); break;
    case Kind::Code: dialogs.message("Kód BPEJ v tabulce BDP neexistuje ", kChybaVyberu); break;
  }
  return false;
}

// Only the menu's KN list skips the check and may open empty; every other case asks
// bpejPartsExist.
bool bpejListOpens(const store::TableSet& set, const BpejSelection& sel, bool typedCode, platform::Dialogs& dialogs) {
  if (!typedCode && sel.kind == Kind::Kn) return true;
  return bpejPartsExist(set, sel, dialogs);
}

// The trailing spaces belong to the messages.
std::string emptySelectionMessage(const BpejSelection& sel) {
  switch (sel.kind) {
    case Kind::All: return {};
    case Kind::Kn: return "Parcely KN neexistují ";
    case Kind::Ze: return "Parcely ZE neexistují ";
    case Kind::Code: return "Kód BPEJ neexistuje ";
  }
  return {};
}

// A BDP row is skipped when its code is empty or RADEK_PAR is not a number within 1..lastRecord of
// PAR. The land use is computed only when the filter restricts it.
BpejListFill fillBpejList(platform::GridModel& grid, const store::TableSet& set, const std::vector<int>& bdpRows,
                          const results::ParcelFilter& filter, const store::CodeListCollection& lists,
                          const results::LinkTargets& links) {
  const store::Table& bdp = set.matTabBDP;
  const store::Table& par = set.matTabPAR;
  const results::ParcelFilterTest passes(filter, lists);
  BpejListFill fill;
  std::vector<ListRow> rows;
  for (int b : bdpRows) {
    const std::string& code = bdp.get(Bdp::BPEJ_KOD, b);
    if (code.empty()) continue;
    const auto r = platform::toLong(bdp.get(Bdp::RADEK_PAR, b));
    if (!r || *r < 1 || *r > par.lastRecord()) continue;
    const std::string kind = store::DruhCislaPar(par, *r);
    const results::ParcelUse use =
        passes.restrictsUse() ? results::VyuzitiParcely(par, *r, set.matTabBUD, lists) : results::ParcelUse{};
    if (!passes.passes(par, *r, kindNumber(kind), use)) continue;
    const std::string& stem = par.get(Par::KMENOVE_CISLO_PAR, *r);
    const std::string& sub = par.get(Par::PODDELENI_CISLA_PAR, *r);
    const std::string& part = par.get(Par::DIL_PARCELY, *r);
    const std::string& area = bdp.get(Bdp::VYMERA, b);
    // An area that is not a number adds 0 to the total, but its row still shows the stored text.
    fill.area += platform::toDouble(area).value_or(0.0);
    rows.push_back({{store::ParCisText(kind, stem, sub, part), area, code, bdp.get(Bdp::OZNACENI_RIZENI, b)},
                    parcelKey(kind, stem, sub, part)});
  }
  fill.rows = static_cast<int>(rows.size());
  writeRows(grid, rows);
  // Only the designation column of the data rows links to the parcel.
  for (int r = 1; r <= fill.rows; ++r) results::markLink(grid, r, 0, results::LinkTarget::Parcel, links);
  // The closing row holds the count in column 0 and the area in column 1.
  writeClosingRow(grid, fill.rows, fill.area, 0, 1);
  return fill;
}

// Only the land kind and protection fields are checked; every other filter setting is accepted.
bool allTerritoriesAnswer(const results::ParcelFilter& filter) {
  return filter.strDruPo.empty() && filter.strZpOchN.empty();
}

AllBpejRead readAllTerritoryBpej(const platform::Location& file, const BpejSelection& sel,
                                 const results::ParcelFilter& filter, const store::CodeListCollection& lists,
                                 const std::function<void(double percent)>& progress) {
  // Refused before the file is opened, so a refused filter reads nothing.
  if (!allTerritoriesAnswer(filter))
    throw std::invalid_argument("the table of all territories holds no land kind or protection");
  const results::ParcelFilterTest passes(filter, lists);
  results::AllTerritoryReader in(file, results::AllTerritoryKind::Bdp);
  const SelectionTest inSelection(sel);
  AllBpejRead read;
  while (in.next()) {
    // Progress is reported when the record number is a multiple of kProgressStep.
    if (progress && in.recordNumber() % results::kProgressStep == 0) progress(in.percent());
    const auto& f = in.fields();
    // A record without a VYMERA field is skipped before it is counted in `matched`.
    if (f.size() <= static_cast<std::size_t>(Bdp::VYMERA)) continue;
    const std::string_view data = f[Bdp::UDAJE_PARCELY];
    const std::string_view code = f[Bdp::BPEJ_KOD];
    if (!inSelection(parcelType(data), code)) continue;
    // Counts the selection before the code and filter tests, so parts without a code count too.
    ++read.matched;
    if (code.empty()) continue;
    // The parcel's data: type;numbering;source;subdivision;use;building;ident.
    const std::vector<std::string> items = platform::splitCopies(results::fieldText(data), ';');
    // Missing items read as empty strings, so short parcel data yields empty parts rather than an
    // error.
    const auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
    const std::string kind = store::DruhCislaPar(item(0), item(1), item(2), "", "");
    // Its land use (the table keeps no building's use).
    results::ParcelUse use;
    use.code = item(4);
    // The filter sees only the land-use code; building and protections are passed empty.
    if (!passes.passes(kindNumber(kind), use, {}, {})) continue;
    const std::string subPart = results::fieldText(f[Bdp::PODDELENI_A_DIL]);
    const std::size_t semi = subPart.find(';');
    // The part is the text after the first ';' (e.g. "2;1" gives "1"), empty when there is none.
    // The subdivision comes from item 3 of the parcel data instead.
    const std::string part = semi == std::string::npos ? std::string() : subPart.substr(semi + 1);
    const std::string sub = item(3);
    const std::string stem = results::fieldText(f[Bdp::KMENOVE_CISLO]);
    const std::string territory = results::fieldText(f[Bdp::KATUZE_KOD]);
    AllBpejRow row{territory,
                   store::ParCisText(kind, stem, sub, part),
                   results::fieldText(f[Bdp::VYMERA]),
                   results::fieldText(code),
                   results::fieldText(f[Bdp::OZNACENI_RIZENI]),
                   territory + parcelKey(kind, stem, sub, part)};
    read.rows.push_back(std::move(row));
  }
  // Stable, so equal keys keep file order.
  std::stable_sort(read.rows.begin(), read.rows.end(),
                   [](const AllBpejRow& a, const AllBpejRow& b) { return a.key < b.key; });
  return read;
}

void fillAllBpejList(platform::GridModel& grid, const AllBpejRead& read, const std::string& currentTerritory,
                     const results::LinkTargets& links) {
  const int n = static_cast<int>(read.rows.size());
  grid.setRows(1);
  // Shrinking to the caption row first leaves no cell of an earlier fill in place.
  grid.setRows(n + 1);
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const AllBpejRow& row = read.rows[static_cast<std::size_t>(i)];
    const int r = i + 1;
    grid.setText(r, 0, row.territory);
    grid.setText(r, 1, row.designation);
    grid.setText(r, 2, row.area);
    grid.setText(r, 3, row.code);
    grid.setText(r, 4, row.polvz);
    grid.setText(r, 5, row.key);
    area += platform::toDouble(row.area).value_or(0.0);
  }
  // The total is summed again from each row's area text; non-numeric text counts 0. It goes in
  // column 2, the count in column 0.
  writeClosingRow(grid, n, area, 0, 2);
  markAllBpejLinks(grid, currentTerritory, links);
}

void markAllBpejLinks(platform::GridModel& grid, const std::string& currentTerritory,
                      const results::LinkTargets& links) {
  // Starting at 1 and stopping before the last row skips the captions and the closing row. Because
  // it reads only the grid, it can run again when the current territory changes.
  for (int r = 1; r + 1 < grid.rows(); ++r) {
    // Column 0 text is compared exactly with the current territory code.
    if (grid.text(r, 0) != currentTerritory) {
      results::OznacOdkaz(grid, r, 0);
      results::OznacBunku(grid, r, 1);
    } else {
      results::OznacBunku(grid, r, 0);
      // Without a parcel target, the designation stays a plain cell.
      if (links.parcel) results::OznacOdkaz(grid, r, 1);
      else results::OznacBunku(grid, r, 1);
    }
  }
}

}  // namespace velan::bpej_buildings
