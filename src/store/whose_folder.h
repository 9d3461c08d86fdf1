#pragma once
// Whose a folder beside the data folder is to empty: the one rule by which
// a run of the program tells a folder of its own there (what a run made or
// set aside) from anything a user keeps there under any name (a backup made
// by renaming the data folder, a copy of it, a folder of one's own), and
// the record that proves a member's former data folder.
//
// A name proves nothing, and neither does a mark a folder carries where a
// clerk's act could have given it: a rename (mv) keeps the folder's inode
// and every mark in it. What a run accepts as proof is only what a user's
// ordinary act cannot give:
//
// - the mark of the run that made or set aside the folder, naming the very
//   folder (its inode) and the name it stands under;
// - for a member's own former data folder that another member's import set
//   aside and could not empty (it is the member's, and that import may not
//   mark it), the record that import wrote in the mark of the data folder
//   (a file only its writer may write) before it set that very folder (its
//   inode) aside under that very name: "aside <device> <inode> <name>".
//   Later imports carry the records on whose folders still stand under
//   their names, and drop the others.
//
// What a run removes from a folder that is its own, and what it keeps:
// remover.h.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "platform/sharing.h"
#include "store/leftovers.h"
#include "store/writers.h"

namespace velan::store {

// Whose a folder beside the data folder is to empty, and for whom.
struct Whose {
  enum class Kind {
    // No folder of the program's: left as it is, whatever its name.
    None,
    // Another user's private folder of the mode a staging folder has while
    // its run works (at work, or cut), which the user may not look into:
    // only set aside, out of a run's way.
    RunAtWork,
    // Marked as the program's under the name it stands under: emptied as
    // far as the mark's writers could empty it by hand.
    Marked,
    // The user's own former data folder that another member's import set
    // aside and could not empty, proved by that import's record: emptied
    // for the user.
    FormerData,
  } kind = Kind::None;
  // For whom it is emptied (Marked, FormerData).
  Writers writers;
};

// Whose the folder `folder`, which stands under `name` beside the data
// folder, is to empty for the user `user` (by default the one the program
// runs as). `folder` is the folder as opened (and judged through that
// descriptor); where it could not be opened for reading, `openError` says
// why, and `folder` is what was opened by its place alone (or nothing).
Whose whoseFolder(const Site& site, const std::string& name, const platform::Folder& folder, int openError,
                  std::optional<uid_t> user = std::nullopt);

// The record to write in the data folder's mark before the open folder
// `folder` is set aside under `aside`, where it is another member's former
// data folder (its owner, not the user the program runs as, wrote a mark in
// it that names it as the data folder); nullopt for any other folder, which
// needs none (the user's own is marked for its new name by the user's run).
std::optional<std::string> asideRecordFor(const Site& site, const platform::Folder& folder, const std::string& aside);
// Writes that record in the mark of the data folder as it stands, the
// records standing there carried on; false where none was needed or it
// could not be written (the folder then is cleared by no proof).
bool recordSetAside(const Site& site, const platform::Folder& folder, const std::string& aside);
// Marks the open data folder `data` (or the new state about to take its
// place) with `names`, carrying on the records of the mark of `from` (the
// data folder, or the store a swap replaces) whose folders still stand
// under their names.
bool markDataFolder(const Site& site, const platform::Folder& data, std::vector<std::string> names,
                    const platform::Folder& from, const std::optional<platform::Sharing>& sharing = std::nullopt);
// Drops from the mark of the open data folder `data` the records whose
// folders no longer stand under their names (a folder set aside that its
// run then cleared whole); the mark is written again only where one goes.
void dropRecordsGone(const Site& site, const platform::Folder& data);
// The names of a data folder's mark but its records (what tells whether the
// mark is as a finished swap leaves it: the data folder's name alone).
std::vector<std::string> namesButRecords(const std::vector<std::string>& names);

}  // namespace velan::store
