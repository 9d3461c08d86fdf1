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
// clerk renames to "data-stara" (or to a name of the form below) is never
// taken for an old state the program set aside, and a copy of it (cp -a)
// holds a mark that names another folder. A member's former data folder
// that another member's import set aside counts by that import's record
// (whose_folder.h), never by its name or its mark.
//
// Whatever a run leaves behind, its next run clears: a folder of the
// program's is first set aside under a name of its own (marked for both
// names) and emptied there, its mark last; what a run cut in the midst of
// that leaves is either still marked, or an empty folder (nothing in it but
// a mark, at most), and an empty folder under these names is removed
// whoever made it (nothing is lost).
//
// What the program removes of such a folder, and what it keeps: remover.h.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder.h"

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

// Whether the folder `name` beside the data folder is the program's, by the
// one rule of whose_folder.h (whoseFolder()): anything but a user's own.
bool programsFolder(const Site& site, const std::string& name);
// The same of the folder `folder` opened under that name (`error`: why it
// could not be opened, where it is not open), judged through it.
bool programsFolder(const Site& site, const std::string& name, const platform::Folder& folder, int error);
// The folder `name` beside the data folder, opened as far as the user may
// (by its place alone, one the user may not look into), where it is the
// program's judged through that descriptor; not open otherwise.
platform::Folder programsFolderAt(const Site& site, const std::string& name);
// Whether it is the program's or an empty folder (nothing in it but a mark,
// at most: it loses nothing when removed, whoever made it): what a run may
// clear away.
bool clearable(const Site& site, const std::string& name);

// Whether the open folder `folder` holds nothing but what a mark leaves (a
// run cut just after it made the folder, while it marked it); false when it
// cannot be read.
bool holdsNothing(const platform::Folder& folder);

// Whether `name` is of the form of an old state set aside: "<data>-stara-"
// and twelve hex digits.
bool isAsideName(const Site& site, const std::string& name);
// Old states set aside beside the data folder that the program may clear
// away.
std::vector<std::string> asideFolders(const Site& site);
// A name of that form under which nothing stands; empty when the system
// gives no random bytes.
std::string freeAsideName(const Site& site);

}  // namespace velan::store
