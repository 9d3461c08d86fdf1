#include "platform/mapped_file.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/resolve.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace velan::platform {

namespace {

// The mappings that the SIGBUS handler knows. A slot's word holds its state
// (free 0, being filled 1, in use 2) in its two low bits and above them a
// generation, counted up each time the slot is taken. The handler reads
// slots without a lock (it may run in any thread at any moment): it reads
// the word, the bounds, and the word again, and trusts the bounds only when
// the word did not change between, so that it never takes the bounds of one
// mapping for those of another that reused the slot meanwhile.
struct Slot {
  std::atomic<std::uint64_t> word{0};
  std::atomic<std::uintptr_t> begin{0}, end{0};
  std::atomic<bool> lost{false};
};
constexpr std::uint64_t kFree = 0, kFilling = 1, kInUse = 2, kStateBits = 3;
constexpr int kSlots = 1024;
Slot gSlots[kSlots];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free);

std::uintptr_t gPage = 4096;
struct sigaction gPrevious {};
std::once_flag gInstalled;
std::atomic<MapObserver> gObserver{nullptr};

// A page of a mapped file that the file no longer holds: that page and the
// rest of the mapping become zeros (anonymous memory in the same place), so
// the read that faulted goes on and every later read of them as well; the
// mapping is marked lost. (mmap here is the plain system call, which a
// signal handler may make on Linux.) Any other SIGBUS goes where it would
// have gone without this handler.
void onSigbus(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  // Only a fault (a signal the kernel raised) has an address.
  for (Slot& s : gSlots) {
    if (info->si_code <= 0) break;
    const std::uint64_t word = s.word.load(std::memory_order_acquire);
    if ((word & kStateBits) != kInUse) continue;
    const std::uintptr_t begin = s.begin.load(std::memory_order_relaxed), end = s.end.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.word.load(std::memory_order_relaxed) != word) continue;  // released or taken again meanwhile
    if (at < begin || at >= end) continue;
    const std::uintptr_t from = at & ~(gPage - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
    if (zeros != MAP_FAILED) {
      s.lost.store(true, std::memory_order_release);
      errno = savedErrno;
      return;
    }
    break;
  }
  // A SIGBUS that is no lost page of a mapped file: said on the standard
  // error output (write is safe in a handler), then handed on.
  static constexpr char kNotice[] = "SIGBUS mimo stránky mapovaného souboru: program končí.\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kNotice, sizeof kNotice - 1);
  errno = savedErrno;
  if (gPrevious.sa_flags & SA_SIGINFO) {
    if (gPrevious.sa_sigaction) {
      gPrevious.sa_sigaction(sig, info, context);
      return;
    }
  } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(sig);
    return;
  }
  // The default: the signal, raised again, ends the process once this
  // handler returns (a fault would repeat anyway).
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
  errno = savedErrno;
}

void installHandler() {
  std::call_once(gInstalled, [] {
    gPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onSigbus;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &gPrevious);
  });
}

int takeSlot(const void* data, std::size_t size) {
  installHandler();
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + (size + gPage - 1) / gPage * gPage;
  for (Slot& s : gSlots) {
    std::uint64_t word = s.word.load(std::memory_order_relaxed);
    if ((word & kStateBits) != kFree) continue;
    const std::uint64_t generation = (word >> 2) + 1;
    if (!s.word.compare_exchange_strong(word, generation << 2 | kFilling, std::memory_order_acq_rel)) continue;
    std::atomic_thread_fence(std::memory_order_release);
    s.begin.store(begin, std::memory_order_relaxed);
    s.end.store(end, std::memory_order_relaxed);
    s.lost.store(false, std::memory_order_relaxed);
    s.word.store(generation << 2 | kInUse, std::memory_order_release);
    return static_cast<int>(&s - gSlots);
  }
  return -1;
}

// What tells one state of a file from another (MappedFile::stamp_).
std::array<std::int64_t, 7> stampOf(const struct stat& st, MappedFile::Writes writes) {
  const bool inPlace = writes == MappedFile::Writes::InPlace;
  return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
          inPlace ? st.st_ctim.tv_sec : 0, inPlace ? st.st_ctim.tv_nsec : 0};
}

}  // namespace

MapObserver setMapObserver(MapObserver observer) { return gObserver.exchange(observer); }

MappedFile::MappedFile(const Location& p, Pages pages, Writes writes) : path_(p), writes_(writes) {
  // Without waiting: a named pipe in the file's place is refused by map().
  const Place place = placeOf(p);
  fd_ = place.error ? -1 : ::openat(place.at, place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (place.error) errno = place.error;
  if (fd_ < 0) throw FileError(cannotOpenText(p, errno));
  map(pages);
}

MappedFile::MappedFile(int fd, const Location& p, Pages pages, Writes writes)
    : path_(p), fd_(fd), writes_(writes) {
  map(pages);
}

void MappedFile::map(Pages pages) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FileError(cannotReadText(path_));
  }
  size_ = static_cast<std::size_t>(st.st_size);
  stamp_ = stampOf(st, writes_);
  if (size_ > 0) {
    void* m = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (m != MAP_FAILED) slot_ = takeSlot(m, size_);
    if (m == MAP_FAILED || slot_ < 0) {
      if (m != MAP_FAILED) ::munmap(m, size_);
      ::close(fd_);
      throw FileError(cannotReadText(path_));
    }
    data_ = m;
    if (pages == Pages::AsRead) {
      ::madvise(data_, size_, MADV_SEQUENTIAL);
    } else {
      populate(0, size_);
    }
  }
  if (const MapObserver observer = gObserver.load()) observer(path_.path());
}

MappedFile::~MappedFile() {
  if (slot_ >= 0) {
    Slot& s = gSlots[slot_];
    s.word.store((s.word.load(std::memory_order_relaxed) & ~kStateBits) | kFree, std::memory_order_release);
  }
  if (data_) ::munmap(data_, size_);
  if (fd_ >= 0) ::close(fd_);
}

void MappedFile::populate(std::size_t from, std::size_t to) const {
#ifdef MADV_POPULATE_READ
  if (!data_) return;
  from = from / gPage * gPage;
  to = std::min(to, size_);
  if (to > from) ::madvise(static_cast<char*>(data_) + from, to - from, MADV_POPULATE_READ);
#else
  (void)from;
  (void)to;
#endif
}

void MappedFile::release(std::size_t from, std::size_t to) const {
  if (!data_) return;
  from = (from + gPage - 1) / gPage * gPage;
  to = std::min(to, size_) / gPage * gPage;
  if (to > from) ::madvise(static_cast<char*>(data_) + from, to - from, MADV_DONTNEED);
}

bool MappedFile::read(std::size_t from, std::size_t length, char* out) const {
  while (length > 0) {
    const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(from));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    from += static_cast<std::size_t>(got);
    out += got;
    length -= static_cast<std::size_t>(got);
  }
  return true;
}

bool MappedFile::unchanged() const {
  if (slot_ >= 0 && gSlots[slot_].lost.load(std::memory_order_acquire)) return false;
  // The open file: any write, truncation or change of its times moves its
  // change time, which no one can set back, unlike the modification time
  // (for a file that may be written in place).
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || stampOf(st, writes_) != stamp_) return false;
  // Its name: still this file, not another one put in its place (a copy
  // that is never written is judged by itself alone).
  if (writes_ == Writes::Never) return true;
  struct stat named {};
  return statusOf(path_, named, true) && stampOf(named, writes_) == stamp_;
}

}  // namespace velan::platform
