#include "store/staged_store.h"

#include "store/places.h"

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
#include "platform/links.h"
#include "platform/text.h"

namespace velan::store {

namespace {

fs::path sibling(const fs::path& dataFolder, const char* suffix) {
  fs::path p = dataFolder;
  while (p.has_parent_path() && p.filename().empty()) p = p.parent_path();  // "root/data/"
  return p.parent_path() / (p.filename().string() + suffix);
}

// The refusal of a data folder that is, or leads through, a link of
// another user's (`at`, as it stands).
std::string foreignDataLinkText(const fs::path& data, const fs::path& at, const struct stat& st) {
  return platform::foreignLinkText("Adresář", data, at, st,
                                   "Program pracuje s databází přes symbolický odkaz jen tehdy, když odkaz (i každý "
                                   "další na cestě k ní) patří uživateli, který program spouští, nebo správci "
                                   "systému (root).");
}

}  // namespace

// The data folder as a run reaches it: the folder that holds it, opened
// once, and its name there. Where "data" is a link (of the user's or root's
// own), the folder it leads to, so that the staging folder lies beside that
// one and the swap leaves the link as it is. Everything beside the data
// folder is done through that descriptor, as beside a real "data".
struct Site {
  platform::Folder holder;
  std::string name;
  fs::path data;  // as messages name it

