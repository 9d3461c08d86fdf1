#pragma once
// What a run of the program leaves beside the data folder, and how it tells
// its own folders there from a user's.
//
//   <root>/data-nova              the state an import prepares (staging)
//   <root>/data-stara-<12 hex>    a folder of the program's set aside to be
//                                 removed (or that could not be removed);
//                                 also the old store while a swap without
//                                 an exchange has renamed it away (marked
//                                 for the data folder's name as well)
//   <root>/data-stara             the same, as an earlier build named it
//
// The data root is a folder that other users may write, and a clerk may keep
// a folder of their own there under any of these names ("data-stara" for a
// copy of old data, made by renaming "data"). A folder counts as the
// program's only by its mark (marks.h), and only under a name its mark
// gives: the data folder's mark names "data" alone, so a data folder that a
// clerk renames to "data-stara" is never taken for an old state the program
// set aside, and a copy of it (cp -a) holds a mark that names another
// folder.
//
// Whatever a run leaves behind, its next run clears: a folder of the
// program's is first set aside under a name of its own (marked for both
// names) and emptied there, its mark last; what a run cut in the midst of
// that leaves is either still marked, or an empty folder (nothing in it but
// a mark, at most), and an empty folder under these names is removed
// whoever made it (nothing is lost).
//
// One rule holds for every folder the program removes (a folder found
// marked, the old store a swap took out, a staging folder of a failed run):
// while a run works, such a folder is open to those who may write into it,
// so the run removes from it only what it can tell is its own: the very
// files the data folder holds under the same names, and the store's own
// files (by the names the store gives them) from folders that each of those
// who may have written into that very folder (by write rights alone) could
// empty by hand; everything else is kept, named, and the folder is no
// longer taken for the program's. One that kept only the store's own files,
// for want of rights, stays the program's where this run's user is the one
// it was emptied for: the first run that may clear it does, so kept states
// never pile up. A folder is opened once and judged through that
// descriptor; what is set aside is checked (device, inode) to be it.
//
// A mark counts only as far as its writer (marks.h): what a mark makes a
// run remove is only what its writer and everyone who may write into the
// folder now could remove by hand (writers.h).
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/rights.h"
#include "platform/folder.h"
#include "store/leftover_steps.h"
#include "store/marks.h"
#include "store/store_names.h"
#include "store/writers.h"

namespace velan::store {

namespace fs = std::filesystem;

// The data folder as a run reaches it: the folder that holds it, opened
// once, and its name there. Where "data" is a link (of the user's or root's
// own), the folder it leads to, so that the folders beside it lie beside
// that one and the swap leaves the link as it is. Everything beside the data
// folder is done through that descriptor.
struct Site {
  platform::Folder holder;
  std::string name;
  fs::path data;  // as messages name it

