/*
 * Derives owners' names and their sort and search keys from OPSUB subject rows. ownerName takes
 * surname and first name from the row's own fields, then from the partner row of a pair, and
 * finally from the NAZEV text after a leading "SJM" and any titles. OPO rows get an empty name.
 * The key and order builders use that name for OFO, BSM and SJM rows and the shown text for every
 * other type.
 */
#include "results/owner_name.h"

#include <algorithm>

#include "platform/collation.h"
#include "platform/text.h"
#include "platform/values.h"
#include "store/columns.h"
#include "store/owners.h"
#include "store/text_utils.h"

namespace velan::results {

namespace {

using O = store::col::OPSUB;

// The items of the titles list, each as its lower-case words, the items of
// more words first.
const std::vector<std::vector<std::string>>& titleItems() {
  // Built once on first use; the stable sort puts longer items first, so a multi-word title
  // matches before a one-word item that is its first word.
  static const std::vector<std::vector<std::string>> items = [] {
    std::vector<std::vector<std::string>> out;
    for (const std::string& item : platform::splitCopies(store::kTituly, ',')) {
      std::vector<std::string> words;
      for (const std::string& w : platform::splitCopies(item, ' '))
        if (!w.empty()) words.push_back(platform::toLower(w));
      if (!words.empty()) out.push_back(std::move(words));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return out;
  }();
  return items;
}

// Words of a text split at blanks, empty pieces dropped.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> out;
  for (std::string& w : platform::splitCopies(text, ' '))
    if (!w.empty()) out.push_back(std::move(w));
  return out;
}

// OPO is never a pair; BSM and SJM always are; any other type is a pair only when CHAROS_KOD reads
// as the whole number 1.
bool isPair(const store::Table& t, int row) {
  const std::string& type = t.get(O::OPSUB_TYPE, row);
  if (type == "OPO") return false;
  if (type == "BSM" || type == "SJM") return true;
  const auto v = platform::toWhole(t.get(O::CHAROS_KOD, row));
  return v && *v == 1;
}

bool keyedByName(const store::Table& t, int row) {
  const std::string& type = t.get(O::OPSUB_TYPE, row);
  return type == "OFO" || type == "BSM" || type == "SJM";
}

std::string padded(std::string key) {
  const std::size_t n = platform::charCount(key);
  if (n > kNameKeyLength) return platform::leftChars(key, kNameKeyLength);
  key.append(kNameKeyLength - n, ' ');
  return key;
}

}  // namespace

// Counts the words from `from` that form up to maxTitles consecutive title items, compared in
// lower case, taking the longest matching item at each step and stopping at the first word that
// starts no item.
std::size_t leadingTitleWords(const std::vector<std::string>& words, std::size_t from, int maxTitles) {
  std::size_t p = from;
  for (int t = 0; t < maxTitles && p < words.size(); ++t) {
    std::size_t taken = 0;
    for (const auto& item : titleItems()) {
      if (p + item.size() > words.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < item.size() && same; ++k) same = platform::toLower(words[p + k]) == item[k];
      if (same) {
        taken = item.size();
        break;
      }
    }
    if (taken == 0) break;
    p += taken;
  }
  return p - from;
}

OwnerName ownerName(const store::Table& subjects, int row, int partnerRow) {
  if (subjects.get(O::OPSUB_TYPE, row) == "OPO") return {};
  const auto trimmed = [&](int r, int f) { return platform::trim(subjects.get(f, r)); };
  OwnerName n{trimmed(row, O::PRIJMENI), trimmed(row, O::JMENO)};
  if (!n.surname.empty() || !n.firstName.empty()) return n;
  // Row 0 means no partner, which firstPartnerRow also returns for a non-pair.
  if (partnerRow > 0 && isPair(subjects, row)) {
    n = {trimmed(partnerRow, O::PRIJMENI), trimmed(partnerRow, O::JMENO)};
    if (!n.surname.empty() || !n.firstName.empty()) return n;
  }
  const std::vector<std::string> words = wordsOf(subjects.get(O::NAZEV, row));
  // Example: NAZEV "SJM Novák Jan" skips "SJM" and yields surname Novák and first name Jan;
  // missing words leave the fields empty.
  std::size_t i = !words.empty() && words[0] == "SJM" ? 1 : 0;
  i += leadingTitleWords(words, i);
  if (i < words.size()) n.surname = words[i];
  if (i + 1 < words.size()) n.firstName = words[i + 1];
  return n;
}

std::string ownerNameKey(const store::Table& subjects, int row, int partnerRow, std::string_view shown) {
  // Commas are removed only from name-based keys; the shown text keeps them.
  if (!keyedByName(subjects, row)) return padded(platform::leftChars(platform::trim(shown), kNameKeyLength));
  const OwnerName n = ownerName(subjects, row, partnerRow);
  std::string key = n.surname + n.firstName;
  key.erase(std::remove(key.begin(), key.end(), ','), key.end());
  return padded(std::move(key));
}

std::string ownerNameOrder(const store::Table& subjects, int row, int partnerRow, std::string_view shown) {
  if (!keyedByName(subjects, row)) return platform::trim(platform::leftChars(platform::trim(shown), kNameKeyLength));
  const OwnerName n = ownerName(subjects, row, partnerRow);
  const auto noCommas = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    return t;
  };
  const std::string surname = platform::leftChars(noCommas(n.surname), kNameKeyLength);
  // The first name gets only the characters that the surname leaves of kNameKeyLength.
  const std::string first = platform::leftChars(noCommas(n.firstName), kNameKeyLength - platform::charCount(surname));
  return platform::joinParts({surname, first}, " ");
}

