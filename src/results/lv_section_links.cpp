/*
 * Turns a double-click on a cell of an LV section grid into a link request. It clamps the
 * coordinates into the grid and then requires the cell to be flagged as a link. It then chooses,
 * by section index and column, which key helper builds the key from the cell texts. In a
 * comparison grid the leading change mark is stripped from marked cells first. A request whose
 * target is switched off in `targets` is dropped at the end.
 */
#include "results/lv_section_links.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/values.h"
#include "store/parcel_keys.h"

namespace velan::results {

using platform::trim;

std::optional<LinkRequest> linkRequest(const platform::GridModel& grid, int index, int row, int col,
                                       const LinkTargets& targets, bool marked) {
  if (grid.rows() == 0 || grid.cols() == 0) return std::nullopt;
  // The emptiness check above must come first: for an empty grid the upper bound rows() - 1 would
  // be -1, below the lower bound 0.
  row = std::clamp(row, 0, grid.rows() - 1);
  col = std::clamp(col, 0, grid.cols() - 1);
  if (!grid.isLink(row, col)) return std::nullopt;
  // A cell of a comparison's record without the change mark in front.
  const auto unmarked = [&](int c) {
    std::string t = grid.text(row, c);
    // Only one leading '+', '-' or blank is removed, so "+Novák" gives "Novák" while an unmarked
    // "Novák" stays whole.
    if (marked && !t.empty() && (t[0] == '+' || t[0] == '-' || t[0] == ' ')) t.erase(0, 1);
    return t;
  };
  const std::string& text = grid.text(row, col);
  std::optional<LinkRequest> q;
  switch (index) {
    case 1:
      if (col == 1) q = ownerRequest(1, KlicVlastnika(unmarked(1), grid.text(row, 2)));
      else if (col == 2) q = ownerRequest(2, withoutSlashes(text));
      break;
    case 2:
      if (col == 0 || col == 2 || col == 5) {
        // Column 2 holds the PKN number, which is written without a mark, so only columns 0 and 5
        // are unmarked. Worked case: "+P *12/3" loses its mark, then its star, then "P ", leaving
        // "12/3" for store::NajdiParCis.
        std::string t = trim(col == 2 ? text : unmarked(col));
        if (const std::size_t star = t.find('*'); star != std::string::npos) t.erase(star, 1);
        if (t.rfind("P ", 0) == 0) t.erase(0, 2);  // the mark of a proceeding
        const std::string key = store::NajdiParCis(t);
        if (!key.empty()) {
          q = LinkRequest{};
          q->target = LinkTarget::Parcel;
          q->key = key;
        }
      }
      break;
    case 3:
    case 4:
    case 5:
      if (col >= 1) q = parcelRequest(text);
      break;
    case 6:
      // Section E owner rows start with " OS:". The owner's text after those four characters is
      // paired with the identifier in column 3.
      if (col == 1 && text.compare(0, 4, " OS:") == 0)
        q = ownerRequest(1, KlicVlastnika(trim(text.size() > 4 ? text.substr(4) : std::string()), grid.text(row, 3)));
      else if (col == 1) q = parcelRequest(text);
      else if (col == 3) q = ownerRequest(2, withoutSlashes(text));
      break;
    case 7:
      if (col == 1) {
        // Section F keeps the evidence prefix in column 0 and the number in column 1. The key is
        // their joined text, e.g. "PK" + "12" gives "PK12", kept only when store::JeParCis accepts
        // it.
        const std::string t = trim(unmarked(0) + grid.text(row, 1));
        if (store::JeParCis(t)) {
          q = LinkRequest{};
          q->target = LinkTarget::Parcel;
          q->key = t;
        }
      } else if (col == 2) {
        q = bpejRequest(text);
      }
      break;
    default: break;
  }
  // The target check comes after the switch, so a cell whose key could be built still yields
  // nothing when its target is off.
  if (q && !targets.on(q->target)) return std::nullopt;
  return q;
}

}  // namespace velan::results