  int fd() const { return holder.fd(); }
  std::string nameOf(const char* suffix) const { return name + suffix; }
  fs::path pathOf(const std::string& entry) const { return data.parent_path() / entry; }
  platform::Location at(const std::string& entry) const { return holder / entry; }
  // The staging folder's and the old state's names.
  std::string staging() const { return nameOf("-nova"); }
  std::string retired() const { return nameOf("-stara"); }
};

// The mode of a staging folder while its run works: private, with the sticky
// bit (which means nothing on a folder no one else may enter) as the sign,
// seen from outside by those who may not look in, that a run of the program
// made it.
inline constexpr mode_t kStagingMode = 01700;

// ---- The program's folders beside the data folder ----

// Whether the folder `name` beside the data folder is the program's: marked
// under that name (a folder set aside, also as the staging folder or the old
// state it was before another user's run set it aside without marking it
// anew; the staging folder only while the store its mark says it replaces
// is still the data folder, or no data folder stands); or a folder of
// another user's that the user may not look into, of
// the mode a staging folder has while its run works (another user's run
// working, or cut).
bool programsFolder(const Site& site, const std::string& name);
// The same of the folder `folder` opened under that name (`error`: why it
// could not be opened, where it is not open), judged through it.
bool programsFolder(const Site& site, const std::string& name, const platform::Folder& folder, int error);
// Whether it is the program's or an empty folder (nothing in it but a mark,
// at most: it loses nothing when removed, whoever made it): what a run may
// clear away.
bool clearable(const Site& site, const std::string& name);

// Old states set aside: "<data>-stara-" and twelve hex digits, beside the
// data folder, that the program may clear away.
std::vector<std::string> asideFolders(const Site& site);
// A name of that form under which nothing stands; empty when the system
// gives no random bytes.
std::string freeAsideName(const Site& site);

// An entry kept in a folder the program removed from, and why.
struct Kept {
  fs::path entry;  // where it stands
  std::string why;
  struct stat status {};
  bool storeFile = false;  // of the store's own, kept for want of rights
  bool movable = false;    // the user the program runs as may move it out of its folder
};
// What became of a folder the program cleared away: nothing when it is gone;
// else the failure, and the name it stands under now (`aside`, where it was
// set aside; else its own).
struct Cleared {
  std::optional<platform::RemovalFailure> failure;
  std::string standsAs;
  // The name it was to be set aside under, and why that was refused (the
  // system's error number; 0 when it was not tried or went).
  std::string aside;
  int asideError = 0;
  // What was kept because it is not the program's to remove; the folder
  // then stands unmarked.
  std::vector<Kept> kept;
  // The folder as it was held open while it was emptied (named where it
  // stood then): what is said of an entry in it is judged through it.
  platform::Folder within;
  // Where what was set aside is not the folder judged (another was put
  // under its name meanwhile): the name that other now stands under. It is
  // left as it is, and so is the folder judged.
  std::string mistaken;
  // Kept only for want of rights, it stays the program's, set aside: the
  // first run that may clear it does.
  bool clearedLater = false;
};
// Clears away the program's folder `name` beside the data folder: an empty
// folder is removed; one of the program's is set aside first (unless it is
// already) and emptied there, its mark last, of what is the program's to
// remove (`kept` names the rest); what could not be removed keeps its mark.
// Anything else is left as it is (a failure marked `foreign`). `held`: the
// folder as the caller holds it open (the old store a swap took out, a
// staging folder), emptied by the same rule as one found marked, for
// `heldBy` (the writers of the mark that told it; by default the user the
// program runs as); nothing is done when it no longer stands under `name`.
Cleared clearAway(const Site& site, const std::string& name, const platform::Folder* held = nullptr,
                  const Writers* heldBy = nullptr);

// What the user is told of a folder that could not be removed (`subject`
// names it) and where it stands now.
std::string notRemovedText(const Site& site, const std::string& subject, const Cleared& d);

// What the user is told where what was set aside of a folder (`subject`
// names it) is not the folder judged (`d.mistaken`).
std::string mistakenText(const Site& site, const std::string& subject, const Cleared& d);
// A folder `name` beside the data folder that an earlier run left, as a
// message names it ("Adresář …, který zůstal po předchozím importu,").
std::string leftoverSubject(const Site& site, const std::string& name);

// What the user is told of a folder `name` beside the data folder that the
// program did not remove whole (`d.kept` says what it kept, and why).
std::string keptText(const Site& site, const std::string& name, const Cleared& d);
// What the user may do with what a folder the program removed from kept
// (`kept`): move it where it belongs where the user may, else ask its owner
// (or an administrator); then remove the folder. Where it kept only the
// store's own files, for want of rights, that the first run that may
// remove them does.
std::string whatToDoWithKept(const std::vector<Kept>& kept, bool clearedLater);
// Clears away the folder `name` beside the data folder (clearAway()) where a
// run is not held up by what is left of it; what was kept, or could not be
// removed, is said in `notes`. `held`: the folder as found by the new
// state's mark (the old store a swap took out), counted as the program's
// though not marked for its name, as far as the writers of that mark
// (`heldBy`) count. What the system refused is said where `sayRefused`.
// Returns the name what is left of it stands under (empty when nothing is).
std::string clearNotingKept(const Site& site, const std::string& name, std::vector<std::string>& notes,
                            const platform::Folder* held = nullptr, const Writers* heldBy = nullptr,
                            bool sayRefused = true);

// A folder that an earlier run left where this run works (the staging
// folder, the old state of a swap without exchange) is cleared away before
// the run works there; what could not be removed but was set aside is said
// in `notes`. Where `inTheWayStops`, StagingError (naming it and why) when
// it is still in the way, also when it is not the program's (a link, a
// file, a user's own folder), which is left as it is. Returns the name what
// is left of it stands under (empty when nothing is).
std::string clearLeftover(const Site& site, const std::string& name, std::vector<std::string>& notes,
                          bool inTheWayStops = true);

}  // namespace velan::store
