#pragma once
// The removal of a folder beside the data folder, by the rule that holds for
// every folder the program removes, and its report: what was kept, whose,
// and why; where the folder was set aside; what the system refused.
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
// descriptor (whose it is to empty: whose_folder.h); what is set aside is
// checked (device, inode) to be it. A version of a territory that the data
// folder no longer holds, though it holds a newer one, is kept as its only
// copy. A folder of the user's own that its owner may not write (a clerk's
// "chmod a-w", which each copy takes on) is emptied by its owner's run
// only where the data folder holds each of its files.
//
// A mark counts only as far as its writer (marks.h): what a mark makes a
// run remove is only what its writer and everyone who may write into the
// folder now could remove by hand (writers.h).
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "platform/removal.h"
#include "store/leftovers.h"
#include "store/writers.h"

namespace velan::store {

namespace fs = std::filesystem;

// An entry kept in a folder the program removed from, and why.
struct Kept {
  fs::path entry;  // where it stands
  std::string why;
  struct stat status {};
  bool storeFile = false;  // of the store's own, kept for want of rights
  // A version of a territory that the data folder no longer holds, though
  // it holds a newer one: deleted from the store since this folder was set
  // aside, and kept as its only copy.
  bool version = false;
  bool movable = false;    // the user the program runs as may move it out of its folder
  // A folder kept for want of rights that the office's set-up takes away
  // from every member but its owner (the sticky bit, an ACL mask without
  // the right to write), which each copy of the store takes on: what the
  // office changes so that such states are not kept ("chmod -t", "setfacl
  // -m m::rwx"); empty for any other.
  std::string officeChange;
};
// The report of a removal (what became of the folder): nothing when it is
// gone; else the failure, and the name it stands under now (`aside`, where
// it was set aside; else its own).
struct FolderRemoval {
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
  // first run that may clear it does (this user's, or that of the member
  // whose former data folder it is, proved so: whose_folder.h).
  bool clearedLater = false;
  // Kept only for want of rights that the office's set-up takes away from
  // every member but the owner of what was kept, who has no run to clear it
  // (root, say): no longer taken for the program's; what the office changes
  // (the data folder's counterpart of each folder kept, with its command).
  std::vector<std::string> officeChanges;
  // Where the folder held open no longer stands under its name (another
  // user renamed it, or put another in its place before the run renamed it
  // there): nothing of it was removed, and `inItsPlace` is what stood under
  // its name instead (a zero st_mode: nothing).
  bool heldMoved = false;
  struct stat inItsPlace {};
  // Where the folder judged (held open) is no longer where the program
  // looked for it (`heldMoved`, `mistaken`): the name it stands under
  // beside the data folder now; empty where it is not found there.
  std::string judgedAs;
};
// The one way the program removes a folder: removes the program's folder
// `name` beside the data folder by the rule above. An empty folder is
// removed; one of the program's is set aside first (unless it is
// already) and emptied there, its mark last, of what is the program's to
// remove (`kept` names the rest); what could not be removed keeps its mark.
// Anything else is left as it is (a failure marked `foreign`). `held`: the
// folder as the caller holds it open (the old store a swap took out, a
// staging folder), emptied by the same rule as one found marked, for
// `heldBy` (the writers of the mark that told it; by default the user the
// program runs as); nothing is done when it no longer stands under `name`
// (by its device and inode), wherever it stands now (`heldMoved`).
FolderRemoval removeFolder(const Site& site, const std::string& name, const platform::Folder* held = nullptr,
                           const Writers* heldBy = nullptr);

// What the user is told of a folder that could not be removed (`subject`
// names it) and where it stands now.
std::string notRemovedText(const Site& site, const std::string& subject, const FolderRemoval& d);

// What the user is told where what was set aside of a folder (`subject`
// names it) is not the folder judged (`d.mistaken`).
std::string mistakenText(const Site& site, const std::string& subject, const FolderRemoval& d);
// What the user is told where the folder held open (`subject` names it) no
// longer stood under its name (`d.heldMoved`).
std::string heldMovedText(const Site& site, const std::string& subject, const FolderRemoval& d);
// A folder `name` beside the data folder that an earlier run left, as a
// message names it ("Adresář …, který zůstal po předchozím importu,").
std::string leftoverSubject(const Site& site, const std::string& name);

// What the user is told of a folder `name` beside the data folder that the
// program did not remove whole (`d.kept` says what it kept, and why).
std::string keptText(const Site& site, const std::string& name, const FolderRemoval& d);
// What the user may do with what a folder the program removed from kept
// (`d.kept`): move it where it belongs where the user may, else ask its
// owner (or an administrator); then remove the folder. Where it kept only
// the store's own files, for want of rights, that the first run that may
// remove them does; or, where the office's set-up lets no member's run
// remove them, who may and what the office changes.
std::string whatToDoWithKept(const FolderRemoval& d);

// Sets the folder `held` (the folder judged, opened under `name` beside the
// data folder, for reading or by its place alone) aside under a new aside
// name, as removeFolder() does first: marked for both names first (where it
// may be), renamed, and then what stands under the new name is to be that
// very folder (device, inode). True when it is; else `r` says why it could
// not be renamed, or, where another folder was put under `name` meanwhile
// and renamed in its place, names where that other now stands
// (`r.mistaken`): both are left as they stand. Where a removal could not
// even set a folder aside (another user's, which the user may not look
// into), its caller may put it out of the way so.
bool setAside(const Site& site, const std::string& name, FolderRemoval& r, const platform::Folder& held);

// What the user is told of the removal `r` of a folder (`subject` names it
// as a message does): that the folder held open stood elsewhere by then;
// that another folder was set aside in its place; else
// what it kept (`keptSaid`); else why it could not be removed (unless it is
// not the program's, or `sayRefused` is false). Empty when nothing is to be
// said.
std::string removalNote(const Site& site, const std::string& subject, const FolderRemoval& r,
                        const std::function<std::string()>& keptSaid, bool sayRefused = true);

// What is said of a folder the program emptied only in part (`r`), which
// stood as `was` (the data folder of an old state, a staging folder) and
// holds what was kept (`keptIn`: "ve starém stavu databáze, který"): what it
// kept and whose each entry is, where the folder is now, and what the user
// may do.
std::string keptStateText(const Site& site, const FolderRemoval& r, const fs::path& was, const std::string& keptIn);

}  // namespace velan::store
