#include "owners/owner_search_all.h"

#include "owners/owner_list.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/text.h"
#include "platform/values.h"
#include "results/all_territory_table.h"
#include "results/owner_name.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/table.h"
#include "store/text_utils.h"

namespace velan::owners {

namespace {

using O = store::col::OPSUB;

// Upper case of every code page 1250 byte (a letter whose capital the code
// page lacks stays).
const std::array<unsigned char, 256>& upperBytes() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
      const std::string upper = platform::toUpper(platform::cp1250ToUtf8(std::string(1, static_cast<char>(b))));
      if (!platform::fitsCp1250(upper)) continue;
      const std::string back = platform::utf8ToCp1250(upper);
      if (back.size() == 1) t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(back[0]);
    }
    return t;
  }();
  return table;
}

bool startsNoCase(std::string_view field, std::string_view upperNeedle) {
  if (field.size() < upperNeedle.size()) return false;
  const auto& up = upperBytes();
  for (std::size_t i = 0; i < upperNeedle.size(); ++i)
    if (up[static_cast<unsigned char>(field[i])] != static_cast<unsigned char>(upperNeedle[i])) return false;
  return true;
}

// The field a record is found by: a legal person's name; for the others
// the surname, or the name when the surname is empty (joint ownerships).
std::string_view comparedField(const std::vector<std::string_view>& f) {
  if (f[O::OPSUB_TYPE] == "OPO") return f[O::NAZEV];
  return f[O::PRIJMENI].empty() ? f[O::NAZEV] : f[O::PRIJMENI];
}

bool isPair(const store::Table& t, int k) {
  if (t.at(O::OPSUB_TYPE, k) == "OPO") return false;
  const auto v = platform::toWhole(t.at(O::CHAROS_KOD, k));
  return v && *v == 1;
}

}  // namespace

