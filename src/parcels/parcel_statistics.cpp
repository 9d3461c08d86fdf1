/*
 * Computes a territory's statistics and turns them into table rows. spocitejStatistiku walks PAR
 * once. For each land kind it sums area, parcel count and parts, with use 0 holding the whole
 * kind's figures. It does the same per land use within a kind, for an agricultural total over kind
 * codes up to 8, and for building uses on built-up parcels. It counts buildings by numbering type,
 * each building once, then counts LVs from TEL and the distinct owners with ownership rights on
 * those LVs from VLA. statisticsRows renders the kinds in map order, with their use rows under
 * them, and a closing total that leaves out the agricultural figures, whose parcels are already
 * counted under their own kinds.
 */
#include "parcels/parcel_statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "platform/text.h"
#include "platform/values.h"
#include "results/section_a_rights.h"
#include "store/columns.h"

namespace velan::parcels {

namespace {

using P = store::col::PAR;
using B = store::col::BUD;
using V = store::col::VLA;
using T = store::col::TEL;

// A code column: a whole non-negative number written in digits (blanks
// around allowed); anything else counts as no code.
std::optional<int> codeOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // At most 9 digits, so from_chars cannot overflow an int (999999999 fits).
  if (text.empty() || text.size() > 9 || !platform::isDigits(text)) return std::nullopt;
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

double areaOf(std::string_view text) {
  if (text.empty()) return 0;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc() && ptr == text.data() + text.size()) return v;
  return platform::toDouble(text).value_or(0);
}

void add(Figures& f, double area, int part) {
  f.area += area;
  // Each call counts one parcel, and one part when part is 1.
  f.parcels += 1;
  f.parts += part;
}

}  // namespace

StatistikaKU spocitejStatistiku(const store::TableSet& set, const store::Table& matTypyPrav) {
  StatistikaKU s;
  const store::Table& par = set.matTabPAR;
  const store::Table& bud = set.matTabBUD;
  const int buildings = std::max(0, bud.lastRecord());
  // Indexed by BUD row from 1 through buildings; index 0 is unused.
  std::vector<char> counted(static_cast<std::size_t>(buildings) + 1, 0);
  for (int r = 1; r <= par.lastRecord(); ++r) {
    // Rows with a CISLO_PKN value are left out of every figure, including the PZE count.
    if (!par.at(P::CISLO_PKN, r).empty()) continue;
    const double a = areaOf(par.at(P::VYMERA_PARCELY, r));
    const int part = par.at(P::DIL_PARCELY, r).empty() ? 0 : 1;
    const std::optional<int> kind = codeOf(par.at(P::DRUPOZ_KOD, r));
    if (kind) {
      auto& uses = s.druhy[*kind];
      add(uses[0], a, part);
      // Kind codes from 0 through 8 also add to the whole figure of kZemedelskaPuda.
      if (*kind <= 8) add(s.druhy[kZemedelskaPuda][0], a, part);
      if (const std::optional<int> use = codeOf(par.at(P::ZPVYPA_KOD, r))) add(uses[*use], a, part);
    }
    if (par.at(P::PAR_TYPE, r) == "PZE") {
      ++s.lngPocetParcelPZE;
      s.dblVymeraPZE += a;
    }
    const std::optional<int> b = codeOf(par.at(P::RADEK_BUD, r));
    // A RADEK_BUD that is not a code, or that lies outside BUD's rows, ends this parcel's building
    // part.
    if (!b || *b < 1 || *b > buildings) continue;
    // Only buildings with a house number are counted, and the counted flag keeps a building
    // standing on several parcels from being counted again.
    if (!bud.at(B::CISLO_DOMOVNI, *b).empty() && !counted[static_cast<std::size_t>(*b)]) {
      // Each building once, however many parcels it stands on.
      counted[static_cast<std::size_t>(*b)] = 1;
      const std::string& typ = bud.at(B::TYPBUD_KOD, *b);
      if (typ == "1") ++s.lngDomySPopCisly;
      else if (typ == "2") ++s.lngStavbySEvCisly;
    }
    // Building-use figures are added per parcel, not per building, and only for parcels of kind
    // kZastavenaPlocha.
    if (kind && *kind == kZastavenaPlocha)
      if (const std::optional<int> use = codeOf(bud.at(B::ZPVYBU_KOD, *b))) add(s.vyuzitiBudov[*use], a, part);
  }

  // LVs with a number, and the distinct owners of their ownership rows.
  const store::Table& tel = set.matTabTEL;
  std::unordered_set<std::string> lvs;
  for (int r = 1; r <= tel.lastRecord(); ++r) {
    const std::string& lv = tel.at(T::CISLO_TEL, r);
    if (lv.empty()) continue;
    // lngLV counts every TEL row with a number, even a repeated one, while the set keeps each
    // number once for the owner filter below.
    ++s.lngLV;
    lvs.insert(lv);
  }
  const store::Table& vla = set.matTabVLA;
  std::unordered_set<std::string> owners;
  for (int r = 1; r <= vla.lastRecord(); ++r) {
    const std::string& owner = vla.at(V::RADEK_OPSUB, r);
    if (owner.empty() || !lvs.count(vla.at(V::CISLO_LV, r))) continue;
    // For example, numerator "1" and denominator "2" give "1/2"; an empty numerator gives an empty
    // share.
    const std::string share = vla.at(V::PODIL_CITATEL, r).empty() ? std::string()
                                                                   : vla.at(V::PODIL_CITATEL, r) + "/" +
                                                                         vla.at(V::PODIL_JMENOVATEL, r);
    if (!results::isOwnershipRight(matTypyPrav, vla.at(V::TYPRAV_KOD, r), share)) continue;
    owners.insert(owner);
  }
  // Owners are counted by distinct RADEK_OPSUB text.
  s.lngSpoluvlastnici = static_cast<std::int64_t>(owners.size());
  return s;
}

