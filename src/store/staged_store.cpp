#include "store/staged_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdio.h>

#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/files.h"
#include "platform/held_folder.h"
#include "platform/text.h"

namespace velan::store {

namespace {

fs::path sibling(const fs::path& dataFolder, const char* suffix) {
  fs::path p = dataFolder;
  while (p.has_parent_path() && p.filename().empty()) p = p.parent_path();  // "root/data/"
  return p.parent_path() / (p.filename().string() + suffix);
}

// The data folder itself; when it is reached through a link, the folder the
// link names, so that the staging folder lies beside that one and the swap
// leaves the link as it is.
fs::path plain(const fs::path& dataFolder) {
  const fs::path p = sibling(dataFolder, "");
  std::error_code ec;
  if (!fs::is_symlink(p, ec)) return p;
  const fs::path target = fs::canonical(p, ec);
  return ec ? p : target;
}

fs::path siblingOfPlain(const fs::path& dataFolder, const char* suffix) {
  const fs::path p = plain(dataFolder);
  return p.parent_path() / (p.filename().string() + suffix);
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

CopyObserver copyObserver = nullptr;

[[noreturn]] void cannotList(const fs::path& folder) {
  throw platform::FileError("Adresář " + folder.string() + " nelze přečíst.");
}

// Below the data folder the store holds folders and regular files only; a
// link there (also one that points at itself) is damage or was planted, and
// is never copied or followed.
[[noreturn]] void linkInStore(const fs::path& link) {
  throw platform::FileError(platform::linkRefusedText("V databázi je místo souboru nebo adresáře", link,
                                                      "Databáze smí obsahovat jen obyčejné soubory a adresáře"));
}

[[noreturn]] void cannotCopy(const fs::path& from, const fs::path& to, const std::string& why) {
  throw StagingError("Soubor " + from.string() + " nelze zkopírovat do " + to.string() + ": " + why + ".");
}

// Below the data folder the store holds folders and regular files only; a
// named pipe, socket or device there is damage or was planted, and is
// neither opened nor left out of the copy in silence.
[[noreturn]] void noFileInStore(const fs::path& entry, mode_t mode) {
  throw StagingError("V databázi je místo souboru " + entry.string() + " " + platform::kindText(mode) +
                     ".\r\nDatabáze smí obsahovat jen obyčejné soubory a adresáře.");
}

// Links (or copies) the store's file `name` of the open folder `folder`
// (`from` names it in messages) as `to`. The file is opened relative to its
// folder, never through a link and without waiting (an entry swapped for a
// named pipe since the folder was listed would wait for a writer for ever),
// and only a regular file is taken; the hard link is kept only when it names
// the file that was opened.
void linkOrCopy(int folder, const std::string& name, const fs::path& from, const fs::path& to) {
  if (copyObserver) copyObserver(from);
  const int in = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) {
    if (errno == ELOOP) linkInStore(from);
    if (errno == ENOENT) cannotCopy(from, to, "soubor mezitím přestal existovat");
    cannotCopy(from, to, platform::failureReason(platform::FileAction::Read, from, errno));
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    noFileInStore(from, st.st_mode);
  }
  try {
    // The copy lies in the staging folder, which the run holds: it is
    // reached through its descriptor. A file without the group and rights
    // that the store's files get (made under a narrow umask before) is
    // copied, so that the new state is every member's.
    const platform::Place target = platform::placeOf(to);
    const bool shared = !target.sharing || platform::isShared(st, *target.sharing);
    if (shared && target.error == 0 && ::linkat(folder, name.c_str(), target.at, target.name.c_str(), 0) == 0) {
      struct stat linked {};
      if (::fstatat(target.at, target.name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 && linked.st_dev == st.st_dev &&
          linked.st_ino == st.st_ino) {
        ::close(in);
        return;
      }
      ::unlinkat(target.at, target.name.c_str(), 0);  // the entry changed meanwhile: what was opened is copied
    }
    if (const int error = platform::copyBytes(in, to)) {
      if (error == ENOSPC || error == EDQUOT) throw StagingError(platform::cannotWriteText(to, error));
      cannotCopy(from, to, platform::failureReason(platform::FileAction::Open, to, error));
    }
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
}

// An entry of an open folder of the store as it stands (a link is not
// followed): a link is refused, and so is anything that is neither a folder
// nor a regular file. Its name and whether it is a folder.
struct StoreEntry {
  std::string name;
  bool folder = false;
};

// The entries of the open folder `folder` (named `shown`), each looked at
// relative to the folder's descriptor; an entry gone meanwhile is left out.
std::vector<StoreEntry> entriesOf(int folder, const fs::path& shown) {
  int error = 0;
  std::vector<StoreEntry> entries;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(folder, error)) {
    if (e.statusError) throw platform::FileError(platform::cannotReadText(shown / e.name));
    const mode_t mode = e.status.st_mode;
    if (S_ISLNK(mode)) linkInStore(shown / e.name);
    if (!S_ISDIR(mode) && !S_ISREG(mode)) noFileInStore(shown / e.name, mode);
    entries.push_back({e.name, S_ISDIR(mode)});
  }
  if (error) cannotList(shown);
  return entries;
}

// Opens the folder `name` of the open folder `folder`, never through a link
// (an entry swapped for a link since it was listed is refused as one).
int openStoreFolder(int folder, const std::string& name, const fs::path& shown) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (errno == ELOOP) linkInStore(shown);
  if (errno == ENOTDIR) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) linkInStore(shown);
    noFileInStore(shown, st.st_mode);
  }
  cannotList(shown);
}

