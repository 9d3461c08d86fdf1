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
    const std::string src = platform::rightChars(e.source, 2);
    if (src == "EN" || src == "PK" || src == "PP" || src == "JK") prefix = src;
    else out.wellFormed = false;
    if (src == "EN" && e.building) out.wellFormed = false;
  }
  if (e.building) prefix += "st.";
  const std::string number = platform::trimSpaces(e.number);
  const std::string sub = platform::trimSpaces(e.subdivision);
  const std::string part = platform::trimSpaces(e.part);
  out.text = prefix + number;
  if (!platform::isDigits(number) || (!sub.empty() && !platform::isDigits(sub)) ||
      (!part.empty() && !platform::isDigits(part)))
    out.wellFormed = false;
  if (!sub.empty() || !part.empty()) out.text += "/" + sub;
  if (!part.empty()) out.text += "/" + part;
  return out;
}

}  // namespace velan::parcels
