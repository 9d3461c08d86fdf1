#pragma once
// What the program says of its files and folders: why a file is not there
// to be read, why it cannot be opened, written or removed, what stands in
// the way of a folder of the program's own, and whose the entry is that
// denies a right. Each names the entry by the path messages show
// (Location::path()).
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

struct RemovalFailure;

// What is said when a file was to be named and the name is empty.
inline constexpr const char* kNoFileGiven = "Nebyl zadán žádný soubor.";
// Why a file is not there to be read: "Soubor X neexistuje."; for a link
// that leads to no file, where it leads and what stands there ("Soubor X je
// symbolický odkaz, který nevede k souboru: vede k Y, a tam je adresář."),
// or that it leads nowhere or round in a loop; for something else in its
// place (a folder, a named pipe, a device) what it is ("Místo souboru X je
// adresář; není to obyčejný soubor."); kNoFileGiven for an empty name.
std::string missingFileText(const Location& p);
// What an entry is, as the messages say it: "soubor" (a regular file),
// "adresář", "pojmenovaná roura", "soket", "zařízení", "symbolický odkaz",
// "zvláštní soubor".
const char* kindText(mode_t mode);
// "Soubor X nelze přečíst.": a file that is there but cannot be read.
std::string cannotReadText(const Location& p);
// "Soubor X nelze otevřít." of a file that could not be opened for reading
// (the system's error number); a right denied is said with whose the entry
// is that denies it (failureReason): "Soubor X nelze otevřít: chybí právo
// čtení souboru X (vlastník alice, skupina alice, práva rw-------).", and
// too many files open as such.
std::string cannotOpenText(const Location& p, int error);

// The message of a file that could not be written, from the system's error
// number: a full disk (or an exhausted quota) says so, and so does a folder
// that refused ("Soubor X nelze zapsat: chybí právo zápisu do adresáře Y.").
std::string cannotWriteText(const Location& p, int error);
// Whether the system's error number says that the file's folder refused
// (a FolderError).
bool folderRefused(int error);
// Throws the failure of a file that could not be written: a FolderError
// when the folder refused, else a FileError (cannotWriteText).
[[noreturn]] void throwCannotWrite(const Location& p, int error);
// "Adresář X nelze vytvořit." (a full disk says so; a right denied, with
// whose the folder that denies it is, a folder that is missing or takes no
// new folder, and too many files open, as failureReason says them).
std::string folderNotMadeText(const Location& p, int error);

// Why a file the user names (a path taken as it is) cannot be made or
// written over, as failureReason() says it after a colon, for a writer that
// does not tell the system's error number (a library that opens the file by
// its name): its folder that does not exist ("adresář Y neexistuje"), a
// right that the user lacks with whose the entry is that denies it, a disk
// mounted read only, a folder under the file's name; empty where none of
// these is seen.
std::string whyFileNotMade(const fs::path& file);

// What is said of a path that ends in "..": it names the folder above, and
// no entry of a folder that the program could reach by its name.
inline constexpr const char* kEndsInTwoDots =
    "cesta končí „..“, a to není jméno adresáře, které program může použít";