// Makes the folder `to` of the staging folder (through the staging folder's
// descriptor), with the group and rights that the store's folders get
// (those of the data folder) and at least the rights of the store's folder
// `from` that it copies, so that other users keep what they had whatever
// the importing user's umask (the importing user keeps every right to it).
void makeFolder(const fs::path& to, int from) {
  try {
    platform::makeFolders(to);
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  struct stat source {}, made {};
  int error = 0;
  const platform::Descriptor folder = platform::openFolder(to, error);
  if (!folder.isOpen() || ::fstat(from, &source) != 0 || ::fstat(folder.fd(), &made) != 0) return;
  (void)::fchmod(folder.fd(), (made.st_mode | source.st_mode | S_IRWXU) & 07777);
}

// Copies the folders and regular files of the open folder `from` (named
// `shown`) into the folder `to`, every folder below it opened through the
// one that holds it; anything else below the data folder (a link, a device,
// a named pipe) is refused.
void cloneTree(int from, const fs::path& shown, const fs::path& to) {
  for (const StoreEntry& e : entriesOf(from, shown)) {
    if (e.folder) {
      const platform::Descriptor below(openStoreFolder(from, e.name, shown / e.name));
      makeFolder(to / e.name, below.fd());
      cloneTree(below.fd(), shown / e.name, to / e.name);
    } else {
      linkOrCopy(from, e.name, shown / e.name, to / e.name);
    }
  }
}

// What an earlier run left: removed only when this program made it (a
// folder of the effective user's own); anything else stays as it is.
void removeOwnQuietly(const fs::path& p) { (void)platform::removeOwnTree(p); }

bool ownFolder(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && platform::madeByProgram(st, S_IFDIR);
}

// Old states set aside: "<data>-stara-" and twelve hex digits, beside the
// data folder.
std::string asidePrefix(const fs::path& dataFolder) { return retiredFolderOf(dataFolder).filename().string() + "-"; }
constexpr std::size_t kAsideRandomBytes = 6;

// The old states set aside that this program made: real folders (not
// links) of the effective user's own, of the program's names.
std::vector<fs::path> asideFolders(const fs::path& dataFolder) {
  const std::string prefix = asidePrefix(dataFolder);
  std::vector<fs::path> found;
  const fs::path parent = plain(dataFolder).parent_path();
  for (const platform::FolderEntry& e : platform::listAsTheyStand(parent)) {
    if (!e.name.starts_with(prefix) || !platform::endsInHex(e.name, prefix.size(), 2 * kAsideRandomBytes)) continue;
    if (platform::madeByProgram(e.status, S_IFDIR)) found.push_back(parent / e.name);
  }
  return found;
}

fs::path newAsideFolder(const fs::path& dataFolder) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    if (hex.empty()) return {};
    const fs::path p = plain(dataFolder).parent_path() / (asidePrefix(dataFolder) + hex);
    if (!present(p)) return p;
  }
}

// Sets aside `folder`, which could not be removed (`failure`), so that it
// never stands where a run works. Returns what the user is to be told
// (`subject` names the folder). Whether it is still in the way, present()
// says.
std::string setAside(const fs::path& dataFolder, const fs::path& folder, const std::string& subject,
                     const platform::RemovalFailure& failure) {
  const std::string cause = subject + " nelze odstranit: " + platform::removalReason(failure) + ".\r\n";
  const std::string remedy = "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  const fs::path aside = newAsideFolder(dataFolder);
  if (aside.empty()) return cause + "Adresář nelze ani přejmenovat" + remedy;
  if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
    return cause + "Adresář byl přejmenován na " + aside.string() + remedy;
  const int error = errno;
  return cause + "Adresář nelze ani přejmenovat na " + aside.string() + ": " +
         platform::failureReason(platform::FileAction::Remove, aside, error) + remedy;
}

