/*
 * Turns the parcel filter dialog's choices into a filter and tests single parcels against it.
 * ParcelFilterChoice holds the dialog frames. The constructor builds the frames from the code
 * lists, click keeps each frame's ticks and ";"-joined caption list current, and ok reads them
 * back into a ParcelFilter. ParcelFilterTest reads that filter's caption lists once into code
 * sets, and its passes checks a parcel's kind, use, land kind and protection codes against them.
 */
#include "results/parcel_filter.h"

#include <algorithm>

#include "platform/text.h"
#include "store/columns.h"

namespace velan::results {

namespace {

using P = store::col::PAR;

// Kind codes split into building kinds and land kinds; passesParcely uses these sets for
// intParcely 1 and for any other non-zero value.
bool isBuildingKind(int kind) { return kind == 1 || kind == 4 || kind == 6 || kind == 8; }
bool isLandKind(int kind) { return kind == 2 || kind == 3 || kind == 5 || kind == 7 || kind == 9; }

// The numbering options and their pairs.
struct Numbering {
  const char* caption;
  int first, second;
};
// Each caption's pair is copied into intSelParOption1/2 by ok, indexed by the chosen option of the
// numbering frame, so this order must match the items that the constructor pushes. A frame with
// one kind repeats it, as EN does with (3, 3).
constexpr Numbering kNumbering[] = {{"Všechny parcely", 0, 0},
                                    {"Katastr nemovitostí", 1, 2},
                                    {"Evidence nemovitostí (EN)", 3, 3},
                                    {"Pozemkový katastr (PK)", 4, 5},
                                    {"Přídělový plán (PP)", 6, 7},
                                    {"Jiné katastrální území (JK)", 8, 9}};

}  // namespace

bool passesNumbering(const ParcelFilter& f, int kind) {
  // A first code of 0 admits every kind; otherwise the kind must equal one of the two codes, so
  // (4, 5) admits kinds 4 and 5.
  return f.intSelParOption1 == 0 || kind == f.intSelParOption1 || kind == f.intSelParOption2;
}

bool passesParcely(const ParcelFilter& f, int kind) {
  if (f.intParcely == 0) return true;
  return f.intParcely == 1 ? isBuildingKind(kind) : isLandKind(kind);
}

std::string filterTitle(const ParcelFilter& f) {
  const int a = f.intSelParOption1, b = f.intSelParOption2;
  // The tests run in this order and check either half of the pair. (3, 3) gives EN, and a pair
  // matching none of them, such as the comparison list's (10, 10), gives an empty title.
  if (a == 1 || b == 2) return "Soupis parcel KN";
  if (a == 3) return "Soupis parcel EN";
  if (a == 4 || b == 5) return "Soupis parcel PK";
  if (a == 6 || b == 7) return "Soupis parcel PP";
  if (a == 8 || b == 9) return "Soupis parcel JK";
  if (a == 0) return "Soupis všech parcel";
  return {};
}

// ---------------------------------------------------------------- the test

ParcelFilterTest::CodeSet ParcelFilterTest::codeSet(const std::string& captions,
                                                    const store::CodeListCollection& lists, std::string_view list) {
  CodeSet s;
  // An empty caption list leaves the set unrestricted, and passes then skips that frame entirely.
  if (captions.empty()) return s;
  s.restricted = true;
  const store::CodeList* l = lists.find(list);
  // Each trimmed caption is matched whole and without regard to case against the trimmed captions
  // of the list, and every matching key goes into the set. Several codes may therefore share one
  // caption.
  for (const std::string& item : platform::splitCopies(captions, ';')) {
    const std::string wanted = platform::trim(item);
    if (wanted.empty()) continue;
    if (l)
      for (const auto& e : l->entries())
        if (platform::equalsNoCase(platform::trim(e.value), wanted)) s.codes.insert(e.key);
    // A code that its list lacks shows as itself and is accepted as itself.
    if (!l || !l->contains(wanted)) s.codes.insert(wanted);
  }
  return s;
}

// The four sets are built once here, so passes does no code-list look-ups per parcel.
// useRestricted_ is true when either use set restricts.
ParcelFilterTest::ParcelFilterTest(const ParcelFilter& f, const store::CodeListCollection& lists)
    : f_(f),
      landUse_(codeSet(f.strZpVyPo, lists, "ZPVYPO")),
      buildingUse_(codeSet(f.strZpVyBu, lists, "ZPVYBU")),
      landKind_(codeSet(f.strDruPo, lists, "DRUPOZ")),
      protection_(codeSet(f.strZpOchN, lists, "ZPOCHN")) {
  useRestricted_ = landUse_.restricted || buildingUse_.restricted;
}

bool ParcelFilterTest::passes(const store::Table& par, int row, int kind, const ParcelUse& use) const {
  return passes(kind, use, par.get(P::DRUPOZ_KOD, row), par.get(P::KODY_OCHRANY, row));
}

bool ParcelFilterTest::passes(int kind, const ParcelUse& use, std::string_view landKind,
                              std::string_view protections) const {
  // Kind comes first. Under a use restriction, a parcel with no use code fails, and a use code is
  // looked up in the building-use or the land-use set according to where VyuzitiParcely took it
  // from.
  if (!passesKind(f_, kind)) return false;
  if (useRestricted_) {
    if (use.code.empty()) return false;
    if (!(use.fromBuilding ? buildingUse_ : landUse_).has(use.code)) return false;
  }
  if (landKind_.restricted && !landKind_.has(std::string(landKind))) return false;
  if (protection_.restricted) {
    bool any = false;
    // The stored protections are ";"-joined codes. Each is trimmed, and one hit in the set is
    // enough, so "01; 05" passes a set holding "05".
    for (std::string_view code : platform::split(protections, ';'))
      any = any || protection_.has(platform::trim(code));
    if (!any) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the dialog

ParcelFilterChoice::ParcelFilterChoice(int typVyberu, const store::CodeListCollection& lists) : typ_(typVyberu) {
  // Builds a check-box frame. Item 0 is the "all" caption, followed by the list's captions in
  // entry order. A missing code list leaves item 0 alone. Item 0 starts ticked, so an untouched
  // frame restricts nothing.
  const auto checks = [&](FilterFrame f, const char* caption, double width, const char* first, std::string_view list) {
    FilterFrameState s{f, caption, false, width, {first}, {}, {}};
    if (const store::CodeList* l = lists.find(list))
      for (const auto& e : l->entries()) s.items.push_back(e.value);
    s.checked.assign(s.items.size(), false);
    s.checked[0] = true;
    frames_.push_back(std::move(s));
  };
  // The numbering frame is built first from kNumbering, with option 0 chosen. The others follow in
  // FilterFrame order, and a frame is left out when the chosen list type cannot answer it.
  // kVyberBpejVse gets only numbering, land use and parcels, and only kVyberParcel gets building
  // use.
  FilterFrameState numbering{FilterFrame::Numbering, "Druh číslování parcel", true, 3000, {}, {}, {}};
  for (const Numbering& n : kNumbering) numbering.items.push_back(n.caption);
  numbering.checked.assign(numbering.items.size(), false);
  numbering.checked[0] = true;
  frames_.push_back(std::move(numbering));
  const bool allTerritories = typ_ == kVyberBpejVse;
  checks(FilterFrame::LandUse, "Způsob využití pozemku", 4000, "všechno", "ZPVYPO");
  if (typ_ == kVyberParcel) checks(FilterFrame::BuildingUse, "Způsob využití budovy", 4000, "všechno", "ZPVYBU");
  if (!allTerritories) checks(FilterFrame::Protection, "Způsob ochrany nemovitosti", 5000, "všechno", "ZPOCHN");
  frames_.push_back({FilterFrame::Parcels, "Parcely", true, 3000, {"všechny", "stavební", "pozemkové"}, {true, false, false}, {}});
  if (!allTerritories) checks(FilterFrame::LandKind, "Druh pozemku", 3000, "všechny", "DRUPOZ");
}

FilterFrameState* ParcelFilterChoice::find(FilterFrame f) {
  for (auto& s : frames_)
    if (s.frame == f) return &s;
  return nullptr;
}

const FilterFrameState* ParcelFilterChoice::frame(FilterFrame f) const {
  // The const accessor reuses find. find only searches frames_ and changes nothing.
  return const_cast<ParcelFilterChoice*>(this)->find(f);
}

// An index outside the frame is ignored. Option frames keep exactly one item chosen.
void ParcelFilterChoice::click(FilterFrame f, int k) {
  FilterFrameState* s = find(f);
  if (!s || k < 0 || k >= static_cast<int>(s->items.size())) return;
  const auto item = static_cast<std::size_t>(k);
  if (s->options) {
    std::fill(s->checked.begin(), s->checked.end(), false);
    s->checked[item] = true;
    return;
  }
  // A tick on item k > 0 clears item 0, and a click on item 0 clears the rest. The list is rebuilt
  // from items 1 on. For example, ticking "A" then "B" gives "A;B", and clicking item 0 then gives
  // an empty list with item 0 ticked. Unticking item 0 leaves nothing ticked, which ok rejects.
  s->checked[item] = !s->checked[item];
  if (k > 0) {
    s->checked[0] = false;
  } else {
    std::fill(s->checked.begin() + 1, s->checked.end(), false);
  }
  std::vector<std::string> ticked;
  for (std::size_t i = 1; i < s->items.size(); ++i)
    if (s->checked[i]) ticked.push_back(s->items[i]);
  s->list = platform::join(ticked, ';');
}

std::optional<ParcelFilter> ParcelFilterChoice::ok(platform::Dialogs& dialogs) const {
  for (FilterFrame f : {FilterFrame::LandUse, FilterFrame::BuildingUse, FilterFrame::LandKind, FilterFrame::Protection}) {
    const FilterFrameState* s = frame(f);
    // An empty list alone is allowed when item 0 is ticked, because that means no restriction.
    // Frames the dialog lacks are skipped.
    if (s && s->list.empty() && !s->checked[0]) {
      dialogs.message(s->caption + kNicNezaskrtnuto);
      return std::nullopt;
    }
  }
  ParcelFilter out;
  const FilterFrameState* numbering = frame(FilterFrame::Numbering);
  // The index of the first ticked item. Option frames always have exactly one, because click keeps
  // it so and the constructor ticks item 0.
  const auto chosen = [](const FilterFrameState& s) {
    return static_cast<int>(std::find(s.checked.begin(), s.checked.end(), true) - s.checked.begin());
  };
  const Numbering& n = kNumbering[chosen(*numbering)];
  out.intSelParOption1 = n.first;
  out.intSelParOption2 = n.second;
  // The chosen index of the parcels frame is the intParcely value: 0 all, 1 building parcels, 2
  // land parcels.
  out.intParcely = chosen(*frame(FilterFrame::Parcels));
  // Land use is present in every frame set the constructor builds, so it is read without a null
  // check. The other three exist only for some list types and are left empty otherwise.
  out.strZpVyPo = frame(FilterFrame::LandUse)->list;
  if (const FilterFrameState* b = frame(FilterFrame::BuildingUse)) out.strZpVyBu = b->list;
  if (const FilterFrameState* k = frame(FilterFrame::LandKind)) out.strDruPo = k->list;
  if (const FilterFrameState* p = frame(FilterFrame::Protection)) out.strZpOchN = p->list;
  return out;
}

ParcelFilter ParcelFilterChoice::storno() {
  ParcelFilter f;
  // The cancelled filter is marked by -1 in the second numbering code, which is what
  // ParcelFilter::cancelled checks.
  f.intSelParOption2 = -1;
  return f;
}

}  // namespace velan::results
