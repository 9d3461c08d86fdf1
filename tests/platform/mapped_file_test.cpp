// Mapped files that shrink or change while they are read: no SIGBUS, the
// lost pages read as zeros in every thread, and the file says it changed;
// a SIGBUS that is no lost page of a mapped file still ends the process,
// handed on by the guard.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/mapped_file.h"
#include "support/change_time.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using velan::platform::MappedFile;

namespace {

struct TempFile {
  const velan::testing::TempFolder folder;
  const fs::path path = folder.path() / "mapped";
  void put(const std::string& bytes) const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
};

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The end of a process by SIGBUS: killed by the signal, or, in a build with
// AddressSanitizer (whose handler the guard hands the signal on to), exited
// with the sanitizer's report.
bool endedBySigbus(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGBUS;
  return kAddressSanitizer && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// What the guard says of a SIGBUS it hands on: the process ended through
// the guard, not around it.
constexpr const char* kHandedOn = "SIGBUS mimo stránky mapovaného souboru: program končí\\.";

std::size_t countX(std::string_view bytes) { return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), 'x')); }

}  // namespace

TEST(MappedFile, AFileThatShrinksWhileMappedReadsAsZerosFromTheLostPageOnAndSaysSo) {
  TempFile f;
  const std::string bytes(kPage * 8, 'x');
  for (const MappedFile::Pages pages : {MappedFile::Pages::Whole, MappedFile::Pages::AsRead}) {
    f.put(bytes);
    MappedFile m(velan::platform::Location(f.path), pages);
    EXPECT_EQ(countX(m.bytes()), bytes.size());
    EXPECT_TRUE(m.unchanged());
    m.release(0, bytes.size());  // read again from the file below
    ASSERT_EQ(::truncate(f.path.c_str(), static_cast<off_t>(kPage * 3 + 10)), 0);
    EXPECT_EQ(m.bytes().size(), bytes.size()) << "the mapping keeps its size";
    EXPECT_EQ(countX(m.bytes()), kPage * 3 + 10);
    EXPECT_EQ(m.bytes().back(), '\0');
    EXPECT_FALSE(m.unchanged());
  }
}

TEST(MappedFile, ThreadsReadingAVanishedFileGoOnAndTheFileSaysSo) {
  TempFile f;
  f.put(std::string(kPage * 64, 'x'));
  MappedFile m(velan::platform::Location(f.path), MappedFile::Pages::AsRead);
  ASSERT_EQ(::truncate(f.path.c_str(), 0), 0);
  std::size_t seen[4] = {};
  std::vector<std::thread> readers;
  const std::size_t quarter = m.bytes().size() / 4;
  for (std::size_t i = 0; i < 4; ++i)
    readers.emplace_back([&, i] { seen[i] = countX(m.bytes().substr(i * quarter, quarter)); });
  for (std::thread& t : readers) t.join();
  for (std::size_t n : seen) EXPECT_EQ(n, 0u);
  EXPECT_FALSE(m.unchanged());
}

TEST(MappedFile, AFileWrittenOverInPlaceGrownOrReplacedIsChanged) {
  TempFile f;
  f.put("abcd");
  MappedFile written(velan::platform::Location(f.path));
  MappedFile grown(velan::platform::Location(f.path));
  EXPECT_TRUE(written.unchanged());
  // The same size, a later modification time.
  const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, f.path.c_str(), later, 0), 0);
  EXPECT_FALSE(written.unchanged());
  std::ofstream(f.path, std::ios::binary | std::ios::app) << "e";
  EXPECT_FALSE(grown.unchanged());
  // A byte written in place and the times put back: the size and the
  // modification time are as they were, the change time is not.
  {
    f.put("abcd");
    MappedFile m(velan::platform::Location(f.path));
    struct stat st {};
    ASSERT_EQ(::stat(f.path.c_str(), &st), 0);
    const int fd = ::open(f.path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "x", 1, 1), 1);
    ::close(fd);
    const timespec back[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.path.c_str(), back, 0), 0);
    EXPECT_EQ(m.bytes(), "axcd");
    EXPECT_FALSE(m.unchanged());
  }
  // Another file put in its place under its name, the same bytes and times.
  {
    f.put("abcd");
    MappedFile m(velan::platform::Location(f.path));
    struct stat st {};
    ASSERT_EQ(::stat(f.path.c_str(), &st), 0);
    const fs::path copy = f.path.string() + ".kopie";
    std::ofstream(copy, std::ios::binary) << "abcd";
    const timespec same[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), same, 0), 0);
    fs::rename(copy, f.path);
    EXPECT_EQ(m.bytes(), "abcd");
    EXPECT_FALSE(m.unchanged());
  }
  // Read again and again, an untouched file stays unchanged.
  f.put("abcd");
  const MappedFile kept(velan::platform::Location(f.path));
  EXPECT_TRUE(kept.unchanged());
  EXPECT_TRUE(kept.unchanged());
  // An empty file maps nothing and is unchanged while it stays empty.
  TempFile empty;
  empty.put("");
  EXPECT_TRUE(MappedFile(velan::platform::Location(empty.path)).unchanged());
}

