#pragma once
// What keeps the store from being read whole: the common tables and the
// code lists that every import has written beside its territories. The
// start-up runs without a database where it finds such damage; an import
// refuses to write over it (what it would merge into, it could not read);
// both judge it here, the same way.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "store/catalogue.h"

namespace velan::store {

// The territories the data folder holds as the store's judge them: a
// territory folder with a version, or one that cannot be read (readTerritory),
// which may hold versions.
struct StandingTerritories {
  bool read = false;            // a territory folder with a version was read
  std::vector<LeftOut> unread;  // those that could not be read (when none was)
  bool stand() const { return read || !unread.empty(); }
};
StandingTerritories standingTerritories(const platform::Location& dataFolder);

// What founding the database anew would remove from the data folder: a
// store stands there where a territory folder (readable or not: whatever
// stands under a territory's name, territoryFolders) or a common table
// stands, whatever the start-up could read of it; `territories` counts the
// territory folders, nullopt where the data folder cannot be listed (a
// store is then taken to stand).
struct StandingStore {
  bool stands = false;
  std::optional<std::size_t> territories = 0;
};
StandingStore standingStore(const platform::Location& dataFolder);

// What is wrong, and of which kind: a link in the store (never followed), a
// file that a missing right keeps from being read (the right is to be asked
// for, not a backup), or damage (a file missing, not whole, emptied).
struct StoreDamage {
  // Refused: the system would not open a file for a want of its own (too
  // many files open, memory), which says nothing of the store.
  enum class Kind { None, Link, Unreadable, Refused, Damaged };
  Kind kind = Kind::None;
  std::string text;  // Czech, naming the file and why; empty with Kind::None
  explicit operator bool() const { return kind != Kind::None; }
};

// The damage of a common table that the program needs (16 right types, 18
// territories, 19 parts of municipalities, 20 municipalities, 21
// districts): a table file that is not whole, an entry of its name that
// leads to no file (a broken link, a loop of links), or, while the store
// holds territories (standingTerritories), a missing table or one without
// records (the parts of municipalities excepted: an exchange file may have
// none). A missing table in a store without territories is no damage (no
// database yet). Where no territory was read and some could not be, the
// damage found because of them is followed by them and why (leftOutText).
// A link in place of a table's folder is said as the link
// (territoryLinkText), never followed. The imported code lists emptied
// (`emptiedCodeList`, when given) while the store holds territories are
// damage too. A table that a missing right keeps from being read is of
// Kind::Unreadable, with that right and whose the entry is; one the system
// would not open for a want of its own (too many files open) of
// Kind::Refused, with that want.
StoreDamage damagedCommonTable(const platform::Location& dataFolder,
                               const platform::Location* emptiedCodeList = nullptr);

// A code list ("cisel.dat", "cisel1.dat") missing while the store holds
// territories: damage (where none stand, the data folder lacks what the
// installation brings). Kind::None where both are there or no territories
// stand.
StoreDamage codeListsMissing(const platform::Location& dataFolder);

// What an import checks of the store it is about to write over, before it
// stages anything: where territories stand, the code lists ("cisel.dat",
// "cisel1.dat") are there, read whole and hold code lists, and the common
// tables read whole (damagedCommonTable).
StoreDamage damagedBeforeImport(const platform::Location& dataFolder);

}  // namespace velan::store
