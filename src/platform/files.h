#pragma once
// File helpers standing in for the platform's file system object: names
// matched without regard to letter case, sorted listings, whole-file reads
// and an atomic replace (write beside, then rename).
//
// Every function here that takes a Location reaches an entry below an open
// folder (folder.h) from that folder's descriptor, one component at a time
// and never through a link; a plain path (what the user names) is taken as
// it is. What the functions say when they fail is in file_messages.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Error of a file operation; the message is Czech and names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A file that could not be written because its folder refused (no right to
// write into it, a disk mounted read only). Its
// message names the file and the folder as they are, also where other
// messages name the store's staging folder as the data folder.
class FolderError : public FileError {
 public:
  using FileError::FileError;
};

// Where a Location leads, for the calls relative to a folder's descriptor
// (openat, mkdirat, renameat, linkat, unlinkat, fstatat): below an open
// folder, `at` is the folder that holds the entry, reached from the open
// folder one component at a time and never through a link, and `name` is
// the entry's own name ("." for the open folder itself); for a plain path
// `at` is AT_FDCWD and `name` the path as it is. `error` is the system's
// error number when a folder on the way cannot be opened (then `at` is -1).
// `sharing`: what an entry made there takes (the open folder's).
struct Place {
  Descriptor holder;
  int at = -1;
  std::string name;
  int error = 0;
  std::optional<Sharing> sharing;
};
Place placeOf(const Location& p);
// The status of the entry (a link not followed: `follow` false); false with
// errno set when there is none or it cannot be looked at.
bool statusOf(const Location& p, struct stat& status, bool follow = false);
// The entry `name` of the open folder `folder` as it stands (a link not
// followed); a zero st_mode when nothing stands there or it cannot be
// looked at.
struct stat statusAt(int folder, const std::string& name);
// Whether two statuses are of one entry (its device and inode).
bool sameEntry(const struct stat& a, const struct stat& b);
// Whether two states of a file have one size and modification time.
bool sameStamp(const struct stat& a, const struct stat& b);
// The folder `p` opened for reading and syncing, never through a link below
// its open folder; a plain path as it is. Not open when it cannot be opened;
// `error` then gets the system's error number.
Descriptor openFolder(const Location& p, int& error);
// The folder `p` as an open folder (Folder) that what is made below it
// shares as `p`'s folder does. Throws FileError ("Adresář X nelze otevřít:
// <reason>.") when it cannot be opened.
Folder folderAt(const Location& p);
// The same without a message: not open, with `error` set to the system's
// error number, when it cannot be opened (ENOTDIR or ELOOP: something else
// than a folder stands there).
Folder folderAt(const Location& p, int& error);

// The entry of `dir` whose name equals `name` ignoring letter case (an exact
// match wins); nullopt when there is none or the folder does not exist.
std::optional<Location> findNoCase(const Location& dir, std::string_view name);
// `dir / name`, resolved case-insensitively when a matching entry exists,
// else the plain join (for files about to be created).
Location resolveNoCase(const Location& dir, std::string_view name);
// The plain path forms, for paths the user names.
std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name);
fs::path resolveNoCase(const fs::path& dir, std::string_view name);

// Names of the files (or folders) of a folder, sorted by name; empty when the
// folder does not exist.
std::vector<std::string> listFiles(const Location& dir);
std::vector<std::string> listFolders(const Location& dir);
// The regular files, the real folders, or the symbolic links of the folder
// `dir` as they stand (a link is never followed), sorted by name. An open
// folder itself (Folder::here()) is read through its own descriptor, which
// needs no right to enter it. `error` (when given) gets the system's error
// number when the folder cannot be read, or an entry of it cannot be looked
// at (the user may read the folder but not enter it): the names are then
// not all there are; EBADF for a place that names no folder (empty()).
enum class EntryKind { File, Folder, Link };
std::vector<std::string> entriesIn(const Location& dir, EntryKind kind, int* error = nullptr);
// The same of each kind from one reading of the folder; `others`: every
// other entry (a named pipe, a socket, a device).
struct EntriesByKind {
  std::vector<std::string> files, folders, links, others;
};
EntriesByKind entriesByKind(const Location& dir, int* error = nullptr);

bool fileExists(const Location& p);
// Whether no entry at all stands under the name, not even a link that
// leads nowhere.
bool nothingAt(const Location& p);
bool folderExists(const Location& p);

// Whole file as bytes; throws FileError when it cannot be read.
std::string readFile(const Location& p);

// Random lower-case hex digits, two for each of `bytes` random bytes; empty
// when the system gives no random bytes.
std::string randomHex(std::size_t bytes);
// Whether `name` has `digits` lower-case hex digits from `from` to its end.
bool endsInHex(std::string_view name, std::size_t from, std::size_t digits);

