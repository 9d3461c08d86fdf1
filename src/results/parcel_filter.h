#pragma once
// The parcel filter: the inputs by which the parcel lists, the listed
// parcels and the BPEJ lists select parcels, the tests of one parcel, and
// the state of the filter dialog frmVybPar (its widget:
// results/qt/frm_vyb_par.h).
//
//   ParcelFilter f;                       // (0, 0): every parcel, no restriction
//   f.intSelParOption1 = 1; f.intSelParOption2 = 2;  // KN
//   f.strDruPo = "orná půda;zahrada";     // accepted land kinds, by caption
//   const ParcelFilterTest test(f, lists);
//   if (test.passes(par, r, kind, use)) ...
//
// The caption lists name code-list captions joined by ";"; each is read as
// the set of codes with those captions (compared whole, without regard to
// letter case), so one caption never matches a part of another, and a
// parcel passes a frame when its code is in that set. Of the protection
// codes of a parcel (several, joined by ";"), one in the set is enough.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "results/parcel_row.h"
#include "store/codelists.h"
#include "store/table.h"

namespace velan::results {

struct ParcelFilter {
  // The numbering: a pair of parcel kind codes, (0, 0) every kind, (1, 2)
  // KN, (3, 3) EN, (4, 5) PK, (6, 7) PP, (8, 9) JK, (10, 10) the comparison
  // list; -1 in the second when the dialog was cancelled.
  int intSelParOption1 = 0;
  int intSelParOption2 = 0;
  // 0 every parcel, 1 building parcels (kinds 1, 4, 6, 8), any other value
  // land parcels (kinds 2, 3, 5, 7, 9).
  int intParcely = 0;
  // Accepted captions joined by ";" of "DRUPOZ", "ZPVYPO", "ZPVYBU",
  // "ZPOCHN"; empty: no restriction.
  std::string strDruPo, strZpVyPo, strZpVyBu, strZpOchN;

  bool cancelled() const { return intSelParOption2 == -1; }
  bool comparison() const { return intSelParOption1 == 10 || intSelParOption2 == 10; }
  bool operator==(const ParcelFilter&) const = default;
};

// The numbering and building/land tests of a parcel kind code (the whole
// filter of the BPEJ lists).
bool passesNumbering(const ParcelFilter& f, int kind);
bool passesParcely(const ParcelFilter& f, int kind);
inline bool passesKind(const ParcelFilter& f, int kind) { return passesNumbering(f, kind) && passesParcely(f, kind); }

// The list's title by its numbering: "Soupis parcel KN", "... EN", "... PK",
// "... PP", "... JK", "Soupis všech parcel"; empty for the comparison list.
std::string filterTitle(const ParcelFilter& f);

// The whole filter of one parcel, with the caption lists read once.
class ParcelFilterTest {
 public:
  ParcelFilterTest(const ParcelFilter& f, const store::CodeListCollection& lists);
  // Numbering, building/land, use (land use or the building's use: the
  // parcel passes when either accepted list holds it, while one of them
  // restricts), land kind and protection.
  bool passes(const store::Table& par, int row, int kind, const ParcelUse& use) const;
  // The same over a parcel's values: its land-kind code and its protection
  // codes joined by ";" (a parcel of a table other than a loaded one).
  bool passes(int kind, const ParcelUse& use, std::string_view landKind, std::string_view protections) const;
  // Whether the use, land-kind or protection frames restrict at all (the
  // use look-up is needed only then, or for the row itself).
  bool restrictsUse() const { return useRestricted_; }

 private:
  struct CodeSet {
    bool restricted = false;
    std::set<std::string> codes;
    bool has(const std::string& code) const { return codes.count(code) > 0; }
  };
  static CodeSet codeSet(const std::string& captions, const store::CodeListCollection& lists, std::string_view list);

  ParcelFilter f_;
  bool useRestricted_ = false;
  CodeSet landUse_, buildingUse_, landKind_, protection_;
};

// ---- the filter dialog frmVybPar, without widgets ----

// Its frames, in the order they are built.
enum class FilterFrame { Numbering, LandUse, BuildingUse, Protection, Parcels, LandKind };

struct FilterFrameState {
  FilterFrame frame;
  std::string caption;             // "Druh číslování parcel" ...
  bool options = false;            // option buttons (one chosen) or check boxes
  double itemWidth = 3000;         // twips
  std::vector<std::string> items;  // item 0 "všechny"/"všechno" for check boxes
  std::vector<bool> checked;       // the chosen option, or the ticked boxes
  std::string list;                // check boxes: the ticked captions joined by ";"
};

// The lists the dialog serves (TypVyberu): the parcel list; the BPEJ list
// of the territory, whose parts answer every frame but the building use;
// the BPEJ list of all territories, whose table gives a part's parcel its
// numbering and land use only (no land kind, protection or building).
inline constexpr int kVyberParcel = 1, kVyberBpej = 2, kVyberBpejVse = 3;

// The dialog's state: built from the code lists of the imported data (a
// list that is missing gives a frame with its first item alone). It has
// the frames that its list can answer (see kVyberParcel ...).
class ParcelFilterChoice {
 public:
  ParcelFilterChoice(int typVyberu, const store::CodeListCollection& lists);

  int typVyberu() const { return typ_; }
  const std::vector<FilterFrameState>& frames() const { return frames_; }
  // The frame, or nullptr when the dialog has none of that kind.
  const FilterFrameState* frame(FilterFrame f) const;

  // A click on item `k` of a frame: an option is chosen; a check box
  // changes its state, and item 0 and the others exclude each other.
  void click(FilterFrame f, int k);

  // "OK": the first check-box frame with nothing ticked (in the order land
  // use, building use, land kind, protection) is reported by its message and
  // nothing comes back; otherwise the filter.
  std::optional<ParcelFilter> ok(platform::Dialogs& dialogs) const;
  // "Storno" and the close box: the cancelled filter.
  static ParcelFilter storno();

 private:
  FilterFrameState* find(FilterFrame f);
  int typ_;
  std::vector<FilterFrameState> frames_;
};

// The messages of "OK".
inline constexpr const char* kNicNezaskrtnuto = " - není zaškrtnuto žádné políčko";

}  // namespace velan::results
