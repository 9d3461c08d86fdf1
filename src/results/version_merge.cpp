/*
 * Implements the non-template parts of the two-version merge: the change mark of a flag, the
 * natural key order, and the value comparisons used by change tests. Each comparison normalizes
 * both sides first: trimming and case folding for texts, sorting for lists, a set of folded items
 * for sets, and parsed days for dates.
 */
#include "results/version_merge.h"

#include <set>

#include "platform/grid_model.h"
#include "platform/text.h"
#include "platform/values.h"

namespace velan::results {

const char* changeMark(int flag) {
  switch (flag) {
    case kOnly1: return "+";
    case kOnly2: return "-";
    case kSame:
    case kChanged1:
    case kChanged2: return " ";
    default: return "";
  }
}

namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view withoutLeadingZeros(std::string_view s) {
  std::size_t k = 0;
  while (k + 1 < s.size() && s[k] == '0') ++k;
  return s.substr(k);
}

std::string folded(std::string_view s) { return platform::foldCase(platform::trim(s)); }

std::vector<std::string> items(std::string_view list, char sep) {
  std::vector<std::string> out;
  for (std::string_view item : platform::split(list, sep)) out.emplace_back(item);
  return out;
}

}  // namespace

bool naturalKeyLess(std::string_view a, std::string_view b) {
  const bool da = allDigits(a), db = allDigits(b);
  // Digit texts come before all others. Among digit texts, fewer significant digits sorts first
  // ("9" before "10"), and equal lengths compare by character. Equal values fall back to the raw
  // text, so "007" sorts before "7" and the two never count as equal.
  if (da != db) return da;
  if (!da) return a < b;
  const std::string_view va = withoutLeadingZeros(a), vb = withoutLeadingZeros(b);
  if (va.size() != vb.size()) return va.size() < vb.size();
  if (va != vb) return va < vb;
  return a < b;
}

bool sameText(std::string_view a, std::string_view b) {
  const std::string ta = platform::trim(a), tb = platform::trim(b);
  // The exact trimmed comparison comes first, so folding is skipped when the texts already match.
  return ta == tb || platform::foldCase(ta) == platform::foldCase(tb);
}

std::string SetridSeznam(std::string_view list, char sep) {
  if (list.empty()) return {};
  std::vector<std::string> parts = items(list, sep);
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out += sep;
    out += parts[k];
  }
  return out;
}

bool sameList(std::string_view a, std::string_view b, char sep) {
  if (a == b) return true;
  // The whole list is folded before it is sorted, so case cannot change the item order.
  return SetridSeznam(platform::foldCase(a), sep) == SetridSeznam(platform::foldCase(b), sep);
}

bool sameSet(std::string_view a, std::string_view b, char sep) {
  if (a == b) return true;
  const auto setOf = [sep](std::string_view list) {
    std::set<std::string> s;
    for (std::string_view item : platform::split(list, sep))
      if (std::string f = folded(item); !f.empty()) s.insert(std::move(f));
    return s;
  };
  return setOf(a) == setOf(b);
}

bool sameDate(std::string_view a, std::string_view b) {
  const auto da = platform::parseDate(platform::trim(a)), db = platform::parseDate(platform::trim(b));
  if (da && db) return *da == *db;
  return sameText(a, b);
}

}  // namespace velan::results
