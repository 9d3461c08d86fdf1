#pragma once
// Parcel kinds, keys and designations.
//
// A parcel is designated by its kind, stem number, optional subdivision and
// optional part. The kind code 1..9 indexes the prefix list kPredponyParcel
// split at commas: 1 KN building parcel "st.", 2 KN land parcel (no prefix),
// 3 "EN", 4/5 PK building/land "PKst."/"PK", 6/7 "PPst."/"PP", 8/9
// "JKst."/"JK " (with a trailing blank); 0 is no kind.
//
// The parcel key is ((kind * 100000 + stem) * 1000 + subdivision) * 10 + part,
// computed in 64-bit integers and held as its plain decimal text, which is
// compared as text: st. 123/4 is "1001230040".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/table.h"

namespace velan::store {

// The prefix list as start-up keeps it (strPredponyParcel).
inline constexpr std::string_view kPredponyParcel = ",st.,,EN,PKst.,PK,PPst.,PP,JKst.,JK ";

// Prefix of a kind code; empty for kinds 0 and 2 and outside 0..9.
std::string_view prefixOfKind(int kind);

// Kind group: 1 for kinds 1 and 2, 3 for 3, 4 for 4 and 5, 6 for 6 and 7,
// 8 for 8 and 9; 0 otherwise.
int SkupinaDruhu(int kind);

// Kind code of parcel `row` of a PAR table, as text. Column 8 tells a KN
// parcel from a simplified-evidence one ("PZE"); for KN the kind is column 11,
// for PZE column 13, or 8 (JK) when column 10 is set. Then 2 becomes "1" when
// the land type (column 18) is "13", else "2"; 4, 6 and 8 become the building
// kind (4, 6, 8) when column 11 is "1", else the land kind (5, 7, 9). A kind
// column that is empty or not a number gives "0" (no kind).
std::string DruhCislaPar(const Table& par, int row);
// The same from the values of those columns: parcel type, numbering, source
// of a PZE parcel, the other territory's code and the land type.
std::string DruhCislaPar(std::string_view type, std::string_view numbering, std::string_view source,
                         std::string_view otherTerritory, std::string_view landType);

// The numeric key; empty arguments count as 0. A part that is not a plain
// whole number throws std::invalid_argument, a key beyond 64 bits
// std::out_of_range (Czech messages).
std::int64_t parcelKeyValue(std::string_view kind, std::string_view stem, std::string_view subdivision,
                            std::string_view part);
// The key as plain decimal text: ParKlic("1", "123", "4", "") == "1001230040".
std::string ParKlic(std::string_view kind, std::string_view stem, std::string_view subdivision,
                    std::string_view part);

// Display text of a key. A key of more than five characters is taken apart by
// position: the first character is the kind, the last the part, the three
// before it the subdivision, and the characters between the kind and the
// subdivision the stem (positions 2 to 6 of a ten-digit key). The text is the
// kind's prefix and the stem, then "/" subdivision and "/" part, or "//" part
// when there is no subdivision; zero parts are left out. A key of five
// characters or fewer, or one that is not all digits, is returned unchanged.
// "1001230040" -> "st.123/4", "2000120003" -> "12//3".
std::string ParKlicText(std::string_view key);
// Measures the width of a text in the font of the drawing surface.
using TextWidthFn = std::function<double(std::string_view)>;
// As above, padded on the left with blanks so that texts line up in a column
// `widthDigits` "9" characters wide: blanks = round((width of the nines -
// width of the text + half a blank) / width of a blank), halves to even, when
// above 0. No padding when widthDigits is 0 or below.
std::string ParKlicText(std::string_view key, int widthDigits, const TextWidthFn& measure);

// Designation text: the kind's prefix (kind 0 when the kind text is empty),
// the stem, then by which of subdivision and part are given: both
// "/" sub "/" part; only the subdivision "/" sub; only the part "//" part.
std::string ParCisText(std::string_view kind, std::string_view stem, std::string_view subdivision,
                       std::string_view part);

// True when the text is a parcel number: an optional leading prefix (the
// first of "st.", "st", "EN", "PKst.", "PK", "PPst.", "PP", "JKst.", "JK" that
// the text starts with, letter case as written), then a stem with at most two
// "/" (e.g. "12/3/4", "12//3"); no "." or "," in the number. The number is
// decimal digits with blanks around allowed ("JK 12").
bool JeParCis(std::string_view text);

// The parcel number at the start of a text: the first word when it is one,
// else the first two words joined without their blank when they form one
// ("st. 12" -> "st.12"), else empty.
std::string NajdiParCis(std::string_view text);

}  // namespace velan::store
