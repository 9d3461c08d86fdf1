#pragma once
// The program's own files: written by a fixed name, opened or made where
// a group shares them, and what the program takes as its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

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

// Whether an entry (its status as it stands, a link not followed) is owned
// by the user the program runs as.
bool ownedBySelf(const struct stat& status);
// Whether an entry (its status as it stands, a link not followed) is one
// that this program made where other users write: of the kind it makes
// there (`S_IFDIR` a real folder, `S_IFREG` a regular file; never a link)
// and owned by the user the program runs as. The one test of what the
// program takes as its own, clears away or removes there.
bool madeByProgram(const struct stat& status, mode_t kind);

}  // namespace velan::platform