// The name of a temporary file made beside `name`: "<name>.<12 hex
// digits>.tmp~"; isTempFileName() says whether a name is one of these (and
// nothing else that ends in ".tmp~").
std::string tempFileName(std::string_view name, std::string_view hex);
bool isTempFileName(std::string_view name);
// The name a temporary file was made beside (tempFileName's `name`); a name
// that is no temporary file's as it is.
std::string_view tempFileTarget(std::string_view name);

// A new, empty file beside `target` (in its folder) under a name of its own
// (tempFileName), created only when no entry of that name exists
// and never through a link (O_CREAT | O_EXCL | O_NOFOLLOW), open for
// writing and reading back. Whatever another user planted in the folder is never written
// through, and two runs never share a temporary file. Throws FileError
// (cannotWriteText of `target`; a FolderError when the folder refused).
struct TempFile {
  int fd = -1;
  Location path;
};
TempFile createTempBeside(const Location& target);
// Renames a finished temporary file over its target (a link planted under
// the target's name is replaced, never followed); the temporary file is
// removed when that fails. Throws FileError (cannotWriteText of `target`; a
// FolderError when the folder refused).
void renameOver(const Location& temp, const Location& target);

// Renames the entry `from` to `to` only where no entry of that name stands
// (renameat2 with RENAME_NOREPLACE); where the file system cannot tell (an
// older kernel, a network share), a plain rename. 0, or the system's error
// number.
int renameWhereFree(const Location& from, const Location& to);
// Renames the entry `from` to `to` in place of whatever entry of that name
// stands (a link there is replaced, never followed). 0, or the system's
// error number.
int renameEntry(const Location& from, const Location& to);
// Exchanges the two entries in one step (RENAME_EXCHANGE). 0, or the
// system's error number (EINVAL where the file system cannot do it).
int exchangeEntries(const Location& a, const Location& b);
// Tests: every rename with renameat2's flags fails as on a file system
// without them (EINVAL). Returns the previous setting.
bool forceRenameWithoutFlags(bool force);

// Writes the bytes to a new file beside the target (createTempBeside),
// flushes it and renames it over the target, so the target is either the
// old or the new content. The file takes what its open folder shares (a
// plain path: the group and rights of the folder it is made in).
void writeFileAtomic(const Location& p, std::string_view bytes);
// Copies with overwrite, through a temporary file beside the target. The
// program copies its own files only: a link in the source's place is
// refused (readFile with Links::Refuse), and so is a source of more than
// `maxBytes` bytes.
void copyFileOver(const Location& from, const Location& to, std::uint64_t maxBytes = UINT64_MAX);
// Copies the open regular file `in` (`from` names it in messages) from its
// start to `to`, through a temporary file of its own beside the target (as
// writeFileAtomic makes it), which takes `in`'s modification time before it
// is renamed in: the target's name never holds a copy that is not whole or
// not yet dated, and copies made at once by several runs never meet. Not
// synced: for a copy that can be made again. Returns the copy, open at its
// start. Throws
// FileError: cannotReadText of `from` when it changed while it was copied,
// cannotWriteText of `to` when the copy cannot be written.
Descriptor copyDatedOver(int in, const Location& from, const Location& to);
// Moves a file, across devices as copy and delete.
void moveFile(const Location& from, const Location& to);
// Removes a file (a link as a link; never a folder). False, with errno set
// to the system's error number, when it cannot be removed or is not there.
bool removeFile(const Location& p);
// Makes the folder `p` below its open folder and the folders on the way to
// it that are missing, as create_directories does, each made through the
// one that holds it and opened without following a link; what is made takes
// what the open folder shares. A plain path is made below the deepest
// folder of it that exists, opened by its path, as below an open folder
// that shares what that folder gives. Throws FileError (folderNotMadeText;
// what stands in the way when it is no folder).
void makeFolders(const Location& p);

// Copies the bytes of the open file `in` into the new file `to`, made only
// when no entry of that name exists and never through a link; the copy
// takes what its folder shares, but no right that `in` did not give
// (narrowCopy, rights.h). Returns 0, or
// the system's error number; a file it made is then removed again.
int copyBytes(int in, const Location& to);
// Writes all bytes to an open file; throws FileError (cannotWriteText of
// `shown`) when the system refuses.
void writeAll(int fd, std::string_view bytes, const Location& shown);
// The same without a message: 0, or the system's error number.
int writeAllBytes(int fd, std::string_view bytes);

