#pragma once
// Parcel lookups by designation, BPEJ selections and the LV existence checks
// of a loaded table set.
//
// Designations: an optional prefix ("st.", "EN", "PK", "PKst.", "PP",
// "PPst.", "JK", "JKst."), the stem, then "/" subdivision and "/" part.
// Two-letter prefixes are read as whole pairs; a designation with a part that
// is not a number, or with more than two "/", finds nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "store/lv_indexes.h"
#include "store/table.h"
#include "store/table_set.h"

namespace velan::store {

// One parcel: its PAR row (0 when not found) and its LV (PAR 24; empty when
// not found). "PK 12" finds the PK land or building parcel 12, "PKst.12" the
// PK building parcel only.
int HledejParcelu(std::string_view designation, const TableSet& set, std::string& lv);

// The parcels of a list of entries (as typed in an XLS or TXT file): PAR
// rows, each once, in table order; {0} when nothing was found (order and
// repetitions do not matter to the listed parcels' window). An entry:
// optional "*" anywhere (wildcards; a leading "*" not followed by "/" admits
// every kind), then "st." (KN building parcels, or "PKst.", "PPst.",
// "JKst."), a two-letter code ("EN", "PK", "PP", "JK"; others count as "EN")
// or nothing (KN), then number "/" subdivision "/" part. Without "*" an
// entry without "/" names the parcel with that number and no subdivision
// ("12": 12 and st.12, not 12/1); "12*" takes the whole stem. An empty part
// of the entry matches any value; "012" matches 12 by its key. Entries are
// trimmed; empty ones are passed over and each distinct entry is read once;
// entries that select the same way are matched once, through the parcels of
// their stem (without a stem, of their subdivision or part). An entry with
// a part that is not a number, more than two "/", or a single character
// other than a digit or "*" is skipped and counted in `skipped`; the
// entries that name no parcel go, trimmed and in list order, to
// `unmatched`; the skipped ones likewise to `skippedItems`.
std::vector<int> HledejParcely(const std::vector<std::string>& designations, const TableSet& set,
                               int* skipped = nullptr, std::vector<std::string>* unmatched = nullptr,
                               std::vector<std::string>* skippedItems = nullptr);

// BPEJ selection (matVyberBDP, 7 columns, rows from 0): 0 BDP 5, 1 stem,
// 2 subdivision;part, 3 PolVZ, 4 area, 5 BPEJ code, 6 parcel row. Mode 0
// every BDP record, 1 KN parcels ("PKN"), 2 simplified-evidence parcels
// ("PZE"), 3 and above the BPEJ code of that number (stored with or without
// leading zeros), below 0 none. The single empty cell when nothing is chosen.
Table VyberBDP(int mode, const TableSet& set);

// BPEJ codes of a parcel: the codes of its BDP parts in BDP order, without
// leading zeros, joined by ",".
std::string BpejKody(const TableSet& set, const LvIndexes& ix, int parRow);
// The same written into PAR 23 of the row.
void BpejParcely(TableSet& set, const LvIndexes& ix, int parRow);

// The same value of two BPEJ code texts ("06500" and "6500"); false when
// either is not a number.
bool stejnyKodBPEJ(std::string_view a, std::string_view b);

// True when the LV exists in the set (its title deeds).
bool ExistujeLVvSade(long long lv, const TableSet& set);
// Set 1 / set 2, silent.
inline bool ExistujeLV1(long long lv, const TableSet& sada1) { return ExistujeLVvSade(lv, sada1); }
inline bool ExistujeLV2(long long lv, const TableSet& sada2) { return ExistujeLVvSade(lv, sada2); }
// Set 1 with the message "V daném KU neexistuje toto LV " (title "Chyba
// výběru") when the LV does not exist.
bool ExistujeLV(long long lv, const TableSet& sada1, platform::Dialogs& dialogs);

inline constexpr std::string_view kNeexistujeLV = "V daném KU neexistuje toto LV ";
inline constexpr std::string_view kNeexistujeParcela = "V daném KU neexistuje parcela tohoto parcelního čísla ";
inline constexpr std::string_view kChybaVyberu = "Chyba výběru";

}  // namespace velan::store
