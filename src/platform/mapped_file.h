#pragma once
// A file's bytes mapped read-only into memory: large files are read without
// copying them, their pages come from the system's file cache as they are
// read and may be given back to it and read again.
//
// A mapped file that shrinks or whose medium goes away while it is read (a
// copy still being written, a network share or a removable disk that is
// gone) would end the process at the first read of a lost page (SIGBUS).
// Here the lost page and the rest of the mapping read as zeros instead, in
// whatever thread reads them, and the file knows it: unchanged() turns
// false, as it does when the file was written, cut or replaced since it was
// mapped (its size or modification time, or the file its path names are no
// longer what they were); for a file that may be written in place, also
// when its modification time was put back (its change time). A reader asks unchanged() once it has read what it needs, and
// before it reports damage it found, so that a file that changed
// underneath is reported as such, never as damage or as data.
// Any other SIGBUS ends the process as it would without the guard, after a
// line on the standard error output that says so:
//
//   MappedFile f(path, MappedFile::Pages::AsRead);
//   try {
//     parse(f.bytes());
//   } catch (...) {
//     if (!f.unchanged()) throw ChangedWhileRead(path);
//     throw;
//   }
//   if (!f.unchanged()) throw ChangedWhileRead(path);
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/folder.h"

namespace velan::platform {

class MappedFile {
 public:
  // Whole: every page is mapped at once (a file read whole, soon). AsRead:
  // pages are mapped as they are read, sequential reading expected.
  enum class Pages { Whole, AsRead };
  // How the file may change while it is read. InPlace: a user may write
  // it where it stands (the exchange file an import reads), and may put its
  // modification time back: its change time counts too. ByRename: a file
  // of the store, never written in place but replaced by a new file
  // renamed over it: its device, inode, size and modification time tell
  // it. Its change time does not count, for it moves also when another
  // name is linked to the file or one of its names is removed, as an
  // import does with every file of the store while others read them.
  // Never: a copy that the program made for itself (the local copy of a
  // store file): nobody writes it once it is made, but another run may put
  // a new copy in its place under the same name, which leaves the open file
  // as it was: only the open file counts, not what its name names now.
  enum class Writes { InPlace, ByRename, Never };

  // Throws FileError (Czech, naming the file) when the file is missing or
  // cannot be read.
  explicit MappedFile(const Location& p, Pages pages = Pages::Whole, Writes writes = Writes::InPlace);
  // A regular file already open for reading; the descriptor passes to the
  // object (closed also when the constructor throws). `p` names the file.
  MappedFile(int fd, const Location& p, Pages pages, Writes writes = Writes::InPlace);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }
  std::filesystem::path path() const { return path_.path(); }

  // Maps the pages of [from, to) in one call instead of one fault each (a
  // hint; nothing happens where the system cannot do it).
  void populate(std::size_t from, std::size_t to) const;
  // Gives the pages that lie wholly inside [from, to) back to the system;
  // they are read from the file again when they are read.
  void release(std::size_t from, std::size_t to) const;
  // Copies the bytes [from, from + length) of the file into `out` by
  // reading, not through the mapping (no page of the mapping is touched);
  // false when the file no longer holds them all.
  bool read(std::size_t from, std::size_t length, char* out) const;

  // True while no page was lost, the file still has the size and the
  // modification time that it had when it was mapped (for Writes::InPlace
  // also the change time of its inode: set by every write, and by putting
  // the modification time back), and its path still names it (the same
  // device and inode; not asked of a copy that is never written).
  bool unchanged() const;

 private:
  void map(Pages pages);

  Location path_;
  int fd_ = -1;
  void* data_ = nullptr;
  std::size_t size_ = 0;
  Writes writes_ = Writes::InPlace;
  // Device, inode, size, modification and change time (seconds and
  // nanoseconds) as the file had them when it was mapped; the change time
  // zero for Writes::ByRename.
  std::array<std::int64_t, 7> stamp_{};
  int slot_ = -1;  // the guard's record of the mapping
};

// Tests: called with the file's path once a file is mapped, before any of
// it is read. Returns the previous observer.
using MapObserver = void (*)(const std::filesystem::path&);
MapObserver setMapObserver(MapObserver observer);

}  // namespace velan::platform
