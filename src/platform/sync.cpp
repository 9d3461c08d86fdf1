#include "platform/sync.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"
#include "platform/file_error.h"
#include "platform/files_internal.h"

namespace velan::platform {

namespace {

SyncObserver syncObserver = nullptr;

}  // namespace

SyncObserver setSyncObserver(SyncObserver observer) {
  const SyncObserver previous = syncObserver;
  syncObserver = observer;
  return previous;
}

namespace {

FileError syncFailure(const fs::path& folder, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return FileError("Data ve složce " + folder.string() + " nelze uložit na disk: na disku není dost místa.");
  return FileError("Data ve složce " + folder.string() + " nelze uložit na disk.");
}

}  // namespace

void syncFolder(const Location& folder) {
  int error = 0;
  const Descriptor fd = openFolder(folder, error);
  if (error != 0) throw syncFailure(folder.path(), error);
  syncFolder(fd.fd(), folder.path());
}

void syncFolder(int folder, const fs::path& shown) {
  if (::fsync(folder) != 0) throw syncFailure(shown, errno);
  if (syncObserver) syncObserver(shown);
}

namespace {

// The regular files and folders below the open folder `folder` (as paths
// relative to it, `below` before each), every folder read through the
// descriptor of the one that holds it and never through a link. Returns 0
// or the system's error number of a folder that cannot be read.
int collectBelow(int folder, const std::string& below, std::vector<std::string>& entries) {
  int error = 0;
  for (const std::string& name : namesIn(folder, error)) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return errno;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    entries.push_back(below + name);
    if (!S_ISDIR(st.st_mode)) continue;
    const Descriptor sub(openFolderAt(folder, name));
    if (!sub.isOpen()) return errno;
    if (const int failed = collectBelow(sub.fd(), below + name + "/", entries)) return failed;
  }
  return error;
}

}  // namespace

void syncFolderTree(const Location& folder) {
  const fs::path shown = folder.path();
  auto failure = [&shown](int error) { return syncFailure(shown, error); };
  int error = 0;
  Descriptor opened = openFolder(folder, error);
  if (!opened.isOpen()) throw failure(error);
  const Folder top(std::move(opened), shown);
  // Everything below is reached from the folder's descriptor: the folders
  // on the way one by one while they are listed, and each entry then by its
  // name below the folder, never through a link.
  std::vector<std::string> entries;
  if (const int failed = collectBelow(top.fd(), "", entries)) throw failure(failed);
  entries.emplace_back(".");
  // Each sync waits for the disk: several run at once.
  std::atomic<std::size_t> next{0};
  std::atomic<int> firstError{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < entries.size() && firstError.load() == 0;) {
      const int fd = openBelow(top, entries[i], O_RDONLY | O_NOCTTY | O_NONBLOCK);
      int error = fd < 0 ? errno : ::fsync(fd) != 0 ? errno : 0;
      if (fd >= 0) ::close(fd);
      if (error != 0) {
        int none = 0;
        firstError.compare_exchange_strong(none, error);
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(4, entries.size());
  std::vector<std::thread> workers;
  try {
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // fewer threads: this one syncs the rest
  }
  work();
  for (std::thread& w : workers) w.join();
  if (const int error = firstError.load()) throw failure(error);
  if (syncObserver) syncObserver(shown);
}

void startWriteOut(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

}  // namespace velan::platform
