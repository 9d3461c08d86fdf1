#include "store/leftovers.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_messages.h"
#include "store/staged_store.h"

namespace velan::store {

namespace {

// What a cut run may leave of a mark being written.
constexpr const char* kMarkBeingWritten = ".velan-kn~";

// The largest mark read (a few names).
constexpr off_t kMarkMaxBytes = 4096;

LeftoverHook leftoverHook = nullptr;

// Whether the step `step` may be taken (the test hook refuses it with an
// error number, which errno then holds).
bool stepAllowed(LeftoverStep step) {
  if (!leftoverHook) return true;
  if (const int refused = leftoverHook(step)) {
    errno = refused;
    return false;
  }
  return true;
}

using platform::sameEntry;
using platform::statusAt;

// The mark's first line: what it says of the folder it lies in.
std::string markHead(const struct stat& folder) {
  return "VELAN-KN " + std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(folder.st_ino)) + "\n";
}

// Whether the open folder `fd` holds nothing but what a mark leaves (a run
// cut just after it made the folder, while it marked it); false when it
// cannot be read.
bool holdsNothing(int fd) {
  int error = 0;
  const auto entries = platform::listAsTheyStand(fd, error);
  return error == 0 && std::all_of(entries.begin(), entries.end(), [](const platform::FolderEntry& e) {
           return isMarkFile(e.name) && S_ISREG(e.status.st_mode);
         });
}

// Old states set aside: "<data>-stara-" and twelve hex digits.
constexpr std::size_t kAsideRandomBytes = 6;
std::string asidePrefix(const Site& site) { return site.nameOf("-stara-"); }
bool isAsideName(const Site& site, const std::string& name) {
  const std::string prefix = asidePrefix(site);
  return name.starts_with(prefix) && platform::endsInHex(name, prefix.size(), 2 * kAsideRandomBytes);
}

std::string newAsideName(const Site& site) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    if (hex.empty()) return {};
    const std::string name = asidePrefix(site) + hex;
    if (statusAt(site.fd(), name).st_mode == 0) return name;
  }
}

// Renames the folder `name` beside the data folder to a new aside name
// (`d` gets where it stands, or why it could not be renamed); when its
// open descriptor `folder` is given, it is marked for both names first.
bool setAside(const Site& site, const std::string& name, Discarded& d, int folder = -1) {
  d.aside = newAsideName(site);
  if (d.aside.empty()) {
    d.asideError = ENOENT;
    return false;
  }
  // Where the mark cannot be written, the folder is set aside all the same:
  // it is out of the way of the next run.
  if (folder >= 0) (void)markFolder(folder, {name, d.aside});
  const int error = stepAllowed(LeftoverStep::SetAside) ? platform::renameWhereFree(site.at(name), site.at(d.aside)) : errno;
  if (error == 0) {
    d.standsAs = d.aside;
    return true;
  }
  d.asideError = error;
  return false;
}

}  // namespace

LeftoverHook setLeftoverHook(LeftoverHook hook) { return std::exchange(leftoverHook, hook); }

bool isMarkFile(std::string_view name) { return name == kProgramMark || name == kMarkBeingWritten; }

