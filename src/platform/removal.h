#pragma once
// Removal of files and of folder trees that the program made.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Removes a file (a link as a link; never a folder). False, with errno set
// to the system's error number, when it cannot be removed or is not there.
bool removeFile(const Location& p);

// The first entry that a removal could not remove (or could not read,
// `listing`), and the system's error number; `foreign` when what stands
// there is not a folder of the program's (a link, a file, a folder it did
// not make): nothing was removed, and `status` says what it is.
struct RemovalFailure {
  fs::path entry;
  int error = 0;
  bool listing = false;
  bool foreign = false;
  struct stat status {};
};
// Removes a folder that this program made among the user's own folders
// (`ours` judges what stands there, as it stands and again as it is opened;
// by default a real folder owned by the effective user) with everything in
// it, as far as it can; nullopt when nothing is left, also when there was
// nothing. Anything else is left alone (a failure marked `foreign`). Every
// folder is opened through the descriptor of the one that holds it, never
// through a link, and each entry is removed relative to its folder's
// descriptor (a link is removed as a link), so a folder swapped for a link
// while it is removed never leads the removal elsewhere. A folder is
// removed from its name once emptied only while the name still leads to
// it: what stands there instead is left alone (a failure marked
// `foreign`). What it could not remove stays as it was. For a folder that
// others may write into (beside the data folder), store/remover.h removes
// only what is the program's.
using OursTest = std::function<bool(int holder, const std::string& name, const struct stat& status)>;
std::optional<RemovalFailure> removeOwnTree(const Location& p, const OursTest& ours = {});
// The same of the folder `name` of the open folder `holder`, which the
// program holds open as `folder` (`shown` names it): everything in it is
// removed through `folder`, then the folder while its name still leads to
// it.
std::optional<RemovalFailure> removeOpenTree(int holder, const std::string& name, int folder, const fs::path& shown);
// Removes the one entry `p` below its open folder as a removal removes each
// entry (the test refusal asked first; a link as a link): a folder only
// when `folder` and it is empty, else a file. 0, also when nothing is
// there, or the system's error number.
int removeEntry(const Location& p, bool folder);
// Tests: asked before each entry a removal removes; a non-zero error
// number refuses that entry as the system would. Returns the previous one.
using RemovalRefusal = int (*)(const fs::path&);
RemovalRefusal setRemovalRefusal(RemovalRefusal refusal);

// Removes those entries of the folder `dir` that are regular files of the
// effective user's own and that `pick` chooses (by name and status), each
// relative to the folder's descriptor; a link, a folder or another user's
// file is never removed.
void removeOwnFiles(const Location& dir,
                    const std::function<bool(std::string_view name, const struct stat& status)>& pick);
// The same for a file this program made: only a regular file owned by the
// effective user is removed; a link, a pipe or another user's file is left
// alone (a failure marked `foreign`), a folder is not removed (EISDIR).
// nullopt when the file is gone, also when there was none.
std::optional<RemovalFailure> removeOwnFile(const Location& p);

}  // namespace velan::platform