// Why a file operation failed, from the system's error number, as messages
// give it after a colon ("chybí právo zápisu do adresáře /r/data", "na disku
// není dost místa", ...). `Open`: a file opened for writing (made when it is
// missing); `Remove`: an entry removed from its folder or renamed in it;
// `List`: a folder read; `Read`: a file opened for reading.
//
// A right that the file system denies the user the program runs as is
// named with the entry that denies it and whose that entry is: the first
// folder on the way that the user may not enter, else the file or folder
// itself ("chybí právo vstupu do adresáře /r/data/610001 (vlastník alice,
// skupina katastr, práva rwx------)"); an entry of another user in a folder
// with the sticky bit, which only its owner, the folder's owner or the
// administrator may rename or remove, is said so. Where the user's rights
// deny nothing (another cause), the plain form without an owner. An entry
// below an open folder (an open folder itself too) is judged as the program
// holds it, through the folder it was reached from, wherever its path leads
// by now; a folder on the way there was entered already. Too many
// files open is said so (the program's own limit named), and so is a path
// that ends in ".." (kEndsInTwoDots).
enum class FileAction { Open, Remove, List, Read };
std::string failureReason(FileAction action, const Location& p, int error);
// The right to the open folder `folder` itself (held open, also with
// O_PATH) that the user the program runs as lacks, of `want` (R_OK, W_OK,
// X_OK, in the order given), as the kernel judges it (its ACL included),
// said with whose the folder is: "chybí právo zápisu do adresáře X
// (vlastník alice, skupina katastr, práva r-xr-s---)"; nullopt when none
// is lacking.
std::optional<std::string> rightLackingOn(const Folder& folder, std::initializer_list<int> want);
// Whether the sticky bit of a folder (its status `folder`) keeps the user
// the program runs as from renaming or removing the entry whose status is
// `entry`: another user's entry in a folder of another user's, for anyone
// but the administrator.
bool stickyKeepsFrom(const struct stat& folder, const struct stat& entry);
// What is said then (after a colon): "chybí právo přejmenovat nebo
// odstranit X (vlastník ...): adresář Y (vlastník ...) má bit sticky, takže
// cizí položky v něm smí přejmenovat nebo odstranit jen jejich vlastník,
// vlastník adresáře nebo správce".
std::string stickyRefusalText(const fs::path& entry, const struct stat& status, const fs::path& folder,
                              const struct stat& held);
// "(vlastník alice, skupina katastr, práva rwxrws---)" of an entry's status.
std::string ownerText(const struct stat& status);
// The name of a user, or "č. N" when the system knows no name.
std::string userName(uid_t uid);
// The name of a group, or "č. N" when the system knows no name.
std::string groupName(gid_t gid);

// The refusal of a symbolic link found where the program keeps a file (or
// folder) of its own: `lead` + " symbolický odkaz " + link + ".", then on a
// line of its own `rule` and what the user is to do about it.
std::string linkRefusedText(std::string_view lead, const Location& link, std::string_view rule);
// A link where the program writes a file of its own by its fixed name.
std::string linkNotWrittenText(const Location& link);
// The refusal of a link where the program reads a file of its own.
std::string linkNotReadText(const Location& link);
// A file of the program's own that has another name too (a hard link that
// another user made to a file of theirs): "Soubor X má i jiné jméno (pevný
// odkaz).", and what the user is to do about it.
std::string hardLinkNotWrittenText(const Location& file);

// "chybí právo zápisu do adresáře X" and the like (failureReason); for a
// foreign entry what it is: "je to symbolický odkaz", "patří jinému
// uživateli (N)".
std::string removalReason(const RemovalFailure& failure);
// Why the file `p` could not be removed (the system's error number
// `error`), as the messages say it after a colon: a right that the file
// system denies is named with the folder that denies it and whose the
// folder is ("chybí právo zápisu do adresáře X (vlastník alice, skupina
// katastr, práva rwxr-s---)"), and so is another user's file in a folder
// with the sticky bit; anything else as failureReason() says it. Below an
// open folder, the folder that holds the file is judged as it is held,
// through its descriptor, wherever its path leads by now.
std::string removalRefused(const Location& p, int error);
// What is said of an entry that stands where the program makes a folder of
// its own, or of one it left that it may not remove (a foreign failure):
// "Importu stojí v cestě X: ..." with what it is and who may remove it
// ("Odstranit jej může jen uživatel N (nebo správce)." only where the
// sticky bit of the folder that holds it keeps the user from it). Below an
// open folder, the folder is judged through its descriptor.
std::string inTheWayText(const Location& p, const struct stat& standing);
// What stands where the program's own folder stood, as a message says it
// after "na jeho místě je nyní": "symbolický odkaz", "jiný adresář",
// "soubor"; an entry of another user's with its owner ("symbolický odkaz,
// který patří jinému uživateli (N)", "adresář, který patří ...").
std::string standingText(const struct stat& standing);
// What is said of a folder that the program has just made where other
// users write, when another entry (`standing`) stands under its name by the
// time it is opened: who replaced it (another user, for an entry of another
// user's) and what stands there.
std::string replacedFolderText(const Location& p, const struct stat& standing);

}  // namespace velan::platform
