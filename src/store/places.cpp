#include "store/places.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_messages.h"
#include "platform/links.h"
#include "platform/resolve.h"
#include "platform/sharing.h"
#include "platform/text.h"
#include "store/marks.h"
#include "store/store_layout.h"

namespace velan::store {

namespace {

constexpr const char* kProgramFolderRule =
    "Program otevírá svůj adresář přes symbolický odkaz jen tehdy, když odkaz (i každý další na cestě k němu) patří "
    "uživateli, který program spouští, nebo správci systému (root).";
constexpr const char* kRootRule =
    "Program pracuje s datovým adresářem přes symbolický odkaz jen tehdy, když odkaz (i každý další na cestě k "
    "němu) patří uživateli, který program spouští, nebo správci systému (root).";
constexpr const char* kDataRule =
    "Program pracuje s databází přes symbolický odkaz jen tehdy, když odkaz (i každý další na cestě k ní) patří "
    "uživateli, který program spouští, nebo správci systému (root).";
constexpr const char* kOwnRule =
    "Program ukládá své pracovní soubory přes symbolický odkaz jen tehdy, když odkaz (i každý další na cestě) patří "
    "uživateli, který program spouští, nebo správci systému (root).";

// Whether a folder (its status) is the user's own and no one else may
// write it.
bool privateToUser(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A name for the local copies of one data root: its path, hashed.
std::string rootKey(const fs::path& root) {
  std::uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : root.lexically_normal().generic_string()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// A folder of the user's own that the program could not make (its folder
// does not take it): said with the variable that names where it is made.
class FolderNotMade : public platform::FileError {
 public:
  using platform::FileError::FileError;
};

// The folder `name` of the open folder `holder` as a private folder of the
// user's own: made (0700) where nothing stands, reached through the user's
// or root's links only, refused when it is not a folder of the user's; one
// that others may enter or write is made private. Not `strict`: a folder
// that stands there is taken as it is (the program folder's own "data",
// which outside server mode is the store's).
platform::Folder ownFolderIn(const platform::Folder& holder, const std::string& name, bool strict = true) {
  const fs::path shown = holder.path() / name;
  struct stat standing {};
  if (::fstatat(holder.fd(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT)
      throw platform::FileError("Adresář " + shown.string() + " nelze otevřít: " +
                                platform::failureReason(platform::FileAction::List, holder / name, errno) + ".");
    platform::tellFolderObserver(shown, platform::FolderStep::AboutToMake);
    if (::mkdirat(holder.fd(), name.c_str(), 0700) != 0 && errno != EEXIST)
      throw FolderNotMade(platform::folderNotMadeText(holder / name, errno));
    platform::tellFolderObserver(shown, platform::FolderStep::Made);
  }
  const platform::LinkEnd end = platform::followOwnLinks(holder, name);
  platform::FolderAtEnd at = platform::openFolderAtEnd(end);
  const std::string lead = "Adresář " + shown.string() + " nelze otevřít: ";
  switch (at.failure) {
    using Failure = platform::FolderAtEnd::Failure;
    case Failure::None: break;
    case Failure::ForeignLink:
      throw platform::FileError(platform::foreignLinkText("Adresář", shown, end.shown, end.status, kOwnRule));
    case Failure::Way: throw platform::FileError(lead + platform::wayFailureReason(end) + ".");
    case Failure::Missing:
      throw platform::FileError(lead + platform::failureReason(platform::FileAction::List, platform::Location(end.shown), ENOENT) + ".");
    case Failure::NoFolder:
      throw platform::FileError(lead + "místo adresáře je " +
                                platform::kindText(at.status.st_mode) + ".");
    case Failure::Refused:
      throw platform::FileError(lead + platform::failureReason(platform::FileAction::List, platform::Location(end.shown), at.error) + ".");
  }
  platform::Descriptor fd = std::move(at.fd);
  const struct stat& st = at.status;
  if (!strict) return platform::Folder(std::move(fd), shown);
  if (st.st_uid != ::geteuid())
    throw platform::FileError("Adresář " + shown.string() + " " + platform::ownerText(st) +
                              " nepatří uživateli, který program spouští; program do něj své pracovní soubory "
                              "neukládá.\r\nOdstraňte jej (nebo jej přejmenujte) jako uživatel, který k tomu má "
                              "právo (nebo jako správce).");
  // What the program keeps there is the user's alone.
  if ((st.st_mode & 07777) != 0700) (void)::fchmod(fd.fd(), 0700);
  return platform::Folder(std::move(fd), shown);
}

// The folder `p` (absolute), made where it or a folder on the way is
// missing (each made private in the one that holds it), reached through the
// user's or root's links only.
platform::Folder ownFolderAt(const fs::path& p, int depth = 0) {
  platform::LinkEnd end = platform::followOwnLinks(p);
  if (end.foreign) throw platform::FileError(platform::foreignLinkText("Adresář", p, end.shown, end.status, kOwnRule));
  const bool missing = (end.error == ENOENT) || (end.error == 0 && end.status.st_mode == 0);
  if (missing && depth < 16 && p.has_parent_path() && p.parent_path() != p) {
    const platform::Folder holder = ownFolderAt(p.parent_path(), depth + 1);
    return ownFolderIn(holder, p.filename().string());
  }
  return platform::openFolderByOwnLinks(p, kOwnRule, false);
}

}  // namespace

namespace {

// What a user without the folder that the program keeps its files in is
// told to do: set the variable that names it, or unset it (`OrUnset`),
// or have a home (`NoHome`), or set HOME to the home (`OrHome`).
enum class Advice { OrUnset, NoHome, OrHome };
std::string setVariableAdvice(const char* variable, const fs::path& fallback, Advice advice) {
  std::string text = std::string("Nastavte proměnnou prostředí ") + variable +
                     " na úplnou cestu k adresáři, který vám patří";
  switch (advice) {
    case Advice::NoHome:
      return text + ", nebo požádejte správce systému, aby vašemu účtu založil domovský adresář.";
    case Advice::OrHome:
      return text + ", nebo proměnnou prostředí HOME na úplnou cestu k vašemu domovskému adresáři.";
    case Advice::OrUnset: break;
  }
  return text + ", nebo ji zrušte (program pak použije adresář " + fallback.string() + " ve vašem domovském adresáři).";
}

// Whether `p` (its links followed) is missing or no folder, and what stands
// there when it is no folder (a zero st_mode when nothing does).
bool noFolderAt(const fs::path& p, struct stat& standing) {
  standing = {};
  if (::stat(p.c_str(), &standing) == 0) return !S_ISDIR(standing.st_mode);
  standing = {};
  return errno == ENOENT || errno == ENOTDIR;
}

// Whose account the program runs as: its name and home folder where the
// system knows it (`known`).
struct Account {
  bool known = false;
  std::string name;
  fs::path home;
};
Account accountOfUser() {
  Account account;
  std::vector<char> buffer(16384);
  passwd entry{}, *found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return account;
  account.known = true;
  account.name = found->pw_name ? found->pw_name : "";
  if (found->pw_dir) account.home = found->pw_dir;
  return account;
}

}  // namespace

platform::Folder userFolder(const char* variable, const fs::path& fallback, const std::string& name) {
  auto plain = [](fs::path p) {
    p = p.lexically_normal();
    while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
    return p;
  };
  struct stat standing {};
  if (const char* v = std::getenv(variable); v && v[0] == '/') {
    // The folder the variable names is made where it is missing (as the
    // user's own, private); where it cannot be, or the program's folder
    // cannot be made in it (a file system of the kernel's own, as /proc, a
    // folder the user may not write, as /), the variable is named.
    const fs::path base = plain(v);
    const bool missing = noFolderAt(base, standing);
    const std::string lead = "Adresář " + base.string() + ", který uvádí proměnná prostředí " + variable;
    try {
      return ownFolderIn(ownFolderAt(base), name);
    } catch (const platform::FileError& e) {
      if (!missing && !dynamic_cast<const FolderNotMade*>(&e)) throw;
      throw platform::FileError(
          (!missing                 ? lead + ", program pro své pracovní soubory použít nemůže."
           : standing.st_mode != 0 ? lead + ", není adresář: je to " + platform::kindText(standing.st_mode) + "."
                                    : lead + ", neexistuje a program jej nemůže založit.") +
          "\r\n" + e.what() + "\r\n" + setVariableAdvice(variable, fallback, Advice::OrUnset));
    }
  }
  // Else below the user's home, which the program never makes: an account
  // whose home does not exist (as "/nonexistent") is told what to set. A
  // HOME that is no whole path is not taken (and said so where the home
  // cannot be found).
  fs::path home;
  std::string whence;
  const char* h = std::getenv("HOME");
  const std::string homeUnused = !h || !h[0] ? std::string("proměnná prostředí HOME není nastavena")
                                             : "proměnná prostředí HOME uvádí „" + std::string(h) +
                                                   "“, což není úplná cesta";
  if (h && h[0] == '/') {
    home = h;
    whence = " (proměnná prostředí HOME)";
  }
  if (home.empty()) {
    const Account account = accountOfUser();
    if (!account.known || account.home.empty() || account.home.is_relative()) {
      const std::string why = !account.known ? "systém nezná účet uživatele č. " + std::to_string(::geteuid())
                                             : "účet uživatele " + account.name + " neuvádí úplnou cestu k "
                                                                                  "domovskému adresáři";
      throw platform::FileError("Nelze určit domovský adresář uživatele, který program spouští: " + homeUnused +
                                (h && h[0] ? ", a " : " a ") + why + "; program v domovském adresáři ukládá své pracovní soubory (do "
                                "adresáře " + (fallback / name).string() + ").\r\n" +
                                setVariableAdvice(variable, fallback, Advice::OrHome));
    }
    home = account.home;
    whence = " (podle účtu uživatele " + account.name + "; " + homeUnused + ")";
  }
  home = plain(home);
  if (noFolderAt(home, standing))
    throw platform::FileError("Domovský adresář " + home.string() + whence +
                              (standing.st_mode != 0 ? std::string(" není adresář: je to ") + platform::kindText(standing.st_mode)
                                                     : std::string(" neexistuje")) +
                              "; program v něm ukládá své pracovní soubory (do adresáře " +
                              (home / fallback / name).string() + ").\r\n" +
                              setVariableAdvice(variable, fallback, Advice::NoHome));
  try {
    return ownFolderIn(ownFolderAt(home / fallback), name);
  } catch (const FolderNotMade& e) {
    // A home the user may not write in (as /).
    throw platform::FileError("V domovském adresáři " + home.string() + whence + " nemůže program založit adresář " +
                              (home / fallback / name).string() + " pro své pracovní soubory.\r\n" + e.what() +
                              "\r\n" + setVariableAdvice(variable, fallback, Advice::OrHome));
  }
}

platform::Folder reachDataFolder(const platform::Folder& root) {
  const auto found = platform::findNoCase(root.here(), kDataFolderName);
  return reachDataFolder(root, found ? found->filename().string() : std::string(kDataFolderName));
}

namespace {

// Whether the staging folder of an import's swap stands beside the data
// folder `name` in `holder`: a folder under the staging folder's name whose
// mark (one that names this very folder) gives it that name and the data
// folder's (either as the import found it, letter case aside), as a swap
// marks it just before it goes in.
bool stagingToGoIn(const platform::Folder& holder, const std::string& name) {
  const auto found = platform::findNoCase(holder.here(), name + "-nova");
  if (!found) return false;
  int error = 0;
  const platform::Folder staging = platform::folderAt(*found, error);
  const auto names = staging.isOpen() ? markedNames(staging) : std::nullopt;
  return names && std::find(names->begin(), names->end(), found->filename().string()) != names->end() &&
         std::any_of(names->begin(), names->end(), [&](const std::string& n) { return platform::equalsNoCase(n, name); });
}

}  // namespace

platform::Folder reachDataFolder(const platform::Folder& root, const std::string& name) {
  const fs::path given = root.path() / name;
  platform::LinkEnd end = platform::followOwnLinks(root, name);
  platform::FolderAtEnd at = platform::openFolderAtEnd(end);
  switch (at.failure) {
    using Failure = platform::FolderAtEnd::Failure;
    case Failure::None: break;
    case Failure::ForeignLink:
      throw platform::FileError(platform::foreignLinkText("Adresář", given, end.shown, end.status, kDataRule));
    case Failure::Way:
      throw platform::FileError("Adresář " + given.string() + " nelze otevřít: " + platform::wayFailureReason(end) + ".");
    case Failure::Missing: {
      // Beside it, the staging folder of an import's swap, which stands
      // until the new state is renamed in, marked to go in under the data
      // folder's name (the old state goes to a name of its own; a
      // "data-stara" beside is anyone's backup, and a file or a folder of
      // anyone's named "data-nova" is no swap).
      const platform::Folder holder(std::move(end.holder), end.shown.parent_path());
      throw DataFolderMissing("Adresář " + end.shown.string() + " neexistuje.", stagingToGoIn(holder, end.name));
    }
    case Failure::NoFolder:
      throw platform::FileError("Místo adresáře " + end.shown.string() + " je " +
                                platform::kindText(at.status.st_mode) + ".");
    case Failure::Refused: {
      const std::string text = "Adresář " + end.shown.string() + " nelze otevřít: " +
                               platform::failureReason(platform::FileAction::List, platform::Location(end.shown), at.error) +
                               ".";
      if (at.error == EACCES || at.error == EPERM) throw DataFolderRefused(text);
      throw platform::FileError(text);
    }
  }
  platform::Folder data(std::move(at.fd), end.shown, platform::sharingOf(at.status));
  // A folder the user may list but not enter: its files could be neither
  // looked at nor opened. Judged through the folder as it is held.
  if (::faccessat(data.fd(), "", X_OK, AT_EACCESS | AT_EMPTY_PATH) != 0 && (errno == EACCES || errno == EPERM))
    throw DataFolderRefused("Adresář " + end.shown.string() + " nelze otevřít: " +
                            platform::failureReason(platform::FileAction::List, data.here(), EACCES) + ".");
  return data;
}

std::shared_ptr<const Places> Places::open(const fs::path& programFolder, const fs::path& root) {
  auto places = std::make_shared<Places>();
  places->programPath_ = programFolder;
  places->rootPath_ = root;
  places->program_ = platform::openFolderByOwnLinks(programFolder, kProgramFolderRule, false);
  places->root_ = platform::openFolderByOwnLinks(root, kRootRule, true);
  places->serverMode_ = isServerMode(programFolder, root);
  struct stat st {};
  places->inProgramFolder_ = ::fstat(places->program_.fd(), &st) == 0 && privateToUser(st);
  return places;
}

bool Places::ownProgramFolder(const fs::path& programFolder) {
  struct stat st {};
  return ::stat(programFolder.empty() ? "." : programFolder.c_str(), &st) == 0 && privateToUser(st);
}

namespace {
DataFolderObserver dataFolderObserver = nullptr;
SwapWaitObserver swapWaitObserver = nullptr;
}  // namespace

DataFolderObserver setDataFolderObserver(DataFolderObserver observer) {
  return std::exchange(dataFolderObserver, observer);
}

SwapWaitObserver setSwapWaitObserver(SwapWaitObserver observer) { return std::exchange(swapWaitObserver, observer); }

platform::Folder Places::data() const {
  platform::Folder data = reachDataFolder(root_);
  if (dataFolderObserver) dataFolderObserver(data);
  return data;
}

bool Places::swappedAway(const platform::Folder& held) const {
  struct stat was {};
  // A folder removed (the old state emptied after a swap) has no links left.
  if (::fstat(held.fd(), &was) != 0 || was.st_nlink == 0) return true;
  try {
    const platform::Folder now = data();
    struct stat is {};
    return ::fstat(now.fd(), &is) != 0 || !platform::sameEntry(was, is);
  } catch (const DataFolderMissing&) {
    // Nothing stands under its name: the held folder is not the store.
    return true;
  } catch (const platform::FileError&) {
    // The data folder cannot be reached now (too many files open, a right
    // missing): no swap was seen, and the read's own failure is what is
    // said.
    return false;
  }
}

void Places::readSettled(const StoreRead& tryRead, platform::Dialogs* dialogs) const {
  for (int tries = 1;; ++tries) {
    platform::Folder held;
    try {
      held = data();
    } catch (const DataFolderMissing& e) {
      // A swap without the exchange renames the store away, then the new
      // state in: in between nothing stands under the data folder's name.
      // It is reached again once the import has put the new state there.
      if (!e.swapping()) throw;
      if (tries >= kStoreReadTries) throw StoreBusy(storeBusyText(root_.path() / kDataFolderName, tries));
      if (swapWaitObserver) swapWaitObserver();
      std::this_thread::sleep_for(std::chrono::milliseconds(100) * (1 << (tries - 1)));
      continue;
    }
    std::optional<platform::HeldMessages> said;
    if (dialogs) said.emplace(*dialogs);
    try {
      // A read that found the store whole counts, even where an import
      // swapped a new state in meanwhile: it read the state it held.
      const bool whole = tryRead(held, said ? &*said : nullptr) && !(said && said->any());
      if (whole || !swappedAway(held)) {
        if (said) said->release();
        return;
      }
    } catch (...) {
      if (!swappedAway(held)) {
        if (said) said->release();
        throw;
      }
    }
    // What it found missing or said was of a state on its way out: it is
    // read again in the state that now stands, its messages forgotten.
    if (tries >= kStoreReadTries) throw StoreBusy(storeBusyText(held.path(), tries));
  }
}

std::string storeBusyText(const fs::path& data, int tries) {
  return "Databázi " + data.string() + " právě mění import: během čtení ji " + std::to_string(tries) +
         "krát za sebou vyměnil za nový stav.\r\nDatabáze poškozena není; zkuste to znovu, až import skončí.";
}

platform::Folder Places::localData() const {
  if (!inProgramFolder_) return ownFolderIn(userFolder("XDG_STATE_HOME", ".local/state", "velan-kn"), "data");
  const auto found = platform::findNoCase(program_.here(), kDataFolderName);
  return ownFolderIn(program_, found ? found->filename().string() : std::string(kDataFolderName), false);
}

platform::Folder Places::cache() const {
  if (!inProgramFolder_) return ownFolderIn(userFolder("XDG_CACHE_HOME", ".cache", "velan-kn"), rootKey(rootPath_));
  const platform::Folder local = localData();
  const auto found = platform::findNoCase(local.here(), kCacheFolderName);
  return ownFolderIn(local, found ? found->filename().string() : std::string(kCacheFolderName));
}

platform::Folder Places::workHolder() const {
  if (!inProgramFolder_) return userFolder("XDG_STATE_HOME", ".local/state", "velan-kn");
  return program_;
}

platform::Location Places::protocol() const { return platform::resolveNoCase(workHolder().here(), kProtocolFileName); }

}  // namespace velan::store
