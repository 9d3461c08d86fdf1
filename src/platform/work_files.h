#pragma once
// Work files of the program's own, written and then read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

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