namespace {

// The caption of a code in a list, or the code's digits; without double quotes.
std::string captionOf(const store::CodeList& list, int code) {
  const std::string key = std::to_string(code);
  const std::string* c = list.find(key);
  std::string text = c ? *c : key;
  std::erase(text, '"');
  return text;
}

}  // namespace

std::vector<std::vector<std::string>> statisticsRows(const StatistikaKU& s, const store::CodeListCollection& lists,
                                                     char sep) {
  const store::CodeList& druhy = lists.list("DRUPOZ");
  const store::CodeList& vyuziti = lists.list("ZPVYPO");
  const store::CodeList& budovy = lists.list("ZPVYBU");
  std::vector<std::vector<std::string>> rows;
  // The caption row comes from kStatCaptions split at its commas.
  rows.push_back(platform::splitCopies(kStatCaptions, ','));
  const auto figures = [&](std::vector<std::string>& row, std::size_t at, const Figures& f) {
    row[at] = platform::hectaresText(f.area, sep);
    row[at + 1] = std::to_string(f.parcels);
    row[at + 2] = std::to_string(f.parts);
  };
  const auto useRow = [&](const std::string& caption, const Figures& f) {
    // Columns 0 to 3 hold the kind's caption and figures, and columns 4 to 7 the use's; a use row
    // leaves the first four empty.
    std::vector<std::string> row(8);
    row[4] = caption;
    figures(row, 5, f);
    rows.push_back(std::move(row));
  };
  Figures total;
  for (const auto& [kind, uses] : s.druhy) {
    const auto whole = uses.find(0);
    // A kind with no whole figure, or with no positive area, is skipped together with all its use
    // rows.
    if (whole == uses.end() || whole->second.area <= 0) continue;
    std::vector<std::string> row(8);
    row[0] = kind == kZemedelskaPuda ? "zemědělská půda" : captionOf(druhy, kind);
    figures(row, 1, whole->second);
    rows.push_back(std::move(row));
    // The agricultural total stays out of the grand total because its parcels are already summed
    // under their own kinds.
    if (kind != kZemedelskaPuda) {
      total.area += whole->second.area;
      total.parcels += whole->second.parcels;
      total.parts += whole->second.parts;
    }
    for (const auto& [use, f] : uses)
      if (use >= 1 && f.area > 0) useRow(captionOf(vyuziti, use), f);
    // Building-use rows follow the land-use rows, under the built-up kind only.
    if (kind == kZastavenaPlocha)
      for (const auto& [use, f] : s.vyuzitiBudov)
        if (use >= 1 && f.area > 0) useRow(captionOf(budovy, use), f);
  }
  std::vector<std::string> last(8);
  last[0] = "Celkem";
  figures(last, 1, total);
  rows.push_back(std::move(last));
  return rows;
}

}  // namespace velan::parcels