bool markFolder(int folder, const std::vector<std::string>& names, const std::optional<platform::Sharing>& sharing) {
  struct stat st {};
  if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::string text = markHead(st);
  for (const std::string& name : names) text += name + "\n";
  // Written beside the mark and renamed over it: a run cut meanwhile leaves
  // the mark that stood (or none), never half of one. Never through a link.
  (void)::unlinkat(folder, kMarkBeingWritten, 0);
  const int fd =
      ::openat(folder, kMarkBeingWritten, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return false;
  bool written = platform::writeAllBytes(fd, text) == 0 && ::fsync(fd) == 0;
  // Every user who may look into the folder may read it, whatever the umask.
  platform::giveShared(fd, sharing ? *sharing : platform::sharingOf(st), false);
  written = ::close(fd) == 0 && written;
  if (!written || !stepAllowed(LeftoverStep::Mark) ||
      ::renameat(folder, kMarkBeingWritten, folder, kProgramMark) != 0) {
    (void)::unlinkat(folder, kMarkBeingWritten, 0);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> markedNames(int folder) {
  struct stat st {};
  if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  const platform::Descriptor mark(::openat(folder, kProgramMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat file {};
  if (!mark.isOpen() || ::fstat(mark.fd(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size > kMarkMaxBytes)
    return std::nullopt;
  std::string text(static_cast<std::size_t>(file.st_size), '\0');
  const ssize_t n = ::pread(mark.fd(), text.data(), text.size(), 0);
  if (n != static_cast<ssize_t>(text.size())) return std::nullopt;
  const std::string head = markHead(st);
  // A mark of this folder names at least one name, each on a line of its
  // own; one copied with another folder's files names that folder.
  if (!text.starts_with(head) || text.size() == head.size() || !text.ends_with('\n')) return std::nullopt;
  std::vector<std::string> names = platform::splitLines(std::string_view(text).substr(head.size()));
  std::erase_if(names, [](const std::string& name) { return name.empty(); });
  if (names.empty()) return std::nullopt;
  return names;
}

bool markedAs(int folder, const std::string& name) {
  const auto names = markedNames(folder);
  return names && std::find(names->begin(), names->end(), name) != names->end();
}

bool markedAt(int holder, const std::string& name) {
  const platform::Descriptor folder(::openat(holder, name.c_str(), platform::kFolderBelowFlags));
  return folder.isOpen() && markedAs(folder.fd(), name);
}

bool unmark(int folder) {
  (void)::unlinkat(folder, kMarkBeingWritten, 0);
  return ::unlinkat(folder, kProgramMark, 0) == 0 || errno == ENOENT;
}

bool programsFolder(const Site& site, const std::string& name) {
  const platform::Descriptor folder(::openat(site.fd(), name.c_str(), platform::kFolderBelowFlags));
  if (folder.isOpen()) {
    if (!isAsideName(site, name)) return markedAs(folder.fd(), name);
    // Set aside by another user's run, which could not mark it for its new
    // name: marked as a staging folder or an old state of the program's.
    const auto names = markedNames(folder.fd());
    return names && std::any_of(names->begin(), names->end(), [&](const std::string& n) {
             return n == name || n == site.staging() || n == site.retired();
           });
  }
  if (errno != EACCES && errno != EPERM) return false;
  const struct stat st = statusAt(site.fd(), name);
  return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == kStagingMode && !platform::ownedBySelf(st);
}

bool clearable(const Site& site, const std::string& name) {
  const platform::Descriptor folder(::openat(site.fd(), name.c_str(), platform::kFolderBelowFlags));
  if (folder.isOpen() && holdsNothing(folder.fd())) return true;
  return programsFolder(site, name);
}

std::vector<std::string> asideFolders(const Site& site) {
  std::vector<std::string> found;
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error))
    if (!e.statusError && S_ISDIR(e.status.st_mode) && isAsideName(site, e.name) && clearable(site, e.name))
      found.push_back(e.name);
  return found;
}

Discarded discard(const Site& site, const std::string& name, int folder) {
  const int at = site.fd();
  Discarded d{std::nullopt, name, {}, 0};
  const struct stat standing = statusAt(at, name);
  if (standing.st_mode == 0 && folder < 0) return d;
  const bool aside = isAsideName(site, name);
  auto failed = [&](int error, bool listing = false) {
    d.failure = platform::RemovalFailure{site.pathOf(d.standsAs), error, listing};
    return d;
  };
  // A folder the caller holds open is the program's (the old store a swap
  // took out); else what is opened is judged.
  const bool vouched = folder >= 0;
  platform::Descriptor opened;
  if (!vouched) {
    opened.reset(::openat(at, name.c_str(), platform::kFolderBelowFlags));
    folder = opened.fd();
  }
  struct stat st {};
  if (folder < 0 || ::fstat(folder, &st) != 0) {
    const int error = errno;
    // Another user's private folder: the program's when it has the mode of
    // a staging folder at work; it goes out of the way.
    if (!S_ISDIR(standing.st_mode) || !programsFolder(site, name)) {
      d.failure = platform::RemovalFailure{site.pathOf(name), 0, false, true, standing};
      return d;
    }
    return failed(error, true);
  }
  // The folder opened is to be what stands under the name; the one held
  // open that another user renamed away is emptied where it is.
  if (!sameEntry(st, standing)) {
    if (vouched) d.failure = platform::removeOpenTree(at, name, folder, site.pathOf(name), kProgramMark);
    return d;
  }
  // An empty folder loses nothing when removed, whoever made it; where it
  // may not be removed, it goes out of the way.
  if (holdsNothing(folder)) {
    (void)unmark(folder);
    if (::unlinkat(at, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return d;
    const int error = errno;
    if (error != ENOTEMPTY && error != EEXIST) return failed(error);
  }
  if (!vouched && !programsFolder(site, name)) {
    d.failure = platform::RemovalFailure{site.pathOf(name), 0, false, true, standing};
    return d;
  }
  // Set aside under a name of its own before it is emptied, marked for both
  // names, so that whatever a cut leaves of it is never in the way of a run
  // and is cleared by the next.
  if (!aside) (void)setAside(site, name, d, folder);
  const std::string current = d.standsAs;
  d.failure = platform::removeOpenTree(at, current, folder, site.pathOf(current), kProgramMark);
  // What is left keeps its mark (it went last, or not at all), naming the
  // name it stands under.
  if (d.failure && !d.failure->foreign && sameEntry(statusAt(at, current), st) && !markedAs(folder, current))
    (void)markFolder(folder, {current});
  return d;
}

std::string notRemovedText(const Site& site, const std::string& subject, const Discarded& d) {
  const std::string cause = subject + " nelze odstranit: " + platform::removalReason(*d.failure) + ".\r\n";
  const std::string remedy = "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  if (isAsideName(site, d.standsAs)) return cause + "Adresář byl přejmenován na " + site.pathOf(d.standsAs).string() + remedy;
  if (d.aside.empty()) return cause + "Adresář nelze ani přejmenovat" + remedy;
  const fs::path aside = site.pathOf(d.aside);
  return cause + "Adresář nelze ani přejmenovat na " + aside.string() + ": " +
         platform::failureReason(platform::FileAction::Remove, site.at(d.aside), d.asideError) + remedy;
}

void clearLeftover(const Site& site, const std::string& name, std::vector<std::string>& notes) {
  Discarded d = discard(site, name);
  if (!d.failure) return;
  const fs::path folder = site.pathOf(name);
  if (d.failure->foreign) throw StagingError(platform::inTheWayText(site.at(name), d.failure->status));
  // Where it could not even be set aside to be emptied (another user's,
  // which the user may not look into), it goes out of the way now.
  if (d.standsAs == name) (void)setAside(site, name, d);
  const std::string note =
      notRemovedText(site, "Adresář " + folder.string() + ", který zůstal po předchozím importu,", d);
  if (statusAt(site.fd(), name).st_mode != 0) throw StagingError(note);
  notes.push_back(note);
}

std::string freeAsideName(const Site& site) { return newAsideName(site); }

}  // namespace velan::store
