#pragma once
// The parcel number dialog (frmParCis) without widgets: the designation it
// composes from its parts and the checks of its entry.
//
// The designation: the source prefix of a ZE parcel ("EN", "PK", "PP",
// "JK"), "st." for a building parcel, the number, then "/" and the
// subdivision whenever a subdivision or a part is given, and "/" and the
// part: KN building parcel 45 is "st.45", KN land parcel 123 with part 2
// "123//2", PK building parcel 7 with subdivision 1 "PKst.7/1".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace velan::parcels {

// Captions and texts of the dialog.
inline constexpr const char* kVyberPodleParCisla = "Výběr podle parcelního čísla";  // parcel search
inline constexpr const char* kSrovnavaciSestaveni = "Srovnávací sestavení";         // comparison list
inline constexpr const char* kChybaVZadani = "Chyba v zadani: ";
// The source systems of ZE parcels, as the combo box lists them; the last
// two characters are the prefix.
const std::vector<std::string>& zdrojeZE();

// What the user entered.
struct ParCisEntry {
  bool ze = false;        // "Parcela ZE" (else "Parcela KN")
  bool building = false;  // "Stavební" (else "Pozemková")
  std::string source;     // the combo box's text
  std::string number, subdivision, part;
};

// SestavParCis: the designation and whether the entry is well formed. Not
// well formed: a ZE parcel without a recognised source; a number that is
// empty or not digits; a subdivision or part given and not digits; an EN
// building parcel ("ENst.": the simplified evidence of EN has no building
// parcels, and the search would read it as a KN land parcel). Blanks
// around the three numbers are dropped.
struct ParCis {
  std::string text;
  bool wellFormed = true;
};
ParCis SestavParCis(const ParCisEntry& e);

// "Hledej": the designation composed from the entry; one not well formed is
// refused with the message kChybaVZadani + the designation; a well-formed
// one is looked up by `exists`, which tells the user itself when the parcel
// is absent. `found` says whether the parcel was found.
struct ParCisSearch {
  std::string text;  // the designation composed
  bool found = false;
};
ParCisSearch HledejParCis(const ParCisEntry& e, platform::Dialogs& dialogs,
                          const std::function<bool(const std::string&)>& exists);

// The entry from which the dialog composes a designation ("PKst.7/1": a ZE
// parcel of "Pozemkový katastr PK", building, 7, subdivision 1; "123//2":
// a KN land parcel 123, part 2). What follows the second "/" goes into the
// part, so "1/2/3/4" has the part "3/4" (which is no number).
ParCisEntry parCisEntryOf(const std::string& designation);

}  // namespace velan::parcels