// A staging or retired folder that an earlier run left is cleared away
// before this run works there: removed when this program made it, else set
// aside (a note says so); StagingError (naming it and why) when it is still
// in the way, also when it is not what this program made (a link, a file,
// another user's folder), which is left as it is.
[[noreturn]] void inTheWay(const fs::path& folder, const platform::RemovalFailure& failure) {
  throw StagingError(platform::inTheWayText(folder, failure.status));
}

void clearLeftover(const fs::path& dataFolder, const fs::path& folder, std::vector<std::string>& notes) {
  if (!present(folder)) return;
  const auto failure = platform::removeOwnTree(folder);
  if (!failure) return;
  if (failure->foreign) inTheWay(folder, *failure);
  const std::string note =
      setAside(dataFolder, folder, "Adresář " + folder.string() + ", který zůstal po předchozím importu,", *failure);
  if (present(folder)) throw StagingError(note);
  notes.push_back(note);
}

}  // namespace

void clearOwnLeftover(const fs::path& folder) {
  if (!present(folder)) return;
  const auto failure = platform::removeOwnTree(folder);
  if (!failure) return;
  if (failure->foreign) inTheWay(folder, *failure);
  throw StagingError("Adresář " + folder.string() + ", který zůstal po předchozím importu, nelze odstranit: " +
                     platform::removalReason(*failure) +
                     ".\r\nOdstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).");
}

fs::path stagingFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-nova"); }
fs::path retiredFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-stara"); }

CopyObserver setCopyObserver(CopyObserver observer) { return std::exchange(copyObserver, observer); }

bool replacedByNewDatabase(const std::string& fileName) {
  for (const char* name : {"cisel1.dat", "VerzeKU.txt", "SeznamKU.txt", "StatistikaParcel.xlsx",
                           "StatistikaParcel.xls"})
    if (platform::equalsNoCase(fileName, name)) return true;
  return false;
}

std::string shownWithDataFolder(std::string text, const fs::path& dataFolder) {
  const std::string staging = stagingFolderOf(dataFolder).string(), data = sibling(dataFolder, "").string();
  for (std::size_t at = text.find(staging); at != std::string::npos; at = text.find(staging, at + data.size()))
    text.replace(at, staging.size(), data);
  return text;
}

void recoverStagedStore(const fs::path& dataFolder) {
  const fs::path data = plain(dataFolder), staging = stagingFolderOf(dataFolder),
                 retired = retiredFolderOf(dataFolder);
  std::error_code ec;
  if (!fs::exists(data, ec) && fs::exists(retired, ec)) {
    // The swap without exchange was cut after the store was renamed away: the
    // staging folder is complete (it is renamed only when it is), else the
    // old store comes back.
    if (ownFolder(staging)) {
      fs::rename(staging, data, ec);
    } else {
      fs::rename(retired, data, ec);
    }
  }
  removeOwnQuietly(staging);
  removeOwnQuietly(retired);
  for (const fs::path& aside : asideFolders(dataFolder)) removeOwnQuietly(aside);
}

fs::path importLockPath(const fs::path& root) { return root / "import.lock"; }

ImportLock::ImportLock(const fs::path& root) {
  const fs::path path = importLockPath(root);
  // Never through a link. A lock file that stands there is opened as it
  // stands (O_CREAT on another user's file may be refused where the sticky
  // bit is set, fs.protected_regular), for reading only where the user may
  // not write it: the lock holds as well. One is made only where nothing
  // stands, and takes the group and rights of the data root, so that the
  // next member of the group may take the lock too.
  constexpr int kFlags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  auto openAsItStands = [&path] {
    const int fd = ::open(path.c_str(), O_RDWR | kFlags);
    return fd < 0 && (errno == EACCES || errno == EPERM) ? ::open(path.c_str(), O_RDONLY | kFlags) : fd;
  };
  fd_ = openAsItStands();
  for (int attempt = 0; fd_ < 0 && errno == ENOENT && attempt < 3; ++attempt) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644);
    struct stat held {};
    if (fd_ >= 0 && ::stat(root.c_str(), &held) == 0) platform::giveShared(fd_, platform::sharingOf(held), false);
    if (fd_ < 0 && errno == EEXIST) fd_ = openAsItStands();
  }
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    busy_ = errno == EWOULDBLOCK;
    error_ = busy_ ? 0 : errno;
    ::close(fd_);
    fd_ = -1;
  }
}

