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
// mapped (its size, modification or change time, or the file its path names
// are no longer what they were), also when its modification time was put
// back. A reader asks unchanged() once it has read what it needs, and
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

namespace velan::platform {

class MappedFile {
 public:
  // Whole: every page is mapped at once (a file read whole, soon). AsRead:
  // pages are mapped as they are read, sequential reading expected.
  enum class Pages { Whole, AsRead };

  // Throws FileError (Czech, naming the file) when the file is missing or
  // cannot be read.
  explicit MappedFile(const std::filesystem::path& p, Pages pages = Pages::Whole);
  // A regular file already open for reading; the descriptor passes to the
  // object (closed also when the constructor throws). `p` names the file.
  MappedFile(int fd, const std::filesystem::path& p, Pages pages);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }
  const std::filesystem::path& path() const { return path_; }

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

  // True while no page was lost, the file still has the size, the
  // modification time and the change time (of its inode: set by every
  // write, and by putting the modification time back) that it had when it
  // was mapped, and its path still names it (the same device and inode).
  bool unchanged() const;

 private:
  void map(Pages pages);

  std::filesystem::path path_;
  int fd_ = -1;
  void* data_ = nullptr;
  std::size_t size_ = 0;
  // Device, inode, size, modification and change time (seconds and
  // nanoseconds) as the file had them when it was mapped.
  std::array<std::int64_t, 7> stamp_{};
  int slot_ = -1;  // the guard's record of the mapping
};

// Tests: called with the file's path once a file is mapped, before any of
// it is read. Returns the previous observer.
using MapObserver = void (*)(const std::filesystem::path&);
MapObserver setMapObserver(MapObserver observer);

}  // namespace velan::platform
