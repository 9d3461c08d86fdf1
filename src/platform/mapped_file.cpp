#include "platform/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/files.h"

namespace velan::platform {

namespace {

// The mappings that the SIGBUS handler knows. A slot is free (0), being
// filled (1) or in use (2); the handler reads only slots in use, without a
// lock (it may run in any thread at any moment).
struct Slot {
  std::atomic<int> state{0};
  std::atomic<std::uintptr_t> begin{0}, end{0};
  std::atomic<bool> lost{false};
};
constexpr int kSlots = 1024;
Slot gSlots[kSlots];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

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
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  // Only a fault (a signal the kernel raised) has an address.
  for (Slot& s : gSlots) {
    if (info->si_code <= 0) break;
    if (s.state.load(std::memory_order_acquire) != 2) continue;
    const std::uintptr_t begin = s.begin.load(std::memory_order_relaxed), end = s.end.load(std::memory_order_relaxed);
    if (at < begin || at >= end) continue;
    const std::uintptr_t from = at & ~(gPage - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
    if (zeros != MAP_FAILED) {
      s.lost.store(true, std::memory_order_release);
      return;
    }
    break;
  }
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
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!gSlots[i].state.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) continue;
    gSlots[i].begin.store(begin, std::memory_order_relaxed);
    gSlots[i].end.store(end, std::memory_order_relaxed);
    gSlots[i].lost.store(false, std::memory_order_relaxed);
    gSlots[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

MapObserver setMapObserver(MapObserver observer) { return gObserver.exchange(observer); }

MappedFile::MappedFile(const std::filesystem::path& p, Pages pages) : path_(p) {
  fd_ = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FileError("Soubor " + p.string() + " nelze otevřít.");
  map(pages);
}

MappedFile::MappedFile(int fd, const std::filesystem::path& p, Pages pages) : path_(p), fd_(fd) { map(pages); }

void MappedFile::map(Pages pages) {
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FileError(cannotReadText(path_));
  }
  size_ = static_cast<std::size_t>(st.st_size);
  mtimeSec_ = st.st_mtim.tv_sec;
  mtimeNsec_ = st.st_mtim.tv_nsec;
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
  if (const MapObserver observer = gObserver.load()) observer(path_);
}

MappedFile::~MappedFile() {
  if (slot_ >= 0) gSlots[slot_].state.store(0, std::memory_order_release);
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

bool MappedFile::unchanged() const {
  if (slot_ >= 0 && gSlots[slot_].lost.load(std::memory_order_acquire)) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  return static_cast<std::size_t>(st.st_size) == size_ && st.st_mtim.tv_sec == mtimeSec_ &&
         st.st_mtim.tv_nsec == mtimeNsec_;
}

}  // namespace velan::platform