// Makes every file and folder below `folder` (and the folder itself)
// durable: each is synced, a few at a time on worker threads, so that what
// is renamed in afterwards is never found empty or missing after a power
// cut, without waiting for what other programs wrote on the same disk.
// Links are not followed. Throws FileError (Czech, naming `folder`).
void syncFolderTree(const Location& folder);
// Starts writing the bytes written to an open file out to the disk, without
// waiting (a hint: syncFolderTree() then has less to wait for).
void startWriteOut(int fd);
// Observer of syncFolderTree (tests); returns the previous one.
using SyncObserver = void (*)(const fs::path&);
SyncObserver setSyncObserver(SyncObserver observer);

// Maps the pages of a memory range that is about to be written in one call,
// instead of one page fault at a time (a hint; nothing happens where the
// system cannot do it).
void prefaultMemory(void* p, std::size_t bytes);

// A file of the program's own, written by its fixed name (the import
// protocol, the report's work files): opened for writing and made when it is
// missing, never through a link (symbolic, or a hard link: a file with
// another name too) and never anything but a regular file, so that no link
// another user planted in a shared folder is written through and no named
// pipe or device in its place is waited on. Writes go through
// a buffer; flush() and close() hand them to the system.
class OwnFile {
 public:
  enum class Mode { Append, Replace };
  OwnFile() = default;
  // Throws FileError: linkNotWrittenText for a link, hardLinkNotWrittenText
  // for a file with another name; "Soubor X nelze otevřít pro zápis:
  // <reason>." for anything else. Nothing is written or emptied then.
  OwnFile(const Location& p, Mode mode);
  ~OwnFile();  // closes; a failure then goes unsaid (close() says it)
  OwnFile(OwnFile&& other) noexcept;
  OwnFile& operator=(OwnFile&& other) noexcept;

  bool isOpen() const { return fd_ >= 0; }
  fs::path path() const { return path_.path(); }
  // Bytes written so far (in Replace mode: the offset of the next write).
  std::uint64_t written() const { return written_; }
  // Throws FileError (cannotWriteText).
  void write(std::string_view bytes);
  void flush();
  void close();

 private:
  int fd_ = -1;
  Location path_;
  std::string buffer_;
  std::uint64_t written_ = 0;
};

// The program's own file `p` in a folder that the members of a group may
// share (the protocol, the import lock): opened as it stands with `flags`
// (never through a link; `readOnlyToo`: for reading only where the user may
// not write it), and made only where nothing stands, taking the group and
// rights of its folder (giveShared), so that the next member opens it as
// well (a folder with the sticky bit may refuse O_CREAT on another user's
// file: fs.protected_regular). The open descriptor, or -1 with errno set.
int openOrMakeShared(const Location& p, int flags, bool readOnlyToo);

// Makes a folder's entries durable (the names renamed into it or out of it).
// Throws FileError like syncFolderTree; tells the sync observer.
void syncFolder(const Location& folder);
// The same of the open folder `folder`, which `shown` names.
void syncFolder(int folder, const fs::path& shown);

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
// others may write into (beside the data folder), store/leftovers.h removes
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

// Whether an entry (its status as it stands, a link not followed) is owned
// by the user the program runs as.
bool ownedBySelf(const struct stat& status);
// Whether an entry (its status as it stands, a link not followed) is one
// that this program made where other users write: of the kind it makes
// there (`S_IFDIR` a real folder, `S_IFREG` a regular file; never a link)
// and owned by the user the program runs as. The one test of what the
// program takes as its own, clears away or removes there.
bool madeByProgram(const struct stat& status, mode_t kind);
// The entries of a folder as they stand (a link is not followed), read
// through the folder's descriptor; empty when it cannot be read.
struct FolderEntry {
  std::string name;
  struct stat status {};
  int statusError = 0;  // why its status could not be read (the fd form only)
};
std::vector<FolderEntry> listAsTheyStand(const Location& dir);
// The same of the open folder `folder`, which stays open; an entry gone
// meanwhile is left out, one whose status cannot be read is kept with
// `statusError`; `error` gets the system's error number when the folder
// cannot be read.
std::vector<FolderEntry> listAsTheyStand(int folder, int& error);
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

// ---- What the program makes where several users share it ----
//
// The store, its data root and the program folder may be shared by the
// members of a group (a folder of the group's with the setgid bit). A file
// or folder that the program makes there for itself takes, from the moment
// it is made and through its descriptor, the group of the folder it follows
// and the rights that folder gives: its group the rights to read and write
// (a folder also to enter, and the setgid bit), everyone else the right to
// read (and to enter a folder) where the folder gives it, never to write.
// The user keeps every right; the umask narrows none of them, so whichever
// member makes a file, every member reads it. What the system refuses (a
// group the user is not in) stays as it was made.
Sharing sharingOf(const struct stat& folder);
mode_t sharedFileMode(const Sharing& sharing);
mode_t sharedFolderMode(const Sharing& sharing);
// Gives the entry just made, open as `fd`, the group and the rights.
void giveShared(int fd, const Sharing& sharing, bool folder);
// Whether a file (its status) has what a file made now would get: at least
// those rights, and the group where the user may give it.
bool isShared(const struct stat& file, const Sharing& sharing);
// Whether the group `gid` is one of the user's the program runs as (its
// effective group or a supplementary one).
bool inOwnGroups(gid_t gid);

