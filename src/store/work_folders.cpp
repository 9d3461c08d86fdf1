#include "store/work_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/descriptor.h"
#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/removal.h"
#include "platform/resolve.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

constexpr std::string_view kRunPrefix = "beh-";
constexpr std::size_t kRunLetters = 6;
// Tries before a run gives up making its folder: another run's start-up
// may take a folder just made for one that ended (see made()), or remove
// "pom" as it empties.
constexpr int kTries = 100;

// The run folder just made was taken meanwhile (by a clearing that found it
// unlocked, or "pom" went as it emptied): the run makes another.
struct TakenMeanwhile {};

// A name no other run folder has yet: kRunPrefix and six letters or digits.
std::string newRunName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kRunLetters] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's random bytes, the time and the process tell runs
    // apart well enough: a name taken is tried again.
    const auto seed = static_cast<unsigned long long>(::getpid()) * 1000003ull ^
                      static_cast<unsigned long long>(::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&bytes);
    for (std::size_t i = 0; i < kRunLetters; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 8));
  }
  std::string name(kRunPrefix);
  for (const unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
  return name;
}

// "pom" of `holder`, made private where it is missing. Throws
// platform::FolderError when what stands there is not a folder of the
// user's own (left as it is).
platform::Folder openRuns(const platform::Folder& holder) {
  const std::string name(kImportWorkFolderName);
  const platform::Location shown = holder / name;
  bool made = false;
  platform::Descriptor fd;
  int error = 0;
  // Another run of the user's that emptied "pom" removes it: in the moment
  // between its making (or finding) here and its opening, it is made again.
  for (int attempt = 0;; ++attempt) {
    platform::tellFolderObserver(shown.path(), platform::FolderStep::AboutToMake);
    // Made here, not by makeFolders(): that gives what it makes the
    // holder's sharing and does not tell whether it made it; "pom" is
    // private, and its making is told to the folder observer.
    made = ::mkdirat(holder.fd(), name.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) throw platform::FolderError(platform::folderNotMadeText(shown, errno));
    if (made) platform::tellFolderObserver(shown.path(), platform::FolderStep::Made);
    fd = platform::openFolderBelow(holder, name, error);
    if (fd.isOpen() || error != ENOENT || attempt + 1 >= kTries) break;
  }
  struct stat st {};
  if (!fd.isOpen() || ::fstat(fd.fd(), &st) != 0 || !platform::madeByProgram(st, S_IFDIR)) {
    struct stat standing {};
    if (!platform::statusOf(shown, standing))
      throw platform::FolderError(platform::folderNotMadeText(shown, errno));
    throw platform::FolderError(made ? platform::replacedFolderText(shown, standing)
                                     : platform::inTheWayText(shown, standing));
  }
  // What the user's runs keep there is the user's alone.
  if ((st.st_mode & 07777) != 0700) (void)::fchmod(fd.fd(), 0700);
  return platform::Folder(std::move(fd), shown.path());
}

// Whether the open folder `fd` is still linked, under `name` in `holder`.
bool stillThere(int holder, const std::string& name, int fd) {
  struct stat own {};
  // Nothing under the name: a zero status, never the same entry.
  return ::fstat(fd, &own) == 0 && own.st_nlink > 0 && platform::sameEntry(own, platform::statusAt(holder, name));
}

// Removes the run folders of `runs` whose lock is free (their runs ended).
void clearEnded(const platform::Folder& runs) {
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(runs.fd(), error)) {
    if (!S_ISDIR(e.status.st_mode) || !isRunFolderName(e.name)) continue;
    int openError = 0;
    const platform::Descriptor folder = platform::openFolderBelow(runs, e.name, openError);
    struct stat st {};
    if (!folder.isOpen() || ::fstat(folder.fd(), &st) != 0 || !platform::madeByProgram(st, S_IFDIR)) continue;
    // Held by a run that works (or not to be locked at all): never touched.
    // Once the lock is taken here no run takes the folder any more (a run
    // that has just made it makes another).
    if (::flock(folder.fd(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!stillThere(runs.fd(), e.name, folder.fd())) continue;
    (void)platform::removeOpenTree(runs.fd(), e.name, folder.fd(), (runs / e.name).path());
  }
}

// Removes "pom" (open as `runs`) of `holder` when it holds nothing and its
// name still leads to it.
void removeWhenEmpty(const platform::Folder& holder, const platform::Folder& runs) {
  if (!runs.isOpen() || !stillThere(holder.fd(), std::string(kImportWorkFolderName), runs.fd())) return;
  // Not by removeEntry(): that asks the tests' removal refusal first, and a
  // refusal set for a run folder's removal would then keep "pom" as well.
  (void)::unlinkat(holder.fd(), std::string(kImportWorkFolderName).c_str(), AT_REMOVEDIR);
}

}  // namespace

bool isRunFolderName(std::string_view name) {
  if (!name.starts_with(kRunPrefix) || name.size() != kRunPrefix.size() + kRunLetters) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kRunPrefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

RunWorkFolder::RunWorkFolder(const platform::Folder& holder) : holder_(holder) {
  for (int attempt = 0;; ++attempt) {
    runs_ = openRuns(holder_);
    clearEnded(runs_);
    const std::string name = newRunName();
    if (platform::statusAt(runs_.fd(), name).st_mode != 0) continue;  // another run's name
    try {
      // Locked before it counts as made; a clearing that took its lock first
      // (it found the folder unlocked) or removed it leaves it to that one.
      // Where the file system has no locks, the folder is still the run's
      // own, and no clearing takes a folder it cannot lock.
      held_ = std::make_unique<platform::HeldFolder>(runs_, name, [&](const platform::Folder& made) {
        const int fd = made.fd();
        if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !stillThere(runs_.fd(), name, fd))
          throw TakenMeanwhile{};
      });
      return;
    } catch (const TakenMeanwhile&) {
      if (attempt + 1 >= kTries)
        throw platform::FolderError(platform::folderNotMadeText(runs_ / name, EBUSY));
    } catch (const platform::FileError&) {
      // "pom" removed by a run that emptied it, or the folder just made
      // removed by a clearing that locked it before this run could (it was
      // made but not yet locked): made anew.
      struct stat st {};
      const bool runsGone = ::fstat(runs_.fd(), &st) == 0 && st.st_nlink == 0;
      const bool madeGone = !platform::statusOf(runs_ / name, st) && errno == ENOENT;
      if (attempt + 1 >= kTries || !(runsGone || madeGone)) throw;
    }
  }
}

RunWorkFolder::~RunWorkFolder() {
  if (held_) (void)held_->remove();
  held_.reset();
  removeWhenEmpty(holder_, runs_);
}

void clearEndedRuns(const platform::Folder& holder) {
  const std::string name(kImportWorkFolderName);
  int error = 0;
  platform::Descriptor fd = platform::openFolderBelow(holder, name, error);
  struct stat st {};
  if (!fd.isOpen() || ::fstat(fd.fd(), &st) != 0 || !platform::madeByProgram(st, S_IFDIR)) return;
  const platform::Folder runs(std::move(fd), (holder / name).path());
  clearEnded(runs);
  removeWhenEmpty(holder, runs);
}

}  // namespace velan::store