ImportLock::~ImportLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool recoverInterruptedImport(const fs::path& root, const fs::path& workFolder) {
  const fs::path data = platform::resolveNoCase(root, "data");
  std::error_code ec;
  const bool swapCut = !fs::exists(plain(data), ec) && fs::exists(retiredFolderOf(data), ec);
  const bool leftovers = swapCut || ownFolder(stagingFolderOf(data)) || ownFolder(retiredFolderOf(data)) ||
                         ownFolder(workFolder) || !asideFolders(data).empty();
  if (!leftovers) return true;
  const ImportLock lock(root);
  if (!lock.held()) return false;
  recoverStagedStore(data);
  removeOwnQuietly(workFolder);
  return true;
}

StagedStore::StagedStore(const fs::path& dataFolder, Start start)
    : data_(plain(dataFolder)), staging_(stagingFolderOf(dataFolder)) {
  recoverStagedStore(data_);
  // What could not be removed there is set aside, or stops the run.
  clearLeftover(data_, staging_, notes_);
  clearLeftover(data_, retiredFolderOf(data_), notes_);
  // The staging folder is made by this run, held by its descriptor and
  // private until it is swapped in; whatever stands under its name (put
  // there by another user since it was cleared away) stops the run.
  try {
    held_ = std::make_unique<platform::HeldFolder>(staging_);
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  // What the run makes there takes the group and rights of the data folder
  // (of the folder that holds it, for a first data folder), so that the
  // store stays every member's whoever imports, whatever the umask.
  struct stat followed {};
  if (::stat(data_.c_str(), &followed) == 0 || ::fstat(held_->holderFd(), &followed) == 0)
    held_->shareLike(platform::sharingOf(followed));
  std::error_code ec;
  if (!fs::is_directory(data_, ec)) return;
  // What was made of a copy that fails (a refused link, a full disk) goes
  // with it.
  try {
    const platform::Descriptor data(::open(data_.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!data.isOpen()) cannotList(data_);
    if (start == Start::Copy) {
      cloneTree(data.fd(), data_, staging_);
      return;
    }
    // A new database keeps the folder's own files and folders, without the
    // tables, the territories and what described the old database.
    for (const StoreEntry& e : entriesOf(data.fd(), data_)) {
      if (e.folder && !platform::isDigits(e.name)) {
        const platform::Descriptor below(openStoreFolder(data.fd(), e.name, data_ / e.name));
        makeFolder(staging_ / e.name, below.fd());
        cloneTree(below.fd(), data_ / e.name, staging_ / e.name);
      }
      if (!e.folder && !replacedByNewDatabase(e.name)) linkOrCopy(data.fd(), e.name, data_ / e.name, staging_ / e.name);
    }
  } catch (...) {
    (void)held_->remove();
    throw;
  }
}

StagedStore::~StagedStore() {
  if (!committed_ && held_) (void)held_->remove();
}

std::vector<std::string> StagedStore::takeNotes() { return std::exchange(notes_, {}); }

std::optional<platform::Sharing> StagedStore::sharing() const { return held_->sharing(); }

namespace {

bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Renames the entry `from` of the open folder `root` to `to` where no entry
// of that name stands (a file system that cannot tell takes a plain rename).
bool renameAway(int root, const std::string& from, const std::string& to) {
  if (::renameat2(root, from.c_str(), root, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  return ::renameat(root, from.c_str(), root, to.c_str()) == 0;
}

// What stands where the staging folder stood, as a message says it.
std::string standingText(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return "symbolický odkaz";
  if (S_ISDIR(st.st_mode))
    return platform::ownedBySelf(st) ? "jiný adresář"
                                     : "adresář, který " + platform::removalReason({{}, 0, false, true, st});
  return S_ISREG(st.st_mode) ? "soubor" : platform::kindText(st.st_mode);
}

}  // namespace

void StagedStore::commit() {
  platform::HeldFolder& held = *held_;
  // Every file was written beside its name and renamed in; each file and
  // folder of the staging folder is made durable before the swap, which is
  // the last step, so that a power cut never leaves a store of empty files.
  // It is synced through its descriptor: a link put in its place leads the
  // sync nowhere.
  try {
    platform::syncFolderTree(staging_);
  } catch (const StagingError&) {
    throw;
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  const int root = held.holderFd();
  const std::string dataName = data_.filename().string(), stagingName = held.name();
  auto swappedAway = [this](const struct stat& standing) {
    const std::string moved =
        "Adresář " + staging_.string() + ", ve kterém import připravil nová data, byl během importu přejmenován";
    if (standing.st_mode == 0) return StagingError(moved + ".\r\nNová data proto do databáze nepřešla.");
    return StagingError(moved + "; na jeho místě je nyní " + standingText(standing) +
                        ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.");
  };
  auto dataHoldsNewState = [&] {
    struct stat st {};
    return ::fstatat(root, dataName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && held.is(st);
  };

  // The old data folder, held by its descriptor while it is swapped out.
  const platform::Descriptor old(::openat(root, dataName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat oldStatus {};
  // Why the data folder cannot be swapped: a right that the file system
  // denies (another user's folder in a folder with the sticky bit) is said.
  auto notReplaced = [this](int error, platform::FileAction step = platform::FileAction::Remove) {
    const std::string why =
        error == EACCES || error == EPERM ? ": " + platform::failureReason(step, data_, error) : "";
    return StagingError("Adresář " + data_.string() + " nelze nahradit novými daty" + why + ".");
  };
  if (old.isOpen() ? ::fstat(old.fd(), &oldStatus) != 0 : errno != ENOENT)
    throw notReplaced(errno, platform::FileAction::List);
  // The new data folder takes the mode and group of the one it replaces (a
  // group the user is not in stays the user's own); a first data folder
  // those that the folder that holds it gives (platform::Sharing).
  if (old.isOpen()) {
    (void)::fchown(held.fd(), static_cast<uid_t>(-1), oldStatus.st_gid);
    (void)::fchmod(held.fd(), oldStatus.st_mode & 07777);
  } else if (held.sharing()) {
    platform::giveShared(held.fd(), *held.sharing(), true);
  }
  struct stat standing {};
  if (!held.inPlace(&standing)) throw swappedAway(standing);
  // From here on its name leads elsewhere.
  held.release();

  // The swap itself is made durable before the run reports success.
  auto swapped = [this] {
    committed_ = true;
    try {
      platform::syncFolder(data_.parent_path());
    } catch (const platform::FileError& e) {
      notes_.push_back(std::string(e.what()) + "\r\nNová data jsou v databázi, ale nemusí přečkat výpadek napájení.");
    }
  };
  // The old state that this run swapped out (`name` in the root) is the
  // program's, whoever imported it: removed through its descriptor, or set
  // aside while its name still leads to it.
  auto oldStateAway = [&](const std::string& name) {
    const fs::path shown = data_.parent_path() / name;
    const auto failure = platform::removeOpenTree(root, name, old.fd(), shown);
    struct stat st {};
    if (failure && ::fstatat(root, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameEntry(st, oldStatus))
      notes_.push_back(setAside(data_, shown, "Starý stav databáze v adresáři " + shown.string(), *failure));
  };
  // What another user put under the staging folder's name between the look
  // and the rename never stays in place of the data folder: it goes back,
  // and the run says what it is.
  auto refuseSwapped = [&] {
    struct stat st {};
    if (::fstatat(root, stagingName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
    throw swappedAway(st);
  };

  if (!old.isOpen()) {
    if (!renameAway(root, stagingName, dataName)) throw StagingError("Adresář " + data_.string() + " nelze vytvořit.");
    if (!dataHoldsNewState()) {
      (void)renameAway(root, dataName, stagingName);
      refuseSwapped();
    }
    swapped();
    return;
  }
  if (::renameat2(root, stagingName.c_str(), root, dataName.c_str(), RENAME_EXCHANGE) == 0) {
    if (!dataHoldsNewState()) {
      (void)::renameat2(root, stagingName.c_str(), root, dataName.c_str(), RENAME_EXCHANGE);
      refuseSwapped();
    }
    swapped();
    oldStateAway(stagingName);
    return;
  }
  // A file system without the exchange: the store is renamed away and the
  // staging folder renamed in (recoverStagedStore() completes a swap cut
  // between the two).
  const fs::path retired = retiredFolderOf(data_);
  const std::string retiredName = retired.filename().string();
  clearLeftover(data_, retired, notes_);
  if (!renameAway(root, dataName, retiredName)) throw notReplaced(errno);
  if (!renameAway(root, stagingName, dataName)) {
    const int error = errno;
    (void)renameAway(root, retiredName, dataName);
    throw notReplaced(error);
  }
  if (!dataHoldsNewState()) {
    (void)renameAway(root, dataName, stagingName);
    (void)renameAway(root, retiredName, dataName);
    refuseSwapped();
  }
  swapped();
  oldStateAway(retiredName);
}

}  // namespace velan::store