AllOwnerSearch searchAllTerritories(const std::filesystem::path& file, std::string_view text,
                                    const std::function<void(double)>& progress) {
  AllOwnerSearch out;
  results::AllTerritoryReader in(file, results::AllTerritoryKind::Opsub);
  const std::string upper = platform::toUpper(text);
  // A text that code page 1250 cannot write matches nothing.
  if (!platform::fitsCp1250(upper)) return out;
  const std::string needle = platform::utf8ToCp1250(upper);

  // The matching records, whole: their raw fields one after another in one
  // buffer while the file is read, then as text in a table made at once
  // (rows from 1 in file order).
  constexpr int kFields = results::AllTerritoryReader::kOpsubFields;
  std::string raw;
  std::vector<std::size_t> fieldEnds;
  if (progress) progress(0);
  while (in.next()) {
    const std::vector<std::string_view>& f = in.fields();
    if (startsNoCase(comparedField(f), needle)) {
      for (int c = 0; c < kFields; ++c) {
        raw.append(f[c]);
        fieldEnds.push_back(raw.size());
      }
    }
    if (progress && in.recordNumber() % results::kProgressStep == 0) progress(in.percent());
  }
  const int n = static_cast<int>(fieldEnds.size() / kFields);
  out.matched = static_cast<std::size_t>(n);
  store::Table found;
  found.dimension(kFields - 1, n);
  for (std::size_t i = 0, begin = 0; i < fieldEnds.size(); begin = fieldEnds[i++])
    if (fieldEnds[i] > begin)
      found.at(static_cast<int>(i % kFields), static_cast<int>(i / kFields) + 1) =
          results::fieldText(std::string_view(raw).substr(begin, fieldEnds[i] - begin));
  std::string().swap(raw);
  std::vector<std::size_t>().swap(fieldEnds);

  // Partners are looked for among the found records of the same territory
  // (the same subject is recorded once in every territory where it owns).
  std::unordered_map<std::string, int> byId;
  for (int k = 1; k <= n; ++k) byId[found.at(O::KATUZE_KOD, k) + '\x1f' + found.at(O::ID, k)] = k;
  const auto partnerOf = [&](int k, int field) {
    const std::string& id = found.at(field, k);
    if (id.empty()) return 0;
    const auto it = byId.find(found.at(O::KATUZE_KOD, k) + '\x1f' + id);
    return it == byId.end() ? 0 : it->second;
  };
  std::vector<char> dropped(static_cast<std::size_t>(n) + 1, 0);
  out.rows.reserve(static_cast<std::size_t>(n));
  std::vector<int> partner1(static_cast<std::size_t>(n) + 1, 0);
  for (int k = 1; k <= n; ++k) {
    if (!isPair(found, k)) continue;
    const int p1 = partnerOf(k, O::ID_JE_1_PARTNER_BSM), p2 = partnerOf(k, O::ID_JE_2_PARTNER_BSM);
    partner1[static_cast<std::size_t>(k)] = p1;
    // The partners are listed through the joint ownership's row; a joint
    // ownership that owns nothing has no row, and its partners keep theirs.
    if (found.at(O::SEZNAM_LV, k).empty()) continue;
    dropped[static_cast<std::size_t>(p1)] = dropped[static_cast<std::size_t>(p2)] = 1;
  }

  for (int k = 1; k <= n; ++k) {
    if (dropped[static_cast<std::size_t>(k)] || found.at(O::SEZNAM_LV, k).empty()) continue;
    const int p1 = partner1[static_cast<std::size_t>(k)];
    const bool pair = isPair(found, k);
    AllOwnerRow row;
    row.territory = found.at(O::KATUZE_KOD, k);
    row.lvs = found.at(O::SEZNAM_LV, k);
    const std::string& type = found.at(O::OPSUB_TYPE, k);
    row.kind = type == "BSM" ? "SJM" : type;
    if (pair) row.identity = p1 ? store::TextRodnehoCisla(found.at(O::RODNE_CISLO, p1)) : "";
    else row.identity = store::IdentitaOsoby(found, k);
    std::string address = store::AdresaOS(found, k);
    if (pair && address.empty() && p1) address = store::AdresaOS(found, p1);
    if (pair && address.empty()) {
      const int p2 = partnerOf(k, O::ID_JE_2_PARTNER_BSM);
      if (p2) address = store::AdresaOS(found, p2);
    }
    row.name = results::shownOwnerName(found, k, store::UpravJmeno(store::TextJmena(found, k) + address));
    row.key = results::ownerNameKey(found, k, p1, row.name) + row.territory;
    row.searchKey = results::ownerSearchKey(found, k, p1);
    out.rows.push_back(std::move(row));
  }
  // By the key, letter case ignored; equal keys keep the file order.
  std::vector<std::string> folded;
  folded.reserve(out.rows.size());
  for (const AllOwnerRow& r : out.rows) folded.push_back(platform::toLower(r.key));
  std::vector<std::size_t> order(out.rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
  std::vector<AllOwnerRow> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(std::move(out.rows[i]));
  out.rows = std::move(sorted);
  return out;
}

std::optional<AllOwnerSearch> checkedAllTerritorySearch(const results::DataView& data, const std::string& version,
                                                        std::string_view text, platform::Dialogs& dialogs,
                                                        const std::function<void(double)>& progress) {
  AllOwnerSearch found;
  try {
    results::readAllTerritoryTable(
        data.programFolder(), data.dataFolder(), results::AllTerritoryKind::Opsub, version,
        [&](const std::filesystem::path& file) { found = searchAllTerritories(file, text, progress); });
  } catch (const results::AllTerritoryError& e) {
    dialogs.message(e.what());
    return std::nullopt;
  }
  if (found.rows.empty()) {
    dialogs.message("Neexistuje vlastník tohoto jména", store::kChybaVyberu);
    return std::nullopt;
  }
  return found;
}

results::ListFrameConfig vlaFormAllConfig() {
  results::ListFrameConfig c;
  c.formName = "vlaFormAll";
  c.caption = kVlaFormAllCaption;
  c.captionSuffix = results::CaptionSuffix::None;
  c.captions = "Počet,KU,LV,Pořadí,Jméno - název,Char  ,Druh LV, Podíl, RČ/IČO, Posl.změna,Dummy";
  c.widths = "0,8,0,0,50,6,0,0,15,12,0";
  c.fixedCols = 1;
  c.keyColumn = vlaall::KLIC;
  c.labels = {"Okres  ", "", "", "Datum"};
  c.territoryLink = false;
  c.newestDate = true;
  c.exportMode = results::FrameExport::None;
  c.reportTitle = results::FrameTitle::Newest;
  c.reportTitle2 = "Výpis vlastníků ze všech KÚ podle příjmení";
  c.labelBlock = results::FrameLabelBlock::DistrictOnly;
  c.stretchColumn = 5;
  c.reportOrientation = 1;
  c.reportCaps = {{vlaall::RC_ICO, 3000}};
  c.landscapeBelow = 1000;
  c.takesSlot = false;
  results::FramePlaces& p = c.places = results::ownerListPlaces();
  p.row2 = p.row1;  // the date stands in the district's row
  p.gridTop = 1560;
  p.tisk = {240, 1095};
  p.nahled = {1560, 1095};
  return c;
}

void fillAllOwners(platform::GridModel& grid, const AllOwnerSearch& found, const std::string& currentTerritory,
                   const results::LinkTargets& targets) {
  using namespace vlaall;
  grid.setRedraw(false);
  grid.setRows(static_cast<int>(found.rows.size()) + 1);
  for (std::size_t i = 0; i < found.rows.size(); ++i) {
    const AllOwnerRow& r = found.rows[i];
    const int g = static_cast<int>(i) + 1;
    grid.setText(g, KU, r.territory);
    grid.setText(g, JMENO, r.name);
    grid.setText(g, CHAR, r.kind);
    grid.setText(g, RC_ICO, r.identity);
    grid.setText(g, KLIC, r.key);
  }
  markAllOwnerLinks(grid, currentTerritory, targets);
  grid.setRedraw(true);
}

void markAllOwnerLinks(platform::GridModel& grid, const std::string& currentTerritory,
                       const results::LinkTargets& targets) {
  using namespace vlaall;
  for (int g = 1; g < grid.rows(); ++g) {
    if (grid.text(g, KU) != currentTerritory) {
      results::OznacOdkaz(grid, g, KU);
      results::OznacBunku(grid, g, JMENO);
      results::OznacBunku(grid, g, RC_ICO);
      continue;
    }
    results::OznacBunku(grid, g, KU);
    results::markLink(grid, g, JMENO, results::LinkTarget::Owner, targets);
    if (grid.text(g, RC_ICO).empty()) results::OznacBunku(grid, g, RC_ICO);
    else results::markLink(grid, g, RC_ICO, results::LinkTarget::Owner, targets);
  }
}

}  // namespace velan::owners
