/*
 * Composes and parses parcel designations for the parcel number dialog. SestavParCis builds the
 * text and marks entries that are not well formed. HledejParCis reports a malformed entry through
 * a dialog, or else passes the text to the caller's lookup. parCisEntryOf splits a designation
 * back into an entry using the same source prefixes from zdrojeZE; for example, "PKst.7/1" parses
 * to a PK building parcel 7 with subdivision 1, and composes back to "PKst.7/1".
 */
#include "parcels/parcel_number.h"

#include "platform/text.h"

namespace velan::parcels {

const std::vector<std::string>& zdrojeZE() {
  static const std::vector<std::string> items = {"Evidence nemovitostí EN", "Pozemkový katastr PK",
                                                 "Přídělový plán PP", "Jiný katastr JK"};
  return items;
}

ParCis SestavParCis(const ParCisEntry& e) {
  ParCis out;
  std::string prefix;
  if (e.ze) {
    // For example, "Přídělový plán PP" gives the prefix "PP".
    const std::string src = platform::rightChars(e.source, 2);
    if (src == "EN" || src == "PK" || src == "PP" || src == "JK") prefix = src;
    else out.wellFormed = false;
    // An EN building parcel is refused, but its prefix is still composed, so the error message
    // shows "ENst." and the number.
    if (src == "EN" && e.building) out.wellFormed = false;
  }
  if (e.building) prefix += "st.";
  const std::string number = platform::trimSpaces(e.number);
  const std::string sub = platform::trimSpaces(e.subdivision);
  const std::string part = platform::trimSpaces(e.part);
  out.text = prefix + number;
  // The number must be digits. The subdivision and the part are checked only when given, after
  // trimming.
  if (!platform::isDigits(number) || (!sub.empty() && !platform::isDigits(sub)) ||
      (!part.empty() && !platform::isDigits(part)))
    out.wellFormed = false;
  // The subdivision's slash is written whenever a part is given, so a part without a subdivision
  // gives "123//2".
  if (!sub.empty() || !part.empty()) out.text += "/" + sub;
  if (!part.empty()) out.text += "/" + part;
  return out;
}

ParCisSearch HledejParCis(const ParCisEntry& e, platform::Dialogs& dialogs,
                          const std::function<bool(const std::string&)>& exists) {
  const ParCis p = SestavParCis(e);
  if (!p.wellFormed) {
    dialogs.message(kChybaVZadani + p.text);
    return {p.text, false};
  }
  // Without an exists callback, a well-formed designation counts as found.
  return {p.text, !exists || exists(p.text)};
}

ParCisEntry parCisEntryOf(const std::string& designation) {
  ParCisEntry e;
  std::string rest = designation;
  for (const std::string& source : zdrojeZE())
    if (const std::string prefix = platform::rightChars(source, 2); rest.rfind(prefix, 0) == 0) {
      e.ze = true;
      e.source = source;
      rest.erase(0, prefix.size());
      break;
    }
  // "st." is recognised only after any source prefix, matching the order SestavParCis writes them
  // in.
  if (rest.rfind("st.", 0) == 0) {
    e.building = true;
    rest.erase(0, 3);
  }
  const std::size_t slash1 = rest.find('/');
  e.number = rest.substr(0, slash1);
  if (slash1 != std::string::npos) {
    const std::size_t slash2 = rest.find('/', slash1 + 1);
    // Takes the text between the two slashes; for "123//2" the subdivision is empty and the part
    // is "2".
    e.subdivision = rest.substr(slash1 + 1, slash2 == std::string::npos ? std::string::npos : slash2 - slash1 - 1);
    if (slash2 != std::string::npos) e.part = rest.substr(slash2 + 1);
  }
  return e;
}

}  // namespace velan::parcels
