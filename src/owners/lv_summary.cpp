/*
 * Builds the summary of one LV from table set 1 and writes it as a report. NactiUhrnLV makes three
 * steps. A pass over the parcel table sums areas per land kind and counts parcels. The per-kind
 * sums are then split into the agricultural and non-agricultural totals. A pass over the ownership
 * table adds one owner line per row of the LV, built by ownerOf from the subject table.
 * writeSummaryBody renders a filled LvSummary, taking each land-kind cell from kindCaption and
 * kindHectares.
 */
#include "owners/lv_summary.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/values.h"
#include "platform/workbook.h"
#include "results/list_frame.h"
#include "results/owner_name.h"
#include "results/section_a_rights.h"
#include "store/columns.h"
#include "store/owners.h"

namespace velan::owners {

namespace {

using O = store::col::OPSUB;
using P = store::col::PAR;
using V = store::col::VLA;

// The owner line of a subject row: a natural person titles, surname, first
// name, titles and the address; a legal person its name; a joint ownership
// its name and the first partner's address.
SummaryOwner ownerOf(const store::TableSet& set, int p) {
  // Only the subject table is read; p must be a valid subject row, which NactiUhrnLV checks before
  // calling.
  const store::Table& t = set.matTabOPSUB;
  const auto c = [&](int field, int row) -> const std::string& { return t.get(field, row); };
  SummaryOwner o;
  o.characteristic = c(O::CHAROS_KOD, p);
  const std::string& type = c(O::OPSUB_TYPE, p);
  // Street and house number, then postcode and place ("Husova č.p.12,
  // 39701 Písek-Budějovické Předměstí"); empty parts leave no separator.
  const auto address = [&](int q) {
    const std::string& house = c(O::CISLO_DOMOVNI, q);
    return platform::joinParts(
        {platform::joinParts({c(O::NAZEV_ULICE, q), house.empty() ? "" : "č.p." + house}, " "),
         platform::joinParts({c(O::PSC, q), platform::joinParts({c(O::OBEC, q), c(O::CAST_OBCE, q)}, "-")}, " ")},
        ", ");
  };
  // Stays 0 for natural and legal persons and for any other type; ownerSearchKey takes 0 as "no
  // partner". An unknown type leaves line and identifier empty.
  int partner = 0;
  if (type == "OFO") {
    o.line = platform::joinParts({c(O::NAZEV, p), c(O::TITUL_PRED_JMENEM, p), c(O::PRIJMENI, p), c(O::JMENO, p),
                                  c(O::TITUL_ZA_JMENEM, p), address(p)},
                                 " ");
    o.identifier = store::TextRodnehoCisla(c(O::RODNE_CISLO, p));
  } else if (type == "OPO") {
    o.line = c(O::NAZEV, p);
    o.identifier = store::IdentitaOsoby(t, p);
  } else if (type == "BSM" || type == "SJM") {
    o.line = c(O::NAZEV, p);
    partner = store::RadekOsobyPodleID(set, c(O::ID_JE_1_PARTNER_BSM, p));
    // A zero row means the first partner was not found; the joint ownership then shows only its
    // name and no identifier.
    if (partner) {
      o.identifier = store::TextRodnehoCisla(c(O::RODNE_CISLO, partner));
      o.line = platform::joinParts({o.line, address(partner)}, " ");
    }
  }
  o.searchKey = results::ownerSearchKey(t, p, partner);
  return o;
}

}  // namespace

LvSummary NactiUhrnLV(std::int32_t lv, const store::TableSet& set, const store::Table& matTypyPrav) {
  LvSummary s;
  s.lv = lv;
  const store::Table& par = set.matTabPAR;
  // Table rows run from 1 through lastRecord inclusive.
  for (int r = 1; r <= par.lastRecord(); ++r) {
    const auto owner = platform::toWhole(par.get(P::CISLO_LV, r));
    // A row whose LV field is no whole number is skipped like a row of another LV.
    if (!owner || *owner != lv) continue;
    // An unreadable area counts as 0, but the parcel is still counted.
    const double area = platform::toDouble(par.get(P::VYMERA_PARCELY, r)).value_or(0.0);
    // A land kind that is no whole number is no land kind.
    const auto code = platform::toWhole(par.get(P::DRUPOZ_KOD, r));
    // A parcel whose code is missing, not whole or outside 0..1000 adds nothing to area or
    // parcels. It is still counted below when it is a PZE parcel, so pzeCount can exceed parcels.
    if (code && *code >= 0 && *code <= 1000) {
      s.area[static_cast<int>(*code)] += area;
      ++s.parcels;
    }
    if (par.get(P::PAR_TYPE, r) == "PZE") {
      ++s.pzeCount;
      s.pzeArea += area;
    }
  }
  // Only positive per-kind sums reach the totals. Kind 12 has no report row but falls in the
  // non-agricultural total. Example: area {2: 1500, 10: 300, 12: 40} gives agricultural 1500 and
  // non-agricultural 340.
  for (const auto& [code, area] : s.area) {
    if (area <= 0) continue;
    (code < 9 ? s.agricultural : s.nonAgricultural) += area;
  }
  const store::Table& vla = set.matTabVLA;
  // Subject rows are 1..persons, so the range check below keeps ownerOf within the table.
  const int persons = set.matTabOPSUB.lastRecord();
  for (int r = 1; r <= vla.lastRecord(); ++r) {
    const auto owner = platform::toWhole(vla.get(V::CISLO_LV, r));
    if (!owner || *owner != lv) continue;
    const auto p = platform::toWhole(vla.get(V::RADEK_OPSUB, r));
    if (!p || *p < 1 || *p > persons) continue;
    SummaryOwner o = ownerOf(set, static_cast<int>(*p));
    const std::string& type = vla.get(V::TYPRAV_KOD, r);
    // The share is empty only when both numerator and denominator are empty; one empty part still
    // gives a text such as "1/".
    const std::string share = vla.get(V::PODIL_CITATEL, r).empty() && vla.get(V::PODIL_JMENOVATEL, r).empty()
                                  ? std::string()
                                  : vla.get(V::PODIL_CITATEL, r) + "/" + vla.get(V::PODIL_JMENOVATEL, r);
    o.ownership = results::isOwnershipRight(matTypyPrav, type, share);
    // A right that is no ownership stays in owners with its right name in parentheses but is left
    // out of ownerCount.
    if (!o.ownership) o.line += " (" + results::shareOrRightName(matTypyPrav, type, share) + ")";
    else ++s.ownerCount;
    s.owners.push_back(std::move(o));
  }
  return s;
}

std::string kindHectares(const LvSummary& s, int code) {
  const auto it = s.area.find(code);
  // A kind the LV lacks and a kind whose sum is not positive both print "0".
  return it == s.area.end() || it->second <= 0 ? "0" : platform::hectaresText(it->second);
}

std::string kindCaption(const store::CodeListCollection& colCiselniky1, int code) {
  const std::string key = std::to_string(code);
  // Without a "DRUPOZ" list, or without the code in it, the decimal code text is returned.
  if (const store::CodeList* list = colCiselniky1.find("DRUPOZ"))
    if (const std::string* caption = list->find(key)) return *caption;
  return key;
}

void writeSummaryBody(report::ReportWriter& w, double pw, const LvSummary& s,
                      const store::CodeListCollection& colCiselniky1) {
  // Four equal columns for the owner block; the land-kind tables below use caption/hectares pairs
  // of 3/8 and 1/8 of the page width.
  const auto quarter = results::widthString({pw / 4, pw / 4, pw / 4, pw / 4});
  const auto pairs = results::widthString({3 * pw / 8, pw / 8, 3 * pw / 8, pw / 8});
  w.ResetTableFormat();
  w.SetColCount(4);
  w.SetWidthString(quarter);
  w.SetAlignment("Center");
  // SetBold takes -1 to switch bold on and 0 to switch it off.
  w.SetBold(-1);
  w.AddParagraph("Úhrnné údaje listu vlastnictví číslo: " + std::to_string(s.lv));
  w.SetBold(0);
  for (const SummaryOwner& o : s.owners) {
    w.AddParagraph(o.line);
    w.AddRecord("Identifikátor:|" + o.identifier + "|Charakteristika:|" + o.characteristic);
    w.AddParagraph("");
  }
  w.ResetTableFormat();
  w.SetColCount(4);
  w.SetWidthString(pairs);
  w.SetBoldRows("Zemědělská půda|ha|Nezemědělská půda|ha");
  // A code of 0 yields two empty cells ("|"), so a row with no right-hand kind still has four
  // columns. Example: {4, 0} gives caption-of-4|hectares-of-4|| .
  const auto cells = [&](int code) {
    return code ? kindCaption(colCiselniky1, code) + "|" + kindHectares(s, code) : std::string("|");
  };
  // The left codes are kLeftKinds and the right codes kRightKinds in order, with 0 where the right
  // column has no kind.
  for (const auto& [left, right] : std::vector<std::pair<int, int>>{{2, 10}, {3, 11}, {4, 0}, {5, 13}, {6, 14}, {7, 0}, {8, 0}})
    w.AddRecord(cells(left) + "|" + cells(right));
  w.ResetTableFormat();
  w.SetColCount(4);
  w.SetWidthString(pairs);
  w.AddRecord("Celkem|" + platform::hectaresText(s.agricultural) + "|Celkem|" + platform::hectaresText(s.nonAgricultural));
  w.AddParagraph("");
  // The total area is the sum of the two totals, so parcels without a valid kind are not in it.
  w.AddRecord("Počet parcel|" + std::to_string(s.parcels) + "|Celková výměra|" +
              platform::hectaresText(s.agricultural + s.nonAgricultural));
  w.AddParagraph("");
  w.SetBold(-1);
  w.AddParagraph("Parcely ve zjednodušené evidenci");
  w.SetBold(0);
  w.AddRecord("Počet|" + std::to_string(s.pzeCount) + "|Výměra|" + platform::hectaresText(s.pzeArea));
}

}  // namespace velan::owners
