/*
 * Builds the shown texts of one parcel row and puts the parcels of a list into display order and
 * into a grid. orderParcels sorts the PAR rows by kind and numeric designation parts and applies
 * the row cap. fillParcelGrid then takes each kept row through VyuzitiParcely, parcelRowTexts and
 * writeParcelRow below the caption row. followParcelLink later opens the parcel or LV from the
 * texts written there.
 */
#include "results/parcel_row.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/parcel_keys.h"

namespace velan::results {

namespace {

using P = store::col::PAR;
using B = store::col::BUD;

// A number part of a designation; texts that are not whole numbers sort as 0.
std::int64_t numberOf(const std::string& text) {
  // Only digit strings of up to 15 characters are converted, which keeps stoll inside the int64
  // range. For example, "12a" gives 0.
  if (text.empty() || !platform::isDigits(text) || text.size() > 15) return 0;
  return std::stoll(text);
}

}  // namespace

std::string captionOrCode(const store::CodeListCollection& lists, std::string_view list, const std::string& code) {
  if (const store::CodeList* l = lists.find(list))
    if (const std::string* caption = l->find(code)) return *caption;
  return code;
}

std::string protectionText(const store::CodeListCollection& lists, const std::string& codes) {
  // Empty items from doubled or trailing ";" are dropped before sorting.
  std::vector<std::string> items;
  for (std::string_view c : platform::split(codes, ';'))
    if (!c.empty()) items.emplace_back(c);
  // Two all-digit codes of different lengths compare by length, so numbers sort as numbers:
  // "10;2;9" lists 2, 9, 10. Everything else compares by bytes, and the stable sort keeps equal
  // codes in their stored order.
  std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    const bool da = platform::isDigits(a), db = platform::isDigits(b);
    if (da && db && a.size() != b.size()) return a.size() < b.size();
    return a < b;
  });
  std::string text;
  const store::CodeList* zpochn = lists.find("ZPOCHN");
  for (const std::string& code : items) {
    const std::string* caption = zpochn ? zpochn->find(code) : nullptr;
    text += (text.empty() ? "" : ", ") + (caption && !caption->empty() ? *caption : code);
  }
  return text;
}

ParcelUse VyuzitiParcely(const store::Table& par, int row, const store::Table& bud,
                         const store::CodeListCollection& lists) {
  ParcelUse u;
  u.code = par.get(P::ZPVYPA_KOD, row);
  // The building is consulted only when the parcel has no land-use code of its own.
  if (u.code.empty()) {
    const std::string& link = par.get(P::RADEK_BUD, row);
    const auto b = link.empty() ? std::nullopt : platform::toWhole(link);
    // The link must parse as a whole number inside 1..lastRecord of the building table. Otherwise
    // the parcel keeps its empty land-use result.
    if (b && *b >= 1 && *b <= bud.lastRecord()) {
      const int r = static_cast<int>(*b);
      u.code = bud.get(B::ZPVYBU_KOD, r);
      u.houseNumber = bud.get(B::CISLO_DOMOVNI, r);
      u.caption = captionOrCode(lists, "ZPVYBU", u.code);
      u.fromBuilding = true;
      return u;
    }
  }
  u.caption = captionOrCode(lists, "ZPVYPO", u.code);
  return u;
}

int parcelKind(const store::Table& par, int row) {
  const std::string k = store::DruhCislaPar(par, row);
  // Only a single digit character counts. "10" or an empty kind gives 0.
  return k.size() == 1 && k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : 0;
}

