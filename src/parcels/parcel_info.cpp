/*
 * Builds what the parcel search shows for one designation. parcelInfo finds the parcel's PAR row
 * and reads its LV, its BPEJ codes and the texts of its boxes, with building data where the parcel
 * has one. It also pairs the LV's section-A rows with their owner descriptions. fillOwnerGrid lays
 * the owners out as grid rows with owner links and a closing BPEJ row, and ownerLink turns a
 * clicked link cell back into an owner request. writeParcelBlocks writes the report from the box
 * texts; writeOwnerTable copies the grid, so the grid must be filled before it is called.
 */
#include "parcels/parcel_info.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "results/list_frame.h"
#include "results/parcel_row.h"
#include "results/section_a_rights.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/parcel_lookup.h"
#include "store/result_columns.h"

namespace velan::parcels {

namespace {

using P = store::col::PAR;
using B = store::col::BUD;
using U = store::res::UV;
using W = store::res::ObOrg;

// The caption of a code in a code list of the imported data, or nothing.
std::string caption(const store::CodeListCollection& lists, std::string_view list, const std::string& code) {
  // A missing list and a code missing from its list both give an empty caption.
  const store::CodeList* l = lists.find(list);
  const std::string* c = l ? l->find(code) : nullptr;
  return c ? *c : std::string();
}

// "code  caption" (the caption left out when the list lacks the code).
std::string codeAndCaption(const store::CodeListCollection& lists, std::string_view list, const std::string& code,
                           const char* gap) {
  if (code.empty()) return {};
  const std::string c = caption(lists, list, code);
  // For example, code "5" with caption "X" and gap "  " gives "5  X".
  return c.empty() ? code : code + gap + c;
}

std::string typeLabel(const std::string& subjectType) {
  // Any subject type other than "BSM" and "OFO", including an empty one, is labelled "OPO".
  if (subjectType == "BSM") return "SJM";
  if (subjectType == "OFO") return "OFO";
  return "OPO";
}

}  // namespace

ParcelInfo parcelInfo(const std::string& designation, const store::TableSet& set, const store::LvIndexes& ix,
                      const store::Table& matTypyPrav, const store::CodeListCollection& lists) {
  ParcelInfo info;
  std::string lv;
  info.row = store::HledejParcelu(designation, set, lv);
  // A row of 0 or below means no parcel matched; it is reset to 0 so callers always see 0 in that
  // case.
  if (info.row <= 0) {
    info.row = 0;
    return info;
  }
  info.found = true;
  const store::Table& par = set.matTabPAR;
  const int r = info.row;
  info.lv = lv;
  info.bpej = store::BpejKody(set, ix, r);

  // Owners: one row per section-A row whose subject is known, with that
  // row's own share.
  if (!lv.empty() && lv != "0") {
    store::Table matUV, matObOrg;
    // Owners are listed only when both calls return 0. matObOrg holds one row for each matUV row
    // whose subject is linked, in the same order. The loop therefore advances k only on such rows
    // and stops as soon as either table runs out.
    if (store::VyberVlastnictvi(lv, set, ix, matUV) == 0 && store::DoplnVlastniky(set, matUV, matObOrg) == 0) {
      const int persons = std::max(0, set.matTabOPSUB.lastRecord());
      int k = 0;
      for (int j = 0; j <= matUV.lastRecord() && k <= matObOrg.lastRecord(); ++j) {
        // A subject row that does not link into OPSUB is skipped without taking a matObOrg row,
        // which keeps the two tables aligned.
        if (store::linkRow(matUV.at(U::RADEK_OPSUB, j), persons) == 0) continue;
        std::string share = matUV.at(U::PODIL, j);
        // A share of just "/" is passed on as empty.
        if (share == "/") share.clear();
        info.owners.push_back({matObOrg.at(W::IDENTITA, k), typeLabel(matObOrg.at(W::TYP_OS, k)),
                               matObOrg.at(W::TEXT, k),
                               results::shareOrRightName(matTypyPrav, matUV.at(U::KOD_PRAVA, j), share)});
        ++k;
      }
    }
  }

  ParcelBoxes& b = info.boxes;
  b.vymera = par.at(P::VYMERA_PARCELY, r);
  b.dPoz = codeAndCaption(lists, "DRUPOZ", par.at(P::DRUPOZ_KOD, r), "  ");
  b.mapa = par.at(P::MAPOVY_LIST, r);
  b.vyuziti = codeAndCaption(lists, "ZPVYPO", par.at(P::ZPVYPA_KOD, r), " ");
  b.polVZ = par.at(P::OZNACENI_RIZENI, r);
  b.ochrana = results::protectionText(lists, par.at(P::KODY_OCHRANY, r));
  // The building on the parcel: its number by its kind, its use in place of
  // the land use.
  const std::string& budRow = par.at(P::RADEK_BUD, r);
  // IDENT_BUD "a" marks a parcel with a building; linkRow bounds the building row by BUD's last
  // record.
  if (par.at(P::IDENT_BUD, r) == "a" && !budRow.empty()) {
    const store::Table& bud = set.matTabBUD;
    if (const int br = store::linkRow(budRow, std::max(0, bud.lastRecord()))) {
      const std::string& number = bud.at(B::CISLO_DOMOVNI, br);
      const std::string& kind = bud.at(B::TYPBUD_KOD, br);
      // For example, number "12" with kind "1" gives "č.p. 12"; any kind other than "1" or "2"
      // gives the bare number.
      if (!number.empty()) b.cPop = (kind == "2" ? "č.e. " : kind == "1" ? "č.p. " : "") + number;
      const std::string use = caption(lists, "ZPVYBU", bud.at(B::ZPVYBU_KOD, br));
      // The building's use replaces the code-and-caption land use only when its caption is found,
      // and it is shown without a code.
      if (!use.empty()) b.vyuziti = use;
    }
  }
  return info;
}

void fillOwnerGrid(platform::GridModel& grid, const ParcelInfo& info, const results::LinkTargets& links) {
  const int n = static_cast<int>(info.owners.size());
  grid.setRows(1);
  // One row per owner, at least one (left blank when there are none), plus the caption row and the
  // BPEJ row. For example, 3 owners give 5 rows, and the BPEJ row is row 4.
  grid.setRows(std::max(n, 1) + 2);
  for (int i = 0; i < n; ++i) {
    const ParcelOwner& o = info.owners[static_cast<std::size_t>(i)];
    const int r = i + 1;
    grid.setText(r, 0, o.identita);
    grid.setText(r, 1, o.typ);
    grid.setText(r, 2, o.text);
    grid.setText(r, 3, o.podil);
    results::markLink(grid, r, 0, results::LinkTarget::Owner, links);
    results::markLink(grid, r, 2, results::LinkTarget::Owner, links);
  }
  const int last = grid.rows() - 1;
  grid.setText(last, 1, "kód BPEJ:");
  grid.setText(last, 2, info.bpej);
}

std::optional<results::LinkRequest> ownerLink(const platform::GridModel& grid, int row, int col) {
  // Cells without a link give no request.
  if (!grid.isLink(row, col)) return std::nullopt;
  if (col == 2) {
    // The name without the address that follows its first comma.
    const std::string name = results::PrvniPolozka(grid.text(row, 2));
    std::string key;
    // An OPO is looked up by the first word of the name, or the whole name when it has no blank.
    // Everyone else is looked up by the surname key.
    if (grid.text(row, 1) == "OPO" && !name.empty()) key = name.substr(0, name.find(' '));
    else key = store::PrijmeniKlic(name);
    return results::ownerRequest(1, key);
  }
  if (col == 0) return results::ownerRequest(2, results::withoutSlashes(grid.text(row, 0)));
  return std::nullopt;
}

namespace {
// A box text as one cell of a record: "|" would split it.
std::string cell(std::string text) {
  // AddRecord splits a record into cells at "|", so a "|" inside a box text would shift the
  // columns.
  std::replace(text.begin(), text.end(), '|', ',');
  return text;
}
}  // namespace

void writeParcelBlocks(report::ReportWriter& w, double pw, const ParcelReportTexts& t) {
  w.ResetTableFormat();
  w.SetColCount(2);
  w.SetWidthString(results::widthString({pw / 2, pw / 2}));
  w.AddRecord("Informace o parcele číslo: |" + cell(t.parCis));
  w.AddRecord("List vlastnictví:|" + cell(t.lv));
  w.AddParagraph("");
  w.ResetTableFormat();
  w.SetColCount(4);
  const double q = pw / 4;
  // Label and value pairs of 0.6 and 1.4 quarters fill the page width. For example, pw 100 gives
  // 15, 35, 15 and 35.
  w.SetWidthString(results::widthString({0.6 * q, 1.4 * q, 0.6 * q, 1.4 * q}));
  const ParcelBoxes& b = t.boxes;
  // The pointers refer to t.boxes and are used only inside this call.
  const std::pair<const char*, const std::string*> rows[4][2] = {
      {{"Číslo popisné  ", &b.cPop}, {"Využití  ", &b.vyuziti}},
      {{"Výměra  ", &b.vymera}, {"Položka výkazu změn  ", &b.polVZ}},
      {{"Druh pozemku  ", &b.dPoz}, {"Vlastnický vztah  ", &b.text7}},
      {{"Ochrana  ", &b.ochrana}, {"List mapy  ", &b.mapa}}};
  for (const auto& row : rows)
    w.AddRecord(std::string(row[0].first) + "|" + cell(*row[0].second) + "|" + row[1].first + "|" + cell(*row[1].second));
  w.AddParagraph("");
}

void writeOwnerTable(report::ReportWriter& w, const platform::GridModel& grid) {
  w.ResetTableFormat();
  w.SetColCount(grid.cols());
  w.SetRowCount(grid.rows());
  // Row 0 is the grid's caption row.
  w.SetBoldRows(0);
  w.FitWidthsToGrid(grid);
  results::rightAlignAsGrid(w, grid);
  w.FitColumnsToPage(3, 0);
  w.AddGridRows(grid);
}

}  // namespace velan::parcels