// A file of the store is replaced by rename, never written in place: a
// second name linked to it, or removed again (as an import does with every
// file of the store while others read them), moves its change time but
// leaves it the file it was. A file that may be written in place counts
// its change time, which a write with the modification time put back moves
// as well.
TEST(MappedFile, AStoreFileStaysUnchangedWhenANameIsLinkedToItOrRemoved) {
  using Writes = MappedFile::Writes;
  TempFile f;
  const fs::path second = f.path.string() + ".druhe";
  for (const Writes writes : {Writes::InPlace, Writes::ByRename}) {
    const bool byRename = writes == Writes::ByRename;
    f.put(std::string(kPage * 2, 'x'));
    const MappedFile linked(velan::platform::Location(f.path), MappedFile::Pages::Whole, writes);
    velan::testing::changeUntilTimeMoves(
        f.path, [&] { fs::create_hard_link(f.path, second); }, [&] { fs::remove(second); });
    EXPECT_EQ(countX(linked.bytes()), kPage * 2);
    EXPECT_EQ(linked.unchanged(), byRename) << byRename;
    const MappedFile unlinked(velan::platform::Location(f.path), MappedFile::Pages::Whole, writes);
    velan::testing::changeUntilTimeMoves(
        f.path, [&] { fs::remove(second); }, [&] { fs::create_hard_link(f.path, second); });
    EXPECT_EQ(unlinked.unchanged(), byRename) << byRename;
    // What a file of either kind is told by: its size, modification time
    // and inode.
    const MappedFile later(velan::platform::Location(f.path), MappedFile::Pages::Whole, writes);
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.path.c_str(), times, 0), 0);
    EXPECT_FALSE(later.unchanged()) << byRename;
    const MappedFile replaced(velan::platform::Location(f.path), MappedFile::Pages::Whole, writes);
    std::ofstream(second, std::ios::binary) << std::string(kPage * 2, 'x');
    ASSERT_EQ(::utimensat(AT_FDCWD, second.c_str(), times, 0), 0);
    fs::rename(second, f.path);
    EXPECT_FALSE(replaced.unchanged()) << byRename;
  }
}

TEST(MappedFileDeathTest, ASigbusThatIsNoLostPageOfAMappedFileStillEndsTheProcess) {
  TempFile f;
  f.put(std::string(kPage * 2, 'x'));
  const MappedFile guarded(velan::platform::Location(f.path));  // the handler is in place
  EXPECT_EXIT(::raise(SIGBUS), endedBySigbus, kHandedOn);
  // A mapping of its own, not a MappedFile: its lost page is not caught.
  EXPECT_EXIT(
      {
        const int fd = ::open(f.path.c_str(), O_RDONLY);
        auto* p = static_cast<volatile const char*>(::mmap(nullptr, kPage * 2, PROT_READ, MAP_SHARED, fd, 0));
        if (::ftruncate(::open(f.path.c_str(), O_WRONLY), 0) != 0) ::_exit(3);
        ::_exit(p[kPage] == 'x' ? 4 : 5);
      },
      endedBySigbus, kHandedOn);
}