  int fd() const { return holder.fd(); }
  std::string nameOf(const char* suffix) const { return name + suffix; }
  fs::path pathOf(const std::string& entry) const { return data.parent_path() / entry; }
  platform::Location at(const std::string& entry) const { return holder / entry; }
};

namespace {

Site siteFrom(platform::LinkEnd end, const fs::path& given) {
  if (end.foreign) throw StagingError(foreignDataLinkText(given, end.shown, end.status));
  if (!end.holder.isOpen())
    throw StagingError("Adresář " + given.string() + " nelze otevřít: " + platform::wayFailureReason(end) + ".");
  const fs::path shown = end.shown;
  return Site{platform::Folder(std::move(end.holder), shown.parent_path()), end.name, shown};
}

// Throws StagingError: another user's link on the way, a way that cannot be
// followed.
Site siteOf(const fs::path& dataFolder) {
  const fs::path given = sibling(dataFolder, "");
  return siteFrom(platform::followOwnLinks(given), given);
}

// The same of the data folder "data" (its name matched without regard to
// letter case) of the open data root.
Site siteOf(const platform::Folder& root) {
  const auto found = platform::findNoCase(root.here(), "data");
  const std::string name = found ? found->filename().string() : std::string("data");
  return siteFrom(platform::followOwnLinks(root, name), root.path() / name);
}

// The data folder as names beside it are made of it: where a run would
// reach it (siteOf), else as it is given.
fs::path plain(const fs::path& dataFolder) {
  const fs::path given = sibling(dataFolder, "");
  const platform::LinkEnd end = platform::followOwnLinks(given);
  return end.holder.isOpen() ? end.shown : given;
}

fs::path siblingOfPlain(const fs::path& dataFolder, const char* suffix) {
  const fs::path p = plain(dataFolder);
  return p.parent_path() / (p.filename().string() + suffix);
}

// A folder below an open folder, opened by its own name for reading and
// never through a link.
constexpr int kFolderBelow = platform::kFolderBelowFlags;

// The entry `name` of the open folder `at` as it stands (a link not
// followed); a zero st_mode when nothing stands there.
struct stat statusAt(int at, const std::string& name) {
  struct stat st {};
  if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
  return st;
}

bool presentAt(int at, const std::string& name) { return statusAt(at, name).st_mode != 0; }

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
void linkOrCopy(int folder, const std::string& name, const fs::path& from, const platform::Location& to) {
  if (copyObserver) copyObserver(from);
  const int in = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) {
    if (errno == ELOOP) linkInStore(from);
    if (errno == ENOENT) cannotCopy(from, to.path(), "soubor mezitím přestal existovat");
    cannotCopy(from, to.path(), platform::failureReason(platform::FileAction::Read, from, errno));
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
      cannotCopy(from, to.path(), platform::failureReason(platform::FileAction::Open, to, error));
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
  const int fd = ::openat(folder, name.c_str(), kFolderBelow);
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
void makeFolder(const platform::Location& to, int from) {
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
// a named pipe) is refused. The program's mark names the folder it lies in
// and is not copied.
void cloneTree(int from, const fs::path& shown, const platform::Location& to) {
  for (const StoreEntry& e : entriesOf(from, shown)) {
    if (e.folder) {
      const platform::Descriptor below(openStoreFolder(from, e.name, shown / e.name));
      makeFolder(to / e.name, below.fd());
      cloneTree(below.fd(), shown / e.name, to / e.name);
    } else if (e.name != kProgramMark) {
      linkOrCopy(from, e.name, shown / e.name, to / e.name);
    }
  }
}

// The program's mark: what it says of the folder it lies in.
std::string markText(const struct stat& folder) {
  return "VELAN-KN " + std::to_string(static_cast<unsigned long long>(folder.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(folder.st_ino)) + "\n";
}

// The mode of a staging folder while its run works: private, with the sticky
// bit (which means nothing on a folder no one else may enter) as the sign,
// seen from outside by those who may not look in, that a run of the program
// made it.
constexpr mode_t kStagingMode = 01700;

// Whether the open folder `fd` is one that the program has just made and
// not yet marked: empty, the user's own, of a staging folder's mode (a run
// cut between the two leaves nothing else behind).
bool madeUnmarked(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !platform::madeByProgram(st, S_IFDIR) || (st.st_mode & 07777) != kStagingMode)
    return false;
  int error = 0;
  return platform::listAsTheyStand(fd, error).empty() && error == 0;
}

// Whether the folder `name` beside the data folder is the program's: it
// holds the program's mark, or is one just made and not yet marked; a
// folder that the user may not look into (another user's run working, or
// cut) by the sign of a staging folder.
bool programsFolder(int holder, const std::string& name) {
  const platform::Descriptor folder(::openat(holder, name.c_str(), kFolderBelow));
  if (folder.isOpen()) return markedByProgram(folder.fd()) || madeUnmarked(folder.fd());
  if (errno != EACCES && errno != EPERM) return false;
  const struct stat st = statusAt(holder, name);
  return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == kStagingMode && !platform::ownedBySelf(st);
}

// The same as a test of what is removed (platform::OursTest).
bool ours(int holder, const std::string& name, const struct stat& status) {
  return S_ISDIR(status.st_mode) && programsFolder(holder, name);
}

// Removes the folder `name` beside the data folder when this program made
// it (a folder that holds its mark). The mark goes with the rest; what
// cannot be removed gets it again, so that it is told as the program's
// again (and set aside, or removed by a later run).
std::optional<platform::RemovalFailure> removeOurs(const Site& site, const std::string& name) {
  const struct stat before = statusAt(site.fd(), name);
  auto failure = platform::removeOwnTree(site.at(name), ours, kProgramMark);
  if (failure && !failure->foreign) {
    const platform::Descriptor left(::openat(site.fd(), name.c_str(), kFolderBelow));
    struct stat st {};
    if (left.isOpen() && ::fstat(left.fd(), &st) == 0 && st.st_dev == before.st_dev && st.st_ino == before.st_ino)
      (void)markFolder(left.fd());
  }
  return failure;
}

// What an earlier run left beside the data folder: removed only when this
// program made it; anything else stays as it is.
void removeOwnQuietly(const Site& site, const std::string& name) { (void)removeOurs(site, name); }

bool ownFolderAt(const Site& site, const std::string& name) { return programsFolder(site.fd(), name); }

// Old states set aside: "<data>-stara-" and twelve hex digits, beside the
// data folder.
std::string asidePrefix(const Site& site) { return site.nameOf("-stara-"); }
constexpr std::size_t kAsideRandomBytes = 6;

// The old states set aside that this program made: real folders (not
// links) of the effective user's own, of the program's names.
std::vector<std::string> asideFolders(const Site& site) {
  const std::string prefix = asidePrefix(site);
  std::vector<std::string> found;
  int error = 0;
  for (const platform::FolderEntry& e : platform::listAsTheyStand(site.fd(), error)) {
    if (e.statusError || !e.name.starts_with(prefix) ||
        !platform::endsInHex(e.name, prefix.size(), 2 * kAsideRandomBytes))
      continue;
    if (S_ISDIR(e.status.st_mode) && programsFolder(site.fd(), e.name)) found.push_back(e.name);
  }
  return found;
}

std::string newAsideName(const Site& site) {
  for (;;) {
    const std::string hex = platform::randomHex(kAsideRandomBytes);
    if (hex.empty()) return {};
    const std::string name = asidePrefix(site) + hex;
    if (!presentAt(site.fd(), name)) return name;
  }
}

// Sets aside the entry `name` beside the data folder, which could not be
// removed (`failure`), so that it never stands where a run works. Returns
// what the user is to be told (`subject` names the folder). Whether it is
// still in the way, presentAt() says.
std::string setAside(const Site& site, const std::string& name, const std::string& subject,
                     const platform::RemovalFailure& failure) {
  const std::string cause = subject + " nelze odstranit: " + platform::removalReason(failure) + ".\r\n";
  const std::string remedy = "; odstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).";
  const std::string aside = newAsideName(site);
  if (aside.empty()) return cause + "Adresář nelze ani přejmenovat" + remedy;
  if (::renameat2(site.fd(), name.c_str(), site.fd(), aside.c_str(), RENAME_NOREPLACE) == 0)
    return cause + "Adresář byl přejmenován na " + site.pathOf(aside).string() + remedy;
  const int error = errno;
  return cause + "Adresář nelze ani přejmenovat na " + site.pathOf(aside).string() + ": " +
         platform::failureReason(platform::FileAction::Remove, site.pathOf(aside), error) + remedy;
}

// A staging or retired folder that an earlier run left is cleared away
// before this run works there: removed when this program made it, else set
// aside (a note says so); StagingError (naming it and why) when it is still
// in the way, also when it is not what this program made (a link, a file,
// another user's folder), which is left as it is.
[[noreturn]] void inTheWay(const platform::Location& folder, const platform::RemovalFailure& failure) {
  throw StagingError(platform::inTheWayText(folder, failure.status));
}

void clearLeftover(const Site& site, const std::string& name, std::vector<std::string>& notes) {
  if (!presentAt(site.fd(), name)) return;
  const fs::path folder = site.pathOf(name);
  const auto failure = removeOurs(site, name);
  if (!failure) return;
  if (failure->foreign) inTheWay(folder, *failure);
  const std::string note =
      setAside(site, name, "Adresář " + folder.string() + ", který zůstal po předchozím importu,", *failure);
  if (presentAt(site.fd(), name)) throw StagingError(note);
  notes.push_back(note);
}

// What a message says of a store that is not under the data folder's name.
constexpr const char* kPutBackLater =
    "Až na místě adresáře {} nebude nic, program při dalším spuštění vrátí databázi na místo.";
std::string putBackLater(const fs::path& data) {
  std::string text = kPutBackLater;
  text.replace(text.find("{}"), 2, data.string());
  return text;
}

// The files whose presence makes a store whole: the code lists and, in a
// database, the territory and right-type tables.
constexpr const char* kWholeStoreFiles[][2] = {
    {nullptr, "cisel.dat"}, {nullptr, "cisel1.dat"}, {"16", "tt16.dat"}, {"18", "tt18.dat"}};

// Whether the folder `folder` of the open folder `at` holds a regular file
// `file` (in its folder `below`, when given), each opened without following
// a link.
bool holdsFile(int at, const std::string& folder, const char* below, const char* file) {
  platform::Descriptor f(::openat(at, folder.c_str(), kFolderBelow));
  if (f.isOpen() && below)
    f.reset(::openat(f.fd(), below, kFolderBelow));
  return f.isOpen() && S_ISREG(statusAt(f.fd(), file).st_mode);
}

// Whether the data folder holds a whole store of the program's in place of
// the old state `retired`: a real folder of the user's or root's own that
// holds each file of a whole store that the old state held.
bool wholeStoreInPlace(const Site& site, const std::string& retired) {
  const struct stat data = statusAt(site.fd(), site.name);
  if (!S_ISDIR(data.st_mode) || !(platform::mayLeadTheProgram(data.st_uid) || markedByProgram(site.fd(), site.name)))
    return false;
  for (const auto& [below, file] : kWholeStoreFiles)
    if (holdsFile(site.fd(), retired, below, file) && !holdsFile(site.fd(), site.name, below, file)) return false;
  return true;
}

// Whether the old state `retired` is a store (a real folder that holds
// a code list).
bool holdsAStore(const Site& site, const std::string& retired) {
  return S_ISDIR(statusAt(site.fd(), retired).st_mode) &&
         (holdsFile(site.fd(), retired, nullptr, "cisel.dat") || holdsFile(site.fd(), retired, nullptr, "cisel1.dat"));
}

// Brings the data folder to a whole state after an interrupted run (see
// recoverStagedStore()). Returns false when the old state is left where it
// is as the store (`notes` says where and why).
bool recoverAt(const Site& site, std::vector<std::string>& notes) {
  const std::string staging = site.nameOf("-nova"), retired = site.nameOf("-stara");
  const int at = site.fd();
  bool kept = false;
  if (!presentAt(at, site.name) && presentAt(at, retired)) {
    // The swap without exchange was cut after the store was renamed away: the
    // staging folder is complete (it is renamed only when it is), else the
    // old store comes back.
    const std::string back = ownFolderAt(site, staging) ? staging : retired;
    const int error =
        ::renameat2(at, back.c_str(), at, site.name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (error != 0 && back == retired && holdsAStore(site, retired)) {
      notes.push_back("Databáze je po přerušené výměně dat v adresáři " + site.pathOf(retired).string() +
                      "; zpět na " + site.data.string() + " ji nelze přejmenovat: " +
                      platform::failureReason(platform::FileAction::Remove, site.pathOf(retired), error) +
                      ".\r\nPřejmenujte ji jako uživatel, který k tomu má právo (nebo jako správce).");
      kept = true;
    }
  }
  removeOwnQuietly(site, staging);
  // The old state goes only when a whole store of the program's stands in
  // its place: one that another user put there in the midst of a swap never
  // takes the store's place for good.
  if (!kept && presentAt(at, retired)) {
    if (wholeStoreInPlace(site, retired)) {
      removeOwnQuietly(site, retired);
    } else if (ownFolderAt(site, retired) && holdsAStore(site, retired)) {
      const struct stat data = statusAt(at, site.name);
      const std::string standing = S_ISDIR(data.st_mode) && platform::mayLeadTheProgram(data.st_uid)
                                       ? "adresář, který neobsahuje celou databázi"
                                       : platform::standingText(data);
      notes.push_back("Starý stav databáze, který zůstal po přerušené výměně dat, je v adresáři " +
                      site.pathOf(retired).string() + "; program jej neodstranil, protože na místě adresáře " +
                      site.data.string() + " je " + standing + ".\r\n" + putBackLater(site.data));
      kept = true;
    }
  }
  for (const std::string& aside : asideFolders(site)) removeOwnQuietly(site, aside);
  return !kept;
}

// Whether an interrupted run left something beside the data folder that
// start-up is to bring in order.
bool leftoversAt(const Site& site) {
  const std::string retired = site.nameOf("-stara");
  const bool swapCut = !presentAt(site.fd(), site.name) && presentAt(site.fd(), retired);
  return swapCut || ownFolderAt(site, site.nameOf("-nova")) || ownFolderAt(site, retired) ||
         !asideFolders(site).empty();
}

}  // namespace

bool markFolder(int folder, const std::optional<platform::Sharing>& sharing) {
  struct stat st {};
  if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (markedByProgram(folder)) {
    // Shared as the folder's files are from now on.
    const platform::Descriptor mark(::openat(folder, kProgramMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (sharing && mark.isOpen()) platform::giveShared(mark.fd(), *sharing, false);
    return true;
  }
  const std::string text = markText(st);
  // Made by its name where none stands, never through a link (no other
  // file is left beside it, whenever a run is cut); a mark that names
  // another folder (copied with the folder's files) goes first.
  (void)::unlinkat(folder, kProgramMark, 0);
  const int fd = ::openat(folder, kProgramMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Every user who may look into the folder may read it, whatever the umask;
  // in a folder that a group shares it is shared as the store's files are.
  if (sharing) platform::giveShared(fd, *sharing, false);
  else (void)::fchmod(fd, 0644);
  written = ::close(fd) == 0 && written;
  return written;
}

bool markedByProgram(int folder) {
  struct stat st {};
  if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const platform::Descriptor mark(::openat(folder, kProgramMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat file {};
  if (!mark.isOpen() || ::fstat(mark.fd(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size > 256) return false;
  char text[257] = {};
  const ssize_t n = ::pread(mark.fd(), text, sizeof text - 1, 0);
  return n > 0 && std::string(text, static_cast<std::size_t>(n)) == markText(st);
}

bool markedByProgram(int holder, const std::string& name) {
  const platform::Descriptor folder(::openat(holder, name.c_str(), kFolderBelow));
  return folder.isOpen() && markedByProgram(folder.fd());
}

void clearOwnLeftover(const platform::Location& folder) {
  if (platform::nothingAt(folder)) return;
  const auto failure = platform::removeOwnTree(folder);
  if (!failure) return;
  if (failure->foreign) inTheWay(folder, *failure);
  throw StagingError("Adresář " + folder.string() + ", který zůstal po předchozím importu, nelze odstranit: " +
                     platform::removalReason(*failure) +
                     ".\r\nOdstraňte jej jako uživatel, který k tomu má právo (nebo jako správce).");
}

platform::Folder reachDataFolder(const fs::path& dataFolder) {
  int error = 0;
  const fs::path given = sibling(dataFolder, "");
  const platform::Folder root = platform::openFolderByPath(given.has_parent_path() ? given.parent_path() : ".", error);
  if (!root.isOpen())
    throw platform::FileError("Adresář " + given.string() + " nelze otevřít: " +
                              platform::failureReason(platform::FileAction::List, given.parent_path(), error) + ".");
  return reachDataFolder(root, given.filename().string());
}

fs::path stagingFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-nova"); }
fs::path retiredFolderOf(const fs::path& dataFolder) { return siblingOfPlain(dataFolder, "-stara"); }

CopyObserver setCopyObserver(CopyObserver observer) { return std::exchange(copyObserver, observer); }

bool replacedByNewDatabase(const std::string& fileName) {
  for (const char* name : {"cisel1.dat", "VerzeKU.txt", "SeznamKU.txt", "StatistikaParcel.xlsx",
                           "StatistikaParcel.xls", kProgramMark})
    if (platform::equalsNoCase(fileName, name)) return true;
  return false;
}

std::string shownWithDataFolder(std::string text, const fs::path& dataFolder) {
  const std::string staging = stagingFolderOf(dataFolder).string(), data = sibling(dataFolder, "").string();
  for (std::size_t at = text.find(staging); at != std::string::npos; at = text.find(staging, at + data.size()))
    text.replace(at, staging.size(), data);
  return text;
}

void recoverStagedStore(const fs::path& dataFolder, std::vector<std::string>* notes) {
  std::vector<std::string> said;
  (void)recoverAt(siteOf(dataFolder), said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
}

void recoverStagedStore(const platform::Folder& root, std::vector<std::string>* notes) {
  std::vector<std::string> said;
  (void)recoverAt(siteOf(root), said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
}

fs::path importLockPath(const fs::path& root) { return root / "import.lock"; }

namespace {
// The data root `root` opened by its path (it may be reached through links,
// as the user configured it).
platform::Folder rootByPath(const fs::path& root) {
  int error = 0;
  return platform::openFolderByPath(root, error, true);
}
}  // namespace

ImportLock::ImportLock(const fs::path& root) : ImportLock(rootByPath(root)) {}

ImportLock::ImportLock(const platform::Folder& root) {
  if (!root.isOpen()) {
    error_ = ENOENT;
    return;
  }
  // Never through a link. A lock file that stands there is opened as it
  // stands, for reading only where the user may not write it (the lock
  // holds as well); one is made only where nothing stands, and takes the
  // group and rights of the data root, so that the next member of the
  // group may take the lock too (platform::openOrMakeShared).
  fd_ = platform::openOrMakeShared(root / "import.lock", O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, true);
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

bool recoverInterruptedImport(const fs::path& root, const fs::path& workFolder, std::vector<std::string>* notes) {
  const platform::Folder opened = rootByPath(root);
  if (!opened.isOpen()) return true;
  return recoverInterruptedImport(opened, platform::Location(workFolder), notes);
}

bool recoverInterruptedImport(const platform::Folder& root, const platform::Location& workFolder,
                              std::vector<std::string>* notes) {
  const Site site = siteOf(root);
  struct stat work {};
  const bool ownWork = platform::statusOf(workFolder, work) && platform::madeByProgram(work, S_IFDIR);
  if (!leftoversAt(site) && !ownWork) return true;
  const ImportLock lock(root);
  if (!lock.held()) return false;
  std::vector<std::string> said;
  (void)recoverAt(site, said);
  if (notes) notes->insert(notes->end(), said.begin(), said.end());
  (void)platform::removeOwnTree(workFolder);
  return true;
}

StagedStore::StagedStore(const fs::path& dataFolder, Start start) {
  Site site = siteOf(dataFolder);
  this->start(site, start);
}

StagedStore::StagedStore(const platform::Folder& root, Start start) {
  Site site = siteOf(root);
  this->start(site, start);
}

void StagedStore::start(Site& site, Start start) {
  data_ = site.data;
  name_ = site.name;
  staging_ = site.pathOf(site.nameOf("-nova"));
  // An old state left where it is as the store stops the run: it is not
  // cleared away as a leftover.
  std::vector<std::string> kept;
  if (!recoverAt(site, kept)) throw StoreElsewhereError(kept.front());
  // What could not be removed there is set aside, or stops the run; an old
  // state that the program did not make (a clerk's copy of old data) stays
  // where it is, and is in the way only of a swap that needs its name.
  clearLeftover(site, site.nameOf("-nova"), notes_);
  removeOwnQuietly(site, site.nameOf("-stara"));
  // The staging folder is made by this run, held by its descriptor and
  // private until it is swapped in; whatever stands under its name (put
  // there by another user since it was cleared away) stops the run. It
  // holds the program's mark from the moment it is made.
  try {
    held_ = std::make_unique<platform::HeldFolder>(
        site.holder, site.nameOf("-nova"), [](int folder) { (void)markFolder(folder); }, kStagingMode);
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  // What was made of a copy that fails (a refused link, a full disk) goes
  // with it.
  try {
    // The store, opened through the folder that holds it and never through
    // a link: the one that commit() swaps out is this one.
    const platform::Descriptor data(::openat(site.fd(), name_.c_str(), kFolderBelow));
    // What the run makes there takes the group and rights of the data folder
    // (of the folder that holds it, for a first data folder), so that the
    // store stays every member's whoever imports, whatever the umask.
    if (!data.isOpen()) {
      if (errno == ENOENT) {  // a first store
        struct stat holder {};
        if (::fstat(site.fd(), &holder) == 0) {
          held_->shareLike(platform::sharingOf(holder));
          (void)markFolder(held_->fd(), platform::sharingOf(holder));
        }
        return;
      }
      const struct stat standing = statusAt(site.fd(), name_);
      if (standing.st_mode != 0 && !S_ISDIR(standing.st_mode)) throw StagingError(replacedDataText(standing));
      cannotList(data_);
    }
    if (::fstat(data.fd(), &dataStatus_) != 0) cannotList(data_);
    held_->shareLike(platform::sharingOf(dataStatus_));
    (void)markFolder(held_->fd(), platform::sharingOf(dataStatus_));
    const platform::Location to = here();
    if (start == Start::Copy) {
      cloneTree(data.fd(), data_, to);
      return;
    }
    // A new database keeps the folder's own files and folders, without the
    // tables, the territories and what described the old database.
    for (const StoreEntry& e : entriesOf(data.fd(), data_)) {
      if (e.folder && !platform::isDigits(e.name)) {
        const platform::Descriptor below(openStoreFolder(data.fd(), e.name, data_ / e.name));
        makeFolder(to / e.name, below.fd());
        cloneTree(below.fd(), data_ / e.name, to / e.name);
      }
      if (!e.folder && !replacedByNewDatabase(e.name)) linkOrCopy(data.fd(), e.name, data_ / e.name, to / e.name);
    }
  } catch (...) {
    (void)held_->remove(kProgramMark);
    throw;
  }
}

platform::Location StagedStore::here() const { return held_->folder().here(); }

std::string StagedStore::replacedDataText(const struct stat& standing) const {
  if (standing.st_mode == 0)
    return "Adresář " + data_.string() +
           " byl během importu přejmenován nebo odstraněn.\r\nNová data proto do databáze nepřešla.";
  return "Adresář " + data_.string() + " byl během importu nahrazen: na jeho místě je nyní " +
         platform::standingText(standing) +
         ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.";
}

StagedStore::~StagedStore() {
  if (!committed_ && held_) (void)held_->remove(kProgramMark);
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

SwapHook swapHook = nullptr;

// Takes the step `step` of the swap: `rename` runs unless the test hook
// refuses it (errno then says why, as the system would).
template <typename Rename>
bool swapStep(SwapStep step, Rename rename) {
  if (swapHook)
    if (const int refused = swapHook(step)) {
      errno = refused;
      return false;
    }
  return rename();
}

}  // namespace

SwapHook setSwapHook(SwapHook hook) { return std::exchange(swapHook, hook); }

void StagedStore::commit() {
  platform::HeldFolder& held = *held_;
  // Every file was written beside its name and renamed in; each file and
  // folder of the staging folder is made durable before the swap, which is
  // the last step, so that a power cut never leaves a store of empty files.
  // It is synced through its descriptor: a link put in its place leads the
  // sync nowhere.
  try {
    platform::syncFolderTree(here());
  } catch (const StagingError&) {
    throw;
  } catch (const platform::FileError& e) {
    throw StagingError(e.what());
  }
  const int root = held.holderFd();
  const std::string dataName = name_, stagingName = held.name(), retiredName = name_ + "-stara";
  const fs::path retired = data_.parent_path() / retiredName;
  auto swappedAway = [this](const struct stat& standing) {
    const std::string moved =
        "Adresář " + staging_.string() + ", ve kterém import připravil nová data, byl během importu přejmenován";
    if (standing.st_mode == 0) return StagingError(moved + ".\r\nNová data proto do databáze nepřešla.");
    return StagingError(moved + "; na jeho místě je nyní " + platform::standingText(standing) +
                        ".\r\nNová data proto do databáze nepřešla; co na jeho místě stojí, program nezměnil.");
  };
  // Beside the data folder, through the descriptor of the folder that
  // holds both.
  auto site = [&] { return Site{held.holder(), name_, data_}; };
  auto dataHoldsNewState = [&] { return held.is(statusAt(root, dataName)); };
  // Why the data folder cannot be replaced (the system's error number of
  // the step refused, `target` the name it was to take): what stands there,
  // or the missing right.
  auto cannotReplace = [&](int error, const std::string& target) {
    const struct stat standing = statusAt(root, target);
    std::string why;
    if ((error == EEXIST || error == ENOTEMPTY) && standing.st_mode != 0)
      why = target == dataName ? "během výměny se na jeho místě objevil " + platform::standingText(standing)
                               : "na místě adresáře " + (data_.parent_path() / target).string() + " stojí " +
                                     platform::standingText(standing);
    else
      why = platform::failureReason(platform::FileAction::Remove, data_, error);
    return "Adresář " + data_.string() + " nelze nahradit novými daty: " + why + ".";
  };
  // The old store, renamed away to `retired`, comes back under the data
  // folder's name, and `failure` is said; where it cannot come back, the
  // run says where it is.
  auto putBack = [&](const std::string& failure) {
    if (renameAway(root, retiredName, dataName)) throw StagingError(failure);
    throw StoreElsewhereError(failure + "\r\nDatabáze (bez nových dat) je nyní v adresáři " + retired.string() +
                              "; co stojí na místě adresáře " + data_.string() + ", program nezměnil. " +
                              putBackLater(data_));
  };

  // The old data folder, held by its descriptor while it is swapped out: the
  // one the run copied, or nothing when there was none.
  const platform::Descriptor old(::openat(root, dataName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat oldStatus {};
  if (!old.isOpen() && errno != ENOENT) {
    const int error = errno;
    const struct stat standing = statusAt(root, dataName);
    if (standing.st_mode != 0 && !S_ISDIR(standing.st_mode)) throw StagingError(replacedDataText(standing));
    throw StagingError(cannotReplace(error, dataName));
  }
  if (old.isOpen() && ::fstat(old.fd(), &oldStatus) != 0) throw StagingError(cannotReplace(errno, dataName));
  if ((old.isOpen() || dataStatus_.st_mode != 0) && !sameEntry(oldStatus, dataStatus_))
    throw StagingError(replacedDataText(statusAt(root, dataName)));
  // The new data folder takes the mode and group of the one it replaces (a
  // group the user is not in stays the user's own); a first data folder
  // those that the folder that holds it gives (platform::Sharing).
  if (old.isOpen()) {
    (void)::fchown(held.fd(), static_cast<uid_t>(-1), oldStatus.st_gid);
    (void)::fchmod(held.fd(), oldStatus.st_mode & 07777);
  } else if (held.sharing()) {
    platform::giveShared(held.fd(), *held.sharing(), true);
  }
  // The store swapped out holds the program's mark, so that what a cut run
  // leaves of it is told from a folder of a user's own; one that holds none
  // (made otherwise) or one copied with another folder's files gets it now.
  // The store to be swapped out holds the program's mark before it goes, so
  // that whatever a cut run leaves of it is told from a folder of a user's
  // own (a data folder made otherwise, or restored from a copy, holds none
  // that names it).
  if (old.isOpen() && !markedByProgram(old.fd())) (void)markFolder(old.fd(), platform::sharingOf(oldStatus));
  struct stat standing {};
  if (!held.inPlace(&standing)) throw swappedAway(standing);

  // The swap itself is made durable before the run reports success.
  auto swapped = [&] {
    committed_ = true;
    try {
      platform::syncFolder(root, data_.parent_path());
    } catch (const platform::FileError& e) {
      notes_.push_back(std::string(e.what()) + "\r\nNová data jsou v databázi, ale nemusí přečkat výpadek napájení.");
    }
  };
  // The old state that this run swapped out (`name` in the root) is the
  // program's, whoever imported it: removed through its descriptor, or set
  // aside while its name still leads to it.
  auto oldStateAway = [&](const std::string& name) {
    const fs::path shown = data_.parent_path() / name;
    const auto failure = platform::removeOpenTree(root, name, old.fd(), shown, kProgramMark);
    if (failure) (void)markFolder(old.fd());
    if (failure && sameEntry(statusAt(root, name), oldStatus))
      notes_.push_back(setAside(site(), name, "Starý stav databáze v adresáři " + shown.string(), *failure));
  };
  // What another user put under the staging folder's name between the look
  // and the rename never stays in place of the data folder: it goes back,
  // and the run says what it is.
  auto swappedMeanwhile = [&] { return swappedAway(statusAt(root, stagingName)); };
  auto renameIn = [&] {
    return swapStep(SwapStep::RenameIn, [&] { return renameAway(root, stagingName, dataName); });
  };

  if (!old.isOpen()) {
    if (!renameIn()) throw StagingError("Adresář " + data_.string() + " nelze vytvořit.");
    if (!dataHoldsNewState()) {
      (void)renameAway(root, dataName, stagingName);
      throw swappedMeanwhile();
    }
    swapped();
    return;
  }
  if (swapStep(SwapStep::Exchange, [&] {
        return ::renameat2(root, stagingName.c_str(), root, dataName.c_str(), RENAME_EXCHANGE) == 0;
      })) {
    if (!dataHoldsNewState()) {
      (void)::renameat2(root, stagingName.c_str(), root, dataName.c_str(), RENAME_EXCHANGE);
      throw swappedMeanwhile();
    }
    swapped();
    oldStateAway(stagingName);
    return;
  }
  // A file system without the exchange: the store is renamed away and the
  // staging folder renamed in (recoverStagedStore() completes a swap cut
  // between the two). Whatever another user puts under the data folder's
  // name in between, the old store comes back under it, or the run says
  // where it is.
  clearLeftover(site(), retiredName, notes_);
  if (!swapStep(SwapStep::RenameAway, [&] { return renameAway(root, dataName, retiredName); }))
    throw StagingError(cannotReplace(errno, retiredName));
  if (!renameIn()) putBack(cannotReplace(errno, dataName));
  if (!dataHoldsNewState()) {
    // What stood under the staging folder's name goes back there.
    if (!renameAway(root, dataName, stagingName)) putBack(cannotReplace(EEXIST, dataName));
    putBack(swappedMeanwhile().what());
  }
  swapped();
  oldStateAway(retiredName);
}

}  // namespace velan::store
