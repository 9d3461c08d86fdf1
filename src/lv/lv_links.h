#pragma once
// What a double-click on a link cell of the LV extract asks for: the target
// window and the key it needs, built from the cell texts. The window checks
// the key and opens the target; nothing here shows anything.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lv/lv_extract.h"
#include "platform/grid_model.h"

namespace velan::lv {

struct LinkRequest {
  LinkTarget target = LinkTarget::Parcel;
  // Owner: 1 by surname or name, 2 by birth number or IČO. BPEJ: the code.
  int mode = 0;
  std::string key;
  // A parcel cell naming several parcels: the designations to choose from
  // (key empty until the user chose).
  std::vector<std::string> choices;
};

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
// VyberParcelu without the choice: the parcel designations of a cell text,
// only the words that are parcel numbers.
std::vector<std::string> parcelWords(const std::string& text);

// The request of a double-click on (row, col) of section grid `index`
// (1..7); nothing when the cell is not a link of a switched-on target or
// gives no key. Coordinates outside the grid are clamped to it.
std::optional<LinkRequest> linkRequest(const platform::GridModel& grid, int index, int row, int col,
                                       const LinkTargets& targets);

}  // namespace velan::lv
