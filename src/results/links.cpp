/*
 * Turns cell text from result grids into link requests (owner, BPEJ code, parcel) and colours grid
 * cells by whether their link target is switched on. Text helpers shape the input first:
 * PrvniPolozka and KlicVlastnika pick an owner key, and SpojPredpony with parcelWords pick parcel
 * numbers. Each request builder returns nullopt when the text gives no key, so a caller acts only
 * on a request it gets.
 */
#include "results/links.h"

#include <algorithm>

#include "platform/item_columns.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/owners.h"
#include "store/parcel_keys.h"

namespace velan::results {

namespace {

// Cells outside the grid are ignored; otherwise the cell becomes current before it is coloured.
void paint(platform::GridModel& grid, int row, int col, platform::CellColour colour) {
  if (!grid.contains(row, col)) return;
  grid.setCurrent(row, col);
  grid.setColour(row, col, colour);
}

}  // namespace

bool LinkTargets::on(LinkTarget t) const {
  switch (t) {
    case LinkTarget::Owner: return owner;
    case LinkTarget::Parcel: return parcel;
    case LinkTarget::Bpej: return bpej;
    case LinkTarget::ParcelStats: return parcelStats;
    case LinkTarget::LvSummary: return lvSummary;
    case LinkTarget::Lv: return lv;
    case LinkTarget::LvComparison: return lvComparison;
  }
  // Reached only for a value outside the listed targets.
  return false;
}

void LinkTargets::set(LinkTarget t, bool value) {
  switch (t) {
    case LinkTarget::Owner: owner = value; break;
    case LinkTarget::Parcel: parcel = value; break;
    case LinkTarget::Bpej: bpej = value; break;
    case LinkTarget::ParcelStats: parcelStats = value; break;
    case LinkTarget::LvSummary: lvSummary = value; break;
    case LinkTarget::Lv: lv = value; break;
    case LinkTarget::LvComparison: lvComparison = value; break;
  }
}

LinkTargets LinkTargets::all() { return LinkTargets{true, true, true, true, true, true, true}; }

// A comma at position 0 keeps the whole text, so ",x" stays ",x" while "Novák, Jan" gives "Novák".
std::string PrvniPolozka(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return text;
  return text.substr(0, comma);
}

// An empty identifier, or one with a slash, is keyed by store::PrijmeniKlic; any other identifier
// keys by the name's first comma item.
std::string KlicVlastnika(const std::string& name, const std::string& identifier) {
  if (identifier.empty() || identifier.find('/') != std::string::npos) return store::PrijmeniKlic(name);
  return PrvniPolozka(name);
}

// Glues a prefix word to the next word when that word, without slashes, is numeric. "st. 12/3 x"
// gives w = {"st.", "12/3", "x"} and n = 2; the pair joins to "st.12/3", i becomes 2 == n, so " x"
// is appended, giving "st.12/3 x".
std::string SpojPredpony(const std::string& text) {
  if (text.empty()) return text;
  const std::vector<std::string_view> w = platform::split(text, ' ');
  const std::size_t n = w.size() - 1;
  if (n == 0) return text;
  static const std::vector<std::string_view> prefixes = {"st.", "st", "EN", "PK", "PP", "JK"};
  std::string out;
  std::size_t i = 0;
  while (i < n) {
    out += ' ';
    out += w[i];
    if (std::find(prefixes.begin(), prefixes.end(), w[i]) != prefixes.end() &&
        platform::isNumeric(withoutSlashes(std::string(w[i + 1])))) {
      out += w[i + 1];
      i += 2;
    } else {
      i += 1;
    }
  }
  // i is n + 1 when the last word was already glued to a prefix, so it is added only here when i
  // == n.
  if (i == n) {
    out += ' ';
    out += w[n];
  }
  return out.substr(1);
}

std::vector<std::string> parcelWords(const std::string& text) {
  const std::string tidy = store::UpravMezery(platform::itemsAsText(text));
  std::vector<std::string> out;
  if (tidy.empty()) return out;
  const std::string joined = SpojPredpony(tidy);
  for (std::string_view w : platform::split(joined, ' '))
    if (!w.empty() && store::JeParCis(w)) out.emplace_back(w);
  return out;
}

std::string withoutSlashes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
  return s;
}

std::optional<LinkRequest> ownerRequest(int mode, std::string key) {
  if (key.empty()) return std::nullopt;
  LinkRequest q;
  q.target = LinkTarget::Owner;
  q.mode = mode;
  q.key = std::move(key);
  return q;
}

std::optional<std::int32_t> bpejCodeOf(std::string_view text) {
  const std::string t = platform::trim(text);
  // At most ten digits keeps std::stoll in range; the next check then drops values above
  // INT32_MAX, such as "9999999999".
  if (t.empty() || t.size() > 10 || !platform::isDigits(t)) return std::nullopt;
  const long long v = std::stoll(t);
  if (v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<LinkRequest> bpejRequest(std::string_view text) {
  const auto code = bpejCodeOf(text);
  if (!code) return std::nullopt;
  LinkRequest q;
  q.target = LinkTarget::Bpej;
  q.mode = *code;
  // The key is rebuilt from the number, so "0501" gives the key "501".
  q.key = std::to_string(*code);
  return q;
}

std::optional<LinkRequest> parcelRequest(const std::string& text) {
  std::vector<std::string> ws = parcelWords(text);
  if (ws.empty()) return std::nullopt;
  LinkRequest q;
  q.target = LinkTarget::Parcel;
  // A single parcel number fills the key; several are left as choices with the key empty.
  if (ws.size() == 1) q.key = ws[0];
  else q.choices = std::move(ws);
  return q;
}

void OznacOdkaz(platform::GridModel& grid, int row, int col) { paint(grid, row, col, platform::CellColour::Link); }

void OznacBunku(platform::GridModel& grid, int row, int col) { paint(grid, row, col, platform::CellColour::Menu); }

void ZrusOdkaz(platform::GridModel& grid, int row, int col) { paint(grid, row, col, platform::CellColour::Window); }

void markLink(platform::GridModel& grid, int row, int col, LinkTarget target, const LinkTargets& targets) {
  // With the target off, the cell only becomes current and keeps its colour.
  if (targets.on(target)) OznacOdkaz(grid, row, col);
  else grid.setCurrent(row, col);
}

}  // namespace velan::results