std::string ownerRowOrder(std::string_view nameOrder, std::string_view nameKey, std::string_view number,
                          bool numberFirst, std::string_view rest) {
  platform::OrderKey k;
  // numberFirst decides whether number or name leads; rest and the padded name key are appended
  // after both.
  if (numberFirst) k.number(number).name(nameOrder);
  else k.name(nameOrder).number(number);
  return std::move(k.bytes(rest).bytes(nameKey)).str();
}

std::string shownOwnerName(const store::Table& subjects, int row, std::string_view displayText) {
  // An OFO row with any of its four name fields filled is shown from those fields plus its
  // address; every other row is shown as the trimmed display text.
  const bool ownFields = !(subjects.get(O::TITUL_PRED_JMENEM, row).empty() && subjects.get(O::JMENO, row).empty() &&
                           subjects.get(O::PRIJMENI, row).empty() && subjects.get(O::TITUL_ZA_JMENEM, row).empty());
  if (subjects.get(O::OPSUB_TYPE, row) != "OFO" || !ownFields) return platform::trim(displayText);
  return platform::trim(
      store::UpravJmeno(store::SpojJmenoAdresu(store::TextJmena(subjects, row, true), store::AdresaOS(subjects, row))));
}

std::string ownerSearchKey(const store::Table& subjects, int row, int partnerRow) {
  if (subjects.get(O::OPSUB_TYPE, row) == "OPO") return platform::trim(subjects.get(O::NAZEV, row));
  return ownerName(subjects, row, partnerRow).surname;
}

int firstPartnerRow(const store::TableSet& set, int row) {
  if (!isPair(set.matTabOPSUB, row)) return 0;
  return store::RadekOsobyPodleID(set, set.matTabOPSUB.get(O::ID_JE_1_PARTNER_BSM, row));
}

std::string lvSortKey(std::string_view lv) {
  const std::string t = platform::trim(lv);
  // An empty LV becomes ten 9s. Digit strings shorter than 10 are zero-padded to 10, so "45"
  // becomes 0000000045 and comes before "123". Any other text stays as it is, trimmed.
  if (t.empty()) return std::string(10, '9');
  if (!platform::isDigits(t) || t.size() >= 10) return t;
  return std::string(10 - t.size(), '0') + t;
}

}  // namespace velan::results
