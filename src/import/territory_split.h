#pragma once
// Phase 2 of the import: the territory (KÚ) of every record.
//
// The territories of the import are the KATUZE records that the file's
// header list ("&HKATUZE") lets through, each code once, of which the file
// has parcels or LVs: a territory that it lists without any is left out
// (nothing of it could be stored but an empty version). Title deeds (TEL)
// and parcels (PAR) carry their territory code. Every other record takes
// the territories of what it is tied to, in this order:
//  1. its own objects: a building the parcels it stands on (PAR.BUD_ID),
//     else its LV; a unit its building, else its LV; a protection row (RZO)
//     and an object of a proceeding (OBJRIZ) the parcel, building or unit
//     they name; a BPEJ part (BDP) its parcel; ownership (VLA) its LV; a
//     subject (OPSUB) its ownership and the joint ownership of spouses whose
//     partner it is; a right (JPV) the parcels, buildings, units and LV of
//     both its sides; a document link (RL) its parcel, building or unit,
//     else its right; a document (LISTIN) the links that name it;
//  2. a proceeding (RIZENI): the territories of its RIZKU rows and of every
//     record placed so far that names it (RIZENI_ID, RIZENI_ID_VZNIKU,
//     RIZENI_ID_ZANIKU): parcels, buildings, units, BPEJ parts, protections,
//     LVs, ownership, subjects, rights, documents, links and objects;
//  3. a record that none of this places falls back to its proceeding
//     (buildings, units, protections, BPEJ parts, ownership, rights,
//     documents); a right then to the subjects of its sides; a link to its
//     right, else its document; a document also to the links placed now.
//     A right against a person (one that names no parcel, building or unit
//     of the file, such as an enforcement; an LV or a building right beside
//     its subjects does not count: store/right_kinds.h) stands on every LV
//     where its subjects hold ownership, as the LV extract shows it: besides
//     its proceeding's or its LV's territories it always takes theirs
//     (ownership, directly or as a partner of a joint ownership of
//     spouses), and its links and their documents follow it;
//  4. a building, unit or right that is still unplaced goes where the
//     records that name it are; a unit follows its building placed now;
//  5. subjects also take the rights and links that name them; a subject
//     still unplaced the proceeding that created it;
//  6. the proceedings take once more the territories of the records that
//     name them, so that no stored record names a proceeding its territory
//     lacks; an object of a proceeding that names nothing of the file then
//     goes with its proceeding, and the further data of a document (LDU)
//     with the document.
// A record tied to no territory (such as a proceeding that only its own
// objects and participants name, with those objects) goes to the territory
// of an import of one territory. In an import of several territories it is
// stored in none; the protocol counts such records per block in one line.
// Keys are matched exactly (vfk_keys.h).
//
// The territory list of a record is kept as a number of an interned list of
// codes; territoryList() gives it as the text the protocol and the version
// writer use (codes joined by ";", in the order found, each once).
//
// The version writer iterates the result territory by territory:
//
//   TerritorySplit split(data, progress, protocol);
//   for (std::size_t t = 0; t < split.territories().size(); ++t)
//     for (int b = 1; b <= 14; ++b)
//       for (std::uint32_t r : split.records(t, b))
//         ... data.block(b).field(r, column) ...
//
// The record numbers of every territory and block are gathered once, when
// the split is complete (four bytes a record and territory), so no copy of
// the blocks per territory is held.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/vfk_reader.h"

namespace velan::import {

struct Territory {
  std::int64_t code = 0;     // 0 when KATUZE field 0 is not a number
  std::string codeText;      // six digits with leading zeros, such as "789160"
  std::string name;          // KATUZE field 2
  std::uint32_t record = 0;  // record of the KATUZE block
};

// What the import's territories go into: the store as it is (the
// territories it holds and the file leaves out stay), or a new database
// that replaces it whole.
enum class ImportInto { Store, NewDatabase };

class TerritorySplit {
 public:
  // Splits the blocks of `data` (which must outlive the split). Writes the
  // progress and the protocol lines of the phase; `into` tells what the
  // territories left out keep (leftOutText()).
  TerritorySplit(const VfkData& data, Progress& progress, Protocol& protocol, ImportInto into = ImportInto::Store);

