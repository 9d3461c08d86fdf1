#pragma once
// An exchange file of many territories made from one real export: the
// export's territories copied `copies` times into one file, each copy a
// territory of its own.
//
// Copy 0 is the export as it stands. In copy k (k >= 1):
//  - every ID-like field (named ID, ID_..., ..._ID or ..._ID_...) is
//    renumbered, the same value the same way wherever it stands, so that
//    every reference keeps naming its record (and a reference to a record
//    the export does not hold names none in the copy either): a number x is
//    written as k followed by x padded with zeros to the widest number among
//    the export's IDs; a text (anonymised subject IDs) gets "~k" appended;
//  - every territory code (KATUZE.KOD and every field named KATUZE_KOD...,
//    also in the header's territory list) gets a six-digit code of its own
//    that no other copy and no code of the export uses, and the name of a
//    territory row gets " k" appended.
// The header is written once, its territory list with the territories of
// every copy. A block with ID-like fields or territory codes holds the
// records of every copy (copy 0's first); the other blocks (code lists,
// municipalities, districts, map sheets: shared by the territories of one
// export) hold the export's records once.
//
// Throws std::runtime_error when the export cannot be copied so (a
// continuation line, a number ID that is not a number, a renumbered text
// too long for its field, two IDs that would meet).
#include <filesystem>

namespace velan::bench {

void replicateExport(const std::filesystem::path& source, int copies, const std::filesystem::path& out);

}  // namespace velan::bench
