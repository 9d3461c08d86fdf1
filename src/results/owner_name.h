#pragma once
// The owner name key: how the owner windows order owners by name, show a
// natural person surname first, and find an owner again by name.
//
// Everything comes from the subject's own fields (surname, first name,
// titles, name), never from word positions of the shown text: the key of a
// natural person is its surname followed by its first name; a joint
// ownership of spouses (SJM) without name fields of its own takes its first
// partner's, or the first two name words of its name field ("Novák Jan a
// Nováková Jana"); a legal person's key is the beginning of its shown name.
// Academic titles are whole items of the titles list ("Ing.", "Ing. Arch.",
// "Dr. h.c"), never parts of words.
//
// The functions read one row of a table with the subject table's field
// numbers (col::OPSUB): a loaded version's subject table, or the records
// that a search took from the all-territory subject table.
//
//   const std::string shown = shownOwnerName(opsub, row, displayText);  // "Novák Jan, Husova 12, ..."
//   const std::string key = ownerNameKey(opsub, row, partner, shown) + lvSortKey(lv);
//   row.order = ownerRowOrder(ownerNameOrder(opsub, row, partner, shown), key, lv);
//   navigator.openOwners(1, ownerSearchKey(opsub, row, partner));      // "Novák"
#include <string>
#include <string_view>
#include <vector>

#include "store/table.h"
#include "store/table_set.h"

namespace velan::results {

// Characters of a name key.
inline constexpr std::size_t kNameKeyLength = 20;

// The number of leading words of `words` (from `from` on) that are titles:
// at most `maxTitles` whole items of the titles list, an item of two words
// taking both, letter case ignored.
std::size_t leadingTitleWords(const std::vector<std::string>& words, std::size_t from = 0, int maxTitles = 2);

// Surname and first name of an owner: its own fields; for a joint
// ownership without them, its first partner's (`partnerRow` in the same
// table, 0 when not known); otherwise the first two name words of the name
// field after a leading "SJM" and its titles (the name field keeps the
// surname first). Legal persons have none.
struct OwnerName {
  std::string surname, firstName;
};
OwnerName ownerName(const store::Table& subjects, int row, int partnerRow = 0);

// The name key, exactly 20 characters (blanks fill it up): natural persons
// and joint ownerships surname immediately followed by first name, commas
// removed; every other kind the first 20 characters of the shown name.
std::string ownerNameKey(const store::Table& subjects, int row, int partnerRow, std::string_view shown);

// The name by which an owner's rows are put in order, compared with the
// Czech collator (platform/collation.h): natural persons and joint
// ownerships their surname and first name with a blank between (so every
// "Novák" comes before every "Nováková"), commas removed, at most as many
// letters as the name key holds; every other kind the name key's text.
std::string ownerNameOrder(const store::Table& subjects, int row, int partnerRow, std::string_view shown);

// The display order of an owner's row: the name in Czech alphabetical
// order (letter case ignored), then the number (an LV, or a territory code)
// as a number, then `rest` and the name key by bytes. `numberFirst` puts
// the number before the name (the list per LV). Rows sort by these bytes.
std::string ownerRowOrder(std::string_view nameOrder, std::string_view nameKey, std::string_view number,
                          bool numberFirst = false, std::string_view rest = {});

// The shown text of an owner in the owner lists, trimmed: a natural person
// with its own name fields surname first ("Ing. Novák Jan, address"); every
// other subject as the display text shows it.
std::string shownOwnerName(const store::Table& subjects, int row, std::string_view displayText);

// The text with which the owner list (search by surname or name) finds the
// owner again: the surname of a natural person or of a joint ownership
// (its first partner's), the name of a legal person.
std::string ownerSearchKey(const store::Table& subjects, int row, int partnerRow = 0);

// The row of a joint ownership's first partner in a loaded version (0 when
// the subject is no joint ownership or the partner is not there).
int firstPartnerRow(const store::TableSet& set, int row);

// An LV number as a sort key: ten digits with leading zeros, so that LVs of
// six digits and more sort after shorter ones; an empty text gives ten
// nines (after every LV), any other text stays as it is.
std::string lvSortKey(std::string_view lv);

}  // namespace velan::results
