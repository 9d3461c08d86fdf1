#pragma once
// The mark that tells a folder of the program's beside the data folder from
// a user's: a file ".velan-kn" in it that names the folder (its inode, the
// same for every client of a shared disk; the device number it also holds
// is each client's own and is not compared), its writer, and the names the
// program gave the folder there. The program writes the mark only in a
// folder it made or set aside, naming the name it gives it, before it gives
// it that name.
//
// A mark counts only as far as its writer: it names the user who wrote it,
// who must be the owner of the mark file, and only that user may write the
// file (a mark file that others may write is no mark). A mark of the earlier
// form, which named no writer and which the members of its group could
// write, counts as written by its owner and by every member of its group.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
#include "store/writers.h"

namespace velan::store {

inline constexpr const char* kProgramMark = ".velan-kn";
// What a cut run may leave of a mark being written.
inline constexpr const char* kMarkBeingWritten = ".velan-kn~";
// The mark the folder's owner wrote, kept beside where another user's run
// marks the folder (markFolder()): in a former data folder it names the
// folder as the owner's data folder, which with the record of the import
// that set it aside (whose_folder.h) makes it the owner's to clear. A
// backup made by renaming the data folder keeps such a mark too: alone it
// proves nothing.
inline constexpr const char* kOwnersMark = ".velan-kn-data";
// The files of the marks of a folder, the program's own last (the order in
// which a folder emptied loses them).
inline constexpr const char* kMarkFiles[] = {kMarkBeingWritten, kOwnersMark, kProgramMark};
// Whether an entry of a folder is a mark, or what a cut run left of a mark
// being written (none is part of a store).
bool isMarkFile(std::string_view name);
// Leaves the mark in the open folder `folder`, naming it, its writer (the
// user the program runs as, and that user's groups) and `names` (the names
// the program gives it); a mark that stood there is replaced at once
// (written beside and renamed over it, never through a link), but one the
// folder's owner wrote, another user, is first kept beside as kOwnersMark.
// The mark is readable as the folder is: shared as `sharing` says, else by
// everyone who may look in; only its writer may write it. False when it
// cannot be written.
bool markFolder(const platform::Folder& folder, const std::vector<std::string>& names,
                const std::optional<platform::Sharing>& sharing = std::nullopt);
// The names the mark of the open folder `folder` gives it; nullopt when it
// holds no mark that names this very folder (none, another folder's copied
// with it, one of an older form that named no names).
std::optional<std::vector<std::string>> markedNames(const platform::Folder& folder);
// Who wrote the mark of the open folder `folder`, as far as it counts
// (empty where it holds no mark that names this very folder).
Writers markWriters(const platform::Folder& folder);
// Whether the open folder `folder`, which stands under `name`, is marked as
// the program's under that name.
bool markedAs(const platform::Folder& folder, const std::string& name);
// The line of a new state's mark that names the old store it replaces
// ("replaces <device> <inode>"): the live store itself never carries a mark
// that names it for another name, so a copy a clerk keeps of it is never
// taken for the program's; once swapped out under either name beside the
// data folder it is told by this line, until it is marked for its new name.
std::string replacesLine(const struct stat& old);
// Whether the names of a mark hold the line that names the folder `old`
// (by its inode alone, as every line of a mark that names a folder).
bool namesReplaced(const std::vector<std::string>& names, const struct stat& old);
// Whether the entry `folder` is a folder marked as the program's under its
// name there (opened without following a link).
bool markedAt(const platform::Location& folder);
// A mark as read: the names it gives its folder (every line but the head
// and the writer's) and who wrote it, as far as it counts.
struct Mark {
  std::vector<std::string> names;
  Writers writers;
};
// The mark in the file `file` of the open folder `folder` (kProgramMark,
// or kOwnersMark) where it names this very folder and counts: written by
// the owner of the mark file, whom alone it lets write it (one of the
// earlier form, which named no writer: by its owner and the members of its
// group, who could write it); nullopt otherwise.
std::optional<Mark> markIn(const platform::Folder& folder, const char* file = kProgramMark);
// Removes the marks of the open folder `folder` (false when the program's
// stays).
bool unmark(const platform::Folder& folder);
// Whether the names of a mark hold a line that names a store it replaces.
bool replacesAny(const std::vector<std::string>& names);

// The line of the data folder's mark that records a folder an import set
// aside beside it ("aside <device> <inode> <name>"): the folder `folder`,
// under the name `name` it gave it (whose_folder.h tells what it proves).
std::string asideLine(const struct stat& folder, const std::string& name);
// The name an aside line gives its folder, and whether it names the folder
// `folder` (by its inode alone, as every line of a mark that names a
// folder); nullopt for a line of another kind.
struct AsideRecord {
  std::string name;
  bool names(const struct stat& folder) const;
  std::string line;
};
std::optional<AsideRecord> asideRecord(const std::string& line);
}  // namespace velan::store
