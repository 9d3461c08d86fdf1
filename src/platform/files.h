#pragma once
// File helpers standing in for the platform's file system object: names
// matched without regard to letter case, sorted listings, whole-file reads
// and an atomic replace (write beside, then rename).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

namespace fs = std::filesystem;

// Error of a file operation; the message is Czech and names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entry of `dir` whose name equals `name` ignoring letter case (an exact
// match wins); nullopt when there is none or the folder does not exist.
std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name);
// `dir / name`, resolved case-insensitively when a matching entry exists,
// else the plain join (for files about to be created).
fs::path resolveNoCase(const fs::path& dir, std::string_view name);
// Resolves each component of `path` below `base` case-insensitively.
fs::path resolvePathNoCase(const fs::path& path);

// Names of the files (or folders) of a folder, sorted by name; empty when the
// folder does not exist.
std::vector<std::string> listFiles(const fs::path& dir);
std::vector<std::string> listFolders(const fs::path& dir);

bool fileExists(const fs::path& p);
// Why a file is not there to be read: "Soubor X neexistuje.", or, for a link
// that leads to no file (nowhere, to a folder, or round in a loop), that.
std::string missingFileText(const fs::path& p);
// "Soubor X nelze přečíst.": a file that is there but cannot be read.
std::string cannotReadText(const fs::path& p);
bool folderExists(const fs::path& p);

// Whole file as bytes; throws FileError when it cannot be read.
std::string readFile(const fs::path& p);

// A new, empty file beside `target` (in its folder) under a name of its own
// ("<name>.<random>.tmp~"), created only when no entry of that name exists
// and never through a link (O_CREAT | O_EXCL | O_NOFOLLOW), open for
// writing. Whatever another user planted in the folder is never written
// through, and two runs never share a temporary file. Throws FileError
// (cannotWriteText of `target`).
struct TempFile {
  int fd = -1;
  fs::path path;
};
TempFile createTempBeside(const fs::path& target);
// Renames a finished temporary file over its target (a link planted under
// the target's name is replaced, never followed); the temporary file is
// removed when that fails. Throws FileError (cannotWriteText of `target`).
void renameOver(const fs::path& temp, const fs::path& target);

// Writes the bytes to a new file beside the target (createTempBeside),
// flushes it and renames it over the target, so the target is either the
// old or the new content.
void writeFileAtomic(const fs::path& p, std::string_view bytes);
// Copies with overwrite, through a temporary file beside the target.
void copyFileOver(const fs::path& from, const fs::path& to);
// Moves a file, across devices as copy and delete.
void moveFile(const fs::path& from, const fs::path& to);

// The message of a file that could not be written, from the system's error
// number: a full disk (or an exhausted quota) says so.
std::string cannotWriteText(const fs::path& p, int error);
// Writes all bytes to an open file; throws FileError (cannotWriteText of
// `shown`) when the system refuses.
void writeAll(int fd, std::string_view bytes, const fs::path& shown);

// Makes every file and folder below `folder` (and the folder itself)
// durable: each is synced, a few at a time on worker threads, so that what
// is renamed in afterwards is never found empty or missing after a power
// cut, without waiting for what other programs wrote on the same disk.
// Links are not followed. Throws FileError (Czech, naming `folder`).
void syncFolderTree(const fs::path& folder);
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

// Lines of a text file without their CR LF / LF ends.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace velan::platform
