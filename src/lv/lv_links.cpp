/*
 * Turns a click on a link cell of a section grid into a LinkRequest for an owner, a parcel or a
 * BPEJ code. linkRequest clamps the row and column into the grid and requires a link cell. It then
 * chooses by section index (1..7) and column, and drops the request when `targets` has its target
 * switched off. Parcel texts pass through UpravMezery, SpojPredpony and JeParCis, so a prefix such
 * as "st." and the number after it count as one word.
 */
#include "lv/lv_links.h"

#include <algorithm>

#include "platform/values.h"
#include "store/owners.h"
#include "store/parcel_keys.h"

namespace velan::lv {

namespace {

// Splits at every single space and keeps empty words. For example, "a  b" gives "a", "", "b", and
// "" gives one empty word.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t e = std::min(text.find(' ', start), text.size());
    out.push_back(text.substr(start, e - start));
    start = e + 1;
  }
  return out;
}

std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

std::string withoutSlashes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
  return s;
}

// `mode` tells how the key was taken: 1 from the name, 2 from the identifier without slashes. An
// empty key makes no request.
std::optional<LinkRequest> owner(int mode, std::string key) {
  if (key.empty()) return std::nullopt;
  LinkRequest q;
  q.target = LinkTarget::Owner;
  q.mode = mode;
  q.key = std::move(key);
  return q;
}

// One word becomes the key; several words become choices instead.
std::optional<LinkRequest> parcel(const std::string& text) {
  std::vector<std::string> ws = parcelWords(text);
  if (ws.empty()) return std::nullopt;
  LinkRequest q;
  q.target = LinkTarget::Parcel;
  if (ws.size() == 1) q.key = ws[0];
  else q.choices = std::move(ws);
  return q;
}

}  // namespace

// A text with no comma, or one starting with a comma, comes back whole; "A, B" gives "A".
std::string PrvniPolozka(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return text;
  return text.substr(0, comma);
}

// An empty identifier, or one holding a slash, keys the owner by store::PrijmeniKlic(name);
// otherwise the key is the name's first comma item.
std::string KlicVlastnika(const std::string& name, const std::string& identifier) {
  if (identifier.empty() || identifier.find('/') != std::string::npos) return store::PrijmeniKlic(name);
  return PrvniPolozka(name);
}

std::string SpojPredpony(const std::string& text) {
  if (text.empty()) return text;
  const std::vector<std::string> w = words(text);
  // `n` is the index of the last word, so a single word comes back unchanged.
  const std::size_t n = w.size() - 1;
  if (n == 0) return text;
  static const std::vector<std::string> prefixes = {"st.", "st", "EN", "PK", "PP", "JK"};
  std::string out;
  std::size_t i = 0;
  // A prefix is joined to the next word when that word, with its slashes removed, is numeric.
  // Tracing "st. 12/3 x": "st." joins "12/3" (as "123" is numeric), i becomes 2 and equals n, and
  // "x" is added, giving "st.12/3 x".
  while (i < n) {
    if (std::find(prefixes.begin(), prefixes.end(), w[i]) != prefixes.end() &&
        platform::isNumeric(withoutSlashes(w[i + 1]))) {
      out += " " + w[i] + w[i + 1];
      i += 2;
    } else {
      out += " " + w[i];
      i += 1;
    }
  }
  // When the last two words were joined, i ends at n+1 and the last word is already in.
  if (i == n) out += " " + w[n];
  // Drops the leading space that each added word brings.
  return out.substr(1);
}

std::vector<std::string> parcelWords(const std::string& text) {
  const std::string tidy = store::UpravMezery(text);
  std::vector<std::string> out;
  if (tidy.empty()) return out;
  for (const std::string& w : words(SpojPredpony(tidy)))
    if (!w.empty() && store::JeParCis(w)) out.push_back(w);
  return out;
}

std::optional<LinkRequest> linkRequest(const platform::GridModel& grid, int index, int row, int col,
                                       const LinkTargets& targets) {
  // An empty grid gives no request. Out-of-range clicks are clamped onto the nearest cell.
  if (grid.rows() == 0 || grid.cols() == 0) return std::nullopt;
  row = std::clamp(row, 0, grid.rows() - 1);
  col = std::clamp(col, 0, grid.cols() - 1);
  if (!grid.isLink(row, col)) return std::nullopt;
  const std::string& text = grid.text(row, col);
  std::optional<LinkRequest> q;
  switch (index) {
    case 1:
      if (col == 1) q = owner(1, KlicVlastnika(grid.text(row, 1), grid.text(row, 2)));
      else if (col == 2) q = owner(2, withoutSlashes(text));
      break;
    case 2:
      // Section 2 parcel columns: the text is trimmed, its first '*' is removed, and a leading "P
      // " is dropped. Then NajdiParCis picks the key; an empty key gives no link.
      if (col == 0 || col == 2 || col == 5) {
        std::string t = trim(text);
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
      if (col >= 1) q = parcel(text);
      break;
    case 6:
      // In section 6, a column-1 text opening with " OS:" is an owner, named after those four
      // characters, with the identifier taken from column 3. Any other column-1 text is read as
      // parcels.
      if (col == 1 && text.compare(0, 4, " OS:") == 0)
        q = owner(1, KlicVlastnika(trim(text.size() > 4 ? text.substr(4) : std::string()), grid.text(row, 3)));
      else if (col == 1) q = parcel(text);
      else if (col == 3) q = owner(2, withoutSlashes(text));
      break;
    case 7:
      if (col == 1) {
        // The parcel of section 7 is columns 0 and 1 joined and trimmed; JeParCis must accept it.
        const std::string t = trim(grid.text(row, 0) + grid.text(row, 1));
        if (store::JeParCis(t)) {
          q = LinkRequest{};
          q->target = LinkTarget::Parcel;
          q->key = t;
        }
      } else if (col == 2) {
        // A BPEJ code must pass both toLong and isNumeric. `mode` carries the number and `key` its
        // decimal text.
        if (const auto v = platform::toLong(text); v && platform::isNumeric(text)) {
          q = LinkRequest{};
          q->target = LinkTarget::Bpej;
          q->mode = *v;
          q->key = std::to_string(*v);
        }
      }
      break;
    default: break;
  }
  if (q && !targets.on(q->target)) return std::nullopt;
  return q;
}

}  // namespace velan::lv