ParcelRowTexts parcelRowTexts(const store::Table& par, int row, int kind, const ParcelUse& use) {
  ParcelRowTexts t;
  const std::string kindText = std::to_string(kind);
  const std::string& stem = par.get(P::KMENOVE_CISLO_PAR, row);
  const std::string& sub = par.get(P::PODDELENI_CISLA_PAR, row);
  const std::string& part = par.get(P::DIL_PARCELY, row);
  t[ParcelCol::PARCELA] = store::ParCisText(kindText, stem, sub, part);
  t[ParcelCol::VYMERA] = par.get(P::VYMERA_PARCELY, row);
  t[ParcelCol::KV] = par.get(P::ZPURVY_KOD, row);
  t[ParcelCol::DP] = par.get(P::DRUPOZ_KOD, row);
  // The house number of a building that lends its use takes precedence over the stored CISLO_PKN.
  t[ParcelCol::CP_E] = use.houseNumber.empty() ? par.get(P::CISLO_PKN, row) : use.houseNumber;
  const std::string& lv = par.get(P::CISLO_LV, row);
  t[ParcelCol::LV] = lv.empty() ? "0" : lv;
  t[ParcelCol::OCH] = par.get(P::KODY_OCHRANY, row);
  t[ParcelCol::KOD_VYUZITI] = use.code;
  // For kinds 8 and 9, the JK pair in kNumbering, the use column shows the original territory code
  // instead of the use caption.
  t[ParcelCol::VYUZITI] = kind == 8 || kind == 9 ? par.get(P::KATUZE_KOD_PUV, row) : use.caption;
  t[ParcelCol::MAPA] = platform::rightChars(par.get(P::MAPOVY_LIST, row), 5);
  t[ParcelCol::POLVZ] = par.get(P::OZNACENI_RIZENI, row);
  // ParKlic may throw for designation parts it cannot turn into a key. The hidden key column then
  // stays empty.
  try {
    t[ParcelCol::KLIC] = store::ParKlic(kindText, stem, sub, part);
  } catch (const std::exception&) {
    // A number part that is not a whole number: no key; the order still
    // comes from parcelOrder.
  }
  return t;
}

void writeParcelRow(platform::GridModel& grid, int gridRow, const ParcelRowTexts& texts, const LinkTargets& targets) {
  // Every column is written, including the empty PV and the hidden KLIC.
  for (int c = 0; c < ParcelCol::kCount; ++c) grid.setText(gridRow, c, texts[static_cast<std::size_t>(c)]);
  markLink(grid, gridRow, ParcelCol::PARCELA, LinkTarget::Parcel, targets);
  markLink(grid, gridRow, ParcelCol::LV, LinkTarget::Lv, targets);
}

void followParcelLink(Navigator& navigator, const platform::GridModel& grid, int row, int col) {
  const std::string& text = grid.text(row, col);
  if (col == ParcelCol::PARCELA) {
    // Only texts that JeParCis accepts as a designation are opened. The LV must both convert with
    // toLong and pass isNumeric.
    if (store::JeParCis(text)) navigator.openParcel(text);
  } else if (col == ParcelCol::LV) {
    if (const auto lv = platform::toLong(text); lv && platform::isNumeric(text)) navigator.openLv(*lv);
  }
}

ParcelOrder parcelOrder(const store::Table& par, int row, int kind) {
  return {kind, numberOf(par.get(P::KMENOVE_CISLO_PAR, row)), numberOf(par.get(P::PODDELENI_CISLA_PAR, row)),
          numberOf(par.get(P::DIL_PARCELY, row))};
}

OrderedParcels orderParcels(const store::Table& par, std::vector<int> rows, std::vector<int> kinds, int cap) {
  struct Item {
    ParcelOrder order;
    int row, kind;
  };
  std::vector<Item> items;
  items.reserve(rows.size());
  // kinds[i] belongs to rows[i], so kinds must be at least as long as rows.
  for (std::size_t i = 0; i < rows.size(); ++i) items.push_back({parcelOrder(par, rows[i], kinds[i]), rows[i], kinds[i]});
  // A stable sort keeps equal parcels in their incoming order. The cut comes after sorting, so the
  // kept rows are the first in display order. For example, 30000 rows with cap 26919 keep the
  // first 26919 and set capped. A negative cap keeps all rows.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  OrderedParcels out;
  out.capped = cap >= 0 && items.size() > static_cast<std::size_t>(cap);
  if (out.capped) items.resize(static_cast<std::size_t>(cap));
  out.rows.reserve(items.size());
  out.kinds.reserve(items.size());
  for (const Item& it : items) {
    out.rows.push_back(it.row);
    out.kinds.push_back(it.kind);
  }
  return out;
}

void fillParcelGrid(platform::GridModel& grid, const store::Table& par, const store::Table& bud,
                    const store::CodeListCollection& lists, const OrderedParcels& parcels, const LinkTargets& targets) {
  // The grid's previous redraw state is restored afterwards rather than forced on. Row 0 stays the
  // caption row, and parcel i goes to grid row i + 1.
  const bool redraw = grid.redraw();
  grid.setRedraw(false);
  grid.setRows(1 + static_cast<int>(parcels.rows.size()));
  for (std::size_t i = 0; i < parcels.rows.size(); ++i) {
    const int r = parcels.rows[i];
    writeParcelRow(grid, static_cast<int>(i) + 1,
                   parcelRowTexts(par, r, parcels.kinds[i], VyuzitiParcely(par, r, bud, lists)), targets);
  }
  grid.setRedraw(redraw);
}

}  // namespace velan::results
