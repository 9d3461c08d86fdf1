#pragma once
// Owners and person records: the ownership rows and owner rows of an LV, the
// texts of one person, the owner search of a territory, addresses and the
// surname key.
//
// Result tables are store::Table objects indexed (column, row), named in
// store/result_columns.h (UV, ObOrg, HledaneVlastnictvi), with rows
// counted from 0 (row 0 is the first row, not a spare one). A result without
// rows is the single empty cell Table::emptyTable() unless a routine says
// it keeps one row of empty cells.
//
// matUV, ownership rows of an LV (12 columns):
//   0 LV (VLA 9)  1 ""  2 person row (VLA 7)  3 owner text (VLA 5 until
//   DoplnVlastniky)  4 subject type  5 identity  6 unused  7 share "num/den"
//   8 second identity of a pair  9 right-type code (VLA 8)
//   10, 11 texts of the first and second partner when their addresses differ
// matObOrg, owner rows (7 columns):
//   0 identity (first partner's birth number for a pair)  1 pair mark
//   (OPSUB 11)  2 owner text  3 second partner's birth number  4 subject type
//   5 person row  6 (search only) ";"-list of the owner's ownership rows
// Ownership rows of a search (10 columns):
//   0 LV  1 ""  2 owner row in the search's owner rows  4 ""  6 VLA 5
//   7 share  9 right-type code
#include <string>
#include <string_view>

#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

// The titles list that start-up sets (strTituly).
inline constexpr std::string_view kTituly = "Bc.,Mgr.,Ing.,MUDr.,MVDr.,PhDr.,RNDr.,Prof.,Dr.,JUDr.,Ing. Arch.,Prof.,Dr. h.c";

// True when the word is a whole word of the titles list ("Ing.", "Arch.",
// "h.c"), ignoring letter case; parts of words ("In", "g.") and the empty word
// are not titles.
bool JeTitul(std::string_view word);

// A birth number as shown: its first six characters, "/" and the rest (a
// shorter one unchanged).
std::string TextRodnehoCisla(const std::string& rc);
// The identity of a subject row that is no joint ownership: a legal
// person's IČO as eight digits, with "-" and the three-digit supplement when
// there is one; otherwise the birth number as shown. Any table with the
// subject table's fields.
std::string IdentitaOsoby(const Table& opsub, int row);

// The subject row of a subject ID (through the sorted IDs of the set); 0
// when there is none.
int RadekOsobyPodleID(const TableSet& set, const std::string& id);

// The name text of a subject row: titles before the name, first name,
// surname and titles after it, joined by single blanks (an empty field
// leaves none). When those fields are all empty: the name field (for a
// natural person the name field's surname and first name exchanged, after
// up to two title words). `surnameFirst` keeps the surname before the first
// name (and the name field as it stands). The row may be of any table with
// the subject table's fields (the all-territory subject table too).
std::string TextJmena(const Table& opsub, int row, bool surnameFirst = false);

// A name and its address as the owner texts show them: "Jan Novák, Husova
// 3, č.p. 88, 39701 Písek"; an empty name or address leaves no comma.
std::string SpojJmenoAdresu(std::string_view name, std::string_view address);

// Ownership rows of an LV (the empty LV text: every ownership record).
// Returns the flag: 0 rows found, 1 none (then one row of 12 empty cells).
int VyberVlastnictvi(const std::string& lv, const TableSet& set, const LvIndexes& ix, Table& matUV);

// True for a row of matUV that holds nothing: no right type, no person, no
// share (empty or "/") and no text, as the one row of empty cells that
// VyberVlastnictvi keeps for an LV without ownership records. Every other
// row is an ownership, also one whose owner has no name text (anonymised
// exports name no one) and no identity.
bool isUnusedOwnershipRow(const Table& matUV, int row);

// Owner rows of the ownership rows, completing them. Returns 0 when owner
// rows were made, 1 when none (matObOrg is then the single empty cell).
int DoplnVlastniky(const TableSet& set, Table& matUV, Table& matObOrg);

// Texts of one person row (below 0: nothing) into columns 0..5 of row 0 of
// `out` in the owner-row layout; `out` is widened to 7 columns when smaller.
void UdajeVlastnika(int personRow, Table& out, const TableSet& set);

// Owner search. Mode 1 surname or name beginning with the text (capitals
// compared), 2 birth number or IČO (every "/" removed from `text` first),
// 4 every person. Modes 1 and 2 also find the joint holdings (SJM) whose
// partner is a person found. An empty text in mode 2 finds nothing.
// Owner rows go to `owners` (single empty cell when none; `ownerships` is
// then left as it was), their ownership rows to `ownerships`.
void HledejVlastnika(std::string& text, int mode, const TableSet& set, const LvIndexes& ix, Table& owners,
                     Table& ownerships);

// True when an owner row of a search has ownership rows (column 6 not
// empty): the owner lists by name and of every owner show no one else.
bool anyOwnerHolds(const Table& owners);

// Address text of a person row: street and orientation number, "č.p. "
// and the house number, postcode and place, state, joined by ", " (an empty
// part leaves no separator, no doubled blank); empty for a row below 1 or
// beyond the table.
std::string AdresaOS(const Table& opsub, int row);

// Surname key of a displayed owner text, read in its name (the text before
// the first comma, where the address begins): the word after the first
// word that is not a title ("Ing. Jan Novák, Husova 3" -> "Novák"), the
// only such word when there is no other (a person without a first name,
// "Ing. Novák" -> "Novák"), the second word after "SJM"; empty when there
// is none.
std::string PrijmeniKlic(std::string_view name);

// Runs of blanks collapsed, no leading or trailing blanks.
std::string UpravMezery(std::string_view text);

}  // namespace velan::store
