#pragma once
// The most bytes a sound file of each kind that the program reads by its
// name holds. Each lies far above what the largest stores hold, so a file
// beyond it is no file of the store but something put in its place: it is
// refused unread ("Soubor X nelze přečíst: je příliš velký (N bajtů,
// nejvýše M)."), never read into memory or walked without end, and no user
// of the store waits for it.
//
// The largest files of each kind seen: a generated store of eight
// territories of 20,000 parcels in two versions (each territory's query
// file 11-12 MB), and the store of the real exchange files.
#include <cstdint>

namespace velan::store {

inline constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

// The code lists "cisel.dat" and "cisel1.dat": 59 kB.
inline constexpr std::uint64_t kCodeListReadLimit = 16 * kMebibyte;
// The version list "VerzeKU.txt" (a line of 15 bytes a territory: 120
// bytes for eight) and the user's list "SeznamKU.txt" (a line a version).
inline constexpr std::uint64_t kVersionListReadLimit = 16 * kMebibyte;
// The common tables "16/tt16.dat" ... "21/tt21.dat": 26 kB (the right
// types; the territories, municipalities and districts of a whole country
// would take some hundreds of kB).
inline constexpr std::uint64_t kCommonTableReadLimit = 64 * kMebibyte;
// A territory's query file "t<version><code>.out": 12.2 MB at 20,000
// parcels.
inline constexpr std::uint64_t kQueryFileReadLimit = 1024 * kMebibyte;
// A query file's section index: 124 bytes.
inline constexpr std::uint64_t kSectionIndexReadLimit = 64 * 1024;
// The all-territory tables "5/tt.d05" and "6/tt.d06": 5.8 MB and 15.2 MB
// for 160,000 parcels; the owner search's benchmark searches a subject
// table of a million subjects, 170 MB. The windows over all territories
// read such a table whole (the import holds it in memory twice), so the
// bound stays near what stores hold: some 2.8 million parcels, at which a
// search takes seconds, not minutes. Its header cannot bound it instead: a
// record may hold fields of up to 32 kB each.
inline constexpr std::uint64_t kAllTerritoryTableReadLimit = 256 * kMebibyte;

}  // namespace velan::store
