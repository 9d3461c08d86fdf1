#pragma once
// The link vocabulary of the result windows: what a link cell opens (its
// target) and with which key, the per-target switches, the key helpers that
// turn cell texts into keys, and the cell painters.
//
// A link cell is a double-click target painted in the link colour
// (platform::kLinkRgb, light yellow). A window paints a link only for a
// target that the navigator opens (Navigator::opens, navigator.h): each
// target is switched on where its window is built. A link that is switched
// off leaves its cell neutral, but the grid's current cell moves as if it
// had been painted (markLink), so the column search starts where it always
// does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid_model.h"

namespace velan::results {

// The windows a link cell or a header box opens.
enum class LinkTarget {
  Owner,        // owner list by name (mode 1) or birth number / IČO (mode 2)
  Parcel,       // parcel window by designation
  Bpej,         // parcels of a BPEJ code
  ParcelStats,  // parcel statistics of the territory
  LvSummary,    // summary of an LV
  Lv,           // LV extract of an LV number
  LvComparison, // comparison of an LV in the two loaded versions
};

// Which link targets are painted and answered.
struct LinkTargets {
  bool owner = false;
  bool parcel = false;
  bool bpej = false;
  bool parcelStats = false;
  bool lvSummary = false;
  bool lv = false;
  bool lvComparison = false;
  bool on(LinkTarget t) const;
  void set(LinkTarget t, bool on);
  static LinkTargets all();
};

// What a double-click on a link asks for.
struct LinkRequest {
  LinkTarget target = LinkTarget::Parcel;
  // Owner: 1 by surname or name, 2 by birth number or IČO. BPEJ: the code.
  int mode = 0;
  std::string key;
  // A cell naming several parcels: the designations to choose from (key
  // empty until the user chose).
  std::vector<std::string> choices;
};

// ---- keys from cell texts ----

// KlicVlastnika: the owner search key of a name and its identifier: the
// surname word for a person (identifier with "/" or none), the name up to
// its first comma for a company.
std::string KlicVlastnika(const std::string& name, const std::string& identifier);
// PrvniPolozka: the text before its first comma (the whole text when it has
// none or begins with one).
std::string PrvniPolozka(const std::string& text);
// SpojPredpony: each parcel-kind prefix word joined to the number behind it
// ("st. 12 45/1" -> "st.12 45/1").
std::string SpojPredpony(const std::string& text);
// The parcel designations of a cell text (blanks and item separators part
// its words): only the words that are parcel numbers.
std::vector<std::string> parcelWords(const std::string& text);
// The text without any "/" (a birth number as the owner search takes it).
std::string withoutSlashes(std::string text);

// Requests of the common kinds; nothing when the key is empty.
std::optional<LinkRequest> ownerRequest(int mode, std::string key);
// One parcel, or a choice when the text names several.
std::optional<LinkRequest> parcelRequest(const std::string& text);
// The BPEJ code a cell or a typed answer names when its parcel list can take
// it: plain digits (blanks around them allowed) that fit 32 bits. A longer
// code is shown but opens nothing, so it is never painted as a link.
std::optional<std::int32_t> bpejCodeOf(std::string_view text);
// The parcels of the cell's BPEJ code; nothing when bpejCodeOf has none.
std::optional<LinkRequest> bpejRequest(std::string_view text);

// ---- cell painters ----
// Each makes the painted cell the grid's current cell (column first, then
// row). Coordinates outside the grid do nothing.

// The cell becomes a link (the link colour).
void OznacOdkaz(platform::GridModel& grid, int row, int col);
// The cell becomes neutral: the colour of the menus.
void OznacBunku(platform::GridModel& grid, int row, int col);
// The cell becomes neutral: the back colour of the window that owns the grid.
void ZrusOdkaz(platform::GridModel& grid, int row, int col);
// A link of `target`: painted when the target is switched on, otherwise the
// cell only becomes current.
void markLink(platform::GridModel& grid, int row, int col, LinkTarget target, const LinkTargets& targets);

}  // namespace velan::results
