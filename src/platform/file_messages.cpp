#include "platform/file_messages.h"
#include "platform/file_error.h"
#include "platform/own_files.h"
#include "platform/removal.h"
#include "platform/resolve.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velan::platform {

std::string missingFileText(const Location& at) {
  const fs::path p = at.path();
  if (p.empty()) return kNoFileGiven;
  struct stat st {};
  // Below an open folder, as the folder holds it.
  const bool there = statusOf(at, st);
  // A file in a folder that the user may not enter is there all the same.
  if (!there && (errno == EACCES || errno == EPERM)) return cannotOpenText(at, errno);
  if (there && S_ISLNK(st.st_mode)) {
    const std::string lead = "Soubor " + p.string() + " je symbolický odkaz, který nevede k souboru";
    struct stat target {};
    std::error_code ec;
    const fs::path leads = fs::canonical(p, ec);
    if (ec || ::stat(p.c_str(), &target) != 0) return lead + " (vede nikam nebo v kruhu).";
    return lead + ": vede k " + leads.string() + ", a tam je " +
           kindText(target.st_mode) + ".";
  }
  if (there && !S_ISREG(st.st_mode))
    return "Místo souboru " + p.string() + " je " + kindText(st.st_mode) + "; není to obyčejný soubor.";
  return "Soubor " + p.string() + " neexistuje.";
}

const char* kindText(mode_t mode) {
  return S_ISREG(mode)                      ? "soubor"
         : S_ISDIR(mode)                    ? "adresář"
         : S_ISFIFO(mode)                   ? "pojmenovaná roura"
         : S_ISSOCK(mode)                   ? "soket"
         : (S_ISCHR(mode) || S_ISBLK(mode)) ? "zařízení"
         : S_ISLNK(mode)                    ? "symbolický odkaz"
                                            : "zvláštní soubor";
}

std::string cannotReadText(const Location& p) { return "Soubor " + p.string() + " nelze přečíst."; }

std::string cannotOpenText(const Location& p, int error) {
  if (error == EACCES || error == EPERM || error == EMFILE || error == ENFILE)
    return "Soubor " + p.string() + " nelze otevřít: " + failureReason(FileAction::Read, p, error) + ".";
  return "Soubor " + p.string() + " nelze otevřít.";
}
bool folderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

std::string cannotWriteText(const Location& p, int error) {
  if (error == ENOSPC || error == EDQUOT)
    return "Soubor " + p.string() + " nelze zapsat: na disku není dost místa.";
  // A file is made and renamed in by its folder's leave: which folder
  // refused, and why.
  if (folderRefused(error))
    return "Soubor " + p.string() + " nelze zapsat: " + failureReason(FileAction::Remove, p, error) + ".";
  return "Soubor " + p.string() + " nelze zapsat.";
}

void throwCannotWrite(const Location& p, int error) {
  if (folderRefused(error)) throw FolderError(cannotWriteText(p, error));
  throw FileError(cannotWriteText(p, error));
}

