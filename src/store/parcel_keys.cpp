/*
 * Builds and reads parcel kinds, keys and designation texts. Kind codes come from DruhCislaPar and
 * become prefixes through prefixOfKind. Number parts are combined into a 64-bit key by
 * parcelKeyValue, and ParKlicText takes such a key apart again by digit position. JeParCis and
 * NajdiParCis recognise typed parcel numbers. The prefix list is split once, on first use, and
 * kept in a static.
 */
#include "store/parcel_keys.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "store/columns.h"
#include "store/text_detail.h"

namespace velan::store {

namespace {

// An empty part counts as 0, so an absent subdivision or part adds nothing to the key. Anything
// that is not plain digits throws, and the message names the part.
std::int64_t partValue(std::string_view text, const char* what) {
  if (text.empty()) return 0;
  if (auto v = detail::parseDigits(text)) return *v;
  throw std::invalid_argument(std::string(what) + " parcely „" + std::string(text) + "“ není celé číslo.");
}

// Kind code of a kind text; -1 when it is not a number.
int kindOf(std::string_view text) {
  // An empty text gives kind 0, which has no prefix. A number above 9 or a non-number gives -1,
  // which prefixOfKind turns into the empty prefix.
  if (text.empty()) return 0;
  const auto v = detail::parseDigits(text);
  return v && *v <= 9 ? static_cast<int>(*v) : -1;
}

// One step of the key, value * factor + add. If either operation overflows 64 bits, it throws
// out_of_range instead of wrapping.
std::int64_t checkedStep(std::int64_t value, std::int64_t factor, std::int64_t add) {
  std::int64_t out;
  if (__builtin_mul_overflow(value, factor, &out) || __builtin_add_overflow(out, add, &out))
    throw std::out_of_range("Klíč parcely je mimo rozsah.");
  return out;
}

// The designation tail after the stem.
std::string designationTail(std::string_view subdivision, std::string_view part) {
  std::string out;
  // "4","" gives "/4", "4","2" gives "/4/2" and "","2" gives "//2". The double slash keeps a lone
  // part readable as a part.
  if (!subdivision.empty()) {
    out += "/";
    out += subdivision;
    if (!part.empty()) {
      out += "/";
      out += part;
    }
  } else if (!part.empty()) {
    out += "//";
    out += part;
  }
  return out;
}

}  // namespace

std::string_view prefixOfKind(int kind) {
  // Index 0 and index 2 are the empty fields of the list, so kinds 0 and 2 get no prefix.
  static const std::vector<std::string_view> prefixes = detail::split(kPredponyParcel, ',');
  if (kind < 0 || kind >= static_cast<int>(prefixes.size())) return {};
  return prefixes[static_cast<std::size_t>(kind)];
}

int SkupinaDruhu(int kind) {
  switch (kind) {
    case 1: case 2: return 1;
    case 3: return 3;
    case 4: case 5: return 4;
    case 6: case 7: return 6;
    case 8: case 9: return 8;
    default: return 0;
  }
}

std::string DruhCislaPar(std::string_view type, std::string_view numbering, std::string_view source,
                         std::string_view otherTerritory, std::string_view landType) {
  // For a PZE parcel the source column decides, unless the other territory's code is set, which
  // forces 8. Example: PZE, source "6", numbering "1" gives 6 and building, so "6"; with numbering
  // "2" it gives "7".
  const std::string_view taken = type != "PZE" ? numbering : otherTerritory.empty() ? source : std::string_view("8");
  const auto value = detail::parseDigits(taken);
  if (!value) return "0";
  const bool building = numbering == "1";
  switch (*value) {
    case 2: return landType == "13" ? "1" : "2";
    case 4: return building ? "4" : "5";
    case 6: return building ? "6" : "7";
    case 8: return building ? "8" : "9";
    // Kinds 1, 3, 5, 7, 9 and any value above 9 come back as their own digits.
    default: return std::to_string(*value);
  }
}

std::string DruhCislaPar(const Table& par, int row) {
  using P = col::PAR;
  return DruhCislaPar(par.get(P::PAR_TYPE, row), par.get(P::DRUH_CISLOVANI_PAR, row), par.get(P::ZDPAZE_KOD, row),
                      par.get(P::KATUZE_KOD_PUV, row), par.get(P::DRUPOZ_KOD, row));
}

std::int64_t parcelKeyValue(std::string_view kind, std::string_view stem, std::string_view subdivision,
                            std::string_view part) {
  // Trace for st. 123/4: kind 1 gives 1*100000+123 = 100123, then *1000+4 = 100123004, then *10+0
  // = 1001230040. The fields keep their digit positions only while stem < 100000, subdivision <
  // 1000 and part < 10.
  std::int64_t key = partValue(kind, "Druh");
  key = checkedStep(key, 100000, partValue(stem, "Kmenové číslo"));
  key = checkedStep(key, 1000, partValue(subdivision, "Poddělení"));
  return checkedStep(key, 10, partValue(part, "Díl"));
}

std::string ParKlic(std::string_view kind, std::string_view stem, std::string_view subdivision,
                    std::string_view part) {
  return std::to_string(parcelKeyValue(kind, stem, subdivision, part));
}

std::string ParKlicText(std::string_view key) {
  if (key.size() <= 5) return std::string(key);
  for (char c : key)
    if (c < '0' || c > '9') return std::string(key);
  const std::size_t n = key.size();
  const int kind = key[0] - '0';
  // For "2000120003": n = 10, kind 2, stem "00012" = 12, subdivision "000" = 0 and part 3. This
  // gives the empty prefix, then "12", then "//3". The loop above made every character a digit, so
  // the subdivision always parses.
  const auto stem = detail::parseDigits(key.substr(1, n - 5));
  const auto subdivision = detail::parseDigits(key.substr(n - 4, 3));
  const int part = key[n - 1] - '0';
  std::string out(prefixOfKind(kind));
  out += std::to_string(stem.value_or(0));
  const std::string sub = *subdivision != 0 ? std::to_string(*subdivision) : std::string();
  out += designationTail(sub, part != 0 ? std::to_string(part) : std::string());
  return out;
}

std::string ParKlicText(std::string_view key, int widthDigits, const TextWidthFn& measure) {
  std::string text = ParKlicText(key);
  if (widthDigits <= 0 || !measure) return text;
  // Example: nines 54 wide, text 40, blank 4 gives (54 - 40 + 2) / 4 = 4 blanks. A blank width of
  // 0 or less would break the division, so the text then stays unpadded.
  const double nines = measure(std::string(static_cast<std::size_t>(widthDigits), '9'));
  const double blank = measure(" ");
  if (blank <= 0) return text;
  const double blanks = std::nearbyint((nines - measure(text) + blank / 2) / blank);
  if (blanks > 0) text.insert(0, static_cast<std::size_t>(blanks), ' ');
  return text;
}

std::string ParCisText(std::string_view kind, std::string_view stem, std::string_view subdivision,
                       std::string_view part) {
  std::string out(prefixOfKind(kindOf(kind)));
  out += stem;
  out += designationTail(subdivision, part);
  return out;
}

bool JeParCis(std::string_view text) {
  // Longer prefixes come before their shorter beginnings ("st." before "st", "PKst." before "PK").
  // The first match wins and removes only its own characters.
  static constexpr std::array<std::string_view, 9> kPrefixes = {"st.", "st", "EN", "PKst.", "PK",
                                                                "PPst.", "PP", "JKst.", "JK"};
  std::string rest(text);
  for (std::string_view prefix : kPrefixes)
    if (text.starts_with(prefix)) {
      rest = text.substr(prefix.size());
      break;
    }
  if (rest.empty()) return false;
  // Only the first two "/" are removed, so "12/3/4" becomes "1234". A third "/" stays in the text
  // handed to the digit check.
  for (int i = 0; i < 2; ++i)
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos) rest.erase(slash, 1);
  if (rest.find_first_of(".,") != std::string::npos) return false;
  return detail::parseDigits(rest).has_value();
}

std::string NajdiParCis(std::string_view text) {
  if (text.empty()) return {};
  const auto words = detail::split(text, ' ');
  // Example: "st.12 Praha" gives its first word "st.12". "st. 12" fails as one word and is joined
  // to "st.12".
  if (JeParCis(words[0])) return std::string(words[0]);
  if (words.size() >= 2) {
    std::string joined = std::string(words[0]) + std::string(words[1]);
    if (JeParCis(joined)) return joined;
  }
  return {};
}

}  // namespace velan::store
