#pragma once
// The LV comparison without widgets: one LV (title deed) of the chosen
// territory in its two loaded versions (version 1 in table set 1, version 2
// in table set 2), section by section, showing only what differs. Each
// version's section rows are those the LV extract shows (store/lv_sections.h,
// every routine run on that version's own tables: subjects, units,
// proceedings); the two-version merge (results/version_merge.h) matches them
// by key and flags them; the LV extract's section-row writers
// (results/lv_section_rows.h) write each section grid in two passes: the
// changed version-1 records, a row "-----", the changed version-2 records,
// each behind its change mark ("+" only in version 1, "-" only in version 2,
// a blank for both records of a changed pair).
//
// Keys and change tests (texts compare without regard to case and to
// surrounding blanks, lists in any order, sets as sets, dates as dates):
//   A   the owner's subject ID; the owner's text, identifier(s), share and
//       right type, and the partners' texts of a joint holding
//   B   the parcel ID; kind, number, area, land type and use, protection
//       codes (a set), LV of the parcel and of its building, linked parcel,
//       the proceeding mark, and the building on it (type, number, use)
//   B   units of the LV: the unit ID; its number, type, use, share and the
//       name and LV of its building
//   B1, C, D   the rights a row holds and its B1 mark (a version-2 row
//       matches the version-1 row of its mark that holds one of its
//       rights); type, text, proceedings, the parcels, buildings and units
//       of both sides
//       (lists), the subjects of both sides (their texts and identifiers)
//       and the documents (every field as shown, dates as dates, the DUL
//       codes as a set)
//   E   the document ID; the document's fields as above, its type text,
//       proceedings, number, parcels, buildings and subjects
//   F   the parcel ID with the BPEJ code; kind, parcel number, PolVZ, code
//       and area
// A key held by several rows of a version pairs deterministically (the
// merge's rule), so a version compared with itself shows no change and the
// same inputs always give the same listing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/text_measurer.h"
#include "results/links.h"
#include "results/lv_page_printer.h"
#include "results/lv_section_rows.h"
#include "results/section_grids.h"
#include "results/window_context.h"
#include "store/codelists.h"
#include "store/lv_indexes.h"
#include "store/lv_sections.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::compare_lv {

// One version: its table set and its LV indexes.
struct Version {
  const store::TableSet& set;
  const store::LvIndexes& ix;
};

// Both versions' section rows of one LV with their change flags.
struct LvComparison {
  std::string lv;
  store::LvSections s1, s2;
  results::SectionFlags f1, f2;
};

// SrovnejLV: the section rows of LV `lv` in both versions and their flags.
LvComparison SrovnejLV(const std::string& lv, Version v1, Version v2, const store::Table& matTypyPrav,
                       const store::CodeListCollection& colCiselniky1);

// Whether any row of either version is flagged (0 for all: no change).
bool hasChanges(const LvComparison& c);

// Where an LV exists (ExistujeLV1 / ExistujeLV2), and the message of every
// case but Both (no title).
enum class LvVeVerzich { Both, Only1, Only2, Neither };
LvVeVerzich ExistujeLVveVerzich(long long lv, const store::TableSet& sada1, const store::TableSet& sada2);
inline constexpr const char* kLvJenV1 = "LV existuje v 1. KU a neexistuje ve 2. KU.";
inline constexpr const char* kLvJenV2 = "LV neexistuje v 1. KU a existuje ve 2. KU.";
inline constexpr const char* kLvVZadne = "LV neexistuje ani v jednom z obou KU.";
const char* zpravaExistence(LvVeVerzich where);
// The check of the menu command "Výpis LV" of "Časové horizonty" (window-dump
// asks the same): where the LV is, after the message of every case but
// Both. The command then shows the LV extract of an LV of version 1 alone.
LvVeVerzich checkedLvInVersions(long long lv, const store::TableSet& sada1, const store::TableSet& sada2,
                                platform::Dialogs& dialogs);
// The test of the openers: true when the LV is in both versions, otherwise
// false after its message.
bool ExistujeLVvObouVerzich(long long lv, const store::TableSet& sada1, const store::TableSet& sada2,
                            platform::Dialogs& dialogs);

// Texts of the window.
inline constexpr const char* kTitulek = "Výpis změn údajů v listu vlastnictví -  Srovnání verzí ";
using results::kVyberLV;
using results::kZadejLV;
inline constexpr const char* kNeniParcela = "Na tomto LV není žádní parcela ";
// The caption: the title, version 1's date, " a ", version 2's date.
std::string caption(const std::string& strVybrVerze1, const std::string& strVybrVerze2);

// Captions and width numbers of the seven section grids (index 1..7).
extern const std::array<const char*, 8> kSloupce;
extern const std::array<const char*, 8> kSirky;

// The comparison's seven section grids, set up and filled.
class HorNkn {
 public:
  static constexpr int kSections = 7;

  explicit HorNkn(const platform::TextMeasurer& measurer, results::SectionLayout layout = {},
                  results::LinkTargets links = {});

  // Fills every grid from a comparison: version 1's sources for pass 1,
  // version 2's for pass 2.
  void fill(const LvComparison& c, const results::LvSources& src1, const results::LvSources& src2);

  platform::GridModel& grid(int index) { return grids_.grid(index); }
  const platform::GridModel& grid(int index) const { return grids_.grid(index); }
  const results::SectionGrids& grids() const { return grids_; }
  results::SectionGrids& grids() { return grids_; }
  const results::LinkTargets& links() const { return links_; }
  const std::string& strCisloLV() const { return strCisloLV_; }

 private:
  const platform::TextMeasurer& measurer_;
  results::LinkTargets links_;
  results::SectionGrids grids_;
  std::string strCisloLV_;
};

// Whether a comparison grid has no entries in either version: "bez zápisu"
// above and below the "-----" row.
bool isEmptyComparisonSection(const platform::GridModel& grid);

// The sections that the print choice takes (intTiskOddilu at 1 "Vše", 2 to
// 8 the sections A to F), and the page head of the comparison's printout:
// its caption as the title, the date of version 1, the header boxes.
std::vector<results::PrintoutSection> printoutSections(const HorNkn& h, const std::vector<int>& intTiskOddilu);
results::PrintoutHead printoutHead(const std::string& caption, const results::HeaderTexts& header,
                                   const std::string& listVlast);
// The style of the printout: the shared one, except that a printout with
// no section chosen is its page head alone, without the footer and page
// number.
results::PrintoutStyle printoutStyle();

}  // namespace velan::compare_lv