namespace {

// "rwxr-s---" of a mode, as a listing shows it.
std::string rightsText(mode_t mode) {
  std::string r = "---------";
  const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  for (int i = 0; i < 9; ++i)
    if (mode & bits[i]) r[static_cast<std::size_t>(i)] = "rwx"[i % 3];
  if (mode & S_ISUID) r[2] = (mode & S_IXUSR) ? 's' : 'S';
  if (mode & S_ISGID) r[5] = (mode & S_IXGRP) ? 's' : 'S';
  if (mode & S_ISVTX) r[8] = (mode & S_IXOTH) ? 't' : 'T';
  return r;
}

// Whether the user the program runs as is denied `right` (R_OK, W_OK, X_OK)
// to the entry `p`, as the file system judges it.
bool denied(const fs::path& p, int right) {
  return ::faccessat(AT_FDCWD, p.c_str(), right, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

// The first folder on the way to `p` (not `p` itself) that the user may not
// enter, said with its owner.
std::optional<std::string> closedOnTheWay(const fs::path& p) {
  fs::path at;
  for (const fs::path& part : p.parent_path()) {
    at /= part;
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    if (denied(at, X_OK)) return "chybí právo vstupu do adresáře " + at.string() + " " + ownerText(st);
  }
  return std::nullopt;
}

}  // namespace

namespace {
// The name that the system's users or groups give an id, or "č. N".
template <typename Entry, typename Id>
std::string nameOf(Id id, int (*lookup)(Id, Entry*, char*, std::size_t, Entry**), char* Entry::*name) {
  Entry entry{};
  Entry* found = nullptr;
  std::vector<char> buffer(16384);
  if (lookup(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->*name) return found->*name;
  return "č. " + std::to_string(id);
}
}  // namespace

std::string userName(uid_t uid) { return nameOf(uid, ::getpwuid_r, &passwd::pw_name); }

std::string groupName(gid_t gid) { return nameOf(gid, ::getgrgid_r, &group::gr_name); }

std::string ownerText(const struct stat& status) {
  return "(vlastník " + userName(status.st_uid) + ", skupina " + groupName(status.st_gid) + ", práva " +
         rightsText(status.st_mode) + ")";
}

namespace {
// The right to the entry `entry` of the open folder `at` (the folder itself
// for "") that the user the program runs as lacks to `want` (R_OK, W_OK,
// X_OK in the order given), said with whose it is ("chybí právo zápisu do
// adresáře X (vlastník ...)"); nullopt when none is lacking.
std::optional<std::string> folderRightLacking(int at, const std::string& entry, const fs::path& shown,
                                              std::initializer_list<int> want) {
  // The open folder itself is judged without a look-up of "." in it (which
  // needs the right to enter it).
  const int flags = entry.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
  struct stat st {};
  if (::fstatat(at, entry.c_str(), &st, flags) != 0) return std::nullopt;
  for (const int right : want) {
    if (::faccessat(at, entry.c_str(), right, AT_EACCESS | flags) == 0 || (errno != EACCES && errno != EPERM)) continue;
    const char* lacking = right == R_OK   ? "čtení adresáře "
                          : right == W_OK ? "zápisu do adresáře "
                                          : "vstupu do adresáře ";
    return std::string("chybí právo ") + lacking + shown.string() + " " + ownerText(st);
  }
  return std::nullopt;
}

// How the entry `at` and the folder that holds it stand: below an open
// folder, judged through that folder as the program holds it (wherever its
// path leads by now; a folder removed meanwhile is not there); a plain path,
// or an open folder itself, by its path.
struct Standing {
  bool byDescriptor = false;
  // Below an open folder: the folder that holds the entry, as it is held,
  // and the entry's name there; `at` -1 where that folder cannot be reached.
  Place held;
  bool folderThere = false;
  struct stat folder {};
  bool there = false;
  struct stat entry {};
};
Standing standingOf(const Location& at) {
  Standing s;
  if (at.anchored() && !at.relative().empty()) {
    s.byDescriptor = true;
    s.held = placeOf(at);
    s.folderThere = s.held.at >= 0 && ::fstat(s.held.at, &s.folder) == 0 && S_ISDIR(s.folder.st_mode) &&
                    s.folder.st_nlink > 0;
    s.there = s.folderThere && ::fstatat(s.held.at, s.held.name.c_str(), &s.entry, AT_SYMLINK_NOFOLLOW) == 0;
    return s;
  }
  const fs::path p = at.path();
  const fs::path folder = p.parent_path();
  s.folderThere = ::stat(folder.empty() ? "." : folder.c_str(), &s.folder) == 0 && S_ISDIR(s.folder.st_mode);
  s.there = ::lstat(p.c_str(), &s.entry) == 0;
  return s;
}

// The first folder on the way from the open folder of `at` to its entry
// that the user may not enter, said with its owner: judged through the
// folders as they are held, each opened through the one before it, never
// through a link.
std::optional<std::string> closedBelow(const Location& at) {
  const fs::path relative = at.relative();
  Descriptor step;
  int folder = at.base().fd();
  fs::path shown = at.base().path();
  for (const fs::path& part : relative.parent_path()) {
    shown /= part;
    struct stat st {};
    if (::fstatat(folder, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    if (::faccessat(folder, part.c_str(), X_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno == EACCES || errno == EPERM))
      return "chybí právo vstupu do adresáře " + shown.string() + " " + ownerText(st);
    Descriptor next(::openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.isOpen()) return std::nullopt;
    step = std::move(next);
    folder = step.fd();
  }
  return std::nullopt;
}

// The right that the file system denies the user for `action` on `at`,
// said with the entry that denies it and its owner; nullopt when the user's
// rights deny nothing. Below an open folder, the entry and the folder that
// holds it are judged as the program holds them (Standing).
std::optional<std::string> deniedRight(FileAction action, const Location& at) {
  const fs::path p = at.path();
  // An open folder itself, listed: judged through its descriptor.
  if (action == FileAction::List && at.anchored() && at.relative().empty())
    return folderRightLacking(at.base().fd(), "", p, {R_OK, X_OK});
  const Standing standing = standingOf(at);
  if (!standing.byDescriptor) {
    if (auto closed = closedOnTheWay(p)) return closed;
  } else if (standing.held.at < 0) {
    if (auto closed = closedBelow(at)) return closed;
  } else if (auto closed = folderRightLacking(standing.held.at, "", p.parent_path(), {X_OK})) {
    // The folder that holds the entry, which may be held without the right
    // to enter it.
    return closed;
  }
  const bool there = standing.there;
  const struct stat& st = standing.entry;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  auto lacks = [&](int right) {
    if (!standing.byDescriptor) return denied(p, right);
    return ::faccessat(standing.held.at, standing.held.name.c_str(), right, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
           (errno == EACCES || errno == EPERM);
  };
  switch (action) {
    case FileAction::Read:
      if (there && lacks(R_OK)) return "chybí právo čtení souboru " + p.string() + " " + ownerText(st);
      break;
    case FileAction::List:
      if (there && lacks(R_OK)) return "chybí právo čtení adresáře " + p.string() + " " + ownerText(st);
      if (there && lacks(X_OK)) return "chybí právo vstupu do adresáře " + p.string() + " " + ownerText(st);
      break;
    case FileAction::Open:
      if (there) {
        if (lacks(W_OK)) return "chybí právo zápisu do souboru " + p.string() + " " + ownerText(st);
        break;
      }
      [[fallthrough]];
    case FileAction::Remove:
      if (!standing.folderThere) break;
      if (standing.byDescriptor) {
        if (auto lacking = folderRightLacking(standing.held.at, "", folder, {W_OK})) return lacking;
      } else if (denied(folder, W_OK)) {
        return "chybí právo zápisu do adresáře " + folder.string() + " " + ownerText(standing.folder);
      }
      if (action == FileAction::Remove && there && stickyKeepsFrom(standing.folder, st))
        return stickyRefusalText(p, st, folder, standing.folder);
      break;
  }
  return std::nullopt;
}

// What is missing where the system says that an entry or a folder on the
// way to it is not there (ENOENT, ENOTDIR): the folder that holds `p`,
// where that is missing or no folder; else `p` itself, where it is not
// there; but a file to be made that is not there, where its folder is, is
// one that the folder takes none of (a file system of the kernel's own, as
// /proc). A folder that is there is never said not to exist.
std::string missingReason(FileAction action, const Location& at, int error) {
  const fs::path p = at.path();
  const fs::path folder = p.parent_path();
  const Standing standing = standingOf(at);
  if (!standing.folderThere) return "adresář " + folder.string() + " neexistuje";
  const bool there = standing.there;
  const struct stat& st = standing.entry;
  switch (action) {
    case FileAction::List:
      if (!there) return "adresář " + p.string() + " neexistuje";
      if (!S_ISDIR(st.st_mode)) return p.string() + " není adresář";
      break;
    case FileAction::Read:
      if (!there) return "soubor " + p.string() + " neexistuje";
      break;
    case FileAction::Open:
      if (!there) return "adresář " + folder.string() + " nedovoluje zakládat soubory";
      break;
    case FileAction::Remove:
      if (!there) return p.string() + " neexistuje";
      break;
  }
  return "chyba systému č. " + std::to_string(error);
}
}  // namespace

std::optional<std::string> rightLackingOn(const Folder& folder, std::initializer_list<int> want) {
  return folderRightLacking(folder.fd(), "", folder.path(), want);
}

bool stickyKeepsFrom(const struct stat& folder, const struct stat& entry) {
  return (folder.st_mode & S_ISVTX) && ::geteuid() != 0 && !ownedBySelf(entry) && folder.st_uid != ::geteuid();
}

std::string stickyRefusalText(const fs::path& entry, const struct stat& status, const fs::path& folder,
                              const struct stat& held) {
  return "chybí právo přejmenovat nebo odstranit " + entry.string() + " " + ownerText(status) + ": adresář " +
         folder.string() + " " + ownerText(held) +
         " má bit sticky, takže cizí položky v něm smí přejmenovat nebo odstranit jen jejich vlastník, "
         "vlastník adresáře nebo správce";
}

namespace {
// The program holds as many files open as it may.
std::string tooManyOpenFiles() {
  rlimit most {};
  const bool known = ::getrlimit(RLIMIT_NOFILE, &most) == 0 && most.rlim_cur != RLIM_INFINITY;
  return std::string("program má otevřeno příliš mnoho souborů najednou") +
         (known ? " (smí jich mít nejvýše " + std::to_string(most.rlim_cur) + ")" : "");
}
}  // namespace

std::string failureReason(FileAction action, const Location& at, int error) {
  const fs::path p = at.path();
  const std::string folder = p.parent_path().string();
  switch (error) {
    case EACCES:
    case EPERM: {
      if (auto why = deniedRight(action, at)) return *why;
      if (action == FileAction::List) return "chybí právo čtení adresáře " + p.string();
      if (action == FileAction::Read) return "chybí právo čtení souboru " + p.string();
      struct stat st {};
      if (action == FileAction::Open && statusOf(at, st))
        return "chybí právo zápisu do souboru " + p.string();
      return "chybí právo zápisu do adresáře " + folder;
    }
    case ENOSPC:
    case EDQUOT: return "na disku není dost místa";
    case EROFS: return "disk je připojen jen pro čtení";
    case ELOOP: return "je to symbolický odkaz";
    case EISDIR: return "je to adresář";
    case ENXIO: return "není to obyčejný soubor";
    case ENOENT:
    case ENOTDIR: return missingReason(action, at, error);
    case EBUSY: return "je právě používán";
    case ENAMETOOLONG: return "cesta je příliš dlouhá";
    case EMFILE: return tooManyOpenFiles();
    case ENFILE: return "v systému je otevřeno příliš mnoho souborů najednou";
    case ENOLCK:
      return "systém souborů, na kterém je adresář " + folder +
             ", nepodporuje zámky souborů (bývá to síťový disk připojený bez zamykání)";
    case EINVAL:
      // ".." names the folder above, not an entry of a folder.
      if (p.filename() == "..") return kEndsInTwoDots;
      return "chyba systému č. " + std::to_string(error);
    default: return "chyba systému č. " + std::to_string(error);
  }
}

std::string whyFileNotMade(const fs::path& file) {
  const Location shown(file);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const Descriptor held(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!held.isOpen()) return failureReason(FileAction::Open, shown, errno);
  const std::string name = file.filename().string();
  struct stat st {};
  if (name.empty()) return failureReason(FileAction::Open, shown, EISDIR);
  if (::fstatat(held.fd(), name.c_str(), &st, 0) == 0) {
    if (S_ISDIR(st.st_mode)) return failureReason(FileAction::Open, shown, EISDIR);
    if (::faccessat(held.fd(), name.c_str(), W_OK, AT_EACCESS) != 0) return failureReason(FileAction::Open, shown, errno);
    return {};
  }
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return failureReason(FileAction::Open, shown, errno);
  return {};
}

std::string linkRefusedText(std::string_view lead, const Location& link, std::string_view rule) {
  return std::string(lead) + " symbolický odkaz " + link.string() + ".\r\n" + std::string(rule) +
         "; odkaz odstraňte (nebo jej nahraďte souborem, na který ukazuje).";
}

namespace {
constexpr const char* kNoWritesThroughLinks = "Program do svých souborů přes odkazy nezapisuje";
}

std::string linkNotWrittenText(const Location& link) {
  return linkRefusedText("Místo souboru je", link, kNoWritesThroughLinks);
}

std::string hardLinkNotWrittenText(const Location& file) {
  return "Místo souboru je pevný odkaz " + file.string() + " (soubor má i jiné jméno).\r\n" + kNoWritesThroughLinks +
         "; odkaz odstraňte (soubor pod svým jiným jménem zůstane).";
}

std::string removalReason(const RemovalFailure& failure) {
  if (failure.foreign) {
    const mode_t mode = failure.status.st_mode;
    if ((S_ISDIR(mode) || S_ISREG(mode)) && !ownedBySelf(failure.status))
      return "patří jinému uživateli (" + userName(failure.status.st_uid) + ")";
    return std::string("je to ") + kindText(mode);
  }
  return failureReason(failure.listing ? FileAction::List : FileAction::Remove, Location(failure.entry), failure.error);
}

namespace {
// Who may remove the entry `p` (its status `standing`) from its folder: in
// a folder with the sticky bit, another user's entry only its owner (or the
// administrator); else whoever the folder's rights allow. The folder is
// judged as the program holds it (below an open folder, through its
// descriptor), not by its path.
std::string whoMayRemove(const Location& p, const struct stat& standing, bool capital) {
  const Location holder = p.parent_path();
  struct stat folder {};
  const bool held = holder.anchored() && holder.relative().empty()
                        ? ::fstat(holder.base().fd(), &folder) == 0
                        : statusOf(holder.empty() ? Location(".") : holder, folder);
  if (held && stickyKeepsFrom(folder, standing))
    return std::string(capital ? "Odstranit" : "odstranit") + " jej může jen uživatel " +
           userName(standing.st_uid) + " (nebo správce).";
  return std::string(capital ? "Odstraňte" : "odstraňte") +
         " jej jako uživatel, který k tomu má právo (nebo jako správce).";
}

// Whether the user may look into the folder `p` (read and enter it),
// judged through the folder that holds it.
bool mayLookInto(const Location& p) {
  const Place place = placeOf(p);
  return place.error == 0 && ::faccessat(place.at, place.name.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string removalRefused(const Location& p, int error) {
  if (error != EACCES && error != EPERM) return failureReason(FileAction::Remove, p, error);
  if (auto why = deniedRight(FileAction::Remove, p)) return *why;
  struct stat file {};
  if (!statusOf(p, file)) file = {};
  return "chybí právo odstranit soubor " + p.string() + " " + ownerText(file);
}

std::string inTheWayText(const Location& p, const struct stat& standing) {
  const RemovalFailure foreign{p.path(), 0, false, true, standing};
  // A folder of another user's that may not be looked into: whether the
  // program made it cannot be told.
  if (S_ISDIR(standing.st_mode) && !ownedBySelf(standing) && !mayLookInto(p))
    return "Importu stojí v cestě " + p.string() + ": adresář uživatele " + userName(standing.st_uid) +
           ", do kterého nelze nahlédnout, takže program nepozná, zda jej vytvořil, a proto jej neodstraní.\r\n" +
           whoMayRemove(p, standing, true);
  return "Importu stojí v cestě " + p.string() + ": program jej nevytvořil (" + removalReason(foreign) +
         "), a proto jej neodstraní.\r\n" + whoMayRemove(p, standing, true);
}

std::string standingText(const struct stat& standing) {
  const mode_t mode = standing.st_mode;
  const std::string kind = kindText(mode);
  if (!S_ISDIR(mode) && !S_ISREG(mode) && !S_ISLNK(mode)) return kind;
  if (!ownedBySelf(standing)) return kind + ", který patří jinému uživateli (" + userName(standing.st_uid) + ")";
  return S_ISDIR(mode) ? "jiný adresář" : kind;
}

std::string replacedFolderText(const Location& p, const struct stat& standing) {
  if (ownedBySelf(standing))
    return "Adresář " + p.string() + ", který import právě vytvořil, byl mezitím nahrazen: na jeho místě je nyní " +
           standingText(standing) + ".\r\nProgram jej nezměnil ani neodstraní; odstraňte jej jako uživatel, který k "
           "tomu má právo (nebo jako správce).";
  return "Adresář " + p.string() + ", který import právě vytvořil, mezitím nahradil jiný uživatel: na jeho místě je "
         "nyní " + standingText(standing) + ".\r\nProgram jej nezměnil ani neodstraní; " +
         whoMayRemove(p, standing, false);
}

std::string folderNotMadeText(const Location& p, int error) {
  // A folder it may not be made in is named with whose it is.
  if (error == EACCES || error == EPERM || error == EMFILE || error == ENFILE || error == ENOENT)
    return "Adresář " + p.string() + " nelze vytvořit: " + failureReason(FileAction::Open, p, error) + ".";
  return "Adresář " + p.string() + " nelze vytvořit" +
         (error == ENOSPC || error == EDQUOT ? ": na disku není dost místa." : ".");
}

std::string linkNotReadText(const Location& link) {
  return linkRefusedText("Místo souboru je", link, "Program své soubory přes odkazy nečte");
}

}  // namespace velan::platform
