/*
 * Turns owner searches over table set 1 into the rows of the owner-list grid. vlaFormTitle and
 * vlaFormConfig describe the window for each mode. searchOwners runs the store's owner search.
 * checkedOwnerSearch adds the mode's existence check and message, and returns nullopt when no
 * window should open. fillOwnerList reads the owner and ownership tables of a search and expands
 * each owner into one row per ownership entry. It sorts the rows by a precomputed order text and
 * writes them into the grid.
 */
#include "owners/owner_list.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"
#include "platform/values.h"
#include "results/owner_name.h"
#include "results/section_a_rights.h"
#include "session/shared_checks.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/result_columns.h"

namespace velan::owners {

namespace {

using W = store::res::ObOrg;
using H = store::res::HledaneVlastnictvi;

}  // namespace

std::string vlaFormTitle(int mode) {
  // Any value other than the four modes falls through and returns an empty title.
  switch (mode) {
    case kPodleJmena: return "Výpis vlastníků podle příjmení";
    case kPodleRC: return "Výpis vlastníků podle rodného čísla/IČO";
    case kSeznam: return "Seznam vlastníků";
    case kRejstrik: return "Rejstřík vlastníků";
  }
  return {};
}

results::ListFrameConfig vlaFormConfig(int mode) {
  results::ListFrameConfig c;
  c.formName = "vlaForm";
  c.caption = vlaFormTitle(mode);
  // The empty title of an unknown mode is replaced here, while reportTitle2 below stays empty.
  if (c.caption.empty()) c.caption = "Výpis vlastníků";
  c.captionSuffix = results::CaptionSuffix::None;
  c.captions = "LV,Pořadí,Jméno - název,Char  ,RČ/IČO,DruhLV, Podíl, Pol.VZ, Posl.změna,dummy";
  // Width 0 hides the order, LV kind and last-change columns and the dummy column.
  c.widths = "8,0,50,6,12,0,8,12,12,0";
  c.keyColumn = vla::KLIC;
  c.textColumns = {vla::RC_ICO};
  c.numberColumns = {vla::LV};
  c.exportMode = results::FrameExport::Rows;
  // Mode 3 and any unknown mode export as "SeznamVlastniku".
  c.exportName = mode == kPodleJmena ? "VlastniciPodleJmena"
                 : mode == kPodleRC  ? "VlastniciPodleRC"
                 : mode == kRejstrik ? "RejstrikVlastniku"
                                     : "SeznamVlastniku";
  c.reportTitle2 = vlaFormTitle(mode);
  c.stretchColumn = 3;
  c.newChoice = mode == kPodleJmena || mode == kPodleRC;
  c.places = results::ownerListPlaces();
  return c;
}

bool OwnerSearch::found() const { return !ui::isEmptyResult(owners); }

OwnerSearch searchOwners(int mode, std::string key, const store::TableSet& set, const store::LvIndexes& ix) {
  OwnerSearch s;
  s.mode = mode;
  // Modes other than 1 and 2 reach the store search as 4, so mode 3 searches like the register and
  // differs only in display.
  store::HledejVlastnika(key, mode == kPodleJmena || mode == kPodleRC ? mode : 4, set, ix, s.owners, s.ownerships);
  s.key = key;
  return s;
}

std::optional<OwnerSearch> checkedOwnerSearch(int mode, std::string key, const results::DataView& data,
                                              platform::Dialogs& dialogs) {
  OwnerSearch s;
  s.mode = mode;
  const store::TableSet& set = data.sada1();
  if (mode == kPodleJmena) {
    // The shared check fills s.owners and s.ownerships itself and reports through dialogs; a false
    // result ends with nullopt.
    if (!ui::ExistujeVlastnikJmeno(key, set, data.indexes1(), dialogs, s.owners, s.ownerships)) return std::nullopt;
  } else if (mode == kPodleRC) {
    if (!ui::ExistujeVlastnikRC(key, set, data.indexes1(), dialogs, s.owners, s.ownerships)) return std::nullopt;
  } else {
    OwnerSearch all = searchOwners(mode, std::move(key), set, data.indexes1());
    // A list without a row opens no window.
    if (!store::anyOwnerHolds(all.owners)) {
      dialogs.message(ui::kNeexistujeVlastnik, store::kChybaVyberu);
      return std::nullopt;
    }
    return all;
  }
  // For modes 1 and 2 the key is kept in the result; the else branch has already moved it into the
  // search.
  s.key = std::move(key);
  return s;
}

void fillOwnerList(platform::GridModel& grid, const OwnerSearch& s, const store::TableSet& set,
                   const store::Table& matTypyPrav, const results::LinkTargets& targets) {
  const store::Table& opsub = set.matTabOPSUB;
  // The rows with their display order, written into the grid once sorted.
  struct Row {
    std::vector<std::string> cells;
    bool lvLink = false;
    std::string order;
  };
  std::vector<Row> rows;
  if (s.found()) {
    // When ownerships was never dimensioned, -1 makes every non-negative index fail the range
    // check below, so no ownership row is read.
    const int nOwnerships = s.ownerships.isDimensioned() ? s.ownerships.lastRecord() : -1;
    // The owner table of a search is read from row 0 here.
    for (int k = 0; k <= s.owners.lastRecord(); ++k) {
      const int person = store::linkRow(s.owners.at(W::RADEK_OPSUB, k), opsub.lastRecord());
      // A row whose subject link is not a valid subject row gives no grid row.
      if (person == 0) continue;
      const int partner = results::firstPartnerRow(set, person);
      const std::string shown = results::shownOwnerName(opsub, person, s.owners.at(W::TEXT, k));
      const std::string nameKey = results::ownerNameKey(opsub, person, partner, shown);
      const std::string nameOrder = results::ownerNameOrder(opsub, person, partner, shown);
      const std::string& type = s.owners.at(W::TYP_OS, k);
      // Each call appends a row sized to all ten columns and fills the name, kind, RČ/IČO and
      // hidden key. The returned reference is used before the next call, because emplace_back can
      // move earlier rows.
      const auto ownerRow = [&](const std::string& lv) -> Row& {
        Row& r = rows.emplace_back();
        r.cells.resize(vla::KLIC + 1);
        r.cells[vla::JMENO] = shown;
        r.cells[vla::CHAR] = type == "BSM" ? "SJM" : type;
        r.cells[vla::RC_ICO] = s.owners.at(W::IDENTITA, k);
        // Mode 3 puts the LV before the name, so its list groups by LV; the other modes group by
        // name.
        r.cells[vla::KLIC] =
            s.mode == kSeznam ? results::lvSortKey(lv) + nameKey : nameKey + results::lvSortKey(lv);
        r.order = results::ownerRowOrder(nameOrder, nameKey, lv, s.mode == kSeznam);
        return r;
      };
      int listed = 0;
      // Ownership indices are separated by ';'. The first item that is not all digits ends the
      // whole list, while an index out of range only skips itself. Example: "3;x;5" lists entry 3,
      // stops at "x" and never reads 5.
      for (const std::string& item : platform::splitCopies(s.owners.at(W::RADKY_VLASTNICTVI, k), ';')) {
        const auto n = platform::toWhole(item);
        if (!platform::isDigits(item) || !n) break;
        if (*n < 0 || *n > nOwnerships) continue;
        const int i = static_cast<int>(*n);
        const std::string& lv = s.ownerships.at(H::CISLO_LV, i);
        Row& r = ownerRow(lv);
        const std::string& proceeding = s.ownerships.at(H::OZNACENI_RIZENI, i);
        // The proceeding is shown up to its first backslash, or whole when it has none.
        r.cells[vla::POL_VZ] = proceeding.substr(0, proceeding.find('\\'));
        r.cells[vla::PODIL] =
            results::shareOrRightName(matTypyPrav, s.ownerships.at(H::KOD_PRAVA, i), s.ownerships.at(H::PODIL, i));
        r.cells[vla::LV] = lv;
        r.lvLink = true;
        ++listed;
      }
      // An owner without ownership entries is listed by the search by
      // birth number or IČO only, after that name's other rows.
      if (listed == 0 && s.mode == kPodleRC) ownerRow("");
    }
  }
  // The stable sort keeps the search's order among rows whose order texts are equal.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
  grid.setRedraw(false);
  // The grid is cut to its header row before it is sized to the new row count.
  grid.setRows(1);
  grid.setRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    std::vector<std::string>& cells = rows[i].cells;
    for (std::size_t c = 0; c < cells.size(); ++c)
      if (!cells[c].empty()) grid.setText(r, static_cast<int>(c), std::move(cells[c]));
    // Only rows built from an ownership entry link their LV; the mode 2 row without ownership has
    // none.
    if (rows[i].lvLink) results::markLink(grid, r, vla::LV, results::LinkTarget::Lv, targets);
  }
  grid.setRedraw(true);
}

}  // namespace velan::owners
