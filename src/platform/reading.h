#pragma once
// Files read by a fixed name in folders that other users write.
#include <cstdint>
#include <string>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Whole file as bytes; throws FileError when it cannot be read.
std::string readFile(const Location& p);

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

}  // namespace velan::platform
