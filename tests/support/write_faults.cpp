// A stand-in for write(2) that refuses the writes into one file as a full
// disk refuses them (ENOSPC), from its n-th write on; every other write goes
// to the system unchanged. Built as a shared library, it stands before the
// C library: loaded with LD_PRELOAD into a program the test starts, told by
// the environment (VELAN_WRITE_FAULT="prot.lst:2": the file's name and the
// first write refused), or linked into a test program and told by
// velanFailWrites() (support/write_faults.h).
#include "support/write_faults.h"

#include <errno.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Set without dynamic initialization: the environment is read while the
// library is loaded, before any constructor of it would run.
std::mutex gLock;
char gName[256] = {};  // the file's name, without its folder; empty: nothing refused
int gFirst = 0;        // the first write refused, counted from 1
int gSeen = 0;         // writes into the file so far
std::atomic<bool> gArmed{false};

// Whether the descriptor is open on a file of that name; a name that
// begins with "/" is a folder, and any file in it is meant (also one
// without a name: the system names it "#<inode> (deleted)" there).
bool namesFile(int fd, const char* name) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const char* slash = std::strrchr(target, '/');
  if (name[0] == '/') {
    const std::size_t folder = std::strlen(name);
    return slash && static_cast<std::size_t>(slash - target) == folder && std::strncmp(target, name, folder) == 0;
  }
  return slash && std::strcmp(slash + 1, name) == 0;
}

// Reads VELAN_WRITE_FAULT when the library is loaded.
[[gnu::constructor]] void fromEnvironment() {
  const char* setting = std::getenv("VELAN_WRITE_FAULT");
  if (!setting) return;
  const char* colon = std::strrchr(setting, ':');
  if (!colon) return;
  char name[sizeof gName] = {};
  std::memcpy(name, setting, std::min(sizeof name - 1, static_cast<std::size_t>(colon - setting)));
  velanFailWrites(name, std::atoi(colon + 1));
}

}  // namespace

extern "C" void velanFailWrites(const char* name, int first) {
  const std::lock_guard<std::mutex> guard(gLock);
  std::snprintf(gName, sizeof gName, "%s", name ? name : "");
  gFirst = first;
  gSeen = 0;
  gArmed = gName[0] != '\0' && first > 0;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (gArmed.load(std::memory_order_relaxed)) {
    const std::lock_guard<std::mutex> guard(gLock);
    if (gName[0] != '\0' && namesFile(fd, gName) && ++gSeen >= gFirst) {
      errno = ENOSPC;
      return -1;
    }
  }
  return ::syscall(SYS_write, fd, bytes, count);
}