// Lines of a text file without their CR LF / LF ends.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace velan::platform

// ---- Files read by a fixed name in folders that other users write ----

namespace velan::platform {

// Whether a file read by its name may be a symbolic link. A file the user
// names, and the configuration beside the program, may (`Follow`). Below
// the data folder, in the cache and in the import's work folder the
// program keeps regular files only: a link there is refused (`Refuse`).
enum class Links { Follow, Refuse };

// Opens a file for reading without waiting: a named pipe, a device or a
// folder in its place is refused at once (never waited on for a writer nor
// read without end), and so is a link under Links::Refuse, and a file of
// more than `maxBytes` bytes. Returns the open descriptor of a regular
// file (the caller closes it). Throws FileError: linkNotReadText; "Soubor
// X nelze přečíst: není to obyčejný soubor." (or "je to adresář");
// "Soubor X nelze přečíst: je příliš velký (N bajtů, nejvýše M).";
// cannotOpenText otherwise.
int openForReading(const Location& p, Links links, std::uint64_t maxBytes = UINT64_MAX);
// The file `p` just opened as `fd` for reading without waiting (-1, with
// the system's error number `error`, when it could not be) taken as
// openForReading() takes it: the descriptor of a regular file no larger
// than `maxBytes`, else FileError as openForReading() throws (`fd` closed).
int checkedForReading(int fd, int error, const Location& p, Links links, std::uint64_t maxBytes);

// How readFile(p, rules) reads a file.
struct ReadRules {
  Links links = Links::Follow;
  // The most bytes a sound file of its kind holds; a longer one is
  // refused without being read.
  std::uint64_t maxBytes = UINT64_MAX;
};
// The whole file, opened as openForReading opens it (no larger than
// `maxBytes`) and read no further than the length it had then. Throws
// FileError as openForReading does, cannotReadText when the read fails.
std::string readFile(const Location& p, const ReadRules& rules);
// The rest of the file open as `fd` (from openForReading), no further than
// the length it has now; the descriptor is closed. Throws FileError
// (cannotReadText of `p`).
std::string readOpened(int fd, const Location& p);

// A work file of the program's own (the report's line and page files),
// written and then read back. It is made without a name in the folder of
// the path it is given (where the file system cannot do that, under a name
// of its own that is removed at once), so whatever another user plants
// under any name there is never written through, read nor waited on, and
// two reports at once never share a file. What is read back comes through
// the descriptor that wrote it; the file is gone when it is closed. The
// path only names the file in messages; a folder that takes no file is
// named itself ("Pracovní soubor nelze založit: adresář X neexistuje.").
class WorkFile {
 public:
  WorkFile() = default;
  // Throws FileError: "Soubor X nelze otevřít pro zápis: <reason>." when
  // the folder takes no new file.
  explicit WorkFile(const fs::path& p);
  ~WorkFile();
  WorkFile(WorkFile&& other) noexcept;
  WorkFile& operator=(WorkFile&& other) noexcept;

  bool isOpen() const { return fd_ >= 0; }
  const fs::path& path() const { return path_; }
  // Bytes written so far.
  std::uint64_t written() const { return written_; }
  // Throws FileError (cannotWriteText); writes go through a buffer.
  void write(std::string_view bytes);
  // Hands the buffered bytes to the system; throws FileError.
  void flush();
  // The system's error number of the last write that failed; 0 when none
  // did.
  int error() const { return error_; }

  // Reading starts again at the first byte (what is buffered is written).
  void rewind();
  enum class LineRead { Line, End, TooLong, Failed };
  // The next line without its LF (a CR before it stays). A line of more
  // than `maxBytes` bytes is not read (TooLong): the writer makes none.
  LineRead readLine(std::string& line, std::size_t maxBytes);
  // All that was handed to the system so far (flush() first for the rest).
  std::string contents() const;
  // `length` bytes from `offset`; false when the file does not hold them.
  bool readAt(std::uint64_t offset, std::size_t length, std::string& out);

  // Closes the file, which is then gone. What was not flushed is dropped:
  // a writer that keeps the file flushes first, where a failure is said.
  void close();

 private:
  int fd_ = -1;
  fs::path path_;
  std::string pending_;
  std::uint64_t written_ = 0;
  std::string readBuffer_;
  std::size_t readFrom_ = 0;
  bool readEnd_ = false;
  int error_ = 0;
};

}  // namespace velan::platform