  // The import's territories: the KATUZE records in file order, each code
  // once, those that the file gives no parcel and no LV left out.
  const std::vector<Territory>& territories() const { return territories_; }
  // The territories that the file lists (its header's list lets their
  // KATUZE rows through) but gives no parcel and no LV: a version of them
  // would be empty, and replace a stored one with nothing. Left out of the
  // import, said in the protocol and by leftOutText().
  const std::vector<Territory>& emptyTerritories() const { return empty_; }
  // The message that names the territories left out, and what becomes of
  // their stored data (kept in the store, gone with a new database); empty
  // when none is.
  std::string leftOutText() const;
  // The records of the KATUZE block but those of the territories left out
  // (emptyTerritories()), in block order.
  std::vector<std::uint32_t> territoryRows() const;
  // Index of a territory by its code text ("789160"; leading zeros optional),
  // npos when the import has no such territory.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t territoryIndex(std::string_view code) const;

  // Blocks split by territory: 1 to 14. The others (RIZKU, the common
  // tables) belong to the import as a whole.
  static bool isSplit(int block) { return block >= 1 && block <= 14; }

  // Records (0-based, in block order) of `block` that belong to territory
  // `territory`: those whose list names its code, and in an import of one
  // territory also those without any territory. For a block that is not
  // split: every record.
  std::vector<std::uint32_t> records(std::size_t territory, int block) const;
  // Records (in block order) of a split block whose list names `atLeast` or
  // more of the import's territories; none when the import has fewer.
  std::vector<std::uint32_t> recordsOfTerritories(int block, std::size_t atLeast) const;

  // Territory list of a record of a split block: codes joined by ";" in the
  // order found; empty when none was found.
  std::string territoryList(int block, std::uint32_t record) const;

 private:
  using ListId = std::uint32_t;  // 0 = the empty list

  std::uint32_t codeOf(KeyValue key);
  ListId single(std::uint32_t code);
  ListId intern(const std::vector<std::uint32_t>& codes);
  // Union in order: the target's codes, then the source's codes it lacks.
  ListId takeOver(ListId target, ListId source);

  std::vector<ListId>& lists(int block) { return lists_[static_cast<std::size_t>(block)]; }
  // Every record of `block` takes over the list of the record of `fromBlock`
  // that its key column names; with `onlyEmpty` only records still without
  // a territory, and those that `always` marks.
  void takeOverFromReferenced(int block, int column, int fromBlock, const KeyIndex& index, bool onlyEmpty = false,
                              const std::vector<char>* always = nullptr);
  // Every record of `toBlock` that a record of `block` names takes over that
  // record's list; with `open`, only the records of `toBlock` it marks.
  void passToReferenced(int block, int column, int toBlock, const KeyIndex& index,
                        const std::vector<char>* open = nullptr);
  // Marks the records of `block` still without a territory.
  std::vector<char> unplaced(int block);
  // Marks the rights against a person (store::isRightAgainstPerson): those
  // whose parcel, building and unit columns name no record of the file
  // (`par`, `bud` and `jed`: the indexes of those blocks).
  std::vector<char> rightsAgainstPersons(const KeyIndex& par, const KeyIndex& bud, const KeyIndex& jed) const;
  // Marks the records of `block` whose key column names a record (found in
  // `index`) that `marked` marks.
  std::vector<char> namingMarked(int block, int column, const KeyIndex& index, const std::vector<char>& marked) const;
  void codesFromColumn(int block, int column);
  void protocolByLists(int block);
  // Gathers the records of each territory of a split block; counts the
  // records of an import of several territories that go to none.
  void gatherMembers(int block);
  void protocolLeftOut();

  const VfkData& data_;
  Progress& progress_;
  Protocol& protocol_;
  ImportInto into_;
  std::vector<Territory> territories_;
  std::vector<Territory> empty_;
  std::vector<std::int64_t> codes_;
  std::unordered_map<std::int64_t, std::uint32_t> codeIndex_;
  std::vector<std::vector<std::uint32_t>> pool_;
  std::unordered_map<std::string, ListId> poolIndex_;
  std::unordered_map<std::uint64_t, ListId> unions_;
  std::vector<std::vector<ListId>> lists_;
  // Per split block: the records of territory t are
  // records[offsets[t] .. offsets[t + 1]).
  struct Members {
    std::vector<std::uint32_t> offsets, records;
  };
  std::vector<Members> members_;
  // Per block: records tied to no territory of an import of several.
  std::vector<std::int64_t> leftOut_;
};

// Adds an item to a ";"-list: an empty item leaves the list as it is, an
// empty list becomes the item, an item is appended (after ";") unless the
// list already holds it (compared ignoring letter case); an item that is
// itself a ";"-list is added part by part.
void pridejDoSeznamu(std::string& list, std::string_view item);

}  // namespace velan::import
